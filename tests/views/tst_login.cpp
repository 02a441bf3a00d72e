// The set-up wizard's area and project steps, locking, search, finishing and the device type,
// against the reference web service over HTTPS and a real store in a temporary directory.

#include "LogInTestSupport.h"

#include "classes/ObjectToFile.h"
#include "classes/StorageDirectory.h"
#include "views/WizardProjects.h"

#include <QFile>
#include <QtQml/QQmlExtensionPlugin>

// Each test that needs a running wizard builds its own Harness, checks that it started, and brings
// LogIn up by one of two routes: a filled store with an ordinary start, or a first sign-in that
// has to be waited for with waitIdle(). Taps, typed searches and direct handler calls then move it
// between the area step and the project step. What the controls show is compared with the set-up
// record the wizard writes into, and in some tests with the requests the server received. Tests
// with several cases take them from a table in the slot of the same name ending in _data.
Q_IMPORT_QML_PLUGIN(PollenPlugin)

using namespace wizardtest;

// Qt Test runs these private slots in declaration order and pairs a test with its table by name
// alone, so a test and its _data slot must be renamed together. There is no init or cleanup slot:
// per-test state lives in the Harness each test creates.
class TestLogIn : public QObject
{
    Q_OBJECT

private slots:
    void lockedPointsCases_data();
    void lockedPointsCases();
    void firstSignInWithOneAreaGoesToProjects();
    void ordinaryInitSendsNoRequest();
    void firstSignInAfterALockedVisit();
    void locking_data();
    void locking();
    void searchFiltersTheShownList_data();
    void searchFiltersTheShownList();
    void searchOnTheProjectStep();
    void listsInDictionaryOrder_data();
    void listsInDictionaryOrder();
    void stepHeadings_data();
    void stepHeadings();
    void collectorIdStaysOnTheAreaStep();
    void areasChosenSurviveTheSearch();
    void areaHiddenBySearchLeadsOn_data();
    void areaHiddenBySearchLeadsOn();
    void skipTakesTheAreasASearchHides();
    void projectsOfAnArea_data();
    void projectsOfAnArea();
    void parentChainEnds_data();
    void parentChainEnds();
    void nextAndBack();
    void projectsReloadKeepTheChosenArea();
    void finishUsesTheAreaOfThisLoad();
    void finishNeedsAreaAndProject();
    void deviceType_data();
    void deviceType();
    void deviceWithoutAreaCanFinish_data();
    void deviceWithoutAreaCanFinish();
    void placeholderSelectsNothing();
    void logoDownload();
    void logoAddress();
};

void TestLogIn::lockedPointsCases_data()
{
    // The optional keeps two records apart: no lock list at all, and a lock list that is empty.
    // Both lead to the same screen here, but the last check of the test still tells them apart,
    // because an empty optional does not equal one holding an empty list.
    QTest::addColumn<std::optional<QList<qint32>>>("locked");
    QTest::addColumn<QStringList>("available");
    QTest::addColumn<bool>("areaStep");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("title");

    // Dictionary order ignores case, so "annexe" comes first. A sort by code point would put it
    // last, after the capitals.
    const QStringList all{"annexe",        "Bay B",  "Children's ward",
                          "City Hospital", "Clinic", "Ward 3"};
    QTest::newRow("absent: every area offered")
        << std::optional<QList<qint32>>() << all << true << all << "Choose your area.";
    // No area is offered, so the project step would have no area to finish with: the device
    // is offered every area to choose from instead.
    QTest::newRow("empty: every area loaded, none locked")
        << std::optional<QList<qint32>>(QList<qint32>{}) << all << true << all
        << "Choose your area.";
    // A single locked area is already the choice, so the area step is passed over. The area list
    // still holds its one row behind the project step, and the title is the area's name instead of
    // a question.
    QTest::newRow("one: straight to the project step")
        << std::optional<QList<qint32>>(QList<qint32>{4}) << QStringList{"Children's ward"} << false
        << QStringList{"Children's ward"} << "Children's ward";
    // Ids 2, 3 and 6 are Ward 3, Clinic and annexe. The expected rows run the other way round,
    // which shows that the order comes from the names and not from the lock list.
    QTest::newRow("several: exactly those, sorted")
        << std::optional<QList<qint32>>(QList<qint32>{2, 3, 6})
        << QStringList{"annexe", "Clinic", "Ward 3"} << true
        << QStringList{"annexe", "Clinic", "Ward 3"} << "Choose your area.";
}

// No wait is needed after startOrdinary(): the store is already filled, so the steps, lists and
// headings are checked as soon as it returns.
void TestLogIn::lockedPointsCases()
{
    QFETCH(std::optional<QList<qint32>>, locked);
    QFETCH(QStringList, available);
    QFETCH(bool, areaStep);
    QFETCH(QStringList, rows);
    QFETCH(QString, title);

    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    h.startOrdinary(locked);

    LogIn &login = *h.login;
    QCOMPARE(names(login.pointsAc), available);
    QCOMPARE(login.pointListContainer()->isExpanded(), areaStep);
    QCOMPARE(login.projectListContainer()->isExpanded(), !areaStep);
    QCOMPARE(login.pointList()->labels(), rows);
    QCOMPARE(login.orgTitle()->text(), title);
    QVERIFY(login.isEnabled());
    // On the area step the list must accept taps, and only one area at a time. Choosing several
    // belongs to the first sign-in, before anything is locked.
    if (areaStep) {
        QVERIFY(login.pointList()->isEnabled());
        QVERIFY(!login.pointList()->multipleSelection());
    } else {
        QCOMPARE(login.intro()->text(), QStringLiteral("Choose your project:"));
        // One locked area lists every offerable project.
        QCOMPARE(login.projectList()->count(), int(login.projectsAc.size()));
        // With one locked area there is no area step to go back to.
        QVERIFY(!login.back()->isVisible());
    }
    QCOMPARE(h.record->lockedPoints(), locked); // the record is left as it was
}

void TestLogIn::firstSignInWithOneAreaGoesToProjects()
{
    // An area is given as id, parent id (0 for none) and name; a project as id, name and the ids
    // of the areas it is linked to.
    Harness h(fixture({{8, 0, "Only Ward"}}, {{81, "Only survey", {8}}}));
    QVERIFY(h.started);
    h.startFirstSignIn();
    // Checked before waitIdle(), while the points answer is still outstanding; afterwards the
    // placeholder row has been replaced.
    QCOMPARE(h.login->pointList()->labels(), QStringList{"Loading..."});
    QVERIFY(h.waitIdle());

    // The status is "first" during a first sign-in and empty once that is over, so an empty string
    // here means the wizard is in its ordinary state.
    QCOMPARE(h.login->loginStatus(), QString());
    QVERIFY(h.login->projectListContainer()->isExpanded());
    QVERIFY(!h.login->pointListContainer()->isExpanded());
    // Nobody tapped an area: the only one on offer counts as chosen. The pointer is checked first
    // because the next line reads through it.
    QVERIFY(h.login->areaToFinishWith());
    QCOMPARE(h.login->areaToFinishWith()->name(), QStringLiteral("Only Ward"));
    QCOMPARE(h.login->orgTitle()->text(), QStringLiteral("Only Ward"));
    // The first sign-in sent the points request only, with key and secret; as nothing is left
    // to choose, a synchronisation followed and brought the projects.
    const auto pointsRequests = h.server.requestsTo(GetPointsService::path);
    QCOMPARE(pointsRequests.size(), 2);
    QVERIFY(pointsRequests.first().has("key") && pointsRequests.first().has("secret"));
    QVERIFY(!pointsRequests.first().has("points"));
    QCOMPARE(h.server.requestsTo(GetProjectsService::path).size(), 1);
    QCOMPARE(h.login->projectList()->labels(), QStringList{"Only survey"});
    QVERIFY(h.login->chooseType()->isVisible());
}

void TestLogIn::ordinaryInitSendsNoRequest()
{
    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    // Earlier requests are dropped so that the count below covers the ordinary start alone.
    h.server.server().clearRequests();
    h.startOrdinary(std::nullopt);
    QVERIFY(h.idle());
    // Lets the event loop run once, so that work which was only queued by the start gets its turn
    // before the requests are counted.
    QTest::qWait(0);
    QCOMPARE(h.server.server().requests().size(), 0);
    QVERIFY(h.login->statusPanel()->isVisible());
    QVERIFY(h.login->sync()->isVisible());
    QVERIFY(!h.login->chooseType()->isVisible());
    // The device types are filled in by a first sign-in, as deviceType() shows; an ordinary start
    // leaves the list empty and the chooser hidden.
    QVERIFY(h.login->deviceTypes.isEmpty());
}

void TestLogIn::firstSignInAfterALockedVisit()
{
    // A record locked to one area leaves the area list disabled behind the project step; a
    // fresh sign-in in the same run must still let the areas be picked.
    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    h.startOrdinary(QList<qint32>{4});
    // Confirms the starting point: unless the list really was disabled by the earlier visit, the
    // taps further down would prove nothing.
    QVERIFY(!h.login->pointList()->isEnabled());
    h.startFirstSignIn();
    QVERIFY(h.waitIdle());

    LogIn &login = *h.login;
    QVERIFY(login.pointListContainer()->isExpanded());
    // Ward 3 is area 2 and Clinic is area 3, so two taps that get through leave 2 and 3 in the
    // record's lock list.
    login.pointList()->tapRow(rowOf(login.pointList(), "Ward 3"));
    login.pointList()->tapRow(rowOf(login.pointList(), "Clinic"));
    QCOMPARE(h.record->lockedPoints(), std::optional<QList<qint32>>(QList<qint32>{2, 3}));
    QVERIFY(login.lock()->isVisible());
}

void TestLogIn::locking_data()
{
    QTest::addColumn<QStringList>("tapped");
    QTest::addColumn<QList<qint32>>("ids");
    // The points parameter is each id followed by a comma, the last one included: areas 2, 3 and 6
    // are sent as "2,3,6,".
    QTest::addColumn<QString>("pointsParameter");
    QTest::addColumn<QStringList>("offered");

    QTest::newRow("one area") << QStringList{"Children's ward"} << QList<qint32>{4} << "4,"
                              << QStringList{"Children's ward"};
    QTest::newRow("three areas") << QStringList{"Ward 3", "Clinic", "annexe"}
                                 << QList<qint32>{2, 3, 6} << "2,3,6,"
                                 << QStringList{"annexe", "Clinic", "Ward 3"};
}

// Locking happens in two stages. Each tap already changes the lock list in the record; the Lock
// button then saves the record to its file, hides the first sign-in buttons and starts a
// synchronisation restricted to the locked areas. The checks before the second waitIdle() cover
// what must be done by the time the tap returns.
void TestLogIn::locking()
{
    QFETCH(QStringList, tapped);
    QFETCH(QList<qint32>, ids);
    QFETCH(QString, pointsParameter);
    QFETCH(QStringList, offered);

    Harness h;
    QVERIFY(h.started);
    h.startFirstSignIn();
    QVERIFY(h.waitIdle());
    LogIn &login = *h.login;
    QVERIFY(login.pointList()->multipleSelection());
    QCOMPARE(login.orgTitle()->text(),
             QStringLiteral("Select where you'd like this device to be used."));
    // Lock appears only once an area is chosen, while Skip is there from the start because it
    // needs no choice.
    QVERIFY(!login.lock()->isVisible());
    QVERIFY(login.skip()->isVisible());

    for (const QString &name : tapped)
        login.pointList()->tapRow(rowOf(login.pointList(), name));
    QVERIFY(login.lock()->isVisible());
    // The ids are in the record before Lock is tapped, so the list on screen and the record agree
    // at each moment.
    QCOMPARE(h.record->lockedPoints(), std::optional<QList<qint32>>(ids));
    QCOMPARE(login.lastPointName, tapped.last());

    login.lock()->tap();
    QCOMPARE(login.loginStatus(), QString());
    QVERIFY(!login.lock()->isVisible());
    QVERIFY(!login.skip()->isVisible());
    QVERIFY(!login.chooseType()->isVisible());
    // Read back from the file instead of from h.record, which shows that the lock would still be
    // there after a restart. The survey id is 0 because no project has been chosen yet.
    const SetupDataPtr saved = ObjectToFile::readObjectFromFile(LogIn::setupFileName);
    QVERIFY(saved);
    QCOMPARE(saved->lockedPoints(), std::optional<QList<qint32>>(ids));
    QCOMPARE(saved->surveyID(), 0);

    QVERIFY(h.waitIdle());
    // Both downloads must be limited to the locked areas. The last request is the one to look at,
    // since the first sign-in asked for the points without this parameter; the check for an empty
    // list comes first because last() needs an element.
    for (const QString &path : {GetPointsService::path, GetProjectsService::path}) {
        const auto requests = h.server.requestsTo(path);
        QVERIFY(!requests.isEmpty());
        QCOMPARE(requests.last().value("points"), pointsParameter);
    }
    QVERIFY(!login.pointList()->multipleSelection());
    // Locking one area also chooses it: its id and name go into the record without a further tap,
    // and the wizard moves on to the projects.
    if (ids.size() == 1) {
        QCOMPARE(h.record->serviceID(), ids.first());
        QCOMPARE(h.record->serviceName(), tapped.first());
        QVERIFY(login.projectListContainer()->isExpanded());
        QCOMPARE(login.orgTitle()->text(), tapped.first());
        QCOMPARE(login.intro()->text(), QStringLiteral("Choose your project:"));
    } else {
        QVERIFY(login.pointListContainer()->isExpanded());
        QCOMPARE(login.pointList()->labels(), offered);
        QVERIFY(login.pointList()->isEnabled());
        // After locking, the list takes one area at a time, so the second tap replaces the first.
        // Under multiple selection both rows, 0 and 1, would stay selected.
        login.pointList()->tapRow(0);
        login.pointList()->tapRow(1);
        QCOMPARE(login.pointList()->selectedIndices(), QList<int>{1});
    }
    QVERIFY(login.isEnabled());
    QVERIFY(h.record->lastUpdate().has_value());
}

void TestLogIn::searchFiltersTheShownList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("ward") << "ward" << QStringList{"Children's ward", "Ward 3"};
    QTest::newRow("any case") << "WARD" << QStringList{"Children's ward", "Ward 3"};
    // The text may match anywhere in a name: "lin" is found inside "Clinic".
    QTest::newRow("inside a word") << "lin" << QStringList{"Clinic"};
    QTest::newRow("nothing matches") << "xyz" << QStringList{};
    QTest::newRow("empty keeps all")
        << ""
        << QStringList{"annexe", "Bay B", "Children's ward", "City Hospital", "Clinic", "Ward 3"};
}

void TestLogIn::searchFiltersTheShownList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);

    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    h.startOrdinary(std::nullopt);
    // A first search comes before the one under test, so that each search has to start from the
    // full list. If "ward" were applied to the rows left by "cli", which are just Clinic, nothing
    // would remain.
    h.login->search()->type(QStringLiteral("cli"));
    h.login->search()->type(text);
    QCOMPARE(h.login->pointList()->labels(), rows);

    // The offered areas of a device locked to several are filtered the same way.
    Harness locked;
    QVERIFY(locked.started);
    QVERIFY(locked.fillStore());
    locked.startOrdinary(QList<qint32>{2, 3, 4});
    locked.login->search()->type(text);
    QStringList expected;
    // The expected rows are the three locked areas that also match the search: for "lin" only
    // Clinic remains, and for the empty text all three do.
    for (const QString &name : QStringList{"Children's ward", "Clinic", "Ward 3"})
        if (rows.contains(name))
            expected.append(name);
    QCOMPARE(locked.login->pointList()->labels(), expected);
    // A chosen row is the filtered area, not the one that was at that place before.
    if (!expected.isEmpty()) {
        // The "lin" case is the telling one: row 0 is then Clinic, whereas row 0 of the unfiltered
        // list is Children's ward. A row number looked up in the wrong list would therefore pick
        // the wrong area.
        locked.login->pointList()->tapRow(0);
        QCOMPARE(locked.login->setupData()->currentServiceName().value_or(QString()),
                 expected.first());
    }
}

void TestLogIn::searchOnTheProjectStep()
{
    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    // Two locked areas make the wizard begin on the area step, so the search text has a step
    // change to go through.
    h.startOrdinary(QList<qint32>{2, 3});
    h.login->search()->type(QStringLiteral("ward"));
    h.login->pointList()->tapRow(rowOf(h.login->pointList(), "Ward 3"));
    h.login->next()->tap();
    QCOMPARE(h.login->search()->text(), QString()); // emptied when moving on
    QCOMPARE(h.login->projectList()->labels(),
             (QStringList{"Tagged survey", "Visitor survey", "Ward survey"}));
    h.login->search()->type(QStringLiteral("WARD"));
    QCOMPARE(h.login->projectList()->labels(), QStringList{"Ward survey"});
    h.login->projectList()->tapRow(0);
    QCOMPARE(h.record->surveyID(), 12);

    // A search that hides the chosen project keeps it chosen: Next finishes with it.
    h.login->search()->type(QStringLiteral("tagged"));
    // The rows now show only Tagged survey, so no row is selected even though the record still
    // holds project 12.
    QCOMPARE(h.login->projectList()->selectedIndices(), QList<int>{});
    // All three projects contain "survey", so the hidden one comes back into view and must be
    // selected again, now at row 2.
    h.login->search()->type(QStringLiteral("survey"));
    QCOMPARE(h.login->projectList()->selectedIndex(), rowOf(h.login->projectList(), "Ward survey"));
    // Hidden once more before Next, so that finishing has to rely on the remembered project and
    // cannot read it from a selected row.
    h.login->search()->type(QStringLiteral("tagged"));
    QSignalSpy finished(h.login.get(), &LogIn::finish);
    h.login->next()->tap();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(h.record->surveyName(), QStringLiteral("Ward survey"));
}

void TestLogIn::listsInDictionaryOrder_data()
{
    QTest::addColumn<QLocale>("locale");
    // A kiosk service's usual C/POSIX locale sorts by code point unless told otherwise.
    QTest::newRow("C/POSIX") << QLocale::c();
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedKingdom);
}

void TestLogIn::listsInDictionaryOrder()
{
    QFETCH(QLocale, locale);
    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    // The default locale applies to the whole process and has to be in force before
    // startOrdinary() fills and sorts the lists.
    QLocale::setDefault(locale);
    // Every area, and (one area locked) every project: the lists read straight from the store.
    h.startOrdinary(std::nullopt);
    QCOMPARE(h.login->pointList()->labels(), (QStringList{"annexe", "Bay B", "Children's ward",
                                                          "City Hospital", "Clinic", "Ward 3"}));
    // A second start on the same wizard: with one area locked, the project list holds every
    // project that can be offered and not just those of one area.
    h.startOrdinary(QList<qint32>{4});
    QVERIFY(h.login->projectListContainer()->isExpanded());
    QCOMPARE(h.login->projectList()->labels(),
             (QStringList{"Annexe survey", "Bay check", "clinic audit", "Play survey",
                          "Tagged survey", "Visitor survey", "Ward survey"}));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

void TestLogIn::stepHeadings_data()
{
    // The route is a small script. Its words pick the branches that stepHeadings() runs, so a new
    // row must use words which that test looks for.
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("areaStep");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("intro");

    const QString opening = QStringLiteral("Set this device up for your survey.");
    const QString chooseArea = QStringLiteral("Choose your area.");
    QTest::newRow("first sign-in")
        << "first" << true << "Select where you'd like this device to be used." << opening;
    QTest::newRow("skip, nothing chosen") << "skip" << true << chooseArea << opening;
    QTest::newRow("skip, two chosen") << "skip two" << true << chooseArea << opening;
    QTest::newRow("lock one") << "lock one" << false << "Children's ward"
                              << "Choose your project:";
    QTest::newRow("lock several") << "lock several" << true << chooseArea << opening;
    QTest::newRow("several locked, next") << "next" << false << "Choose your project." << opening;
    // That title has no line of its own: the collector id shown on the area step stays.
    QTest::newRow("several locked, id shown, next")
        << "next id" << false << "Choose your project." << opening + "  ID: 42";
    QTest::newRow("several locked, next, back") << "back" << true << chooseArea << opening;
    QTest::newRow("one locked, then a synchronisation")
        << "one locked sync" << false << "Children's ward"
        << "Choose your project:";
    // No area yet to name the project step by: the step's title stands in for the name.
    QTest::newRow("first points download failed")
        << "failed first" << false << "Choose your project."
        << "Choose your project:";
}

// The blocks run in the order a person would act: sign in, tap areas, then skip or lock. "lock
// several" passes through three of them: first sign-in, taps on Ward 3 and Clinic, then Lock.
// Routes that begin with an ordinary start skip those blocks and do all their steps in one of
// their own.
void TestLogIn::stepHeadings()
{
    QFETCH(QString, route);
    QFETCH(bool, areaStep);
    QFETCH(QString, title);
    QFETCH(QString, intro);

    Harness h;
    QVERIFY(h.started);
    LogIn &login = *h.login;
    // Rows are looked up by name, because an area's row number depends on which areas are listed.
    const auto tap = [&](const char *area) {
        login.pointList()->tapRow(rowOf(login.pointList(), QString::fromUtf8(area)));
    };
    // Set before the sign-in, because starting it is what sends the points request that has to
    // fail.
    if (route == "failed first")
        h.server.failNext(GetPointsService::path, 503);
    if (route.startsWith("skip") || route.startsWith("lock") || route == "first" ||
        route == "failed first") {
        h.startFirstSignIn();
        QVERIFY(h.waitIdle());
    }
    if (route == "skip two" || route == "lock several") {
        tap("Ward 3");
        tap("Clinic");
    }
    if (route == "lock one")
        tap("Children's ward");
    if (route.startsWith("skip"))
        login.skip()->tap();
    if (route.startsWith("lock"))
        login.lock()->tap();
    if (route.startsWith("next") || route == "back") {
        QVERIFY(h.fillStore());
        h.startOrdinary(QList<qint32>{2, 3});
        // The id is brought up on the area step, before Next, so that the project step shows
        // whether the line is carried over.
        if (route == "next id")
            for (int i = 0; i < 5; ++i)
                login.header()->tap();
        tap("Ward 3");
        login.next()->tap();
        if (route == "back")
            login.back()->tap();
    }
    if (route == "one locked sync") {
        QVERIFY(h.fillStore());
        h.startOrdinary(QList<qint32>{4});
        login.sync_handler();
    }
    // Skip, Lock and the synchronisation leave requests running, and their answers can set the
    // headings again. The headings are compared only when that has finished.
    QVERIFY(h.waitIdle());

    QCOMPARE(login.pointListContainer()->isExpanded(), areaStep);
    QCOMPARE(login.orgTitle()->text(), title);
    QCOMPARE(login.intro()->text(), intro);
}

void TestLogIn::collectorIdStaysOnTheAreaStep()
{
    // Five taps show the collector id after the line under the title; a synchronisation that
    // brings the area step back keeps it there.
    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    h.startOrdinary(QList<qint32>{2, 3});
    for (int i = 0; i < 5; ++i)
        h.login->header()->tap();
    h.login->sync_handler();
    QVERIFY(h.waitIdle());
    QVERIFY(h.login->pointListContainer()->isExpanded());
    QCOMPARE(h.login->intro()->text(),
             QStringLiteral("Set this device up for your survey.  ID: 42"));
}

// Follows one set of chosen areas through hiding, adding, removing and locking, comparing three
// views of it at each stage: the selected rows, the count under the list and the ids in the
// record. Only the rows may shrink when a search hides an area.
void TestLogIn::areasChosenSurviveTheSearch()
{
    Harness h;
    QVERIFY(h.started);
    h.startFirstSignIn();
    QVERIFY(h.waitIdle());
    LogIn &login = *h.login;
    ListControl &list = *login.pointList();
    const auto tap = [&](const char *area) { list.tapRow(rowOf(&list, QString::fromUtf8(area))); };
    // Turns the selected row numbers into names and sorts them, so that the comparisons depend
    // neither on the order of the taps nor on where the filter puts a row.
    const auto chosenLabels = [&] {
        QStringList labels;
        for (int row : list.selectedIndices())
            labels.append(list.labels().at(row));
        labels.sort();
        return labels;
    };
    QVERIFY(login.areaHint()->isVisible());
    QCOMPARE(login.areaHint()->text(), QStringLiteral("You can choose more than one area."));
    QVERIFY(login.areasChosen()->isVisible());
    QCOMPARE(login.areasChosen()->text(), QStringLiteral("No area chosen yet"));

    tap("Ward 3");
    QCOMPARE(login.areasChosen()->text(), QStringLiteral("1 area chosen"));
    tap("Clinic");
    QCOMPARE(login.areasChosen()->text(), QStringLiteral("2 areas chosen"));

    // The search hides Clinic; it stays chosen, and counted, while another area is added.
    login.search()->type(QStringLiteral("ward"));
    QCOMPARE(list.labels(), (QStringList{"Children's ward", "Ward 3"}));
    QCOMPARE(chosenLabels(), QStringList{"Ward 3"});
    QCOMPARE(login.areasChosen()->text(), QStringLiteral("2 areas chosen"));
    // Two rows are in sight and selected, areas 2 and 4, yet the lock list must become 2, 3 and 4:
    // the hidden Clinic, area 3, is merged in and not overwritten.
    tap("Children's ward");
    QCOMPARE(h.record->lockedPoints(), std::optional<QList<qint32>>(QList<qint32>{2, 3, 4}));
    QCOMPARE(login.lastPointName, QStringLiteral("Children's ward"));
    QCOMPARE(login.areasChosen()->text(), QStringLiteral("3 areas chosen"));

    // Emptied, the search shows all three chosen again; one taken off is gone from the lock.
    login.search()->type(QString());
    QCOMPARE(chosenLabels(), (QStringList{"Children's ward", "Clinic", "Ward 3"}));
    // In multiple selection a tap on a selected row takes it off again, so 2, 3 and 4 become 2 and
    // 4.
    tap("Clinic");
    QCOMPARE(h.record->lockedPoints(), std::optional<QList<qint32>>(QList<qint32>{2, 4}));
    QCOMPARE(login.areasChosen()->text(), QStringLiteral("2 areas chosen"));

    // Locked: one area at a time, so no hint; the count returns once one is chosen.
    login.lock()->tap();
    QVERIFY(h.waitIdle());
    QCOMPARE(list.labels(), (QStringList{"Children's ward", "Ward 3"}));
    QVERIFY(!login.areaHint()->isVisible());
    QVERIFY(!login.areasChosen()->isVisible());
    // Two areas are locked but the count is 1: from here on it counts the area chosen for this
    // set-up, not the locked ones.
    tap("Ward 3");
    QVERIFY(login.areasChosen()->isVisible());
    QCOMPARE(login.areasChosen()->text(), QStringLiteral("1 area chosen"));
    // The project step has neither.
    login.next()->tap();
    QVERIFY(login.projectListContainer()->isExpanded());
    QVERIFY(!login.areaHint()->isVisible());
    QVERIFY(!login.areasChosen()->isVisible());
}

void TestLogIn::areaHiddenBySearchLeadsOn_data()
{
    QTest::addColumn<std::optional<QList<qint32>>>("locked");
    // The two rows differ in what the search filters: the areas a device is locked to, or every
    // stored area.
    QTest::newRow("several locked") << std::optional<QList<qint32>>(QList<qint32>{2, 3, 4});
    QTest::newRow("nothing locked") << std::optional<QList<qint32>>();
}

void TestLogIn::areaHiddenBySearchLeadsOn()
{
    // One area chosen, then a search that hides it: it is still the choice, counted, and Next
    // leads to its projects.
    QFETCH(std::optional<QList<qint32>>, locked);
    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    h.startOrdinary(locked);
    LogIn &login = *h.login;
    login.pointList()->tapRow(rowOf(login.pointList(), "Ward 3"));
    login.search()->type(QStringLiteral("cli"));
    QCOMPARE(login.pointList()->labels(), QStringList{"Clinic"});
    // The selection is given in visible rows, and Ward 3 has none at the moment; the count and the
    // Next button must go by the remembered area instead.
    QCOMPARE(login.pointList()->selectedIndices(), QList<int>{});
    QCOMPARE(login.areasChosen()->text(), QStringLiteral("1 area chosen"));
    QVERIFY(login.next()->isVisible());
    // Emptied, the search shows it chosen again.
    login.search()->type(QString());
    QCOMPARE(login.pointList()->selectedIndex(), rowOf(login.pointList(), "Ward 3"));
    // Hidden again before Next, so that the step change happens with no row selected.
    login.search()->type(QStringLiteral("cli"));
    login.next()->tap();
    QVERIFY(login.projectListContainer()->isExpanded());
    // These are the projects of Ward 3. Had Next gone by the one visible row, Clinic, the list
    // would contain "clinic audit" and lack "Ward survey".
    QCOMPARE(login.projectList()->labels(),
             (QStringList{"Tagged survey", "Visitor survey", "Ward survey"}));
    login.projectList()->tapRow(rowOf(login.projectList(), "Ward survey"));
    QSignalSpy finished(&login, &LogIn::finish);
    login.next()->tap();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(h.record->serviceName(), QStringLiteral("Ward 3"));
}

void TestLogIn::skipTakesTheAreasASearchHides()
{
    Harness h;
    QVERIFY(h.started);
    h.startFirstSignIn();
    QVERIFY(h.waitIdle());
    LogIn &login = *h.login;
    ListControl &list = *login.pointList();
    for (const char *area : {"Ward 3", "Clinic"})
        list.tapRow(rowOf(&list, QString::fromUtf8(area)));
    login.search()->type(QStringLiteral("ward"));
    QCOMPARE(login.areasChosen()->text(), QStringLiteral("2 areas chosen"));

    // Both chosen areas are offered, as the count said, not only the one in sight.
    login.skip()->tap();
    // Checked before waitIdle(), because the two chosen areas are offered only until the
    // synchronisation started by Skip ends. The record already holds an empty lock list: skipping
    // locks nothing.
    QVERIFY(login.pointListContainer()->isExpanded());
    QCOMPARE(list.labels(), (QStringList{"Clinic", "Ward 3"}));
    QCOMPARE(h.record->lockedPoints(), std::optional<QList<qint32>>(QList<qint32>{}));
    QVERIFY(h.waitIdle());
}

void TestLogIn::projectsOfAnArea_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QStringList>("projects");

    // Own link, parent's link, grandparent's link (Visitor survey also linked to the area
    // itself: once); the sibling's clinic audit and the hidden survey never.
    QTest::newRow("through the area and its ancestors")
        << "Bay B" << QStringList{"Bay check", "Tagged survey", "Visitor survey", "Ward survey"};
    // Tagged survey comes both through the parent and the area's tag: once.
    QTest::newRow("through a tag and the parent, once")
        << "Ward 3" << QStringList{"Tagged survey", "Visitor survey", "Ward survey"};
    QTest::newRow("no own link: parent and tag")
        << "Children's ward" << QStringList{"Play survey", "Tagged survey", "Visitor survey"};
    QTest::newRow("sorted in dictionary order")
        << "Clinic" << QStringList{"clinic audit", "Tagged survey", "Visitor survey"};
    QTest::newRow("top-level area") << "annexe" << QStringList{"Annexe survey"};
}

// One tap on an area must fill the project list, both in the wizard's own data and in the control,
// from the area's links, those of its ancestors and its tags.
void TestLogIn::projectsOfAnArea()
{
    QFETCH(QString, area);
    QFETCH(QStringList, projects);

    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    h.startOrdinary(std::nullopt);
    LogIn &login = *h.login;
    QVERIFY(!login.next()->isVisible());
    login.pointList()->tapRow(rowOf(login.pointList(), area));

    QCOMPARE(names(login.filteredProjectsAc), projects);
    QCOMPARE(login.projectList()->labels(), projects);
    QVERIFY(login.next()->isVisible());
    // Choosing an area sets the current name only. The service name is still empty here;
    // nextAndBack() finds it filled in after finishing.
    QCOMPARE(h.record->currentServiceName(), std::optional<QString>(area));
    QCOMPARE(h.record->serviceName(), QString());
}

void TestLogIn::parentChainEnds_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QStringList>("projects");
    // The ancestors leave out the area itself. For Loop A the walk goes from 21 to 22 and would
    // return to 21, so it stops with 22 alone; Self leads straight back to itself and has none.
    QTest::addColumn<QList<qint32>>("ancestors");

    // Loop A and Loop B are each other's parents; Self is its own parent; Orphan's parent 99 is
    // not stored, though a project is linked to that id.
    QTest::newRow("two areas in a loop")
        << "Loop A" << QStringList{"A survey", "B survey"} << QList<qint32>{22};
    QTest::newRow("its own parent") << "Self" << QStringList{"Self survey"} << QList<qint32>{};
    QTest::newRow("top-level area") << "Other" << QStringList{"Other survey"} << QList<qint32>{};
    QTest::newRow("parent not stored")
        << "Orphan" << QStringList{"Orphan survey"} << QList<qint32>{};
}

void TestLogIn::parentChainEnds()
{
    QFETCH(QString, area);
    QFETCH(QStringList, projects);
    QFETCH(QList<qint32>, ancestors);

    // "Lost parent survey" is linked only to id 99, which no area has. It would turn up under
    // Orphan if the walk accepted a parent that is not stored.
    Harness h(fixture({{21, 22, "Loop A"},
                       {22, 21, "Loop B"},
                       {23, 23, "Self"},
                       {24, 0, "Other"},
                       {25, 99, "Orphan"}},
                      {{31, "A survey", {21}},
                       {32, "B survey", {22}},
                       {33, "Self survey", {23}},
                       {34, "Other survey", {24}},
                       {35, "Orphan survey", {25}},
                       {36, "Lost parent survey", {99}}}));
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    h.startOrdinary(std::nullopt);
    LogIn &login = *h.login;

    login.pointList()->tapRow(rowOf(login.pointList(), area));
    QCOMPARE(names(login.filteredProjectsAc), projects);

    // The names are in the same order as the areas, so the index of the name finds the area. An
    // unknown name gives -1, for which value() returns a null pointer, caught by the next check.
    const PointDataPtr chosen = login.pointsAc.value(int(names(login.pointsAc).indexOf(area)));
    QVERIFY(chosen);
    // The walk is also called directly, since the project list names a project once however it was
    // reached and could not reveal an ancestor that was returned twice.
    QCOMPARE(WizardProjects::checkPointParent(chosen->id(), chosen->parent_id(),
                                              SQLiteFunctions::readPointStructure(db)),
             ancestors);
}

void TestLogIn::nextAndBack()
{
    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    h.startOrdinary(QList<qint32>{2, 3, 6});
    LogIn &login = *h.login;
    QSignalSpy finished(&login, &LogIn::finish);

    login.pointList()->tapRow(rowOf(login.pointList(), "Clinic"));
    // The tap writes the area's id into the record at once, long before set-up finishes.
    QCOMPARE(h.record->serviceID(), 3);
    login.search()->type(QStringLiteral("c"));
    login.next()->tap();
    // On the area step Next only changes the step; the finish signal belongs to the project step.
    QCOMPARE(finished.count(), 0);
    QVERIFY(login.projectListContainer()->isExpanded());
    QVERIFY(!login.pointListContainer()->isExpanded());
    QCOMPARE(login.orgTitle()->text(), QStringLiteral("Choose your project."));
    QVERIFY(login.back()->isVisible());
    QVERIFY(!login.next()->isVisible());
    QCOMPARE(login.search()->text(), QString());
    QCOMPARE(login.projectList()->labels(),
             (QStringList{"clinic audit", "Tagged survey", "Visitor survey"}));

    login.back()->tap();
    QVERIFY(login.pointListContainer()->isExpanded());
    QCOMPARE(login.orgTitle()->text(), QStringLiteral("Choose your area."));
    QCOMPARE(login.pointList()->labels(), (QStringList{"annexe", "Clinic", "Ward 3"}));
    // Going back drops the choice of Clinic: no row is selected and Next is hidden until an area
    // is tapped again.
    QCOMPARE(login.pointList()->selectedIndex(), -1);
    QVERIFY(!login.back()->isVisible());
    QVERIFY(!login.next()->isVisible());

    // Before an area is chosen there is no area to finish with: the area list stays.
    login.next()->show();
    login.next()->tap();
    QVERIFY(login.pointListContainer()->isExpanded());
    QCOMPARE(finished.count(), 0);

    login.pointList()->tapRow(rowOf(login.pointList(), "Ward 3"));
    login.next()->tap();
    login.projectList()->tapRow(rowOf(login.projectList(), "Ward survey"));
    QVERIFY(login.next()->isVisible());
    QCOMPARE(h.record->surveyType(), QStringLiteral("survey"));
    login.next()->tap();

    QCOMPARE(finished.count(), 1);
    QVERIFY(!login.back()->isVisible());
    // The second choice has replaced the first: area 2, Ward 3, and not area 3, Clinic, which was
    // chosen before going back.
    QCOMPARE(h.record->serviceID(), 2);
    QCOMPARE(h.record->serviceName(), QStringLiteral("Ward 3"));
    QCOMPARE(h.record->surveyID(), 12);
    QCOMPARE(h.record->surveyName(), QStringLiteral("Ward survey"));
    QCOMPARE(h.record->userID(), user);
    QCOMPARE(h.record->collectorID(), collector);
    QVERIFY(h.record->loggedIn());
    QCOMPARE(login.setupData(), h.record); // the very record the shell handed over
}

void TestLogIn::projectsReloadKeepTheChosenArea()
{
    // The projects answer of a synchronisation can arrive after an area was chosen.
    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    h.startOrdinary(QList<qint32>{2, 3});
    LogIn &login = *h.login;
    const QStringList ofWard3{"Tagged survey", "Visitor survey", "Ward survey"};
    login.pointList()->tapRow(rowOf(login.pointList(), "Ward 3"));

    // Called directly in place of a late projects answer, which fixes the moment it arrives: once
    // on the area step and once on the project step. Either time the list must stay with Ward 3's
    // projects instead of returning to all of them.
    login.loadProjects();
    QCOMPARE(login.projectList()->labels(), ofWard3);
    login.next()->tap();
    QCOMPARE(login.projectList()->labels(), ofWard3);
    login.loadProjects();
    QCOMPARE(login.projectList()->labels(), ofWard3);
    QVERIFY(login.projectListContainer()->isExpanded());
}

void TestLogIn::finishUsesTheAreaOfThisLoad()
{
    // An organisation with one area, which gains a second one: the area chosen after the next
    // synchronisation is the one set-up finishes with.
    const QList<Proj> projects{{81, "Only survey", {8}}, {91, "New survey", {9}}};
    Harness h(fixture({{8, 0, "Only Ward"}}, projects));
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    h.startOrdinary(std::nullopt);
    LogIn &login = *h.login;
    QCOMPARE(login.areaToFinishWith()->name(), QStringLiteral("Only Ward"));

    // The server's data changes under the running wizard, which learns of it through the
    // synchronisation that follows.
    QVERIFY(
        h.server.server().setFixture(fixture({{8, 0, "Only Ward"}, {9, 0, "New Ward"}}, projects)));
    login.sync_handler();
    QVERIFY(h.waitIdle());
    QCOMPARE(login.pointList()->labels(), (QStringList{"New Ward", "Only Ward"}));
    // With two areas on offer and none tapped there is no area to finish with. The one that was
    // chosen by itself while it stood alone must not be carried over.
    QVERIFY(!login.areaToFinishWith());

    QSignalSpy finished(&login, &LogIn::finish);
    login.pointList()->tapRow(rowOf(login.pointList(), "New Ward"));
    login.next()->tap();
    login.projectList()->tapRow(rowOf(login.projectList(), "New survey"));
    login.next()->tap();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(h.record->serviceID(), 9);
    QCOMPARE(h.record->serviceName(), QStringLiteral("New Ward"));
    QCOMPARE(h.record->surveyID(), 91);
}

void TestLogIn::finishNeedsAreaAndProject()
{
    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    // Area 5 is Bay B. Locking the device to it settles the area, so the project is the only thing
    // missing.
    h.startOrdinary(QList<qint32>{5});
    LogIn &login = *h.login;
    QSignalSpy finished(&login, &LogIn::finish);
    QVERIFY(login.projectListContainer()->isExpanded());

    login.next()->show();
    login.next()->tap(); // no project chosen
    QCOMPARE(finished.count(), 0);
    QVERIFY(!h.record->loggedIn());

    login.projectList()->tapRow(rowOf(login.projectList(), "Bay check"));
    QCOMPARE(h.record->surveyID(), 14);
    login.next()->tap();
    QCOMPARE(finished.count(), 1);
    // The area's id and name come from the lock alone; no area was tapped in this test.
    QCOMPARE(h.record->serviceID(), 5);
    QCOMPARE(h.record->serviceName(), QStringLiteral("Bay B"));
    QCOMPARE(h.record->surveyName(), QStringLiteral("Bay check"));
}

void TestLogIn::deviceType_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<QString>("stored");

    // The selector shows Tablet from the start, but an untouched selector stores an empty type.
    // Only a tap writes one.
    QTest::newRow("left alone") << QStringList{} << "";
    QTest::newRow("Kiosk") << QStringList{"Kiosk"} << "Kiosk";
    QTest::newRow("Kiosk then Tablet") << QStringList{"Kiosk", "Tablet"} << "Tablet";
}

void TestLogIn::deviceType()
{
    QFETCH(QStringList, taps);
    QFETCH(QString, stored);

    // One area and one project keep the route short: the wizard goes straight to the project step,
    // where a project and Next are enough to finish.
    Harness h(fixture({{8, 0, "Only Ward"}}, {{81, "Only survey", {8}}}));
    QVERIFY(h.started);
    h.startFirstSignIn();
    QVERIFY(h.waitIdle());
    LogIn &login = *h.login;
    QCOMPARE(login.deviceTypes, (QStringList{"Tablet", "Kiosk"}));
    QCOMPARE(login.deviceTypeSelector()->entries(), login.deviceTypes);
    QCOMPARE(login.deviceTypeSelector()->selectedItem(), QStringLiteral("Tablet"));
    QVERIFY(login.chooseType()->isVisible());

    // The position in deviceTypes can serve as the selector's index because the two lists were
    // found equal above.
    for (const QString &type : taps)
        login.deviceTypeSelector()->tapIndex(int(login.deviceTypes.indexOf(type)));
    login.projectList()->tapRow(0);
    login.next()->tap();
    QCOMPARE(h.record->deviceType(), stored);
    QVERIFY(h.record->loggedIn());
}

void TestLogIn::deviceWithoutAreaCanFinish_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("offered");

    const QStringList all{"annexe",        "Bay B",  "Children's ward",
                          "City Hospital", "Clinic", "Ward 3"};
    QTest::newRow("skip with nothing selected") << "skip" << all;
    QTest::newRow("skip with two selected") << "skip two" << all;
    QTest::newRow("record without a lock list") << "no lock list" << all;
    QTest::newRow("failed first points download, then a synchronisation") << "failed first" << all;
}

// Three different beginnings must end in the same state: no area locked, every area on offer, one
// choice at a time. The part after the branches is shared and sets the device up from there, so a
// new beginning only has to reach that state.
void TestLogIn::deviceWithoutAreaCanFinish()
{
    QFETCH(QString, start);
    QFETCH(QStringList, offered);

    Harness h;
    QVERIFY(h.started);
    LogIn &login = *h.login;
    if (start.startsWith("skip")) {
        h.startFirstSignIn();
        QVERIFY(h.waitIdle());
        if (start == "skip two") {
            login.pointList()->tapRow(rowOf(login.pointList(), "Ward 3"));
            login.pointList()->tapRow(rowOf(login.pointList(), "Bay B"));
        }
        login.skip()->tap();
        QCOMPARE(h.record->lockedPoints(), std::optional<QList<qint32>>(QList<qint32>{}));
        QVERIFY(!login.skip()->isVisible());
        if (start == "skip two") // offered until the synchronisation that skip starts ends
            QCOMPARE(login.pointList()->labels(), (QStringList{"Bay B", "Ward 3"}));
        QVERIFY(h.waitIdle()); // the projects arrive with that synchronisation
        // Exactly one projects request: the first sign-in asked for the points alone, and the
        // synchronisation started by Skip fetched the projects.
        QCOMPARE(h.server.requestsTo(GetProjectsService::path).size(), 1);
    } else if (start == "no lock list") {
        QVERIFY(h.fillStore());
        h.startOrdinary(std::nullopt);
    } else {
        h.server.failNext(GetPointsService::path, 503);
        h.startFirstSignIn();
        QVERIFY(h.waitIdle());
        QVERIFY(login.offline()->isVisible());
        QVERIFY(login.pointsAc.isEmpty());
        QVERIFY(login.projectListContainer()->isExpanded()); // nothing to choose yet
        QCOMPARE(login.orgTitle()->text(), QStringLiteral("Choose your project."));
        // A failed points download does not end the first sign-in. The status stays "first" until
        // the synchronisation below succeeds and clears it.
        QCOMPARE(login.loginStatus(), QStringLiteral("first"));
        login.sync_handler();
        QVERIFY(h.waitIdle());
    }

    QCOMPARE(login.loginStatus(), QString());
    QVERIFY(login.pointListContainer()->isExpanded());
    QCOMPARE(login.orgTitle()->text(), QStringLiteral("Choose your area."));
    QCOMPARE(login.pointList()->labels(), offered);
    QVERIFY(login.pointList()->isEnabled());
    QVERIFY(!login.pointList()->multipleSelection());

    QSignalSpy finished(&login, &LogIn::finish);
    login.pointList()->tapRow(rowOf(login.pointList(), "Bay B"));
    QVERIFY(login.next()->isVisible());
    login.next()->tap();
    QCOMPARE(finished.count(), 0);
    QVERIFY(login.projectListContainer()->isExpanded());
    QVERIFY(login.back()->isVisible());
    // Bay B's own project together with those it gets through its ancestors; the projects of other
    // areas are left out.
    QCOMPARE(login.projectList()->labels(),
             (QStringList{"Bay check", "Tagged survey", "Visitor survey", "Ward survey"}));
    login.projectList()->tapRow(rowOf(login.projectList(), "Ward survey"));
    login.next()->tap();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(h.record->serviceID(), 5);
    QCOMPARE(h.record->serviceName(), QStringLiteral("Bay B"));
    QCOMPARE(h.record->surveyID(), 12);

    // Reopened from the survey screen, the wizard starts in ordinary mode, not first sign-in.
    h.server.server().clearRequests();
    login.init();
    QCOMPARE(h.server.requestsTo(GetPointsService::path).size(), 0);
}

void TestLogIn::placeholderSelectsNothing()
{
    Harness h;
    QVERIFY(h.started);
    h.startFirstSignIn();
    QCOMPARE(h.login->pointList()->labels(), QStringList{"Loading..."});
    // It is drawn as no choice (no check box), and the areas that replace it are choices.
    QCOMPARE(h.login->pointList()->noticeRows(), QList<int>{0});
    // The placeholder takes the place of an area row, so a tap on it could otherwise choose
    // something. It must select nothing, keep Lock hidden and leave the lock list empty.
    h.login->pointList()->tapRow(0);
    QCOMPARE(h.login->pointList()->selectedIndices(), QList<int>{});
    QVERIFY(!h.login->lock()->isVisible());
    QCOMPARE(h.record->lockedPoints(), std::optional<QList<qint32>>(QList<qint32>{}));
    // A search while the areas load leaves the placeholder in place.
    h.login->search()->type(QStringLiteral("ward"));
    QCOMPARE(h.login->pointList()->labels(), QStringList{"Loading..."});
    h.login->search()->type(QString());
    QCOMPARE(h.login->pointList()->labels(), QStringList{"Loading..."});
    QVERIFY(h.waitIdle());
    // All six areas of the default fixture replace the placeholder, and none of them is marked as
    // a notice.
    QCOMPARE(h.login->pointList()->count(), 6);
    QCOMPARE(h.login->pointList()->noticeRows(), QList<int>{});
}

void TestLogIn::logoDownload()
{
    Harness h;
    QVERIFY(h.started);
    const QString logoPath = StorageDirectory::filePath(LogIn::logoFileName);
    {
        QFile old(logoPath);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older logo");
    }
    h.startFirstSignIn();
    QVERIFY(h.waitIdle());
    // The record holds the logo as a file URL in text form, not as a plain path.
    QCOMPARE(h.record->logo(), QUrl::fromLocalFile(logoPath).toString());
    QFile logo(logoPath);
    QVERIFY(logo.open(QIODevice::ReadOnly));
    // A PNG file begins with the byte 0x89 followed by the letters PNG, so this tells the
    // downloaded picture from the older text.
    QVERIFY(logo.readAll().startsWith("\x89PNG"));

    // A failed download leaves the record's logo alone.
    h.record->setLogo(QStringLiteral("file:///kept"));
    // The organisation's name contains a space and a slash. The failure is set for the path both
    // in decoded and in percent-encoded form, so it does not matter in which form the server
    // compares it.
    h.server.failNext(QStringLiteral("/img/org logo/1.png"), 404);
    h.server.failNext(QStringLiteral("/img/org%20logo%2F1.png"), 404);
    h.login->init();
    QVERIFY(h.waitIdle());
    QCOMPARE(h.record->logo(), QStringLiteral("file:///kept"));
}

void TestLogIn::logoAddress()
{
    // The name must stay a single path segment. The space becomes %20, each slash %2F and the
    // question mark %3F, so ".." cannot climb out of /img/ and "?d" does not turn into a query.
    const QUrl url = LogIn::logoUrl(QUrl("https://127.0.0.1:8443"), QStringLiteral("a b/../c?d"));
    // Compared fully encoded, because the default text form of a QUrl shows some escapes decoded,
    // such as %20 as a space.
    QCOMPARE(url.toString(QUrl::FullyEncoded),
             QStringLiteral("https://127.0.0.1:8443/img/a%20b%2F..%2Fc%3Fd.png"));
    QVERIFY(!url.hasQuery());
}

// Supplies main(), which creates the application object and runs the slots. The moc file has to be
// included below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestLogIn)
#include "tst_login.moc"
