#include "NetworkAccess.h"

#include "NetworkLogging.h"

#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QTimer>

namespace {

// A reply for a request that is refused before anything is sent. It ends like any failed
// request (errorOccurred, then finished) on the next turn of the event loop.
class RefusedReply : public QNetworkReply
{
public:
    RefusedReply(QNetworkAccessManager::Operation op, const QNetworkRequest &request,
                 QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(op);
        setError(ProtocolUnknownError, QStringLiteral("only https requests are allowed"));
        setFinished(true);
        QNetworkReply::open(QIODevice::ReadOnly);
        QTimer::singleShot(0, this, [this] {
            emit errorOccurred(ProtocolUnknownError);
            emit finished();
        });
    }
    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

const auto fileDownloadAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 1);
const char abortReasonProperty[] = "pollenAbortReason";

// Marks the reply as failed for the reason, and aborts it when it is still running. The mark
// alone also turns an answer that arrived whole in one piece, past the limit, into a fault.
void abortFor(QNetworkReply *reply, const char *reason)
{
    if (reply->property(abortReasonProperty).isValid())
        return;
    qCWarning(lcNet) << "request aborted:" << reason;
    reply->setProperty(abortReasonProperty, QString::fromLatin1(reason));
    if (!reply->isFinished())
        reply->abort();
}

} // namespace

RequestLimits RequestLimits::fromSettings(const Settings &settings)
{
    RequestLimits limits;
    limits.inactivityMs = settings.requestTimeoutMs > 0 ? settings.requestTimeoutMs : 30000;
    limits.deadlineMs =
        settings.requestDeadlineMs > 0 ? settings.requestDeadlineMs : limits.inactivityMs;
    if (settings.maxAnswerBytes > 0)
        limits.maxAnswerBytes = settings.maxAnswerBytes;
    if (settings.maxFileBytes > 0)
        limits.maxFileBytes = settings.maxFileBytes;
    return limits;
}

SecureNetworkAccessManager::SecureNetworkAccessManager(const QSslConfiguration &tls,
                                                       const RequestLimits &limits, QObject *parent)
    : QNetworkAccessManager(parent), m_tls(tls), m_limits(limits)
{
    m_tls->setPeerVerifyMode(QSslSocket::VerifyPeer);
    setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    setTransferTimeout(limits.inactivityMs);
}

SecureNetworkAccessManager::SecureNetworkAccessManager(const Settings &settings, QObject *parent)
    : QNetworkAccessManager(parent), m_caFile(settings.caFile),
      m_limits(RequestLimits::fromSettings(settings))
{
    setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    setTransferTimeout(m_limits.inactivityMs);
}

QSslConfiguration SecureNetworkAccessManager::tlsConfiguration() const
{
    if (!m_tls) {
        Settings settings;
        settings.caFile = m_caFile;
        m_tls = NetworkAccess::tlsConfiguration(settings);
    }
    return *m_tls;
}

QString SecureNetworkAccessManager::abortReason(const QNetworkReply *reply)
{
    return reply ? reply->property(abortReasonProperty).toString() : QString();
}

void SecureNetworkAccessManager::guard(QNetworkReply *reply, qint64 maxBytes)
{
    // The inactivity time-out alone lets a peer that sends a byte now and then hold the request
    // open for good; the deadline ends the whole exchange.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply] { abortFor(reply, "deadline passed"); });
    connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    deadline->start(m_limits.deadlineMs);
    // An announced length past the limit is refused before the body comes; a body without one
    // (chunked) is counted as it arrives.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            abortFor(reply, "answer too large");
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received) {
        if (received > maxBytes)
            abortFor(reply, "answer too large");
    });
    // The last piece can come with the end, before its progress is reported; this runs before
    // the caller's own handler of the end, while nothing of the body has been read yet (a file
    // download, which reads as it goes, checks its own total).
    connect(reply, &QNetworkReply::finished, reply, [reply, maxBytes] {
        if (reply->isOpen() && reply->bytesAvailable() > maxBytes)
            abortFor(reply, "answer too large");
    });
}

QNetworkReply *SecureNetworkAccessManager::createRequest(Operation op,
                                                         const QNetworkRequest &original,
                                                         QIODevice *outgoingData)
{
    if (!NetworkAccess::isAllowedUrl(original.url())) {
        qCWarning(lcNet) << "refused a request that is not https";
        return new RefusedReply(op, original, this);
    }
    QNetworkRequest request(original);
    // Set on every request, whatever the caller put there: verification cannot be weakened
    // and redirects cannot be switched on per request.
    request.setSslConfiguration(tlsConfiguration());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_limits.inactivityMs);
    QNetworkReply *reply = QNetworkAccessManager::createRequest(op, request, outgoingData);
    guard(reply, original.attribute(fileDownloadAttribute).toBool() ? m_limits.maxFileBytes
                                                                    : m_limits.maxAnswerBytes);
    return reply;
}

namespace NetworkAccess {

QSslConfiguration tlsConfiguration(const Settings &settings)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls.setProtocol(QSsl::SecureProtocols);
    if (!settings.caFile.isEmpty()) {
        QFile file(settings.caFile);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcNet) << "cannot read the CA file" << settings.caFile;
        } else {
            const QList<QSslCertificate> extra =
                QSslCertificate::fromData(file.readAll(), QSsl::Pem);
            if (extra.isEmpty())
                qCWarning(lcNet) << "no certificate in the CA file" << settings.caFile;
            else
                tls.addCaCertificates(extra);
        }
    }
    return tls;
}

SecureNetworkAccessManager *createManager(const Settings &settings, QObject *parent)
{
    return new SecureNetworkAccessManager(settings, parent);
}

bool isAllowedUrl(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

void markAsFileDownload(QNetworkRequest &request)
{
    request.setAttribute(fileDownloadAttribute, true);
}

} // namespace NetworkAccess
