/*
 * Turns the answer held by the question widget on show into one Capture record. capture() walks an
 * ordered table of rows, and the first row whose keyword test matches decides everything: its
 * recorder reads the widget's outputs by property name and fills the slot, then its two flags
 * settle whether the skip comes from the widget and whether the service rule applies. Widgets
 * expose their ids under different property names, which is why rows that look alike are kept
 * apart. Nothing is remembered between calls; the table is built once and then only read.
 */
#include "SurveyHomeCapture.h"

#include "components/controls/TextBoxControl.h"
#include "components/QuestionWidget.h"
#include "components/UiLogging.h"
#include "SurveyHomeDispatch.h"
#include "valueObjects/Conversions.h"

#include <functional>
#include <QVariant>

namespace SurveyHomeCapture {

namespace {

using Dispatch = SurveyHomeDispatch::RowNumber;

qint32 number(const QuestionWidget *widget, const char *name)
{
    return Conversions::toWholeNumber(widget->output(name));
}

QString text(const QuestionWidget *widget, const char *name)
{
    // An invalid or null output gives a null string, which the recorders pass on unchanged as text
    // or tag.
    const QVariant value = widget->output(name);
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

QString textBoxText(const QuestionWidget *widget)
{
    // Without a typing box the answer is still recorded: the null string returned here becomes ""
    // in recordedText, or "0" for the keyword "n".
    if (const TextBoxControl *box = widget->typingBox())
        return box->text();
    qCWarning(lcUi) << widget->metaObject()->className() << "has no typing box to read";
    return QString();
}

// Accepts the ids either as a typed list of qint32 or as a generic list converted element by
// element. Order and duplicates are kept, and a value that cannot be read as a list gives no ids.
QList<qint32> ids(const QuestionWidget *widget)
{
    QList<qint32> result;
    const QVariant value = widget->output("answerIDArray");
    if (value.metaType() == QMetaType::fromType<QList<qint32>>())
        return value.value<QList<qint32>>();
    for (const QVariant &id : value.toList())
        result.append(Conversions::toWholeNumber(id));
    return result;
}

AnswerSlot one(qint32 questionID, qint32 answerID, const QString &answerText,
               const QString &answerTag)
{
    return AnswerData(questionID, answerID, answerText, answerTag);
}

// Makes one entry per chosen id, all with the same question id: question 7 with ids 3 and 5 gives
// two entries. With no ids the slot holds an empty list, yet the question still counts as
// recorded.
AnswerSlot list(qint32 questionID, const QList<qint32> &answerIDs)
{
    QList<AnswerData> answers;
    for (qint32 id : answerIDs)
        answers.append(AnswerData(questionID, id, QStringLiteral(""), QStringLiteral("")));
    return answers;
}

const QString none = QStringLiteral("");

// One row of the table. An empty `record` means the keyword is known but leaves no entry.
struct CaptureRow
{
    std::function<bool(const QString &)> matches;
    std::function<void(const QuestionWidget *widget, const QString &keyword, Capture &capture)>
        record;
    bool skipFromWidget;
    bool serviceRule;
};

// Asks the dispatch table instead of repeating its keywords here, so the two cannot drift apart.
bool inRow(const QString &keyword, Dispatch row)
{
    return SurveyHomeDispatch::rowFor(keyword).number == row;
}

// Case-sensitive match against a fixed list. The list is moved into the closure because the rows
// outlive this call.
std::function<bool(const QString &)> exactly(QList<QString> keywords)
{
    return [keywords = std::move(keywords)](const QString &keyword) {
        return keywords.contains(keyword);
    };
}

const QList<CaptureRow> &rows()
{
    // Order matters, as a keyword may satisfy more than one test and the first match wins.
    static const QList<CaptureRow> table = {
        {[](const QString &k) {
             // The substring test also catches keywords outside the list, such as "fft_1". Being
             // in the first row, it claims them before any later row is asked.
             return exactly({"multipleChoice", "mc", "fft", "Multiple Choice"})(k) ||
                    k.contains(QLatin1String("fft"));
         },
         [](const QuestionWidget *w, const QString &, Capture &c) {
             c.slot = one(number(w, "qID"), number(w, "aID"), none, none);
         },
         true, false},
        {exactly({"multipleChoiceService"}),
         [](const QuestionWidget *w, const QString &, Capture &c) {
             c.slot = one(number(w, "qID"), number(w, "aID"), none, text(w, "answerTag"));
             // The tag is kept twice: in the slot as part of the answer, and here to name the
             // point the response is attributed to.
             c.serviceTag = text(w, "answerTag");
         },
         true, true},
        {exactly({"multipleChoiceMulti", "mcm"}),
         [](const QuestionWidget *w, const QString &, Capture &c) {
             c.slot = list(number(w, "qID"), ids(w));
         },
         true, false},
        {[](const QString &k) { return inRow(k, SurveyHomeDispatch::FreeTextRow); },
         [](const QuestionWidget *w, const QString &k, Capture &c) {
             c.slot =
                 one(number(w, "qID"), number(w, "aID"), recordedText(textBoxText(w), k), none);
             // Set whenever this row matches, even if the respondent typed nothing.
             c.completesFftComment = true;
         },
         true, false},
        {exactly({"freeTextScore"}),
         [](const QuestionWidget *w, const QString &k, Capture &c) {
             // The tag is read from "aTag" here, not from "answerTag" as in the service rows.
             c.slot = one(number(w, "qID"), number(w, "aID"), recordedText(textBoxText(w), k),
                          text(w, "aTag"));
         },
         false, false},
        {exactly({"freeTextConfirm", "ftc"}),
         [](const QuestionWidget *w, const QString &k, Capture &c) {
             c.slot = one(number(w, "qID"), number(w, "aID"), recordedText(textBoxText(w), k),
                          text(w, "aTag"));
             c.completesFftComment = true;
         },
         false, false},
        {exactly({"elevenPoint", "slider"}),
         [](const QuestionWidget *w, const QString &, Capture &c) {
             c.slot =
                 one(number(w, "questionID"), number(w, "answerID"), text(w, "answerText"), none);
         },
         false, false},
        {exactly({"dropDownList"}),
         [](const QuestionWidget *w, const QString &, Capture &c) {
             c.slot = one(number(w, "questionID"), number(w, "answerID"), none, none);
         },
         true, false},
        {exactly({"dropDownListService"}),
         [](const QuestionWidget *w, const QString &, Capture &c) {
             c.slot =
                 one(number(w, "questionID"), number(w, "answerID"), none, text(w, "answerTag"));
             c.serviceTag = text(w, "answerTag");
         },
         true, true},
        {exactly({"dropDownListMulti"}),
         [](const QuestionWidget *w, const QString &, Capture &c) {
             c.slot = list(number(w, "questionID"), ids(w));
         },
         true, false},
        {exactly({"picture"}),
         [](const QuestionWidget *w, const QString &, Capture &c) {
             c.slot = one(number(w, "qID"), number(w, "aID"), none, none);
         },
         true, false},
        {exactly({"information"}), {}, false, false},
        {exactly({"d", "t", "dt"}),
         [](const QuestionWidget *w, const QString &, Capture &c) {
             c.slot = one(number(w, "qID"), number(w, "aID"), text(w, "answerText"), none);
         },
         false, false},
    };
    return table;
}

} // namespace

QString recordedText(const QString &text, const QString &keyword)
{
    // Commas go first, so the emptiness test sees what is left: "1,250" becomes "1250", while a
    // lone "," under "n" becomes "0".
    QString result = text;
    result.remove(QLatin1Char(','));
    if (keyword == QLatin1String("n") && result.isEmpty())
        return QStringLiteral("0");
    // A null text is replaced by an empty, non-null one.
    return result.isNull() ? QStringLiteral("") : result;
}

Capture capture(const QuestionWidget *widget, const QString &keyword)
{
    Capture result;
    // Set before the widget check, so it holds even without a widget. The test is narrower than
    // the first row's: "fft" records an answer but leaves this mark false, "fft_1" does both.
    result.marksFftCompleted = keyword.contains(QLatin1String("fft_"));
    if (!widget)
        return result;
    for (const CaptureRow &row : rows()) {
        if (!row.matches(keyword))
            continue;
        // Information pages stop here with `recorded` still false, though their row matched.
        if (row.record) {
            row.record(widget, keyword, result);
            result.recorded = true;
        }
        result.skipFromWidget = row.skipFromWidget;
        result.serviceRule = row.serviceRule;
        // Other rows keep the defaults, no skip and value 0, whatever the widget may hold.
        if (row.skipFromWidget) {
            result.skip = widget->skip();
            result.skipValue = widget->skipValue();
        }
        // A keyword that no row matches falls out of the loop with nothing recorded.
        break;
    }
    return result;
}

} // namespace SurveyHomeCapture
