/*
 * Decides where the app's files live and keeps that place closed to group and others. One string
 * holds an override set through setPath(); while it is empty, path() falls back to Qt's app data
 * location. filePath() runs ensureExists() before it builds a path, so asking for a file name can
 * create the directory or change its mode. The two restrict functions do the same for single
 * files, the path version by opening the file and handing its descriptor to the other.
 */
#include "StorageDirectory.h"

#include "Logging.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString &overridePath()
{
    // Built on the first call and returned by reference, so path() and setPath() work on the same
    // string.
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
    // Made absolute at once, so a later change of working directory does not move the storage. An
    // empty argument drops the override and brings back the default location.
    overridePath() = directory.isEmpty() ? QString() : QDir(directory).absolutePath();
}

QString StorageDirectory::filePath(const QString &fileName)
{
    // The path is returned whatever ensureExists() answers; a caller that depends on the outcome
    // has to ask it directly.
    ensureExists();
    return QDir(path()).filePath(fileName);
}

namespace {
constexpr mode_t ownerOnlyDirectory = S_IRWXU;
constexpr mode_t ownerOnlyFile = S_IRUSR | S_IWUSR;
// The bits that must all be clear: 0755 & 0077 leaves 0055, so the mode is narrowed, while 0700
// leaves 0 and is kept.
constexpr mode_t groupAndOther = S_IRWXG | S_IRWXO;
} // namespace

bool StorageDirectory::ensureExists()
{
    const QString directory = path();
    const QByteArray encoded = QFile::encodeName(directory);
    struct stat info = {};
    if (::stat(encoded.constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
        // A folder given on the command line may have been made by hand with 0755.
        if ((info.st_mode & groupAndOther) == 0)
            return true;
        if (::chmod(encoded.constData(), ownerOnlyDirectory) == 0)
            return true;
        qCWarning(lcStore) << "cannot make the storage directory private";
        return false;
    }
    // Reached when nothing is there or when something other than a directory is, in which case
    // mkpath() fails. Missing parents are created too, but the chmod below touches the last
    // directory alone.
    if (!QDir().mkpath(directory))
        return false;
    return ::chmod(encoded.constData(), ownerOnlyDirectory) == 0;
}

bool StorageDirectory::restrictToOwner(int fd)
{
    struct stat info = {};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return false;
    // The mode is changed only when group or others have a bit set: 0644 becomes 0600, while 0400
    // stays as it is.
    return (info.st_mode & groupAndOther) == 0 || ::fchmod(fd, ownerOnlyFile) == 0;
}

bool StorageDirectory::restrictPathToOwner(const QString &filePath)
{
    const QByteArray encoded = QFile::encodeName(filePath);
    // O_NOFOLLOW: a link planted in the folder must not lend its mode change to another file.
    int fd = ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // Only a missing file is created; a symbolic link or a refused open ends in false. O_EXCL
    // makes the creation fail if a file of that name has appeared since the first open.
    if (fd < 0 && errno == ENOENT)
        fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    ownerOnlyFile);
    if (fd < 0)
        return false;
    // Works on the descriptor, so the mode is checked and changed on the very file that was
    // opened, even if the name is moved meanwhile.
    const bool restricted = restrictToOwner(fd);
    ::close(fd);
    return restricted;
}
