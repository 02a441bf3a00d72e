// The web API clients against the reference service over real HTTPS: what each result stores
// before the screen's handler runs, and what a fault or a malformed body leaves alone.

#include "classes/CreateSQLiteTables.h"
#include "classes/SQLiteFunctions.h"
#include "classes/StorageDirectory.h"
#include "DevServerFixture.h"
#include "services/ApiParameters.h"
#include "services/GetPointsService.h"
#include "services/GetProjectsService.h"
#include "services/LoginService.h"
#include "services/NetworkAccess.h"
#include "services/UpdateProjectService.h"
#include "ServiceWait.h"
#include "StoreProbe.h"
#include "StoreTestCase.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// The services write to this file name and the checks read from it, so both sides must be given
// the same one.
const QString db = QStringLiteral("pollen.db");

// Counts the rows of a table itself. The reading functions can return fewer:
// projectsFromTheFixture finds 12 rows in Project while readProjects lists nine.
qint64 rowsIn(const QString &table)
{
    return StoreProbe::count(db, table);
}

} // namespace

// Tests share one running server and one network manager, but each makes its own service object.
// The usual order is to set databaseFileName, send, wait for the outcome and then read the store.
// A canned answer has to be in place before the send it is meant for.
class TestApiServices : public StoreTestCase
{
    Q_OBJECT

private:
    DevServerFixture m_server;
    // Null until initTestCase has started the server. Services keep a plain pointer to it, except
    // the one in serviceWithoutManagerFaults, which is built without a manager.
    SecureNetworkAccessManager *m_manager = nullptr;

    // Gives the parameters that the points and projects requests share. Leaving out the argument
    // means no locked points, which asks for the whole structure.
    FormParameters demoKeys(const std::optional<QList<qint32>> &locked = std::nullopt) const
    {
        return ApiParameters::keyAndPoints(DevServerFixture::demoKey(),
                                           DevServerFixture::demoSecret(), locked);
    }

private slots:
    void initTestCase()
    {
        // QVERIFY2 returns from this function on failure, so no manager is made for a server that
        // is not running. Qt Test then skips the test functions.
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        m_manager = m_server.createManager(this);
    }

    void init()
    {
        // Qt Test calls this init before every test function and every data row. It takes the
        // place of the base class's init, which therefore has to be called by hand.
        StoreTestCase::init();
        // The server outlives the single test, and so would its canned answers, faults and request
        // log. Without these three calls a canned body could answer a later test, and the checks
        // for exactly one request would count older ones.
        m_server.server().clearCannedAnswers();
        m_server.clearFaults();
        m_server.server().clearRequests();
    }

    void signInAcceptedStoresKeysBeforeTheScreenHandler()
    {
        LoginService login(m_manager, m_server.settings());
        login.databaseFileName = db;
        std::optional<KeyData> seenByScreen;
        // The store is read inside the handler, not after the wait. If the service emitted result
        // first and saved the keys afterwards, seenByScreen would stay empty and the test would
        // fail.
        connect(&login, &HttpService::result, this,
                [&] { seenByScreen = SQLiteFunctions::getKeys(db); });
        login.send(
            ApiParameters::login(DevServerFixture::demoEmail(), DevServerFixture::demoPassword()));
        const ServiceOutcome outcome = waitForOutcome(login);
        QVERIFY(outcome.result);
        // A failed QVERIFY leaves the function, so the lines below never dereference an empty
        // optional.
        QVERIFY(seenByScreen.has_value());
        QCOMPARE(seenByScreen->key, DevServerFixture::demoKey());
        QCOMPARE(seenByScreen->secret, DevServerFixture::demoSecret());
        QCOMPARE(seenByScreen->user, 101);
        QCOMPARE(seenByScreen->collector, 501);
        QCOMPARE(seenByScreen->logo, QStringLiteral("pollen-demo"));
        // The request went out as GET with the two typed parameters.
        const auto requests = m_server.requestsTo(LoginService::path);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QStringLiteral("GET"));
        QCOMPARE(requests.first().value(QStringLiteral("email")), DevServerFixture::demoEmail());
    }

    void signInRefusedIs401AndStoresNothing()
    {
        LoginService login(m_manager, m_server.settings());
        login.databaseFileName = db;
        login.send(ApiParameters::login(DevServerFixture::demoEmail(), QStringLiteral("wrong")));
        const ServiceOutcome outcome = waitForOutcome(login);
        QVERIFY(outcome.ended);
        QVERIFY(!outcome.result);
        QCOMPARE(outcome.httpStatus, 401);
        // Holds only because the store has no keys when the test starts; a refused sign-in must
        // not add any.
        QVERIFY(!SQLiteFunctions::getKeys(db).has_value());
    }

    void loginResultWithoutUsableKeysStoresNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        // In each row the answer lacks a usable pair of key and secret: one is empty, missing or
        // null, or the body is not a JSON object at all.
        QTest::newRow("empty secret")
            << QByteArray(R"({"user":7,"key":"k1","secret":"","collector":3,"logo":"l"})");
        QTest::newRow("no key") << QByteArray(R"({"user":7,"secret":"s1","collector":3})");
        QTest::newRow("null secret")
            << QByteArray(R"({"user":7,"key":"k1","secret":null,"collector":3})");
        QTest::newRow("not JSON") << QByteArray("<html>portal</html>");
        // The list's element has both a key and a secret, so this row shows that they are taken
        // from a top-level object only.
        QTest::newRow("JSON list") << QByteArray(R"([{"key":"k1","secret":"s1"}])");
    }

    void loginResultWithoutUsableKeysStoresNothing()
    {
        QFETCH(QByteArray, body);
        // The canned body replaces the service's own answer, so the account sent below need not
        // exist.
        m_server.server().setCannedAnswer(LoginService::path, body);
        LoginService login(m_manager, m_server.settings());
        login.databaseFileName = db;
        login.send(ApiParameters::login(QStringLiteral("a@b.example"), QStringLiteral("pw")));
        const ServiceOutcome outcome = waitForOutcome(login);
        QVERIFY(outcome.result); // a result for the screen, which then finds no keys
        QVERIFY(!SQLiteFunctions::getKeys(db).has_value());
    }

    void pointsReplaceTheStoredStructure()
    {
        GetPointsService points(m_manager, m_server.settings());
        points.databaseFileName = db;
        points.send(demoKeys());
        QVERIFY(waitForOutcome(points).result);
        // With no points locked the whole structure arrives. The 14 rows are the starting point
        // for the replacement below.
        QCOMPARE(rowsIn(QStringLiteral("Points")), 14);
        const qint64 tagRows = rowsIn(QStringLiteral("PointTags"));
        QVERIFY(tagRows > 0);

        // Locked to 13 and 7: those, and their ancestors 3 and 1.
        points.send(demoKeys(QList<qint32>{13, 7}));
        QVERIFY(waitForOutcome(points).result);
        QSet<qint32> stored;
        for (const auto &row : SQLiteFunctions::readPointStructure(db))
            stored.insert(row.value(QStringLiteral("point_id")).toInt());
        // The comparison is exact, so the other ten of the 14 points must be gone: a new answer
        // replaces the old rows and does not add to them. Being a set, it ignores the order of the
        // rows.
        QCOMPARE(stored, (QSet<qint32>{1, 3, 7, 13}));
    }

    void pointsParameterListsLockedPointsOrIsLeftOut_data()
    {
        QTest::addColumn<std::optional<QList<qint32>>>("locked");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("value");
        // Every id is followed by a comma, the last one too, so 12 and 34 become "12,34," and a
        // single 5 becomes "5,".
        QTest::newRow("two locked") << std::optional<QList<qint32>>(QList<qint32>{12, 34}) << true
                                    << QStringLiteral("12,34,");
        QTest::newRow("one locked")
            << std::optional<QList<qint32>>(QList<qint32>{5}) << true << QStringLiteral("5,");
        // An empty list and an absent one must give the same request, with no points parameter in
        // it, not one with a blank value.
        QTest::newRow("none locked")
            << std::optional<QList<qint32>>(QList<qint32>{}) << false << QString();
        QTest::newRow("absent") << std::optional<QList<qint32>>() << false << QString();
    }

    void pointsParameterListsLockedPointsOrIsLeftOut()
    {
        QFETCH(std::optional<QList<qint32>>, locked);
        QFETCH(bool, sent);
        QFETCH(QString, value);
        GetProjectsService projects(m_manager, m_server.settings());
        GetPointsService points(m_manager, m_server.settings());
        projects.databaseFileName = points.databaseFileName = db;
        projects.send(demoKeys(locked));
        points.send(demoKeys(locked));
        // Both requests are under way at once, so the wait is for the sum of their pending counts
        // to reach zero. Waiting for one service would not show that the other had finished.
        QVERIFY(
            waitUntil([&] { return projects.pendingRequests() + points.pendingRequests() == 0; }));
        for (const QString &path : {GetProjectsService::path, GetPointsService::path}) {
            const auto requests = m_server.requestsTo(path);
            QCOMPARE(requests.size(), 1);
            QCOMPARE(requests.first().has(QStringLiteral("points")), sent);
            // QCOMPARE treats a null QString and an empty one as equal, so this line cannot tell a
            // missing parameter from a blank one. The check of has() above does that.
            QCOMPARE(requests.first().value(QStringLiteral("points")), value);
            QVERIFY(requests.first().has(QStringLiteral("key")));
            QVERIFY(requests.first().has(QStringLiteral("secret")));
        }
    }

    void pointsDataMayBeAnObjectOfMembers()
    {
        // Here data is an object, and the values of its members are taken as the points. The
        // second point has no tags member and must be stored all the same.
        m_server.server().setCannedAnswer(GetPointsService::path, R"({"data":{
            "a":{"parent_id":0,"id":40,"name":"North Wing","tags":[{"pivot":{"point_id":40,"tag_id":9}}]},
            "b":{"parent_id":40,"id":41,"name":"North Wing Ward 1"}}})");
        GetPointsService points(m_manager, m_server.settings());
        points.databaseFileName = db;
        points.send(demoKeys());
        QVERIFY(waitForOutcome(points).result);
        const auto rows = SQLiteFunctions::readPointStructure(db);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).value(QStringLiteral("point_name")).toString(),
                 QStringLiteral("North Wing"));
        QCOMPARE(rows.at(1).value(QStringLiteral("parent_id")).toInt(), 40);
        const auto tags = SQLiteFunctions::readPointTagStructure(db, 40);
        QCOMPARE(tags.size(), 1);
        QCOMPARE(tags.first().value(QStringLiteral("tag_id")).toInt(), 9);
    }

    void pointsMalformedOrFaultChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("not JSON") << QByteArray("not json") << 200;
        QTest::newRow("no data") << QByteArray(R"({"error":"later"})") << 200;
        QTest::newRow("data is text") << QByteArray(R"({"data":"none"})") << 200;
        // With status 200 this body would be a valid answer and empty the structure, as
        // emptyPointsDataEmptiesTheStructure shows. In this row and the next, only the status
        // keeps the stored rows.
        QTest::newRow("fault 500") << QByteArray(R"({"data":[]})") << 500;
        QTest::newRow("refused 401") << QByteArray(R"({"data":[]})") << 401;
    }

    void pointsMalformedOrFaultChangeNothing()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        GetPointsService points(m_manager, m_server.settings());
        points.databaseFileName = db;
        // Fills the store first, so that there is something a bad answer could destroy.
        points.send(demoKeys());
        QVERIFY(waitForOutcome(points).result);
        const qint64 before = rowsIn(QStringLiteral("Points"));
        QCOMPARE(before, 14);

        m_server.server().setCannedAnswer(GetPointsService::path, body, status);
        points.send(demoKeys());
        const ServiceOutcome outcome = waitForOutcome(points);
        // Whether a request ends in a result or a fault follows the HTTP status, not the body:
        // even "not json" with status 200 is a result, though nothing is stored from it.
        QCOMPARE(outcome.result, status == 200);
        if (!outcome.result)
            QCOMPARE(outcome.httpStatus, status);
        QCOMPARE(rowsIn(QStringLiteral("Points")), before);
    }

    void emptyPointsDataEmptiesTheStructure()
    {
        GetPointsService points(m_manager, m_server.settings());
        points.databaseFileName = db;
        points.send(demoKeys());
        QVERIFY(waitForOutcome(points).result);
        // An empty list is a real answer meaning no points, unlike a body without data, which
        // leaves the rows alone. The tags have to go together with the points.
        m_server.server().setCannedAnswer(GetPointsService::path, R"({"data":[]})");
        points.send(demoKeys());
        QVERIFY(waitForOutcome(points).result);
        QCOMPARE(rowsIn(QStringLiteral("Points")), 0);
        QCOMPARE(rowsIn(QStringLiteral("PointTags")), 0);
    }

    void projectsFromTheFixture()
    {
        GetProjectsService projects(m_manager, m_server.settings());
        projects.databaseFileName = db;
        projects.send(demoKeys());
        QVERIFY(waitForOutcome(projects).result);
        QStringList names;
        for (const ProjectPtr &project : SQLiteFunctions::readProjects(db))
            names << project->name();
        // Hidden, archived and unnamed projects are stored but not listed.
        QCOMPARE(names, (QStringList{"Choices, lists and scales", "Friends and family test",
                                     "Patient experience", "Question type check", "Quick feedback",
                                     "Reception kiosk", "Visitor registration",
                                     "Ward cleanliness audit", "Words, pictures and dates"}));
        // Nine names are listed above, so three of the 12 stored projects are held back when
        // reading, not when storing.
        QCOMPARE(rowsIn(QStringLiteral("Project")), 12);
        const ProjectPackagePtr package = SQLiteFunctions::readProjectQuestions(101, db);
        // The package is a pointer, so it is checked before the next line uses it.
        QVERIFY(package);
        QCOMPARE(package->questionArray().size(), 14);
    }

    void projectsResultEdgeCases()
    {
        // An element without its project, one that is not a list, a project listed twice and
        // one with "orgtags": [] (plus a data object's member order kept).
        m_server.server().setCannedAnswer(GetProjectsService::path, R"({"data":[
            [],
            {"id":1},
            [{"id":301,"type":"survey","name":"Twice","title":"T","intro":"I","end_title":"E",
              "outro":"O","status":"Live","points":[{"pivot":{"point_id":3,"project_id":301}}],
              "orgtags":[{"pivot":{"project_id":301,"tag_id":4}}],
              "questions":[{"id":9001,"type":"mc","text":"Q","order":1,"status":"","required":true,
                "answers":[{"id":9101,"question_id":9001,"text":"A","score":1,"skip_value":0,"status":""}]}]}],
            [{"id":301,"type":"survey","name":"Twice","title":"T","intro":"I","end_title":"E",
              "outro":"O","status":"Live","points":[{"pivot":{"point_id":3,"project_id":301}}],
              "orgtags":[{"pivot":{"project_id":301,"tag_id":4}}]}, "ignored"],
            [{"id":302,"type":"survey","name":"No tags","title":"T","intro":"I","end_title":"E",
              "outro":"O","status":"Live","orgtags":[],
              "points":[{"pivot":{"point_id":5,"project_id":302}},{"pivot":{"point_id":6,"project_id":302}}]}]
        ]})");
        GetProjectsService projects(m_manager, m_server.settings());
        projects.databaseFileName = db;
        projects.send(demoKeys());
        QVERIFY(waitForOutcome(projects).result);

        QStringList names;
        for (const ProjectPtr &project : SQLiteFunctions::readProjects(db))
            names << project->name();
        // Five elements arrive and three rows are listed. The first two hold no project list to
        // read. Project 301 comes twice and is kept twice, as ids are not merged, and the text
        // after its second copy is passed over. "No tags" arrives last but is listed first, so the
        // order is not that of the answer.
        QCOMPARE(names, (QStringList{"No tags", "Twice", "Twice"}));
        // Only the links of 302 are counted, because project 301 has point links of its own in the
        // same table.
        int linksOf302 = 0;
        for (const auto &row : SQLiteFunctions::readPointProjectStructure(db))
            linksOf302 += row.value(QStringLiteral("project_id")).toInt() == 302 ? 1 : 0;
        QCOMPARE(linksOf302, 2);
        for (const auto &row : SQLiteFunctions::readProjectTagStructure(db))
            QCOMPARE(row.value(QStringLiteral("project_id")).toInt(), 301);
        // The loop above passes without checking anything when there are no rows, so this line
        // makes sure that the tags of 301 were stored.
        QVERIFY(!SQLiteFunctions::readProjectTagStructure(db).isEmpty());
    }

    void projectsMalformedOrFaultChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("not JSON") << QByteArray("{\"data\":[") << 200;
        QTest::newRow("no data") << QByteArray("{}") << 200;
        // The body is well formed, so the status alone marks this answer as a failure.
        QTest::newRow("fault 503") << QByteArray("{\"data\":[]}") << 503;
    }

    void projectsMalformedOrFaultChangeNothing()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        GetProjectsService projects(m_manager, m_server.settings());
        projects.databaseFileName = db;
        projects.send(demoKeys());
        QVERIFY(waitForOutcome(projects).result);
        const qint64 before = rowsIn(QStringLiteral("Project"));
        // If the table were empty here, the final comparison would pass without proving anything.
        QVERIFY(before > 0);
        m_server.server().setCannedAnswer(GetProjectsService::path, body, status);
        projects.send(demoKeys());
        QCOMPARE(waitForOutcome(projects).result, status == 200);
        QCOMPARE(rowsIn(QStringLiteral("Project")), before);
    }

    void wrongKeysAre401()
    {
        GetProjectsService projects(m_manager, m_server.settings());
        projects.databaseFileName = db;
        // No canned answer is set, so the service itself judges the keys and refuses them.
        projects.send(ApiParameters::keyAndPoints(QStringLiteral("k"), QStringLiteral("s"), {}));
        const ServiceOutcome outcome = waitForOutcome(projects);
        QVERIFY(!outcome.result);
        QCOMPARE(outcome.httpStatus, 401);
    }

    void updateCheck_data()
    {
        QTest::addColumn<QByteArray>("canned");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("update");
        // An empty body means that no canned answer is set: the service then answers for itself,
        // from the changed mark that the test puts on project 101.
        QTest::newRow("fixture marks it changed") << QByteArray() << 200 << true << true;
        QTest::newRow("fixture: unchanged") << QByteArray() << 200 << false << false;
        // Plain text that is not XML counts as well, if it is exactly "y".
        QTest::newRow("bare y") << QByteArray("y") << 200 << false << true;
        QTest::newRow("element y") << QByteArray("<result>y</result>") << 200 << false << true;
        // The XML declaration and the white space around the letter must not matter.
        QTest::newRow("padded y") << QByteArray("<?xml version=\"1.0\"?>\n<r>\n y\n</r>\n") << 200
                                  << false << true;
        // The match is exact: case counts, and in the next row "yes" is not accepted for its first
        // letter.
        QTest::newRow("Y upper case") << QByteArray("<r>Y</r>") << 200 << false << false;
        QTest::newRow("yes") << QByteArray("<r>yes</r>") << 200 << false << false;
        QTest::newRow("n") << QByteArray("<r>n</r>") << 200 << false << false;
        // The "y" can be read, but the closing tag does not match, so the document is broken and
        // means no update.
        QTest::newRow("broken XML") << QByteArray("<r>y</x>") << 200 << false << false;
        // The body says "y" in both fault rows, so these show that a failed request never reports
        // an update.
        QTest::newRow("fault 500") << QByteArray("<r>y</r>") << 500 << false << false;
        QTest::newRow("fault 404") << QByteArray("y") << 404 << false << false;
    }

    void updateCheck()
    {
        QFETCH(QByteArray, canned);
        QFETCH(int, status);
        QFETCH(bool, changed);
        QFETCH(bool, update);
        m_server.server().setProjectChanged(101, changed);
        if (!canned.isEmpty())
            m_server.server().setCannedAnswer(UpdateProjectService::path, canned, status,
                                              "application/xml");
        UpdateProjectService check(m_manager, m_server.settings());
        check.update = !update; // the answer must set it either way
        // Starts at the wrong value, so the check below also fails if neither handler runs.
        bool flagSeenByScreen = !update;
        // Both signals are watched, because the flag has to be settled before the screen's handler
        // runs on a fault too, not only on a result.
        connect(&check, &HttpService::result, this, [&] { flagSeenByScreen = check.update; });
        connect(&check, &HttpService::fault, this, [&] { flagSeenByScreen = check.update; });
        check.send(ApiParameters::updateCheck(101));
        const ServiceOutcome outcome = waitForOutcome(check);
        QVERIFY(outcome.ended);
        QCOMPARE(outcome.result, status == 200);
        QCOMPARE(check.update, update);
        QCOMPARE(flagSeenByScreen, update);
        const auto requests = m_server.requestsTo(UpdateProjectService::path);
        // The rows with a fault pass through here as well, so a failed check must not have been
        // sent a second time.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QStringLiteral("POST"));
        QCOMPARE(requests.first().value(QStringLiteral("surveyID")), QStringLiteral("101"));
        // The mark lives in the shared server and init has no call that clears it, so it is taken
        // off here.
        m_server.server().setProjectChanged(101, false);
    }

    void serviceWithoutManagerFaults()
    {
        // Built with neither manager nor settings, so there is nothing to send the request
        // through. It must still end in a fault, or a waiting screen would never hear back.
        LoginService login;
        login.send(ApiParameters::login(QStringLiteral("a"), QStringLiteral("b")));
        const ServiceOutcome outcome = waitForOutcome(login);
        // Tells a reported fault from no answer at all; the two checks below could hold in both
        // cases.
        QVERIFY(outcome.ended);
        QVERIFY(!outcome.result);
        // Zero, because no HTTP answer was ever received.
        QCOMPARE(outcome.httpStatus, 0);
    }
};

// Creates a QCoreApplication, which gives the network code its event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestApiServices)
#include "tst_apiservices.moc"
