#pragma once

#include "AnswerData.h"
#include "DemographicData.h"
#include "ResponseData.h"

#include <QList>
#include <optional>
#include <variant>

// One element of a response's answer array: nothing (a question that recorded nothing), one
// answer, or the answers of a multiple-choice question.
using AnswerSlot = std::variant<std::monostate, AnswerData, QList<AnswerData>>;

// The response's answers in order: single answers taken as they are, lists contributing their
// elements, empty slots passed over. Every reader of an answer array goes through this.
QList<AnswerData> flattenAnswers(const QList<AnswerSlot> &answerArray);

// One finished response: the unit that is stored and uploaded.
struct PackageData
{
    QString uniqueID;
    ResponseData responseData;
    QList<AnswerSlot> answerArray;
    std::optional<DemographicData> demographicData;

    PackageData() = default;
    PackageData(QString uniqueID, ResponseData responseData, QList<AnswerSlot> answerArray,
                std::optional<DemographicData> demographicData = std::nullopt)
        : uniqueID(std::move(uniqueID)), responseData(std::move(responseData)),
          answerArray(std::move(answerArray)), demographicData(std::move(demographicData))
    {
    }

    QList<AnswerData> answers() const { return flattenAnswers(answerArray); }

    // "[ Survey ID: 7] 3 answers saved." (a multiple-choice list counts once)
    QString toString() const;
};
