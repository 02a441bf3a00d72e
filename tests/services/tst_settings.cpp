/*
 * Checks how command line words and environment variables become a set of settings, and what
 * happens when they can't. The tests hand their own argument list and environment to
 * Settings::fromArguments or CommandLine::parse, then compare the fields, error text, action or
 * exit code that come back. Slots ending in _data fill a table, and Qt Test runs the slot of the
 * same name once per row, fetching the cells by column name. The tests share no fixture, so each
 * can run alone and in any order.
 */
#include "services/NetworkAccess.h"
#include "services/Settings.h"

#include <QTest>

// The helpAndVersion table stores this enum in a column, and QTest keeps cells as meta-type
// values, so addColumn and QFETCH need the type known to the meta-type system.
Q_DECLARE_METATYPE(CommandLine::Action)

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        QString error;
        // Only the program name and an empty environment go in, so variables set on the machine
        // running the test are not handed to the parser.
        const Settings settings =
            Settings::fromArguments({"pollen"}, QProcessEnvironment(), &error);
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
        // The host is given in both sources with different ports, 9000 and 8443, so the comparison
        // shows which one won. The storage directory and windowed flag come from the environment
        // alone and must survive beside the options. No error pointer is passed: a refused input
        // would show up as default values in the checks below.
        const Settings settings =
            Settings::fromArguments({"pollen", "--api-host", "https://127.0.0.1:8443",
                                     "--request-timeout", "500", "--no-keyboard"},
                                    environment);
        QCOMPARE(settings.apiHost, QUrl("https://127.0.0.1:8443"));
        QCOMPARE(settings.storageDir, QString("/tmp/from-env"));
        QCOMPARE(settings.requestTimeoutMs, 500);
        QVERIFY(settings.windowed);
        QVERIFY(!settings.keyboard);
    }

    void requestLimits()
    {
        QProcessEnvironment environment;
        environment.insert("POLLEN_MAX_FILE_BYTES", "1000000");
        QString error;
        const Settings settings = Settings::fromArguments(
            {"pollen", "--request-deadline", "90000", "--max-answer-bytes", "5000000000"},
            environment, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(settings.requestDeadlineMs, 90000);
        // 5000000000 is above 4294967295, the largest unsigned 32-bit number, so this holds only
        // while both the parsing and the field are 64 bits wide.
        QCOMPARE(settings.maxAnswerBytes, 5000000000);
        QCOMPARE(settings.maxFileBytes, 1000000);
        // By default the deadline is the time-out; the limits are generous.
        const RequestLimits defaults = RequestLimits::fromSettings(Settings());
        QCOMPARE(defaults.deadlineMs, 30000);
        // The shift binds tighter than the comparison, so the lower bound is 16 << 20 = 16777216
        // bytes, or 16 MiB.
        QVERIFY(defaults.maxAnswerBytes >= 16 << 20);
        QVERIFY(defaults.maxFileBytes >= 16 << 20);
    }

    // A bad setting is never replaced by its default in silence: the error names the option
    // or the variable it came from, and the defaults come back as a whole.
    void badValuesAreErrors_data()
    {
        // The bad input of a row sits either in the arguments or in one variable with its value;
        // an empty variable name means the environment stays empty. The last column is the text
        // that the error must contain.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("named");
        const QStringList none{"pollen"};
        QTest::newRow("plain http host")
            << QStringList{"pollen", "--api-host", "http://x.example"} << ""
            << ""
            << "--api-host";
        // The scheme is accepted here but the host part is empty, so checking for https alone
        // would let this row through.
        QTest::newRow("no host") << QStringList{"pollen", "--second-host", "https://"} << ""
                                 << ""
                                 << "--second-host";
        QTest::newRow("host from the environment") << none << "POLLEN_DOWNLOAD_HOST"
                                                   << "ftp://d.example"
                                                   << "POLLEN_DOWNLOAD_HOST";
        QTest::newRow("zero time-out") << QStringList{"pollen", "--request-timeout", "0"} << ""
                                       << ""
                                       << "--request-timeout";
        QTest::newRow("negative time-out") << QStringList{"pollen", "--request-timeout=-5"} << ""
                                           << ""
                                           << "--request-timeout";
        // The text begins with valid digits, so the whole string has to be checked: a conversion
        // that stopped at the first letter would accept it as 30.
        QTest::newRow("time-out not a number") << none << "POLLEN_REQUEST_TIMEOUT"
                                               << "30s"
                                               << "POLLEN_REQUEST_TIMEOUT";
        // The quotes are part of the expected text, and the option appears without its dashes,
        // unlike in the missing value row.
        QTest::newRow("unknown option") << QStringList{"pollen", "--verify=no"} << ""
                                        << ""
                                        << "'verify'";
        // The option must remain the last word. The test inserts its extra argument at index 1,
        // giving pollen, --storage-dir=/tmp/elsewhere, --api-host; appended at the end, that
        // argument could be taken as the missing value.
        QTest::newRow("missing value") << QStringList{"pollen", "--api-host"} << ""
                                       << ""
                                       << "'--api-host'";
        // 9999999999 exceeds 2147483647, the largest 32-bit int, so a value that wrapped or was
        // cut down in silence would fail this row.
        QTest::newRow("deadline too large")
            << QStringList{"pollen", "--request-deadline", "9999999999"} << ""
            << ""
            << "--request-deadline";
        QTest::newRow("negative size") << none << "POLLEN_MAX_FILE_BYTES"
                                       << "-1"
                                       << "POLLEN_MAX_FILE_BYTES";
        QTest::newRow("stray argument") << QStringList{"pollen", "kiosk"} << ""
                                        << ""
                                        << "'kiosk'";
    }
    void badValuesAreErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(QString, named);
        QProcessEnvironment environment;
        if (!variable.isEmpty())
            environment.insert(variable, value);
        // A good value beside the bad one is dropped too: nothing runs on a half-read set.
        arguments.insert(1, "--storage-dir=/tmp/elsewhere");

        QString error;
        const Settings settings = Settings::fromArguments(arguments, environment, &error);
        QVERIFY2(error.contains(named), qPrintable(error));
        // A default-constructed object is the reference, so these checks keep holding when a
        // default changes.
        const Settings defaults;
        QCOMPARE(settings.apiHost, defaults.apiHost);
        QCOMPARE(settings.secondHost, defaults.secondHost);
        QCOMPARE(settings.requestTimeoutMs, defaults.requestTimeoutMs);
        QVERIFY(settings.storageDir.isEmpty());

        // The same input goes through the outer entry point, which must turn the error into a
        // failing exit code and a message that carries the program name, the culprit and a pointer
        // to the help.
        const CommandLine commandLine = CommandLine::parse(arguments, environment);
        QCOMPARE(commandLine.action, CommandLine::Action::Error);
        QVERIFY(commandLine.exitCode() != 0);
        QVERIFY2(commandLine.message.startsWith("pollen: "), qPrintable(commandLine.message));
        QVERIFY(commandLine.message.contains(named));
        QVERIFY(commandLine.message.contains("--help"));
    }

    void helpAndVersion_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::newRow("--help") << "--help" << CommandLine::Action::Help;
        QTest::newRow("-h") << "-h" << CommandLine::Action::Help;
        QTest::newRow("--version") << "--version" << CommandLine::Action::Version;
        QTest::newRow("-v") << "-v" << CommandLine::Action::Version;
    }
    void helpAndVersion()
    {
        QFETCH(QString, option);
        QFETCH(CommandLine::Action, action);
        const CommandLine commandLine =
            CommandLine::parse({"pollen", option}, QProcessEnvironment());
        QCOMPARE(commandLine.action, action);
        QCOMPARE(commandLine.exitCode(), 0);
        // POLLEN_VERSION is joined to its neighbours as adjacent string literals, so the macro
        // must expand to a quoted string.
        if (action == CommandLine::Action::Version)
            QCOMPARE(commandLine.message, QString("pollen " POLLEN_VERSION "\n"));
    }

    // Every setting in the help, each with its variable and its default.
    void helpNamesEverySetting_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("defaultValue");
        // Expected defaults are read from a fresh object where the help prints the value itself;
        // the rows with fixed words, such as "none", expect a description instead.
        const Settings d;
        QTest::newRow("api") << "--api-host URL"
                             << "POLLEN_API_HOST" << d.apiHost.toString();
        QTest::newRow("second") << "--second-host URL"
                                << "POLLEN_SECOND_HOST" << d.secondHost.toString();
        QTest::newRow("download") << "--download-host URL"
                                  << "POLLEN_DOWNLOAD_HOST" << d.downloadHost.toString();
        QTest::newRow("responses") << "--responses-endpoint PATH"
                                   << "POLLEN_RESPONSES_ENDPOINT" << d.responsesEndpoint;
        QTest::newRow("app responses") << "--app-responses-endpoint PATH"
                                       << "POLLEN_APP_RESPONSES_ENDPOINT" << d.appResponsesEndpoint;
        QTest::newRow("ca") << "--ca-file FILE"
                            << "POLLEN_CA_FILE"
                            << "none";
        QTest::newRow("time-out") << "--request-timeout MS"
                                  << "POLLEN_REQUEST_TIMEOUT"
                                  << QString::number(d.requestTimeoutMs);
        QTest::newRow("storage") << "--storage-dir DIR"
                                 << "POLLEN_STORAGE_DIR"
                                 << "app data";
        QTest::newRow("windowed") << "--windowed"
                                  << "POLLEN_WINDOWED"
                                  << "full screen";
        QTest::newRow("keyboard") << "--no-keyboard"
                                  << "POLLEN_NO_KEYBOARD"
                                  << "keyboard on";
    }
    void helpNamesEverySetting()
    {
        QFETCH(QString, option);
        QFETCH(QString, variable);
        QFETCH(QString, defaultValue);
        const QStringList lines = Settings::helpText("pollen").split(u'\n');
        // The match is on a whole line, so the two-space indent and the value name after the
        // option both count.
        const qsizetype at = lines.indexOf("  " + option);
        QVERIFY2(at >= 0, qPrintable(option));
        // The details stand two lines below the option: with the option at index 5 they are read
        // from index 7. This check keeps that access inside the list.
        QVERIFY(at + 2 < lines.size());
        const QString details = lines.at(at + 2);
        QVERIFY2(details.contains("Variable: " + variable + "."), qPrintable(details));
        QVERIFY2(details.contains("Default: "), qPrintable(details));
        QVERIFY2(details.contains(defaultValue), qPrintable(details));
    }

    // Qt's own options are the application object's to take, not unknown ones.
    void qtOptionsPassThrough()
    {
        // The word offscreen has to be consumed as the value of -platform, or it would be a stray
        // argument like kiosk above. The time-out stands between two Qt options and must still be
        // read.
        QString error;
        const Settings settings = Settings::fromArguments(
            {"pollen", "-platform", "offscreen", "--request-timeout", "700", "-reverse"},
            QProcessEnvironment(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(settings.requestTimeoutMs, 700);
    }

    void endpointJoinsPaths()
    {
        // The first case joins a bare host with a path that has a leading slash. In the second,
        // the base path is kept and its trailing slash is not doubled: /base/ and api/v1/points
        // give /base/api/v1/points.
        QCOMPARE(Settings::endpoint(QUrl("https://h.example:8443"), "/api/v1/login"),
                 QUrl("https://h.example:8443/api/v1/login"));
        QCOMPARE(Settings::endpoint(QUrl("https://h.example/base/"), "api/v1/points"),
                 QUrl("https://h.example/base/api/v1/points"));
    }
};

// The generated main creates a QCoreApplication, so the tests need no display. The moc include
// after it is required because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
