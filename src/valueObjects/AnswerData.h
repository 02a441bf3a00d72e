/*
 * Holds one recorded answer as a plain value that is copied freely and compared by content.
 */
#pragma once

#include <QString>

// One answer recorded in a response.
struct AnswerData
{
    qint32 questionID = 0;
    qint32 answerID = 0;
    QString answerText;
    QString answerTag;

    AnswerData() = default;
    AnswerData(qint32 questionID, qint32 answerID, QString answerText, QString answerTag)
        : questionID(questionID), answerID(answerID), answerText(std::move(answerText)),
          answerTag(std::move(answerTag))
    {
    }

    // questionID,answerID,answerText,answerTag
    QString toString() const;

    // Two records are equal only when both ids, the text and the tag all match.
    bool operator==(const AnswerData &) const = default;
};
