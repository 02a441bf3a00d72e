// No response is ever lost, whenever the process dies: a child process hands responses over and
// uploads stored ones against the reference service (which fails, drops and delays some of
// them), and is killed with SIGKILL at random moments. After each kill the database is sound,
// holds no rows without their response and no response twice, and every response handed over is
// either stored whole or was received by the service.

#include "classes/CreateSQLiteTables.h"
#include "DevServerFixture.h"
#include "StoreProbe.h"
#include "TempStorage.h"

#include <functional>
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QTimer>

namespace {

const QString db = QStringLiteral("pollen.db");
const QString surveyPath = QStringLiteral("/api/v1/responses");

FaultRule sometimes(FaultRule::Kind kind, double fraction)
{
    FaultRule rule;
    rule.kind = kind;
    rule.path = surveyPath;
    rule.status = 503;
    rule.delayMs = 15;
    rule.fraction = fraction;
    return rule;
}

} // namespace

class TestCrashSafety : public QObject
{
    Q_OBJECT

private slots:
    void killedAtRandomLosesNothing()
    {
        DevServerFixture server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        server.addFault(sometimes(FaultRule::Kind::Status, 0.3));
        server.addFault(sometimes(FaultRule::Kind::Delay, 0.3));
        server.addFault(sometimes(FaultRule::Kind::Drop, 0.1));
        TempStorage storage;
        // A child killed before it made the tables would leave nothing to check.
        CreateSQLiteTables::createTables(db);

        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        qInfo("kill times drawn with seed %u", seed);

        constexpr int kills = 60;
        QSet<QString> handed;
        int storedSeen = 0;
        for (int kill = 0; kill < kills; ++kill) {
            QProcess child;
            child.start(QStringLiteral(POLLEN_UPLOAD_CHILD),
                        {storage.path(), server.baseUrl().toString(), server.caFile(),
                         QStringLiteral("K%1").arg(kill, 3, 10, QLatin1Char('0'))});
            QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
            // Most kills come once the child has got somewhere: a drawn number of responses
            // handed over, some of them with an upload accepted too; the rest while it is still
            // starting. Counting the child's own reports, not a clock, keeps that so however slow
            // the machine. The service runs in this process, so the waits keep its events going.
            QByteArray output;
            const auto reached = [&](const std::function<bool()> &done) {
                output += child.readAllStandardOutput();
                if (done())
                    return true;
                QEventLoop loop;
                QObject::connect(&child, &QProcess::readyReadStandardOutput, &loop, [&] {
                    output += child.readAllStandardOutput();
                    if (done())
                        loop.quit();
                });
                QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
                QTimer::singleShot(30000, &loop, &QEventLoop::quit); // a child that is stuck
                loop.exec();
                return done();
            };
            if (kill % 6 == 0) {
                QTest::qWait(int(random.bounded(0, 50)));
            } else {
                const qsizetype handedAtLeast = random.bounded(1, 9);
                const bool afterAcceptance = kill % 2 == 0;
                QVERIFY2(reached([&] {
                             return output.count("\nhanded ") >= handedAtLeast &&
                                    (!afterAcceptance || output.contains("\naccepted "));
                         }),
                         output.constData());
            }
            child.kill();
            QVERIFY(child.waitForFinished());
            output += child.readAllStandardOutput();
            for (const QByteArray &line : output.split('\n')) {
                if (line.startsWith("handed "))
                    handed.insert(QString::fromLatin1(line.mid(7)));
            }
            const QString after = QStringLiteral(" (after kill %1, seed %2)").arg(kill).arg(seed);

            const auto check = StoreProbe::rows(db, "PRAGMA integrity_check");
            QVERIFY2(check.size() == 1 && check.first().first().toString() == u"ok",
                     qPrintable(after));
            for (const char *table : {"QuestionAnswers", "Demographics"}) {
                const auto orphans = StoreProbe::rows(
                    db, QStringLiteral("SELECT count(*) AS n FROM %1 WHERE unique_id NOT IN "
                                       "(SELECT unique_id FROM Response)")
                            .arg(QLatin1String(table)));
                QVERIFY2(orphans.size() == 1 && orphans.first().value("n").toInt() == 0,
                         qPrintable(QLatin1String(table) + after));
            }
            // Stored whole, and once: three answers and the demographics with each header.
            const auto stored = StoreProbe::rows(
                db, "SELECT r.unique_id AS uid, count(*) AS copies, "
                    "(SELECT count(*) FROM QuestionAnswers q WHERE q.unique_id = r.unique_id) AS "
                    "answers, (SELECT count(*) FROM Demographics d WHERE d.unique_id = "
                    "r.unique_id) AS demographics FROM Response r GROUP BY r.unique_id");
            QSet<QString> storedIds;
            for (const auto &row : stored) {
                const QString uid = row.value("uid").toString();
                QVERIFY2(row.value("copies").toInt() == 1, qPrintable(uid + after));
                QVERIFY2(row.value("answers").toInt() == 3, qPrintable(uid + after));
                QVERIFY2(row.value("demographics").toInt() == 1, qPrintable(uid + after));
                storedIds.insert(uid);
            }
            storedSeen += int(storedIds.size());
            QSet<QString> received;
            for (const ReceivedUpload &upload : server.uploads())
                received.insert(upload.value(QStringLiteral("uuid")));
            for (const QString &uid : std::as_const(handed))
                QVERIFY2(storedIds.contains(uid) || received.contains(uid),
                         qPrintable(QStringLiteral("lost ") + uid + after));
        }
        // The run did what it is meant to: many responses, some waiting in the store at a kill,
        // many accepted.
        QVERIFY2(handed.size() >= kills / 2, qPrintable(QString::number(handed.size())));
        QVERIFY(storedSeen > 0);
        QVERIFY(!server.uploads().isEmpty());
        qInfo("%d kills, %lld responses handed over, %lld uploads received", kills,
              qlonglong(handed.size()), qlonglong(server.uploads().size()));
    }
};

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
