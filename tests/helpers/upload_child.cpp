// A stand-in for the survey screen's side of uploading, run as a child process by the crash test:
// it hands a finished response over every few milliseconds (the live send) and starts the loop
// over the stored ones now and then, against the reference service, until it is killed. Each
// response it has handed over is printed ("handed UUID") once sendOffData has returned, and each
// one the service accepted ("accepted UUID"), so the test can tell how far it has got.

#include "classes/CreateSQLiteTables.h"
#include "classes/StorageDirectory.h"
#include "services/NetworkAccess.h"
#include "services/ResponseUploader.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 5) {
        std::fprintf(stderr, "usage: upload_child STORAGE_DIR BASE_URL CA_FILE PREFIX\n");
        return 2;
    }
    StorageDirectory::setPath(arguments.at(1));
    const QString db = QStringLiteral("pollen.db");
    CreateSQLiteTables::createTables(db);

    Settings settings;
    settings.apiHost = QUrl(arguments.at(2));
    settings.secondHost = settings.apiHost;
    settings.caFile = arguments.at(3);
    settings.requestTimeoutMs = 2000;
    auto *manager = NetworkAccess::createManager(settings, &app);
    ResponseUploader uploader(ResponseUploader::Form::Survey, manager, settings);
    uploader.databaseFileName = db;
    SetupDataPtr setup(new SetupData);
    setup->setCollectorID(501);
    setup->setUserID(101);
    uploader.setSetupData(setup);
    const auto reportAccepted = [](const QString &uniqueID) {
        std::printf("accepted %s\n", qPrintable(uniqueID));
        std::fflush(stdout);
    };
    QObject::connect(&uploader, &ResponseUploader::liveSendAccepted, &app, reportAccepted);
    QObject::connect(&uploader, &ResponseUploader::storedUploadAccepted, &app, reportAccepted);
    uploader.uploadFromSQLiteDB();
    std::printf("ready\n");
    std::fflush(stdout);

    const QString prefix = arguments.at(4);
    int counter = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &app, [&] {
        if (++counter % 5 == 0)
            uploader.uploadFromSQLiteDB();
        if (uploader.liveSendsInFlight() >= 4)
            return;
        const QString uniqueID =
            QStringLiteral("%1-%2").arg(prefix).arg(counter, 6, 10, QLatin1Char('0'));
        const PackageData package(
            uniqueID,
            ResponseData(5, 101, 501, QStringLiteral("2026-12-23 09:15:00"),
                         QStringLiteral("2026-12-23 09:17:30")),
            {AnswerData(1001, 5001, QString(), QString()),
             QList<AnswerData>{AnswerData(1002, 5002, QStringLiteral("a"), QString()),
                               AnswerData(1002, 5003, QStringLiteral("b"), QString())}},
            DemographicData(QStringLiteral("Female")));
        uploader.sendOffData(package);
        std::printf("handed %s\n", qPrintable(uniqueID));
        std::fflush(stdout);
    });
    tick.start(2);
    return app.exec();
}
