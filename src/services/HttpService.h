#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QNetworkAccessManager>
#include <QNetworkReply>

// Request parameters: name and value pairs, sent in this order as URL-encoded form pairs.
using FormParameters = QList<QPair<QString, QString>>;

// How one request ended. ok only for a complete answer with a 2xx status; anything else
// (another status, a redirect, TLS failure, time-out, network error) is a fault.
struct HttpOutcome
{
    bool ok = false;
    int httpStatus = 0; // 0 when no HTTP answer arrived
    QByteArray body;
    QString errorText; // safe to log: never holds the URL or parameters
};

// The common part of the web service clients: one fixed endpoint and method. Each send()
// ends in exactly one result() or one fault(). The subclass's own handling (storeResult /
// storeFault) runs before either signal is emitted, so it always comes before any handler a
// screen connected.
class HttpService : public QObject
{
    Q_OBJECT
public:
    enum class Method
    {
        Get,
        Post
    };

    HttpService(Method method, QNetworkAccessManager *manager = nullptr, QUrl endpoint = {},
                QObject *parent = nullptr);
    ~HttpService() override;

    void setNetworkAccessManager(QNetworkAccessManager *manager) { m_manager = manager; }
    QNetworkAccessManager *networkAccessManager() const { return m_manager; }
    void setEndpoint(const QUrl &endpoint) { m_endpoint = endpoint; }
    QUrl endpoint() const { return m_endpoint; }
    Method method() const { return m_method; }

    // Sends one request with the parameters (the query for GET, the body for POST). Without a
    // manager or endpoint the request ends as a fault with status 0 (reported asynchronously).
    void send(const FormParameters &parameters);

    // Requests sent and not yet ended.
    int pendingRequests() const { return int(m_pending.size()); }

    // application/x-www-form-urlencoded, as browsers write it: UTF-8, letters, digits and
    // "*-._" as they are, space as "+", every other byte as %XX.
    static QByteArray encodeForm(const FormParameters &parameters);

    // Starts one request through the manager. Returns the reply (owned by the manager's
    // caller; delete it with deleteLater once finished).
    static QNetworkReply *startRequest(QNetworkAccessManager *manager, Method method,
                                       const QUrl &endpoint, const FormParameters &parameters);
    // Classifies a finished reply.
    static HttpOutcome outcomeOf(QNetworkReply *reply);

signals:
    void result(const QString &body);
    void fault(int httpStatus, const QString &errorText);

protected:
    // The service's own handling of an answer; runs before result() / fault().
    virtual void storeResult(const QString &body) { Q_UNUSED(body) }
    virtual void storeFault(int httpStatus) { Q_UNUSED(httpStatus) }

private:
    void finish(QNetworkReply *reply);

    Method m_method;
    QPointer<QNetworkAccessManager> m_manager;
    QUrl m_endpoint;
    QList<QPointer<QNetworkReply>> m_pending;
};
