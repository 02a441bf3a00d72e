#include "SqliteConnection.h"

#include "LogFileVfs.h"
#include "Logging.h"
#include "StorageDirectory.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// About sixteen uploads' deletes: the most that an open reads back from the log.
constexpr off_t maxLogBytes = 512 * 1024;

bool plainFileName(const QString &fileName)
{
    return !fileName.isEmpty() && !fileName.contains(u'/') && !fileName.contains(u'\\') &&
           fileName != QLatin1String(".") && fileName != QLatin1String("..") &&
           !fileName.contains(QChar(0));
}

} // namespace

SqliteConnection::~SqliteConnection()
{
    close();
}

bool SqliteConnection::open(const QString &fileName)
{
    close();
    if (!plainFileName(fileName)) {
        qCWarning(lcStore) << "refusing database name outside the storage directory:" << fileName;
        return false;
    }
    const QString filePath = StorageDirectory::filePath(fileName);
    // SQLite gives its write-ahead log and its index the database file's mode, so this covers
    // all three.
    if (!StorageDirectory::restrictPathToOwner(filePath))
        qCWarning(lcStore) << "cannot make database" << fileName << "private";
    const QByteArray path = filePath.toUtf8();
    const int rc = sqlite3_open_v2(path.constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, logFileVfsName());
    if (rc != SQLITE_OK) {
        qCWarning(lcStore) << "cannot open database" << fileName << ":"
                           << (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
        close();
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Only this thread uses the file; a short wait covers a lock held by a closing connection.
    sqlite3_busy_timeout(m_db, 1000);
    // Write-ahead log, every commit synced: one sync per commit instead of the rollback
    // journal's four. Closing leaves the log in place (the next open reads it), so an
    // operation's close does not copy it back into the database; SQLite's own checkpoints keep
    // the log short.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The file is locked for the length of the operation (operations never overlap), so the
    // log's index lives in memory: no shared-memory file set up and locked on every open.
    if (!exec(QStringLiteral(
            "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL"))) {
        close();
        return false;
    }
    return true;
}

void SqliteConnection::close()
{
    if (!m_db)
        return;
    // A log left by a closed connection is read whole by the next open, and it is never
    // rewound from its start (what was copied back is not known across connections): past a
    // small size, copy it back and empty it here.
    const char *walPath = sqlite3_filename_wal(sqlite3_db_filename(m_db, "main"));
    struct stat info = {};
    if (walPath && ::stat(walPath, &info) == 0 && info.st_size > maxLogBytes)
        exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    // Statements are owned by the operation and finalized before this; close_v2 copes if not.
    if (sqlite3_close_v2(m_db) != SQLITE_OK)
        qCWarning(lcStore) << "closing the database failed:" << sqlite3_errmsg(m_db);
    m_db = nullptr;
}

bool SqliteConnection::exec(const QString &sql)
{
    if (!m_db)
        return false;
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        qCWarning(lcStore) << "statement failed:" << sql << ":"
                           << (error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        return false;
    }
    return true;
}

SqliteStatement SqliteConnection::prepare(const QString &sql, unsigned int prepareFlags) const
{
    return SqliteStatement(m_db, sql, prepareFlags);
}

int SqliteConnection::limit(int limitId) const
{
    return m_db ? sqlite3_limit(m_db, limitId, -1) : 0;
}

SqliteTransaction::SqliteTransaction(SqliteConnection &connection) : m_connection(connection)
{
    m_active = m_connection.exec(QStringLiteral("BEGIN"));
}

SqliteTransaction::~SqliteTransaction()
{
    rollback();
}

bool SqliteTransaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    if (m_connection.exec(QStringLiteral("COMMIT")))
        return true;
    // A failed COMMIT may leave the transaction open; make sure nothing half-written stays.
    if (!sqlite3_get_autocommit(m_connection.handle()))
        m_connection.exec(QStringLiteral("ROLLBACK"));
    return false;
}

void SqliteTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (!sqlite3_get_autocommit(m_connection.handle()))
        m_connection.exec(QStringLiteral("ROLLBACK"));
}
