#pragma once

#include "SqliteConnection.h"

#include <initializer_list>
#include <QList>
#include <QString>
#include <QVariantMap>

// Small pieces shared by the store operations.
namespace StoreHelpers {

// Runs each statement in autocommit, in order; a failed one does not stop the rest.
inline void runEach(const QString &fileName, std::initializer_list<const char *> statements)
{
    SqliteConnection connection;
    if (!connection.open(fileName))
        return;
    for (const char *statement : statements)
        connection.exec(QString::fromLatin1(statement));
}

// All rows of one query; an empty list when the file or the query fails.
inline QList<QVariantMap> readRows(const QString &fileName, const QString &sql)
{
    SqliteConnection connection;
    if (!connection.open(fileName))
        return {};
    SqliteStatement statement = connection.prepare(sql);
    if (!statement.isValid())
        return {};
    bool ok = false;
    QList<QVariantMap> rows = statement.readAll(&ok);
    return ok ? rows : QList<QVariantMap>{};
}

} // namespace StoreHelpers
