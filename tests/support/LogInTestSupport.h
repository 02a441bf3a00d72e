#pragma once

// Shared by the set-up wizard's tests: an organisation fixture built in code, served by the
// in-process reference web service, and a wizard wired to it in a fresh storage directory.

#include "classes/CreateSQLiteTables.h"
#include "classes/SQLiteFunctions.h"
#include "DevServerFixture.h"
#include "platform/Platform.h"
#include "services/FileDownload.h"
#include "services/GetPointsService.h"
#include "services/GetProjectsService.h"
#include "services/NetworkAccess.h"
#include "services/ResponseUploader.h"
#include "TempStorage.h"
#include "views/LogIn.h"

#include <memory>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

Q_DECLARE_METATYPE(std::optional<QList<qint32>>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace wizardtest {

inline const QString db = QStringLiteral("pollen.db");
inline const QString email = QStringLiteral("staff@test.example");
inline const QString key = QStringLiteral("test-key-1");
inline const QString secret = QStringLiteral("test-secret-1");
inline const QString logoName = QStringLiteral("org logo/1");
constexpr qint32 user = 7;
constexpr qint32 collector = 42;

struct Area
{
    qint32 id;
    qint32 parent;
    QString name;
    QList<qint32> tags = {};
};

struct Proj
{
    qint32 id;
    QString name;
    QList<qint32> points = {};
    QList<qint32> tags = {};
    QString status = QStringLiteral("Live");
    QString type = QStringLiteral("survey");
};

inline QJsonArray ids(const QList<qint32> &list)
{
    QJsonArray array;
    for (qint32 id : list)
        array.append(id);
    return array;
}

inline QJsonObject fixture(const QList<Area> &areas, const QList<Proj> &projects)
{
    QJsonObject account{{"email", email},  {"password", "pw"}, {"user", user},
                        {"key", key},      {"secret", secret}, {"collector", collector},
                        {"logo", logoName}};
    QJsonArray points;
    for (const Area &area : areas)
        points.append(QJsonObject{{"id", area.id},
                                  {"parent_id", area.parent},
                                  {"name", area.name},
                                  {"tags", ids(area.tags)}});
    QJsonArray projectList;
    for (const Proj &project : projects) {
        QJsonArray answers{QJsonObject{{"id", project.id * 100 + 1}, {"text", "Yes"}}};
        projectList.append(
            QJsonObject{{"id", project.id},
                        {"type", project.type},
                        {"name", project.name},
                        {"title", project.name},
                        {"intro", ""},
                        {"end_title", ""},
                        {"outro", ""},
                        {"status", project.status},
                        {"points", ids(project.points)},
                        {"orgtags", ids(project.tags)},
                        {"questions", QJsonArray{QJsonObject{{"id", project.id * 10},
                                                             {"type", "single"},
                                                             {"text", "Question"},
                                                             {"order", 1},
                                                             {"answers", answers}}}}});
    }
    return QJsonObject{{"accounts", QJsonArray{account}},
                       {"tags", QJsonArray{}},
                       {"points", points},
                       {"projects", projectList}};
}

// A hospital with wards: the default organisation of the tests.
inline QList<Area> hospital()
{
    return {{1, 0, "City Hospital", {}},    {2, 1, "Ward 3", {5}}, {3, 1, "Clinic", {}},
            {4, 1, "Children's ward", {6}}, {5, 2, "Bay B", {}},   {6, 0, "annexe", {}}};
}

inline QList<Proj> hospitalProjects()
{
    // Visitor survey is linked to Bay B and to its grandparent; Tagged survey to Ward 3's parent
    // and to Ward 3's tag; Play survey only through the tag of Children's ward.
    return {{11, "Visitor survey", {1, 5}},
            {12, "Ward survey", {2}},
            {13, "clinic audit", {3}, {}, "Live", "audit"},
            {14, "Bay check", {5}},
            {15, "Annexe survey", {6}},
            {16, "Hidden survey", {2}, {}, "Hidden"},
            {17, "Tagged survey", {1}, {5}},
            {18, "Play survey", {}, {6}}};
}

// Names offered by a list, as its rows.
inline QStringList names(const QList<PointDataPtr> &points)
{
    QStringList list;
    for (const PointDataPtr &point : points)
        list.append(point->name());
    return list;
}

inline QStringList names(const QList<ProjectPtr> &projects)
{
    QStringList list;
    for (const ProjectPtr &project : projects)
        list.append(project->name());
    return list;
}

inline int rowOf(const ListControl *list, const QString &label)
{
    return int(list->labels().indexOf(label));
}

// Every request to the path (or "*" for all) answered with this status.
inline FaultRule failing(const QString &path, int status)
{
    FaultRule rule;
    rule.kind = FaultRule::Kind::Status;
    rule.path = path;
    rule.status = status;
    return rule;
}

inline PackageData storedResponse(const QString &uniqueID)
{
    return PackageData(uniqueID,
                       ResponseData(2, 12, collector, "2026-01-01 10:00:00", "2026-01-01 10:05:00"),
                       {AnswerData(120, 1201, "", "")});
}

// A wizard against the reference web service, in a fresh storage directory, signed in.
class Harness
{
public:
    explicit Harness(const QJsonObject &organisation = fixture(hospital(), hospitalProjects()))
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        started = server.start();
        if (!started) {
            qWarning("%s", qPrintable(server.errorString()));
            return;
        }
        QString error;
        started = server.server().setFixture(organisation, &error);
        if (!started) {
            qWarning("%s", qPrintable(error));
            return;
        }
        manager.reset(server.createManager());
        CreateSQLiteTables::createTables(db);
        SQLiteFunctions::saveKeys(db, user, key, secret, collector, logoName);
        login = std::make_unique<LogIn>(manager.get(), server.settings());
        login->setDatabaseFileName(db);
        login->clock = [] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); };
        Platform::instance()->quitFunction = [this] { ++quits; };
        Platform::instance()->openUrlFunction = [this](const QUrl &url) {
            opened.append(url);
            return openSucceeds;
        };
    }

    ~Harness()
    {
        Platform::instance()->quitFunction = [] {};
        Platform::instance()->openUrlFunction = [](const QUrl &) { return false; };
    }

    // Nothing of the wizard is in flight any more.
    bool idle() const
    {
        return login->getPoints()->pendingRequests() == 0 &&
               login->getProjects()->pendingRequests() == 0 &&
               !login->sendData()->loopUploadInFlight() && !login->logoDownload()->isRunning();
    }
    [[nodiscard]] bool waitIdle() const
    {
        return QTest::qWaitFor([this] { return idle(); }, 20000);
    }

    // Fills the store as a synchronisation would (nothing locked), without the wizard.
    [[nodiscard]] bool fillStore()
    {
        GetPointsService points(manager.get(), server.settings());
        GetProjectsService projects(manager.get(), server.settings());
        points.databaseFileName = db;
        projects.databaseFileName = db;
        QSignalSpy pointsDone(&points, &HttpService::result);
        QSignalSpy projectsDone(&projects, &HttpService::result);
        const FormParameters parameters{{"key", key}, {"secret", secret}};
        points.send(parameters);
        projects.send(parameters);
        return QTest::qWaitFor([&] { return pointsDone.count() == 1 && projectsDone.count() == 1; },
                               20000);
    }

    // The record's lock list is set, the wizard started in ordinary mode.
    void startOrdinary(const std::optional<QList<qint32>> &locked)
    {
        record->setLockedPoints(locked);
        login->setSetupData(record);
        login->setLoginStatus(QString());
        login->init();
    }

    // The responses stored, the wizard started in ordinary mode and a synchronisation run to its
    // end, with the server refusing the first upload (400) and taking the rest.
    [[nodiscard]] bool syncWithFirstRefused(const QStringList &uniqueIDs)
    {
        for (const QString &id : uniqueIDs)
            SQLiteFunctions::saveToDB(storedResponse(id), db);
        startOrdinary(std::nullopt);
        FaultRule refuse = failing(server.settings().appResponsesEndpoint, 400);
        refuse.count = 1;
        server.addFault(refuse);
        login->sync_handler();
        return waitIdle();
    }

    void startFirstSignIn()
    {
        login->setSetupData(record);
        login->setLoginStatus(QStringLiteral("first"));
        login->init();
    }

    TempStorage storage;
    DevServerFixture server;
    std::unique_ptr<QNetworkAccessManager> manager;
    std::unique_ptr<LogIn> login;
    SetupDataPtr record = SetupDataPtr::create();
    bool started = false;
    int quits = 0;
    bool openSucceeds = true;
    QList<QUrl> opened;
};

} // namespace wizardtest
