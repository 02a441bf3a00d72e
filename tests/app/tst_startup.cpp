#include "DevServerFixture.h"
#include "FileModes.h"
#include "TempStorage.h"

#include "classes/CreateSQLiteTables.h"
#include "classes/ObjectToFile.h"
#include "classes/SQLiteFunctions.h"
#include "services/GetProjectsService.h"
#include "services/NetworkAccess.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// Starts the real pollen binary offscreen and fails when its window does not come up: a QML
// file that does not load, a missing type or a QML warning on the way.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsAndDraws_data();
    void startsAndDraws();

private:
    DevServerFixture m_server;
};

void TestStartup::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

void TestStartup::startsAndDraws_data()
{
    QTest::addColumn<bool>("keyboard");
    QTest::addColumn<bool>("setUp");
    QTest::newRow("new device") << true << false;
    QTest::newRow("new device, no on-screen keyboard") << false << false;
    QTest::newRow("set-up device") << true << true;
}

void TestStartup::startsAndDraws()
{
    QFETCH(bool, keyboard);
    QFETCH(bool, setUp);

    TempStorage storage;
    if (setUp) {
        // Credentials, the fixture's projects and a set-up file naming the first of them: the
        // app starts on the survey screen.
        const QString db = QStringLiteral("pollen.db");
        CreateSQLiteTables::createTables(db);
        SQLiteFunctions::saveKeys(db, 101, DevServerFixture::demoKey(),
                                  DevServerFixture::demoSecret(), 501, QString());
        std::unique_ptr<SecureNetworkAccessManager> manager(m_server.createManager());
        GetProjectsService projects(manager.get(), m_server.settings());
        projects.databaseFileName = db;
        QSignalSpy stored(&projects, &HttpService::result);
        projects.send({{QStringLiteral("key"), DevServerFixture::demoKey()},
                       {QStringLiteral("secret"), DevServerFixture::demoSecret()}});
        QVERIFY(stored.wait(20000));
        const auto list = SQLiteFunctions::readProjects(db);
        QVERIFY(!list.isEmpty());
        SetupData record;
        record.setSurveyID(list.first()->id);
        record.setLastUpdate(QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss"));
        QVERIFY(ObjectToFile::writeObjectToFile(record, QStringLiteral("Setup.file")));
    }

    // A storage folder made by hand, open to others: the app closes it before storing.
    QVERIFY(setModeOf(storage.path(), 0755));

    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    app.setProcessEnvironment(environment);
    const QString base = m_server.baseUrl().toString();
    QStringList arguments{QStringLiteral("--smoke-test"),    QStringLiteral("--windowed"),
                          QStringLiteral("--storage-dir"),   storage.path(),
                          QStringLiteral("--ca-file"),       m_server.caFile(),
                          QStringLiteral("--api-host"),      base,
                          QStringLiteral("--second-host"),   base,
                          QStringLiteral("--download-host"), base};
    if (!keyboard)
        arguments << QStringLiteral("--no-keyboard");

    QSignalSpy finished(&app, &QProcess::finished);
    app.start(QStringLiteral(POLLEN_BINARY), arguments);
    QVERIFY2(app.waitForStarted(), qPrintable(app.errorString()));
    // The event loop keeps running meanwhile, so the in-process service can answer the app.
    QVERIFY2(finished.wait(60000), "pollen did not quit after its first frame");

    const QString errors = QString::fromLocal8Bit(app.readAllStandardError());
    QStringList problems;
    for (const QString &line : errors.split(u'\n', Qt::SkipEmptyParts)) {
        // QML reports carry the file's URL; the app's own warnings a category.
        if (line.contains(u"qrc:/") || line.contains(u"file:/") || line.contains(u".qml") ||
            line.contains(u"pollen.ui") || line.contains(u"QQmlApplicationEngine"))
            problems << line;
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
    // Start-up ran: the schema is in the storage directory.
    QVERIFY(QFile::exists(storage.filePath(QStringLiteral("pollen.db"))));
    QCOMPARE(modeOf(storage.path()), 0700);
    QCOMPARE(modeOf(storage.filePath(QStringLiteral("pollen.db"))), 0600);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
