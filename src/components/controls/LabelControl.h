#pragma once

#include "Control.h"

// A text shown to the user. tap() serves labels that react to touch (a title bar that counts
// taps, a status icon).
class LabelControl : public Control
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Controls belong to their screen")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged FINAL)

public:
    explicit LabelControl(const QString &name, QObject *parent = nullptr);

    QString text() const { return m_text; }
    // An image shown instead of (or beside) the text, as a URL; empty for none.
    QString source() const { return m_source; }

    void setText(const QString &text);
    void setSource(const QString &source);

    Q_INVOKABLE void tap();

signals:
    void clicked();
    void textChanged();
    void sourceChanged();

private:
    QString m_text;
    QString m_source;
};
