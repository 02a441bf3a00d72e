// The rules every request of the app follows: https only, the peer verified against the
// system CAs plus the configured CA file, redirects not followed, only 2xx is a result, a
// silent server ends in a time-out, connections kept alive, nothing secret in the log.

#include "classes/CreateSQLiteTables.h"
#include "DevServerFixture.h"
#include "services/ApiParameters.h"
#include "services/GetPointsService.h"
#include "services/LoginService.h"
#include "services/NetworkAccess.h"
#include "ServiceWait.h"
#include "TempStorage.h"

#include <QFile>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sends real requests through HttpService and the managers of NetworkAccess to a local HTTPS
// server and checks both ends: the ServiceOutcome the caller gets and the requests the server
// recorded. One server serves nearly all cases, and init() clears its faults, canned answers and
// records before each of them. A case sets its limits or CA file in a copy of the settings,
// creates a manager from it, plants a fault if it needs one, sends, and waits for the outcome. The
// log case also routes Qt's messages through captureMessage, which fills the list declared here.
QStringList capturedMessages;
// Null until the log case installs captureMessage. It is needed both to pass messages on and to
// put the old handler back.
QtMessageHandler previousHandler = nullptr;

// Keeps category and text together, as a secret could sit in either, and then hands the message on
// so that it still shows up in the test output.
void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Qt may pass a null category, which is stored as an empty one.
    capturedMessages << QString::fromLatin1(context.category ? context.category : "") + u' ' +
                            message;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

class TestNetworkAccess : public QObject
{
    Q_OBJECT

private:
    // Started once in initTestCase(). Its counters of connections run through all cases, unlike
    // the requests, which init() clears.
    DevServerFixture m_server;

    // Sends one GET and blocks until it has ended. The service lives on this stack frame, so the
    // outcome has to be taken by value before it goes, and the wait keeps it alive for as long as
    // its request runs.
    ServiceOutcome get(QNetworkAccessManager *manager, const QString &path,
                       const FormParameters &parameters = {})
    {
        HttpService service(HttpService::Method::Get, manager,
                            Settings::endpoint(m_server.baseUrl(), path));
        service.send(parameters);
        return waitForOutcome(service);
    }

private slots:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.errorString())); }

    // Qt Test calls this before every case and every data row. Several cases count all requests
    // the server has seen, so a record or a fault left over from an earlier row would break them.
    void init()
    {
        m_server.clearFaults();
        m_server.server().clearRequests();
        m_server.server().clearCannedAnswers();
    }

    void onlyHttpsUrlsAreAllowed_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << QUrl("https://127.0.0.1:8443/api/v1/login") << true;
        QTest::newRow("http") << QUrl("http://127.0.0.1:8443/api/v1/login") << false;
        QTest::newRow("HTTPS upper case") << QUrl("HTTPS://example.org/") << true; // QUrl lowers it
        QTest::newRow("ftp") << QUrl("ftp://example.org/file") << false;
        QTest::newRow("file") << QUrl("file:///etc/passwd") << false;
        // The scheme is right but the host is empty, so a check of the scheme alone would let it
        // pass.
        QTest::newRow("no host") << QUrl("https:///path") << false;
        // Has neither scheme nor host.
        QTest::newRow("relative") << QUrl("/api/v1/login") << false;
    }

    void onlyHttpsUrlsAreAllowed()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, allowed);
        QCOMPARE(NetworkAccess::isAllowedUrl(url), allowed);
    }

    void formEncoding_data()
    {
        QTest::addColumn<FormParameters>("parameters");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("none") << FormParameters{} << QByteArray();
        // Letters, digits and the four marks "_", "-", "." and "*" go out as they are.
        QTest::newRow("plain") << FormParameters{{"a", "1"}, {"b", "x_y-z.*"}}
                               << QByteArray("a=1&b=x_y-z.*");
        // The rules of HTML forms, not those of URLs: a space becomes "+", a typed "+" must
        // therefore become %2B, and "~" is escaped although a URL would allow it.
        QTest::newRow("space and reserved") << FormParameters{{"q", "a b&c=d+e/f?g#h%i~"}}
                                            << QByteArray("q=a+b%26c%3Dd%2Be%2Ff%3Fg%23h%25i%7E");
        // Each byte of the UTF-8 form is escaped by itself: "Å" is the two bytes C3 85, each of
        // the two Japanese characters takes three.
        QTest::newRow("UTF-8") << FormParameters{{"name", QStringLiteral("Åsa 日本")}}
                               << QByteArray("name=%C3%85sa+%E6%97%A5%E6%9C%AC");
        // The parameters are a list and not a map, so a repeated name keeps both values in their
        // order. An empty value keeps its "=".
        QTest::newRow("empty value and repeats")
            << FormParameters{{"a", ""}, {"a", "2"}} << QByteArray("a=&a=2");
        QTest::newRow("name encoded too") << FormParameters{{"a b", "c"}} << QByteArray("a+b=c");
    }

    void formEncoding()
    {
        QFETCH(FormParameters, parameters);
        QFETCH(QByteArray, encoded);
        QCOMPARE(HttpService::encodeForm(parameters), encoded);
    }

    void getCarriesTheFormInTheQueryAndPostInTheBody()
    {
        auto *manager = m_server.createManager(this);
        // Chosen to break if left unescaped: the "+" of the address would arrive as a space, and
        // the "&" and "=" of the password would split it into further fields.
        const FormParameters parameters{{"email", "a+b@c.example"}, {"password", "p&q=r s"}};
        HttpService get(HttpService::Method::Get, manager,
                        Settings::endpoint(m_server.baseUrl(), QStringLiteral("/echo-get")));
        get.send(parameters);
        waitForOutcome(get);
        HttpService post(HttpService::Method::Post, manager,
                         Settings::endpoint(m_server.baseUrl(), QStringLiteral("/echo-post")));
        post.send(parameters);
        waitForOutcome(post);
        const auto gets = m_server.requestsTo(QStringLiteral("/echo-get"));
        const auto posts = m_server.requestsTo(QStringLiteral("/echo-post"));
        QCOMPARE(gets.size(), 1);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(gets.first().method, QStringLiteral("GET"));
        QCOMPARE(posts.first().method, QStringLiteral("POST"));
        QCOMPARE(gets.first().value("email"), QStringLiteral("a+b@c.example"));
        QCOMPARE(posts.first().value("email"), QStringLiteral("a+b@c.example"));
        // The server's record shows a placeholder for a password, so this proves that the field
        // arrived but not what it held.
        QCOMPARE(posts.first().value("password"), QStringLiteral("<redacted>"));
    }

    void plainHttpIsRefusedWithoutSending()
    {
        auto *manager = m_server.createManager(this);
        QUrl url = m_server.baseUrl();
        // Host, port and path stay those of the running server, so the scheme alone decides the
        // outcome.
        url.setScheme(QStringLiteral("http"));
        url.setPath(LoginService::path);
        HttpService service(HttpService::Method::Get, manager, url);
        service.send(ApiParameters::login(QStringLiteral("a@b.example"), QStringLiteral("pw")));
        const ServiceOutcome outcome = waitForOutcome(service);
        QVERIFY(outcome.ended);
        QVERIFY(!outcome.result);
        // Zero stands for an exchange that never got an HTTP status.
        QCOMPARE(outcome.httpStatus, 0);
        // The refusal comes back the usual way, as an ended outcome with Qt's error name in its
        // text, so callers need no separate path for it.
        QVERIFY(outcome.text.contains(QStringLiteral("ProtocolUnknownError")));
        QVERIFY(m_server.server().requests().isEmpty());
    }

    // Three ways of having no usable CA. Each must lead to a refusal, never to a connection
    // without verification.
    void untrustedCertificateIsRefused_data()
    {
        QTest::addColumn<QString>("caFile");
        QTest::newRow("no CA file") << QString();
        QTest::newRow("missing CA file") << QStringLiteral("/nonexistent/ca.pem");
        // This source file exists and can be read but holds no certificate, which is a different
        // path from a missing file.
        QTest::newRow("CA file without a certificate") << QStringLiteral(__FILE__);
    }

    void untrustedCertificateIsRefused()
    {
        QFETCH(QString, caFile);
        Settings settings = m_server.settings();
        settings.caFile = caFile;
        auto *manager = NetworkAccess::createManager(settings, this);
        const ServiceOutcome outcome = get(manager, LoginService::path);
        QVERIFY(outcome.ended);
        QVERIFY(!outcome.result);
        QCOMPARE(outcome.httpStatus, 0);
        QVERIFY2(outcome.text.contains(QStringLiteral("SslHandshakeFailedError")),
                 qPrintable(outcome.text));
        // The handshake fails before any HTTP is spoken, so the server has no request to record,
        // and the status above is zero.
        QVERIFY(m_server.server().requests().isEmpty());
    }

    void tlsIsSetUpOnTheFirstRequest()
    {
        // The manager reads its CA file when the first request is made, not when it is made
        // itself (start-up does not wait for the TLS library): a CA file that appears in
        // between is trusted.
        QTemporaryDir folder;
        Settings settings = m_server.settings();
        settings.caFile = folder.filePath(QStringLiteral("ca.pem"));
        auto *manager = NetworkAccess::createManager(settings, this);
        // Has to come after createManager(). Copied earlier, the file would also be found by a
        // manager that reads it at creation, and the case would prove nothing.
        QVERIFY(QFile::copy(m_server.caFile(), settings.caFile));
        // Used with 200, failNext makes the server answer a made-up path with a success.
        m_server.failNext(QStringLiteral("/anything"), 200);
        const ServiceOutcome outcome = get(manager, QStringLiteral("/anything"));
        QVERIFY(outcome.ended);
        QVERIFY2(outcome.result, qPrintable(outcome.text));
        QCOMPARE(manager->tlsConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
    }

    void trustedCaAddsToTheSystemCas()
    {
        const QSslConfiguration plain = NetworkAccess::tlsConfiguration(Settings{});
        const QSslConfiguration withCa = NetworkAccess::tlsConfiguration(m_server.settings());
        // Exactly one more than without a CA file. An equal count would mean the file was ignored,
        // a small one that it replaced the system CAs.
        QCOMPARE(withCa.caCertificates().size(), plain.caCertificates().size() + 1);
        QCOMPARE(withCa.peerVerifyMode(), QSslSocket::VerifyPeer);
    }

    // Covers the statuses on both sides of the 2xx range. The redirects count as faults because
    // they are not followed.
    void onlyA2xxStatusIsAResult_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("result");
        QTest::newRow("200") << 200 << true;
        QTest::newRow("201") << 201 << true;
        QTest::newRow("204") << 204 << true;
        QTest::newRow("301") << 301 << false;
        QTest::newRow("302") << 302 << false;
        QTest::newRow("307") << 307 << false;
        QTest::newRow("400") << 400 << false;
        QTest::newRow("401") << 401 << false;
        QTest::newRow("404") << 404 << false;
        QTest::newRow("500") << 500 << false;
        QTest::newRow("503") << 503 << false;
    }

    void onlyA2xxStatusIsAResult()
    {
        QFETCH(int, status);
        QFETCH(bool, result);
        auto *manager = m_server.createManager(this);
        m_server.failNext(QStringLiteral("/anything"), status);
        const ServiceOutcome outcome = get(manager, QStringLiteral("/anything"));
        QVERIFY(outcome.ended);
        QCOMPARE(outcome.result, result);
        // The status is compared for faults only.
        if (!result)
            QCOMPARE(outcome.httpStatus, status);
        // Redirects point at "/" and are never followed.
        QVERIFY(m_server.server().requestsTo(QStringLiteral("/")).isEmpty());
        // One request in all, so a fault is not sent again either.
        QCOMPARE(m_server.server().requests().size(), 1);
    }

    void silentServerEndsInATimeOut()
    {
        // 300 ms without any traffic. The deadline set next is far longer, so it cannot be what
        // ends this request.
        Settings settings = m_server.settings(300);
        settings.requestDeadlineMs = 20000; // the inactivity time-out comes first
        auto *manager = NetworkAccess::createManager(settings, this);
        FaultRule hang;
        hang.kind = FaultRule::Kind::Hang;
        hang.path = QStringLiteral("/slow");
        // Only the first request to this path is left hanging.
        hang.count = 1;
        m_server.addFault(hang);
        const ServiceOutcome outcome = get(manager, QStringLiteral("/slow"));
        QVERIFY(outcome.ended);
        QVERIFY(!outcome.result);
        QCOMPARE(outcome.httpStatus, 0);
        // Qt ends a stalled transfer by aborting the reply, so it shows up as cancelled. No status
        // line ever came, hence the zero above.
        QVERIFY2(outcome.text.contains(QStringLiteral("OperationCanceledError")),
                 qPrintable(outcome.text));
    }

    // A peer that keeps the connection busy never trips the inactivity time-out; the deadline and
    // the size limit end the exchange as a fault all the same, for GET and POST alike.
    void busyPeerEndsInAFault_data()
    {
        // The enums travel through the data table as int and are cast back in the case.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("drip, sign-in")
            << int(FaultRule::Kind::Drip) << int(HttpService::Method::Get) << "/api/v1/login"
            << "deadline passed";
        QTest::newRow("drip, upload")
            << int(FaultRule::Kind::Drip) << int(HttpService::Method::Post) << "/api/v1/responses"
            << "deadline passed";
        QTest::newRow("endless, points")
            << int(FaultRule::Kind::Endless) << int(HttpService::Method::Get) << "/api/v1/points"
            << "answer too large";
        QTest::newRow("endless, update check")
            << int(FaultRule::Kind::Endless) << int(HttpService::Method::Post) << "/app/api/update/"
            << "answer too large";
    }

    void busyPeerEndsInAFault()
    {
        QFETCH(int, kind);
        QFETCH(int, method);
        QFETCH(QString, path);
        QFETCH(QString, reason);
        // Inactivity alone would take a second; a byte comes every 20 ms.
        Settings settings = m_server.settings(1000);
        // The deadline ends the drip rows: at one byte per 20 ms only about 15 bytes arrive in 300
        // ms, far below the size limit, and no pause comes near the second of inactivity. The
        // endless rows must pass 262144 bytes before the same deadline.
        settings.requestDeadlineMs = 300;
        settings.maxAnswerBytes = 256 * 1024;
        auto *manager = NetworkAccess::createManager(settings, this);
        FaultRule rule;
        rule.kind = FaultRule::Kind(kind);
        rule.path = path;
        rule.delayMs = 20; // a byte well inside the inactivity time-out
        m_server.addFault(rule);
        HttpService service(HttpService::Method(method), manager,
                            Settings::endpoint(m_server.baseUrl(), path));
        service.send({{"email", DevServerFixture::demoEmail()},
                      {"password", DevServerFixture::demoPassword()}});
        // Ten seconds is much more than any limit set above, so an exchange that none of them
        // stops shows up as not ended.
        const ServiceOutcome outcome = waitForOutcome(service, 10000);
        QVERIFY(outcome.ended);
        QVERIFY(!outcome.result);
        // Only the start of the text is compared, so whatever follows the reason is free to
        // change.
        QCOMPARE(outcome.text.left(reason.size()), reason);
        // An exchange cut off by a limit must also leave the service's count of open requests.
        QCOMPARE(service.pendingRequests(), 0);
    }

    void answerSizeLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("result");
        // The limit itself is still allowed: 4096 bytes pass and 4097 do not.
        QTest::newRow("at the limit") << 4096 << true;
        QTest::newRow("one byte past") << 4097 << false;
    }

    void answerSizeLimit()
    {
        QFETCH(int, size);
        QFETCH(bool, result);
        Settings settings = m_server.settings();
        settings.maxAnswerBytes = 4096;
        auto *manager = NetworkAccess::createManager(settings, this);
        m_server.server().setCannedAnswer("/big", QByteArray(size, 'x'));
        const ServiceOutcome outcome = get(manager, "/big");
        QCOMPARE(outcome.result, result);
        // "answer too large" is 16 characters long.
        if (!result)
            QCOMPARE(outcome.text.left(16), QString("answer too large"));
        // The same size sent chunked, without an announced length.
        FaultRule chunked;
        // An announced length can be compared with the limit at once. Without one the bytes have
        // to be counted as they come in, and the limit must fall at the same byte.
        chunked.kind = FaultRule::Kind::Chunked;
        chunked.path = "/big";
        m_server.addFault(chunked);
        QCOMPARE(get(manager, "/big").result, result);
    }

    void consecutiveRequestsShareOneConnection()
    {
        // A server of its own, because the connections counted by m_server include those of
        // earlier cases.
        DevServerFixture fresh;
        QVERIFY2(fresh.start(), qPrintable(fresh.errorString()));
        auto *manager = fresh.createManager(this);
        for (int i = 0; i < 5; ++i) {
            // A new service each round, so the connection can only be kept by the manager they
            // share. Each answer is awaited before the next request, otherwise Qt would open
            // several connections side by side.
            HttpService service(
                HttpService::Method::Get, manager,
                Settings::endpoint(fresh.baseUrl(), QStringLiteral("/img/pollen-demo.png")));
            service.send({});
            QVERIFY(waitForOutcome(service).result);
        }
        QCOMPARE(fresh.server().connectionsAccepted(), 1);
    }

    void callersCannotSwitchVerificationOffPerRequest()
    {
        Settings settings = m_server.settings();
        // Without the CA file the server's certificate cannot be verified, so only a connection
        // that skips verification could succeed.
        settings.caFile.clear();
        auto *manager = NetworkAccess::createManager(settings, this);
        QNetworkRequest request(Settings::endpoint(m_server.baseUrl(), LoginService::path));
        QSslConfiguration lax = QSslConfiguration::defaultConfiguration();
        // The request asks for no verification, and the manager has to overrule it. The request
        // goes straight to the manager here, past HttpService, as any other caller could do.
        lax.setPeerVerifyMode(QSslSocket::VerifyNone);
        request.setSslConfiguration(lax);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply *reply = manager->get(request);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait());
        // A handshake error shows that the certificate was still checked.
        QCOMPARE(reply->error(), QNetworkReply::SslHandshakeFailedError);
        reply->deleteLater();
    }

    void nothingSecretReachesTheLog()
    {
        // Login and points write to a database, which is kept in temporary storage for this case.
        TempStorage storage;
        CreateSQLiteTables::createTables(QStringLiteral("pollen.db"));
        auto *manager = m_server.createManager(this);
        capturedMessages.clear();
        // Installed after the set-up, so the list holds only what the three exchanges below
        // report.
        previousHandler = qInstallMessageHandler(captureMessage);

        LoginService login(manager, m_server.settings());
        login.databaseFileName = QStringLiteral("pollen.db");
        // Three exchanges follow: a refused login (401), an accepted one and a request for points
        // that ends in a 500. Between them they cover the messages of faults and of a success.
        login.send(
            ApiParameters::login(DevServerFixture::demoEmail(), QStringLiteral("Wr0ng-pass")));
        const ServiceOutcome refused = waitForOutcome(login);
        login.send(
            ApiParameters::login(DevServerFixture::demoEmail(), DevServerFixture::demoPassword()));
        const ServiceOutcome accepted = waitForOutcome(login);
        GetPointsService points(manager, m_server.settings());
        points.databaseFileName = QStringLiteral("pollen.db");
        m_server.failNext(GetPointsService::path, 500);
        points.send(ApiParameters::keyAndPoints(DevServerFixture::demoKey(),
                                                DevServerFixture::demoSecret(), {}));
        const ServiceOutcome failed = waitForOutcome(points);

        // Put back before the checks. A failing check returns from the function at once and would
        // leave captureMessage installed, adding its own message to the list being read.
        qInstallMessageHandler(previousHandler);
        QCOMPARE(refused.httpStatus, 401);
        QVERIFY(accepted.result);
        QCOMPARE(failed.httpStatus, 500);
        QVERIFY(!capturedMessages.isEmpty()); // the faults were reported
        for (const QString &message : std::as_const(capturedMessages)) {
            // Besides the values themselves, "secret=" catches a logged query or form, whatever
            // value it carries.
            for (const QString &secret :
                 {QStringLiteral("Wr0ng-pass"), DevServerFixture::demoPassword(),
                  DevServerFixture::demoKey(), DevServerFixture::demoSecret(),
                  QStringLiteral("secret=")}) {
                QVERIFY2(!message.contains(secret), qPrintable(message));
            }
        }
        // The text handed to the caller may end up on the screen or in a log, so it must not even
        // name these fields.
        for (const ServiceOutcome &outcome : {refused, failed})
            QVERIFY(!outcome.text.contains(QStringLiteral("password")) &&
                    !outcome.text.contains(QStringLiteral("secret")));
    }
};

QTEST_GUILESS_MAIN(TestNetworkAccess)
#include "tst_networkaccess.moc"
