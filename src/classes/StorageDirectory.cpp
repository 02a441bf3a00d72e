#include "StorageDirectory.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
QString &overridePath()
{
    static QString directory;
    return directory;
}
} // namespace

QString StorageDirectory::path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void StorageDirectory::setPath(const QString &directory)
{
    overridePath() = directory.isEmpty() ? QString() : QDir(directory).absolutePath();
}

QString StorageDirectory::filePath(const QString &fileName)
{
    ensureExists();
    return QDir(path()).filePath(fileName);
}

bool StorageDirectory::ensureExists()
{
    const QString directory = path();
    if (QDir(directory).exists())
        return true;
    if (!QDir().mkpath(directory))
        return false;
    return QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner);
}
