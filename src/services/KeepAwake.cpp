/*
 * Obtains and gives back two D-Bus inhibitors: a cookie from the screen saver service and a file
 * descriptor from the login service. request() records the wish in m_wanted, has a pool thread
 * reach the buses the first time, and then sends both Inhibit calls without waiting. Answers
 * arrive later through the event loop, so each callback looks at m_wanted again in case release()
 * ran in between. The two grants are independent: one can be held while the other was refused.
 */
#include "KeepAwake.h"

#include "services/NetworkLogging.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QThreadPool>

namespace {

const QString reason = QStringLiteral("An unattended survey kiosk is in use");
const QString who = QStringLiteral("Pollen");

} // namespace

KeepAwake::KeepAwake(QObject *parent) : QObject(parent) {}

KeepAwake::~KeepAwake()
{
    // The session connection can outlive this object, so a held cookie has to be given back
    // explicitly.
    release();
}

void KeepAwake::request()
{
    if (m_wanted)
        return;
    m_wanted = true;
    if (!m_session || !m_system) {
        connectToBuses();
        return;
    }
    askScreenSaver();
    askLogin();
}

void KeepAwake::connectToBuses()
{
    // A release() and a new request() while the worker is still out lead here. The running attempt
    // serves the new request, because it reads m_wanted when it returns.
    if (m_connecting)
        return;
    m_connecting = true;
    // Copies: the worker touches nothing of this object, which may be gone when it ends.
    const auto session = sessionBus;
    const auto system = systemBus;
    QPointer<KeepAwake> self(this);
    QThreadPool::globalInstance()->start([self, session, system] {
        const QDBusConnection sessionConnection = session();
        const QDBusConnection systemConnection = system();
        // Back on the application's thread, where the object is looked at (it may be gone).
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, sessionConnection, systemConnection] {
                if (!self)
                    return;
                self->m_connecting = false;
                // Both connections are kept even if they failed, so later requests skip the
                // worker; the ask functions test isConnected() themselves.
                self->m_session = sessionConnection;
                self->m_system = systemConnection;
                if (self->m_wanted) {
                    self->askScreenSaver();
                    self->askLogin();
                }
            },
            Qt::QueuedConnection);
    });
}

void KeepAwake::release()
{
    if (!m_wanted)
        return;
    // A call still out is not cancelled; its handler finds this flag false and does not keep the
    // grant.
    m_wanted = false;
    giveBackScreenSaver();
    // Closing our copy of the inhibitor's descriptor ends it.
    m_idleLock = QDBusUnixFileDescriptor();
}

void KeepAwake::askScreenSaver()
{
    // After release() and a new request() the first answer may still be out. No second call is
    // sent then, and the pending answer serves the new request. A second cookie would overwrite
    // the first, which could then never be given back.
    if (m_screenSaverAsked || m_cookie)
        return;
    const QDBusConnection bus = *m_session;
    if (!bus.isConnected()) {
        warnOnce(QStringLiteral("the session bus"), bus.lastError().message());
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("Inhibit"));
    call << who << reason;
    m_screenSaverAsked = true;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher](QDBusPendingCallWatcher *) {
                // The deletion happens back in the event loop, so the watcher can still be read
                // below.
                watcher->deleteLater();
                m_screenSaverAsked = false;
                // An answer that does not hold a uint counts as an error too.
                const QDBusPendingReply<uint> reply = *watcher;
                if (reply.isError()) {
                    warnOnce(screenSaverService, reply.error().message());
                } else {
                    m_cookie = reply.value();
                    // Released while the answer was out: give it back at once.
                    if (!m_wanted)
                        giveBackScreenSaver();
                }
                emit answered();
            });
}

void KeepAwake::askLogin()
{
    if (m_loginAsked || m_idleLock.isValid())
        return;
    const QDBusConnection bus = *m_system;
    if (!bus.isConnected()) {
        warnOnce(QStringLiteral("the system bus"), bus.lastError().message());
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(loginService, loginPath, loginInterface,
                                                       QStringLiteral("Inhibit"));
    // The order is fixed by logind: what to inhibit, who asks, why, and the mode. "block" holds
    // the idle action off for as long as the descriptor is open.
    call << QStringLiteral("idle") << who << reason << QStringLiteral("block");
    m_loginAsked = true;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher](QDBusPendingCallWatcher *) {
                watcher->deleteLater();
                m_loginAsked = false;
                const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
                if (reply.isError())
                    warnOnce(loginService, reply.error().message());
                else if (m_wanted)
                    m_idleLock = reply.value();
                // Not wanted any more: the descriptor closes with the reply.
                emit answered();
            });
}

void KeepAwake::giveBackScreenSaver()
{
    // This tests whether a cookie is present, not its value, so a cookie of 0 is given back as
    // well.
    if (!m_cookie || !m_session)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("UnInhibit"));
    call << *m_cookie;
    // Nothing to do with the answer: the cookie is given up either way.
    m_session->asyncCall(call);
    // Forgetting the cookie keeps it from being sent twice and lets the next request() ask for a
    // new one.
    m_cookie.reset();
}

void KeepAwake::warnOnce(const QString &what, const QString &error)
{
    // One flag covers both buses and both services, so after the first failure a different one is
    // not logged.
    if (m_warned)
        return;
    m_warned = true;
    qCWarning(lcNet) << "the screen cannot be kept awake:" << what << "is not available:" << error;
}
