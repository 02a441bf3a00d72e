// The set-up wizard's synchronisation, status display, quick project refresh, hidden reset and
// app update screen, against the reference web service over HTTPS and a real store.

#include "LogInTestSupport.h"

#include "classes/KeyVault.h"
#include "classes/ObjectToFile.h"
#include "classes/StorageDirectory.h"

#include <QDir>
#include <QFile>
#include <QtQml/QQmlExtensionPlugin>

// Drives the wizard's LogIn object from outside, as a user would: each test builds its own
// Harness, puts data in the store and faults in the server, starts the wizard, then taps controls
// or calls sync_handler. After waitIdle has let the requests finish, it compares visible controls,
// the database, files on disk and the requests the server recorded. Order matters throughout,
// since stored responses have to exist before the wizard starts and a fault has to be set before
// the synchronisation it is meant to hit. Checks placed before waitIdle look at the state while
// requests are still under way.
Q_IMPORT_QML_PLUGIN(PollenPlugin)

using namespace wizardtest;

// Qt Test runs the private slots in the order declared and pairs a test with its rows by name
// alone, so lastUpdate_data feeds lastUpdate; rename both together. A test with rows runs once for
// each row and so gets a fresh Harness each time.
class TestLogInSync : public QObject
{
    Q_OBJECT

private slots:
    void statusFaces_data();
    void statusFaces();
    void nothingStoredEnablesAtOnce();
    void storedResponsesAreUploaded();
    void failedUploadKeepsTheRest();
    void refusedResponseIsShownAndTheRestGo();
    void pointsParameter_data();
    void pointsParameter();
    void lastUpdate_data();
    void lastUpdate();
    void malformedAnswerCountsAsFailure_data();
    void malformedAnswerCountsAsFailure();
    void loadingNotice();
    void headerTaps();
    void headerTapsWhileDisabled();
    void resetRemovesEverything();
    void resetAsksFirst();
    void resetDropsAnswersInFlight();
    void quickRefresh_data();
    void quickRefresh();
    void updateScreen_data();
    void updateScreen();
    void exitQuits();
};

// The offline face is expected only when the download failed and nothing is stored. With responses
// waiting, the sync face and the waiting count take its place although the server is just as
// unreachable.
void TestLogInSync::statusFaces_data()
{
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("sync");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("waiting");

    QTest::newRow("download succeeded, nothing stored") << true << 0 << true << false << false;
    QTest::newRow("download failed, nothing stored") << false << 0 << false << true << false;
    QTest::newRow("download failed, responses stored") << false << 2 << true << false << true;
}

void TestLogInSync::statusFaces()
{
    QFETCH(bool, serverUp);
    QFETCH(int, stored);
    QFETCH(bool, sync);
    QFETCH(bool, offline);
    QFETCH(bool, waiting);

    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    // Saved before the wizard starts, because numberCompletedInt is compared straight after
    // startOrdinary, before any synchronisation. The ids differ (u0, u1), so the two rows count as
    // separate responses.
    for (int i = 0; i < stored; ++i)
        SQLiteFunctions::saveToDB(storedResponse(QStringLiteral("u%1").arg(i)), db);
    h.startOrdinary(QList<qint32>{2, 3});
    QCOMPARE(h.login->numberCompletedInt, stored);
    // The pattern covers every path, not just the downloads: in the row with two stored responses
    // the upload has to fail as well, or the count checked below would no longer be 2.
    if (!serverUp)
        h.server.addFault(failing(QStringLiteral("*"), 503));
    h.login->sync_handler(QStringLiteral("go"));
    QVERIFY(h.waitIdle());

    LogIn &login = *h.login;
    QVERIFY(login.statusPanel()->isVisible());
    QCOMPARE(login.sync()->isVisible(), sync);
    QCOMPARE(login.offline()->isVisible(), offline);
    QCOMPARE(login.numberCompletedGroup()->isVisible(), waiting);
    QVERIFY(!login.online()->isVisible());
    QVERIFY(!login.loadingalert()->isVisible());
    QVERIFY(login.isEnabled());
    QCOMPARE(login.numberCompletedInt, stored);
    // The literal 2 matches the one row that expects the waiting group, which stores two
    // responses.
    if (waiting)
        QCOMPARE(login.numberCompleted()->text(), QStringLiteral("2 responses waiting to be sent"));
    // Either way the areas come from the store and the area step is shown.
    QCOMPARE(login.pointList()->labels(), (QStringList{"Clinic", "Ward 3"}));
    // The offline face doubles as the retry control. Either a disabled screen or the loading
    // notice counts as proof that a new attempt began, and that attempt is waited out before the
    // harness goes away.
    if (offline) {
        login.offline()->tap();
        QVERIFY(!login.isEnabled() || login.loadingalert()->isVisible());
        QVERIFY(h.waitIdle());
    }
}

// With no upload to wait for, the tap leaves the screen enabled while the downloads are still
// running. The same tap clears the search text, so the list goes back to all 6 stored areas
// instead of those matching "ward".
void TestLogInSync::nothingStoredEnablesAtOnce()
{
    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    h.startOrdinary(std::nullopt);
    h.login->search()->type(QStringLiteral("ward"));
    h.login->sync()->tap();
    // These checks come before waitIdle on purpose: they cover what the tap itself leaves behind,
    // not what the answers bring.
    QVERIFY(h.login->isEnabled());
    QCOMPARE(h.login->search()->text(), QString());
    QCOMPARE(h.login->pointList()->count(), 6); // unfiltered before the answers arrive
    QVERIFY(!h.login->numberCompletedGroup()->isVisible());
    QVERIFY(h.login->loadingalert()->isVisible());
    QVERIFY(h.waitIdle());
    QCOMPARE(h.login->pointList()->count(), 6);
}

// Covers the full upload path: three responses are counted at start, sent, and removed from the
// store, after which the count is 0 and the waiting group disappears.
void TestLogInSync::storedResponsesAreUploaded()
{
    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    for (const char *id : {"first", "second", "third"})
        SQLiteFunctions::saveToDB(storedResponse(QString::fromLatin1(id)), db);
    h.record->setUserID(user);
    h.record->setCollectorID(collector);
    h.startOrdinary(QList<qint32>{2, 3});
    QVERIFY(h.login->numberCompletedGroup()->isVisible());
    QVERIFY(!h.login->offline()->isVisible());
    QCOMPARE(h.login->numberCompleted()->text(), QStringLiteral("3 responses waiting to be sent"));

    h.login->sync_handler();
    // Unlike the case with an empty store, the screen stays disabled here, because there are
    // responses to send first.
    QVERIFY(!h.login->isEnabled());
    QVERIFY(h.waitIdle());
    QCOMPARE(SQLiteFunctions::getStoredRecords(db), 0);
    QCOMPARE(h.login->numberCompletedInt, 0);
    QVERIFY(!h.login->numberCompletedGroup()->isVisible());
    QVERIFY(h.login->isEnabled());
    // Responses go out in the order they were saved, so the id remembered last is that of the
    // third one.
    QCOMPARE(h.login->lastUniqueDataSent, QStringLiteral("third"));

    const QList<ReceivedUpload> uploads = h.server.uploads();
    QCOMPARE(uploads.size(), 3);
    for (const ReceivedUpload &upload : uploads) {
        QCOMPARE(upload.path, h.server.settings().appResponsesEndpoint);
        QCOMPARE(upload.value("appanswers"), QStringLiteral("120,1201,,"));
        QCOMPARE(upload.value("collectorid"), QString::number(collector));
        QVERIFY(!upload.has("uuid"));
        QVERIFY(!upload.has("responses"));
    }
}

// A server error is not a refusal. After a 500 from the upload path all three responses stay
// stored and counted, whereas a refusal holds back only the response concerned. The fault names
// the upload path alone, and the screen must still end up enabled with the sync face showing.
void TestLogInSync::failedUploadKeepsTheRest()
{
    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    for (const char *id : {"first", "second", "third"})
        SQLiteFunctions::saveToDB(storedResponse(QString::fromLatin1(id)), db);
    h.startOrdinary(std::nullopt);
    h.server.addFault(failing(h.server.settings().appResponsesEndpoint, 500));
    h.login->sync_handler();
    QVERIFY(h.waitIdle());
    QCOMPARE(h.login->numberCompletedInt, 3);
    QVERIFY(h.login->numberCompletedGroup()->isVisible());
    QVERIFY(h.login->sync()->isVisible());
    QVERIFY(h.login->isEnabled());
}

// A refused response must not block those behind it. Of three stored, two are sent and one
// remains, so the count is 3 - 2 = 1. syncWithFirstRefused also starts the wizard, which is why
// startOrdinary is not called here.
void TestLogInSync::refusedResponseIsShownAndTheRestGo()
{
    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    QVERIFY(h.syncWithFirstRefused({"first", "second", "third"}));
    QCOMPARE(h.server.uploads().size(), 2);
    QCOMPARE(h.login->numberCompletedInt, 1);
    // The refused response is kept, not deleted, and is still the one uploadFromTable hands out.
    QCOMPARE(SQLiteFunctions::uploadFromTable(db)->uniqueID, QStringLiteral("first"));
    QVERIFY(h.login->numberCompletedGroup()->isVisible());
    // The refused response is counted in both lines: it is the 1 still waiting and also the 1
    // refused. The singular wording for a count of one is checked here too.
    QCOMPARE(h.login->numberCompleted()->text(),
             QStringLiteral("1 response waiting to be sent\n1 refused by the server"));
    QVERIFY(h.login->isEnabled());
}

// Every locked area is followed by a comma, including the last, so 12 and 34 give "12,34,". An
// empty list and no list at all are different inputs with the same result: the parameter is left
// out.
void TestLogInSync::pointsParameter_data()
{
    QTest::addColumn<std::optional<QList<qint32>>>("locked");
    QTest::addColumn<QString>("points");

    QTest::newRow("12 and 34") << std::optional<QList<qint32>>(QList<qint32>{12, 34}) << "12,34,";
    QTest::newRow("empty list") << std::optional<QList<qint32>>(QList<qint32>{}) << QString();
    QTest::newRow("no list") << std::optional<QList<qint32>>() << QString();
}

void TestLogInSync::pointsParameter()
{
    QFETCH(std::optional<QList<qint32>>, locked);
    QFETCH(QString, points);

    Harness h;
    QVERIFY(h.started);
    h.startOrdinary(locked);
    h.login->sync_handler();
    QVERIFY(h.waitIdle());
    // One synchronisation makes exactly one request to each of the two services, and both carry
    // the same points value.
    for (const QString &path : {GetProjectsService::path, GetPointsService::path}) {
        const QList<ReceivedRequest> requests = h.server.requestsTo(path);
        QCOMPARE(requests.size(), 1);
        // Presence is checked separately because comparing the value alone could not tell a
        // missing parameter from one sent empty.
        QCOMPARE(requests.first().has("points"), !points.isEmpty());
        QCOMPARE(requests.first().value("points"), points);
        QVERIFY(requests.first().has("key") && requests.first().has("secret"));
    }
}

// The time of the last update follows the points download alone. It is recorded even when the
// projects request fails, and stays unset when the points request fails. An empty path in the
// first column means no fault is set.
void TestLogInSync::lastUpdate_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<std::optional<QString>>("expected");

    QTest::newRow("both succeed") << QString() << std::optional<QString>("2026-03-04 05:06:07");
    QTest::newRow("projects fail")
        << GetProjectsService::path << std::optional<QString>("2026-03-04 05:06:07");
    QTest::newRow("points fail") << GetPointsService::path << std::optional<QString>();
}

void TestLogInSync::lastUpdate()
{
    QFETCH(QString, failing);
    QFETCH(std::optional<QString>, expected);

    Harness h;
    QVERIFY(h.started);
    h.startOrdinary(std::nullopt);
    if (!failing.isEmpty())
        h.server.failNext(failing, 500);
    h.login->sync_handler();
    QVERIFY(h.waitIdle());
    QCOMPARE(h.record->lastUpdate(), expected);
}

void TestLogInSync::malformedAnswerCountsAsFailure_data()
{
    QTest::addColumn<bool>("pointsLast");
    QTest::newRow("projects answer first") << true;
    QTest::newRow("points answer first") << false;
}

void TestLogInSync::malformedAnswerCountsAsFailure()
{
    // A portal page for the points, the real projects: the two answers may come in either
    // order, and whichever download ends last sets the status face.
    QFETCH(bool, pointsLast);
    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    h.startOrdinary(std::nullopt);
    DevServer &server = h.server.server();
    // The page arrives with status 200, so nothing at HTTP level marks it as an error; the failure
    // has to be found in the content.
    server.setCannedAnswer(GetPointsService::path, "<html>portal</html>", 200, "text/html");
    const QString lastPath = pointsLast ? GetPointsService::path : GetProjectsService::path;
    // Holding one answer back at the server fixes the order in which the two downloads end, which
    // would otherwise depend on timing.
    FaultRule hold;
    hold.kind = FaultRule::Kind::Hold;
    hold.path = lastPath;
    hold.count = 1;
    server.addFault(hold);
    h.login->sync_handler();

    // The two services have different types, so both branches are cast to the shared base to give
    // the conditional one type. This is the service whose answer is not held.
    HttpService *first = pointsLast ? static_cast<HttpService *>(h.login->getProjects())
                                    : static_cast<HttpService *>(h.login->getPoints());
    // Both waits are needed before looking at the faces: the later request has to be held at the
    // server, and the earlier one has to be finished.
    QTRY_COMPARE(server.heldCount(lastPath), 1);
    QTRY_COMPARE(first->pendingRequests(), 0);
    // Only the first answer has counted so far. If it was the projects, the sync face shows; if it
    // was the malformed points answer, the offline face shows.
    QCOMPARE(h.login->offline()->isVisible(), !pointsLast);
    QCOMPARE(h.login->sync()->isVisible(), pointsLast);

    // Releasing the second answer must swap the two faces. With points last, for example, sync
    // gives way to offline. The last update stays unset in both orders, since the points never
    // arrived properly.
    server.releaseHeld();
    QVERIFY(h.waitIdle());
    QCOMPARE(h.login->offline()->isVisible(), pointsLast);
    QCOMPARE(h.login->sync()->isVisible(), !pointsLast);
    QVERIFY(h.login->statusPanel()->isVisible());
    QVERIFY(!h.login->numberCompletedGroup()->isVisible());
    QVERIFY(h.login->isEnabled());
    QCOMPARE(h.record->lastUpdate(), std::optional<QString>());
    QCOMPARE(h.login->pointList()->count(), 6); // the stored areas are kept
}

// The notice can go in two ways: the user taps it away while the requests are still running, or a
// synchronisation ends, even one with a failed request. The first run is waited out so that the
// second starts from idle.
void TestLogInSync::loadingNotice()
{
    Harness h;
    QVERIFY(h.started);
    h.startOrdinary(std::nullopt);
    h.login->sync_handler();
    QVERIFY(h.login->loadingalert()->isVisible());
    h.login->loadingalert()->tap();
    QVERIFY(!h.login->loadingalert()->isVisible());
    QVERIFY(h.waitIdle());

    h.server.failNext(GetProjectsService::path, 500);
    h.login->sync_handler();
    QVERIFY(h.waitIdle());
    QVERIFY(!h.login->loadingalert()->isVisible());
}

// Five taps on the header make one round. The counter reaches 4, and the fifth tap sets it back to
// 0 and opens the hidden controls.
void TestLogInSync::headerTaps()
{
    Harness h;
    QVERIFY(h.started);
    h.startOrdinary(std::nullopt);
    LogIn &login = *h.login;
    const QString intro = login.intro()->text();

    for (int i = 0; i < 4; ++i)
        login.header()->tap();
    QCOMPARE(login.tap, 4);
    QVERIFY(!login.reset()->isVisible());
    login.header()->tap();
    QCOMPARE(login.tap, 0);
    QVERIFY(login.reset()->isVisible());
    QVERIFY(login.cancelreset()->isVisible());
    QVERIFY(login.appUpdate()->isVisible());
    QCOMPARE(login.intro()->text(), intro + QStringLiteral("  ID: 42"));
    // A further round appends the collector id again instead of replacing it, so two rounds leave
    // it in the text twice.
    for (int i = 0; i < 5; ++i)
        login.header()->tap();
    QCOMPARE(login.intro()->text(), intro + QStringLiteral("  ID: 42  ID: 42"));

    login.cancelreset()->tap();
    QVERIFY(!login.reset()->isVisible());
    QVERIFY(!login.cancelreset()->isVisible());
    QVERIFY(!login.appUpdate()->isVisible());

    // The shell hides the reset controls when it reopens the wizard; the update button goes too.
    for (int i = 0; i < 5; ++i)
        login.header()->tap();
    QVERIFY(login.appUpdate()->isVisible());
    // Both reset controls are hidden directly, without the cancel tap, to show that the update
    // button follows their visibility and not just the tap handler.
    login.reset()->hide();
    login.cancelreset()->hide();
    QVERIFY(!login.appUpdate()->isVisible());

    // Without the reset option the taps still show the collector id, nothing else.
    login.android = false;
    for (int i = 0; i < 5; ++i)
        login.header()->tap();
    QVERIFY(!login.reset()->isVisible());
    // Four rounds of five taps have been made by now, two at the start and one in each later part,
    // hence four ids at the end of the text.
    QVERIFY(login.intro()->text().endsWith(QStringLiteral("  ID: 42  ID: 42  ID: 42  ID: 42")));
}

void TestLogInSync::headerTapsWhileDisabled()
{
    Harness h;
    QVERIFY(h.started);
    // The stored response is what keeps the screen disabled; with an empty store it would be
    // enabled at once and the taps would count.
    SQLiteFunctions::saveToDB(storedResponse("waiting"), db);
    h.startOrdinary(std::nullopt);
    h.login->sync_handler(); // the upload in flight keeps the screen disabled
    QVERIFY(!h.login->isEnabled());
    for (int i = 0; i < 5; ++i)
        h.login->header()->tap();
    // A counter of 0 is not enough by itself, since five counted taps also end at 0. The hidden
    // reset control and the unchanged intro text show that the taps were ignored.
    QCOMPARE(h.login->tap, 0);
    QVERIFY(!h.login->reset()->isVisible());
    QVERIFY(!h.login->intro()->text().contains(QStringLiteral("ID:")));
    QVERIFY(h.waitIdle());
    QVERIFY(h.login->isEnabled());
}

// Starts from a first sign-in so that the setup file, the logo, the key and the projects really
// exist, then adds an unsent response and pictures of both file types before erasing.
void TestLogInSync::resetRemovesEverything()
{
    Harness h;
    QVERIFY(h.started);
    h.startFirstSignIn();
    QVERIFY(h.waitIdle());
    LogIn &login = *h.login;
    login.pointList()->tapRow(rowOf(login.pointList(), "Ward 3"));
    login.pointList()->tapRow(rowOf(login.pointList(), "Clinic"));
    login.lock()->tap();
    QVERIFY(h.waitIdle());
    SQLiteFunctions::saveToDB(storedResponse("unsent"), db);
    for (const char *picture : {"120.png", "1201.jpg"}) {
        QFile file(StorageDirectory::filePath(QString::fromLatin1(picture)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("picture");
    }
    // Without these checks, the ones after the reset could pass simply because there had been
    // nothing to remove.
    QVERIFY(QFile::exists(StorageDirectory::filePath(LogIn::setupFileName)));
    QVERIFY(QFile::exists(StorageDirectory::filePath(LogIn::logoFileName)));
    QVERIFY(KeyVault::current().readKey().has_value());
    QVERIFY(!SQLiteFunctions::readProjects(db).isEmpty());

    for (int i = 0; i < 5; ++i)
        login.header()->tap();
    login.reset()->tap();
    // Tapping reset only opens the question; the erasing and the quit belong to the eraseDevice
    // tap.
    QCOMPARE(h.quits, 0);
    login.eraseDevice()->tap();

    QCOMPARE(h.quits, 1);
    // The database is read as raw bytes because queries cannot show deleted rows that SQLite may
    // leave in unused pages. The area name is stored as plain text, so a search of the bytes would
    // find it.
    QFile database(StorageDirectory::filePath(db));
    QVERIFY(database.open(QIODevice::ReadOnly));
    QVERIFY(!database.readAll().contains("Ward 3")); // no trace left in free pages
    QVERIFY(!SQLiteFunctions::getKeys(db).has_value());
    QCOMPARE(SQLiteFunctions::getStoredRecords(db), 0);
    QVERIFY(SQLiteFunctions::readPointStructure(db).isEmpty());
    QVERIFY(SQLiteFunctions::readProjects(db).isEmpty());
    QVERIFY(SQLiteFunctions::readPointProjectStructure(db).isEmpty());
    QVERIFY(!QFile::exists(StorageDirectory::filePath(LogIn::setupFileName)));
    QVERIFY(!ObjectToFile::readObjectFromFile(LogIn::setupFileName));
    QVERIFY(!QFile::exists(StorageDirectory::filePath(LogIn::logoFileName)));
    QVERIFY(!KeyVault::current().readKey().has_value());
    QCOMPARE(QDir(StorageDirectory::path())
                 .entryList({QStringLiteral("*.png"), QStringLiteral("*.jpg")}, QDir::Files),
             QStringList());
}

void TestLogInSync::resetAsksFirst()
{
    Harness h;
    QVERIFY(h.started);
    h.startFirstSignIn();
    QVERIFY(h.waitIdle());
    LogIn &login = *h.login;
    login.pointList()->tapRow(rowOf(login.pointList(), "Ward 3"));
    login.lock()->tap();
    QVERIFY(h.waitIdle());
    SQLiteFunctions::saveToDB(storedResponse("first"), db);
    SQLiteFunctions::saveToDB(storedResponse("second"), db);
    // Gives an empty array when the file cannot be opened, which is why the setup snapshot is
    // checked for content before it is compared later.
    const auto bytes = [](const QString &name) {
        QFile file(StorageDirectory::filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Both snapshots are taken after the last write, so any change to the files by asking or by
    // keeping would show up as a difference in bytes.
    const QByteArray setupBefore = bytes(LogIn::setupFileName);
    const QByteArray databaseBefore = bytes(db);
    QVERIFY(!setupBefore.isEmpty());

    for (int i = 0; i < 5; ++i)
        login.header()->tap();
    login.reset()->tap();
    // The first tap only asks, naming what would go and how many responses would be lost.
    QVERIFY(login.resetConfirm()->isVisible());
    QVERIFY2(login.resetConfirmText()->text().contains(QStringLiteral("2 stored responses")),
             qPrintable(login.resetConfirmText()->text()));
    QVERIFY(login.resetConfirmText()->text().contains(QStringLiteral("sign-in")));
    QCOMPARE(h.quits, 0);

    // Keeping everything changes nothing.
    login.keepDevice()->tap();
    QVERIFY(!login.resetConfirm()->isVisible());
    QCOMPARE(h.quits, 0);
    QCOMPARE(bytes(LogIn::setupFileName), setupBefore);
    QCOMPARE(bytes(db), databaseBefore);
    QCOMPARE(SQLiteFunctions::getStoredRecords(db), 2);
    QVERIFY(SQLiteFunctions::getKeys(db).has_value());

    // Hiding the reset controls takes an open question with them.
    login.reset()->tap();
    QVERIFY(login.resetConfirm()->isVisible());
    login.cancelreset()->tap();
    QVERIFY(!login.resetConfirm()->isVisible());
    QCOMPARE(h.quits, 0);
}

// An answer arriving after the erase could write areas, projects or an update time back into a
// store that was just emptied. The store is not filled beforehand, so anything found at the end
// would have come from such an answer.
void TestLogInSync::resetDropsAnswersInFlight()
{
    Harness h;
    QVERIFY(h.started);
    h.startOrdinary(std::nullopt);
    h.login->sync_handler(); // nothing stored: the screen is enabled at once
    QVERIFY(!h.idle());
    for (int i = 0; i < 5; ++i)
        h.login->header()->tap();
    h.login->reset()->tap();
    h.login->eraseDevice()->tap();
    QCOMPARE(h.quits, 1);
    // There is no waitIdle before this check: the erase itself must drop the pending requests.
    QVERIFY(h.idle());
    // Gives any answer still queued a chance to be delivered, so that the checks below do not pass
    // merely because events were never processed.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QVERIFY(SQLiteFunctions::readPointStructure(db).isEmpty());
    QVERIFY(SQLiteFunctions::readProjects(db).isEmpty());
    QVERIFY(!h.record->lastUpdate().has_value());
}

void TestLogInSync::quickRefresh_data()
{
    QTest::addColumn<bool>("projectsFail");
    QTest::newRow("projects downloaded") << false;
    QTest::newRow("projects request failed") << true;
}

void TestLogInSync::quickRefresh()
{
    QFETCH(bool, projectsFail);

    // The store is filled while the project is called "Old name", and only then is the server
    // switched to "New name". The name the wizard ends up with therefore tells whether it came
    // from the store or from the download.
    Harness h(fixture({{8, 0, "Only Ward"}}, {{81, "Old name", {8}}}));
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    QVERIFY(h.server.server().setFixture(fixture({{8, 0, "Only Ward"}}, {{81, "New name", {8}}})));
    if (projectsFail)
        h.server.failNext(GetProjectsService::path, 500);

    LogIn &login = *h.login;
    // The spies and the quick flag have to be in place before startOrdinary, which is what begins
    // the refresh.
    QSignalSpy updated(&login, &LogIn::updated);
    QSignalSpy failed(&login, &LogIn::updateFailed);
    login.hide(); // the shell keeps it behind the holding page
    login.setQuickUpdate(true);
    h.startOrdinary(QList<qint32>{8});
    // The flag serves one start only and is already cleared here, while the requests may still be
    // running. That is why the later synchronisation raises neither signal and the two counts
    // still add up to 1.
    QVERIFY(!login.quickUpdate());
    QVERIFY(h.waitIdle());

    QCOMPARE(updated.count(), projectsFail ? 0 : 1);
    QCOMPARE(failed.count(), projectsFail ? 1 : 0);
    QCOMPARE(names(login.projectsAc),
             QStringList{projectsFail ? QStringLiteral("Old name") : QStringLiteral("New name")});
    QVERIFY(!login.isVisible());

    // An ordinary synchronisation afterwards raises neither.
    login.sync_handler();
    QVERIFY(h.waitIdle());
    QCOMPARE(updated.count() + failed.count(), 1);
}

// Opening the download address can succeed or fail, and the screen has to behave differently: it
// locks its button after a success, but keeps its heading and leaves the button usable for another
// try after a failure.
void TestLogInSync::updateScreen_data()
{
    QTest::addColumn<bool>("browserOpens");
    QTest::newRow("browser opens") << true;
    QTest::newRow("no browser") << false;
}

void TestLogInSync::updateScreen()
{
    QFETCH(bool, browserOpens);

    Harness h;
    QVERIFY(h.started);
    h.openSucceeds = browserOpens;
    h.startOrdinary(std::nullopt);
    LogIn &login = *h.login;
    QVERIFY(!login.updateView()->isVisible());
    QVERIFY(!login.appUpdate()->isVisible());
    for (int i = 0; i < 5; ++i)
        login.header()->tap();
    login.appUpdate()->tap();
    QVERIFY(login.updateView()->isVisible());
    const QString header = login.updateHeader()->text();

    login.updateButton()->tap();
    QCOMPARE(h.opened.size(), 1);
    QCOMPARE(h.opened.first(),
             Settings::endpoint(h.server.settings().downloadHost, "/download/pollen.apk"));
    if (browserOpens) {
        QCOMPARE(login.updateHeader()->text(), QStringLiteral("App downloading"));
        QCOMPARE(login.updateInfo()->text(),
                 QStringLiteral("A new window will appear shortly. Please select the app from "
                                "the top of the list, then press install."));
        QCOMPARE(login.updateButton()->text(), QStringLiteral("Please wait..."));
        QVERIFY(!login.updateButton()->isEnabled());
        // A tap on the disabled button must not open the address a second time, so the count stays
        // at 1.
        login.updateButton()->tap();
        QCOMPARE(h.opened.size(), 1); // stays disabled
    } else {
        QCOMPARE(login.updateHeader()->text(), header);
        QVERIFY(login.updateButton()->isEnabled());
    }
    // Closing this screen quits the app, whether or not the browser opened.
    login.closeUpdateScreen()->tap();
    QCOMPARE(h.quits, 1);
}

void TestLogInSync::exitQuits()
{
    Harness h;
    QVERIFY(h.started);
    h.startOrdinary(std::nullopt);
    // A listener can veto the exit by cancelling the notice. LogIn is passed as the context object
    // because a lambda cannot be named when disconnecting; the disconnect below finds the
    // connection through that object instead.
    QObject::connect(Platform::instance(), &Platform::exiting, h.login.get(),
                     [](ExitNotice *notice) { notice->cancel(); });
    h.login->exit()->tap();
    QCOMPARE(h.quits, 0); // a listener refused
    QObject::disconnect(Platform::instance(), &Platform::exiting, h.login.get(), nullptr);
    // With the listener gone the same tap goes through, so the count moves from 0 to 1.
    h.login->exit()->tap();
    QCOMPARE(h.quits, 1);
}

// Supplies main with an application object and runs the class. The moc output is included below it
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestLogInSync)
#include "tst_loginsync.moc"
