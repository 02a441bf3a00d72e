#pragma once

#include "components/controls/Control.h"

#include <QString>

// A label that shrinks a long text to fit. Its drawing (ResizableLabelView.qml) wraps the text
// to the control's width in an inner label and reports every resize of that inner label
// through labelResized(); the fitting rule lives here so it can be tested without QML.
//
// Rule: the control's own height at the first report is its initial height. The ratio is
// (initial height + 20) / the inner label's height in whole pixels; below 1, the inner label
// is scaled by it (so a text may overrun the first height by 20 pixels before it shrinks);
// otherwise the scale stays as it is, so a shorter text never scales back up.
class ResizableLabel : public Control
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Controls belong to their screen")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(int paddingLeft READ paddingLeft WRITE setPaddingLeft NOTIFY paddingChanged FINAL)
    Q_PROPERTY(int paddingRight READ paddingRight WRITE setPaddingRight NOTIFY paddingChanged FINAL)
    Q_PROPERTY(int paddingTop READ paddingTop WRITE setPaddingTop NOTIFY paddingChanged FINAL)
    Q_PROPERTY(
        int paddingBottom READ paddingBottom WRITE setPaddingBottom NOTIFY paddingChanged FINAL)
    Q_PROPERTY(qreal labelScale READ labelScale NOTIFY labelScaleChanged FINAL)

public:
    static constexpr int overrun = 20;

    explicit ResizableLabel(const QString &name, QObject *parent = nullptr);

    QString text() const { return m_text; }
    int paddingLeft() const { return m_paddingLeft; }
    int paddingRight() const { return m_paddingRight; }
    int paddingTop() const { return m_paddingTop; }
    int paddingBottom() const { return m_paddingBottom; }
    // The scale of the inner label, 1 until a text needed shrinking.
    qreal labelScale() const { return m_scale; }
    // The control's height taken at the first report; 0 before.
    int initialHeight() const { return m_initialHeight; }

    void setText(const QString &text);
    void setPaddingLeft(int padding);
    void setPaddingRight(int padding);
    void setPaddingTop(int padding);
    void setPaddingBottom(int padding);

    // The inner label now measures labelHeight; the control itself ownHeight. A report made
    // before the control has a height is ignored.
    Q_INVOKABLE void labelResized(qreal labelHeight, qreal ownHeight);

signals:
    void textChanged();
    void paddingChanged();
    void labelScaleChanged();

private:
    QString m_text;
    int m_paddingLeft = 0;
    int m_paddingRight = 0;
    int m_paddingTop = 0;
    int m_paddingBottom = 0;
    int m_initialHeight = 0;
    qreal m_scale = 1.0;
};
