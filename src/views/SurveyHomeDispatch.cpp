/*
 * Decides which widget shows a question type and writes the question's data into that widget's
 * inputs. rowFor() walks table() in order and returns the first row that matches the type keyword;
 * the row's fill function then sets inputs by property name, and its placed function, if there is
 * one, adjusts the controls after that. The fill functions share small helpers for button slots,
 * recorded answers and skips, so a change in a helper reaches several question types. Nothing is
 * remembered between calls: the table is constant, and all question data arrives in the
 * QuestionContext.
 */
#include "SurveyHomeDispatch.h"

#include "components/controls/ButtonControl.h"
#include "components/controls/Control.h"
#include "components/QuestionWidget.h"

#include <algorithm>
#include <QCoreApplication>
#include <QVariant>

namespace SurveyHomeDispatch {

// QT_TRANSLATE_NOOP only marks the text for the translation tools, so the constant stays in
// English. Code that displays it has to look it up under the same "SurveyHome" context.
const QString projectErrorText = QStringLiteral(QT_TRANSLATE_NOOP(
    "SurveyHome", "There is an issue with this project. Please exit, reload and try again. If "
                  "problems persist, contact your administrator."));

namespace {

using Keywords = QList<QString>;

// A name the widget does not declare is logged by the widget, never set as a dynamic property.
void set(QuestionWidget *widget, const QByteArray &name, const QVariant &value)
{
    widget->setInput(name, value);
}

// Unwraps the slot so that the widget receives a plain AnswerData or a list of them, not the
// variant itself. A slot holding neither gives an invalid QVariant, which stands for no recorded
// answer.
QVariant recordedValue(const AnswerSlot &slot)
{
    if (const auto *one = std::get_if<AnswerData>(&slot))
        return QVariant::fromValue(*one);
    if (const auto *list = std::get_if<QList<AnswerData>>(&slot))
        return QVariant::fromValue(*list);
    return {};
}

// Inputs every widget but the information page takes.
void revisit(QuestionWidget *widget, const QuestionContext &context)
{
    set(widget, "backSelected", context.backSelected);
    set(widget, "backAnswerData", recordedValue(context.recorded));
}

// Only single-choice and picture questions start with the skip recorded for them.
void recordedSkip(QuestionWidget *widget, const QuestionContext &context)
{
    // Zero or a negative value means no skip was recorded; both inputs are then left as the widget
    // has them.
    if (context.recordedSkip > 0) {
        set(widget, "skipValue", context.recordedSkip);
        set(widget, "skip", true);
    }
}

// The id 0 stands for "no option", because first() must not be called on an empty list.
qint32 firstOptionId(const QuestionContext &context)
{
    return context.options.isEmpty() ? 0 : context.options.first().id;
}

// Sets one group of inputs per shown option. With three options and slotCount 6, btn1 to btn3 are
// set and the inputs of btn4 to btn6 are not touched. A question with a single option sets no
// button at all, since filledSlots() returns nothing below two.
void buttonSlots(QuestionWidget *widget, const QuestionContext &context, int slotCount,
                 bool withAll)
{
    const QList<Answer> filled = filledSlots(context.options, slotCount);
    for (int k = 0; k < filled.size(); ++k) {
        const Answer &option = filled.at(k);
        // Property names count from 1 while the list counts from 0, so option 0 becomes "btn1ID",
        // "btn1Label" and so on.
        const QByteArray prefix = "btn" + QByteArray::number(k + 1);
        set(widget, prefix + "ID", option.id);
        set(widget, prefix + "Label", option.text);
        set(widget, prefix + "SkipValue", option.skipValue);
        if (withAll) {
            set(widget, prefix + "Score", option.score);
            set(widget, prefix + "Tag", option.tag);
        }
    }
}

// The type "_fft" is not among this row's keywords and arrives through orContainingFft. It is the
// one type whose status is "picture"; the others pass on the question's tag.
void fillSingleChoice(QuestionWidget *widget, const QuestionContext &context)
{
    const Question &question = context.question;
    set(widget, "qID", question.id);
    set(widget, "questionLabel", question.text);
    buttonSlots(widget, context, 6, true);
    set(widget, "nextLabel", QCoreApplication::translate("SurveyHome", "Next"));
    set(widget, "backLabel", QCoreApplication::translate("SurveyHome", "Back"));
    recordedSkip(widget, context);
    set(widget, "required", question.required);
    set(widget, "status",
        question.type == QLatin1String("_fft") ? QStringLiteral("picture") : question.tag);
    revisit(widget, context);
}

// Unlike single choice, this passes no score or tag for the options and does not restore a
// recorded skip.
void fillMultiChoice(QuestionWidget *widget, const QuestionContext &context)
{
    set(widget, "qID", context.question.id);
    set(widget, "questionLabel", context.question.text);
    buttonSlots(widget, context, 6, false);
    set(widget, "nextLabel", QCoreApplication::translate("SurveyHome", "Next"));
    set(widget, "backLabel", QCoreApplication::translate("SurveyHome", "Back"));
    set(widget, "required", context.question.required);
    revisit(widget, context);
}

void fillFreeText(QuestionWidget *widget, const QuestionContext &context)
{
    // Only reached with at least one option: the screen shows the project error otherwise.
    const Question &question = context.question;
    set(widget, "qID", question.id);
    set(widget, "qText", question.text);
    set(widget, "aID", firstOptionId(context));
    set(widget, "questionType", question.type);
    // This skip comes from the first option's definition, not from what was recorded for the
    // respondent as in recordedSkip().
    if (!context.options.isEmpty() && context.options.first().skipValue > 0) {
        set(widget, "skip", true);
        set(widget, "skipValue", context.options.first().skipValue);
    }
    set(widget, "required", question.required);
    // Types outside this list and "registerEmail", such as "registerPostCode", set no "setting",
    // so the widget keeps its own.
    static const Keywords numberKeywords = {QStringLiteral("n"), QStringLiteral("registerMobile"),
                                            QStringLiteral("registerHouseNumber")};
    if (numberKeywords.contains(question.type))
        set(widget, "setting", QStringLiteral("number"));
    else if (question.type == QLatin1String("registerEmail"))
        set(widget, "setting", QStringLiteral("email"));
    revisit(widget, context);
}

void fillFreeTextScore(QuestionWidget *widget, const QuestionContext &context)
{
    set(widget, "qID", context.question.id);
    set(widget, "qText", context.question.text);
    set(widget, "aID", firstOptionId(context));
    revisit(widget, context);
}

void fillFreeTextConfirm(QuestionWidget *widget, const QuestionContext &context)
{
    // Takes over all inputs of the score variant, so an input added there is set here as well.
    fillFreeTextScore(widget, context);
    set(widget, "required", context.question.required);
}

// Serves the eleven-point row directly and is also the first step of fillSlider().
void fillScale(QuestionWidget *widget, const QuestionContext &context)
{
    set(widget, "questionID", context.question.id);
    set(widget, "questionText", context.question.text);
    set(widget, "answerID", firstOptionId(context));
    revisit(widget, context);
}

void fillSlider(QuestionWidget *widget, const QuestionContext &context)
{
    fillScale(widget, context);
    const QString tag = context.options.isEmpty() ? QString() : context.options.first().tag;
    // Past this check split() yields at least one part, which makes parts.at(0) valid.
    if (tag.isEmpty())
        return; // the widget keeps its defaults
    // useColour:maximum:minimum:snapInterval; missing or non-numeric parts leave the default.
    const QStringList parts = tag.split(QLatin1Char(':'));
    set(widget, "useColour", parts.at(0));
    const char *numbers[] = {"maximum", "minimum", "snapInterval"};
    for (int k = 0; k < 3 && k + 1 < parts.size(); ++k) {
        bool ok = false;
        const double value = parts.at(k + 1).toDouble(&ok);
        if (ok)
            set(widget, numbers[k], value);
    }
}

// Without withTag the map has no "tag" key at all, rather than an empty one.
QVariantMap listItem(const Answer &option, bool withTag)
{
    QVariantMap item{{QStringLiteral("id"), option.id},
                     {QStringLiteral("text"), option.text},
                     {QStringLiteral("skipValue"), option.skipValue}};
    if (withTag)
        item.insert(QStringLiteral("tag"), option.tag);
    return item;
}

void fillListOne(QuestionWidget *widget, const QuestionContext &context)
{
    set(widget, "questionID", context.question.id);
    set(widget, "questionText", context.question.text);
    // Sorting needs a copy because the context is const.
    QList<Answer> options = context.options;
    // Only this type is sorted; "dropDownList" keeps the given order. QString's operator< compares
    // code units, so "Zebra" comes before "apple", and the stable sort keeps options with equal
    // text in their given order.
    if (context.question.type == QLatin1String("dropDownListService"))
        std::stable_sort(options.begin(), options.end(),
                         [](const Answer &a, const Answer &b) { return a.text < b.text; });
    QVariantList items;
    for (const Answer &option : options)
        items.append(listItem(option, true));
    set(widget, "answers", items);
    set(widget, "required", context.question.required);
    revisit(widget, context);
}

void fillListMulti(QuestionWidget *widget, const QuestionContext &context)
{
    set(widget, "questionID", context.question.id);
    set(widget, "questionText", context.question.text);
    QVariantList items;
    // Options without text are dropped here, whereas fillListOne() keeps them.
    for (const Answer &option : context.options)
        if (!option.text.isEmpty())
            items.append(listItem(option, false));
    set(widget, "answers", items);
    set(widget, "required", context.question.required);
    revisit(widget, context);
}

// The text of one of the widget's labels, which exist as soon as the widget does.
void setLabelText(QuestionWidget *widget, const char *name, const QString &text)
{
    // An output that is not a QObject converts to a null pointer, and the text is then skipped.
    if (QObject *label = widget->output(name).value<QObject *>())
        label->setProperty("text", text);
}

// Only the id is an input here; the texts go straight to the label objects. The first option
// supplies the detail text, and without options the label is emptied.
void fillInformation(QuestionWidget *widget, const QuestionContext &context)
{
    set(widget, "qID", context.question.id);
    setLabelText(widget, "heading", context.question.text);
    setLabelText(widget, "detail",
                 context.options.isEmpty() ? QString() : context.options.first().text);
}

void fillPicture(QuestionWidget *widget, const QuestionContext &context)
{
    set(widget, "qID", context.question.id);
    set(widget, "questionLabel", context.question.text);
    buttonSlots(widget, context, 4, false);
    recordedSkip(widget, context);
    revisit(widget, context);
}

void placedPicture(QuestionWidget *widget)
{
    widget->next()->setText(QCoreApplication::translate("SurveyHome", "Next"));
    widget->back()->setText(QCoreApplication::translate("SurveyHome", "Back"));
    // The cast gives null for a tile that is missing or not a Control, so such a tile is passed
    // over.
    for (const char *tile : {"one", "two", "three", "four"})
        if (auto *item = qobject_cast<Control *>(widget->output(tile).value<QObject *>()))
            item->setOpacity(1.0);
    // Hiding keeps the label set above, so the button reads correctly if it is shown later.
    widget->next()->hide();
}

void fillDateTime(QuestionWidget *widget, const QuestionContext &context)
{
    const QString &type = context.question.type;
    set(widget, "setting",
        type == QLatin1String("d")   ? QStringLiteral("date")
        : type == QLatin1String("t") ? QStringLiteral("time")
                                     : QStringLiteral("dateAndTime"));
    set(widget, "qID", context.question.id);
    set(widget, "qText", context.question.text);
    set(widget, "aID", firstOptionId(context));
    revisit(widget, context);
}

} // namespace

// Row order decides the result. The first row takes every keyword containing "fft", even one
// listed further down, and the unsupported row has to stay last because its empty widgetClass
// matches everything. That row's fill is empty, so callers must test it before calling. The list
// is built once and lives until the program ends, which keeps references to its rows valid.
const QList<Row> &table()
{
    static const QList<Row> rows = {
        {SingleChoiceRow,
         QStringLiteral("MultiChoiceOne"),
         {"multipleChoice", "Multiple Choice", "mc", "fft", "multipleChoiceService"},
         fillSingleChoice,
         {},
         true},
        {MultiChoiceRow,
         QStringLiteral("MultiChoiceMulti"),
         {"multipleChoiceMulti", "mcm"},
         fillMultiChoice,
         {}},
        {FreeTextRow,
         QStringLiteral("FreeText"),
         {"freeText", "ft", "Free text", "freeTextNHS", "identifier", "n", "registerMobile",
          "registerEmail", "registerHouseNumber", "registerPostCode"},
         fillFreeText,
         {}},
        {FreeTextScoreRow,
         QStringLiteral("FreeTextScore"),
         {"freeTextScore"},
         fillFreeTextScore,
         {}},
        {FreeTextConfirmRow,
         QStringLiteral("FreeTextConfirm"),
         {"freeTextConfirm", "ftc"},
         fillFreeTextConfirm,
         {}},
        {ElevenPointRow, QStringLiteral("ElevenPointScale"), {"elevenPoint"}, fillScale, {}},
        {SliderRow, QStringLiteral("Slider"), {"slider"}, fillSlider, {}},
        {ListOneRow,
         QStringLiteral("ListQuestionOne"),
         {"dropDownList", "dropDownListService"},
         fillListOne,
         {}},
        {ListMultiRow,
         QStringLiteral("ListQuestionMulti"),
         {"dropDownListMulti"},
         fillListMulti,
         {}},
        {InformationRow, QStringLiteral("InformationPage"), {"information"}, fillInformation, {}},
        {PictureRow, QStringLiteral("PictureQuestion"), {"picture"}, fillPicture, placedPicture},
        {DateTimeRow, QStringLiteral("DateTime"), {"d", "t", "dt"}, fillDateTime, {}},
        {UnsupportedRow, QString(), {}, {}, {}},
    };
    return rows;
}

// "ft" gives the free-text row, while "FT" matches no keyword list and ends at the unsupported
// row.
const Row &rowFor(const QString &keyword)
{
    for (const Row &row : table())
        if (row.matches(keyword))
            return row;
    return table().last();
}

QList<Answer> filledSlots(const QList<Answer> &options, int slotCount)
{
    if (options.size() < 2)
        return {};
    // mid() stops at the end of the list, so three options with slotCount 6 give three, and eight
    // give the first six.
    return options.mid(0, slotCount);
}

} // namespace SurveyHomeDispatch
