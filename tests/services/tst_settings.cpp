#include "services/Settings.h"

#include <QTest>

class SettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        QString error;
        const Settings settings = Settings::fromArguments({"pollen"}, QProcessEnvironment(), &error);
        QVERIFY(error.isEmpty());
        QCOMPARE(settings.responsesEndpoint, QString("/api/v1/responses"));
        QCOMPARE(settings.appResponsesEndpoint, QString("/api/v1/appresponses"));
        QCOMPARE(settings.requestTimeoutMs, 30000);
        QVERIFY(!settings.windowed);
        QVERIFY(settings.keyboard);
        QCOMPARE(settings.apiHost.scheme(), QString("https"));
    }

    void optionsWinOverEnvironment()
    {
        QProcessEnvironment environment;
        environment.insert("POLLEN_API_HOST", "https://env.example:9000");
        environment.insert("POLLEN_STORAGE_DIR", "/tmp/from-env");
        environment.insert("POLLEN_WINDOWED", "1");
        const Settings settings = Settings::fromArguments(
            {"pollen", "--api-host", "https://127.0.0.1:8443", "--request-timeout", "500",
             "--no-keyboard"},
            environment);
        QCOMPARE(settings.apiHost, QUrl("https://127.0.0.1:8443"));
        QCOMPARE(settings.storageDir, QString("/tmp/from-env"));
        QCOMPARE(settings.requestTimeoutMs, 500);
        QVERIFY(settings.windowed);
        QVERIFY(!settings.keyboard);
    }

    void badValuesKeepDefaults_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("plain http host") << QStringList{"pollen", "--api-host", "http://x.example"};
        QTest::newRow("no host") << QStringList{"pollen", "--second-host", "https://"};
        QTest::newRow("zero time-out") << QStringList{"pollen", "--request-timeout", "0"};
        QTest::newRow("unknown option") << QStringList{"pollen", "--verify=no"};
    }
    void badValuesKeepDefaults()
    {
        QFETCH(QStringList, arguments);
        QString error;
        const Settings settings = Settings::fromArguments(arguments, QProcessEnvironment(), &error);
        QVERIFY(!error.isEmpty());
        const Settings defaults;
        QCOMPARE(settings.apiHost, defaults.apiHost);
        QCOMPARE(settings.secondHost, defaults.secondHost);
        QCOMPARE(settings.requestTimeoutMs, defaults.requestTimeoutMs);
    }

    void endpointJoinsPaths()
    {
        QCOMPARE(Settings::endpoint(QUrl("https://h.example:8443"), "/api/v1/login"),
                 QUrl("https://h.example:8443/api/v1/login"));
        QCOMPARE(Settings::endpoint(QUrl("https://h.example/base/"), "api/v1/points"),
                 QUrl("https://h.example/base/api/v1/points"));
    }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
