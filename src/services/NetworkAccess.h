#pragma once

#include "services/Settings.h"

#include <optional>
#include <QNetworkAccessManager>
#include <QSslConfiguration>

// The one network access manager of the app. Every request made through it, by whatever
// component, gets the same rules, so no caller can forget one:
// - https only: a request for any other scheme fails at once (ProtocolUnknownError), nothing
//   is sent;
// - the peer certificate is always verified, against the system CAs plus the CA file that the
//   settings name (there is no way to switch verification off);
// - redirects are never followed (a 3xx reaches the caller, which counts it as a fault);
// - a request that stays silent for the settings' time-out is aborted (OperationCanceledError);
// - so is one that is not over by the deadline (a peer that drips one byte at a time), and one
//   whose answer grows past the largest size of its kind (a web API answer, or a file download
//   marked with markAsFileDownload).
// HTTP/1.1 persistent connections are kept, so consecutive requests reuse one TLS session.
struct RequestLimits
{
    int inactivityMs = 30000;
    int deadlineMs = 30000;
    qint64 maxAnswerBytes = qint64(32) << 20;
    qint64 maxFileBytes = qint64(64) << 20;

    static RequestLimits fromSettings(const Settings &settings);
};

class SecureNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT
public:
    explicit SecureNetworkAccessManager(const QSslConfiguration &tls, const RequestLimits &limits,
                                        QObject *parent = nullptr);
    // Sets its TLS up from the settings (NetworkAccess::tlsConfiguration) on first use, not
    // here: loading the TLS library and reading the CA file wait for the first request.
    explicit SecureNetworkAccessManager(const Settings &settings, QObject *parent = nullptr);

    QSslConfiguration tlsConfiguration() const;
    int requestTimeoutMs() const { return m_limits.inactivityMs; }
    RequestLimits limits() const { return m_limits; }

    // Why the manager aborted a reply ("deadline passed", "answer too large"); empty when it did
    // not. A reply with a reason is a fault whatever its status.
    static QString abortReason(const QNetworkReply *reply);

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;

private:
    void guard(QNetworkReply *reply, qint64 maxBytes);

    // Built on first use when the manager was made from settings.
    mutable std::optional<QSslConfiguration> m_tls;
    QString m_caFile;
    RequestLimits m_limits;
};

namespace NetworkAccess {

// The TLS configuration of the app: system CAs, plus the certificates of settings.caFile when
// it names a readable PEM file (an unreadable one is reported and adds nothing), peer always
// verified. Reads the CA file.
QSslConfiguration tlsConfiguration(const Settings &settings);

// Builds the app's manager from the settings (call once at start-up, or once per test). Its TLS
// is set up, and the CA file read, when the first request is made.
SecureNetworkAccessManager *createManager(const Settings &settings, QObject *parent = nullptr);

// True for the only URLs the app may request: https with a host.
bool isAllowedUrl(const QUrl &url);

// Marks a request as a file download: it may grow to the limit of files, not of answers.
void markAsFileDownload(QNetworkRequest &request);

} // namespace NetworkAccess
