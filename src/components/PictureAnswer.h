#pragma once

#include "components/controls/Control.h"

#include <QString>

// One answer tile of a picture question: a bordered box with a picture (`imageSource`, a file
// URL, empty while there is no picture) and the caption `label` under it. The background of
// its frame (`border`) marks the chosen tile. tap() is what a touch does.
class PictureAnswer : public Control
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Tiles belong to their picture question")
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged FINAL)
    Q_PROPERTY(
        QString imageSource READ imageSource WRITE setImageSource NOTIFY imageSourceChanged FINAL)
    // The background colour of the tile's frame, as a colour name.
    Q_PROPERTY(QString border READ border WRITE setBorder NOTIFY borderChanged FINAL)
    // The tile is the chosen one (its frame has the chosen colour), for assistive technology.
    Q_PROPERTY(bool chosen READ isChosen NOTIFY borderChanged FINAL)

public:
    static inline const QString chosenColour = QStringLiteral("#fff85e");
    static inline const QString plainColour = QStringLiteral("#ffffff");

    explicit PictureAnswer(const QString &name, QObject *parent = nullptr);

    QString label() const { return m_label; }
    QString imageSource() const { return m_imageSource; }
    QString border() const { return m_border; }
    bool isChosen() const { return m_border == chosenColour; }

    void setLabel(const QString &label);
    void setImageSource(const QString &source);
    void setBorder(const QString &colour);

    Q_INVOKABLE void tap();

signals:
    void clicked();
    void labelChanged();
    void imageSourceChanged();
    void borderChanged();

private:
    QString m_label = QStringLiteral("");
    QString m_imageSource = QStringLiteral("");
    QString m_border = plainColour;
};
