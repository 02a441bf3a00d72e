#pragma once

#include "valueObjects/KeyData.h"
#include "valueObjects/PackageData.h"
#include "valueObjects/Project.h"
#include "valueObjects/ProjectPackage.h"

#include <optional>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

// Every read and write of the local survey database. Each operation opens its own connection
// to the named file in the private storage directory, runs synchronously and closes it before
// returning. Failures are never thrown to callers: reads return empty results, writes nothing,
// except saveToDB, which says whether the response was committed (a response must never be lost).
class SQLiteFunctions
{
public:
    // A table row as a record of its columns by name.
    using Row = QVariantMap;

    // Projects, questions and answer options.
    static void saveProjectObjectToDB(const QJsonObject &project, const QString &fileName);
    static QList<ProjectPtr> readProjects(const QString &fileName);
    static ProjectPackagePtr readProjectQuestions(qint32 projectId, const QString &fileName);
    static void deleteAllProjects(const QString &fileName);

    // Organisation structure.
    static void savePointStructure(const QJsonArray &points, const QString &fileName);
    static QList<Row> readPointStructure(const QString &fileName);
    static void savePointTags(const QJsonArray &points, const QString &fileName);
    static QList<Row> readPointTagStructure(const QString &fileName, qint32 pointId = 0);
    static void saveProjectPoint(const QJsonArray &pointLinks, const QString &fileName);
    static QList<Row> readPointProjectStructure(const QString &fileName);
    static void saveProjectTags(const QJsonArray &tagLinks, const QString &fileName);
    static QList<Row> readProjectTagStructure(const QString &fileName, qint32 tagId = 0);
    static void deleteOrgStruture(const QString &fileName);

    // Credentials (the secret is kept encrypted at rest).
    static void saveKeys(const QString &fileName, qint32 user, const QString &key,
                         const QString &secret, qint32 collector, const QString &logo);
    static std::optional<KeyData> getKeys(const QString &fileName);
    static void deleteKeys(const QString &fileName);

    // Responses waiting for upload.
    // True when the response was committed; false leaves nothing of it in the file.
    static bool saveToDB(const PackageData &package, const QString &fileName);
    static std::optional<PackageData> uploadFromTable(const QString &fileName);
    // The oldest stored response after the row `afterRow` whose unique id is not in `passOver`
    // (responses the upload loop has already dealt with, or that are on their way already);
    // none when there is none or the read fails. *row is its row id.
    static std::optional<PackageData> nextToUpload(const QString &fileName, qint64 afterRow,
                                                   const QStringList &passOver, qint64 *row);
    // True when every row of the response is gone (committed together).
    static bool deleteUploaded(const QString &uniqueId, const QString &fileName);
    // The upload loop's step after an accepted upload, on one connection: deleteUploaded of
    // `uniqueId` (*deleted tells whether it took), then nextToUpload. The next response is read
    // whether or not the delete took.
    static std::optional<PackageData>
    deleteUploadedAndTakeNext(const QString &uniqueId, bool *deleted, const QString &fileName,
                              qint64 afterRow, const QStringList &passOver, qint64 *row);
    static qint32 getStoredRecords(const QString &fileName);
    static void deleteAllData(const QString &fileName);
};
