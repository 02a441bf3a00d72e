// The set-up wizard's view: it loads without QML warnings, draws every control under its name,
// forwards taps to the screen, and is saved as screenshots of its steps and status faces.

#include "LogInTestSupport.h"
#include "ViewHarness.h"

#include "components/controls/Keyboard.h"
#include "components/controls/WindowTapWatcher.h"
#include "QmlWarnings.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>

// Drives the set-up wizard's real QML view through taps and key presses, and checks both what is
// drawn and what the screen objects behind it record. Each test builds a Harness first, brings it
// to a starting state, then hands its LogIn screen to show(), which loads the view into a window
// of a chosen size. From there find() and row() turn names and labels into drawn items, click()
// taps them, and the results are read back from the harness record, its counters or the drawn
// items. The harness must outlive the view, so it is declared first.
Q_IMPORT_QML_PLUGIN(PollenPlugin)

using namespace wizardtest;

class TestLogInView : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before every test function and every data row, so the request is made
    // afresh for each of them.
    void init() { failOnQmlWarnings(); }
    void areaAndProjectSteps();
    void firstSignInAndStatus();
    void resetAndUpdateScreens();
    void keyboardLeavesTheSearch();
    void refusedCountShown_data();
    void refusedCountShown();

private:
    using Shown = ViewHarness;
    // The window gets its size before the QML loads, so the first layout is already made at the
    // size under test. The view receives a bare pointer to the screen, which must stay alive as
    // long as the view does.
    static bool show(Shown &shown, LogIn *screen, QSize size = QSize(1024, 768))
    {
        shown.window().resize(size);
        return shown.load(QStringLiteral("views/LogInView.qml"),
                          {{QStringLiteral("screen"), QVariant::fromValue(screen)}});
    }
    // The drawn item of that name, once the view has made it (rows come after layout).
    static QQuickItem *find(Shown &shown, const QString &name)
    {
        // A null result is passed on after the warning, so the log names the missing item even
        // where the caller's own check does not.
        QQuickItem *found = shown.waitForItem(name);
        if (!found)
            qWarning("no drawn item %s", qPrintable(name));
        return found;
    }
    // QVERIFY returns from the function it stands in, which must therefore return void. A failure
    // here marks the test as failed but ends only this helper; the caller goes on with its next
    // line.
    static void click(Shown &shown, QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY(shown.tap(item));
    }
    // The drawn row of that label, scrolled into view as a person would before tapping it.
    static QQuickItem *row(Shown &shown, const ListControl *list, const QString &label)
    {
        // A negative index means that no row has that label; it gives null below, as does a list
        // that is not drawn.
        const int index = rowOf(list, label);
        QQuickItem *drawing = find(shown, list->name());
        auto *rows = drawing ? drawing->property("view").value<QQuickItem *>() : nullptr;
        if (index < 0 || !rows)
            return nullptr;
        // A ListView makes items only for rows in or near its visible part, so a distant row may
        // have no item until the list has moved. Contain moves it no further than needed, and not
        // at all for a row already in full view. The call goes by name because it is a QML method.
        QMetaObject::invokeMethod(rows, "positionViewAtIndex", Q_ARG(int, index),
                                  Q_ARG(int, 4 /* ListView.Contain */));
        // Rows are named after their list and index: index 2 in a list named pointList is looked
        // up as pointListRow2.
        return find(shown, list->name() + QStringLiteral("Row%1").arg(index));
    }
    // isVisible() is also false when a parent is hidden. A null item counts as not visible, so a
    // negated check passes for an absent item too.
    static bool drawnVisible(QQuickItem *item) { return item && item->isVisible(); }
    static void save(Shown &shown, const QString &name)
    {
        QVERIFY(shown.screenshot(name + QStringLiteral(".png")));
    }
};

void TestLogInView::refusedCountShown_data()
{
    // One row per screen size, named after it, such as 800x1280, so that a failure tells which
    // size it belongs to.
    QTest::addColumn<QSize>("size");
    for (const QSize size :
         {QSize(1024, 768), QSize(1280, 800), QSize(800, 1280), QSize(1024, 600)})
        QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())))
            << size;
}

void TestLogInView::refusedCountShown()
{
    QFETCH(QSize, size);
    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    // The sync is over before the view is loaded, so the view starts with the refusal already
    // counted.
    QVERIFY(h.syncWithFirstRefused({"refused-1", "sent-2", "sent-3"}));
    Shown shown;
    QVERIFY(show(shown, h.login.get(), size));
    QQuickItem *label = find(shown, "numberCompleted");
    QVERIFY(drawnVisible(label));
    // The named item is the control; its text is drawn by a separate item held in its label
    // property, and that one knows about wrapping and eliding.
    const auto *text = label->property("label").value<QQuickItem *>();
    QVERIFY(text);
    QCOMPARE(text->property("text").toString(),
             QStringLiteral("1 response waiting to be sent\n1 refused by the server"));
    // The whole text is on the screen, not cut off at its edge.
    const QRectF onScreen = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
    // The edges are in window coordinates: at 800 wide, a label from 20 to 780 passes and one
    // ending at 810 fails. The message prints both edges.
    QVERIFY2(onScreen.right() <= size.width() && onScreen.left() >= 0,
             qPrintable(QStringLiteral("%1..%2").arg(onScreen.left()).arg(onScreen.right())));
    QVERIFY(!text->property("truncated").toBool());
    // The group grows with the wrapped text rather than letting it spill out below.
    QVERIFY(find(shown, "numberCompletedGroup")->height() >=
            text->property("contentHeight").toReal());
    save(shown, QStringLiteral("login-refused"));
}

// Follows an ordinary start from choosing an area, through choosing a project, to the finish
// signal. Each step depends on the one before, since Next shows once a choice is made.
void TestLogInView::areaAndProjectSteps()
{
    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    // Two responses are stored before the wizard starts, so that the count group has something to
    // show; its height is checked below.
    SQLiteFunctions::saveToDB(storedResponse("waiting-1"), db);
    SQLiteFunctions::saveToDB(storedResponse("waiting-2"), db);
    h.startOrdinary(std::nullopt);
    LogIn &login = *h.login;
    Shown shown;
    QVERIFY(show(shown, &login));

    // These names need only exist in the view, not be visible: many belong to steps or panels that
    // are hidden at this point, such as the update screen.
    const QStringList names{"header",
                            "orgTitle",
                            "intro",
                            "enterData",
                            "search",
                            "pointListContainer",
                            "pointList",
                            "projectListContainer",
                            "projectList",
                            "lock",
                            "skip",
                            "back",
                            "next",
                            "chooseType",
                            "deviceTypeSelector",
                            "statusPanel",
                            "sync",
                            "offline",
                            "online",
                            "amber",
                            "numberCompletedGroup",
                            "numberCompleted",
                            "loadingalert",
                            "reset",
                            "cancelreset",
                            "appUpdate",
                            "exit",
                            "show",
                            "updateView",
                            "updateHeader",
                            "updateInfo",
                            "update",
                            "closeUpdateScreen"};
    for (const QString &name : names)
        QVERIFY2(find(shown, name), qPrintable(name));

    QVERIFY(drawnVisible(find(shown, "pointList")));
    QVERIFY(find(shown, "numberCompletedGroup")->height() > 0);
    QQuickItem *ward = row(shown, login.pointList(), "Ward 3");
    QVERIFY(ward);
    QVERIFY(ward->height() >= 48);
    click(shown, ward);
    QCOMPARE(login.pointList()->selectedIndex(), rowOf(login.pointList(), "Ward 3"));
    // The record takes the area's id, not its row: Ward 3 has id 2 wherever it stands in the list.
    QCOMPARE(h.record->serviceID(), 2);
    QTRY_VERIFY(drawnVisible(find(shown, "next")));
    QVERIFY(find(shown, "next")->height() >= 48);
    save(shown, "login-areas");

    click(shown, find(shown, "next"));
    QVERIFY(login.projectListContainer()->isExpanded());
    // The area list folds away to nothing when the project step opens. Waiting for height 0 comes
    // first, so the project list is measured after the space has changed hands.
    QTRY_COMPARE(find(shown, "pointListContainer")->height(), 0.0);
    QVERIFY(find(shown, "projectListContainer")->height() > 200);
    QTRY_VERIFY(drawnVisible(find(shown, "back")));
    click(shown, row(shown, login.projectList(), "Ward survey"));
    QCOMPARE(h.record->surveyID(), 12);
    save(shown, "login-projects");

    // The spy has to exist before the tap, or the signal would be missed. Its count is read
    // without waiting, so finish must have been emitted by the time the tap returns.
    QSignalSpy finished(&login, &LogIn::finish);
    click(shown, find(shown, "next"));
    QCOMPARE(finished.count(), 1);
}

// Takes a new device from choosing its type and areas, through a failed sync, to a good one. The
// same screen carries on throughout, so the areas locked at the start must survive the failure.
void TestLogInView::firstSignInAndStatus()
{
    Harness h;
    QVERIFY(h.started);
    h.startFirstSignIn();
    LogIn &login = *h.login;
    Shown shown;
    QVERIFY(show(shown, &login, QSize(800, 600))); // a smaller tablet
    QVERIFY(h.waitIdle());

    QVERIFY(drawnVisible(find(shown, "chooseType")));
    click(shown, find(shown, "deviceTypeSelectorButton1"));
    QCOMPARE(h.record->deviceType(), QStringLiteral("Kiosk"));
    click(shown, row(shown, login.pointList(), "Bay B"));
    click(shown, row(shown, login.pointList(), "Ward 3"));
    // Areas are kept in the order they were tapped: Bay B (5), then Ward 3 (2). Sorted ids, {2,
    // 5}, would fail here. They are in the record before Lock is tapped.
    QCOMPARE(h.record->lockedPoints(), std::optional<QList<qint32>>(QList<qint32>{5, 2}));
    QTRY_VERIFY(drawnVisible(find(shown, "lock")));
    save(shown, "login-first-sign-in");

    // The offline face, with the loading notice dismissed by a tap.
    h.server.addFault(failing(QStringLiteral("*"), 503));
    // With every path answering 503, the work started by Lock ends in the offline face. The areas
    // are compared again afterwards to show that the failure did not clear them.
    click(shown, find(shown, "lock"));
    QVERIFY(h.waitIdle());
    QCOMPARE(h.record->lockedPoints(), std::optional<QList<qint32>>(QList<qint32>{5, 2}));
    QTRY_VERIFY(drawnVisible(find(shown, "offline")));
    QVERIFY(!drawnVisible(find(shown, "sync")));
    save(shown, "login-status-offline");

    // The catch-all fault has to go first, or the next attempt would still meet it and never reach
    // the online face.
    h.server.clearFaults();
    FaultRule slow; // keeps the notice up while it is drawn and tapped
    slow.kind = FaultRule::Kind::Delay;
    slow.path = GetProjectsService::path;
    slow.delayMs = 1500;
    slow.count = 1;
    h.server.addFault(slow);
    // Tapping the offline mark tries again. The delayed projects request leaves 1.5 seconds in
    // which to see, save and tap the notice.
    click(shown, find(shown, "offline"));
    QTRY_VERIFY(drawnVisible(find(shown, "loadingalert")));
    save(shown, "login-loading");
    click(shown, find(shown, "loadingalert"));
    // Checked without waiting: the tap itself hides the notice. The sync goes on behind it, which
    // is why waitIdle() follows before the online face is expected.
    QVERIFY(!login.loadingalert()->isVisible());
    QVERIFY(h.waitIdle());
    QTRY_VERIFY(drawnVisible(find(shown, "sync")));
    QVERIFY(!drawnVisible(find(shown, "offline")));
    save(shown, "login-status-online");
}

// Opens the hidden controls, then tries the ways out of the reset question and the update screen.
// The quit counter is read after each, since only Close app may raise it.
void TestLogInView::resetAndUpdateScreens()
{
    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    h.startOrdinary(QList<qint32>{4});
    LogIn &login = *h.login;
    login.showLabel()->show(); // reopened from the survey screen
    Shown shown;
    QVERIFY(show(shown, &login, QSize(1280, 800)));

    QQuickItem *header = find(shown, "header");
    // Five taps on the header bring out the reset controls, and the device's ID is then added to
    // the end of the intro text.
    for (int i = 0; i < 5; ++i)
        click(shown, header);
    QTRY_VERIFY(drawnVisible(find(shown, "reset")));
    QVERIFY(drawnVisible(find(shown, "cancelreset")));
    QVERIFY(login.intro()->text().endsWith(QStringLiteral("  ID: 42")));
    save(shown, "login-reset-controls");

    // The reset asks first; keeping everything closes the question and nothing else happens.
    click(shown, find(shown, "reset"));
    QTRY_VERIFY(drawnVisible(find(shown, "resetConfirm")));
    QVERIFY(!find(shown, "resetConfirmText")
                 ->property("label")
                 .value<QObject *>()
                 ->property("truncated")
                 .toBool());
    save(shown, "login-reset-confirm");
    click(shown, find(shown, "keepDevice"));
    QTRY_VERIFY(!find(shown, "resetConfirm")->isVisible());
    QCOMPARE(h.quits, 0);

    click(shown, find(shown, "appUpdate"));
    QTRY_VERIFY(drawnVisible(find(shown, "updateView")));
    click(shown, find(shown, "update"));
    // One tap opens exactly one thing, and the button is then disabled.
    QCOMPARE(h.opened.size(), 1);
    QTRY_VERIFY(!find(shown, "update")->isEnabled());
    save(shown, "login-update");
    // Back leaves the update screen without quitting; Close app quits.
    click(shown, find(shown, "updateBack"));
    QTRY_VERIFY(!find(shown, "updateView")->isVisible());
    QCOMPARE(h.quits, 0);
    click(shown, find(shown, "appUpdate"));
    QTRY_VERIFY(drawnVisible(find(shown, "updateView")));
    click(shown, find(shown, "closeUpdateScreen"));
    QCOMPARE(h.quits, 1);
}

void TestLogInView::keyboardLeavesTheSearch()
{
    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    h.startOrdinary(QList<qint32>{4});
    Shown shown;
    QVERIFY(show(shown, h.login.get(), QSize(1024, 600)));
    // The window's closer, as the app's window has it over all its content.
    KeyboardCloser closer;
    // The visual parent does not own the closer, which lives on the stack. Being declared after
    // the view's window, it is destroyed first and takes itself out of the window. Added last, it
    // lies above its siblings of the same z.
    closer.setParentItem(shown.window().contentItem());
    closer.setSize(shown.window().size());
    QSignalSpy dismissed(Keyboard::instance(), &Keyboard::dismissRequested);

    QQuickItem *field = find(shown, "searchField");
    QVERIFY(field);
    // Each case starts by taking the focus again, as the one before may have given it up.
    const auto open = [&] {
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
    };

    // Enter in the search field is done with typing.
    open();
    // The key goes to the window, which passes it to the item with active focus, so the search
    // field must hold the focus first.
    QTest::keyClick(&shown.window(), Qt::Key_Return);
    // The spy is never cleared, so the counts add up over the test: 1 after Enter, still 1 after
    // the press on the field, 2 after the press beside it, and still 2 without focus.
    QCOMPARE(dismissed.count(), 1);

    // A press on the field itself keeps it; a press beside it closes the keyboard.
    open();
    QVERIFY(shown.tap(field));
    QCOMPARE(dismissed.count(), 1);
    QVERIFY(shown.tap(find(shown, "intro")));
    QCOMPARE(dismissed.count(), 2);

    // Without a field in use a press asks nothing.
    field->setFocus(false);
    QVERIFY(!field->hasActiveFocus());
    QVERIFY(shown.tap(find(shown, "intro")));
    QCOMPARE(dismissed.count(), 2);
}

QTEST_MAIN(TestLogInView)
#include "tst_loginview.moc"
