/*
 * Replaces a file as a whole by way of a temporary neighbour. The descriptor, the temporary path
 * and a sticky failure flag carry the state from open() through write() to commit(). After a
 * failed write the temporary file stays until commit(), cancel() or the destructor removes it.
 */
#include "DurableFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

DurableFile::DurableFile(QString targetPath) : m_targetPath(std::move(targetPath)) {}

DurableFile::~DurableFile()
{
    cancel();
}

// Reads errno, so it has to follow the failed call directly. Only the first message is kept, and
// the constant false lets callers fail and return in one expression.
bool DurableFile::fail(const char *step)
{
    if (!m_failed)
        m_error = QStringLiteral("%1: %2").arg(QLatin1String(step),
                                               QString::fromLocal8Bit(std::strerror(errno)));
    m_failed = true;
    return false;
}

bool DurableFile::open()
{
    if (m_fd >= 0 || m_targetPath.isEmpty())
        return false;
    m_failed = false;
    m_error.clear();
    m_size = 0;
    // mkostemp() replaces the six X in this buffer, which then holds the real name. Staying in the
    // target's folder keeps the later rename within one file system.
    m_temporaryPath = QFile::encodeName(m_targetPath) + ".XXXXXX";
    m_fd = ::mkostemp(m_temporaryPath.data(), O_CLOEXEC); // mode 0600
    if (m_fd < 0) {
        m_temporaryPath.clear();
        return fail("create");
    }
    return true;
}

bool DurableFile::write(const QByteArray &bytes)
{
    if (m_fd < 0 || m_failed)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so without this the message would give a stale
            // reason.
            if (n == 0)
                errno = ENOSPC;
            return fail("write");
        }
        done += n;
        m_size += n;
    }
    return true;
}

bool DurableFile::commit()
{
    if (m_fd < 0)
        return false;
    if (m_failed) {
        cancel();
        return false;
    }
    bool ok = ::fsync(m_fd) == 0 || fail("sync");
    // close() can report a write the file system delayed (network or quota file systems).
    const int closed = ::close(m_fd);
    m_fd = -1;
    // The close result stands first so that it is checked even after a failed sync.
    ok = (closed == 0 || fail("close")) && ok;
    ok = ok && (::rename(m_temporaryPath.constData(), QFile::encodeName(m_targetPath)) == 0 ||
                fail("rename"));
    if (!ok) {
        ::unlink(m_temporaryPath.constData());
        m_temporaryPath.clear();
        return false;
    }
    // The temporary name no longer exists after the rename; an empty path keeps cancel() from
    // unlinking it.
    m_temporaryPath.clear();
    if (!syncDirectory(QFileInfo(m_targetPath).absolutePath()))
        return fail("sync folder");
    return true;
}

void DurableFile::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporaryPath.isEmpty()) {
        ::unlink(m_temporaryPath.constData());
        m_temporaryPath.clear();
    }
}

bool DurableFile::writeWhole(const QString &targetPath, const QByteArray &bytes, QString *error)
{
    DurableFile file(targetPath);
    const bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

bool DurableFile::syncDirectory(const QString &directory)
{
    const int fd =
        ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}
