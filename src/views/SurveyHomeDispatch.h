#pragma once

#include "valueObjects/Answer.h"
#include "valueObjects/PackageData.h"
#include "valueObjects/Question.h"

#include <functional>
#include <QList>
#include <QString>

// The question types of the survey screen: which widget shows a type keyword, and how the
// widget's inputs are filled from the question. One ordered table; the first matching row
// wins; comparisons are exact and case-sensitive except the "containing" ones.
class QuestionWidget;

namespace SurveyHomeDispatch {

// What the screen knows about the question it is about to show.
struct QuestionContext
{
    Question question;
    QList<Answer> options;     // the question's answer options, in list order
    bool backSelected = false; // shown as a revisit
    AnswerSlot recorded;       // answers[i]
    qint32 recordedSkip = 0;   // skipArray[i]
};

struct Row
{
    int number;          // 1 .. 13, as the rows are known in the team
    QString widgetClass; // empty for the unsupported-question notice
    // The type keywords shown with this row (the unsupported row takes every keyword).
    QList<QString> keywords;
    // Sets the widget's inputs by their property names before its set-up runs.
    std::function<void(QuestionWidget *widget, const QuestionContext &context)> fill;
    // The placement step, run after the inputs and before the widget's set-up (may be empty).
    std::function<void(QuestionWidget *widget)> placed;
    // Also every keyword containing "fft" (the single-choice row).
    bool orContainingFft = false;

    bool matches(const QString &keyword) const
    {
        return widgetClass.isEmpty() || keywords.contains(keyword) ||
               (orContainingFft && keyword.contains(QLatin1String("fft")));
    }
};

enum RowNumber
{
    SingleChoiceRow = 1,
    MultiChoiceRow = 2,
    FreeTextRow = 3,
    FreeTextScoreRow = 4,
    FreeTextConfirmRow = 5,
    ElevenPointRow = 6,
    SliderRow = 7,
    ListOneRow = 8,
    ListMultiRow = 9,
    InformationRow = 10,
    PictureRow = 11,
    DateTimeRow = 12,
    UnsupportedRow = 13,
};

// The whole table, in order (the last row matches every keyword).
const QList<Row> &table();
const Row &rowFor(const QString &keyword);

// Answer slots: slot k (from 0) is filled from option k only when there are at least two
// options and more than k; options beyond slotCount are not shown.
QList<Answer> filledSlots(const QList<Answer> &options, int slotCount);

// The English source text of the project error, shown (translated) on the start page.
extern const QString projectErrorText;

} // namespace SurveyHomeDispatch
