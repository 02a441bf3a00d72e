/*
 * Holds four demographic answers as text, each starting as the "not answered" wording, so a
 * skipped question still has a printable value.
 */
#pragma once

#include <QString>

// The demographic answers of one response.
struct DemographicData
{
    static inline const QString notAnswered = QStringLiteral("Did not answer");

    QString gender = notAnswered;
    QString age = notAnswered;
    QString ethnicity = notAnswered;
    QString disability = notAnswered;

    DemographicData() = default;
    // Later arguments may be left out: DemographicData("Female") leaves age, ethnicity and
    // disability at notAnswered.
    DemographicData(QString gender, QString age = notAnswered, QString ethnicity = notAnswered,
                    QString disability = notAnswered)
        : gender(std::move(gender)), age(std::move(age)), ethnicity(std::move(ethnicity)),
          disability(std::move(disability))
    {
    }

    // gender,age,ethnicity,disability
    QString toString() const;

    bool operator==(const DemographicData &) const = default;
};
