// Start-up of the app against the bare Qt Quick Controls window, paired in one run: each
// iteration starts the bare window and then the app (offscreen, software renderer), each quitting
// after its first frame, and records both processes' wall time and peak memory. Reported: both
// figures and their ratio, for a new device and for a set-up device (survey screen at start).
#include "classes/CreateSQLiteTables.h"
#include "classes/ObjectToFile.h"
#include "classes/SQLiteFunctions.h"
#include "classes/StorageNames.h"
#include "DevServerFixture.h"
#include "services/GetProjectsService.h"
#include "services/NetworkAccess.h"
#include "TempStorage.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Run
{
    bool ok = false;
    double milliseconds = 0;
    double peakMiB = 0;
};

// Starts the program and waits for it on Qt's event loop (so the in-process reference service
// keeps answering it): wall time from the spawn to the exit, and the child's peak resident set.
Run runProcess(const QByteArray &program, const QList<QByteArray> &arguments)
{
    QList<QByteArray> environment;
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!entry.startsWith("QT_QPA_PLATFORM=") && !entry.startsWith("QT_QUICK_BACKEND=") &&
            !entry.startsWith("QT_QPA_FONTDIR="))
            environment << entry;
    }
    environment << "QT_QPA_PLATFORM=offscreen"
                << "QT_QUICK_BACKEND=software"
                << "QT_QPA_FONTDIR=/usr/share/fonts/truetype";
    std::vector<char *> argv{const_cast<char *>(program.constData())};
    for (const QByteArray &argument : arguments)
        argv.push_back(const_cast<char *>(argument.constData()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (const QByteArray &entry : environment)
        envp.push_back(const_cast<char *>(entry.constData()));
    envp.push_back(nullptr);

    // Silence the children's output: it is not measured.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    Run run;
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    const int pidFd = int(syscall(SYS_pidfd_open, pid, 0));
    if (pidFd >= 0) {
        QEventLoop loop;
        QSocketNotifier exited(pidFd, QSocketNotifier::Read);
        QObject::connect(&exited, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    int status = 0;
    rusage usage{};
    const pid_t waited = wait4(pid, &status, 0, &usage);
    run.milliseconds = clock.nsecsElapsed() / 1e6;
    if (pidFd >= 0)
        ::close(pidFd);
    run.ok = waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMiB = usage.ru_maxrss / 1024.0;
    return run;
}

// Started in main, after the application object and before the benchmarks.
DevServerFixture *g_server = nullptr;
bool g_serverStarted = false;

DevServerFixture &server()
{
    return *g_server;
}

// Credentials, the fixture's projects and a set-up file naming the first: the app starts on
// the survey screen.
bool setUpDevice()
{
    const QString db = StorageNames::databaseFileName;
    CreateSQLiteTables::createTables(db);
    SQLiteFunctions::saveKeys(db, 101, DevServerFixture::demoKey(), DevServerFixture::demoSecret(),
                              501, QString());
    std::unique_ptr<SecureNetworkAccessManager> manager(server().createManager());
    GetProjectsService projects(manager.get(), server().settings());
    projects.databaseFileName = db;
    QSignalSpy stored(&projects, &HttpService::result);
    projects.send({{QStringLiteral("key"), DevServerFixture::demoKey()},
                   {QStringLiteral("secret"), DevServerFixture::demoSecret()}});
    if (!stored.wait(20000))
        return false;
    const auto list = SQLiteFunctions::readProjects(db);
    if (list.isEmpty())
        return false;
    SetupData record;
    record.setSurveyID(list.first()->id);
    record.setLastUpdate(QDateTime::currentDateTime().toString(StorageNames::timeStampFormat));
    return ObjectToFile::writeObjectToFile(record, StorageNames::setupFileName);
}

void BM_StartupAgainstBareWindow(benchmark::State &state)
{
    const bool setUp = state.range(0) != 0;
    if (!g_serverStarted) {
        state.SkipWithError(qPrintable(server().errorString()));
        return;
    }
    std::unique_ptr<TempStorage> device;
    if (setUp) {
        device = std::make_unique<TempStorage>();
        if (!setUpDevice()) {
            state.SkipWithError("the set-up device could not be prepared");
            return;
        }
    }
    const QByteArray base = server().baseUrl().toString().toUtf8();
    const QByteArray caFile = server().caFile().toUtf8();
    Run bare;
    Run app;
    double bareMs = 0, appMs = 0, barePeak = 0, appPeak = 0;
    for (auto _ : state) {
        // A new device is an empty storage folder each time.
        QTemporaryDir fresh;
        const QByteArray storage = setUp ? device->path().toUtf8() : fresh.path().toUtf8();
        bare = runProcess(BARE_WINDOW_BINARY, {});
        app = runProcess(POLLEN_BINARY, {"--smoke-test", "--windowed", "--storage-dir", storage,
                                         "--ca-file", caFile, "--api-host", base, "--second-host",
                                         base, "--download-host", base});
        if (!bare.ok || !app.ok) {
            state.SkipWithError(bare.ok ? "pollen did not quit after its first frame"
                                        : "the bare window did not quit after its first frame");
            break;
        }
        bareMs += bare.milliseconds;
        appMs += app.milliseconds;
        barePeak = std::max(barePeak, bare.peakMiB);
        appPeak = std::max(appPeak, app.peakMiB);
        state.SetIterationTime(app.milliseconds / 1000.0);
    }
    const double n = double(state.iterations());
    if (n == 0 || bareMs == 0 || barePeak == 0)
        return;
    state.counters["bare_ms"] = bareMs / n;
    state.counters["pollen_ms"] = appMs / n;
    state.counters["time_ratio"] = appMs / bareMs;
    state.counters["bare_peak_MiB"] = barePeak;
    state.counters["pollen_peak_MiB"] = appPeak;
    state.counters["memory_ratio"] = appPeak / barePeak;
}

} // namespace

BENCHMARK(BM_StartupAgainstBareWindow)
    ->ArgName("setUpDevice")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30)
    ->UseManualTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the reference service runs on Qt's event loop
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    DevServerFixture fixture;
    g_server = &fixture;
    g_serverStarted = fixture.start();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
