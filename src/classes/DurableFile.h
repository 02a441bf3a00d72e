#pragma once

#include <QByteArray>
#include <QString>

// Writes one file so that it never lies: the bytes go into a private temporary file beside the
// target (mode 0600), each write is checked, and commit() syncs the file, closes it, renames it
// over the target and syncs the folder. Any failing step makes commit() return false; until the
// rename the old target stays whole, and a file that is never committed is removed.
class DurableFile
{
public:
    explicit DurableFile(QString targetPath);
    ~DurableFile();
    DurableFile(const DurableFile &) = delete;
    DurableFile &operator=(const DurableFile &) = delete;

    // Creates the temporary file; false when it cannot be made.
    bool open();
    bool isOpen() const { return m_fd >= 0; }
    // Appends all the bytes; false (and every later step fails) when any of them cannot be
    // written, a full disk included.
    bool write(const QByteArray &bytes);
    // Bytes written so far.
    qint64 size() const { return m_size; }
    // Makes the file the target. False when any step failed: before the rename the target is as
    // it was; after it (only the folder sync failed) the new content is in place but may not
    // survive a power loss.
    bool commit();
    // Drops the temporary file; the target stays as it was.
    void cancel();
    // The reason of the first failure, for the log.
    QString errorString() const { return m_error; }

    // One whole file in one call.
    static bool writeWhole(const QString &targetPath, const QByteArray &bytes,
                           QString *error = nullptr);
    // Makes a rename or removal in the folder durable.
    static bool syncDirectory(const QString &directory);

private:
    bool fail(const char *step);

    QString m_targetPath;
    QByteArray m_temporaryPath;
    int m_fd = -1;
    qint64 m_size = 0;
    bool m_failed = false;
    QString m_error;
};
