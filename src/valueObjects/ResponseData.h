#pragma once

#include <QString>

// The header of one finished response.
struct ResponseData
{
    qint32 serviceID = 0;
    qint32 surveyID = 0;
    qint32 deviceID = 0;
    QString startDate;
    QString finishDate;

    ResponseData() = default;
    ResponseData(qint32 serviceID, qint32 surveyID, qint32 deviceID, QString startDate,
                 QString finishDate)
        : serviceID(serviceID), surveyID(surveyID), deviceID(deviceID),
          startDate(std::move(startDate)), finishDate(std::move(finishDate))
    {
    }

    // surveyID,deviceID,startDate,finishDate (the point is not part of it).
    QString toString() const;

    bool operator==(const ResponseData &) const = default;
};
