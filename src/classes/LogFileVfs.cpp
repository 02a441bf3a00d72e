/*
 * Registers a thin SQLite file system layer that treats the opening of write-ahead logs specially
 * and hands the other calls to the default layer. logFileVfsName() fills the table once and puts
 * the default layer in pAppData, where base() finds it for each wrapper. The default layer also
 * fills the file object in xOpen, so reads, writes and syncs on an open file go straight to it.
 */
#include "LogFileVfs.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace {

sqlite3_vfs *base(sqlite3_vfs *vfs)
{
    return static_cast<sqlite3_vfs *>(vfs->pAppData);
}

// Syncs the folder holding path, so a file just made there is still named after a power cut.
void syncFolderOf(const char *path)
{
    std::string folder(path);
    const std::string::size_type slash = folder.rfind('/');
    // "data.db-wal" gives ".", "/data.db-wal" gives "/" and "/a/data.db-wal" gives "/a".
    folder = slash == std::string::npos ? std::string(".")
                                        : (slash == 0 ? std::string("/") : folder.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

int logFileOpen(sqlite3_vfs *vfs, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    sqlite3_vfs *real = base(vfs);
    // SQLite passes a null name for temporary files. These, other kinds of file and opens without
    // the create flag go through unchanged.
    if (!name || !(flags & SQLITE_OPEN_WAL) || !(flags & SQLITE_OPEN_CREATE))
        return real->xOpen(real, name, file, flags, outFlags);
    if (::access(name, F_OK) == 0) {
        // Leaving out the create flag is what spares the folder sync at this connection's first
        // commit.
        const int rc = real->xOpen(real, name, file, flags & ~SQLITE_OPEN_CREATE, outFlags);
        // Gone between the look and the open: make it as SQLite would.
        if (rc != SQLITE_CANTOPEN)
            return rc;
    }
    const int rc = real->xOpen(real, name, file, flags, outFlags);
    // The sync comes before the log is handed to SQLite, because later opens that find the file
    // skip it.
    if (rc == SQLITE_OK)
        syncFolderOf(name);
    return rc;
}

// The rest is the default layer's, called with its own object (it keeps its state there).
int logFileDelete(sqlite3_vfs *vfs, const char *name, int syncDir)
{
    return base(vfs)->xDelete(base(vfs), name, syncDir);
}
int logFileAccess(sqlite3_vfs *vfs, const char *name, int flags, int *result)
{
    return base(vfs)->xAccess(base(vfs), name, flags, result);
}
int logFileFullPathname(sqlite3_vfs *vfs, const char *name, int size, char *out)
{
    return base(vfs)->xFullPathname(base(vfs), name, size, out);
}
void *logFileDlOpen(sqlite3_vfs *vfs, const char *name)
{
    return base(vfs)->xDlOpen(base(vfs), name);
}
void logFileDlError(sqlite3_vfs *vfs, int size, char *out)
{
    base(vfs)->xDlError(base(vfs), size, out);
}
// The declaration reads: a function of three parameters that returns a pointer to a function
// taking and returning nothing.
void (*logFileDlSym(sqlite3_vfs *vfs, void *handle, const char *symbol))(void)
{
    return base(vfs)->xDlSym(base(vfs), handle, symbol);
}
void logFileDlClose(sqlite3_vfs *vfs, void *handle)
{
    base(vfs)->xDlClose(base(vfs), handle);
}
int logFileRandomness(sqlite3_vfs *vfs, int size, char *out)
{
    return base(vfs)->xRandomness(base(vfs), size, out);
}
int logFileSleep(sqlite3_vfs *vfs, int microseconds)
{
    return base(vfs)->xSleep(base(vfs), microseconds);
}
int logFileCurrentTime(sqlite3_vfs *vfs, double *now)
{
    return base(vfs)->xCurrentTime(base(vfs), now);
}
int logFileGetLastError(sqlite3_vfs *vfs, int size, char *out)
{
    // The default layer may leave this entry null; 0 then means no error code to report.
    return base(vfs)->xGetLastError ? base(vfs)->xGetLastError(base(vfs), size, out) : 0;
}
int logFileCurrentTimeInt64(sqlite3_vfs *vfs, sqlite3_int64 *now)
{
    return base(vfs)->xCurrentTimeInt64(base(vfs), now);
}

// SQLite keeps a pointer to this object and links it into its list, so it must outlive every
// connection. Static storage also zeroes the fields that are not set below.
sqlite3_vfs logFileVfs;

} // namespace

const char *logFileVfsName()
{
    // The initialiser runs once even when several threads arrive together, and a null from a
    // failed registration is kept for later calls too.
    static const char *const name = []() -> const char * {
        sqlite3_vfs *real = sqlite3_vfs_find(nullptr);
        // The xCurrentTimeInt64 entry exists from version 2 on, so the version is tested before
        // the pointer is read.
        if (!real || real->iVersion < 2 || !real->xCurrentTimeInt64)
            return nullptr;
        logFileVfs.iVersion = 2;
        // SQLite allocates the file object by this size and the default layer fills it, so the
        // size must be that layer's own.
        logFileVfs.szOsFile = real->szOsFile;
        logFileVfs.mxPathname = real->mxPathname;
        logFileVfs.zName = "pollen-log-file";
        logFileVfs.pAppData = real;
        logFileVfs.xOpen = logFileOpen;
        logFileVfs.xDelete = logFileDelete;
        logFileVfs.xAccess = logFileAccess;
        logFileVfs.xFullPathname = logFileFullPathname;
        logFileVfs.xDlOpen = logFileDlOpen;
        logFileVfs.xDlError = logFileDlError;
        logFileVfs.xDlSym = logFileDlSym;
        logFileVfs.xDlClose = logFileDlClose;
        logFileVfs.xRandomness = logFileRandomness;
        logFileVfs.xSleep = logFileSleep;
        logFileVfs.xCurrentTime = logFileCurrentTime;
        logFileVfs.xGetLastError = logFileGetLastError;
        logFileVfs.xCurrentTimeInt64 = logFileCurrentTimeInt64;
        // The 0 leaves the default layer in place as the default; a connection gets this one only
        // by naming it.
        return sqlite3_vfs_register(&logFileVfs, 0) == SQLITE_OK ? logFileVfs.zName : nullptr;
    }();
    return name;
}
