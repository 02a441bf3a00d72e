#pragma once

#include <functional>
#include <optional>
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

// Keeps the screen on for an unattended kiosk: an Inhibit of org.freedesktop.ScreenSaver on the
// session bus (no blanking or screensaver) and a logind "idle" inhibitor on the system bus (no
// idle action). The user interface never waits on a bus: the buses are reached on a worker
// thread (the first connection to a bus is a blocking exchange) and both calls are asynchronous.
//
// request() asks once; further calls do nothing while it is held. release() gives both back,
// also an answer that arrives after it. A missing bus or service is one warning for the life
// of the object and nothing else: the kiosk runs on, only without the guarantee.
class KeepAwake : public QObject
{
    Q_OBJECT
public:
    static inline const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
    static inline const QString loginService = QStringLiteral("org.freedesktop.login1");
    static inline const QString loginPath = QStringLiteral("/org/freedesktop/login1");
    static inline const QString loginInterface = QStringLiteral("org.freedesktop.login1.Manager");

    explicit KeepAwake(QObject *parent = nullptr);
    ~KeepAwake() override;

    // The buses, reached once, at the first request (the constructor touches neither), on a
    // worker thread; tests point them at a private bus.
    std::function<QDBusConnection()> sessionBus = [] { return QDBusConnection::sessionBus(); };
    std::function<QDBusConnection()> systemBus = [] { return QDBusConnection::systemBus(); };

    void request();
    void release();

    // Asked for and not released.
    bool isRequested() const { return m_wanted; }
    // An answer of either service is still out.
    bool isAsking() const { return m_connecting || m_screenSaverAsked || m_loginAsked; }
    // What the services granted and is held now.
    bool holdsScreenSaver() const { return m_cookie.has_value(); }
    bool holdsIdleInhibitor() const { return m_idleLock.isValid(); }

signals:
    // An answer of either service arrived (granted or refused).
    void answered();

private:
    void connectToBuses();
    void askScreenSaver();
    void askLogin();
    void giveBackScreenSaver();
    void warnOnce(const QString &what, const QString &error);

    bool m_wanted = false;
    bool m_connecting = false;
    std::optional<QDBusConnection> m_session;
    std::optional<QDBusConnection> m_system;
    // Each service is asked at most once per request; an answer still out is not asked again.
    bool m_screenSaverAsked = false;
    bool m_loginAsked = false;
    bool m_warned = false;
    std::optional<uint> m_cookie;
    QDBusUnixFileDescriptor m_idleLock;
};
