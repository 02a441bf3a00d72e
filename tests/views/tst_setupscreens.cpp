// The sign-in screen and the set-up wizard drawn as the app draws them: the content above the
// real on-screen keyboard, at 1024x768, 1280x800, 800x1280 and 1024x600. Each step and overlay
// passes the layout check at every size, with the keyboard up where the screen has a field;
// screenshots go to <build dir>/screenshots/<size>/.

#include "KeyboardScene.h"
#include "LayoutCheck.h"
#include "LogInTestSupport.h"
#include "ViewHarness.h"

#include "views/SignIn.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QInputMethod>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(PollenPlugin)

using namespace wizardtest;

namespace {

const QByteArray sceneQml = keyboardSceneQml(R"(
    property QtObject screen
    property url view
)",
                                             R"(
        Loader {
            anchors.fill: parent
            Component.onCompleted: setSource(root.view, { screen: root.screen })
        }
        KeyboardCloser { anchors.fill: parent }
)");

const QList<QSize> sizes{{1024, 768}, {1280, 800}, {800, 1280}, {1024, 600}};

QString sizeName(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// One screen's view in the scene, for one size after another.
class Scene
{
public:
    Scene(QObject *screen, const QString &view)
    {
        closePanelOnDismiss(&m_harness.window());
        m_loaded = m_harness.loadQml(
            sceneQml, {{QStringLiteral("screen"), QVariant::fromValue(screen)},
                       {QStringLiteral("view"), QUrl(QStringLiteral("qrc:/Pollen/") + view)}});
        m_harness.window().requestActivate();
    }
    ~Scene()
    {
        // The keyboard is the application's: it is closed before the next scene opens.
        (void)closeKeyboard();
    }

    [[nodiscard]] bool loaded() const { return m_loaded != nullptr; }
    QQuickItem *item(const QString &name) const { return m_harness.waitForItem(name); }
    ViewHarness &harness() { return m_harness; }

    void resize(QSize size)
    {
        m_harness.window().resize(size);
        m_harness.root()->setSize(size);
        settle();
    }
    // Lets layouts, the keyboard's slide and the lists' rows settle: two frames drawn.
    void settle()
    {
        QSignalSpy drawn(&m_harness.window(), &QQuickWindow::frameSwapped);
        m_harness.window().contentItem()->update();
        QTest::qWaitFor([&] { return drawn.count() >= 2; }, 1000);
    }

    QQuickItem *panel() const { return item(QStringLiteral("inputPanel")); }
    bool keyboardUp() const
    {
        QQuickItem *shown = panel();
        return QGuiApplication::inputMethod()->isVisible() && shown &&
               shown->property("active").toBool();
    }
    // Focus in the drawn field, as a tap gives it; the keyboard slides up.
    [[nodiscard]] bool type(const QString &field)
    {
        QQuickItem *editor = item(field);
        if (!editor)
            return false;
        editor->forceActiveFocus();
        QGuiApplication::inputMethod()->show();
        if (!QTest::qWaitFor([this] { return keyboardUp(); }))
            return false;
        settle();
        return true;
    }
    QRectF keyboard() const
    {
        if (!keyboardUp())
            return {};
        QQuickItem *shown = panel();
        return shown->mapRectToScene(QRectF(QPointF(0, 0), shown->size()));
    }

    // What the layout check finds, the keyboard itself left out.
    QStringList problems(const QStringList &aboveKeyboard = {})
    {
        return LayoutCheck::problems(m_harness.window(), {keyboard(), aboveKeyboard, {panel()}});
    }

private:
    ViewHarness m_harness;
    QQuickItem *m_loaded = nullptr;
};

// The visible height of a drawn list, inside the window and above the keyboard.
qreal shownHeight(QQuickItem *list, const QRectF &keyboard, QSize window)
{
    QRectF box = list->mapRectToScene(QRectF(QPointF(0, 0), list->size()));
    box = box.intersected(QRectF(QPointF(0, 0), QSizeF(window)));
    if (!keyboard.isEmpty())
        box.setBottom(qMin(box.bottom(), keyboard.top()));
    return qMax<qreal>(0, box.height());
}

} // namespace

class TestSetupScreens : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnQmlWarnings(); }
    void signInFits_data();
    void signInFits();
    void wizardFits_data();
    void wizardFits();
    void emailKeyboardOffersAtAndDot();
    void searchKeyboardCloses_data();
    void searchKeyboardCloses();
};

void TestSetupScreens::signInFits_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("empty") << "empty";
    QTest::newRow("typing the e-mail address") << "emailField";
    QTest::newRow("typing the password") << "passwordField";
    // The longest message, which wraps onto two lines.
    QTest::newRow("no connection") << "no connection";
}

void TestSetupScreens::signInFits()
{
    QFETCH(QString, state);
    DevServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    std::unique_ptr<QNetworkAccessManager> manager(server.createManager());
    TempStorage storage;
    SignIn screen(manager.get(), server.settings());
    screen.setDatabaseFileName(db);
    screen.init();
    if (state == "no connection") {
        server.addFault(failing(QStringLiteral("*"), 503));
        QSignalSpy faults(screen.login(), &HttpService::fault);
        screen.signInButton()->tap();
        QVERIFY(faults.wait(20000));
        QCOMPARE(screen.output()->text(), SignIn::notConnectedMessage);
    }
    Scene scene(&screen, QStringLiteral("views/SignInView.qml"));
    QVERIFY(scene.loaded());
    const bool typing = state.endsWith("Field");
    for (const QSize size : sizes) {
        scene.resize(size);
        if (typing)
            QVERIFY(scene.keyboardUp() || scene.type(state));
        const QString shot = QStringLiteral("signin-") + QString(state).replace(' ', '-');
        const QString name = shot + QStringLiteral(" at ") + sizeName(size);
        QVERIFY(scene.harness().screenshot(shot));
        // The field in use and the button that acts on it stay above the keyboard.
        QStringList above;
        if (typing)
            above.append(QStringLiteral("signInButton"));
        if (state == "emailField")
            above.append(QStringLiteral("emailKeys"));
        const QStringList problems = scene.problems(above);
        QVERIFY2(problems.isEmpty(), qPrintable(name + '\n' + problems.join('\n')));
    }
}

void TestSetupScreens::wizardFits_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("first sign-in") << "first";
    QTest::newRow("area step, an area chosen") << "areas";
    QTest::newRow("area search with the keyboard") << "search";
    QTest::newRow("first sign-in's search with the keyboard") << "first-search";
    QTest::newRow("project search with the keyboard") << "project-search";
    QTest::newRow("project step of one locked area") << "projects";
    QTest::newRow("project step of a chosen area") << "chosen";
    QTest::newRow("reset confirmation") << "reset";
    QTest::newRow("app update screen") << "update";
}

void TestSetupScreens::wizardFits()
{
    QFETCH(QString, state);
    Harness h;
    QVERIFY(h.started);
    LogIn &login = *h.login;
    if (state.startsWith("first")) {
        h.startFirstSignIn();
        QVERIFY(h.waitIdle());
        for (const char *area : {"Ward 3", "Clinic"})
            login.pointList()->tapRow(rowOf(login.pointList(), QString::fromUtf8(area)));
    } else {
        QVERIFY(h.fillStore());
        for (const char *id : {"waiting-1", "waiting-2"})
            SQLiteFunctions::saveToDB(storedResponse(QString::fromLatin1(id)), db);
        h.startOrdinary(state.startsWith("project") ? std::optional<QList<qint32>>(QList<qint32>{4})
                                                    : std::nullopt);
    }
    if (state == "areas" || state == "search" || state == "chosen")
        login.pointList()->tapRow(rowOf(login.pointList(), "Ward 3"));
    if (state == "chosen") {
        login.next()->tap();
        QVERIFY(login.projectListContainer()->isExpanded() && login.back()->isVisible());
    }
    if (state == "reset" || state == "update") {
        for (int i = 0; i < 5; ++i)
            login.header()->tap();
        (state == "reset" ? login.reset() : login.appUpdate())->tap();
    }
    Scene scene(&login, QStringLiteral("views/LogInView.qml"));
    QVERIFY(scene.loaded());
    for (const QSize size : sizes) {
        scene.resize(size);
        if (state.endsWith("search"))
            QVERIFY(scene.keyboardUp() || scene.type(QStringLiteral("searchField")));
        const QString shot = QStringLiteral("wizard-") + state;
        const QString name = shot + QStringLiteral(" at ") + sizeName(size);
        QVERIFY(scene.harness().screenshot(shot));
        const QStringList problems = scene.problems();
        QVERIFY2(problems.isEmpty(), qPrintable(name + '\n' + problems.join('\n')));
        // The list of the step keeps room for three rows of the smallest touch size, the
        // keyboard up or not.
        if (state != "reset" && state != "update") {
            const QString list = login.pointListContainer()->isExpanded()
                                     ? QStringLiteral("pointList")
                                     : QStringLiteral("projectList");
            const qreal rows = shownHeight(scene.item(list), scene.keyboard(), size);
            QVERIFY2(rows >= 3 * 48,
                     qPrintable(QStringLiteral("%1: the list shows %2 px").arg(name).arg(rows)));
        }
    }
}

// The texts of the keys shown: the on-screen keyboard's own (its first page) and the app's.
QStringList shownKeys(QQuickItem *item)
{
    QStringList keys;
    if (!item->isVisible())
        return keys;
    const QVariant shown = item->property("displayText");
    if (shown.isValid() && !shown.toString().isEmpty())
        keys.append(shown.toString());
    if (item->property("typingAid").toBool())
        keys.append(item->property("character").toString());
    for (QQuickItem *child : item->childItems())
        keys += shownKeys(child);
    return keys;
}

void TestSetupScreens::emailKeyboardOffersAtAndDot()
{
    DevServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    std::unique_ptr<QNetworkAccessManager> manager(server.createManager());
    TempStorage storage;
    SignIn screen(manager.get(), server.settings());
    Scene scene(&screen, QStringLiteral("views/SignInView.qml"));
    QVERIFY(scene.loaded());
    scene.resize(QSize(1024, 600));

    // The password's keyboard is the plain one, without the app's keys.
    QVERIFY(scene.type(QStringLiteral("passwordField")));
    QVERIFY(!shownKeys(scene.harness().root()).contains(QStringLiteral("@")));

    QVERIFY(scene.type(QStringLiteral("emailField")));
    const QStringList keys = shownKeys(scene.harness().root());
    QVERIFY2(keys.contains(QStringLiteral("@")) && keys.contains(QStringLiteral(".")),
             qPrintable(keys.join(' ')));
    QWindow *window = &scene.harness().window();
    for (const char c : QByteArray("staffclinic"))
        QTest::keyClick(window, c);
    // The app's keys type where the cursor is, and the keyboard stays up for the rest.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(window, Qt::Key_Left);
    QVERIFY(scene.harness().tap(scene.item(QStringLiteral("emailKeysKey0"))));
    QCOMPARE(screen.email()->text(), QStringLiteral("staff@clinic"));
    QTest::keyClick(window, Qt::Key_End);
    QVERIFY(scene.harness().tap(scene.item(QStringLiteral("emailKeysKey1"))));
    QCOMPARE(screen.email()->text(), QStringLiteral("staff@clinic."));
    QVERIFY(scene.keyboardUp());
    QVERIFY(scene.item(QStringLiteral("emailField"))->hasActiveFocus());

    // Assistive technology finds each key as a button named by its character, and presses it.
    QAccessibleInterface *key =
        QAccessible::queryAccessibleInterface(scene.item(QStringLiteral("emailKeysKey0")));
    QVERIFY(key && key->actionInterface());
    QCOMPARE(key->role(), QAccessible::Button);
    QCOMPARE(key->text(QAccessible::Name), QStringLiteral("@"));
    key->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(screen.email()->text(), QStringLiteral("staff@clinic.@"));
}

void TestSetupScreens::searchKeyboardCloses_data()
{
    QTest::addColumn<bool>("areaStep");
    QTest::newRow("area search") << true;
    QTest::newRow("project search") << false;
}

void TestSetupScreens::searchKeyboardCloses()
{
    QFETCH(bool, areaStep);
    Harness h;
    QVERIFY(h.started);
    QVERIFY(h.fillStore());
    h.startOrdinary(areaStep ? std::optional<QList<qint32>>(QList<qint32>{2, 3})
                             : std::optional<QList<qint32>>(QList<qint32>{4}));
    QCOMPARE(h.login->pointListContainer()->isExpanded(), areaStep);
    Scene scene(h.login.get(), QStringLiteral("views/LogInView.qml"));
    QVERIFY(scene.loaded());
    scene.resize(QSize(1024, 600));

    // Enter ends the typing.
    QVERIFY(scene.type(QStringLiteral("searchField")));
    QTest::keyClick(&scene.harness().window(), Qt::Key_Return);
    QTRY_VERIFY(!scene.keyboardUp());

    // So does a tap outside the field: on the list, the one thing beside it in sight.
    QVERIFY(scene.type(QStringLiteral("searchField")));
    QVERIFY(scene.harness().tap(
        scene.item(areaStep ? QStringLiteral("pointList") : QStringLiteral("projectList"))));
    QTRY_VERIFY(!scene.keyboardUp());
    QVERIFY(!scene.item(QStringLiteral("searchField"))->hasActiveFocus());
}

int main(int argc, char *argv[])
{
    // As the app does: the on-screen keyboard is chosen before the application object exists.
    qputenv("QT_IM_MODULE", QByteArrayLiteral("qtvirtualkeyboard"));
    QGuiApplication app(argc, argv);
    TestSetupScreens test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_setupscreens.moc"
