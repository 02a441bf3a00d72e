#pragma once

#include "SqliteStatement.h"

#include <QString>

struct sqlite3;

// One connection to a database file in the private storage directory, open for the length of
// one store operation and closed when it goes out of scope. Every connection writes through the
// write-ahead log with synchronous=FULL, so a committed save survives a power cut.
class SqliteConnection
{
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // Opens (creating if needed) the named file in the storage directory. The name must be a
    // plain file name: anything that would leave the directory is refused.
    bool open(const QString &fileName);
    bool isOpen() const { return m_db != nullptr; }
    void close();

    sqlite3 *handle() const { return m_db; }

    // Runs statements that need no binding and return no rows (schema, pragmas, transactions).
    bool exec(const QString &sql);
    SqliteStatement prepare(const QString &sql, unsigned int prepareFlags = 0) const;

    // The run-time value of one of SQLite's limits (SQLITE_LIMIT_...), never an assumed default.
    int limit(int limitId) const;

private:
    sqlite3 *m_db = nullptr;
};

// A transaction on an open connection: rolled back when it goes out of scope uncommitted, so a
// save that fails part-way leaves nothing of itself behind.
class SqliteTransaction
{
public:
    explicit SqliteTransaction(SqliteConnection &connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction &) = delete;
    SqliteTransaction &operator=(const SqliteTransaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit();
    void rollback();

private:
    SqliteConnection &m_connection;
    bool m_active = false;
};
