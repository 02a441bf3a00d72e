// The organisation structure: points, their tags, and the points and tags of projects.
#include "SQLiteFunctions.h"

#include "CompoundInsert.h"
#include "Logging.h"
#include "SqliteConnection.h"
#include "StoreHelpers.h"

#include <sqlite3.h>

namespace {

// The parameter order is the one savePointStructure() binds: parent, then the point's own id, then
// its name.
const QString insertPointSql =
    QStringLiteral("INSERT INTO Points (parent_id, point_id, point_name) VALUES (?,?,?);");
const QString insertPointProjectSql =
    QStringLiteral("INSERT INTO PointProjects (point_id, project_id) VALUES (?,?);");
const QString pointTagsHead = QStringLiteral("INSERT INTO PointTags (point_id, tag_id) ");
// The aliases follow the column order of the head above, and the key names given to the collector
// in savePointTags() come in that order as well. Change all three together, or ids land in the
// wrong column.
const QString pointTagsFirstTerm = QStringLiteral("SELECT ? AS point_id, ? AS tag_id ");
const QString projectTagsHead = QStringLiteral("INSERT INTO ProjectTags (project_id, tag_id) ");
const QString projectTagsFirstTerm = QStringLiteral("SELECT ? AS project_id, ? AS tag_id ");

// Writes the links in one transaction: when they need several statements, a save is still
// whole or nothing.
void saveLinks(const QString &fileName, const QString &head, const QString &firstTerm,
               const CompoundInsert::LinkCollector &collector)
{
    // Links that were passed over are logged and do not stop the save; the remaining ones are
    // still written.
    if (collector.skipped() > 0)
        qCWarning(lcStore) << "passing over" << collector.skipped() << "links without a pivot";
    const QList<CompoundInsert::Link> &links = collector.links();
    // With nothing to write, the database is not even opened.
    if (links.isEmpty())
        return;
    StoreHelpers::inTransaction(fileName, [&](SqliteConnection &connection) {
        // The result decides the transaction: false rolls back all the links, including those that
        // earlier statements had already inserted.
        return CompoundInsert::insertLinks(connection, head, firstTerm, links);
    });
}

} // namespace

// Inserts all the points in one transaction through a single prepared statement. An entry of the
// wrong type is skipped, but a failed insert undoes the whole save. With three points, a second
// one that is a plain string leaves the first and third stored; a second one that the database
// refuses leaves none.
void SQLiteFunctions::savePointStructure(const QJsonArray &points, const QString &fileName)
{
    StoreHelpers::inTransaction(fileName, [&](SqliteConnection &connection) {
        // Prepared once and rebound for each point, which spares parsing the same SQL again; the
        // persistent flag tells SQLite that the statement will be kept and reused.
        SqliteStatement insert = connection.prepare(insertPointSql, SQLITE_PREPARE_PERSISTENT);
        if (!insert.isValid())
            return false;
        for (const QJsonValue &value : points) {
            if (!value.isObject()) {
                qCWarning(lcStore) << "skipping a point that is not an object";
                continue;
            }
            const QJsonObject point = value.toObject();
            // All three parameters are bound on every turn, so no value of the previous point can
            // carry over into this row.
            insert.bindJson(1, point.value(QLatin1String("parent_id")));
            // The JSON calls it "id" while the table calls it point_id; likewise "name" goes to
            // point_name.
            insert.bindJson(2, point.value(QLatin1String("id")));
            insert.bindJson(3, point.value(QLatin1String("name")));
            if (!insert.execute())
                return false;
        }
        return true;
    });
}

QList<SQLiteFunctions::Row> SQLiteFunctions::readPointStructure(const QString &fileName)
{
    // Sorted by name in the query, so callers get the points in display order. An empty list can
    // mean no points as well as a failed read.
    return StoreHelpers::readRows(fileName,
                                  QStringLiteral("SELECT * FROM Points ORDER BY point_name"));
}

// Gathers the tag links of all points into one collector before anything is written, so they are
// saved together in one transaction rather than point by point.
void SQLiteFunctions::savePointTags(const QJsonArray &points, const QString &fileName)
{
    CompoundInsert::LinkCollector collector("point_id", "tag_id");
    // A point that is not an object, or has no "tags" array, turns into an empty array through
    // Qt's JSON defaults and adds nothing.
    for (const QJsonValue &point : points)
        collector.addAll(point.toObject().value(QLatin1String("tags")).toArray());
    saveLinks(fileName, pointTagsHead, pointTagsFirstTerm, collector);
}

QList<SQLiteFunctions::Row> SQLiteFunctions::readPointTagStructure(const QString &fileName,
                                                                   qint32 pointId)
{
    // Zero stands for no filter and returns the links of all points, so it cannot be used to look
    // up a point whose id is 0.
    if (pointId == 0)
        return StoreHelpers::readRows(fileName, QStringLiteral("SELECT * FROM PointTags"));
    // The id is a qint32, so arg() can put nothing but a number into the SQL: 7 gives "WHERE
    // point_id = 7;".
    return StoreHelpers::readRows(
        fileName, QStringLiteral("SELECT * FROM PointTags WHERE point_id = %1;").arg(pointId));
}

// Stores which points belong to which projects. Both ids are read from each link's "pivot" object,
// not from the link itself. As with the points, an unusable entry is skipped and a failed insert
// rolls back everything.
void SQLiteFunctions::saveProjectPoint(const QJsonArray &pointLinks, const QString &fileName)
{
    // Returns before a connection is opened, so an empty list costs no transaction.
    if (pointLinks.isEmpty())
        return;
    StoreHelpers::inTransaction(fileName, [&](SqliteConnection &connection) {
        SqliteStatement insert =
            connection.prepare(insertPointProjectSql, SQLITE_PREPARE_PERSISTENT);
        if (!insert.isValid())
            return false;
        for (const QJsonValue &link : pointLinks) {
            // A link that is not an object becomes an empty one here, so its pivot is undefined
            // and the check below catches both cases.
            const QJsonValue pivotValue = link.toObject().value(QLatin1String("pivot"));
            if (!pivotValue.isObject()) {
                qCWarning(lcStore) << "skipping a project point link without a pivot";
                continue;
            }
            const QJsonObject pivot = pivotValue.toObject();
            insert.bindJson(1, pivot.value(QLatin1String("point_id")));
            insert.bindJson(2, pivot.value(QLatin1String("project_id")));
            if (!insert.execute())
                return false;
        }
        return true;
    });
}

QList<SQLiteFunctions::Row> SQLiteFunctions::readPointProjectStructure(const QString &fileName)
{
    // No ORDER BY, so callers must not rely on the order of the rows.
    return StoreHelpers::readRows(fileName, QStringLiteral("SELECT * FROM PointProjects"));
}

void SQLiteFunctions::saveProjectTags(const QJsonArray &tagLinks, const QString &fileName)
{
    // The keys stand in the same order as the columns in projectTagsHead. Here the links arrive as
    // one flat array, so a single addAll() takes them all.
    CompoundInsert::LinkCollector collector("project_id", "tag_id");
    collector.addAll(tagLinks);
    saveLinks(fileName, projectTagsHead, projectTagsFirstTerm, collector);
}

QList<SQLiteFunctions::Row> SQLiteFunctions::readProjectTagStructure(const QString &fileName,
                                                                     qint32 tagId)
{
    // Zero means every project's tags, as in readPointTagStructure(), but the filter here is on
    // the tag and not on the project.
    if (tagId == 0)
        return StoreHelpers::readRows(fileName, QStringLiteral("SELECT * FROM ProjectTags"));
    return StoreHelpers::readRows(
        fileName, QStringLiteral("SELECT * FROM ProjectTags WHERE tag_id = %1;").arg(tagId));
}

void SQLiteFunctions::deleteOrgStruture(const QString &fileName)
{
    // Empties the points and their tags; the rows of PointProjects and ProjectTags stay. Each
    // delete stands alone, so one can take effect when the other fails.
    StoreHelpers::runEach(fileName, {"DELETE FROM Points", "DELETE FROM PointTags"});
}
