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

} // namespace

SecureNetworkAccessManager::SecureNetworkAccessManager(const QSslConfiguration &tls,
                                                       int requestTimeoutMs, QObject *parent)
    : QNetworkAccessManager(parent), m_tls(tls), m_requestTimeoutMs(requestTimeoutMs)
{
    m_tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    setTransferTimeout(requestTimeoutMs);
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
    request.setSslConfiguration(m_tls);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_requestTimeoutMs);
    return QNetworkAccessManager::createRequest(op, request, outgoingData);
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
    const int timeout = settings.requestTimeoutMs > 0 ? settings.requestTimeoutMs : 30000;
    return new SecureNetworkAccessManager(tlsConfiguration(settings), timeout, parent);
}

bool isAllowedUrl(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

} // namespace NetworkAccess
