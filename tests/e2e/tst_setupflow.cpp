#include "DevServerFixture.h"
#include "PrivateBus.h"
#include "QmlWarnings.h"
#include "TempStorage.h"
#include "ViewHarness.h"

#include "app/Pollen.h"
#include "classes/CreateSQLiteTables.h"
#include "classes/ObjectToFile.h"
#include "classes/SQLiteFunctions.h"
#include "services/GetPointsService.h"
#include "services/GetProjectsService.h"
#include "services/KeepAwake.h"
#include "services/NetworkAccess.h"

#include <memory>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(PollenPlugin)

// A new device set up the way staff do it, through the real window: sign in with the demo
// account, lock two areas, choose an area and a project, and land on the survey's start page.
// Every step taps a drawn item found by its objectName; the on-screen keyboard is on.
class TestSetupFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newDeviceIsSetUpThroughTheWindow();
    void setUpDeviceRefreshesAndReopensTheSettings();
    void kioskRespondentAnswersTheDemographics();

private:
    QQuickItem *findVisible(const QString &name, QQuickItem *within = nullptr) const;
    void tap(QQuickItem *item);
    // Loads the real window for the shell, as main.cpp does; sets m_window.
    void openWindow(QQmlApplicationEngine &engine, Pollen &shell);
    // Opens the window and starts the shell in it, as the app does at launch.
    void startInWindow(QQmlApplicationEngine &engine, Pollen &shell);
    void typeText(const QString &text);
    // Makes the store and fills it with the service's projects, as a synchronisation does.
    void storeServiceProjects(SecureNetworkAccessManager *manager);
    void screenshot(const QString &name, QQuickItem *only = nullptr);

    DevServerFixture m_server;
    std::unique_ptr<TempStorage> m_storage;
    QQuickWindow *m_window = nullptr;
};

void TestSetupFlow::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

void TestSetupFlow::init()
{
    failOnQmlWarnings();
}

void TestSetupFlow::cleanup()
{
    m_window = nullptr;
    m_storage.reset();
}

QQuickItem *TestSetupFlow::findVisible(const QString &name, QQuickItem *within) const
{
    // Walks the visual tree: list rows made by a view have no QObject parent to search.
    QList<QQuickItem *> pending{within ? within : m_window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (!item->isVisible())
            continue;
        if (item->objectName() == name && item->width() > 0 && item->height() > 0)
            return item;
        pending.append(item->childItems());
    }
    return nullptr;
}

void TestSetupFlow::openWindow(QQmlApplicationEngine &engine, Pollen &shell)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("shell"), QVariant::fromValue(&shell)}});
    engine.load(QUrl(QStringLiteral("qrc:/Pollen/app/Main.qml")));
    QCOMPARE(engine.rootObjects().size(), 1);
    m_window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QVERIFY(m_window);
}

void TestSetupFlow::startInWindow(QQmlApplicationEngine &engine, Pollen &shell)
{
    openWindow(engine, shell);
    if (QTest::currentTestFailed())
        return;
    shell.windowCreated();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    shell.init();
}

void TestSetupFlow::tap(QQuickItem *item)
{
    QVERIFY(item);
    // A frame first, so that the item sits where it is drawn (lists lay out on polish).
    m_window->grabWindow();
    const QPoint centre =
        item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QVERIFY2(QRect(QPoint(), m_window->size()).contains(centre), qPrintable(item->objectName()));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centre);
}

void TestSetupFlow::storeServiceProjects(SecureNetworkAccessManager *manager)
{
    const QString db = QStringLiteral("pollen.db");
    CreateSQLiteTables::createTables(db);
    GetProjectsService projects(manager, m_server.settings());
    projects.databaseFileName = db;
    QSignalSpy stored(&projects, &HttpService::result);
    projects.send({{QStringLiteral("key"), DevServerFixture::demoKey()},
                   {QStringLiteral("secret"), DevServerFixture::demoSecret()}});
    QVERIFY(stored.wait(20000));
}

void TestSetupFlow::typeText(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(m_window, c.toLatin1());
}

void TestSetupFlow::screenshot(const QString &name, QQuickItem *only)
{
    if (!only) {
        QVERIFY(ViewHarness::screenshot(*m_window, name));
        return;
    }
    const QRectF area = only->mapRectToScene(QRectF(0, 0, only->width(), only->height()));
    const QImage image = m_window->grabWindow().copy(area.toAlignedRect());
    QVERIFY(image.save(ViewHarness::screenshotPath(m_window->size(), name)));
}

void TestSetupFlow::newDeviceIsSetUpThroughTheWindow()
{
    m_storage = std::make_unique<TempStorage>();
    Settings settings = m_server.settings();
    settings.windowed = true;
    settings.keyboard = true;
    SecureNetworkAccessManager *manager = m_server.createManager(this);
    Pollen shell(manager, settings);

    QQmlApplicationEngine engine;
    openWindow(engine, shell);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_window->size(), QSize(1024, 768));
    shell.windowCreated();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Until start-up has run the splash picture covers the window.
    QVERIFY(findVisible(QStringLiteral("splash")));
    screenshot(QStringLiteral("e2e-0-splash"));
    shell.init();
    QTRY_VERIFY(!findVisible(QStringLiteral("splash")));

    // Sign-in screen: a new device waits for the account.
    QQuickItem *signInView = findVisible(QStringLiteral("signInView"));
    QVERIFY(signInView);
    QVERIFY(!findVisible(QStringLiteral("logInView")));
    QQuickItem *content = findVisible(QStringLiteral("content"));
    QVERIFY(content);
    QCOMPARE(content->height(), 768.0);

    // Nothing of the on-screen keyboard is made until a text field takes the focus.
    QVERIFY(!m_window->findChild<QObject *>(QStringLiteral("inputPanel")));
    tap(findVisible(QStringLiteral("emailField"), signInView));
    typeText(DevServerFixture::demoEmail());
    // The on-screen keyboard is open and the screen has shrunk to the space above it.
    QQuickItem *inputPanel = findVisible(QStringLiteral("inputPanel"));
    QVERIFY(inputPanel);
    QTRY_VERIFY(inputPanel->property("active").toBool());
    QTRY_VERIFY(content->height() < 768.0);
    QTRY_COMPARE(content->height(), inputPanel->mapToScene(QPointF()).y());
    tap(findVisible(QStringLiteral("passwordField"), signInView));
    typeText(DevServerFixture::demoPassword());
    QCOMPARE(shell.signin()->email()->text(), DevServerFixture::demoEmail());
    QCOMPARE(shell.signin()->password()->text(), DevServerFixture::demoPassword());
    screenshot(QStringLiteral("e2e-1-signin"));

    // Enter in the password field signs in; the keyboard goes with the sign-in screen.
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(findVisible(QStringLiteral("logInView")), 20000);
    QVERIFY(!findVisible(QStringLiteral("signInView")));
    QCOMPARE(shell.login()->loginStatus(), QStringLiteral("first"));
    QTRY_VERIFY(!inputPanel->property("active").toBool());
    QTRY_COMPARE(content->height(), 768.0);

    // Area step: the organisation's areas arrive, several can be picked.
    QQuickItem *wizard = findVisible(QStringLiteral("logInView"));
    LogIn *login = shell.login();
    QTRY_VERIFY_WITH_TIMEOUT(login->pointList()->count() > 2, 20000);
    QVERIFY(login->pointList()->multipleSelection());
    QTRY_VERIFY(findVisible(QStringLiteral("pointListRow1"), wizard));
    const QStringList areas = login->pointList()->labels();
    tap(findVisible(QStringLiteral("pointListRow0"), wizard));
    tap(findVisible(QStringLiteral("pointListRow1"), wizard));
    QCOMPARE(login->pointList()->selectedIndices().size(), 2);
    QTRY_VERIFY(findVisible(QStringLiteral("lock"), wizard));
    screenshot(QStringLiteral("e2e-2-area-step"));

    // Locking saves the two areas and synchronises.
    QSignalSpy projectsLoaded(login->getProjects(), &HttpService::result);
    QSignalSpy pointsLoaded(login->getPoints(), &HttpService::result);
    tap(findVisible(QStringLiteral("lock"), wizard));
    const SetupDataPtr locked = ObjectToFile::readObjectFromFile(Pollen::setupFileName);
    QVERIFY(locked);
    QCOMPARE(locked->lockedPoints().value_or(QList<qint32>()).size(), 2);
    QVERIFY(projectsLoaded.count() == 1 || projectsLoaded.wait(20000));
    QVERIFY(pointsLoaded.count() == 1 || pointsLoaded.wait(20000));
    QTRY_VERIFY_WITH_TIMEOUT(login->isEnabled() && !login->loadingalert()->isVisible(), 20000);
    QTRY_VERIFY(findVisible(QStringLiteral("statusPanel"), wizard));
    QVERIFY(findVisible(QStringLiteral("sync"), wizard));
    screenshot(QStringLiteral("e2e-3-status-panel"),
               findVisible(QStringLiteral("statusPanel"), wizard));
    screenshot(QStringLiteral("e2e-3-locked-areas"));

    // The two locked areas are offered, one at a time; the first with projects is chosen.
    QCOMPARE(login->pointList()->count(), 2);
    QVERIFY(!login->pointList()->multipleSelection());
    QVERIFY(areas.contains(login->pointList()->labels().value(0)));
    int chosen = -1;
    for (int row = 0; row < 2 && chosen < 0; ++row) {
        tap(findVisible(QStringLiteral("pointListRow%1").arg(row), wizard));
        if (!login->filteredProjectsAc.isEmpty())
            chosen = row;
    }
    QVERIFY2(chosen >= 0, "neither locked area offers a project");
    QTRY_VERIFY(findVisible(QStringLiteral("next"), wizard));
    tap(findVisible(QStringLiteral("next"), wizard));

    // Project step.
    QTRY_VERIFY(login->projectListContainer()->isExpanded());
    QTRY_VERIFY(findVisible(QStringLiteral("projectListRow0"), wizard));
    QVERIFY(findVisible(QStringLiteral("back"), wizard));
    tap(findVisible(QStringLiteral("projectListRow0"), wizard));
    QTRY_VERIFY(findVisible(QStringLiteral("next"), wizard));
    screenshot(QStringLiteral("e2e-4-project-step"));
    const qint32 project = login->setupData()->surveyID();
    QVERIFY(project != 0);

    // Finishing hands the record to the survey screen, which opens on its start page.
    tap(findVisible(QStringLiteral("next"), wizard));
    QTRY_COMPARE(shell.currentState(), QStringLiteral("state2"));
    QVERIFY(!findVisible(QStringLiteral("logInView")));
    QCOMPARE(shell.home()->setupData(), login->setupData());
    QTRY_VERIFY(findVisible(QStringLiteral("surveyHomeView")));
    QQuickItem *survey = findVisible(QStringLiteral("surveyHomeView"));
    QTRY_VERIFY(findVisible(QStringLiteral("start"), survey));
    const SetupDataPtr saved = ObjectToFile::readObjectFromFile(Pollen::setupFileName);
    QVERIFY(saved);
    QCOMPARE(saved->surveyID(), project);
    QVERIFY(saved->loggedIn());
    screenshot(QStringLiteral("e2e-5-start-page"));
    m_window = nullptr;
}

void TestSetupFlow::setUpDeviceRefreshesAndReopensTheSettings()
{
    m_storage = std::make_unique<TempStorage>();
    SecureNetworkAccessManager *manager = m_server.createManager(this);
    const QString db = QStringLiteral("pollen.db");
    storeServiceProjects(manager);
    if (QTest::currentTestFailed())
        return;
    SQLiteFunctions::saveKeys(db, 101, DevServerFixture::demoKey(), DevServerFixture::demoSecret(),
                              501, QString());
    const auto offered = SQLiteFunctions::readProjects(db);
    QVERIFY(!offered.isEmpty());
    SetupData record;
    record.setSurveyID(offered.first()->id);
    record.setServiceName(QStringLiteral("Outpatients"));
    record.setLastUpdate(QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(ObjectToFile::writeObjectToFile(record, Pollen::setupFileName));

    Settings settings = m_server.settings();
    settings.keyboard = false;
    Pollen shell(manager, settings);
    QQmlApplicationEngine engine;
    startInWindow(engine, shell);
    if (QTest::currentTestFailed())
        return;

    // A set-up device opens on the survey's start page.
    QTRY_VERIFY(findVisible(QStringLiteral("surveyHomeView")));
    QVERIFY(findVisible(QStringLiteral("start"), findVisible(QStringLiteral("surveyHomeView"))));
    QVERIFY(!findVisible(QStringLiteral("inputPanel")));

    // A project refresh runs behind the holding picture and returns to the start page.
    QSignalSpy updated(shell.login(), &LogIn::updated);
    QSignalSpy pointsLoaded(shell.login()->getPoints(), &HttpService::result);
    // The projects' answer waits for the picture, so that the holding picture is what it shows.
    FaultRule hold;
    hold.kind = FaultRule::Kind::Hold;
    hold.path = GetProjectsService::path;
    hold.count = 1;
    m_server.addFault(hold);
    emit shell.home()->updateSurvey();
    QTRY_VERIFY(findVisible(QStringLiteral("holdingPage")));
    QVERIFY(!findVisible(QStringLiteral("logInView")));
    QVERIFY(!findVisible(QStringLiteral("surveyHomeView")));
    QTRY_COMPARE(m_server.server().heldCount(GetProjectsService::path), 1);
    screenshot(QStringLiteral("e2e-6-holding-page"));
    QVERIFY(findVisible(QStringLiteral("holdingPage")));
    m_server.server().releaseHeld();
    QVERIFY(updated.count() == 1 || updated.wait(20000));
    QTRY_VERIFY(findVisible(QStringLiteral("surveyHomeView")));
    QVERIFY(!findVisible(QStringLiteral("holdingPage")));
    QVERIFY(pointsLoaded.count() == 1 || pointsLoaded.wait(20000));

    // The settings: the wizard again, with its notice shown and the step buttons hidden.
    emit shell.home()->gotoSettings();
    QTRY_VERIFY(findVisible(QStringLiteral("logInView")));
    QQuickItem *wizard = findVisible(QStringLiteral("logInView"));
    QVERIFY(!findVisible(QStringLiteral("surveyHomeView")));
    QVERIFY(findVisible(QStringLiteral("show"), wizard));
    QVERIFY(!findVisible(QStringLiteral("reset"), wizard));
    QTRY_VERIFY(shell.login()->isEnabled());
    QVERIFY(shell.login()->pointList()->count() > 1);
    screenshot(QStringLiteral("e2e-7-settings"));
    m_window = nullptr;
}

void TestSetupFlow::kioskRespondentAnswersTheDemographics()
{
    m_storage = std::make_unique<TempStorage>();
    SecureNetworkAccessManager *manager = m_server.createManager(this);
    storeServiceProjects(manager);
    if (QTest::currentTestFailed())
        return;
    // A kiosk at the main reception whose set-up asks for the demographic questions.
    SetupData record;
    record.setUserID(101);
    record.setCollectorID(501);
    record.setSurveyID(120);
    record.setServiceID(11);
    record.setServiceName(QStringLiteral("Main Reception"));
    record.setDeviceType(QStringLiteral("Kiosk"));
    record.setSurveyDemographics(QStringLiteral("yes"));
    record.setLastUpdate(QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(ObjectToFile::writeObjectToFile(record, Pollen::setupFileName));

    PrivateBus bus;
    QVERIFY2(bus.start(), qPrintable(bus.errorString()));
    Settings settings = m_server.settings();
    settings.keyboard = false;
    Pollen shell(manager, settings);
    shell.home()->keepAwake()->sessionBus = [&bus] { return bus.client(); };
    shell.home()->keepAwake()->systemBus = [&bus] { return bus.client(); };
    QQmlApplicationEngine engine;
    startInWindow(engine, shell);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(findVisible(QStringLiteral("surveyHomeView")));
    QTRY_VERIFY(shell.home()->keepAwake()->holdsScreenSaver());
    const int uploadsBefore = int(m_server.uploads().size());

    auto tapOn = [this](const QString &view, const QString &name) {
        QTRY_VERIFY(findVisible(view));
        QTRY_VERIFY(findVisible(name, findVisible(view)));
        tap(findVisible(name, findVisible(view)));
    };
    tapOn(QStringLiteral("surveyHomeView"), QStringLiteral("start"));
    tapOn(QStringLiteral("multiChoiceOneView"), QStringLiteral("bOne"));
    tapOn(QStringLiteral("multiChoiceOneView"), QStringLiteral("next"));
    QTRY_COMPARE(shell.home()->i(), 1);
    tapOn(QStringLiteral("multiChoiceOneView"), QStringLiteral("bTwo"));
    tapOn(QStringLiteral("multiChoiceOneView"), QStringLiteral("next"));

    tapOn(QStringLiteral("sexView"), QStringLiteral("bOne"));
    screenshot(QStringLiteral("e2e-kiosk-sex"));
    tapOn(QStringLiteral("sexView"), QStringLiteral("next"));
    tapOn(QStringLiteral("ageView"), QStringLiteral("bFour"));
    tapOn(QStringLiteral("ageView"), QStringLiteral("next"));
    tapOn(QStringLiteral("ethnicityView"), QStringLiteral("bOne"));
    tapOn(QStringLiteral("ethnicityView"), QStringLiteral("bTwo"));
    tapOn(QStringLiteral("ethnicityView"), QStringLiteral("next"));
    tapOn(QStringLiteral("disabilityView"), QStringLiteral("bTwo"));
    tapOn(QStringLiteral("disabilityView"), QStringLiteral("next"));
    QTRY_COMPARE(shell.home()->currentState(), QStringLiteral("state6"));

    // The service stored the response with its answers and the four demographic answers.
    QTRY_VERIFY_WITH_TIMEOUT(m_server.uploads().size() == uploadsBefore + 1, 20000);
    const ReceivedUpload upload = m_server.uploads().last();
    QCOMPARE(upload.value("projectid"), QStringLiteral("120"));
    QCOMPARE(upload.value("pointid"), QStringLiteral("11"));
    QCOMPARE(upload.value("demographicData"), QStringLiteral("Female,35 - 44,White British,No"));
    QCOMPARE(upload.value("responses"),
             QStringLiteral(R"([{"answer_id":12011,"text":"","status":""},)"
                            R"({"answer_id":12022,"text":"","status":""}])"));
    QTRY_VERIFY(shell.home()->isEnabled());
    tapOn(QStringLiteral("surveyHomeView"), QStringLiteral("finish"));
    QTRY_COMPARE(shell.home()->currentState(), QStringLiteral("state1"));
    m_window = nullptr;
}

int main(int argc, char *argv[])
{
    // As the app does: the on-screen keyboard is chosen before the application object exists.
    qputenv("QT_IM_MODULE", QByteArrayLiteral("qtvirtualkeyboard"));
    qputenv("QT_VIRTUALKEYBOARD_DESKTOP_DISABLE", QByteArrayLiteral("1"));
    QGuiApplication app(argc, argv);
    TestSetupFlow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_setupflow.moc"
