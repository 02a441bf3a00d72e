#include "PrivateBus.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QUuid>

PrivateBus::PrivateBus() = default;

// The names are still empty if start() stopped before connecting, so only connections that were
// asked for are dropped. The daemon goes last, with up to three seconds to end by itself before it
// is killed.
PrivateBus::~PrivateBus()
{
    m_screenSaver.reset();
    m_login.reset();
    if (!m_clientName.isEmpty())
        QDBusConnection::disconnectFromBus(m_clientName);
    if (!m_servicesName.isEmpty())
        QDBusConnection::disconnectFromBus(m_servicesName);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000))
            m_daemon.kill();
        m_daemon.waitForFinished(3000);
    }
}

bool PrivateBus::start(bool withServices)
{
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    // Without forking, the daemon stays the direct child that the destructor can terminate. It
    // picks its own socket name in the folder and prints the resulting address on standard output,
    // which is read below.
    m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--nosyslog"), QStringLiteral("--print-address=1"),
                           QStringLiteral("--address=unix:dir=") + m_dir->path()});
    m_daemon.start();
    if (!m_daemon.waitForStarted(5000)) {
        m_error = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        return false;
    }
    // A read may bring only part of the line, so this waits until a whole one is buffered. The
    // five seconds apply to each wait, not to the loop.
    while (!m_daemon.canReadLine()) {
        if (!m_daemon.waitForReadyRead(5000)) {
            m_error = QStringLiteral("dbus-daemon printed no address");
            return false;
        }
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();

    // Qt keeps connections by name for the whole process, so a fresh tag stops two buses in one
    // test program from sharing a connection.
    const QString tag = QUuid::createUuid().toString(QUuid::Id128);
    m_clientName = QStringLiteral("pollen-test-client-") + tag;
    if (!QDBusConnection::connectToBus(m_address, m_clientName).isConnected()) {
        m_error = QStringLiteral("cannot connect to the private bus");
        return false;
    }
    if (!withServices)
        return true;

    m_servicesName = QStringLiteral("pollen-test-services-") + tag;
    QDBusConnection services = QDBusConnection::connectToBus(m_address, m_servicesName);
    m_screenSaver = std::make_unique<ScreenSaver>();
    m_login = std::make_unique<Login>();
    // Each object is registered before its service name, so a caller that sees the name finds the
    // object there. The chain stops at the first failure.
    const bool registered =
        services.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), m_screenSaver.get(),
                                QDBusConnection::ExportAllSlots) &&
        services.registerService(QStringLiteral("org.freedesktop.ScreenSaver")) &&
        services.registerObject(QStringLiteral("/org/freedesktop/login1"), m_login.get(),
                                QDBusConnection::ExportAllSlots) &&
        services.registerService(QStringLiteral("org.freedesktop.login1"));
    if (!registered)
        m_error = QStringLiteral("cannot register the stand-in services: ") +
                  services.lastError().message();
    return registered;
}

QDBusConnection PrivateBus::client() const
{
    // Looks up the connection opened by start() by its name; it opens nothing new.
    return QDBusConnection(m_clientName);
}

// The cookie counts as held from the moment of the call, even while its reply is parked. With a
// delayed reply Qt ignores the returned value, and answerHeld() sends the cookie instead.
uint PrivateBus::ScreenSaver::Inhibit(const QString &application, const QString &)
{
    ++inhibits;
    lastApplication = application;
    held.append(m_next);
    if (holdReplies) {
        setDelayedReply(true);
        m_held.append({connection(), message()});
    }
    return m_next++;
}

void PrivateBus::ScreenSaver::answerHeld()
{
    // The cookies in order: the first held call got the first of those not yet answered.
    for (qsizetype k = 0; k < m_held.size(); ++k) {
        // Parked calls own the last entries of held: with held 41, 42, 43 and two calls parked, k
        // = 0 reads index 1, cookie 42.
        const uint cookie = held.value(held.size() - m_held.size() + k);
        m_held[k].first.send(m_held[k].second.createReply(QVariant::fromValue(cookie)));
    }
    m_held.clear();
}

void PrivateBus::ScreenSaver::UnInhibit(uint cookie)
{
    ++uninhibits;
    held.removeAll(cookie);
}

PrivateBus::Login::~Login()
{
    if (m_readEnd >= 0)
        ::close(m_readEnd);
}

// A parked call gets no pipe yet, so isHeld() does not reflect it until answerHeld() makes one.
QDBusUnixFileDescriptor PrivateBus::Login::Inhibit(const QString &what, const QString &,
                                                   const QString &, const QString &mode)
{
    ++inhibits;
    lastWhat = what;
    lastMode = mode;
    if (holdReplies) {
        setDelayedReply(true);
        m_held.append({connection(), message()});
        return {};
    }
    return makeInhibitor();
}

void PrivateBus::Login::answerHeld()
{
    for (const auto &[bus, call] : std::as_const(m_held))
        bus.send(call.createReply(QVariant::fromValue(makeInhibitor())));
    m_held.clear();
}

// Only the newest pipe is watched: its read end replaces the previous one, so isHeld() speaks for
// the last inhibitor made. Close-on-exec keeps child programs from inheriting a write end, which
// would make the inhibitor look held after its release.
QDBusUnixFileDescriptor PrivateBus::Login::makeInhibitor()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return {};
    if (m_readEnd >= 0)
        ::close(m_readEnd);
    m_readEnd = ends[0];
    // The descriptor object duplicates the end; ours closes, so only the receiver holds it.
    QDBusUnixFileDescriptor handed(ends[1]);
    ::close(ends[1]);
    return handed;
}

bool PrivateBus::Login::isHeld() const
{
    if (m_readEnd < 0)
        return false;
    // Nothing is ever written to the pipe, so a zero result from this non-waiting poll means that
    // a write end is still open.
    pollfd watch{m_readEnd, POLLIN, 0};
    // The write end closed everywhere: the read end reports a hang-up.
    return ::poll(&watch, 1, 0) == 0;
}
