/*
 * Keeps a slider's value on a grid of steps counted from its lower end; program changes and user
 * drags share setValue(), but only user input needs a visible, enabled control.
 */
#include "SliderControl.h"

#include "valueObjects/AssignField.h"

#include <algorithm>
#include <cmath>

SliderControl::SliderControl(const QString &name, QObject *parent) : Control(name, parent) {}

void SliderControl::setRange(double from, double to, double stepSize)
{
    // Negated comparisons also refuse NaN, for which every ordering is false.
    if (!(from < to) || !(stepSize > 0))
        return;
    if (m_from != from || m_to != to || m_stepSize != stepSize) {
        m_from = from;
        m_to = to;
        m_stepSize = stepSize;
        emit rangeChanged();
    }
    setValue(m_value);
}

double SliderControl::snapped(double value) const
{
    if (!std::isfinite(value))
        return m_from;
    const double steps = std::round((value - m_from) / m_stepSize);
    // From 0 to 10 in steps of 4, 10 rounds to 3 steps, 12, and is clamped to 10.
    return std::clamp(m_from + steps * m_stepSize, m_from, m_to);
}

void SliderControl::setValue(double value)
{
    assignField(m_value, snapped(value), [this] { emit valueChanged(); });
}

void SliderControl::move(double value)
{
    if (!isVisible() || !isEnabled())
        return;
    setValue(value);
    emit moved();
}

void SliderControl::tap()
{
    if (isVisible() && isEnabled())
        emit tapped();
}
