/*
 * Turns survey records into short text lines and unpacks answer slots into one flat list. The
 * comma-joined forms pass their text fields through textForm(), so a null string shows up as a
 * word, while an empty one leaves nothing between its commas.
 */
#include "AnswerData.h"
#include "DemographicData.h"
#include "PackageData.h"
#include "ResponseData.h"

static QString textForm(const QString &text)
{
    return text.isNull() ? QStringLiteral("null") : text;
}

QString ResponseData::toString() const
{
    return QStringList{QString::number(surveyID), QString::number(deviceID), textForm(startDate),
                       textForm(finishDate)}
        .join(u',');
}

QString AnswerData::toString() const
{
    return QStringList{QString::number(questionID), QString::number(answerID),
                       textForm(answerText), textForm(answerTag)}
        .join(u',');
}

QString DemographicData::toString() const
{
    return QStringList{textForm(gender), textForm(age), textForm(ethnicity), textForm(disability)}
        .join(u',');
}

QList<AnswerData> flattenAnswers(const QList<AnswerSlot> &answerArray)
{
    // Slot order is kept: a slot with one answer followed by a slot with a list of two gives three
    // entries. An empty list adds nothing.
    QList<AnswerData> answers;
    answers.reserve(answerArray.size());
    for (const AnswerSlot &slot : answerArray) {
        if (const auto *single = std::get_if<AnswerData>(&slot))
            answers.append(*single);
        else if (const auto *many = std::get_if<QList<AnswerData>>(&slot))
            answers.append(*many);
    }
    return answers;
}

QString PackageData::toString() const
{
    // Counts the entries of answerArray as they stand, without flattening them first.
    return QStringLiteral("[ Survey ID: %1] %2 answers saved.")
        .arg(responseData.surveyID)
        .arg(answerArray.size());
}
