#pragma once

#include "services/HttpService.h"

#include <optional>
#include <QList>

// Parameters of the web API requests, built in one place so that every screen sends the same.
namespace ApiParameters {

// The locked point ids, each followed by ",": 12 and 34 give "12,34,"; none give "".
QString lockedPointsText(const QList<qint32> &lockedPoints);

// `email` and `password`, as typed.
FormParameters login(const QString &email, const QString &password);

// `key`, `secret`, and `points` only when at least one point is locked.
FormParameters keyAndPoints(const QString &key, const QString &secret,
                            const std::optional<QList<qint32>> &lockedPoints);

// `surveyID` in decimal.
FormParameters updateCheck(qint32 surveyID);

} // namespace ApiParameters
