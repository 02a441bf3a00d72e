// The reference web service itself: its default fixture, what it serves, how it stores
// uploads, and its fault injection.

#include "DevServerFixture.h"
#include "FaultInjection.h"
#include "services/HttpService.h"
#include "services/NetworkAccess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The app's question-type dispatch, written out independently: the row a keyword selects.
int dispatchRow(const QString &type)
{
    // Exact, case-sensitive comparison: "mc" matches and "MC" does not. The tests below go from
    // top to bottom and the first hit decides the row.
    const auto in = [&](std::initializer_list<const char *> keywords) {
        for (const char *k : keywords) {
            if (type == QLatin1String(k))
                return true;
        }
        return false;
    };
    // The substring test makes row 1 wider than its list: a type such as "xfft2" lands here as
    // well. Since it runs first, a keyword containing "fft" added to a later row would never reach
    // that row.
    if (in({"multipleChoice", "Multiple Choice", "mc", "fft", "multipleChoiceService"}) ||
        type.contains(QLatin1String("fft")))
        return 1;
    if (in({"multipleChoiceMulti", "mcm"}))
        return 2;
    if (in({"freeText", "ft", "Free text", "freeTextNHS", "identifier", "n", "registerMobile",
            "registerEmail", "registerHouseNumber", "registerPostCode"}))
        return 3;
    if (in({"freeTextScore"}))
        return 4;
    if (in({"freeTextConfirm", "ftc"}))
        return 5;
    if (in({"elevenPoint"}))
        return 6;
    if (in({"slider"}))
        return 7;
    if (in({"dropDownList", "dropDownListService"}))
        return 8;
    if (in({"dropDownListMulti"}))
        return 9;
    if (in({"information"}))
        return 10;
    if (in({"picture"}))
        return 11;
    if (in({"d", "t", "dt"}))
        return 12;
    // Whatever matched nothing above, an empty type included, falls to row 13. A misspelt keyword
    // in the fixture is therefore not an error here; it shows up only when the row it was meant
    // for stays unused.
    return 13;
}

// A file that cannot be opened and one that is not a JSON object both give an empty object. Loops
// over it would then run zero times and pass, so callers need a check that they really saw
// something, such as isEmpty() or a minimum count.
QJsonObject defaultFixture()
{
    QFile file(DevServer::defaultFixtureFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// What is left of a finished request, copied out so that the QNetworkReply can be deleted. A
// status of 0 means that no HTTP status was received, for example after a failed connection.
struct Reply
{
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

} // namespace

// One server and one network manager serve all test functions: initTestCase() starts them and
// init() empties the recorded state before each test. Most tests send a blocking request() or
// raw() and then compare the answer with what the server recorded. State that init() does not
// touch, such as a canned answer or a project's changed flag, is put back by the test that set it.
class TestDevServer : public QObject
{
    Q_OBJECT

private:
    DevServerFixture m_server;
    // Null until initTestCase() has started the server, so request() and raw() must not be called
    // before that.
    SecureNetworkAccessManager *m_manager = nullptr;

    // Sends form parameters the way the app does, through HttpService, and blocks in a nested
    // event loop until the reply finishes. The path is joined to the base URL of the running
    // server, whose port is known only after start().
    Reply request(HttpService::Method method, const QString &path,
                  const FormParameters &parameters = {})
    {
        QNetworkReply *reply = HttpService::startRequest(
            m_manager, method, Settings::endpoint(m_server.baseUrl(), path), parameters);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // The result of wait() is not looked at. After 30 seconds without an end, the code below
        // reads whatever is there, normally status 0 and an empty body, and the caller's
        // comparison fails.
        finished.wait(30000);
        Reply result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        result.error = reply->error();
        // Deletion is left to the event loop, and status, body and error have been copied by then.
        // Reading the reply after this function returns is not possible.
        reply->deleteLater();
        return result;
    }

    // Counterpart of request() for the control endpoint, which takes JSON bodies and verbs such as
    // DELETE instead of form parameters. It waits and times out in the same way.
    Reply raw(const QByteArray &verb, const QString &path, const QByteArray &body = {})
    {
        QNetworkRequest request(Settings::endpoint(m_server.baseUrl(), path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        QNetworkReply *reply = m_manager->sendCustomRequest(request, verb, body);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        finished.wait(30000);
        // The braces fill Reply in the order its fields are declared: status, body, error.
        // Reordering the struct means reordering this list too.
        Reply result{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                     reply->readAll(), reply->error()};
        reply->deleteLater();
        return result;
    }

    // Credentials of the demo account, plus the points the device is locked to. The list is
    // written with a comma after each id, as in "9,12,". An empty string leaves the parameter out
    // altogether, which asks for everything.
    FormParameters demoKeys(const QString &points = {}) const
    {
        FormParameters parameters{{"key", DevServerFixture::demoKey()},
                                  {"secret", DevServerFixture::demoSecret()}};
        if (!points.isEmpty())
            parameters.append({"points", points});
        return parameters;
    }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions, so none of them has to check that
        // the server is running.
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        m_manager = m_server.createManager(this);
    }

    // Qt Test calls this before each test function and again before each data row. That is why
    // tests can expect exact upload counts and take the last recorded request as their own.
    void init()
    {
        m_server.clearFaults();
        m_server.server().clearUploads();
        m_server.server().clearRequests();
    }

    // Walks the whole fixture once, collecting the rows, statuses and special features it meets,
    // and judges the collection only at the end. Checks inside the loops concern a single question
    // or answer.
    void defaultFixtureCoversEveryQuestionTypeRow()
    {
        const QJsonObject fixture = defaultFixture();
        QVERIFY(!fixture.isEmpty());
        QSet<int> rows;
        QSet<QString> statuses;
        bool skip = false;
        bool score = false;
        bool sliderTag = false;
        bool serviceTags = false;
        for (const QJsonValue &p : fixture.value("projects").toArray()) {
            const QJsonObject project = p.toObject();
            statuses.insert(project.value("status").toString());
            for (const QJsonValue &q : project.value("questions").toArray()) {
                const QJsonObject question = q.toObject();
                const QString type = question.value("type").toString();
                rows.insert(dispatchRow(type));
                const QJsonArray answers = question.value("answers").toArray();
                // Rows 4 and 5 are exempt from needing answers by the outer condition, row 13 by
                // the inner one. A question of any other row without answers fails, with its type
                // in the message.
                if (dispatchRow(type) <= 3 || dispatchRow(type) >= 6)
                    QVERIFY2(!answers.isEmpty() || dispatchRow(type) == 13, qPrintable(type));
                for (const QJsonValue &a : answers) {
                    const QJsonObject answer = a.toObject();
                    QCOMPARE(answer.value("question_id").toInt(), question.value("id").toInt());
                    // The flags only ever go from false to true, so a single answer anywhere in
                    // the fixture is enough to satisfy each of them.
                    skip |= answer.value("skip_value").toInt() > 0;
                    // Only a JSON number counts as a score; a missing value, null or a number
                    // written as a string does not.
                    score |= answer.value("score").isDouble();
                    // A slider's settings travel in the answer's status as four parts separated by
                    // colons. "a:b:c:d" splits into 4 and counts, "a:b:c" splits into 3 and does
                    // not.
                    if (type == u"slider")
                        sliderTag |= answer.value("status").toString().split(u':').size() == 4;
                    // For the types ending in "Service" the status has to read as a positive whole
                    // number. Text that is not a number gives 0 from toInt() and does not count.
                    if (type.endsWith(u"Service"))
                        serviceTags |= answer.value("status").toString().toInt() > 0;
                }
            }
        }
        // The upper bound has to follow dispatchRow(): a row 14 added there would go unchecked
        // until it is raised here.
        for (int row = 1; row <= 13; ++row)
            QVERIFY2(rows.contains(row), qPrintable(QStringLiteral("row %1 unused").arg(row)));
        QVERIFY(statuses.contains("Hidden"));
        QVERIFY(statuses.contains("Archive"));
        QVERIFY(skip);
        QVERIFY(score);
        QVERIFY(sliderTag);
        QVERIFY(serviceTags);
    }

    // Checks that the references inside the fixture hold together: parents and project links must
    // name points that exist. The minimum counts keep the fixture rich enough for the tests on
    // inheritance and tags.
    void defaultFixtureOrganisation()
    {
        const QJsonObject fixture = defaultFixture();
        const QJsonArray points = fixture.value("points").toArray();
        QVERIFY(points.size() >= 10);
        QSet<int> ids;
        int withParent = 0;
        int withTags = 0;
        for (const QJsonValue &p : points) {
            ids.insert(p.toObject().value("id").toInt());
            // A missing or null parent_id reads as 0, which stands for a point at the top of the
            // tree.
            withParent += p.toObject().value("parent_id").toInt() > 0 ? 1 : 0;
            withTags += p.toObject().value("tags").toArray().isEmpty() ? 0 : 1;
        }
        QVERIFY(withParent >= 8);
        QVERIFY(withTags >= 8);
        // A second pass is needed because a point may be listed before its parent; only now is the
        // set of ids complete.
        for (const QJsonValue &p : points) {
            const int parent = p.toObject().value("parent_id").toInt();
            QVERIFY(parent == 0 || ids.contains(parent));
        }
        for (const QJsonValue &project : fixture.value("projects").toArray()) {
            for (const QJsonValue &point : project.toObject().value("points").toArray())
                QVERIFY(ids.contains(point.toInt()));
        }
        QCOMPARE(fixture.value("accounts").toArray().size(), 2);
    }

    void picturesAreServedForEveryPictureQuestion()
    {
        int served = 0;
        for (const QJsonValue &p : defaultFixture().value("projects").toArray()) {
            for (const QJsonValue &q : p.toObject().value("questions").toArray()) {
                const QJsonObject question = q.toObject();
                if (question.value("type").toString() != u"picture")
                    continue;
                // A picture question needs an image for itself and one for each of its answers,
                // all fetched from the same path by id. A question with two answers therefore
                // makes three requests.
                QList<int> ids{question.value("id").toInt()};
                for (const QJsonValue &a : question.value("answers").toArray())
                    ids << a.toObject().value("id").toInt();
                for (const int id : ids) {
                    const Reply reply = request(HttpService::Method::Get,
                                                QStringLiteral("/images/app/%1.png").arg(id));
                    QCOMPARE(reply.status, 200);
                    // Decoding as PNG proves that the body is an image and not merely an answer
                    // with status 200; the size is then fixed at 320 by 240.
                    const QImage image = QImage::fromData(reply.body, "PNG");
                    QVERIFY(!image.isNull());
                    QCOMPARE(image.size(), QSize(320, 240));
                    ++served;
                }
            }
        }
        // Guards against a loop that found no picture question, or no fixture at all, and so
        // checked nothing.
        QVERIFY(served >= 6);
        // A well-formed number is not enough: an id without a picture gives 404, just like a name
        // that is no number.
        QCOMPARE(request(HttpService::Method::Get, "/images/app/1001.png").status, 404);
        QCOMPARE(request(HttpService::Method::Get, "/images/app/x.png").status, 404);
        QVERIFY(!QImage::fromData(request(HttpService::Method::Get, "/img/pollen-demo.png").body)
                     .isNull());
        QCOMPARE(request(HttpService::Method::Get, "/img/other.png").status, 404);
        // The download has a fixed length of 300 * 1024 = 307200 bytes; only the length is
        // compared, not the content.
        QCOMPARE(request(HttpService::Method::Get, "/download/pollen.apk").body.size(), 300 * 1024);
    }

    // Two accounts that work, then the ways to fail. The row "other's password" pairs a valid
    // email with a password valid for someone else, so a server checking the two separately would
    // be caught. Empty fields count as a failed login, 401, and not as a malformed request.
    void loginChecksTheAccounts_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::newRow("demo") << DevServerFixture::demoEmail() << DevServerFixture::demoPassword()
                              << 200;
        QTest::newRow("second account") << "ward.manager@pollen.example"
                                        << "ward-manager-demo" << 200;
        QTest::newRow("wrong password") << DevServerFixture::demoEmail() << "pollen-dem" << 401;
        QTest::newRow("other's password")
            << DevServerFixture::demoEmail() << "ward-manager-demo" << 401;
        QTest::newRow("unknown") << "nobody@pollen.example"
                                 << "x" << 401;
        QTest::newRow("empty") << ""
                               << "" << 401;
    }

    void loginChecksTheAccounts()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, status);
        const Reply reply = request(HttpService::Method::Get, "/api/v1/login",
                                    {{"email", email}, {"password", password}});
        QCOMPARE(reply.status, status);
        if (status == 200) {
            // Only the presence of these fields is checked, not their values, so the fixture's
            // accounts can change without touching this test.
            const QJsonObject login = QJsonDocument::fromJson(reply.body).object();
            for (const char *key : {"user", "key", "secret", "collector", "logo"})
                QVERIFY2(login.contains(QLatin1String(key)), key);
        }
        // The request record never holds the password.
        QCOMPARE(m_server.requestsTo("/api/v1/login").last().value("password"),
                 QStringLiteral("<redacted>"));
    }

    // Both endpoints go through the same four cases: right credentials, wrong secret, no
    // credentials, wrong method. The last one sends valid credentials, so that its 405 can come
    // only from the method.
    void keyedEndpointsCheckKeyAndSecret()
    {
        for (const char *path : {"/api/v1/points", "/api/v1/projects/read"}) {
            QCOMPARE(request(HttpService::Method::Get, path, demoKeys()).status, 200);
            QCOMPARE(request(HttpService::Method::Get, path,
                             {{"key", DevServerFixture::demoKey()}, {"secret", "nope"}})
                         .status,
                     401);
            QCOMPARE(request(HttpService::Method::Get, path).status, 401);
            QCOMPARE(request(HttpService::Method::Post, path, demoKeys()).status, 405);
        }
    }

    void lockedPointsServeThemWithAncestorsAndTheirProjects()
    {
        // Collecting into a set makes the comparison independent of the order in which the server
        // lists the points. It also means that a point sent twice would go unnoticed.
        auto pointIds = [&](const QString &locked) {
            QSet<int> ids;
            const Reply reply =
                request(HttpService::Method::Get, "/api/v1/points", demoKeys(locked));
            for (const QJsonValue &p :
                 QJsonDocument::fromJson(reply.body).object().value("data").toArray())
                ids.insert(p.toObject().value("id").toInt());
            return ids;
        };
        auto projectIds = [&](const QString &locked) {
            QSet<int> ids;
            const Reply reply =
                request(HttpService::Method::Get, "/api/v1/projects/read", demoKeys(locked));
            // Unlike the points, each project is wrapped in an array of its own, with the project
            // object as first element.
            for (const QJsonValue &e :
                 QJsonDocument::fromJson(reply.body).object().value("data").toArray())
                ids.insert(e.toArray().first().toObject().value("id").toInt());
            return ids;
        };
        // Without a lock the whole tree comes back, which gives the number the restricted answers
        // are measured against.
        QCOMPARE(pointIds({}).size(), 14);
        // The chain is followed to the top: 14 has parent 13, 13 has parent 3, and 3 has parent 1.
        // The comma at the end of the list must not add a point.
        QCOMPARE(pointIds("14,"), (QSet<int>{14, 13, 3, 1}));
        // Two locked points with the same parent: 2 is included for both, and siblings that were
        // not asked for stay out.
        QCOMPARE(pointIds("9,12,"), (QSet<int>{9, 12, 2}));
        QCOMPARE(projectIds({}).size(), 12);
        // Point 9 offers the friends-and-family project, point 12 two; their parent 2 none.
        QCOMPARE(projectIds("9,12,"), (QSet<int>{102, 106, 107}));
        // Point 13 has no project of its own: its parent 3 links 101, 104 and 108, and it
        // shares the "Outpatient" tag with 104.
        QCOMPARE(projectIds("13,"), (QSet<int>{101, 104, 108}));
        // Point 14 (child of 13, no tags) inherits through 13 and 3.
        QCOMPARE(projectIds("14,"), (QSet<int>{101, 104, 108}));
        // Point 8 links 102 and 105 and shares the "Outpatient" tag with 104.
        QCOMPARE(projectIds("8,"), (QSet<int>{102, 104, 105}));
    }

    void projectsComeInTheWebApiShape()
    {
        const Reply reply = request(HttpService::Method::Get, "/api/v1/projects/read", demoKeys());
        const QJsonArray data =
            QJsonDocument::fromJson(reply.body).object().value("data").toArray();
        // Two steps down: the first entry of "data" is an array, and its first element is the
        // project.
        const QJsonObject first = data.first().toArray().first().toObject();
        QCOMPARE(first.value("id").toInt(), 101);
        QVERIFY(!first.contains("changed"));
        // Points and tags linked to a project each carry a "pivot" object that repeats the ids of
        // both sides of the link. A client can thus store the link without knowing which project
        // it was nested in.
        const QJsonObject link = first.value("points").toArray().first().toObject();
        QCOMPARE(link.value("pivot").toObject().value("project_id").toInt(), 101);
        QVERIFY(link.value("pivot").toObject().contains("point_id"));
        const QJsonObject tag = first.value("orgtags").toArray().first().toObject();
        QCOMPARE(tag.value("pivot").toObject().value("project_id").toInt(), 101);
        QCOMPARE(tag.value("pivot").toObject().value("tag_id").toInt(), 4);
    }

    void updateCheckAnswersXml()
    {
        // Only project 102 is marked, so that the two requests below show the answer depends on
        // the surveyID sent and is not the same for all projects.
        m_server.server().setProjectChanged(102, true);
        const Reply changed =
            request(HttpService::Method::Post, "/app/api/update/", {{"surveyID", "102"}});
        QVERIFY(changed.body.contains("<update>y</update>"));
        const Reply same =
            request(HttpService::Method::Post, "/app/api/update/", {{"surveyID", "101"}});
        QVERIFY(same.body.contains("<update>n</update>"));
        // init() does not reset this flag; without this line project 102 would stay marked for the
        // tests that follow.
        m_server.server().setProjectChanged(102, false);
        QCOMPARE(request(HttpService::Method::Get, "/app/api/update/").status, 405);
    }

    void uploadsAreStoredExactlyAsReceived()
    {
        // The values are picked to break careless form encoding. An unescaped "&" or "=" would
        // split the text, "+" would turn into a space and "%" would start an escape. Letters
        // outside ASCII test the UTF-8 path, and the last pair checks that an empty value is kept,
        // not dropped.
        const FormParameters sent{
            {"responses", R"([{"answer_id":1,"text":"Tea & cake + more = 100%","status":null}])"},
            {"projectid", "101"},
            {"pointid", "5"},
            {"start", "2026-12-23 09:15:00"},
            {"finish", "2026-12-23 09:16:00"},
            {"collectorid", "501"},
            {"userid", "101"},
            {"uuid", "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE"},
            {"demographicData", "Åsa,Ünal,日本,"},
            {"empty", ""}};
        const Reply first = request(HttpService::Method::Post, "/api/v1/responses", sent);
        QCOMPARE(first.status, 200);
        QCOMPARE(QJsonDocument::fromJson(first.body).object().value("status").toString(),
                 QStringLiteral("ok"));
        // Sending the same form again is answered as a duplicate but not rejected, and it is
        // stored a second time.
        const Reply again = request(HttpService::Method::Post, "/api/v1/responses", sent);
        QCOMPARE(QJsonDocument::fromJson(again.body).object().value("status").toString(),
                 QStringLiteral("duplicate"));
        const Reply wizard = request(HttpService::Method::Post, "/api/v1/appresponses",
                                     {{"appanswers", "1,2,,#1,3,,"}});
        QCOMPARE(QJsonDocument::fromJson(wizard.body).object().value("status").toString(),
                 QStringLiteral("error")); // answered 200, the body names what is missing
        QCOMPARE(wizard.status, 200);

        // Three requests, three stored uploads in order of arrival: the repeated one and the one
        // answered with an error are kept as well.
        const auto uploads = m_server.uploads();
        QCOMPARE(uploads.size(), 3);
        QCOMPARE(uploads.at(0).parameters, sent);
        // The stored body is compared byte for byte with the client's own encoding, so decoding
        // and encoding again on the server would be noticed even if the parameters still matched.
        QCOMPARE(uploads.at(0).body, HttpService::encodeForm(sent));
        QVERIFY(!uploads.at(0).duplicate);
        QVERIFY(uploads.at(1).duplicate);
        QCOMPARE(uploads.at(2).path, QStringLiteral("/api/v1/appresponses"));
        QVERIFY(!uploads.at(2).duplicate);
    }

    // Stores one upload with a first server, destroys that server and starts a second one on the
    // same data directory. What the second one lists can then only have come from disk.
    void uploadStoreOutlivesTheServer()
    {
        QTemporaryDir data;
        const QString certificates = DevServerFixture::certificateDirectory();
        DevServer::Options options;
        options.dataDirectory = data.path();
        // The certificate of the shared fixture is reused because m_manager was created for that
        // fixture and has to accept this server too.
        options.certificateFile = QDir(certificates).filePath("server.pem");
        options.keyFile = QDir(certificates).filePath("server.key");
        {
            // The inner scope ends the first server's life before the second one opens the
            // directory. The HttpService is declared after the server and is therefore destroyed
            // before it.
            DevServer server;
            QString error;
            QVERIFY2(server.start(options, &error), qPrintable(error));
            HttpService upload(HttpService::Method::Post, m_manager,
                               Settings::endpoint(server.baseUrl(), "/api/v1/responses"));
            QSignalSpy result(&upload, &HttpService::result);
            upload.send({{"uuid", "X"}});
            // The upload must have been answered before the scope closes, or there might be
            // nothing on disk to find.
            QVERIFY(result.wait());
        }
        DevServer again;
        QVERIFY(again.start(options));
        QCOMPARE(again.uploads().size(), 1);
        QCOMPARE(again.uploads().first().value("uuid"), QStringLiteral("X"));
    }

    // Works on FaultInjection directly, without a server. take() says whether a rule applies to a
    // request and uses up one of its counts when it does.
    void faultRulesCountPathParameterAndFraction()
    {
        FaultInjection faults;
        FaultRule twice;
        twice.path = "/a";
        twice.count = 2;
        faults.add(twice);
        // A path that does not match costs nothing: the rule still has both of its hits for "/a"
        // afterwards, and the third request there finds it spent.
        QVERIFY(faults.take("/b") == std::nullopt);
        QVERIFY(faults.take("/a").has_value());
        QVERIFY(faults.take("/a").has_value());
        QVERIFY(!faults.take("/a").has_value());

        FaultRule one;
        // The asterisk matches any path, which leaves the parameter to decide: "U1" passes
        // untouched and "U2" is hit.
        one.path = "*";
        one.parameterName = "uuid";
        one.parameterValue = "U2";
        faults.add(one);
        QVERIFY(!faults.take("/x", {{"uuid", "U1"}}).has_value());
        QVERIFY(faults.take("/x", {{"uuid", "U2"}}).has_value());
        faults.clear();

        // With no path set, the rule applies to "/any" as well, so only the fraction decides here.
        FaultRule half;
        half.fraction = 0.5;
        faults.add(half);
        // A rule fires when the draw is below its fraction: 0.1 and 0.49 hit, 0.7 misses, and 0.5
        // misses too because the limit itself is excluded. Each take() uses one draw, so four
        // calls empty the list exactly.
        QList<double> draws{0.1, 0.7, 0.49, 0.5};
        faults.setRandomSource([&] { return draws.takeFirst(); });
        QList<bool> hit;
        for (int i = 0; i < 4; ++i)
            hit << faults.take("/any").has_value();
        QCOMPARE(hit, (QList<bool>{true, false, true, false}));
    }

    void faultRuleFromJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::newRow("status") << QByteArray(R"({"kind":"status","status":503,"count":2})")
                                << true;
        QTest::newRow("delay") << QByteArray(R"({"kind":"delay","delayMs":10,"fraction":0.3})")
                               << true;
        QTest::newRow("hang") << QByteArray(R"({"kind":"hang","path":"/x"})") << true;
        QTest::newRow("drip") << QByteArray(R"({"kind":"drip","delayMs":50})") << true;
        QTest::newRow("endless") << QByteArray(R"({"kind":"endless"})") << true;
        QTest::newRow("chunked") << QByteArray(R"({"kind":"chunked","path":"/x"})") << true;
        QTest::newRow("hold") << QByteArray(R"({"kind":"hold","path":"/x","count":1})") << true;
        // From here on the rows must be refused: an unknown kind, a number that is no HTTP status,
        // a fraction above 1, and a count of zero, which would be a rule that never fires.
        QTest::newRow("unknown kind") << QByteArray(R"({"kind":"explode"})") << false;
        QTest::newRow("bad status") << QByteArray(R"({"kind":"status","status":42})") << false;
        QTest::newRow("bad fraction") << QByteArray(R"({"kind":"drop","fraction":2})") << false;
        QTest::newRow("zero count") << QByteArray(R"({"kind":"drop","count":0})") << false;
    }

    void faultRuleFromJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        QString error;
        const auto rule = FaultRule::fromJson(QJsonDocument::fromJson(json).object(), &error);
        QCOMPARE(rule.has_value(), valid);
        // The two ways of reporting must agree: a rule leaves the error empty, and a refusal
        // always fills it.
        QCOMPARE(error.isEmpty(), valid);
        // A round trip through JSON must lose nothing. The comparison is made on the JSON form, so
        // a field that toJson() leaves out would not be noticed.
        if (rule)
            QCOMPARE(FaultRule::fromJson(rule->toJson())->toJson(), rule->toJson());
    }

    // Keeps one answer back while another request completes, then releases it and checks that the
    // client gets the normal answer, only later.
    void heldAnswerGoesOutWhenReleased()
    {
        FaultRule hold;
        hold.kind = FaultRule::Kind::Hold;
        hold.path = "/api/v1/points";
        hold.count = 1;
        m_server.addFault(hold);
        // request() would block on the held answer for its full 30 seconds, so this test starts
        // its requests without waiting and watches them with spies.
        const auto start = [this](const QString &path) {
            return HttpService::startRequest(m_manager, HttpService::Method::Get,
                                             Settings::endpoint(m_server.baseUrl(), path),
                                             demoKeys());
        };
        QNetworkReply *held = start("/api/v1/points");
        QNetworkReply *other = start("/api/v1/projects/read");
        QSignalSpy heldDone(held, &QNetworkReply::finished);
        QSignalSpy otherDone(other, &QNetworkReply::finished);
        QVERIFY(otherDone.wait(30000));
        // Retried because the two requests run side by side: the other one may be answered before
        // the server has even received this one.
        QTRY_COMPARE(m_server.server().heldCount("/api/v1/points"), 1);
        QCOMPARE(m_server.server().heldCount("/api/v1/projects/read"), 0);
        QCOMPARE(heldDone.count(), 0);

        m_server.server().releaseHeld("/api/v1/projects/read"); // nothing held there
        QCOMPARE(m_server.server().heldCount(), 1);
        // Without a path, everything held is released, whatever it was asked for.
        m_server.server().releaseHeld();
        QVERIFY(heldDone.wait(30000));
        QCOMPARE(held->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QVERIFY(QJsonDocument::fromJson(held->readAll()).isObject());
        QCOMPARE(m_server.server().heldCount(), 0);
        held->deleteLater();
        other->deleteLater();
    }

    void controlEndpointSetsFaults()
    {
        Reply added = raw("POST", "/_devserver/faults",
                          R"({"kind":"status","status":418,"path":"/api/v1/login","count":1})");
        QCOMPARE(added.status, 200);
        // The rule's single count is spent on the first login. The second reaches the normal check
        // and fails with 401 because no credentials are sent.
        QCOMPARE(request(HttpService::Method::Get, "/api/v1/login").status, 418);
        QCOMPARE(request(HttpService::Method::Get, "/api/v1/login").status, 401);
        QCOMPARE(raw("POST", "/_devserver/faults", R"({"kind":"nope"})").status, 400);
        // Neither path nor count is given, so this rule hits every path it may apply to and lasts
        // until it is deleted.
        raw("POST", "/_devserver/faults", R"({"kind":"status","status":500})");
        QCOMPARE(request(HttpService::Method::Get, "/api/v1/points").status, 500);
        // The control endpoint is never subject to the faults it sets.
        QCOMPARE(raw("DELETE", "/_devserver/faults").status, 200);
        // 401 is the ordinary answer to a request without keys, which shows that the rule with
        // status 500 is gone.
        QCOMPARE(request(HttpService::Method::Get, "/api/v1/points").status, 401);
        request(HttpService::Method::Post, "/api/v1/responses", {{"uuid", "C1"}});
        const Reply listed = raw("GET", "/_devserver/uploads");
        QCOMPARE(QJsonDocument::fromJson(listed.body).object().value("uploads").toArray().size(),
                 1);
    }

    void generatedCertificateIsForLoopbackAndSignedByTheCa()
    {
        const QString directory = DevServerFixture::certificateDirectory();
        QFile server(QDir(directory).filePath("server.pem"));
        QFile ca(QDir(directory).filePath("ca.pem"));
        QVERIFY(server.open(QIODevice::ReadOnly) && ca.open(QIODevice::ReadOnly));
        // Each file has to hold exactly one certificate for the size to be 2. Index 0 is then the
        // server's and index 1 the CA's.
        const QList<QSslCertificate> chain =
            QSslCertificate::fromData(server.readAll()) + QSslCertificate::fromData(ca.readAll());
        QCOMPARE(chain.size(), 2);
        // This compares names only. That the signature holds is shown by the TLS connections
        // further down, which the manager would otherwise refuse.
        QCOMPARE(chain.at(0).issuerInfo(QSslCertificate::CommonName),
                 chain.at(1).subjectInfo(QSslCertificate::CommonName));
        const auto names = chain.at(0).subjectAlternativeNames();
        QVERIFY(names.values(QSsl::DnsEntry).contains("localhost"));
        QVERIFY(names.values(QSsl::IpAddressEntry).contains("127.0.0.1"));
        // Trusted, through the CA file, under both names.
        for (const char *host : {"localhost", "127.0.0.1"}) {
            // Only the host is replaced; the port stays that of the running server, so both names
            // reach the same service.
            QUrl url = m_server.baseUrl();
            url.setHost(QLatin1String(host));
            url.setPath("/img/pollen-demo.png");
            QNetworkReply *reply = m_manager->get(QNetworkRequest(url));
            QSignalSpy finished(reply, &QNetworkReply::finished);
            QVERIFY(finished.wait());
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            reply->deleteLater();
        }
        const auto keyPermissions = QFile::permissions(QDir(directory).filePath("server.key"));
        // Group and others must not be able to read the private key. For the directory the next
        // check looks at others only, who may neither list nor enter it.
        QVERIFY(!(keyPermissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));
        const auto directoryPermissions = QFile::permissions(directory);
        QVERIFY(!(directoryPermissions & (QFileDevice::ReadOther | QFileDevice::ExeOther)));
        // Only what the service and the client need is left behind.
        QCOMPARE(QDir(directory).entryList(QDir::Files),
                 (QStringList{"ca.key", "ca.pem", "server.key", "server.pem"}));
    }

    void unknownPathIs404()
    {
        QCOMPARE(request(HttpService::Method::Get, "/api/v2/nothing").status, 404);
    }

    void cannedAnswerReplacesTheFixture()
    {
        // The request below carries no keys and still gets 202: a canned answer comes before the
        // credential check, and body and status are sent as given.
        m_server.server().setCannedAnswer("/api/v1/points", "{\"data\":{}}", 202);
        const Reply reply = request(HttpService::Method::Get, "/api/v1/points");
        QCOMPARE(reply.status, 202);
        QCOMPARE(reply.body, QByteArray("{\"data\":{}}"));
        // An empty body with status 0 removes the canned answer. init() does not do this, so
        // leaving it in place would spoil later tests that use the same path.
        m_server.server().setCannedAnswer("/api/v1/points", {}, 0);
        QCOMPARE(request(HttpService::Method::Get, "/api/v1/points").status, 401);
    }
};

// No window is opened, and QImage can decode without a GUI application, so the test runs on
// machines that have no display.
QTEST_GUILESS_MAIN(TestDevServer)
#include "tst_devserver.moc"
