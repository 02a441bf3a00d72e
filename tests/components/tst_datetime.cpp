// The date and time question through its control objects: formats, weekdays, the spinner's
// clamping, the now button through the clock seam, and revisits (good and unreadable).
#include "components/DateTime.h"
#include "views/SurveyHomeCapture.h"

#include <QTest>

namespace {

// A date question prepared and shown in one step. The clock reads present through the captured
// this, so a test can let time pass by assigning to present, and the object has to stay where it
// was built.
struct Shown
{
    DateTime widget;
    QDateTime present;

    Shown(const QString &setting, QDateTime at, const QString &storedText = QString())
        : present(std::move(at))
    {
        widget.clock = [this] { return present; };
        widget.setSetting(setting);
        widget.setQID(9);
        widget.setQText(QStringLiteral("When did you arrive?"));
        widget.setAID(90);
        // A null string means a first visit, while an empty one is a stored answer with no text.
        // The "empty" row relies on this, so isEmpty() would not do.
        if (!storedText.isNull()) {
            widget.setBackSelected(true);
            widget.setBackAnswerData(
                QVariant::fromValue(AnswerData(9, 90, storedText, QStringLiteral(""))));
        }
        // Comes last, so that the clock, the mode, the ids and any stored answer are in place when
        // the question is built up.
        widget.setUp();
    }
};

// Builds a local time. Tests that look only at the date leave the time at 12:00.
QDateTime at(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

} // namespace

class TestDateTime : public QObject
{
    Q_OBJECT

private slots:
    void freshShowingIsNow_data();
    void freshShowingIsNow();
    void modesShowTheirColumns();
    void dayClampsToTheMonth();
    void nowButtonReturnsToThePresent();
    void revisitRestores_data();
    void revisitRestores();
    void unreadableStoredAnswerStartsFromNow_data();
    void unreadableStoredAnswerStartsFromNow();
    void yearsOffered();
    void recordedAnswer();
};

// Only the plain date mode has a weekday; the other modes expect an empty one. The time rows check
// the leading zeros and the 24-hour clock: five past nine is 09:05 and twenty past midnight is
// 00:20.
void TestDateTime::freshShowingIsNow_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QDateTime>("present");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("weekday");
    QTest::newRow("Sunday 1 March 2015") << "date" << at(2015, 3, 1) << "01-03-2015"
                                         << "Sunday";
    QTest::newRow("leap day 2016") << "date" << at(2016, 2, 29) << "29-02-2016"
                                   << "Monday";
    QTest::newRow("Saturday") << "date" << at(2024, 12, 28) << "28-12-2024"
                              << "Saturday";
    QTest::newRow("09:05") << "time" << at(2015, 3, 1, 9, 5) << "09:05"
                           << "";
    QTest::newRow("twenty past midnight") << "time" << at(2015, 3, 1, 0, 20) << "00:20"
                                          << "";
    QTest::newRow("date and time")
        << "dateAndTime" << at(2024, 12, 31, 23, 59) << "31-12-2024 23:59"
        << "";
}

void TestDateTime::freshShowingIsNow()
{
    QFETCH(QString, setting);
    QFETCH(QDateTime, present);
    QFETCH(QString, answer);
    QFETCH(QString, weekday);
    Shown shown(setting, present);
    QCOMPARE(shown.widget.answerText(), answer);
    QCOMPARE(shown.widget.weekday(), weekday);
    QCOMPARE(shown.widget.day()->text(), weekday);
    QCOMPARE(shown.widget.questionLabel()->text(), QStringLiteral("When did you arrive?"));
    QVERIFY(shown.widget.next()->isVisible());
    QVERIFY(shown.widget.back()->isVisible());
}

// The weekday label belongs to the date mode alone: dateAndTime shows both sets of columns but
// still hides it.
void TestDateTime::modesShowTheirColumns()
{
    Shown date(QStringLiteral("date"), at(2020, 5, 5));
    QVERIFY(date.widget.dateSpinner()->showDate());
    QVERIFY(!date.widget.dateSpinner()->showTime());
    QVERIFY(date.widget.day()->isVisible());
    Shown time(QStringLiteral("time"), at(2020, 5, 5));
    QVERIFY(!time.widget.dateSpinner()->showDate());
    QVERIFY(time.widget.dateSpinner()->showTime());
    QVERIFY(!time.widget.day()->isVisible());
    Shown both(QStringLiteral("dateAndTime"), at(2020, 5, 5));
    QVERIFY(both.widget.dateSpinner()->showDate());
    QVERIFY(both.widget.dateSpinner()->showTime());
    QVERIFY(!both.widget.day()->isVisible());
}

// A change of month or year cuts the day to the new month's length, and the cut is lasting. 31
// January becomes 28 February, and after the step from February 2023 to March the day stays 28.
void TestDateTime::dayClampsToTheMonth()
{
    Shown shown(QStringLiteral("date"), at(2023, 1, 31));
    DateSpinnerControl *spinner = shown.widget.dateSpinner();
    spinner->setMonth(2);
    QCOMPARE(shown.widget.answerText(), QStringLiteral("28-02-2023"));
    QCOMPARE(spinner->daysInMonth(), 28);
    spinner->setDay(29);
    QCOMPARE(spinner->day(), 28);
    // The year has to change first: only then does February have 29 days, and the day set next is
    // kept.
    spinner->setYear(2024);
    spinner->setDay(29);
    QCOMPARE(shown.widget.answerText(), QStringLiteral("29-02-2024"));
    QCOMPARE(shown.widget.weekday(), QStringLiteral("Thursday"));
    spinner->setYear(2023); // no 29 February in 2023
    QCOMPARE(shown.widget.answerText(), QStringLiteral("28-02-2023"));
    spinner->setMonth(3);
    QCOMPARE(shown.widget.answerText(), QStringLiteral("28-03-2023"));
}

void TestDateTime::nowButtonReturnsToThePresent()
{
    Shown shown(QStringLiteral("dateAndTime"), at(2025, 6, 10, 14, 30));
    shown.widget.dateSpinner()->setYear(1999);
    shown.widget.dateSpinner()->setHour(3);
    QCOMPARE(shown.widget.answerText(), QStringLiteral("10-06-1999 03:30"));
    // Two minutes pass, so the button must ask the clock again: a time remembered from setUp()
    // would give 14:30 and not 14:32.
    shown.present = at(2025, 6, 10, 14, 32);
    shown.widget.now()->tap();
    QCOMPARE(shown.widget.answerText(), QStringLiteral("10-06-2025 14:32"));
}

void TestDateTime::revisitRestores_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("stored");
    QTest::newRow("date and time") << "dateAndTime"
                                   << "31-12-2024 00:20";
    QTest::newRow("date") << "date"
                          << "01-03-2015";
    QTest::newRow("time") << "time"
                          << "09:05";
    // A time of day, not a moment: 01:30 exists on the day the clocks go forward.
    QTest::newRow("spring forward") << "dateAndTime"
                                    << "29-03-2026 01:30";
}

void TestDateTime::revisitRestores()
{
    QFETCH(QString, setting);
    QFETCH(QString, stored);
    // Set before Shown is built, so the stored text is read under London time. There the clocks
    // jump from 01:00 to 02:00 on 29 March 2026, and 01:30 would shift if it were treated as a
    // moment.
    qputenv("TZ", "Europe/London");
    Shown shown(setting, at(2026, 7, 1, 16, 45), stored);
    QCOMPARE(shown.widget.answerText(), stored);
    qunsetenv("TZ");
}

// Each row fails for its own reason: no date at all, a day the month lacks, the format of another
// mode, an hour past 23, no text, a missing time, a year below the range, or a sign before the
// day.
void TestDateTime::unreadableStoredAnswerStartsFromNow_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("stored");
    QTest::newRow("not a date") << "date"
                                << "soon";
    QTest::newRow("31 February") << "date"
                                 << "31-02-2020";
    QTest::newRow("time for a date") << "date"
                                     << "09:05";
    QTest::newRow("hour 24") << "time"
                             << "24:00";
    QTest::newRow("empty") << "time"
                           << "";
    QTest::newRow("date only") << "dateAndTime"
                               << "01-03-2015";
    QTest::newRow("year before 1900") << "date"
                                      << "01-01-1850";
    QTest::newRow("signed") << "date"
                            << "-1-03-2015";
}

void TestDateTime::unreadableStoredAnswerStartsFromNow()
{
    QFETCH(QString, setting);
    QFETCH(QString, stored);
    Shown shown(setting, at(2025, 6, 10, 14, 30), stored);
    // The present given to Shown, written in the format of the mode, just as on a first visit.
    const QString expected = setting == u"date"   ? QStringLiteral("10-06-2025")
                             : setting == u"time" ? QStringLiteral("14:30")
                                                  : QStringLiteral("10-06-2025 14:30");
    QCOMPARE(shown.widget.answerText(), expected);
}

// With the present in 2025 the years run from 1900 to 2035. A year outside is moved to the nearer
// end, so 1850 gives 1900 and 2100 gives 2035.
void TestDateTime::yearsOffered()
{
    Shown shown(QStringLiteral("date"), at(2025, 6, 10));
    DateSpinnerControl *spinner = shown.widget.dateSpinner();
    QCOMPARE(spinner->minimumYear(), 1900);
    QCOMPARE(spinner->maximumYear(), 2035);
    spinner->setYear(1850);
    QCOMPARE(spinner->year(), 1900);
    spinner->setYear(2100);
    QCOMPARE(spinner->year(), 2035);
}

// Capturing the shown question must give an answer with the ids set in Shown, 9 and 90, and the
// text on display, without asking for a skip.
void TestDateTime::recordedAnswer()
{
    Shown shown(QStringLiteral("time"), at(2025, 6, 10, 9, 5));
    const SurveyHomeCapture::Capture captured =
        SurveyHomeCapture::capture(&shown.widget, QStringLiteral("t"));
    QCOMPARE(captured.slot,
             AnswerSlot(AnswerData(9, 90, QStringLiteral("09:05"), QStringLiteral(""))));
    QVERIFY(!captured.skipFromWidget);
}

// The tests work on control objects and draw nothing, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestDateTime)
#include "tst_datetime.moc"
