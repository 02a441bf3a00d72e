#pragma once

#include <memory>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private D-Bus daemon started for a test (dbus-daemon --session on a socket in a temporary
// folder), with stand-ins for the screensaver and logind services registered on a connection
// of their own. Stopped when the object goes.
//
//   PrivateBus bus;
//   QVERIFY2(bus.start(), qPrintable(bus.errorString()));
//   keepAwake.sessionBus = [&] { return bus.client(); };
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    // Starts the daemon; with services, registers both stand-ins.
    bool start(bool withServices = true);
    QString errorString() const { return m_error; }
    QString address() const { return m_address; }

    // A connection for the code under test.
    QDBusConnection client() const;

    class ScreenSaver;
    class Login;
    ScreenSaver &screenSaver() { return *m_screenSaver; }
    Login &login() { return *m_login; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    QString m_clientName;
    QString m_servicesName;
    std::unique_ptr<ScreenSaver> m_screenSaver;
    std::unique_ptr<Login> m_login;
};

// Stands in for org.freedesktop.ScreenSaver: hands out cookies and counts the calls. With
// holdReplies, an Inhibit is answered only when the test calls answerHeld().
class PrivateBus::ScreenSaver : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    bool holdReplies = false;
    int heldCalls() const { return int(m_held.size()); }
    void answerHeld();
    int inhibits = 0;
    int uninhibits = 0;
    // Cookies handed out and not given back.
    QList<uint> held;
    QString lastApplication;

public slots:
    uint Inhibit(const QString &application, const QString &reason);
    void UnInhibit(uint cookie);

private:
    uint m_next = 41;
    QList<QPair<QDBusConnection, QDBusMessage>> m_held;
};

// Stands in for logind's manager: Inhibit hands out one end of a pipe, as logind does with its
// inhibitor descriptor, and the inhibitor lasts until every copy of that end is closed. With
// holdReplies, an Inhibit is answered only when the test calls answerHeld().
class PrivateBus::Login : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    ~Login() override;
    bool holdReplies = false;
    int heldCalls() const { return int(m_held.size()); }
    void answerHeld();
    int inhibits = 0;
    QString lastWhat;
    QString lastMode;
    // An inhibitor handed out is still held by its receiver.
    bool isHeld() const;

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why,
                                    const QString &mode);

private:
    QDBusUnixFileDescriptor makeInhibitor();

    int m_readEnd = -1;
    QList<QPair<QDBusConnection, QDBusMessage>> m_held;
};
