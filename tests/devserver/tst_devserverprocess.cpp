// The pollen-devserver executable as the demo script starts it: options, the lines it prints,
// its own certificate, and a fault rule given on the command line.

#include "services/HttpService.h"
#include "services/NetworkAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Runs the server executable as a child process and judges it by what it prints, how it answers
// and how it exits. The announcement on standard output supplies the address and the CA file, from
// which the main test builds a client just as an outside user would. The process is stopped before
// its log on standard error is examined. A second, data-driven test checks that bad options make
// the program quit instead of serving.
class TestDevServerProcess : public QObject
{
    Q_OBJECT

private:
    QString m_program;

    // Reads the process's output until both announced lines are there.
    static bool readAnnouncement(QProcess &process, QUrl *baseUrl, QString *caFile)
    {
        // Output arrives in pieces of any size, so it is collected and both patterns are tried on
        // the whole text each time. The two lines may come in one read or in several.
        QByteArray output;
        const QRegularExpression listening("^pollen-devserver listening on (\\S+)$",
                                           QRegularExpression::MultilineOption);
        const QRegularExpression ca("^CA certificate: (.+)$", QRegularExpression::MultilineOption);
        while (process.state() != QProcess::NotRunning) {
            // Gives up after 30 seconds of silence. The loop condition covers a process that has
            // already ended, for example because of a refused option.
            if (!process.waitForReadyRead(30000))
                break;
            output += process.readAllStandardOutput();
            const auto url = listening.match(QString::fromUtf8(output));
            const auto file = ca.match(QString::fromUtf8(output));
            if (url.hasMatch() && file.hasMatch()) {
                *baseUrl = QUrl(url.captured(1));
                *caFile = file.captured(1).trimmed();
                return true;
            }
        }
        return false;
    }

    // Asks politely first and kills the process only if it is still running after 10 seconds, so
    // that no server outlives the test.
    static void stop(QProcess &process)
    {
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
        }
    }

private slots:
    void initTestCase()
    {
        // The path is relative to the folder of the test executable, so the test depends on the
        // layout of the build tree and not on the current directory.
        m_program = QDir(QCoreApplication::applicationDirPath())
                        .filePath(QStringLiteral("../tools/devserver/pollen-devserver"));
        QVERIFY2(QFileInfo(m_program).isExecutable(), qPrintable(m_program));
    }

    void startsOnAFreePortWithItsOwnCertificate()
    {
        // An empty directory means there is no certificate to reuse, so the server has to make its
        // own. Port 0 lets the system choose a free one, which is why the real port must be read
        // from the output.
        QTemporaryDir data;
        QProcess server;
        server.start(m_program,
                     {"--address", "127.0.0.1", "--port", "0", "--data-dir", data.path(), "--fault",
                      R"({"kind":"status","status":503,"path":"/api/v1/responses","count":1})"});
        QVERIFY(server.waitForStarted());
        QUrl baseUrl;
        QString caFile;
        QVERIFY(readAnnouncement(server, &baseUrl, &caFile));
        QCOMPARE(baseUrl.scheme(), QStringLiteral("https"));
        QVERIFY(baseUrl.port() > 0);
        QCOMPARE(QFileInfo(caFile).absolutePath(),
                 QDir(data.path()).filePath(QStringLiteral("certificates")));

        // The client knows only what the server announced; a wrong CA path would make each HTTPS
        // request below fail.
        Settings settings;
        settings.apiHost = baseUrl;
        settings.caFile = caFile;
        std::unique_ptr<SecureNetworkAccessManager> manager(NetworkAccess::createManager(settings));
        auto call = [&](HttpService::Method method, const QString &path,
                        const FormParameters &parameters) {
            QNetworkReply *reply = HttpService::startRequest(
                manager.get(), method, Settings::endpoint(baseUrl, path), parameters);
            QSignalSpy finished(reply, &QNetworkReply::finished);
            finished.wait(30000);
            const HttpOutcome outcome = HttpService::outcomeOf(reply);
            reply->deleteLater();
            return outcome;
        };
        const HttpOutcome login =
            call(HttpService::Method::Get, "/api/v1/login",
                 {{"email", "demo@pollen.example"}, {"password", "pollen-demo"}});
        QVERIFY(login.ok);
        QVERIFY(QJsonDocument::fromJson(login.body).object().contains("secret"));
        // The fault given on the command line has a count of 1: the first upload gets 503, and the
        // same upload sent again goes through.
        QCOMPARE(call(HttpService::Method::Post, "/api/v1/responses", {{"uuid", "P1"}}).httpStatus,
                 503);
        QVERIFY(call(HttpService::Method::Post, "/api/v1/responses", {{"uuid", "P1"}}).ok);

        // Stopping first means that the log read below is complete.
        stop(server);
        // The log names paths and statuses, never parameters.
        const QByteArray log = server.readAllStandardError();
        QVERIFY(log.contains("GET /api/v1/login -> 200"));
        QVERIFY(!log.contains("pollen-demo"));
        QVERIFY(!log.contains("demo-api-secret"));
        QVERIFY(!log.contains("P1"));
    }

    void badOptionsAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // A service name is refused: the port has to be a number.
        QTest::newRow("port") << QStringList{"--port", "http"};
        QTest::newRow("address") << QStringList{"--address", "not-an-address"};
        QTest::newRow("cert without key") << QStringList{"--cert", "a.pem"};
        QTest::newRow("fault") << QStringList{"--fault", R"({"kind":"melt"})"};
        QTest::newRow("fixture") << QStringList{"--fixture", "/nonexistent.json"};
    }

    void badOptionsAreRefused()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir data;
        QProcess server;
        // Given last, so that the bad value is the one in force.
        server.start(m_program, QStringList{"--port", "0", "--data-dir", data.path()} + arguments);
        // A server that accepted the bad value would keep running and fail here after 30 seconds.
        // Refusing means ending unprompted, with a non-zero exit code and a message on standard
        // error.
        QVERIFY(server.waitForFinished(30000));
        QVERIFY(server.exitCode() != 0);
        QVERIFY(!server.readAllStandardError().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDevServerProcess)
#include "tst_devserverprocess.moc"
