// The set-up wizard's list building on a large organisation: areas from the store's rows, the
// projects offered for an area, and the whole round of init and choosing an area against a real
// SQLite store.

#include "classes/CreateSQLiteTables.h"
#include "classes/SQLiteFunctions.h"
#include "TempStorage.h"
#include "views/LogIn.h"
#include "views/WizardAreas.h"
#include "views/WizardProjects.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString db = QStringLiteral("bench.db");

// Area i's parent is i / 4 (a tree about six levels deep for 2000 areas); every area carries
// the tag i % 50.
QJsonArray areaJson(int count)
{
    QJsonArray points;
    // Ids start at 1, so areas 1 to 3 get the parent 0, which is no area's id: they are the roots.
    // Area 2000 climbs through 500, 125, 31, 7 and 1.
    for (int i = 1; i <= count; ++i) {
        const int tag = i % 50;
        points.append(QJsonObject{
            {"id", i},
            {"parent_id", i / 4},
            {"name", QStringLiteral("Area %1").arg(i)},
            {"tags",
             QJsonArray{QJsonObject{{"pivot", QJsonObject{{"point_id", i}, {"tag_id", tag}}}}}}});
    }
    return points;
}

// The same tree as areaJson, but as ready-made rows, so the list building can be timed without a
// database. A parent's row comes before its children's, since i / 4 is less than i.
QList<SQLiteFunctions::Row> pointRows(int count)
{
    QList<SQLiteFunctions::Row> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({{"point_id", i}, {"parent_id", i / 4}, {"point_name", QString::number(i)}});
    return rows;
}

// One row per area over the tags 0 to 49: each tag is on two of 100 areas, or on 40 of 2000.
// Multiples of 50 carry tag 0.
QList<SQLiteFunctions::Row> tagRows(int count)
{
    QList<SQLiteFunctions::Row> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({{"point_id", i}, {"tag_id", i % 50}});
    return rows;
}

void BM_BuildPoints(benchmark::State &state)
{
    const int count = int(state.range(0));
    const auto points = pointRows(count);
    const auto tags = tagRows(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(WizardAreas::buildPoints(points, tags, std::nullopt));
    // Gives areas per second, so the two sizes compare directly: a lower rate at 2000 means the
    // cost grows faster than the number of areas.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BuildPoints)->Arg(100)->Arg(2000);

void BM_ProjectsForArea(benchmark::State &state)
{
    const int count = int(state.range(0));
    const auto points = pointRows(count);
    QList<ProjectPtr> projects;
    QList<PointProjectLink> links;
    for (int p = 1; p <= 500; ++p) {
        projects.append(ProjectPtr::create(p, 0, 0, 0, 0, 0, "survey",
                                           QStringLiteral("Project %1").arg(p), "", "", "", "", "",
                                           "Live"));
        // The area stays within 1 to count. As 7 shares no factor with 100 or 2000, 100 areas get
        // five projects each, while with 2000 the projects go to 500 different areas: project 357
        // to area 500 (2499 % 2000 + 1).
        links.append({(p * 7) % count + 1, p});
    }
    // Agrees with the last row of pointRows, which has no children because 4 * count is past the
    // end. For 2000 the parent is 500 and the tag 0.
    const PointData area(count / 4, count, QStringLiteral("Leaf"), {count % 50});
    // The lookup below returns this one row whichever id it is given, so no store read enters the
    // timing.
    const QList<SQLiteFunctions::Row> tagged{{{"project_id", 1}, {"tag_id", count % 50}}};
    for (auto _ : state)
        benchmark::DoNotOptimize(WizardProjects::projectsForArea(area, points, links, projects,
                                                                 [&](qint32) { return tagged; }));
}
BENCHMARK(BM_ProjectsForArea)->Arg(100)->Arg(2000);

// init in ordinary mode, then a tap on an area, against a store of `count` areas and 500
// projects.
void BM_InitAndChooseArea(benchmark::State &state)
{
    const int count = int(state.range(0));
    // Declared before login, so the folder outlives the object that works on it.
    TempStorage storage;
    CreateSQLiteTables::createTables(db);
    SQLiteFunctions::savePointStructure(areaJson(count), db);
    SQLiteFunctions::savePointTags(areaJson(count), db);
    for (int p = 1; p <= 500; ++p) {
        SQLiteFunctions::saveProjectObjectToDB(
            QJsonObject{{"id", p},
                        {"type", "survey"},
                        {"name", QStringLiteral("Project %1").arg(p)},
                        {"status", "Live"},
                        {"questions", QJsonArray{}}},
            db);
        // One link per project, spread as in BM_ProjectsForArea.
        SQLiteFunctions::saveProjectPoint(
            QJsonArray{QJsonObject{
                {"pivot", QJsonObject{{"point_id", (p * 7) % count + 1}, {"project_id", p}}}}},
            db);
    }
    // One object serves every iteration, so each init after the first runs on lists already filled
    // and an area already tapped.
    LogIn login(nullptr, Settings());
    login.setDatabaseFileName(db);
    int row = 0;
    for (auto _ : state) {
        login.init();
        // Moves to the next row each time and starts over after count taps, so the figure averages
        // over areas instead of repeating one.
        login.pointList()->tapRow(row++ % count);
        benchmark::DoNotOptimize(login.filteredProjectsAc.size());
    }
}
BENCHMARK(BM_InitAndChooseArea)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
