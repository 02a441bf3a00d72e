/*
 * Holds a label's text, paddings and scale, and signals when one really changes. The scale follows
 * from the two heights passed to labelResized().
 */
#include "ResizableLabel.h"

#include <cmath>

ResizableLabel::ResizableLabel(const QString &name, QObject *parent) : Control(name, parent) {}

void ResizableLabel::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
}

// The four paddings share one signal, so a listener has to reread them all.
static void assignPadding(int &field, int value, ResizableLabel *label)
{
    if (field == value)
        return;
    field = value;
    emit label->paddingChanged();
}

void ResizableLabel::setPaddingLeft(int padding)
{
    assignPadding(m_paddingLeft, padding, this);
}
void ResizableLabel::setPaddingRight(int padding)
{
    assignPadding(m_paddingRight, padding, this);
}
void ResizableLabel::setPaddingTop(int padding)
{
    assignPadding(m_paddingTop, padding, this);
}
void ResizableLabel::setPaddingBottom(int padding)
{
    assignPadding(m_paddingBottom, padding, this);
}

void ResizableLabel::labelResized(qreal labelHeight, qreal ownHeight)
{
    // Stays 0 until a height above 0 arrives; a height of 0.5 floors to 0, so the next report
    // tries again.
    if (m_initialHeight <= 0) {
        if (ownHeight <= 0)
            return;
        m_initialHeight = int(std::floor(ownHeight));
    }
    const int wholeLabelHeight = int(std::floor(labelHeight));
    if (wholeLabelHeight <= 0)
        return;
    // With an initial height of 100 and a label of 160, 120 / 160 gives 0.75.
    const qreal ratio = qreal(m_initialHeight + overrun) / wholeLabelHeight;
    if (ratio < 1.0 && !qFuzzyCompare(ratio, m_scale)) {
        m_scale = ratio;
        emit labelScaleChanged();
    }
}
