// The vault key in the session's Secret Service: a real keyring daemon on a private session bus
// that this test starts, and the owner-only key file when the session has no keyring.
#include "classes/CreateSQLiteTables.h"
#include "classes/KeyVault.h"
#include "classes/SecretProtection.h"
#include "classes/SecretServiceVault.h"
#include "classes/SQLiteFunctions.h"
#include "FileModes.h"
#include "StoreProbe.h"
#include "TempStorage.h"

#include <memory>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace StoreProbe;

namespace {

const QString db = QStringLiteral("pollen.db");

// Global because qInstallMessageHandler takes a plain function pointer, which can't carry a
// captured list.
QStringList g_messages;

void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}

// Reads the column directly, without SQLiteFunctions, so a test sees the text as it lies in the
// database, sealed or plain. No row and an empty secret both give an empty string.
QString storedSecret(const QString &file)
{
    const auto result = rows(file, "SELECT secret FROM Keys");
    return result.isEmpty() ? QString() : result.first().value("secret").toString();
}

// A file that is missing or can't be read gives an empty array, so comparing the size with keySize
// also checks that the file exists.
QByteArray fileKey(const TempStorage &storage)
{
    QFile file(storage.filePath(FileKeyVault::defaultFileName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The test functions depend on their order, because Qt Test runs them as declared and they share
// the process environment and the two daemons. The first needs a process without a session bus,
// startPrivateSession then brings up the bus and the keyring, and the tests after it use them.
// lockedKeyringLeavesTheFile leaves the login keyring locked, so a test that needs an open keyring
// has to stand before it.
class TestSecretService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_sessionHome;
    // Members and not locals, since both daemons must keep running after startPrivateSession
    // returns. They are declared after m_sessionHome and so destroyed before it, which keeps the
    // folder in place for as long as they may use it.
    QProcess m_bus;
    QProcess m_keyring;

    // What the keyring holds for a storage folder, asked for from outside the app: the key,
    // or empty when it holds nothing.
    QByteArray keyringKey(const QString &storageDirectory)
    {
        QProcess tool;
        tool.start(QStringLiteral("secret-tool"),
                   {QStringLiteral("lookup"), QStringLiteral("storage"), storageDirectory});
        // A timeout, a tool that fails to start and a lookup without a match all end here. An
        // empty result alone therefore does not tell them apart.
        if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
            return {};
        // The keyring holds the key as Base64 text. Decoding it allows a direct comparison with
        // the raw bytes of the key file.
        return QByteArray::fromBase64(tool.readAllStandardOutput().trimmed());
    }

    // The pointer form of dynamic_cast gives null for another kind of vault, where the reference
    // form would throw.
    bool vaultIsKeyring() { return dynamic_cast<SecretServiceVault *>(&KeyVault::current()); }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase stops the run before any test function, so missing tools show
        // up as a failure and not as a pass.
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("secret-tool")).isEmpty())
            QFAIL("dbus-daemon, gnome-keyring-daemon and secret-tool are needed (scripts/setup)");
        QVERIFY(m_sessionHome.isValid());
        // Whatever the libraries keep under the home goes to the test's own.
        qputenv("HOME", QFile::encodeName(m_sessionHome.path()));
        // Set as well as HOME, because a value inherited from the real session would take
        // precedence over the default below HOME.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_sessionHome.filePath("data")));
    }

    // Runs after each test function, so that a vault chosen for one temporary folder is not still
    // current when the next test makes its own.
    void cleanup() { KeyVault::setCurrent(nullptr); }

    // Runs first, while the process has no session bus at all.
    void fileWithoutSecretService()
    {
        // Names a socket that nobody has created, so connecting to the bus fails.
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                QFile::encodeName(QStringLiteral("unix:path=") + m_sessionHome.filePath("none")));
        // Without a display, a D-Bus library can't find or launch a session bus through X11
        // either.
        qunsetenv("DISPLAY");
        TempStorage storage;
        CreateSQLiteTables::createTables(db);

        g_messages.clear();
        // The handler is swapped only around the two calls and then put back, so later messages
        // reach Qt Test again. Both calls find no service, yet only one message may mention it.
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        SecretServiceVault::useWhenAvailable();
        SecretServiceVault::useWhenAvailable();
        qInstallMessageHandler(previous);
        QVERIFY(!vaultIsKeyring());
        // Said once, not at every start of a vault.
        QCOMPARE(g_messages.filter(QStringLiteral("Secret Service")).size(), 1);

        SQLiteFunctions::saveKeys(db, 1, QStringLiteral("key"), QStringLiteral("s3cret"), 2, {});
        QCOMPARE(SQLiteFunctions::getKeys(db)->secret, QStringLiteral("s3cret"));
        QCOMPARE(fileKey(storage).size(), KeyVault::keySize);
        // Octal 0600 is read and write (4 + 2) for the owner and nothing for group and others.
        QCOMPARE(modeOf(storage.filePath(FileKeyVault::defaultFileName)), 0600);
    }

    void startPrivateSession()
    {
        // A session bus and a keyring daemon of our own, with an unlocked login keyring in a
        // temporary home: the user's own keyring is never touched.
        // The bus starts no services on demand: the system's keyring daemon would answer
        // first, in the real home.
        const QString config = m_sessionHome.filePath(QStringLiteral("bus.conf"));
        {
            // The inner block closes the file, which flushes it to disk before dbus-daemon reads
            // it. The %1 in the listen address becomes the temporary home, where the daemon makes
            // a socket with a name of its own choosing.
            QFile file(config);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(
                QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                               "Configuration 1.0//EN\" "
                               "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                               "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                               "<auth>EXTERNAL</auth><policy context=\"default\">"
                               "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                               "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                               "</busconfig>\n")
                    .arg(m_sessionHome.path())
                    .toUtf8());
        }
        m_bus.setProgram(QStringLiteral("dbus-daemon"));
        // With --nofork the daemon stays the direct child of m_bus, so cleanupTestCase can end it.
        // --print-address=1 writes the address to standard output, the only way to learn the
        // generated socket name.
        m_bus.setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                            QStringLiteral("--nosyslog"), QStringLiteral("--print-address=1")});
        m_bus.start();
        QVERIFY(m_bus.waitForStarted());
        QVERIFY(m_bus.waitForReadyRead(10000));
        const QByteArray address = m_bus.readLine().trimmed();
        QVERIFY(address.startsWith("unix:"));
        // Replaces the dead address from the first test, both for this process and for the tools
        // it starts later, which inherit its environment.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address));
        environment.insert(QStringLiteral("HOME"), m_sessionHome.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_sessionHome.filePath("data"));
        // Given to the daemon alone, so that its runtime files go to the temporary home. The test
        // process keeps its own XDG_RUNTIME_DIR.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_sessionHome.path());
        m_keyring.setProcessEnvironment(environment);
        // With --unlock the daemon reads the login password from standard input, and --foreground
        // keeps it a child of m_keyring.
        m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                        {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                         QStringLiteral("--components=secrets")});
        QVERIFY(m_keyring.waitForStarted());
        m_keyring.write("test-login-password");
        // The daemon reads the password up to the end of input, so it would go on waiting if the
        // channel stayed open.
        m_keyring.closeWriteChannel();
        // A started process has not necessarily registered its service on the bus yet, so this
        // polls for up to 15 seconds. On failure the next line prints what the daemon wrote to
        // standard error.
        const bool up = QTest::qWaitFor([] { return SecretServiceVault::available(); }, 15000);
        QVERIFY2(up, m_keyring.readAllStandardError().constData());
    }

    void keyLivesInTheKeyring()
    {
        TempStorage storage;
        CreateSQLiteTables::createTables(db);
        // Called after TempStorage is set up, because the vault files its key under the path of
        // the current storage folder.
        SecretServiceVault::useWhenAvailable();
        QVERIFY(vaultIsKeyring());

        SQLiteFunctions::saveKeys(db, 4, QStringLiteral("key"), QStringLiteral("s3cret"), 9, {});
        QVERIFY(storedSecret(db).startsWith(SecretProtection::sealedPrefix));
        QCOMPARE(SQLiteFunctions::getKeys(db), KeyData(4, "key", "s3cret", 9, ""));
        // Nothing beside the database, and the keyring holds the key under this folder.
        QVERIFY(!QFile::exists(storage.filePath(FileKeyVault::defaultFileName)));
        const QByteArray key = keyringKey(storage.path());
        QCOMPARE(key.size(), KeyVault::keySize);

        // A later start finds it there again.
        KeyVault::setCurrent(std::make_unique<SecretServiceVault>(storage.path()));
        QCOMPARE(SQLiteFunctions::getKeys(db)->secret, QStringLiteral("s3cret"));

        // Another installation has a key of its own.
        {
            // While this object lives, the same bare database name leads to its folder, so the
            // calls below act on a second, separate installation.
            TempStorage other;
            CreateSQLiteTables::createTables(db);
            SecretServiceVault::useWhenAvailable();
            SQLiteFunctions::saveKeys(db, 1, QStringLiteral("k"), QStringLiteral("other"), 1, {});
            const QByteArray otherKey = keyringKey(other.path());
            QCOMPARE(otherKey.size(), KeyVault::keySize);
            QVERIFY(otherKey != key);
        }

        // The reset forgets it.
        SecretServiceVault::useWhenAvailable();
        // The vault had to be chosen again first, as the block above left the one for the other
        // folder current.
        SQLiteFunctions::deleteKeys(db);
        QVERIFY(keyringKey(storage.path()).isEmpty());
    }

    void keyFileOfAnEarlierRunMovesIn()
    {
        TempStorage storage;
        CreateSQLiteTables::createTables(db);
        // Stored by a run that had no keyring.
        SQLiteFunctions::saveKeys(db, 1, QStringLiteral("key"), QStringLiteral("kept"), 2, {});
        // Remembered before the move. The keyring must later hold these same bytes, since a newly
        // made key could not open the secret already sealed.
        const QByteArray key = fileKey(storage);
        QCOMPARE(key.size(), KeyVault::keySize);

        SecretServiceVault::useWhenAvailable();
        QVERIFY(vaultIsKeyring());
        QCOMPARE(SQLiteFunctions::getKeys(db)->secret, QStringLiteral("kept"));
        QCOMPARE(keyringKey(storage.path()), key);
        QVERIFY(!QFile::exists(storage.filePath(FileKeyVault::defaultFileName)));
        // Read once more now that the file is gone, which shows that the keyring's copy is enough.
        QCOMPARE(SQLiteFunctions::getKeys(db)->secret, QStringLiteral("kept"));
    }

    void plainSecretIsSealedUnderTheKeyringKey()
    {
        TempStorage storage;
        CreateSQLiteTables::createTables(db);
        SecretServiceVault::useWhenAvailable();
        // Written straight into the table, so the secret starts out unsealed.
        QVERIFY(exec(db, "INSERT INTO Keys (user, key, secret, collector, logo) "
                         "VALUES (5, 'k', 'plain-old-secret', 6, 'l')"));
        // This read returns the plain text and also seals the stored row, so the check of the
        // column has to come after it.
        QCOMPARE(SQLiteFunctions::getKeys(db)->secret, QStringLiteral("plain-old-secret"));
        QVERIFY(storedSecret(db).startsWith(SecretProtection::sealedPrefix));
        QCOMPARE(keyringKey(storage.path()).size(), KeyVault::keySize);
        QVERIFY(!QFile::exists(storage.filePath(FileKeyVault::defaultFileName)));
    }

    void lockedKeyringLeavesTheFile()
    {
        // Unlocking would need a person at the device: the key file serves instead.
        QProcess tool;
        // The tool finds the private bus through the inherited address. --print-reply makes it
        // wait for the answer, so the keyring is locked by the time available() is asked.
        tool.start(QStringLiteral("dbus-send"),
                   {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                    QStringLiteral("--dest=org.freedesktop.secrets"),
                    QStringLiteral("/org/freedesktop/secrets"),
                    QStringLiteral("org.freedesktop.Secret.Service.Lock"),
                    QStringLiteral("array:objpath:/org/freedesktop/secrets/collection/login")});
        QVERIFY(tool.waitForFinished(10000));
        QCOMPARE(tool.exitCode(), 0);
        QVERIFY(!SecretServiceVault::available());
        TempStorage storage;
        CreateSQLiteTables::createTables(db);
        SecretServiceVault::useWhenAvailable();
        QVERIFY(!vaultIsKeyring());
        SQLiteFunctions::saveKeys(db, 1, QStringLiteral("key"), QStringLiteral("s3cret"), 2, {});
        QCOMPARE(SQLiteFunctions::getKeys(db)->secret, QStringLiteral("s3cret"));
        QCOMPARE(fileKey(storage).size(), KeyVault::keySize);
    }

    void cleanupTestCase()
    {
        // The keyring goes first because it is a client of the bus. The state checks cover a run
        // in which startPrivateSession failed before starting one of them, and the waits give each
        // process up to five seconds to exit before its files are removed.
        if (m_keyring.state() != QProcess::NotRunning) {
            m_keyring.terminate();
            m_keyring.waitForFinished(5000);
        }
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.terminate();
            m_bus.waitForFinished(5000);
        }
    }
};

QTEST_GUILESS_MAIN(TestSecretService)
#include "tst_secretservice.moc"
