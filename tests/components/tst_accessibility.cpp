// What assistive technology and the keyboard get from the shared drawings: each control's role,
// name and state, a Press action that is a tap, and Tab, Space and Enter where a keyboard
// exists. Every screen and widget built from the drawings inherits this.
#include "components/controls/ButtonControl.h"
#include "components/controls/GroupControl.h"
#include "components/controls/LabelControl.h"
#include "components/controls/ListControl.h"
#include "components/controls/ProgressBarControl.h"
#include "QmlWarnings.h"
#include "ViewHarness.h"

#include <memory>
#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// The plugin is linked statically. Without this reference the linker may drop it, and "import
// Pollen" in the page would then fail.
Q_IMPORT_QML_PLUGIN(PollenPlugin)

namespace {

// One of each drawing, in a column, so Tab has an order to follow.
const char *const page = R"(
import QtQuick
import Pollen

Column {
    id: page
    required property ButtonControl first
    required property ButtonControl answer
    required property LabelControl title
    required property LabelControl message
    required property ListControl rows
    required property ProgressBarControl progress
    required property GroupControl panel
    width: 600
    spacing: 4

    ButtonDrawing { control: page.first; width: 300; height: 56 }
    ButtonDrawing { control: page.answer; width: 300; height: 56 }
    LabelDrawing { control: page.title; tappable: true; width: 300; height: 40 }
    LabelDrawing { control: page.message; width: 300; height: 40 }
    ListDrawing { control: page.rows; Accessible.name: "Areas"; width: 300; height: 200 }
    ProgressBarDrawing { control: page.progress; width: 300; height: 20 }
    GroupDrawing {
        control: page.panel
        objectName: "panel"
        Accessible.name: "Status"
        width: 300
        height: 40
    }
}
)";

// Null if the object has no accessible interface. Qt keeps the interface in its own cache, so
// callers must not delete it.
QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Items that offer no actions may have no action interface at all, hence the null test first.
bool hasAction(QAccessibleInterface *iface, const QString &action)
{
    return iface->actionInterface() && iface->actionInterface()->actionNames().contains(action);
}

// Has no null test: call it only on an item known to have actions. A disabled button still
// qualifies.
void press(QAccessibleInterface *iface)
{
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void buttonIsNamedAndPressable();
    void answerStylesAreCheckable_data();
    void answerStylesAreCheckable();
    void labelsReadTheirTextAndTappableOnesPress();
    void listRowsAreSelectableItems();
    void progressAndGroupsAreDescribed();
    void keyboardTabsAndPresses();

private:
    // Items are found by the name given to the control's constructor, not by the page's property
    // name: the answer button is "bOne".
    QQuickItem *item(const char *objectName) { return ViewHarness::find(m_page, objectName); }

    // The controls live as long as the test object, so they outlast every page bound to them but
    // also carry their state from one test into the next.
    ButtonControl m_first{QStringLiteral("first")};
    ButtonControl m_answer{QStringLiteral("bOne"), QStringLiteral("MultiLineButton")};
    LabelControl m_title{QStringLiteral("header")};
    LabelControl m_message{QStringLiteral("output")};
    ListControl m_rows{QStringLiteral("pointList")};
    ProgressBarControl m_progress{QStringLiteral("progress")};
    GroupControl m_panel{QStringLiteral("statusPanel")};
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_page = nullptr;
};

void TestAccessibility::init()
{
    failOnQmlWarnings();
    // Undoes what an earlier test left behind. buttonIsNamedAndPressable, for one, ends with this
    // button disabled and without a caption.
    m_first.setText(QStringLiteral("Next"));
    m_first.setEnabled(true);
    m_answer.setText(QStringLiteral("Very good"));
    m_answer.setSkin(QStringLiteral("MultiLineButton"));
    m_title.setText(QStringLiteral("Device set-up"));
    m_message.setText(QString());
    m_rows.setLabels(
        {QStringLiteral("Ward A"), QStringLiteral("Ward B"), QStringLiteral("Clinic")});
    m_progress.setProgress(2, 5);

    m_engine = std::make_unique<QQmlEngine>();
    // The Pollen module is compiled into the program's resources, so the engine has to search
    // there.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(640, 640);
    QQmlComponent component(m_engine.get());
    // The URL only serves as the base address and as the name in error messages; the source comes
    // from the string, and no such file is read.
    component.setData(page, QUrl::fromLocalFile(QStringLiteral("/page.qml")));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    // The page's properties are marked required, so they must be given at creation. Setting them
    // afterwards would be too late, as creation itself would fail.
    QObject *object = component.createWithInitialProperties({
        {QStringLiteral("first"), QVariant::fromValue(&m_first)},
        {QStringLiteral("answer"), QVariant::fromValue(&m_answer)},
        {QStringLiteral("title"), QVariant::fromValue(&m_title)},
        {QStringLiteral("message"), QVariant::fromValue(&m_message)},
        {QStringLiteral("rows"), QVariant::fromValue(&m_rows)},
        {QStringLiteral("progress"), QVariant::fromValue(&m_progress)},
        {QStringLiteral("panel"), QVariant::fromValue(&m_panel)},
    });
    QVERIFY2(object, qPrintable(component.errorString()));
    m_page = qobject_cast<QQuickItem *>(object);
    // Two different parents are set: the parent item puts the page into the window's scene, and
    // the QObject parent makes the window delete it.
    m_page->setParentItem(m_window->contentItem());
    m_page->setParent(m_window->contentItem());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestAccessibility::cleanup()
{
    // The window goes first because it owns the page, whose bindings still need the engine. m_page
    // then points at a deleted item and is cleared.
    m_window.reset();
    m_engine.reset();
    m_page = nullptr;
}

void TestAccessibility::buttonIsNamedAndPressable()
{
    QSignalSpy clicked(&m_first, &ButtonControl::clicked);
    QAccessibleInterface *button = accessible(item("first"));
    QVERIFY(button);
    QCOMPARE(button->role(), QAccessible::Button);
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Next"));
    QVERIFY(button->state().focusable);
    QVERIFY(!button->state().checkable);
    QVERIFY(hasAction(button, QAccessibleActionInterface::pressAction()));
    press(button);
    QCOMPARE(clicked.count(), 1);

    // The name follows the caption; a disabled button's Press does nothing. (Qt 6.4 reports no
    // disabled state for Quick items, so assistive tools cannot tell it is disabled.)
    m_first.setText(QStringLiteral("Finish"));
    // The interface fetched at the start is still used, so the name has to be read live from the
    // caption, not stored when the interface was made.
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Finish"));
    m_first.setEnabled(false);
    press(button);
    // Still the one click from the first press.
    QCOMPARE(clicked.count(), 1);

    // An icon button without a caption still has a name.
    m_first.setText(QString());
    QVERIFY(!button->text(QAccessible::Name).isEmpty());
}

void TestAccessibility::answerStylesAreCheckable_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");
    QTest::newRow("answer") << "MultiLineButton" << true << false;
    QTest::newRow("chosen answer") << "MultiLineButtonSelected" << true << true;
    QTest::newRow("option") << "YellowButton" << true << false;
    QTest::newRow("chosen option") << "YellowButtonSelected" << true << true;
    QTest::newRow("plain button") << "NextButton" << false << false;
}

void TestAccessibility::answerStylesAreCheckable()
{
    QFETCH(QString, skin);
    QFETCH(bool, checkable);
    QFETCH(bool, checked);
    // The skin changes while the page is already showing, so the accessible state must follow it.
    // Being checkable or checked depends on the skin alone here.
    m_answer.setSkin(skin);
    QAccessibleInterface *button = accessible(item("bOne"));
    QCOMPARE(button->role(), QAccessible::Button);
    // The state's fields are single bits of an integer type; the cast gives QCOMPARE two values of
    // the same type.
    QCOMPARE(bool(button->state().checkable), checkable);
    QCOMPARE(bool(button->state().checked), checked);
    QSignalSpy clicked(&m_answer, &ButtonControl::clicked);
    // A checkable button must still answer Press with a click and not only offer Toggle.
    press(button);
    QCOMPARE(clicked.count(), 1);
}

void TestAccessibility::labelsReadTheirTextAndTappableOnesPress()
{
    // A tappable label (the wizard's title bar) is read as a button that taps it.
    QSignalSpy tapped(&m_title, &LabelControl::clicked);
    // The pressable part of a tappable label is an item of its own, named after the control with
    // "Press" added: "header" becomes "headerPress". A plain label is found under its bare name.
    QAccessibleInterface *title = accessible(item("headerPress"));
    QVERIFY(title);
    QCOMPARE(title->role(), QAccessible::Button);
    QCOMPARE(title->text(QAccessible::Name), QStringLiteral("Device set-up"));
    press(title);
    QCOMPARE(tapped.count(), 1);

    // An ordinary label is static text named by its text, with nothing to press.
    QAccessibleInterface *message = accessible(item("output"));
    QVERIFY(message);
    QCOMPARE(message->role(), QAccessible::StaticText);
    QVERIFY(!hasAction(message, QAccessibleActionInterface::pressAction()));
    m_message.setText(QStringLiteral("Your email or password is incorrect. Please try again."));
    // The label was empty when the page was built, so this also shows that its name follows later
    // text.
    QCOMPARE(message->text(QAccessible::Name),
             QStringLiteral("Your email or password is incorrect. Please try again."));
}

void TestAccessibility::listRowsAreSelectableItems()
{
    QSignalSpy changed(&m_rows, &ListControl::selectionChanged);
    QAccessibleInterface *list = accessible(item("pointList"));
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Areas"));
    // The view creates its rows on its own schedule, so the test waits for one before asking for
    // its interface.
    QTRY_VERIFY(item("pointListRow1"));
    QAccessibleInterface *row = accessible(item("pointListRow1"));
    QCOMPARE(row->role(), QAccessible::ListItem);
    QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Ward B"));
    QVERIFY(row->state().selectable);
    QVERIFY(!row->state().selected);

    press(row);
    QCOMPARE(m_rows.selectedIndex(), 1);
    QCOMPARE(changed.count(), 1);
    QVERIFY(row->state().selected);
    // The selection the program makes shows too.
    m_rows.setSelectedIndices({2});
    // setSelectedIndices replaces the selection, so row 1, pressed just before, has to lose its
    // selected state.
    QVERIFY(!row->state().selected);
    QVERIFY(accessible(item("pointListRow2"))->state().selected);
}

void TestAccessibility::progressAndGroupsAreDescribed()
{
    QAccessibleInterface *bar = accessible(item("progress"));
    QCOMPARE(bar->role(), QAccessible::ProgressBar);
    // The page gives the bar no name, so this one comes from the drawing. The list and the group
    // are named on the page.
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Progress"));
    // init sets 2 of 5, which is 40%. setValue(5) below leaves the maximum at 5, so the
    // description becomes 100%.
    QCOMPARE(bar->text(QAccessible::Description), QStringLiteral("40%"));
    m_progress.setValue(5);
    QCOMPARE(bar->text(QAccessible::Description), QStringLiteral("100%"));

    QAccessibleInterface *panel = accessible(item("panel"));
    QCOMPARE(panel->role(), QAccessible::Grouping);
    QCOMPARE(panel->text(QAccessible::Name), QStringLiteral("Status"));
}

void TestAccessibility::keyboardTabsAndPresses()
{
    QSignalSpy first(&m_first, &ButtonControl::clicked);
    QSignalSpy answer(&m_answer, &ButtonControl::clicked);
    QSignalSpy title(&m_title, &LabelControl::clicked);
    QSignalSpy rows(&m_rows, &ListControl::selectionChanged);

    // Focus starts on the page itself, so the first Tab lands on the first control in the column.
    m_page->forceActiveFocus();
    QTest::keyClick(m_window.get(), Qt::Key_Tab);
    QVERIFY(item("first")->hasActiveFocus());
    QVERIFY(ViewHarness::find(item("first"), "focusRing")->isVisible());
    QTest::keyClick(m_window.get(), Qt::Key_Space);
    QCOMPARE(first.count(), 1);

    QTest::keyClick(m_window.get(), Qt::Key_Tab);
    QVERIFY(item("bOne")->hasActiveFocus());
    // The ring must leave the old button as focus moves on, or two controls would look focused at
    // once.
    QVERIFY(!ViewHarness::find(item("first"), "focusRing")->isVisible());
    // Key_Return is the main key and Key_Enter the one on the number pad. The answer button is
    // pressed with one and the title with the other, so both are covered.
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QCOMPARE(answer.count(), 1);

    // The tappable title is next; the plain message label takes no focus.
    QTest::keyClick(m_window.get(), Qt::Key_Tab);
    QVERIFY(item("headerPress")->hasActiveFocus());
    QTest::keyClick(m_window.get(), Qt::Key_Enter);
    QCOMPARE(title.count(), 1);

    // Then the list: the arrows move along its rows, Space taps the current one.
    QTest::keyClick(m_window.get(), Qt::Key_Tab);
    // Focus goes to the inner view that the drawing exposes through its "view" property, not to
    // the list item found by name.
    QQuickItem *view = item("pointList")->property("view").value<QQuickItem *>();
    QVERIFY(view->hasActiveFocus());
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QTest::keyClick(m_window.get(), Qt::Key_Space);
    // Down moved from row 0 to row 1, and Space then selected that row.
    QCOMPARE(m_rows.selectedIndex(), 1);
    QCOMPARE(rows.count(), 1);

    // A disabled button is skipped.
    m_first.setEnabled(false);
    // Returns focus to the page so that Tab starts from the top again and has to pass the disabled
    // button.
    m_page->forceActiveFocus();
    QTest::keyClick(m_window.get(), Qt::Key_Tab);
    QVERIFY(item("bOne")->hasActiveFocus());
}

// The tests open a window and send it keys, so a GUI application object is needed here.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
