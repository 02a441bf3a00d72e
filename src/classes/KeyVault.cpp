/*
 * Holds the process-wide choice of vault and implements the vault that keeps its key in a file.
 * current() settles the choice late: an installed vault wins, then a waiting chooser, then the
 * file vault. The file vault sorts each read into four outcomes, and only a missing or damaged
 * file leads to a new key, which is handed out once DurableFile has stored it.
 */
#include "KeyVault.h"

#include "DurableFile.h"
#include "Logging.h"
#include "SodiumInit.h"
#include "StorageDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// A static inside the function is built at the first call, so other globals may use it whatever
// their order of initialisation.
std::unique_ptr<KeyVault> &installedVault()
{
    static std::unique_ptr<KeyVault> vault;
    return vault;
}

std::function<std::unique_ptr<KeyVault>()> &pendingChooser()
{
    static std::function<std::unique_ptr<KeyVault>()> chooser;
    return chooser;
}

enum class KeyFile
{
    Ok,
    Missing,
    // Opened, but not a regular file of exactly keySize bytes: one of 31 bytes ends here.
    Damaged,
    // The open failed for a reason other than absence, or the read stopped short.
    Unreadable
};

KeyFile readKeyFile(const QByteArray &path, QByteArray *key)
{
    // With O_NOFOLLOW a symbolic link at this path fails to open with an errno other than ENOENT,
    // so it counts as Unreadable and no new key replaces it.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? KeyFile::Missing : KeyFile::Unreadable;
    struct stat info = {};
    KeyFile result = KeyFile::Damaged;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == KeyVault::keySize) {
        QByteArray bytes(KeyVault::keySize, Qt::Uninitialized);
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        if (done == bytes.size()) {
            *key = bytes;
            result = KeyFile::Ok;
        } else {
            // Part of a key is still secret, so it is wiped before the buffer is freed.
            sodium_memzero(bytes.data(), size_t(bytes.size()));
            result = KeyFile::Unreadable;
        }
    }
    ::close(fd);
    return result;
}

} // namespace

KeyVault &KeyVault::current()
{
    auto &vault = installedVault();
    if (!vault) {
        // The exchange empties the slot before the chooser runs, so it is not asked again even
        // when it returns nullptr.
        if (const auto chooser = std::exchange(pendingChooser(), {}))
            vault = chooser();
        if (!vault)
            vault = std::make_unique<FileKeyVault>();
    }
    return *vault;
}

void KeyVault::setCurrent(std::unique_ptr<KeyVault> vault)
{
    pendingChooser() = {};
    // This destroys the previous vault, so a reference kept from current() must not be used
    // afterwards.
    installedVault() = std::move(vault);
}

void KeyVault::chooseOnFirstUse(std::function<std::unique_ptr<KeyVault>()> chooser)
{
    installedVault().reset();
    pendingChooser() = std::move(chooser);
}

std::optional<QByteArray> FileKeyVault::readKey()
{
    QByteArray key;
    const QByteArray path = QFile::encodeName(StorageDirectory::filePath(m_fileName));
    if (readKeyFile(path, &key) == KeyFile::Ok)
        return key;
    return std::nullopt;
}

std::optional<QByteArray> FileKeyVault::readOrCreateKey()
{
    QByteArray key;
    const QByteArray path = QFile::encodeName(StorageDirectory::filePath(m_fileName));
    switch (readKeyFile(path, &key)) {
    case KeyFile::Ok:
        return key;
    case KeyFile::Unreadable:
        // It may hold a good key that is only out of reach now: never replace it.
        qCWarning(lcStore) << "the secret key file cannot be read";
        return std::nullopt;
    case KeyFile::Damaged:
        // Whatever it protected cannot be read any more; a fresh key protects what comes next.
        qCWarning(lcStore) << "the secret key file is damaged; making a new key";
        break;
    case KeyFile::Missing:
        break;
    }
    // libsodium has to be initialised before it is asked for random bytes.
    if (!sodiumReady())
        return std::nullopt;
    key = QByteArray(keySize, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    // Into a private temporary file renamed into place: the key file is absent or whole, and
    // never readable by anyone else.
    QString error;
    if (!DurableFile::writeWhole(QFile::decodeName(path), key, &error)) {
        qCWarning(lcStore) << "cannot store the secret key:" << error;
        sodium_memzero(key.data(), size_t(key.size()));
        return std::nullopt;
    }
    return key;
}

bool FileKeyVault::deleteKey()
{
    const QByteArray path = QFile::encodeName(StorageDirectory::filePath(m_fileName));
    // A file that is already absent counts as deleted, so a repeated call succeeds.
    if (::unlink(path.constData()) != 0 && errno != ENOENT) {
        qCWarning(lcStore) << "cannot delete the secret key file:" << std::strerror(errno);
        return false;
    }
    if (!DurableFile::syncDirectory(QFileInfo(QFile::decodeName(path)).absolutePath()))
        qCWarning(lcStore) << "cannot sync the storage directory after deleting the key file";
    return true;
}
