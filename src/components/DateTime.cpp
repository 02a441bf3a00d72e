/*
 * Turns the state of a date and time spinner into answer text, and a recorded answer back into a
 * spinner position. setUp() arranges the spinner for the mode, then starts it from the stored
 * answer or from the clock. From then on each spinner change and each press of the now button ends
 * in spinnerChanged(), the one place that writes the answer text and weekday and emits
 * outputsChanged(). The same two formats serve writing and reading, so the readers must change
 * with them.
 */
#include "DateTime.h"

#include "valueObjects/AssignField.h"

namespace {

// The code compares the setting with these two words alone; any other value is handled as date and
// time together.
const QString dateMode = QStringLiteral("date");
const QString timeMode = QStringLiteral("time");
// How answers are written, and read back by readDate and readTime.
const QString dateFormat = QStringLiteral("dd-MM-yyyy");
const QString timeFormat = QStringLiteral("HH:mm");

// Whole numbers of one or two digits (four for a year), nothing else.
std::optional<QList<int>> numbers(const QString &text, QChar separator, int count)
{
    // Empty parts are kept by split(), so "05--2024" still counts three parts and fails on the
    // empty one below.
    const QStringList parts = text.split(separator);
    if (parts.size() != count)
        return std::nullopt;
    QList<int> result;
    for (const QString &part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        // toInt() accepts a leading sign, which has to be refused separately; otherwise "+5" would
        // read as 5.
        if (!ok || part.isEmpty() || part.size() > 4 || part.startsWith(u'-') ||
            part.startsWith(u'+'))
            return std::nullopt;
        result.append(value);
    }
    return result;
}

QDate readDate(const QString &text)
{
    const auto parts = numbers(text, u'-', 3);
    // The text runs day, month, year while QDate takes year first: "05-03-2024" gives 5, 3, 2024
    // and so QDate(2024, 3, 5). An impossible day such as "31-02-2024" gives an invalid date,
    // which storedMoment() rejects.
    return parts ? QDate(parts->at(2), parts->at(1), parts->at(0)) : QDate();
}

QTime readTime(const QString &text)
{
    const auto parts = numbers(text, u':', 2);
    // Hours or minutes out of range, as in "24:00", give an invalid QTime rather than wrapping
    // round.
    return parts ? QTime(parts->at(0), parts->at(1)) : QTime();
}

} // namespace

const QStringList DateTime::weekdayNames = {QStringLiteral("Sunday"),   QStringLiteral("Monday"),
                                            QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"),
                                            QStringLiteral("Thursday"), QStringLiteral("Friday"),
                                            QStringLiteral("Saturday")};

DateTime::DateTime(QObject *parent)
    : QuestionWidget(QStringLiteral("dateTime"), parent),
      m_questionLabel(new ResizableLabel(QStringLiteral("questionLabel"), this)),
      m_dateSpinner(new DateSpinnerControl(QStringLiteral("dateSpinner"), this)),
      m_day(new LabelControl(QStringLiteral("day"), this)),
      m_now(new ButtonControl(QStringLiteral("now"), QStringLiteral("DefaultButton"), this))
{
    next()->setText(tr("Next"));
    back()->setText(tr("Back"));
    m_now->setText(tr("Now"));
    connect(m_now, &ButtonControl::clicked, this, &DateTime::now_clickHandler);
    connect(m_dateSpinner, &DateSpinnerControl::valueChanged, this, &DateTime::spinnerChanged);
}

void DateTime::setSetting(const QString &setting)
{
    assignField(m_setting, setting, [this] { emit inputsChanged(); });
}
void DateTime::setQID(qint32 qID)
{
    assignField(m_qID, qID, [this] { emit inputsChanged(); });
}
void DateTime::setQText(const QString &text)
{
    assignField(m_qText, text, [this] { emit inputsChanged(); });
}
void DateTime::setAID(qint32 aID)
{
    assignField(m_aID, aID, [this] { emit inputsChanged(); });
}

QString DateTime::weekdayName(QDate date)
{
    // The remainder moves Sunday from 7 to 0 and leaves the other days alone, so Wednesday stays
    // 3. The validity check comes first because an invalid date has day 0, which would otherwise
    // read as Sunday.
    return date.isValid() ? weekdayNames.at(date.dayOfWeek() % 7) : QString();
}

void DateTime::setUp()
{
    m_questionLabel->setText(m_qText);
    m_dateSpinner->setShowDate(m_setting != timeMode);
    m_dateSpinner->setShowTime(m_setting != dateMode);
    m_day->setVisible(m_setting == dateMode);
    // Read once, so the year limit, date and time all come from the same moment, even around
    // midnight.
    const QDateTime present = clock();
    // Must come before storedMoment(), which checks the recorded year against this maximum.
    m_dateSpinner->setMaximumYear(present.date().year() + yearsAhead);
    // Set before the value is placed, since spinnerChanged() does nothing until then.
    m_setUp = true;
    if (const auto stored = storedMoment())
        m_dateSpinner->setValue(stored->date, stored->time);
    else
        m_dateSpinner->setValue(present.date(), present.time());
    // Called directly so that the answer text is filled even if placing the value raised no change
    // signal.
    spinnerChanged();
}

std::optional<DateTime::Moment> DateTime::storedMoment() const
{
    // The recorded answer counts only when the question is reached by going back; otherwise the
    // widget starts from the present.
    const std::optional<AnswerData> stored = backSelected() ? backAnswer() : std::nullopt;
    if (!stored)
        return std::nullopt;
    const QString text = stored->answerText.trimmed();
    // Both start out invalid, so a part that is not read cannot pass for a real value in the
    // checks below.
    Moment moment{QDate(), QTime()};
    if (m_setting == dateMode) {
        moment.date = readDate(text);
    } else if (m_setting == timeMode) {
        moment.time = readTime(text);
    } else {
        const QStringList parts = text.split(u' ');
        // Exactly one space may separate the two; "05-03-2024  14:07" with two spaces splits into
        // three parts and is not read.
        if (parts.size() == 2) {
            moment.date = readDate(parts.at(0));
            moment.time = readTime(parts.at(1));
        }
    }
    // Each half is checked only if the mode uses it. The year must also lie in the spinner's
    // range, so a readable date outside it falls back to the present.
    const bool dateOk =
        m_setting == timeMode ||
        (moment.date.isValid() && moment.date.year() >= DateSpinnerControl::firstYear &&
         moment.date.year() <= m_dateSpinner->maximumYear());
    const bool timeOk = m_setting == dateMode || moment.time.isValid();
    if (!dateOk || !timeOk)
        return std::nullopt;
    return moment;
}

void DateTime::spinnerChanged()
{
    if (!m_setUp)
        return;
    const QDate date = m_dateSpinner->date();
    const QTime time = m_dateSpinner->time();
    const QString dateText = date.toString(dateFormat);
    const QString timeText = time.toString(timeFormat);
    // For 5 March 2024 at 14:07 the three modes give "05-03-2024", "14:07" and "05-03-2024 14:07".
    const QString text = m_setting == dateMode   ? dateText
                         : m_setting == timeMode ? timeText
                                                 : dateText + u' ' + timeText;
    const QString weekday = m_setting == dateMode ? weekdayName(date) : QString();
    m_day->setText(weekday);
    // Stops repeated calls with the same value from announcing a change again, which lets setUp()
    // and the now button call this freely.
    if (text == m_answerText && weekday == m_weekday)
        return;
    m_answerText = text;
    m_weekday = weekday;
    emit outputsChanged();
}

void DateTime::now_clickHandler()
{
    const QDateTime present = clock();
    m_dateSpinner->setValue(present.date(), present.time());
    // Fills the answer even if setValue() did not signal; if it did, this second call finds
    // nothing new and returns.
    spinnerChanged();
}
