/*
 * Fetches the points from the API host and replaces the stored ones. storeResult() passes the body
 * to the static storePointsResult(), which can also be called without a request.
 */
#include "GetPointsService.h"

#include "classes/SQLiteFunctions.h"
#include "NetworkLogging.h"
#include "ResultData.h"

#include <QJsonDocument>

GetPointsService::GetPointsService(QNetworkAccessManager *manager, const Settings &settings,
                                   QObject *parent)
    : HttpService(Method::Get, manager, Settings::endpoint(settings.apiHost, path), parent)
{
}

void GetPointsService::setSettings(const Settings &settings)
{
    setEndpoint(Settings::endpoint(settings.apiHost, path));
}

bool GetPointsService::storePointsResult(const QString &body, const QString &databaseFileName)
{
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8());
    // A body that does not parse gives a null document, which is no object, so it ends in the same
    // refusal below.
    const std::optional<QJsonArray> data =
        document.isObject() ? resultData(document.object()) : std::nullopt;
    if (!data) {
        qCWarning(lcNet) << "points result without a data list; stored points kept";
        return false;
    }
    QJsonArray points;
    for (const QJsonValue &point : *data) {
        if (point.isObject())
            points.append(point);
    }
    // Deleting starts only after parsing has succeeded; it runs even when no entry was an object
    // and points is empty.
    SQLiteFunctions::deleteOrgStruture(databaseFileName);
    SQLiteFunctions::savePointStructure(points, databaseFileName);
    SQLiteFunctions::savePointTags(points, databaseFileName);
    return true;
}

void GetPointsService::storeResult(const QString &body)
{
    storePointsResult(body, databaseFileName);
}
