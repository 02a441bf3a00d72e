#pragma once

#include "classes/CreateSQLiteTables.h"
#include "classes/StorageDirectory.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

// What every fuzz target shares: a private storage folder with the schema (in memory-backed
// /dev/shm when there is one, so the stores cost little), and silence, since every rejected
// input would otherwise log a warning.
class FuzzStorage
{
public:
    static inline const QString db = QStringLiteral("pollen.db");

    FuzzStorage()
        : m_dir(QDir(QStringLiteral("/dev/shm")).exists()
                    ? QStringLiteral("/dev/shm/pollen-fuzz-XXXXXX")
                    : QDir::tempPath() + QStringLiteral("/pollen-fuzz-XXXXXX"))
    {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        StorageDirectory::setPath(m_dir.path());
        CreateSQLiteTables::createTables(db);
    }

    // One per process, made on first use.
    static FuzzStorage &instance()
    {
        static FuzzStorage storage;
        return storage;
    }

private:
    QTemporaryDir m_dir;
};

inline QString fuzzText(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}
