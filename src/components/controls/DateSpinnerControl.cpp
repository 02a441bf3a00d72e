/*
 * Keeps a date and a time of day within the offered range. Changes to the date pass through
 * setParts(), which limits the parts and stores them together; hour and minute are clamped in
 * their own setters.
 */
#include "DateSpinnerControl.h"

#include "valueObjects/AssignField.h"

#include <algorithm>

DateSpinnerControl::DateSpinnerControl(const QString &name, QObject *parent) : Control(name, parent)
{
}

void DateSpinnerControl::setShowDate(bool shown)
{
    assignField(m_showDate, shown, [this] { emit modeChanged(); });
}

void DateSpinnerControl::setShowTime(bool shown)
{
    assignField(m_showTime, shown, [this] { emit modeChanged(); });
}

void DateSpinnerControl::setMaximumYear(int year)
{
    assignField(m_maximumYear, std::max(year, int(firstYear)), [this] { emit rangeChanged(); });
    // Reapplies the date, since a lower maximum may now exclude its year.
    setParts(m_date.year(), m_date.month(), m_date.day());
}

void DateSpinnerControl::setValue(QDate date, QTime time)
{
    // Seconds are dropped, and an invalid time keeps the current one. The time is stored before
    // setParts() runs, so a slot called from there sees both new parts.
    const QTime minuteOnly = time.isValid() ? QTime(time.hour(), time.minute()) : m_time;
    const bool timeChanged = minuteOnly != m_time;
    m_time = minuteOnly;
    if (date.isValid())
        setParts(date.year(), date.month(), date.day());
    if (timeChanged)
        emit valueChanged();
}

void DateSpinnerControl::setDay(int day)
{
    setParts(m_date.year(), m_date.month(), day);
}

void DateSpinnerControl::setMonth(int month)
{
    setParts(m_date.year(), month, m_date.day());
}

void DateSpinnerControl::setYear(int year)
{
    setParts(year, m_date.month(), m_date.day());
}

void DateSpinnerControl::setHour(int hour)
{
    const QTime time(std::clamp(hour, 0, 23), m_time.minute());
    assignField(m_time, time, [this] { emit valueChanged(); });
}

void DateSpinnerControl::setMinute(int minute)
{
    const QTime time(m_time.hour(), std::clamp(minute, 0, 59));
    assignField(m_time, time, [this] { emit valueChanged(); });
}

void DateSpinnerControl::setParts(int year, int month, int day)
{
    year = std::clamp(year, int(firstYear), m_maximumYear);
    month = std::clamp(month, 1, 12);
    // Year and month are clamped first because the day's limit depends on them: 29 February 2024
    // moved to 2023 becomes the 28th.
    const int lastDay = QDate(year, month, 1).daysInMonth();
    const QDate date(year, month, std::clamp(day, 1, lastDay));
    assignField(m_date, date, [this] { emit valueChanged(); });
}
