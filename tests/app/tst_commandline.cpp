/*
 * Each data row holds the arguments, an optional environment variable, the expected exit code and
 * a text for either output stream, and the test runs the binary as a child process in a cleaned
 * environment to compare them. An empty expected text means that the stream must stay empty;
 * otherwise it is enough that the output contains the text.
 */
#include <QProcess>
#include <QTest>

// Runs the real pollen binary with command lines that must not start the app: the help and
// the version on standard output with exit code 0, a bad setting on standard error, named,
// with a non-zero exit code. No display is given, so none of them may need one.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void exitsWithoutStarting_data();
    void exitsWithoutStarting();
};

void TestCommandLine::exitsWithoutStarting_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("variable"); // "NAME=value", or empty
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("help") << QStringList{"--help"} << "" << 0 << "POLLEN_REQUEST_TIMEOUT"
                          << "";
    // Adjacent literals are joined at compile time, so POLLEN_VERSION has to be defined as a
    // string literal.
    QTest::newRow("version") << QStringList{"--version"} << "" << 0 << "pollen " POLLEN_VERSION
                             << "";
    QTest::newRow("unknown option") << QStringList{"--insecure"} << "" << 2 << ""
                                    << "pollen: Unknown option 'insecure'.";
    QTest::newRow("http host")
        << QStringList{"--api-host", "http://api.example"} << "" << 2 << ""
        << "pollen: --api-host must be an https:// URL with a host name, not "
           "'http://api.example'.";
    QTest::newRow("time-out from the environment")
        << QStringList{} << "POLLEN_REQUEST_TIMEOUT=soon" << 2 << ""
        << "pollen: POLLEN_REQUEST_TIMEOUT must be a positive whole number of milliseconds, "
           "not 'soon'.";
    // The bad value wins over --help: exit code 2 and no help text on standard output.
    QTest::newRow("bad setting beside --help")
        << QStringList{"--help", "--request-timeout", "0"} << "" << 2 << ""
        << "--request-timeout";
}

void TestCommandLine::exitsWithoutStarting()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, variable);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    // Settings of the machine that runs the test would change the outcome. The names are a
    // separate list, so removing entries in the loop is fine.
    const QStringList allSettings = environment.keys().filter(QStringLiteral("POLLEN_"));
    for (const QString &name : allSettings)
        environment.remove(name);
    // "POLLEN_REQUEST_TIMEOUT=soon" is split into the name and "soon". The second section runs to
    // the end, so a value may itself contain '='.
    if (!variable.isEmpty())
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));

    QProcess app;
    app.setProcessEnvironment(environment);
    app.start(QStringLiteral(POLLEN_BINARY), arguments);
    // An app that starts after all keeps running and fails here after 20 seconds.
    QVERIFY2(app.waitForFinished(20000), "pollen did not exit");
    const QString stdOut = QString::fromLocal8Bit(app.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(app.readAllStandardError());
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), exitCode);
    if (out.isEmpty())
        QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
    else
        QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
    if (err.isEmpty())
        QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
    else
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
