/*
 * Runs a SignIn screen against a test server and checks what it sends, shows, stores and signals.
 * The server and network manager are set up once and shared; before each test, and each data row,
 * init() makes fresh storage and clears the server's faults, canned answers and recorded requests,
 * so request counts start from zero. Tests build their screen with makeScreen() and drive it
 * through its own controls, waiting on the login service's signals when a request goes out. The
 * last two load SignInView.qml over such a screen: one sends key and mouse events to a window, the
 * other compares the font of each text item with the theme.
 */
#include "DevServerFixture.h"
#include "QmlWarnings.h"
#include "TempStorage.h"
#include "ViewHarness.h"

#include "classes/CreateSQLiteTables.h"
#include "classes/SQLiteFunctions.h"
#include "components/controls/Keyboard.h"
#include "services/LoginService.h"
#include "services/NetworkAccess.h"
#include "views/SignIn.h"

#include <functional>
#include <memory>
#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// References the statically linked QML plugin so that the linker keeps it; without this, the
// Pollen import would not resolve at run time.
Q_IMPORT_QML_PLUGIN(PollenPlugin)

namespace {

// The screen and the direct SQLiteFunctions calls must use this same name, or a test would read
// another database than the one the screen wrote.
const QString databaseFileName = QStringLiteral("pollen.db");

// Sends one key click per character up to the terminating NUL. The keys go to the window, which
// passes them to the item with active focus, so the caller focuses a field first.
void typeInto(QWindow &window, const char *text)
{
    for (const char *c = text; *c; ++c)
        QTest::keyClick(&window, *c);
}

// What the server does in a row of outcomes(): answer as usual, fail with a status, drop the
// connection, or report success with one of the two credentials blank.
enum class Setup
{
    Normal,
    Fault401,
    Fault500,
    Drop,
    EmptyKey,
    EmptySecret
};

} // namespace

// Lets QFETCH and addColumn carry a Setup in a QVariant. The macro specialises a Qt template, so
// it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Setup)

class TestSignIn : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls these three by name: initTestCase() once before the tests, init() and
    // cleanup() around each test function and, for data-driven ones, around each row.
    void initTestCase();
    void init();
    void cleanup();

    void newDeviceWaitsForInput();
    void storedCredentialsSignInAtOnce();
    void outcomes_data();
    void outcomes();
    void emptyFieldsAreSentAsTheyAre();
    void enterSignsInOnlyFromPassword();
    void oneRequestAtATime();
    void resetFieldsEmptiesBothAndShowsMessage();
    void viewDrawsAndForwards();
    void textTakesTheTypeScale_data();
    void textTakesTheTypeScale();

private:
    // Returns a screen whose init() has not run, so that a test can still attach spies or choose
    // what the database holds.
    std::unique_ptr<SignIn> makeScreen();
    // Taps sign-in and waits until the request has ended.
    void signInAndWait(SignIn &screen);

    DevServerFixture m_server;
    // Lives for one test or row. The screens are locals of the test functions, so they are gone
    // before cleanup() takes the storage away.
    std::unique_ptr<TempStorage> m_storage;
    SecureNetworkAccessManager *m_manager = nullptr;
};

void TestSignIn::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so they use the server without
    // checking it again.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_manager = m_server.createManager(this);
}

void TestSignIn::init()
{
    failOnQmlWarnings();
    m_storage = std::make_unique<TempStorage>();
    // The server outlives each test. Without these three calls, the unlimited Drop rule or a
    // canned answer of one outcomes() row would reach the next, and requestsTo() would count old
    // requests.
    m_server.clearFaults();
    m_server.server().clearCannedAnswers();
    m_server.server().clearRequests();
}

void TestSignIn::cleanup()
{
    m_storage.reset();
}

std::unique_ptr<SignIn> TestSignIn::makeScreen()
{
    auto screen = std::make_unique<SignIn>(m_manager, m_server.settings());
    // Has to come before the screen's init(), which creates the schema in this file and looks
    // there for stored credentials.
    screen->setDatabaseFileName(databaseFileName);
    return screen;
}

void TestSignIn::signInAndWait(SignIn &screen)
{
    // Both spies are connected before the tap so that neither signal can be missed. The sum
    // accepts either ending; the caller checks which one it was. On a timeout the macro returns
    // from this helper only, so the caller's next lines still run.
    QSignalSpy results(screen.login(), &HttpService::result);
    QSignalSpy faults(screen.login(), &HttpService::fault);
    screen.signInButton()->tap();
    QTRY_VERIFY_WITH_TIMEOUT(results.count() + faults.count() == 1, 20000);
}

void TestSignIn::newDeviceWaitsForInput()
{
    auto screen = makeScreen();
    QSignalSpy signedin(screen.get(), &SignIn::signedin);
    screen->init();
    QCOMPARE(signedin.count(), 0);
    QCOMPARE(screen->loginStatus(), QString());
    QCOMPARE(screen->output()->text(), QString());
    QVERIFY(screen->isEnabled());
    // The schema is there for the screens that follow.
    QVERIFY(QFile::exists(m_storage->filePath(databaseFileName)));
    QVERIFY(m_server.requestsTo(LoginService::path).isEmpty());
}

void TestSignIn::storedCredentialsSignInAtOnce()
{
    // The screen's init() has not run yet, so the tables must be made here before saveKeys() can
    // write to them.
    CreateSQLiteTables::createTables(databaseFileName);
    SQLiteFunctions::saveKeys(databaseFileName, 4, QStringLiteral("k"), QStringLiteral("s"), 9,
                              QStringLiteral("logo"));
    auto screen = makeScreen();
    QSignalSpy signedin(screen.get(), &SignIn::signedin);
    screen->init();
    // Checked with no wait in between: with stored credentials, signedin is emitted inside init()
    // itself. loginStatus stays empty, whereas a sign-in through the server sets it to "first".
    QCOMPARE(signedin.count(), 1);
    QCOMPARE(screen->loginStatus(), QString());
    QCOMPARE(screen->output()->text(), QString());
    QVERIFY(m_server.requestsTo(LoginService::path).isEmpty());
}

void TestSignIn::outcomes_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("signsIn");
    QTest::addColumn<QString>("message");
    // A refusal empties both fields; a server error or lost connection keeps them, so the user can
    // try again without retyping. A successful sign-in keeps them too.
    QTest::addColumn<bool>("fieldsKept");

    const QString good = DevServerFixture::demoPassword();
    QTest::newRow("demo account") << Setup::Normal << good << true << QString() << true;
    QTest::newRow("wrong password") << Setup::Normal << QStringLiteral("not-the-password") << false
                                    << SignIn::incorrectMessage << false;
    QTest::newRow("401") << Setup::Fault401 << good << false << SignIn::incorrectMessage << false;
    QTest::newRow("500") << Setup::Fault500 << good << false << SignIn::notConnectedMessage << true;
    QTest::newRow("connection dropped")
        << Setup::Drop << good << false << SignIn::notConnectedMessage << true;
    // A success answer with a blank credential counts as a refusal. With "key":"" the row expects
    // no signedin, the incorrect message, empty fields and nothing stored.
    QTest::newRow("success without key")
        << Setup::EmptyKey << good << false << SignIn::incorrectMessage << false;
    QTest::newRow("success without secret")
        << Setup::EmptySecret << good << false << SignIn::incorrectMessage << false;
}

void TestSignIn::outcomes()
{
    QFETCH(Setup, setup);
    QFETCH(QString, password);
    QFETCH(bool, signsIn);
    QFETCH(QString, message);
    QFETCH(bool, fieldsKept);

    switch (setup) {
    case Setup::Normal:
        break;
    case Setup::Fault401:
        m_server.failNext(LoginService::path, 401);
        break;
    case Setup::Fault500:
        m_server.failNext(LoginService::path, 500);
        break;
    case Setup::Drop: {
        FaultRule rule;
        rule.kind = FaultRule::Kind::Drop;
        rule.path = LoginService::path;
        // Every attempt: the network layer retries a request whose kept-alive connection closed.
        rule.count = -1;
        m_server.addFault(rule);
        break;
    }
    case Setup::EmptyKey:
        // Only the field under test is blank in each canned answer; the others are filled, so the
        // refusal can be put down to that field alone.
        m_server.server().setCannedAnswer(
            LoginService::path,
            R"({"user":3,"key":"","secret":"s3cr3t","collector":8,"logo":"org"})");
        break;
    case Setup::EmptySecret:
        m_server.server().setCannedAnswer(
            LoginService::path, R"({"user":3,"key":"k3y","secret":"","collector":8,"logo":"org"})");
        break;
    }

    auto screen = makeScreen();
    screen->init();
    // Attached after init(), so it counts only what the tap brings about.
    QSignalSpy signedin(screen.get(), &SignIn::signedin);
    const QString email = DevServerFixture::demoEmail();
    screen->email()->type(email);
    screen->password()->type(password);

    signInAndWait(*screen);

    QVERIFY(screen->isEnabled());
    QVERIFY(screen->signInButton()->isEnabled());
    QCOMPARE(signedin.count(), signsIn ? 1 : 0);
    QCOMPARE(screen->loginStatus(), signsIn ? QStringLiteral("first") : QString());
    QCOMPARE(screen->output()->text(), message);
    QCOMPARE(screen->email()->text(), fieldsKept ? email : QString());
    QCOMPARE(screen->password()->text(), fieldsKept ? password : QString());

    // Reads the database directly, as a later start would: a refused or failed attempt must leave
    // no credentials behind. The comparison below ends the test on a mismatch, so keys is
    // dereferenced only when it holds a value.
    const auto keys = SQLiteFunctions::getKeys(databaseFileName);
    QCOMPARE(keys.has_value(), signsIn);
    if (signsIn) {
        QCOMPARE(keys->key, DevServerFixture::demoKey());
        QCOMPARE(keys->secret, DevServerFixture::demoSecret());
    }
}

void TestSignIn::emptyFieldsAreSentAsTheyAre()
{
    auto screen = makeScreen();
    screen->init();
    QSignalSpy signedin(screen.get(), &SignIn::signedin);
    signInAndWait(*screen);

    const auto requests = m_server.requestsTo(LoginService::path);
    // QCOMPARE returns from the test on a mismatch, so the size checks here guard the indexing
    // that follows. The order of the parameters, email then password, is part of what is checked.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].parameters.size(), 2);
    QCOMPARE(requests[0].parameters[0].first, QStringLiteral("email"));
    QCOMPARE(requests[0].parameters[0].second, QString());
    QCOMPARE(requests[0].parameters[1].first, QStringLiteral("password"));
    // The server's answer decides: the reference service refuses an empty account.
    QCOMPARE(signedin.count(), 0);
    QCOMPARE(screen->output()->text(), SignIn::incorrectMessage);
}

void TestSignIn::enterSignsInOnlyFromPassword()
{
    auto screen = makeScreen();
    screen->init();
    QSignalSpy signedin(screen.get(), &SignIn::signedin);
    screen->email()->type(DevServerFixture::demoEmail());
    screen->password()->type(DevServerFixture::demoPassword());

    screen->email()->enter();
    // Read straight after Enter, before the event loop runs, so a request started by the e-mail
    // field would still be pending and be seen.
    QCOMPARE(screen->login()->pendingRequests(), 0);
    QVERIFY(screen->isEnabled());

    QSignalSpy results(screen->login(), &HttpService::result);
    // The Keyboard instance is shared by the whole process and its count carries over from earlier
    // tests, so the check compares with this value instead of a fixed number.
    const int dismissed = Keyboard::instance()->dismissCount();
    screen->password()->enter();
    QCOMPARE(screen->login()->pendingRequests(), 1);
    QVERIFY(Keyboard::instance()->dismissCount() > dismissed);
    QTRY_VERIFY_WITH_TIMEOUT(results.count() == 1, 20000);
    QCOMPARE(signedin.count(), 1);
    // Only the password field's Enter reached the server.
    QCOMPARE(m_server.requestsTo(LoginService::path).size(), 1);
}

void TestSignIn::oneRequestAtATime()
{
    auto screen = makeScreen();
    screen->init();
    // Gives the message line some text, so that finding it empty after the tap shows that starting
    // a request clears it.
    screen->output()->setText(QStringLiteral("an earlier message"));
    screen->email()->type(DevServerFixture::demoEmail());
    screen->password()->type(DevServerFixture::demoPassword());

    QSignalSpy results(screen->login(), &HttpService::result);
    screen->signInButton()->tap();
    QVERIFY(!screen->isEnabled());
    QVERIFY(!screen->email()->isEnabled());
    QVERIFY(!screen->password()->isEnabled());
    QCOMPARE(screen->output()->text(), QString());
    // Taps, Enter and typing while the request is out change nothing.
    screen->signInButton()->tap();
    screen->password()->enter();
    screen->email()->type(QStringLiteral("someone@else.example"));
    QCOMPARE(screen->login()->pendingRequests(), 1);
    QCOMPARE(screen->email()->text(), DevServerFixture::demoEmail());

    QTRY_VERIFY_WITH_TIMEOUT(results.count() == 1, 20000);
    QVERIFY(screen->isEnabled());
    // Counted after the answer has come: the second tap and the Enter were dropped, not queued for
    // later.
    QCOMPARE(m_server.requestsTo(LoginService::path).size(), 1);
}

void TestSignIn::resetFieldsEmptiesBothAndShowsMessage()
{
    auto screen = makeScreen();
    screen->email()->type(QStringLiteral("a@b.example"));
    screen->password()->type(QStringLiteral("pw"));
    screen->resetFields(QStringLiteral("Try again"));
    QCOMPARE(screen->email()->text(), QString());
    QCOMPARE(screen->password()->text(), QString());
    QCOMPARE(screen->output()->text(), QStringLiteral("Try again"));
}

void TestSignIn::viewDrawsAndForwards()
{
    auto screen = makeScreen();
    screen->init();

    // Order of declaration matters: locals are destroyed in reverse, so the drawn item goes before
    // its engine, and the engine before the screen that the item refers to.
    QQmlEngine engine;
    // The module's qmldir lives at qrc:/Pollen/.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Pollen/views/SignInView.qml")));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    // The screen is handed over as an initial property, so it is set before the view's bindings
    // are first evaluated; setting it after creation would let them run without it.
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{QStringLiteral("screen"), QVariant::fromValue(screen.get())}}));
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *item = qobject_cast<QQuickItem *>(root.get());
    QVERIFY(item);

    QQuickWindow window;
    window.resize(1024, 768);
    // This sets the visual parent only; root still owns the item. Nothing anchors the item to the
    // window, so its size is set by hand as well.
    item->setParentItem(window.contentItem());
    item->setSize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto find = [&](const char *name) { return ViewHarness::find(item, name); };
    for (const char *name : {"title", "email", "password", "signInButton", "output"})
        QVERIFY2(find(name), name);

    // The password is masked; the e-mail field asks for the e-mail keyboard.
    auto *passwordField = find("passwordField");
    auto *emailField = find("emailField");
    QVERIFY(passwordField && emailField);
    QCOMPARE(passwordField->property("echoMode").toInt(), 2 /* TextInput.Password */);
    // The hints are a bit mask; testing one bit leaves the field free to set others.
    QVERIFY(emailField->property("inputMethodHints").toInt() & Qt::ImhEmailCharactersOnly);

    // Typing reaches the controls.
    emailField->forceActiveFocus();
    typeInto(window, "nobody@example.org");
    QCOMPARE(screen->email()->text(), QStringLiteral("nobody@example.org"));
    passwordField->forceActiveFocus();
    typeInto(window, "secret");
    QCOMPARE(screen->password()->text(), QStringLiteral("secret"));

    QVERIFY(ViewHarness::screenshot(window, QStringLiteral("signin")));

    // A tap on the drawn button signs in; the refusal shows and empties both fields.
    QSignalSpy faults(screen->login(), &HttpService::fault);
    QSignalSpy results(screen->login(), &HttpService::result);
    auto *button = find("signInButton");
    // The click goes to the button's centre in scene coordinates. A 200 by 60 button at (400, 500)
    // has its centre at (100, 30), which maps to (500, 530).
    QTest::mouseClick(
        &window, Qt::LeftButton, {},
        button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    QTRY_VERIFY_WITH_TIMEOUT(faults.count() + results.count() == 1, 20000);
    QCOMPARE(screen->output()->text(), SignIn::incorrectMessage);
    // Polled, because the drawn text may follow the control a moment later.
    QTRY_COMPARE(emailField->property("text").toString(), QString());
    QCOMPARE(passwordField->property("text").toString(), QString());
    QVERIFY(ViewHarness::screenshot(window, QStringLiteral("signin-refused")));
}

void TestSignIn::textTakesTheTypeScale_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("landscape tablet") << QSize(1024, 768);
    QTest::newRow("wide tablet") << QSize(1280, 800);
    QTest::newRow("portrait tablet") << QSize(800, 1280);
    QTest::newRow("small kiosk") << QSize(1024, 600);
}

// Every text the first screen holds, shown or hidden (the text area behind each field, the
// e-mail keys), is drawn at one of the theme's type sizes for the window: a size of its own,
// or the default font a hidden editor would otherwise keep, costs a font engine at start-up.
void TestSignIn::textTakesTheTypeScale()
{
    QFETCH(QSize, size);
    auto screen = makeScreen();
    screen->init();

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent scaleComponent(&engine);
    // Asks the theme itself for its sizes, so the test follows a change of scale without a second
    // table to maintain.
    scaleComponent.setData(R"(import QtQuick
        import Pollen
        QtObject {
            function sizes(width, height) {
                const unit = Theme.windowScale(width, height);
                return [Theme.caption(unit), Theme.body(unit), Theme.answer(unit),
                        Theme.heading(unit), Theme.title(unit), Theme.display(unit)];
            }
        })",
                           QUrl());
    std::unique_ptr<QObject> scale(scaleComponent.create());
    QVERIFY2(scale, qPrintable(scaleComponent.errorString()));
    QVariant sizes;
    // Functions written in QML take and return QVariant, so each argument and the result must be
    // passed as that type or the call does not match.
    QVERIFY(QMetaObject::invokeMethod(scale.get(), "sizes", Q_RETURN_ARG(QVariant, sizes),
                                      Q_ARG(QVariant, size.width()),
                                      Q_ARG(QVariant, size.height())));
    // QFont::pixelSize() is an integer, so the theme's real numbers are rounded first: 17.6 is
    // compared as 18.
    QList<int> allowed;
    for (const QVariant &each : sizes.toList())
        allowed.append(qRound(each.toDouble()));
    // With an empty list, every text would be reported as off scale, hiding that the theme lookup
    // had failed.
    QVERIFY(!allowed.isEmpty());

    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Pollen/views/SignInView.qml")));
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{QStringLiteral("screen"), QVariant::fromValue(screen.get())}}));
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *item = qobject_cast<QQuickItem *>(root.get());
    QVERIFY(item);
    QQuickWindow window;
    window.resize(size);
    item->setParentItem(window.contentItem());
    item->setSize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Offenders are collected instead of stopping at the first, so one run names them all; seen
    // shows that the walk reached the texts at all.
    QStringList offScale;
    QStringList seen;
    // A std::function because the lambda calls itself by name. It walks childItems() whatever
    // their visibility, which is how hidden editors are reached.
    std::function<void(QQuickItem *)> visit = [&](QQuickItem *each) {
        // Matched by class name, since these Qt Quick classes have no public header; inherits()
        // also accepts types derived from them.
        if (each->inherits("QQuickText") || each->inherits("QQuickTextInput") ||
            each->inherits("QQuickTextEdit")) {
            // A font sized in points reports a pixelSize of -1, so it is listed as off scale too.
            const QFont font = each->property("font").value<QFont>();
            const QString name =
                QStringLiteral("%1 '%2' (%3 px)")
                    .arg(QString::fromLatin1(each->metaObject()->className()), each->objectName())
                    .arg(font.pixelSize());
            seen.append(name);
            if (!allowed.contains(font.pixelSize()))
                offScale.append(name);
        }
        for (QQuickItem *child : each->childItems())
            visit(child);
    };
    visit(item);
    // The editors of both fields, hidden or not, are among what was looked at.
    QVERIFY2(seen.filter(QStringLiteral("TextArea")).size() >= 2, qPrintable(seen.join('\n')));
    QVERIFY2(offScale.isEmpty(), qPrintable(offScale.join('\n')));
}

// Supplies main() with the application object that windows and key events need, then runs the
// slots of one TestSignIn.
QTEST_MAIN(TestSignIn)
#include "tst_signin.moc"
