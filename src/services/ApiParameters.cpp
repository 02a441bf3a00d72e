/*
 * Builds the name and value pairs for web API requests, with numbers written as decimal text;
 * keyAndPoints() gets its id list from lockedPointsText().
 */
#include "ApiParameters.h"

namespace ApiParameters {

QString lockedPointsText(const QList<qint32> &lockedPoints)
{
    QString text;
    for (const qint32 id : lockedPoints)
        text += QString::number(id) + u',';
    return text;
}

FormParameters login(const QString &email, const QString &password)
{
    return {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
}

FormParameters keyAndPoints(const QString &key, const QString &secret,
                            const std::optional<QList<qint32>> &lockedPoints)
{
    FormParameters parameters{{QStringLiteral("key"), key}, {QStringLiteral("secret"), secret}};
    // No list and an empty list are treated alike: the field is left out, not sent with an empty
    // value.
    if (lockedPoints && !lockedPoints->isEmpty())
        parameters.append({QStringLiteral("points"), lockedPointsText(*lockedPoints)});
    return parameters;
}

FormParameters updateCheck(qint32 surveyID)
{
    return {{QStringLiteral("surveyID"), QString::number(surveyID)}};
}

} // namespace ApiParameters
