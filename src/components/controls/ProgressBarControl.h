/*
 * Holds the numbers and caption that a progress bar's QML drawing binds to, with a separate change
 * signal for value, maximum and text.
 */
#pragma once

#include "Control.h"

// A progress bar from 0 to maximum with an optional caption.
class ProgressBarControl : public Control
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Controls belong to their screen")
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged FINAL)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum NOTIFY maximumChanged FINAL)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)

public:
    explicit ProgressBarControl(const QString &name, QObject *parent = nullptr);

    int value() const { return m_value; }
    int maximum() const { return m_maximum; }
    QString text() const { return m_text; }
    void setValue(int value);
    void setMaximum(int maximum);
    void setProgress(int value, int maximum);
    void setText(const QString &text);

signals:
    void valueChanged();
    void maximumChanged();
    void textChanged();

private:
    int m_value = 0;
    // Starts at 0, equal to the value, so code that divides value by maximum has to handle zero
    // until a maximum is set.
    int m_maximum = 0;
    QString m_text;
};
