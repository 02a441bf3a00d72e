/*
 * Logs uploads in an SQLite table and reads them back in order of arrival. open() creates the
 * table and prepares two statements that live until closeFile(), and add() borrows them through
 * Statement, which resets rather than finalises them. Parameters are stored as JSON text and
 * decoded again by all(). Before a successful open() the statements are null, so add() returns its
 * upload without writing it.
 */
#include "UploadStore.h"

#include "DevServer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <sqlite3.h>

namespace {

// One prepared statement, finalised on every path.
class Statement
{
public:
    Statement(sqlite3 *db, const char *sql)
    {
        // With no database the statement stays null, and step() then reports SQLITE_ERROR, so
        // callers need no check of their own.
        if (db)
            sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr);
    }
    // One prepared once and kept: reset for its next use instead of finalised.
    explicit Statement(sqlite3_stmt *kept) : m_statement(kept), m_kept(true) {}
    ~Statement()
    {
        if (!m_kept) {
            sqlite3_finalize(m_statement);
        } else if (m_statement) {
            // A reset does not clear bindings. Without the second call, an upload lacking a uuid
            // would be stored with the uuid of the one before it.
            sqlite3_reset(m_statement);
            sqlite3_clear_bindings(m_statement);
        }
    }
    bool valid() const { return m_statement != nullptr; }
    void bind(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because utf8 is gone
        // when this function returns.
        sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, const QByteArray &blob)
    {
        sqlite3_bind_blob(m_statement, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, qint64 number) { sqlite3_bind_int64(m_statement, index, number); }
    int step() { return m_statement ? sqlite3_step(m_statement) : SQLITE_ERROR; }
    QString text(int column) const
    {
        // The text is fetched before its length, since fetching may convert the value and change
        // the byte count.
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column));
    }
    QByteArray blob(int column) const
    {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
        return QByteArray(data, sqlite3_column_bytes(m_statement, column));
    }
    qint64 number(int column) const { return sqlite3_column_int64(m_statement, column); }

private:
    sqlite3_stmt *m_statement = nullptr;
    bool m_kept = false;
};

const char seenUuidSql[] = "SELECT count(*) FROM Uploads WHERE uuid = ?1";
const char insertSql[] = "INSERT INTO Uploads (received_at, path, uuid, duplicate, parameters,"
                         " body) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";

// Writes an array of two-element arrays, such as [["a","1"],["a","2"]]. A JSON object would lose
// the order and the repeated names.
QString encodeParameters(const QList<QPair<QString, QString>> &parameters)
{
    QJsonArray pairs;
    for (const auto &[name, value] : parameters)
        pairs.append(QJsonArray{name, value});
    return QString::fromUtf8(QJsonDocument(pairs).toJson(QJsonDocument::Compact));
}

// The inverse of encodeParameters(). Text that is not a JSON array gives an empty list.
QList<QPair<QString, QString>> decodeParameters(const QString &text)
{
    QList<QPair<QString, QString>> parameters;
    const QJsonArray pairs = QJsonDocument::fromJson(text.toUtf8()).array();
    for (const QJsonValue &pair : pairs) {
        const QJsonArray p = pair.toArray();
        parameters.append({p.at(0).toString(), p.at(1).toString()});
    }
    return parameters;
}

} // namespace

UploadStore::~UploadStore()
{
    closeFile();
}

void UploadStore::closeFile()
{
    // Statements go before the connection, because sqlite3_close() refuses to close while any are
    // outstanding. Finalising or closing null does nothing, so this may run repeatedly or before
    // the first open().
    sqlite3_finalize(m_seenUuid);
    sqlite3_finalize(m_insert);
    m_seenUuid = nullptr;
    m_insert = nullptr;
    sqlite3_close(m_db);
    m_db = nullptr;
}

bool UploadStore::open(const QString &fileName, QString *error)
{
    closeFile();
    if (sqlite3_open(fileName.toUtf8().constData(), &m_db) != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("cannot open the upload store %1").arg(fileName);
        // SQLite usually hands back a handle even when opening fails, and it has to be closed all
        // the same.
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    // A development tool's log of what arrived: WAL without a sync per insert keeps it out of
    // the way of the client being measured, and it still survives a crash of the process.
    sqlite3_exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                 nullptr);
    const char *schema = "CREATE TABLE IF NOT EXISTS Uploads ("
                         " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                         " received_at TEXT NOT NULL,"
                         " path TEXT NOT NULL,"
                         " uuid TEXT,"
                         " duplicate INTEGER NOT NULL DEFAULT 0,"
                         " parameters TEXT NOT NULL,"
                         " body BLOB NOT NULL);"
                         "CREATE INDEX IF NOT EXISTS UploadsByUuid ON Uploads(uuid);";
    // On failure the connection stays open until the next open() or the destructor, but the insert
    // statement is still null, so add() writes nothing.
    if (sqlite3_exec(m_db, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("cannot create the upload table in %1").arg(fileName);
        return false;
    }
    sqlite3_prepare_v3(m_db, seenUuidSql, -1, SQLITE_PREPARE_PERSISTENT, &m_seenUuid, nullptr);
    sqlite3_prepare_v3(m_db, insertSql, -1, SQLITE_PREPARE_PERSISTENT, &m_insert, nullptr);
    return true;
}

bool UploadStore::seenUuid(const QString &uuid) const
{
    // The wrapper resets the kept statement on return, which ends the read before add() starts its
    // insert.
    Statement select(m_seenUuid);
    select.bind(1, uuid);
    return select.step() == SQLITE_ROW && select.number(0) > 0;
}

ReceivedUpload UploadStore::add(const QString &path,
                                const QList<QPair<QString, QString>> &parameters,
                                const QByteArray &body)
{
    ReceivedUpload upload;
    upload.path = path;
    upload.parameters = parameters;
    upload.body = body;
    upload.receivedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    const bool hasUuid = upload.has(QStringLiteral("uuid"));
    const QString uuid = upload.value(QStringLiteral("uuid"));
    // Looked up before the insert, otherwise the new row would count as its own earlier copy. An
    // empty uuid is not treated as a duplicate, however often it arrives.
    upload.duplicate = hasUuid && !uuid.isEmpty() && seenUuid(uuid);

    Statement insert(m_insert);
    if (!insert.valid())
        return upload;
    insert.bind(1, upload.receivedAt);
    insert.bind(2, path);
    // Left unbound, the column becomes NULL, which keeps a missing uuid apart from an empty one.
    if (hasUuid)
        insert.bind(3, uuid);
    insert.bind(4, qint64(upload.duplicate ? 1 : 0));
    insert.bind(5, encodeParameters(parameters));
    insert.bind(6, body);
    // The row id is read only after a successful insert; after a failure it would be that of an
    // earlier row.
    if (insert.step() == SQLITE_DONE)
        upload.id = sqlite3_last_insert_rowid(m_db);
    return upload;
}

QList<ReceivedUpload> UploadStore::all() const
{
    QList<ReceivedUpload> uploads;
    Statement select(m_db, "SELECT id, received_at, path, duplicate, parameters, body"
                           " FROM Uploads ORDER BY id");
    // Stops at the end of the rows or at an error, so a failed read returns what was collected so
    // far.
    while (select.step() == SQLITE_ROW) {
        ReceivedUpload upload;
        upload.id = select.number(0);
        upload.receivedAt = select.text(1);
        upload.path = select.text(2);
        upload.duplicate = select.number(3) != 0;
        upload.parameters = decodeParameters(select.text(4));
        upload.body = select.blob(5);
        uploads.append(upload);
    }
    return uploads;
}

// Ids are not reused afterwards: AUTOINCREMENT remembers the highest one even when the table is
// emptied.
void UploadStore::clear()
{
    if (m_db)
        sqlite3_exec(m_db, "DELETE FROM Uploads", nullptr, nullptr, nullptr);
}
