#pragma once

#include "valueObjects/PackageData.h"

#include <QString>

class QuestionWidget;

// What Next records for the question on show, read from the widget's outputs by their
// property names (qID, aID, answerTag, aTag, questionID, answerID, answerText, answerIDArray,
// skip, skipValue, and the text of the widget's typing box). One ordered table by type keyword.
namespace SurveyHomeCapture {

struct Capture
{
    bool recorded = false; // false: the question gets no entry (information pages)
    AnswerSlot slot;
    // The skip comes from the widget; otherwise the recorded skip is 0 and nothing is skipped.
    bool skipFromWidget = false;
    bool skip = false;
    qint32 skipValue = 0;
    // The response is attributed to the point named by serviceTag (service questions).
    bool serviceRule = false;
    QString serviceTag;
    // The family-and-friends marks this capture sets.
    bool marksFftCompleted = false;   // keyword contains "fft_"
    bool completesFftComment = false; // a free-text or confirm keyword
};

Capture capture(const QuestionWidget *widget, const QString &keyword);

// Free text as it is recorded: every comma removed; for "n" an empty text is "0".
QString recordedText(const QString &text, const QString &keyword);

} // namespace SurveyHomeCapture
