#pragma once

#include "SqliteConnection.h"

#include <initializer_list>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <utility>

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

// Begins a transaction on the open connection and runs write(connection): commits when it
// returns true, rolls back otherwise (also when it returns early), so a save is stored whole or
// not at all. True only when the commit took.
template <typename Write> bool inTransaction(SqliteConnection &connection, Write &&write)
{
    SqliteTransaction transaction(connection);
    if (!transaction.isActive())
        return false;
    if (!std::forward<Write>(write)(connection))
        return false;
    return transaction.commit();
}

// The same on a connection of its own to the file.
template <typename Write> bool inTransaction(const QString &fileName, Write &&write)
{
    SqliteConnection connection;
    return connection.open(fileName) && inTransaction(connection, std::forward<Write>(write));
}

} // namespace StoreHelpers
