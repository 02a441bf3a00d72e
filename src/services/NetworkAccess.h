#pragma once

#include "services/Settings.h"

#include <QNetworkAccessManager>
#include <QSslConfiguration>

// The one network access manager of the app. Every request made through it, by whatever
// component, gets the same rules, so no caller can forget one:
// - https only: a request for any other scheme fails at once (ProtocolUnknownError), nothing
//   is sent;
// - the peer certificate is always verified, against the system CAs plus the CA file that the
//   settings name (there is no way to switch verification off);
// - redirects are never followed (a 3xx reaches the caller, which counts it as a fault);
// - a request that stays silent for the settings' time-out is aborted (OperationCanceledError).
// HTTP/1.1 persistent connections are kept, so consecutive requests reuse one TLS session.
class SecureNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT
public:
    explicit SecureNetworkAccessManager(const QSslConfiguration &tls, int requestTimeoutMs,
                                        QObject *parent = nullptr);

    QSslConfiguration tlsConfiguration() const { return m_tls; }
    int requestTimeoutMs() const { return m_requestTimeoutMs; }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;

private:
    QSslConfiguration m_tls;
    int m_requestTimeoutMs;
};

namespace NetworkAccess {

// The TLS configuration of the app: system CAs, plus the certificates of settings.caFile when
// it names a readable PEM file (an unreadable one is reported and adds nothing), peer always
// verified. Reads the CA file.
QSslConfiguration tlsConfiguration(const Settings &settings);

// Builds the app's manager from the settings (reads the CA file; call once at start-up, or
// once per test).
SecureNetworkAccessManager *createManager(const Settings &settings, QObject *parent = nullptr);

// True for the only URLs the app may request: https with a host.
bool isAllowedUrl(const QUrl &url);

} // namespace NetworkAccess
