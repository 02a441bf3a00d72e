#pragma once

#include "Control.h"

// A horizontal slider from `from` to `to` that snaps to `stepSize` steps counted from `from`.
// The drawing forwards the respondent's drag through move() (which emits moved()) and a touch
// without a drag through tap() (which emits tapped()); setValue() is the program's own change
// and emits neither.
class SliderControl : public Control
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Controls belong to their screen")
    Q_PROPERTY(double from READ from NOTIFY rangeChanged FINAL)
    Q_PROPERTY(double to READ to NOTIFY rangeChanged FINAL)
    Q_PROPERTY(double stepSize READ stepSize NOTIFY rangeChanged FINAL)
    Q_PROPERTY(double value READ value NOTIFY valueChanged FINAL)

public:
    explicit SliderControl(const QString &name, QObject *parent = nullptr);

    double from() const { return m_from; }
    double to() const { return m_to; }
    double stepSize() const { return m_stepSize; }
    double value() const { return m_value; }

    // The caller gives a sound range (from < to, step > 0); the value is kept inside it.
    void setRange(double from, double to, double stepSize);
    // Sets the value, snapped and kept inside the range.
    void setValue(double value);
    // The nearest step to `value` inside the range.
    double snapped(double value) const;

    Q_INVOKABLE void move(double value);
    Q_INVOKABLE void tap();

signals:
    void moved();
    void tapped();
    void rangeChanged();
    void valueChanged();

private:
    double m_from = 0;
    double m_to = 100;
    double m_stepSize = 1;
    double m_value = 0;
};
