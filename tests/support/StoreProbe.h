/*
 * Opens a store database from outside the classes that normally fill it, and builds the JSON that
 * such tests feed in. The query helpers all rest on rows(), which opens its own connection for
 * each call and hands back rows as maps keyed by column name. The byte helpers skip SQL and work
 * on the files, so they also serve when a test wants the database unreadable. The JSON builders
 * nest: pivot() goes into point(), and arrays of answers and questions go into question() and
 * project().
 */
#pragma once

#include "classes/SqliteConnection.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Looks into a store database file directly, the way the store tests check what was written.
namespace StoreProbe {

// A database that can't be opened gives an empty list, the same as a query that finds nothing. A
// test that expects no rows should therefore also check something that proves the file was
// readable.
inline QList<QVariantMap> rows(const QString &fileName, const QString &sql)
{
    SqliteConnection connection;
    if (!connection.open(fileName))
        return {};
    // Declared after the connection, so it is destroyed before it, and the rows are read while
    // both still exist.
    SqliteStatement statement = connection.prepare(sql);
    return statement.readAll();
}

// False covers both a failed open and failed SQL; the SQL is not run when the open fails.
inline bool exec(const QString &fileName, const QString &sql)
{
    SqliteConnection connection;
    return connection.open(fileName) && connection.exec(sql);
}

// The table name is appended to the SQL as it stands, so it has to be valid there without quoting.
// A condition can follow it: "t WHERE id = 3" counts just the matching rows.
inline qint64 count(const QString &fileName, const QString &table)
{
    const auto result = rows(fileName, QStringLiteral("SELECT count(*) AS n FROM ") + table);
    // count(*) gives one row even for an empty table, so 0 means empty, while -1 means that no row
    // came back at all, as when the file did not open.
    return result.isEmpty() ? -1 : result.first().value(QStringLiteral("n")).toLongLong();
}

// "name TYPE" of each column, in table order.
inline QStringList columns(const QString &fileName, const QString &table)
{
    QStringList list;
    for (const QVariantMap &row :
         rows(fileName, QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        list.append(row.value(QStringLiteral("name")).toString() + u' ' +
                    row.value(QStringLiteral("type")).toString());
    return list;
}

// Ordering by rowid keeps the list stable, normally in the order of creation. SQLite's own
// sqlite_sequence is listed too if some table uses AUTOINCREMENT.
inline QStringList tables(const QString &fileName)
{
    QStringList list;
    for (const QVariantMap &row :
         rows(fileName, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                       "ORDER BY rowid")))
        list.append(row.value(QStringLiteral("name")).toString());
    return list;
}

// A row's values in the given column order, for compact comparisons.
inline QVariantList values(const QVariantMap &row, const QStringList &names)
{
    QVariantList list;
    // A name the row lacks adds an invalid QVariant, so the result has as many entries as names
    // and positions stay aligned.
    for (const QString &name : names)
        list.append(row.value(name));
    return list;
}

// A missing or unreadable file gives the same empty array as an empty one. databaseBytes() relies
// on this when there is no log beside the database.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a database holds on disk: the file and its write-ahead log.
inline QByteArray databaseBytes(const QString &path)
{
    return fileBytes(path) + fileBytes(path + QStringLiteral("-wal"));
}

// Turns the database into a file that is not one: its bytes replaced, its log gone with it (a
// log left beside would still supply the pages).
inline bool damageDatabase(const QString &path, const QByteArray &bytes)
{
    // The results of both removals are ignored, since a database without a log has neither file to
    // remove.
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QFile file(path);
    // Truncating first leaves no tail of the old database behind shorter bytes. A short write
    // counts as failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Fixture objects shaped like the web API's points and projects results.
inline QJsonObject pivot(const char *firstKey, const QJsonValue &first, const char *secondKey,
                         const QJsonValue &second)
{
    // With "point_id", 4, "tag_id", 2 this gives {"pivot": {"point_id": 4, "tag_id": 2}}.
    return QJsonObject{{QStringLiteral("pivot"), QJsonObject{{QLatin1String(firstKey), first},
                                                             {QLatin1String(secondKey), second}}}};
}

// The ids are QJsonValue so that a test can pass null or text as well as numbers. Without links
// the "tags" key is left out, not written as an empty array.
inline QJsonObject point(const QJsonValue &parentId, const QJsonValue &id, const QString &name,
                         const QList<QPair<int, int>> &tagLinks = {})
{
    QJsonObject object{{QStringLiteral("parent_id"), parentId},
                       {QStringLiteral("id"), id},
                       {QStringLiteral("name"), name}};
    if (!tagLinks.isEmpty()) {
        QJsonArray tags;
        // The point id comes from the link and not from the id argument, so a fixture can carry a
        // link that names another point.
        for (const auto &link : tagLinks)
            tags.append(pivot("point_id", link.first, "tag_id", link.second));
        object.insert(QStringLiteral("tags"), tags);
    }
    return object;
}

inline QJsonObject answer(int id, int questionId, const QString &text, const QJsonValue &score = 1,
                          const QJsonValue &skipValue = 0, const QString &status = QString())
{
    // A null QString becomes JSON null, while an empty but non-null one is written as "".
    QJsonObject object{{QStringLiteral("id"), id},
                       {QStringLiteral("question_id"), questionId},
                       {QStringLiteral("text"), text},
                       {QStringLiteral("score"), score},
                       {QStringLiteral("status"), status.isNull() ? QJsonValue() : status}};
    // Passing QJsonValue::Undefined leaves the key out; null is still written, so a test can tell
    // a missing value from a null one.
    if (!skipValue.isUndefined())
        object.insert(QStringLiteral("skip_value"), skipValue);
    return object;
}

inline QJsonObject question(int id, int order, const QString &type, const QString &text,
                            const QJsonArray &answers = {}, const QJsonValue &required = true)
{
    QJsonObject object{{QStringLiteral("id"), id},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("text"), text},
                       {QStringLiteral("order"), order},
                       {QStringLiteral("status"), QStringLiteral("active")},
                       {QStringLiteral("required"), required}};
    // An empty array means no "answers" key at all, as for a question that has no options.
    if (!answers.isEmpty())
        object.insert(QStringLiteral("answers"), answers);
    return object;
}

inline QJsonObject project(int id, const QString &name, const QString &status = "Published",
                           const QJsonArray &questions = {})
{
    // Most texts are fixed, and the title follows the name: "A" gives "A title".
    QJsonObject object{{QStringLiteral("id"), id},
                       {QStringLiteral("type"), QStringLiteral("survey")},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("title"), name + QStringLiteral(" title")},
                       {QStringLiteral("intro"), QStringLiteral("Welcome")},
                       {QStringLiteral("end_title"), QStringLiteral("Thank you")},
                       {QStringLiteral("outro"), QStringLiteral("Goodbye")},
                       {QStringLiteral("status"), status}};
    if (!questions.isEmpty())
        object.insert(QStringLiteral("questions"), questions);
    return object;
}

} // namespace StoreProbe
