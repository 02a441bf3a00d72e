#include "FileDownload.h"

#include "classes/DurableFile.h"
#include "NetworkAccess.h"
#include "NetworkLogging.h"
#include "services/HttpService.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

FileDownload::FileDownload(QNetworkAccessManager *manager, QObject *parent)
    : QObject(parent), m_manager(manager)
{
}

FileDownload::~FileDownload()
{
    discard();
}

void FileDownload::discard()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    m_file.reset(); // a file that was never committed removes its temporary file
}

bool FileDownload::start(const QUrl &url, const QString &targetPath)
{
    if (m_reply || !m_manager || targetPath.isEmpty())
        return false;
    m_targetPath = targetPath;
    m_writeFailed = false;
    // The body goes into a temporary file in the target's directory, renamed over the target
    // only when the download is complete; otherwise it is removed and the target kept.
    m_file = std::make_unique<DurableFile>(targetPath);
    if (!m_file->open()) {
        qCWarning(lcNet) << "cannot create a download file in"
                         << QFileInfo(targetPath).absolutePath() << ":" << m_file->errorString();
        m_file.reset();
        return false;
    }
    QNetworkRequest request(url);
    NetworkAccess::markAsFileDownload(request);
    m_reply = m_manager->get(request);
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
    // Only a complete answer's body belongs in the file.
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200)
        return;
    if (!m_reply->isOpen())
        return;
    if (!m_file->write(m_reply->readAll())) {
        // A full disk will not take the rest either.
        m_writeFailed = true;
        m_reply->abort();
    }
}

void FileDownload::complete()
{
    QNetworkReply *reply = m_reply;
    if (!reply || !m_file)
        return;
    m_reply = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Only 200 carries the whole file: 204 has none, 206 a part of it.
    bool ok = reply->error() == QNetworkReply::NoError && status == 200 &&
              SecureNetworkAccessManager::abortReason(reply).isEmpty();
    if (ok) {
        if (!m_file->write(reply->readAll()))
            m_writeFailed = true;
        // A body shorter than announced is a cut download, whatever the transport said; without
        // an announced length, an empty body is no file either.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && !reply->hasRawHeader("Content-Encoding"))
            ok = m_file->size() == length.toLongLong();
        ok = ok && m_file->size() > 0;
        // The last piece of a body past the limit can arrive with the end, unreported.
        if (const auto *secure = qobject_cast<SecureNetworkAccessManager *>(m_manager.data()))
            ok = ok && m_file->size() <= secure->limits().maxFileBytes;
    }
    if (m_writeFailed)
        qCWarning(lcNet) << "cannot write the download file" << QFileInfo(m_targetPath).fileName()
                         << ":" << m_file->errorString();
    ok = ok && !m_writeFailed;
    if (ok && !m_file->commit()) {
        qCWarning(lcNet) << "cannot keep the download file" << QFileInfo(m_targetPath).fileName()
                         << ":" << m_file->errorString();
        ok = false;
    }
    if (!ok) {
        qCWarning(lcNet) << "download of" << QFileInfo(m_targetPath).fileName() << "failed"
                         << (status ? QStringLiteral("(HTTP %1)").arg(status) : QString());
        m_file->cancel();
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
