/*
 * Turns a projects answer into database rows: the base class hands the body of a successful answer
 * to storeResult(), and storeProjectsResult() parses it, clears the stored projects and saves the
 * new ones one by one.
 */
#include "GetProjectsService.h"

#include "classes/SQLiteFunctions.h"
#include "NetworkLogging.h"
#include "ResultData.h"

#include <QJsonDocument>

GetProjectsService::GetProjectsService(QNetworkAccessManager *manager, const Settings &settings,
                                       QObject *parent)
    : HttpService(Method::Get, manager, Settings::endpoint(settings.apiHost, path), parent)
{
}

void GetProjectsService::setSettings(const Settings &settings)
{
    setEndpoint(Settings::endpoint(settings.apiHost, path));
}

bool GetProjectsService::storeProjectsResult(const QString &body, const QString &databaseFileName)
{
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8());
    const std::optional<QJsonArray> data =
        document.isObject() ? resultData(document.object()) : std::nullopt;
    if (!data) {
        qCWarning(lcNet) << "projects result without a data list; stored projects kept";
        return false;
    }
    // Deleting waits until the body has proved usable, because nothing here could bring the old
    // projects back. An empty list also passes the check, so it deletes and then saves nothing.
    SQLiteFunctions::deleteAllProjects(databaseFileName);
    for (const QJsonValue &element : *data) {
        const QJsonArray entry = element.toArray();
        // toArray() gives an empty array for an element that is not a list, so 5, [] and [7] are
        // all skipped, while [{...}] is stored.
        if (entry.isEmpty() || !entry.first().isObject())
            continue;
        const QJsonObject project = entry.first().toObject();
        SQLiteFunctions::saveProjectObjectToDB(project, databaseFileName);
        SQLiteFunctions::saveProjectPoint(project.value(u"points").toArray(), databaseFileName);
        const QJsonArray tags = project.value(u"orgtags").toArray();
        if (!tags.isEmpty())
            SQLiteFunctions::saveProjectTags(tags, databaseFileName);
    }
    return true;
}

void GetProjectsService::storeResult(const QString &body)
{
    storeProjectsResult(body, databaseFileName);
}
