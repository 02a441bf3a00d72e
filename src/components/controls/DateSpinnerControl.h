#pragma once

#include "Control.h"

#include <QDate>
#include <QTime>

// A date and time spinner: columns for the day, month and year and for the hour and minute,
// as `showDate` and `showTime` ask. It holds a calendar date and a time of day, never a local
// date-time, so no daylight-saving change can move the value (01:30 on a spring-forward day
// stays 01:30). The day is clamped to the month's length whenever the month or year changes
// (31 January becomes 28 or 29 February). The drawing forwards each column the user turns
// through the setters; every change emits valueChanged().
class DateSpinnerControl : public Control
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Controls belong to their screen")
    Q_PROPERTY(bool showDate READ showDate WRITE setShowDate NOTIFY modeChanged FINAL)
    Q_PROPERTY(bool showTime READ showTime WRITE setShowTime NOTIFY modeChanged FINAL)
    Q_PROPERTY(int day READ day WRITE setDay NOTIFY valueChanged FINAL)
    Q_PROPERTY(int month READ month WRITE setMonth NOTIFY valueChanged FINAL)
    Q_PROPERTY(int year READ year WRITE setYear NOTIFY valueChanged FINAL)
    Q_PROPERTY(int hour READ hour WRITE setHour NOTIFY valueChanged FINAL)
    Q_PROPERTY(int minute READ minute WRITE setMinute NOTIFY valueChanged FINAL)
    Q_PROPERTY(int daysInMonth READ daysInMonth NOTIFY valueChanged FINAL)
    Q_PROPERTY(int minimumYear READ minimumYear NOTIFY rangeChanged FINAL)
    Q_PROPERTY(int maximumYear READ maximumYear NOTIFY rangeChanged FINAL)

public:
    static constexpr int firstYear = 1900;

    explicit DateSpinnerControl(const QString &name, QObject *parent = nullptr);

    bool showDate() const { return m_showDate; }
    bool showTime() const { return m_showTime; }
    QDate date() const { return m_date; }
    QTime time() const { return m_time; }
    int day() const { return m_date.day(); }
    int month() const { return m_date.month(); }
    int year() const { return m_date.year(); }
    int hour() const { return m_time.hour(); }
    int minute() const { return m_time.minute(); }
    int daysInMonth() const { return m_date.daysInMonth(); }
    int minimumYear() const { return firstYear; }
    int maximumYear() const { return m_maximumYear; }

    void setShowDate(bool shown);
    void setShowTime(bool shown);
    // The years offered run from 1900 to this one.
    void setMaximumYear(int year);
    // Sets the value; a date outside the years offered is brought into them.
    void setValue(QDate date, QTime time);
    void setDate(QDate date) { setValue(date, m_time); }
    void setTime(QTime time) { setValue(m_date, time); }

    Q_INVOKABLE void setDay(int day);
    Q_INVOKABLE void setMonth(int month);
    Q_INVOKABLE void setYear(int year);
    Q_INVOKABLE void setHour(int hour);
    Q_INVOKABLE void setMinute(int minute);

signals:
    void valueChanged();
    void modeChanged();
    void rangeChanged();

private:
    // The date of that year, month and day, the day clamped to the month's length.
    void setParts(int year, int month, int day);

    bool m_showDate = true;
    bool m_showTime = true;
    int m_maximumYear = firstYear + 200;
    QDate m_date{2000, 1, 1};
    QTime m_time{0, 0};
};
