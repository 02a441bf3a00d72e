/*
 * Carries a web request from its parameters to a result or a fault. send() starts the request with
 * the encoded pairs and keeps the reply in m_pending; when the reply finishes, finish() takes it
 * out of that list, has outcomeOf() judge it and calls the matching store hook ahead of the
 * signal. encodeForm(), startRequest() and outcomeOf() are static and use no service state, so a
 * caller that handles its own reply can use them too.
 */
#include "HttpService.h"

#include "NetworkAccess.h"
#include "NetworkLogging.h"

#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

HttpService::HttpService(Method method, QNetworkAccessManager *manager, QUrl endpoint,
                         QObject *parent)
    : QObject(parent), m_method(method), m_manager(manager), m_endpoint(std::move(endpoint))
{
}

HttpService::~HttpService()
{
    // Replies still out belong to the manager; cut them loose so they never call back here.
    for (const QPointer<QNetworkReply> &reply : std::as_const(m_pending)) {
        // The pointer is null when the manager has already deleted the reply.
        if (reply) {
            // Disconnecting must come before abort(), which emits finished() at once: finish()
            // would then run on a half-destroyed object and change m_pending during this loop.
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    }
}

QByteArray HttpService::encodeForm(const FormParameters &parameters)
{
    static const char hex[] = "0123456789ABCDEF";
    auto encode = [](const QString &text, QByteArray &out) {
        const QByteArray utf8 = text.toUtf8();
        for (const char c : utf8) {
            // char may be signed, and a byte above 0x7F would then give a negative index into hex.
            const auto u = static_cast<unsigned char>(c);
            if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                u == '*' || u == '-' || u == '.' || u == '_') {
                out += char(u);
            } else if (u == ' ') {
                out += '+';
            } else {
                out += '%';
                // For example, "é" is the bytes C3 A9 in UTF-8: 0xC3 gives hex[12] and hex[3], and
                // the whole letter becomes %C3%A9.
                out += hex[u >> 4];
                out += hex[u & 0xF];
            }
        }
    };
    QByteArray out;
    for (const auto &[name, value] : parameters) {
        // Each pair writes at least its "=", so out is empty only before the first pair, even when
        // a name is empty.
        if (!out.isEmpty())
            out += '&';
        encode(name, out);
        out += '=';
        encode(value, out);
    }
    return out;
}

QNetworkReply *HttpService::startRequest(QNetworkAccessManager *manager, Method method,
                                         const QUrl &endpoint, const FormParameters &parameters)
{
    const QByteArray form = encodeForm(parameters);
    if (method == Method::Get) {
        QUrl url = endpoint;
        // A non-empty form replaces any query the endpoint has; with no parameters that query
        // stays. The form is already encoded, so StrictMode is used to take it without
        // corrections.
        if (!form.isEmpty())
            url.setQuery(QString::fromLatin1(form), QUrl::StrictMode);
        return manager->get(QNetworkRequest(url));
    }
    QNetworkRequest request(endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    return manager->post(request, form);
}

HttpOutcome HttpService::outcomeOf(QNetworkReply *reply)
{
    HttpOutcome outcome;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    outcome.httpStatus = status.isValid() ? status.toInt() : 0;
    // An aborted reply is closed, and reading it would only produce a device warning.
    if (reply->isOpen())
        outcome.body = reply->readAll();
    const bool success = outcome.httpStatus >= 200 && outcome.httpStatus < 300;
    const QString aborted = SecureNetworkAccessManager::abortReason(reply);
    // No single check is enough: an unfollowed 302 arrives with NoError, and a reply that the
    // manager marked after it had finished may carry only the abort reason.
    outcome.ok = reply->error() == QNetworkReply::NoError && success && aborted.isEmpty();
    if (!outcome.ok) {
        // The reply's own errorString() names the URL, which may carry credentials.
        if (!aborted.isEmpty()) {
            // The abort reason goes first because the reply's own error would only say that the
            // operation was canceled.
            outcome.errorText = aborted;
        } else if (reply->error() != QNetworkReply::NoError) {
            const QMetaEnum errors = QMetaEnum::fromType<QNetworkReply::NetworkError>();
            outcome.errorText = QString::fromLatin1(errors.valueToKey(reply->error()));
        } else if (outcome.httpStatus >= 300 && outcome.httpStatus < 400) {
            outcome.errorText = QStringLiteral("redirect not followed");
        } else {
            outcome.errorText = QStringLiteral("unexpected HTTP status");
        }
        // A 404, for instance, reads "ContentNotFoundError (HTTP 404)"; without an HTTP answer
        // there is no suffix.
        if (outcome.httpStatus)
            outcome.errorText += QStringLiteral(" (HTTP %1)").arg(outcome.httpStatus);
    }
    return outcome;
}

void HttpService::send(const FormParameters &parameters)
{
    if (!m_manager || !m_endpoint.isValid()) {
        qCWarning(lcNet) << metaObject()->className() << "has no network access or endpoint";
        // Waiting one turn of the event loop lets a caller connect to fault() after send(). With
        // this object as context, the call is dropped if the service is destroyed first. Such a
        // request is not counted in pendingRequests().
        QTimer::singleShot(0, this, [this] {
            storeFault(0);
            emit fault(0, QStringLiteral("no network access"));
        });
        return;
    }
    QNetworkReply *reply = startRequest(m_manager, m_method, m_endpoint, parameters);
    m_pending.append(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

void HttpService::finish(QNetworkReply *reply)
{
    // Taken out first, so pendingRequests() no longer counts this request when the hooks and
    // handlers run. The deletion is deferred because this runs inside the reply's own signal, and
    // outcomeOf() still has to read it.
    m_pending.removeAll(reply);
    reply->deleteLater();
    const HttpOutcome outcome = outcomeOf(reply);
    if (outcome.ok) {
        const QString body = QString::fromUtf8(outcome.body);
        storeResult(body);
        emit result(body);
    } else {
        qCWarning(lcNet) << metaObject()->className() << "request failed:" << outcome.errorText;
        storeFault(outcome.httpStatus);
        emit fault(outcome.httpStatus, outcome.errorText);
    }
}
