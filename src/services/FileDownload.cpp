#include "FileDownload.h"

#include "classes/StorageDirectory.h"

#include "NetworkLogging.h"
#include "services/HttpService.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

FileDownload::FileDownload(QNetworkAccessManager *manager, QObject *parent)
    : QObject(parent), m_manager(manager)
{
}

FileDownload::~FileDownload()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    // A QSaveFile that was never committed removes its temporary file.
}

bool FileDownload::start(const QUrl &url, const QString &targetPath)
{
    if (m_reply || !m_manager || targetPath.isEmpty())
        return false;
    m_targetPath = targetPath;
    m_writeFailed = false;
    // QSaveFile writes into a temporary file in the target's directory and renames it over the
    // target on commit; without a commit the temporary file is removed and the target kept.
    m_file = std::make_unique<QSaveFile>(targetPath);
    m_file->setDirectWriteFallback(false);
    if (!m_file->open(QIODevice::WriteOnly)) {
        qCWarning(lcNet) << "cannot create a download file in"
                         << QFileInfo(targetPath).absolutePath();
        m_file.reset();
        return false;
    }
    StorageDirectory::restrictToOwner(m_file->handle());
    m_reply = m_manager->get(QNetworkRequest(url));
    connect(m_reply, &QNetworkReply::readyRead, this, [this] { appendWaiting(appendThreshold); });
    connect(m_reply, &QNetworkReply::finished, this, &FileDownload::complete);
    return true;
}

void FileDownload::abort()
{
    if (m_reply)
        m_reply->abort(); // finished() follows, as a failure
}

void FileDownload::appendWaiting(qint64 threshold)
{
    if (!m_reply || !m_file)
        return;
    if (m_reply->bytesAvailable() <= threshold)
        return;
    // Only a successful answer's body belongs in the file.
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() >= 300))
        return;
    const QByteArray waiting = m_reply->readAll();
    if (m_file->write(waiting) != waiting.size())
        m_writeFailed = true;
}

void FileDownload::complete()
{
    QNetworkReply *reply = m_reply;
    if (!reply || !m_file)
        return;
    m_reply = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    if (ok) {
        const QByteArray rest = reply->readAll();
        if (m_file->write(rest) != rest.size())
            m_writeFailed = true;
        // A body shorter than announced is a cut download, whatever the transport said.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && !reply->hasRawHeader("Content-Encoding") &&
            m_file->size() != length.toLongLong())
            ok = false;
    }
    if (m_writeFailed)
        qCWarning(lcNet) << "cannot write the download file" << QFileInfo(m_targetPath).fileName();
    ok = ok && !m_writeFailed && m_file->commit();
    if (!ok) {
        qCWarning(lcNet) << "download of" << QFileInfo(m_targetPath).fileName() << "failed"
                         << (status ? QStringLiteral("(HTTP %1)").arg(status) : QString());
        m_file->cancelWriting();
    }
    m_file.reset(); // an uncommitted temporary file is removed here
    emit finished(ok);
}

FileDownload *FileDownload::downloadFile(QNetworkAccessManager *manager, const QUrl &url,
                                         const QString &targetPath, QObject *parent)
{
    auto *download = new FileDownload(manager, parent);
    if (!download->start(url, targetPath)) {
        delete download;
        return nullptr;
    }
    connect(download, &FileDownload::finished, download, &QObject::deleteLater);
    return download;
}
