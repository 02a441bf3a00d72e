#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

struct ReceivedUpload;
struct sqlite3;
struct sqlite3_stmt;

// The reference service's own SQLite file of received uploads: every form parameter exactly
// as it arrived (decoded, in order) and the raw body. A `uuid` seen before is marked duplicate.
class UploadStore
{
public:
    UploadStore() = default;
    ~UploadStore();
    UploadStore(const UploadStore &) = delete;
    UploadStore &operator=(const UploadStore &) = delete;

    bool open(const QString &fileName, QString *error = nullptr);

    // Records one upload; returns it as stored (id 0 when the write failed).
    ReceivedUpload add(const QString &path, const QList<QPair<QString, QString>> &parameters,
                       const QByteArray &body);
    QList<ReceivedUpload> all() const;
    void clear();

private:
    bool seenUuid(const QString &uuid) const;
    void closeFile();

    sqlite3 *m_db = nullptr;
    // The two statements every upload runs, prepared once per file.
    sqlite3_stmt *m_seenUuid = nullptr;
    sqlite3_stmt *m_insert = nullptr;
};
