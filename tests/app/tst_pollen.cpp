/*
 * Drives the app's shell against a development server and a temporary store, and checks which
 * screen runs, what is saved and what becomes of unsent responses at exit. The server and the
 * network manager serve the whole run, while storage, server faults, request log and quit counter
 * start fresh for each test. Most tests fill the store first (credentials, projects, set-up file)
 * and start the shell afterwards, because it acts on them when the window is created and again in
 * init. Quitting only raises a counter, so exit paths can run inside the test process.
 */
#include "DevServerFixture.h"
#include "QmlWarnings.h"
#include "TempStorage.h"

#include "app/Pollen.h"
#include "classes/CreateSQLiteTables.h"
#include "classes/ObjectToFile.h"
#include "classes/SQLiteFunctions.h"
#include "components/controls/Keyboard.h"
#include "platform/Platform.h"
#include "services/GetPointsService.h"
#include "services/GetProjectsService.h"
#include "services/NetworkAccess.h"
#include "services/ResponseUploader.h"
#include "services/UpdateProjectService.h"
#include "StoreProbe.h"
#include "views/LogIn.h"
#include "views/SignIn.h"
#include "views/SurveyHome.h"

#include <memory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Refers to the statically linked QML plugin by name; without such a reference the linker may
// leave it out.
Q_IMPORT_QML_PLUGIN(PollenPlugin)

namespace {

const QString databaseFileName = QStringLiteral("pollen.db");
const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString chosenArea = QStringLiteral("Ward 3");

// Reads the file anew on each call, so it shows what is on disk and not the record a screen holds
// in memory. Without a set-up file the result is null, which newDeviceStartsOnSignIn checks.
SetupDataPtr readSetupFile()
{
    return ObjectToFile::readObjectFromFile(Pollen::setupFileName);
}

} // namespace

// Qt Test runs the private slots as tests: initTestCase once at the start, init and cleanup around
// each test and each data row, and a slot ending in _data supplies the rows for the slot of the
// same name.
class TestPollen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newDeviceStartsOnSignIn();
    void storedCredentialsWithoutProjectInitialiseTheWizardTwice();
    void fullySetUpDeviceStartsOnTheSurvey();
    void signingInStartsTheWizardInFirstMode();
    void finishSavesAndStartsTheSurvey();
    void settingsAge_data();
    void settingsAge();
    void settingsWithoutSetupFileAreIgnored();
    void projectRefreshSucceeds();
    void projectRefreshFails();
    void changedProjectIsRefreshedAfterFinish();
    void updateSurveyWithoutSetupFileIsIgnored();
    void exitAsksFirst_data();
    void exitAsksFirst();
    void ageOfTimeStamps_data();
    void ageOfTimeStamps();
    void keyboardPanelWaitsForATextField_data();
    void keyboardPanelWaitsForATextField();
    void quickExitStoresWhatIsKeptInMemory_data();
    void quickExitStoresWhatIsKeptInMemory();
    void resetLeavesNothingForTheExitToStore();
    void quickExitDeletesWhatTheServerAccepted();

private:
    // The shell as constructed and not yet started, for tests that look at it between the start-up
    // steps or never start it.
    std::unique_ptr<Pollen> makeShell();
    // Window creation, then application complete.
    std::unique_ptr<Pollen> startShell();
    void storeCredentials();
    // The reference service's projects, stored as a synchronisation would; the first id.
    qint32 storeFixtureProjects();
    void writeSetupFile(qint32 surveyID, const std::optional<QString> &lastUpdate,
                        const QString &appVersion = QStringLiteral("0.0.1"));

    DevServerFixture m_server;
    // Held by pointer so that each test can have a storage of its own, made in init and dropped in
    // cleanup.
    std::unique_ptr<TempStorage> m_storage;
    SecureNetworkAccessManager *m_manager = nullptr;
    // Calls of the replaced quit function since the current test began.
    int m_quits = 0;
};

void TestPollen::initTestCase()
{
    // The server comes first, as the manager is created from the running fixture. When this check
    // fails, Qt Test does not run the test functions.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_manager = m_server.createManager(this);
    Platform::instance()->quitFunction = [this] { ++m_quits; };
}

void TestPollen::init()
{
    failOnQmlWarnings();
    m_storage = std::make_unique<TempStorage>();
    m_server.clearFaults();
    // Some tests expect exact numbers of requests, or none, so what an earlier test sent must not
    // remain in the log.
    m_server.server().clearRequests();
    m_quits = 0;
}

void TestPollen::cleanup()
{
    // Dropped here and not by the assignment in init, which would build the new storage before
    // destroying the old one. This way the two never exist together.
    m_storage.reset();
}

std::unique_ptr<Pollen> TestPollen::makeShell()
{
    return std::make_unique<Pollen>(m_manager, m_server.settings());
}

std::unique_ptr<Pollen> TestPollen::startShell()
{
    auto shell = makeShell();
    // The order matters: window creation lets stored credentials start the wizard, and init then
    // decides whether the shell stays there or goes on to the survey. Whatever a test stores for
    // the start has to be in place before this helper is called.
    shell->windowCreated();
    shell->init();
    return shell;
}

void TestPollen::storeCredentials()
{
    CreateSQLiteTables::createTables(databaseFileName);
    SQLiteFunctions::saveKeys(databaseFileName, 5, DevServerFixture::demoKey(),
                              DevServerFixture::demoSecret(), 21, QString());
}

// Returns 0 when no answer came within 20 seconds or no project was stored. QVERIFY cannot be used
// in here, because on failure it returns without a value.
qint32 TestPollen::storeFixtureProjects()
{
    // Usually called after storeCredentials, so creating the tables a second time must leave the
    // rows already stored alone.
    CreateSQLiteTables::createTables(databaseFileName);
    GetProjectsService projects(m_manager, m_server.settings());
    projects.databaseFileName = databaseFileName;
    // Set up before sending, so that the result cannot slip past it.
    QSignalSpy results(&projects, &HttpService::result);
    projects.send({{QStringLiteral("key"), DevServerFixture::demoKey()},
                   {QStringLiteral("secret"), DevServerFixture::demoSecret()}});
    if (!results.wait(20000))
        return 0;
    const QList<ProjectPtr> stored = SQLiteFunctions::readProjects(databaseFileName);
    return stored.isEmpty() ? 0 : stored.first()->id;
}

// Without a lastUpdate the record carries no time stamp. The area name goes in twice, as the
// service name and as the current one, so that tests can tell whether the wizard's init has run:
// it clears the second and leaves the first.
void TestPollen::writeSetupFile(qint32 surveyID, const std::optional<QString> &lastUpdate,
                                const QString &appVersion)
{
    SetupData record;
    record.setSurveyID(surveyID);
    record.setServiceID(11);
    record.setServiceName(chosenArea);
    record.setAppVersion(appVersion);
    record.setLastUpdate(lastUpdate);
    record.setCurrentServiceName(chosenArea);
    // A failure returns from this helper only: the test is marked as failed, but the calling
    // function carries on.
    QVERIFY(ObjectToFile::writeObjectToFile(record, Pollen::setupFileName));
}

void TestPollen::newDeviceStartsOnSignIn()
{
    auto shell = makeShell();
    QCOMPARE(shell->currentState(), QStringLiteral("state1"));
    QVERIFY(!shell->isStarted());
    QVERIFY(shell->signin()->isVisible());
    QVERIFY(!shell->login()->isVisible());
    QVERIFY(!shell->holdingPage()->isVisible());
    QCOMPARE(shell->databaseFileName(), databaseFileName);

    // Attached before the start-up steps, so that a signal sent during them would be counted too.
    QSignalSpy signedin(shell->signin(), &SignIn::signedin);
    shell->windowCreated();
    shell->init();

    QCOMPARE(signedin.count(), 0);
    QVERIFY(shell->isStarted());
    QCOMPARE(shell->currentState(), QStringLiteral("state1"));
    QVERIFY(shell->signin()->isVisible());
    QVERIFY(!shell->login()->isVisible());
    QVERIFY(!shell->holdingPage()->isVisible());
    // The survey screen was never started.
    QVERIFY(!shell->home()->setupData());
    QCOMPARE(shell->appVersion(), QStringLiteral(POLLEN_VERSION));
    // A first start creates the database but no set-up file, and sends nothing to the server.
    QVERIFY(QFile::exists(m_storage->filePath(databaseFileName)));
    QVERIFY(!readSetupFile());
    QVERIFY(m_server.server().requests().isEmpty());
}

void TestPollen::storedCredentialsWithoutProjectInitialiseTheWizardTwice()
{
    storeCredentials();
    // The survey id 0 stands for a device without a chosen project, which keeps the shell on
    // state1 after init.
    writeSetupFile(0, QStringLiteral("2026-01-01 08:00:00"));

    auto shell = makeShell();
    // Window creation: the sign-in screen finds the credentials and the wizard starts at once.
    shell->windowCreated();
    QVERIFY(!shell->signin()->isVisible());
    QVERIFY(shell->login()->isVisible());
    QCOMPARE(shell->login()->loginStatus(), QString());
    // Holding this pointer keeps the first record alive. Its address therefore cannot be used
    // again, and the later comparison with the second record really shows that there are two.
    const SetupDataPtr first = shell->login()->setupData();
    QVERIFY(first);
    QCOMPARE(first->serviceName(), chosenArea);
    // The wizard's init clears the area last chosen.
    QVERIFY(!first->currentServiceName());

    // Application complete: the wizard gets the record read afresh and starts again.
    shell->init();
    QCOMPARE(shell->currentState(), QStringLiteral("state1"));
    const SetupDataPtr second = shell->login()->setupData();
    QVERIFY(second);
    QVERIFY(second != first);
    QCOMPARE(second->serviceName(), chosenArea);
    QVERIFY(!second->currentServiceName());
    // The survey screen was never started.
    QVERIFY(!shell->home()->setupData());
    // Ordinary mode both times: nothing was asked of the server.
    QVERIFY(m_server.requestsTo(QStringLiteral("/api/v1/points")).isEmpty());
    QCOMPARE(shell->login()->getProjects()->pendingRequests(), 0);
}

void TestPollen::fullySetUpDeviceStartsOnTheSurvey()
{
    storeCredentials();
    const qint32 projectId = storeFixtureProjects();
    QVERIFY(projectId != 0);
    // The version written here has to differ from POLLEN_VERSION, otherwise the checks below could
    // not tell the record in memory from the one in the file.
    writeSetupFile(projectId, QStringLiteral("2026-01-01 08:00:00"), QStringLiteral("0.0.1"));

    auto shell = makeShell();
    shell->windowCreated();
    // The wizard was started in the background because the credentials came first.
    QVERIFY(shell->login()->isVisible());
    QVERIFY(!shell->login()->setupData()->currentServiceName());

    shell->init();
    QCOMPARE(shell->currentState(), QStringLiteral("state2"));
    const SetupDataPtr running = shell->home()->setupData();
    QVERIFY(running);
    QCOMPARE(running->surveyID(), projectId);
    // The record in memory carries this version; the file keeps the one last saved.
    QCOMPARE(running->appVersion(), QStringLiteral(POLLEN_VERSION));
    QCOMPARE(readSetupFile()->appVersion(), QStringLiteral("0.0.1"));
    // The survey screen found its project: it did not ask for the settings.
    QCOMPARE(shell->currentState(), QStringLiteral("state2"));
}

void TestPollen::signingInStartsTheWizardInFirstMode()
{
    auto shell = startShell();
    // Both spies are in place before the tap, since the download of the areas can begin, and even
    // end, while the test is still waiting for signedin.
    QSignalSpy points(shell->login()->getPoints(), &HttpService::result);
    QSignalSpy signedin(shell->signin(), &SignIn::signedin);
    shell->signin()->email()->type(DevServerFixture::demoEmail());
    shell->signin()->password()->type(DevServerFixture::demoPassword());
    shell->signin()->signInButton()->tap();
    // Read after the tap and before the server's answer is processed, so that typing and tapping
    // do not count and only a dismissal during the change of screen raises it.
    const int dismissed = Keyboard::instance()->dismissCount();
    QTRY_COMPARE_WITH_TIMEOUT(signedin.count(), 1, 20000);
    // The keyboard opened for the sign-in fields goes when the wizard takes over.
    QVERIFY(Keyboard::instance()->dismissCount() > dismissed);

    QCOMPARE(shell->currentState(), QStringLiteral("state1"));
    QVERIFY(!shell->signin()->isVisible());
    QVERIFY(shell->login()->isVisible());
    // A fresh sign-in: the wizard downloads the areas (first sign-in mode).
    QCOMPARE(shell->login()->getPoints()->pendingRequests() + points.count(), 1);
    // The sum above is 1 whether the answer is still on its way (1 + 0) or already in (0 + 1). The
    // count is tested before waiting here because wait looks only for a further signal and would
    // time out if the result had already come.
    QVERIFY(points.count() == 1 || points.wait(20000));
}

void TestPollen::finishSavesAndStartsTheSurvey()
{
    storeCredentials();
    const qint32 projectId = storeFixtureProjects();
    QVERIFY(projectId != 0);
    auto shell = startShell();

    // This is the wizard's own record and not a copy: the values set below are what it hands over
    // when it finishes.
    const SetupDataPtr record = shell->login()->setupData();
    QVERIFY(record);
    record->setSurveyID(projectId);
    record->setServiceID(11);
    record->setLoggedIn(true);
    // Emitting the signal stands in for the user's walk through the steps. The checks follow
    // without running the event loop, so the shell has to save and switch within this call.
    emit shell->login()->finish();

    QCOMPARE(shell->currentState(), QStringLiteral("state2"));
    // One record, shared: what the wizard filled in is what the survey runs from.
    QCOMPARE(shell->home()->setupData(), record);
    QCOMPARE(shell->home()->currentState(), QStringLiteral("state1"));
    QCOMPARE(record->appVersion(), QStringLiteral(POLLEN_VERSION));
    const SetupDataPtr saved = readSetupFile();
    QVERIFY(saved);
    QCOMPARE(saved->surveyID(), projectId);
    QCOMPARE(saved->appVersion(), QStringLiteral(POLLEN_VERSION));
    QVERIFY(saved->loggedIn());
}

void TestPollen::settingsAge_data()
{
    QTest::addColumn<std::optional<QString>>("lastUpdate");
    QTest::addColumn<qint64>("ageMs");
    QTest::addColumn<bool>("synchronises");

    const std::optional<QString> stamp = QStringLiteral("2026-03-28 09:15:00");
    // The LL suffix makes the product 64 bits wide, which the last ages need: 30 days are
    // 2592000000 ms, more than a 32-bit int can hold.
    const qint64 day = 24LL * 60 * 60 * 1000;
    QTest::newRow("one hour") << stamp << qint64(60 * 60 * 1000) << false;
    // The limit itself does not count as old: 86400000 ms only opens the wizard, 86400001 ms makes
    // it synchronise.
    QTest::newRow("exactly 24 h") << stamp << day << false;
    QTest::newRow("24 h and 1 ms") << stamp << day + 1 << true;
    QTest::newRow("30 days") << stamp << 30 * day << true;
    // Without a readable time stamp the age is unknown and the settings are treated as out of
    // date, whatever the clock says.
    QTest::newRow("no lastUpdate") << std::optional<QString>() << qint64(0) << true;
    QTest::newRow("unreadable lastUpdate")
        << std::optional<QString>(QStringLiteral("yesterday")) << qint64(0) << true;
}

void TestPollen::settingsAge()
{
    QFETCH(std::optional<QString>, lastUpdate);
    QFETCH(qint64, ageMs);
    QFETCH(bool, synchronises);

    storeCredentials();
    const qint32 projectId = storeFixtureProjects();
    QVERIFY(projectId != 0);
    writeSetupFile(projectId, lastUpdate);
    auto shell = startShell();
    QCOMPARE(shell->currentState(), QStringLiteral("state2"));

    // For the row without a time stamp any valid base will do. "yesterday" does not fit the format
    // and gives an invalid time, which the next line replaces with the current one.
    const QDateTime base = QDateTime::fromString(
        lastUpdate.value_or(QStringLiteral("2026-03-28 09:15:00")), timeFormat);
    const QDateTime now = (base.isValid() ? base : QDateTime::currentDateTime()).addMSecs(ageMs);
    // Replaced only after the start, and captured by value, so the shell sees exactly lastUpdate
    // plus the age of the row each time it asks.
    shell->clock = [now] { return now; };
    LogIn *wizard = shell->login();
    // Each control is put into the opposite of the state expected later, so the checks below can
    // pass only if opening the settings really sets them.
    wizard->back()->show();
    wizard->next()->show();
    wizard->reset()->show();
    wizard->cancelreset()->show();
    wizard->showLabel()->hide();

    emit shell->home()->gotoSettings();

    QCOMPARE(shell->currentState(), QStringLiteral("state1"));
    QVERIFY(wizard->showLabel()->isVisible());
    QVERIFY(!wizard->back()->isVisible());
    QVERIFY(!wizard->next()->isVisible());
    QVERIFY(!wizard->reset()->isVisible());
    QVERIFY(!wizard->cancelreset()->isVisible());
    QCOMPARE(wizard->setupData()->surveyID(), projectId);

    // A synchronisation asks for the projects at once and leaves the record's chosen area;
    // init sends nothing and clears it.
    QCOMPARE(wizard->getProjects()->pendingRequests() == 1, synchronises);
    QCOMPARE(wizard->setupData()->currentServiceName().has_value(), synchronises);
    // The request is still out at this point, as no events have run since it was sent, so a spy
    // made now cannot miss its result. Waiting lets the synchronisation finish before the shell is
    // destroyed.
    if (synchronises) {
        QSignalSpy projects(wizard->getProjects(), &HttpService::result);
        QVERIFY(projects.wait(20000));
    }
}

void TestPollen::settingsWithoutSetupFileAreIgnored()
{
    storeCredentials();
    const qint32 projectId = storeFixtureProjects();
    writeSetupFile(projectId, QStringLiteral("2026-01-01 08:00:00"));
    auto shell = startShell();
    QCOMPARE(shell->currentState(), QStringLiteral("state2"));
    // Removed after the start, so the survey is already running when the record on disk goes
    // missing.
    QVERIFY(QFile::remove(m_storage->filePath(Pollen::setupFileName)));

    emit shell->home()->gotoSettings();
    QCOMPARE(shell->currentState(), QStringLiteral("state2"));
    // Not even a synchronisation behind the survey may start.
    QCOMPARE(shell->login()->getProjects()->pendingRequests(), 0);
}

void TestPollen::projectRefreshSucceeds()
{
    storeCredentials();
    const qint32 projectId = storeFixtureProjects();
    writeSetupFile(projectId, QStringLiteral("2026-01-01 08:00:00"), QStringLiteral("0.0.1"));
    auto shell = startShell();
    QCOMPARE(shell->currentState(), QStringLiteral("state2"));

    // Placed before the refresh is asked for, so the test does not depend on how quickly the
    // answer arrives.
    QSignalSpy updated(shell->login(), &LogIn::updated);
    emit shell->home()->updateSurvey();
    QCOMPARE(shell->currentState(), QStringLiteral("state1"));
    QVERIFY(!shell->login()->isVisible());
    QVERIFY(shell->holdingPage()->isVisible());

    QVERIFY(updated.count() == 1 || updated.wait(20000));
    QVERIFY(!shell->holdingPage()->isVisible());
    QCOMPARE(shell->currentState(), QStringLiteral("state2"));
    // The wizard is no longer hidden, although the shell has moved on to state2.
    QVERIFY(shell->login()->isVisible());
    QCOMPARE(shell->home()->setupData(), shell->login()->setupData());
    QCOMPARE(shell->home()->currentState(), QStringLiteral("state1"));
    const SetupDataPtr saved = readSetupFile();
    QCOMPARE(saved->surveyID(), projectId);
    // The file began with "0.0.1", so this shows that a successful refresh saves the record again.
    QCOMPARE(saved->appVersion(), QStringLiteral(POLLEN_VERSION));
}

void TestPollen::projectRefreshFails()
{
    storeCredentials();
    const qint32 projectId = storeFixtureProjects();
    writeSetupFile(projectId, QStringLiteral("2026-01-01 08:00:00"));
    auto shell = startShell();

    // Ten failures are queued for either path, more than one request needs, so that a repeated
    // attempt would fail too.
    m_server.failNext(GetProjectsService::path, 500, 10);
    m_server.failNext(QStringLiteral("/api/v1/points"), 500, 10);
    QSignalSpy failed(shell->login(), &LogIn::updateFailed);
    emit shell->home()->updateSurvey();
    QVERIFY(shell->holdingPage()->isVisible());
    QVERIFY(failed.count() == 1 || failed.wait(20000));

    QVERIFY(!shell->holdingPage()->isVisible());
    QVERIFY(shell->login()->isVisible());
    QCOMPARE(shell->currentState(), QStringLiteral("state1"));

    // From now on a tap on the wizard's exit quits, with a single exit notice.
    QVERIFY(shell->login()->isEnabled());
    QVERIFY(shell->login()->exit()->isVisible());
    int notices = 0;
    // The platform object and this test object both outlive the function, while the lambda refers
    // to a local counter. The connection therefore has to be cut by hand before the function
    // returns.
    const auto connection = connect(Platform::instance(), &Platform::exiting, this,
                                    [&notices](ExitNotice *) { ++notices; });
    shell->login()->exit()->tap();
    disconnect(connection);
    // A second notice would mean that one tap had reached the exit handling twice.
    QCOMPARE(notices, 1);
    QCOMPARE(m_quits, 1);
}

void TestPollen::changedProjectIsRefreshedAfterFinish()
{
    storeCredentials();
    const qint32 projectId = storeFixtureProjects();
    writeSetupFile(projectId, QStringLiteral("2026-01-01 08:00:00"));
    // The copy on the device is out of date; the service says the project changed.
    QVERIFY(StoreProbe::exec(
        databaseFileName,
        QStringLiteral("UPDATE Project SET project_title = 'Out of date' WHERE project_id = %1")
            .arg(projectId)));
    m_server.server().setProjectChanged(projectId, true);
    // The title was changed in the store before the shell is built, because the survey screen
    // takes it from there when it starts.
    auto shell = startShell();
    SurveyHome *home = shell->home();
    QCOMPARE(home->surveyTitle()->text(), QStringLiteral("Out of date"));

    // A respondent finishes; the check goes out and its "y" refreshes the project behind the
    // holding picture; the start page comes back with the service's project.
    QSignalSpy updated(shell->login(), &LogIn::updated);
    home->finish()->tap();
    // No count check is needed before waiting: the refresh depends on an answer from the server,
    // which cannot be handled until the event loop runs.
    QVERIFY(updated.wait(20000));
    QCOMPARE(m_server.requestsTo(UpdateProjectService::path).size(), 1);
    QCOMPARE(shell->currentState(), QStringLiteral("state2"));
    QCOMPARE(home->currentState(), QStringLiteral("state1"));
    // An empty title would also differ from "Out of date", so it is ruled out first.
    QVERIFY(!home->surveyTitle()->text().isEmpty());
    QVERIFY(home->surveyTitle()->text() != QStringLiteral("Out of date"));
    QCOMPARE(home->surveyTitle()->text(), home->projectPackage()->title());
}

void TestPollen::updateSurveyWithoutSetupFileIsIgnored()
{
    storeCredentials();
    const qint32 projectId = storeFixtureProjects();
    writeSetupFile(projectId, QStringLiteral("2026-01-01 08:00:00"));
    auto shell = startShell();
    QVERIFY(QFile::remove(m_storage->filePath(Pollen::setupFileName)));

    emit shell->home()->updateSurvey();
    QCOMPARE(shell->currentState(), QStringLiteral("state2"));
    QVERIFY(!shell->holdingPage()->isVisible());
    // The ignored request must not leave the wizard marked as doing a quick update.
    QVERIFY(!shell->login()->quickUpdate());
}

void TestPollen::exitAsksFirst_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("nobody objects") << false;
    QTest::newRow("a listener cancels") << true;
}

void TestPollen::exitAsksFirst()
{
    QFETCH(bool, cancel);
    // Never started: asking before the exit has to work without windowCreated or init.
    auto shell = makeShell();
    int notices = 0;
    const auto connection =
        connect(Platform::instance(), &Platform::exiting, this, [&](ExitNotice *notice) {
            ++notices;
            // The listener cancels while the signal is being emitted, so the shell can look at the
            // notice as soon as the emission returns and decide whether to quit.
            if (cancel)
                notice->cancel();
        });
    shell->exit_clickHandler();
    disconnect(connection);
    QCOMPARE(notices, 1);
    QCOMPARE(m_quits, cancel ? 0 : 1);
}

void TestPollen::ageOfTimeStamps_data()
{
    QTest::addColumn<std::optional<QString>>("lastUpdate");
    QTest::addColumn<QString>("now");
    QTest::addColumn<std::optional<qint64>>("age");

    // An absent, unreadable or empty time stamp gives no age at all and not an age of 0, which
    // would pass for a record saved just now.
    QTest::newRow("absent") << std::optional<QString>() << "2026-05-01 00:00:00"
                            << std::optional<qint64>();
    QTest::newRow("garbage") << std::optional<QString>(QStringLiteral("soon"))
                             << "2026-05-01 00:00:00" << std::optional<qint64>();
    QTest::newRow("empty") << std::optional<QString>(QString()) << "2026-05-01 00:00:00"
                           << std::optional<qint64>();
    QTest::newRow("one second") << std::optional<QString>(QStringLiteral("2026-05-01 00:00:00"))
                                << "2026-05-01 00:00:01" << std::optional<qint64>(1000);
    // Far beyond what 32 bits hold: no narrowing.
    QTest::newRow("ten years") << std::optional<QString>(QStringLiteral("2016-05-01 13:00:00"))
                               << "2026-05-01 13:00:00"
                               << std::optional<qint64>(
                                      QDateTime::fromString("2016-05-01 13:00:00", timeFormat)
                                          .msecsTo(QDateTime::fromString("2026-05-01 13:00:00",
                                                                         timeFormat)));
    // A time stamp ahead of the clock gives a negative age, here -86400000 ms; it is not raised to
    // 0.
    QTest::newRow("in the future")
        << std::optional<QString>(QStringLiteral("2026-05-02 00:00:00")) << "2026-05-01 00:00:00"
        << std::optional<qint64>(-24LL * 60 * 60 * 1000);
}

void TestPollen::ageOfTimeStamps()
{
    QFETCH(std::optional<QString>, lastUpdate);
    QFETCH(QString, now);
    QFETCH(std::optional<qint64>, age);
    const auto actual = Pollen::ageInMs(lastUpdate, QDateTime::fromString(now, timeFormat));
    QCOMPARE(actual, age);
    if (age && *age > 0)
        QVERIFY(*actual > 0);
}

void TestPollen::keyboardPanelWaitsForATextField_data()
{
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("on-screen keyboard") << true;
    QTest::newRow("no keyboard") << false;
}

void TestPollen::keyboardPanelWaitsForATextField()
{
    QFETCH(bool, keyboard);
    // A copy, so switching the keyboard does not alter the settings other tests get from the
    // fixture.
    Settings settings = m_server.settings();
    settings.keyboard = keyboard;
    Pollen shell(m_manager, settings);
    shell.windowCreated();
    QSignalSpy wanted(&shell, &Pollen::keyboardPanelWantedChanged);

    // Declared before the component and the window, so it is destroyed after both of them.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // A small window with two items that can take the focus, of which only one accepts text. The
    // names are what findChild looks for below.
    component.setData(R"(
import QtQuick
Window {
    width: 400; height: 300
    Item { objectName: "button"; width: 100; height: 40; activeFocusOnTab: true }
    TextInput { objectName: "field"; y: 50; width: 200; height: 40 }
})",
                      QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    QVERIFY2(window, qPrintable(component.errorString()));
    window->show();
    window->requestActivate();
    // Focus counts for the application only in the active window, so moving it earlier might go
    // unnoticed.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    // Focus on anything but a text field asks for no panel.
    window->findChild<QQuickItem *>(QStringLiteral("button"))->forceActiveFocus();
    QCOMPARE(wanted.count(), 0);
    QVERIFY(!shell.isKeyboardPanelWanted());

    // The first text field to take the focus does, once, and only with the keyboard on.
    auto *field = window->findChild<QQuickItem *>(QStringLiteral("field"));
    field->forceActiveFocus();
    QCOMPARE(window->activeFocusItem(), field);
    QCOMPARE(shell.isKeyboardPanelWanted(), keyboard);
    QCOMPARE(wanted.count(), keyboard ? 1 : 0);
    // Leaving the field and coming back must neither withdraw the wish for the panel nor announce
    // it again.
    window->findChild<QQuickItem *>(QStringLiteral("button"))->forceActiveFocus();
    field->forceActiveFocus();
    QCOMPARE(shell.isKeyboardPanelWanted(), keyboard);
    QCOMPARE(wanted.count(), keyboard ? 1 : 0);
}

namespace {
// The order counts: the responses are handed over in this order, the first is the one singled out
// by a test, and mid(1) is the list with only the second left.
const QStringList keptIds{QStringLiteral("0A1B2C3D-0000-4000-8000-00000000A11E"),
                          QStringLiteral("0A1B2C3D-0000-4000-8000-00000000B22F")};
} // namespace

void TestPollen::quickExitStoresWhatIsKeptInMemory_data()
{
    QTest::addColumn<bool>("firstStillRefused");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("the store takes them again") << false << keptIds;
    // The end of the process is the last chance: the one refused keeps no other out.
    QTest::newRow("the store still refuses the first") << true << keptIds.mid(1);
}

void TestPollen::quickExitStoresWhatIsKeptInMemory()
{
    // Responses that the store refused when they ended are kept in memory by the uploader; the
    // quick exit, which tears nothing down, still stores them.
    QFETCH(bool, firstStillRefused);
    QFETCH(QStringList, stored);
    CreateSQLiteTables::createTables(databaseFileName);
    // A trigger that aborts inserts makes the store refuse a response as a full disk would, while
    // reading the table still works.
    QVERIFY(StoreProbe::exec(databaseFileName,
                             "CREATE TRIGGER full BEFORE INSERT ON Response "
                             "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"));
    auto shell = makeShell();
    ResponseUploader *uploader = shell->home()->sendData();
    uploader->setSetupData(SetupDataPtr::create());
    // One 503 for each of the two responses, so that an upload attempted right away is turned down
    // as well.
    m_server.failNext(uploader->endpoint().path(), 503, int(keptIds.size()));
    for (const QString &id : keptIds) {
        PackageData package;
        package.uniqueID = id;
        package.responseData.surveyID = 7;
        uploader->sendOffData(package);
    }
    // Shows the starting point: both responses exist in memory only, so a row found later must
    // come from the quick exit.
    QCOMPARE(uploader->pendingStores(), 2);
    QCOMPARE(StoreProbe::count(databaseFileName, "Response"), 0);

    QVERIFY(StoreProbe::exec(databaseFileName, "DROP TRIGGER full"));
    // The WHEN clause limits the new trigger to the first id. It uses the name of the old one,
    // which therefore has to be dropped before.
    if (firstStillRefused)
        QVERIFY(StoreProbe::exec(databaseFileName,
                                 QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON Response "
                                                "WHEN NEW.unique_id = '%1' BEGIN SELECT "
                                                "RAISE(ABORT, 'disk I/O error'); END;")
                                     .arg(keptIds.first())));
    // The shell is still alive when the rows are read, so they were stored by this call and not by
    // a destructor.
    shell->prepareQuickExit();
    QStringList actual;
    for (const QVariantMap &row :
         StoreProbe::rows(databaseFileName, QStringLiteral("SELECT unique_id FROM Response")))
        actual << row.value(QStringLiteral("unique_id")).toString();
    QCOMPARE(actual, stored);
}

void TestPollen::resetLeavesNothingForTheExitToStore()
{
    // A response the store refused is kept in memory by the survey screen's uploader; erasing
    // the device drops it with everything else, so the exit after the reset stores nothing.
    CreateSQLiteTables::createTables(databaseFileName);
    QVERIFY(StoreProbe::exec(databaseFileName,
                             "CREATE TRIGGER full BEFORE INSERT ON Response "
                             "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"));
    auto shell = makeShell();
    ResponseUploader *uploader = shell->home()->sendData();
    uploader->setSetupData(SetupDataPtr::create());
    PackageData package;
    package.uniqueID = keptIds.first();
    m_server.failNext(uploader->endpoint().path(), 503);
    uploader->sendOffData(package);
    QCOMPARE(uploader->pendingStores(), 1);
    // From here on the store would accept the response again, so one still held in memory after
    // the reset would show up as a row at the exit.
    QVERIFY(StoreProbe::exec(databaseFileName, "DROP TRIGGER full"));

    // Also asks to quit, which the counter records without ending the test.
    shell->login()->eraseDevice_clickHandler();
    QCOMPARE(m_quits, 1);
    shell->prepareQuickExit();
    // The count needs the Response table to exist, so it also relies on the reset having left an
    // empty schema behind.
    QCOMPARE(StoreProbe::count(databaseFileName, "Response"), 0);
    QCOMPARE(uploader->pendingStores(), 0);
}

namespace {

// The app's manager, which runs a hook as a given request of the run is made.
class HookedManager : public SecureNetworkAccessManager
{
public:
    using SecureNetworkAccessManager::SecureNetworkAccessManager;
    // Counts from 1, because the number of requests is raised before it is compared. The default 0
    // therefore never matches.
    int hookAt = 0;
    std::function<void()> hook;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override
    {
        // The hook runs to its end before the request is passed on, so it sees the store as it is
        // just before that request leaves.
        if (++m_made == hookAt && hook)
            hook();
        return SecureNetworkAccessManager::createRequest(op, request, outgoingData);
    }

private:
    int m_made = 0;
};

} // namespace

void TestPollen::quickExitDeletesWhatTheServerAccepted()
{
    // The process ends as the upload after an accepted one goes out: the accepted one is
    // deleted before it ends, so it is never sent again; the one on its way stays stored.
    CreateSQLiteTables::createTables(databaseFileName);
    for (const QString &id : keptIds) {
        PackageData package;
        package.uniqueID = id;
        package.responseData.surveyID = 7;
        // Written straight to the store, so the upload begins with two stored responses and none
        // in memory.
        QVERIFY(SQLiteFunctions::saveToDB(package, databaseFileName));
    }
    // Declared before the shell that uses it, so it is destroyed after it.
    HookedManager manager(m_server.settings());
    Pollen shell(&manager, m_server.settings());
    ResponseUploader *uploader = shell.home()->sendData();
    uploader->setSetupData(SetupDataPtr::create());
    // Stays without a value until the hook has run, which tells a hook that never ran from one
    // that found the table empty.
    std::optional<QStringList> storedAtExit;
    // The first request carries the first response and the second goes out after that one was
    // accepted. The shell is not started, so that no requests of its own upset the count.
    manager.hookAt = 2;
    manager.hook = [&] {
        shell.prepareQuickExit();
        QStringList ids;
        for (const QVariantMap &row :
             StoreProbe::rows(databaseFileName, QStringLiteral("SELECT unique_id FROM Response")))
            ids << row.value(QStringLiteral("unique_id")).toString();
        storedAtExit = ids;
    };
    uploader->uploadFromSQLiteDB();
    QTRY_VERIFY_WITH_TIMEOUT(storedAtExit.has_value(), 20000);
    // The first response was deleted by the quick exit, and the second is still stored because its
    // upload had not yet been answered.
    QCOMPARE(*storedAtExit, keptIds.mid(1));
}

// Creates a GUI application, which the window and focus test needs.
QTEST_MAIN(TestPollen)
#include "tst_pollen.moc"
