// The upload loop over loopback HTTPS to the reference service (in a process of its own, as in
// the field): a backlog of stored responses sent one after another, each deleted once accepted,
// over one kept-alive connection. Beside the loop's rate each run measures what the disk
// allows: durable commits per second on a file in the same folder, in the store's journal mode,
// on one connection kept open.
#include "classes/CreateSQLiteTables.h"
#include "classes/SQLiteFunctions.h"
#include "classes/StorageNames.h"
#include "DevServerFixture.h"
#include "services/NetworkAccess.h"
#include "services/ResponseUploader.h"
#include "TempStorage.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <sqlite3.h>

namespace {

const QString db = StorageNames::databaseFileName;
constexpr int responseCount = 1000;
constexpr int diskCommits = 300;

// Commits per second of one small row each (synchronous=FULL), the floor under any loop that
// deletes each response in a commit of its own. 0 when the file cannot be used.
double diskCommitRate(const QString &folder, const QString &journalMode)
{
    const QByteArray path = (folder + QStringLiteral("/disk-rate.db")).toUtf8();
    sqlite3 *raw = nullptr;
    if (sqlite3_open(path.constData(), &raw) != SQLITE_OK) {
        sqlite3_close(raw);
        return 0;
    }
    const QByteArray setUp = "PRAGMA journal_mode=" + journalMode.toLatin1() +
                             "; PRAGMA synchronous=FULL; CREATE TABLE t (id INTEGER PRIMARY "
                             "KEY, v TEXT);";
    sqlite3_exec(raw, setUp.constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(raw, "INSERT INTO t (v) VALUES ('6F9619FF-8B86-D011-B42D-000000000001')", -1,
                       &insert, nullptr);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < diskCommits; ++i) {
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    sqlite3_finalize(insert);
    sqlite3_close(raw);
    QFile::remove(QString::fromUtf8(path));
    QFile::remove(QString::fromUtf8(path) + QStringLiteral("-wal"));
    QFile::remove(QString::fromUtf8(path) + QStringLiteral("-shm"));
    return seconds > 0 ? diskCommits / seconds : 0;
}

// The journal mode the store left its file in.
QString storeJournalMode(const QString &folder)
{
    const QByteArray path = (folder + u'/' + db).toUtf8();
    sqlite3 *raw = nullptr;
    QString mode = QStringLiteral("delete");
    if (sqlite3_open_v2(path.constData(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            mode = QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(raw);
    return mode;
}

PackageData response(int n)
{
    QList<AnswerSlot> answers;
    for (int q = 0; q < 12; ++q)
        answers.append(AnswerData(1000 + q, 5000 + q * 6 + n % 6, QString(""), QString("")));
    answers.append(QList<AnswerData>{AnswerData(1020, 5200, QString(""), QString("")),
                                     AnswerData(1020, 5201, QString(""), QString(""))});
    answers.append(AnswerData(1030, 5300, QStringLiteral("Friendly staff and a short wait"),
                              QStringLiteral("public")));
    const QString id =
        QStringLiteral("6F9619FF-8B86-D011-B42D-%1").arg(n, 12, 10, QLatin1Char('0'));
    return PackageData(id,
                       ResponseData(5, 101, 501, QStringLiteral("2026-12-23 09:15:00"),
                                    QStringLiteral("2026-12-23 09:17:30")),
                       answers, DemographicData());
}

// A fresh store holding `backlog` responses, oldest first; returns the disk's commit rate
// measured beside it.
double storeBacklog(int backlog, const QString &folder)
{
    CreateSQLiteTables::createTables(db);
    for (int n = 0; n < backlog; ++n)
        SQLiteFunctions::saveToDB(response(n), db);
    return diskCommitRate(folder, storeJournalMode(folder));
}

// The rate of `done` items in `seconds`, the disk's rate averaged over the iterations, and the
// first's share of the second.
void reportShare(benchmark::State &state, const char *rateName, qint64 done, double seconds,
                 double diskRateSum)
{
    state.counters[rateName] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
    if (state.iterations() == 0 || seconds <= 0)
        return;
    const double disk = diskRateSum / double(state.iterations());
    state.counters["disk_commits_per_second"] = disk;
    state.counters["share_of_disk"] = disk > 0 ? done / seconds / disk : 0;
}

// The reference service for the loop, in this process (its work then runs on the loop's own
// thread, between the app's steps) or in a process of its own, as in the field, where it is
// another machine. Both are asked what they received through their control endpoint.
class UploadService
{
public:
    explicit UploadService(bool ownProcess) : m_ownProcess(ownProcess) {}
    ~UploadService()
    {
        m_manager.reset();
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    UploadService(const UploadService &) = delete;
    UploadService &operator=(const UploadService &) = delete;

    bool start(QString *error)
    {
        if (!m_ownProcess) {
            if (!m_fixture.start()) {
                *error = m_fixture.errorString();
                return false;
            }
            m_settings = m_fixture.settings();
        } else if (!startProcess(error)) {
            return false;
        }
        m_manager.reset(NetworkAccess::createManager(m_settings));
        return true;
    }

    Settings settings() const { return m_settings; }
    SecureNetworkAccessManager *manager() const { return m_manager.get(); }

    bool clearUploads() { return control(true).contains(QStringLiteral("uploads")); }
    // -1 when the service cannot be asked.
    int uploadCount()
    {
        const QJsonObject answer = control(false);
        return answer.contains(QStringLiteral("uploads"))
                   ? int(answer.value(QStringLiteral("uploads")).toArray().size())
                   : -1;
    }
    int connections() { return control(false).value(QStringLiteral("connections")).toInt(-1); }

private:
    bool startProcess(QString *error)
    {
        const QString certificates = DevServerFixture::certificateDirectory(error);
        if (certificates.isEmpty() || !m_data.isValid())
            return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // No line per request: writing it is no part of what is measured.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("pollen.devserver.info=false"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(DEVSERVER_BINARY),
                        {QStringLiteral("--port"), QStringLiteral("0"),
                         QStringLiteral("--data-dir"), m_data.path(), QStringLiteral("--cert"),
                         QDir(certificates).filePath(QStringLiteral("server.pem")),
                         QStringLiteral("--key"),
                         QDir(certificates).filePath(QStringLiteral("server.key"))});
        const QRegularExpression listening(QStringLiteral("listening on (https://\\S+)"));
        QByteArray printed;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000 && m_process.waitForReadyRead(1000)) {
            printed += m_process.readAllStandardOutput();
            const QRegularExpressionMatch match = listening.match(QString::fromUtf8(printed));
            if (match.hasMatch()) {
                const QUrl base(match.captured(1));
                m_settings.apiHost = base;
                m_settings.secondHost = base;
                m_settings.downloadHost = base;
                m_settings.caFile = QDir(certificates).filePath(QStringLiteral("ca.pem"));
                return true;
            }
        }
        *error = QStringLiteral("the reference service did not start: ") + m_process.errorString();
        return false;
    }

    QJsonObject control(bool clear)
    {
        QUrl url = m_settings.apiHost;
        url.setPath(QStringLiteral("/_devserver/uploads"));
        const QNetworkRequest request(url);
        QNetworkReply *reply = clear ? m_manager->deleteResource(request) : m_manager->get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

    bool m_ownProcess;
    DevServerFixture m_fixture;
    QTemporaryDir m_data;
    QProcess m_process;
    Settings m_settings;
    std::unique_ptr<SecureNetworkAccessManager> m_manager;
};

void BM_UploadLoop(benchmark::State &state)
{
    const auto form = ResponseUploader::Form(state.range(0));
    const int backlog = int(state.range(1));
    UploadService service(state.range(2) != 0);
    QString error;
    if (!service.start(&error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    SetupDataPtr setup(new SetupData);
    setup->setCollectorID(501);
    setup->setUserID(101);
    qint64 uploaded = 0;
    double diskRate = 0;
    double loopSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TempStorage storage;
        diskRate += storeBacklog(backlog, storage.path());
        service.clearUploads();
        ResponseUploader uploader(form, service.manager(), service.settings());
        uploader.databaseFileName = db;
        uploader.setSetupData(setup);
        QEventLoop loop;
        bool failed = false;
        QObject::connect(&uploader, &ResponseUploader::loopFinished, &loop, &QEventLoop::quit);
        QObject::connect(&uploader, &ResponseUploader::dataNotSent, &loop, [&] {
            failed = true;
            loop.quit();
        });
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        uploader.uploadFromSQLiteDB();
        loop.exec();
        loopSeconds += clock.nsecsElapsed() / 1e9;

        state.PauseTiming();
        if (failed || SQLiteFunctions::getStoredRecords(db) != 0 ||
            service.uploadCount() != backlog) {
            state.SkipWithError("the loop did not upload every response");
            state.ResumeTiming();
            break;
        }
        uploaded += backlog;
        state.ResumeTiming();
    }
    // TLS connections the service accepted, its control requests included: 1 when kept alive.
    state.counters["connections"] = double(service.connections());
    reportShare(state, "uploads_per_second", uploaded, loopSeconds, diskRate);
}

// The loop's own store work without the network: the delete of each response with the read of
// the next, as the loop does them, against the disk's rate of the same run.
void BM_StoreSteps(benchmark::State &state)
{
    const int backlog = int(state.range(0));
    qint64 steps = 0;
    double diskRate = 0;
    double stepSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TempStorage storage;
        diskRate += storeBacklog(backlog, storage.path());
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        qint64 row = 0;
        bool deleted = false;
        for (auto package = SQLiteFunctions::nextToUpload(db, row, {}, &row); package;)
            package = SQLiteFunctions::deleteUploadedAndTakeNext(package->uniqueID, &deleted, db,
                                                                 row, {}, &row);
        stepSeconds += clock.nsecsElapsed() / 1e9;
        state.PauseTiming();
        if (SQLiteFunctions::getStoredRecords(db) != 0) {
            state.SkipWithError("the store still holds responses");
            state.ResumeTiming();
            break;
        }
        steps += backlog;
        state.ResumeTiming();
    }
    reportShare(state, "steps_per_second", steps, stepSeconds, diskRate);
}

// The same requests as live sends: 1,000 one after another, each stored before it goes out and
// deleted after its result (write-ahead), as a finished response is handed over.
void BM_LiveSendsInSequence(benchmark::State &state)
{
    DevServerFixture server;
    if (!server.start()) {
        state.SkipWithError(qPrintable(server.errorString()));
        return;
    }
    std::unique_ptr<SecureNetworkAccessManager> manager(server.createManager());
    TempStorage storage;
    CreateSQLiteTables::createTables(db);
    ResponseUploader uploader(ResponseUploader::Form::Survey, manager.get(), server.settings());
    uploader.databaseFileName = db;
    QList<PackageData> responses;
    for (int n = 0; n < responseCount; ++n)
        responses << response(n);
    const int connectionsBefore = server.server().connectionsAccepted();
    qint64 sent = 0;
    for (auto _ : state) {
        QEventLoop loop;
        int next = 0;
        bool failed = false;
        QObject::connect(&uploader, &ResponseUploader::liveSendAccepted, &loop, [&] {
            if (++next == responseCount)
                loop.quit();
            else
                uploader.sendOffData(responses.at(next));
        });
        QObject::connect(&uploader, &ResponseUploader::liveSendRefused, &loop, [&] {
            failed = true;
            loop.quit();
        });
        uploader.sendOffData(responses.first());
        loop.exec();
        if (failed) {
            state.SkipWithError("a live send was refused");
            break;
        }
        sent += responseCount;
    }
    state.counters["connections"] =
        double(server.server().connectionsAccepted() - connectionsBefore);
    state.counters["uploads_per_second"] =
        benchmark::Counter(double(sent), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_LiveSendsInSequence)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

BENCHMARK(BM_StoreSteps)
    ->ArgName("backlog")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The service in its own process for every backlog, and once in this process for comparison.
BENCHMARK(BM_UploadLoop)
    ->ArgNames({"wizardForm", "backlog", "ownProcess"})
    ->Args({int(ResponseUploader::Form::Survey), 100, 1})
    ->Args({int(ResponseUploader::Form::Survey), 300, 1})
    ->Args({int(ResponseUploader::Form::Survey), 1000, 1})
    ->Args({int(ResponseUploader::Form::Survey), 3000, 1})
    ->Args({int(ResponseUploader::Form::Wizard), 1000, 1})
    ->Args({int(ResponseUploader::Form::Survey), 1000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the loop runs on Qt's event loop
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
