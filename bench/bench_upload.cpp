// The upload loop over loopback HTTPS to the reference service: 1,000 stored responses sent
// one after another, each deleted once accepted, over one kept-alive connection.
#include "classes/CreateSQLiteTables.h"
#include "classes/SQLiteFunctions.h"
#include "classes/StorageNames.h"
#include "DevServerFixture.h"
#include "services/NetworkAccess.h"
#include "services/ResponseUploader.h"
#include "TempStorage.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

const QString db = StorageNames::databaseFileName;
constexpr int responseCount = 1000;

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

void BM_UploadLoop(benchmark::State &state)
{
    const auto form = ResponseUploader::Form(state.range(0));
    DevServerFixture server;
    if (!server.start()) {
        state.SkipWithError(qPrintable(server.errorString()));
        return;
    }
    std::unique_ptr<SecureNetworkAccessManager> manager(server.createManager());
    SetupDataPtr setup(new SetupData);
    setup->setCollectorID(501);
    setup->setUserID(101);
    const int connectionsBefore = server.server().connectionsAccepted();
    qint64 uploaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TempStorage storage;
        CreateSQLiteTables::createTables(db);
        for (int n = 0; n < responseCount; ++n)
            SQLiteFunctions::saveToDB(response(n), db);
        server.server().clearUploads();
        ResponseUploader uploader(form, manager.get(), server.settings());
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

        uploader.uploadFromSQLiteDB();
        loop.exec();

        state.PauseTiming();
        if (failed || SQLiteFunctions::getStoredRecords(db) != 0 ||
            server.uploads().size() != responseCount) {
            state.SkipWithError("the loop did not upload every response");
            state.ResumeTiming();
            break;
        }
        uploaded += responseCount;
        state.ResumeTiming();
    }
    // TLS connections the server accepted over all iterations: 1 when kept alive.
    state.counters["connections"] =
        double(server.server().connectionsAccepted() - connectionsBefore);
    state.counters["uploads_per_second"] =
        benchmark::Counter(double(uploaded), benchmark::Counter::kIsRate);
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

BENCHMARK(BM_UploadLoop)
    ->ArgName("wizardForm")
    ->Arg(int(ResponseUploader::Form::Survey))
    ->Arg(int(ResponseUploader::Form::Wizard))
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
