#pragma once

#include <memory>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QNetworkAccessManager>
#include <QNetworkReply>
class DurableFile;

// Downloads one address into one file. The data streams into a temporary file beside the
// target (appended whenever more than 51,200 bytes are waiting); only a complete download (status
// 200 and the announced length, or a body that is not empty when none is announced) whose every
// write reached the disk renames it to the target name, replacing an earlier file. A failed,
// refused, partial or cut download leaves the target as it was and no temporary file behind.
class FileDownload : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 appendThreshold = 51200;

    explicit FileDownload(QNetworkAccessManager *manager = nullptr, QObject *parent = nullptr);
    ~FileDownload() override;

    void setNetworkAccessManager(QNetworkAccessManager *manager) { m_manager = manager; }

    // Starts the download (one at a time per object; false, and nothing started, while one is
    // running or when the temporary file cannot be created). finished() follows either way
    // when it returns true.
    bool start(const QUrl &url, const QString &targetPath);
    // Ends a running download as failed.
    void abort();
    // Ends a running download without a word (no finished()): its temporary file is removed,
    // the target left as it was. For the end of the process.
    void discard();
    bool isRunning() const { return !m_reply.isNull(); }
    QString targetPath() const { return m_targetPath; }

    // A download that deletes itself once finished; nullptr when it could not start.
    static FileDownload *downloadFile(QNetworkAccessManager *manager, const QUrl &url,
                                      const QString &targetPath, QObject *parent = nullptr);

signals:
    void finished(bool ok);

private:
    void appendWaiting(qint64 threshold);
    void complete();

    QPointer<QNetworkAccessManager> m_manager;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<DurableFile> m_file;
    QString m_targetPath;
    bool m_writeFailed = false;
};
