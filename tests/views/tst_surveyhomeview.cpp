// The survey screen's view: loads offscreen with a three-question project and is driven
// through its drawn items, as a respondent would; screenshots go to
// <build dir>/screenshots/<size>/.
#include "components/DemographicWidgets.h"
#include "components/MultiChoiceOne.h"
#include "PrivateBus.h"
#include "ProjectFixture.h"
#include "QmlWarnings.h"
#include "RefusedSettings.h"
#include "services/KeepAwake.h"
#include "services/NetworkAccess.h"
#include "TempStorage.h"
#include "ViewHarness.h"
#include "views/SurveyHome.h"

#include <memory>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Checks the survey screen from both ends: a tap goes to a drawn item, then the test reads item
// visibility and size as well as the state, index or widget of the SurveyHome behind it. A test
// fills a ProjectFixture, sets the members load() reads, then calls load(), which saves the
// project, builds the SurveyHome and shows its QML in a ViewHarness. item() and tap() go through
// that harness, so they need load() first. The storage comes from init(), and cleanup() takes
// everything down between tests. The plugin import links the static QML module into the test
// program.
Q_IMPORT_QML_PLUGIN(PollenPlugin)

namespace {

// The first question has six scored answers and must be answered; the last is optional.
// respondentRunsThrough() relies on both, and on the second question having just three answers.
ProjectFixture threeQuestions()
{
    ProjectFixture project;
    project.title = QStringLiteral("How was your visit today?");
    project.intro = QStringLiteral("Please tell us about your experience. It takes less than a "
                                   "minute and helps us make things better for everyone.");
    project.endTitle = QStringLiteral("Thank you for your feedback");
    project.outro = QStringLiteral("Please hand the tablet back to a member of staff.");
    QList<ProjectFixture::Option> rating = ProjectFixture::choices(
        {"Very good", "Good", "Neither good nor poor", "Poor", "Very poor", "Don't know"});
    // Scores match options by position: "Very good" gets 100, "Very poor" 0 and "Don't know" a
    // null string. The loop runs over the options, so a seventh option needs a seventh score here
    // or the index runs past the end.
    const QStringList scores = {"100", "75", "50", "25", "0", QString()};
    for (int k = 0; k < rating.size(); ++k)
        rating[k].score = scores[k];
    project.question("fft", "Overall, how was your experience of our service?", rating, true,
                     "rating");
    project.question("mc", "Were you treated with dignity and respect?",
                     ProjectFixture::choices({"Yes, always", "Yes, sometimes", "No"}));
    project.question("mc", "Did the staff explain things in a way you could understand?",
                     ProjectFixture::choices({"Yes", "No"}), false);
    return project;
}

} // namespace

class TestSurveyHomeView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Qt Test runs init() and cleanup() around every test function, and around each row of a
    // data-driven one.
    void cleanup();
    void respondentRunsThrough();
    void unsupportedNotice();
    void scalesToSmallerWindow();
    void auditProject();
    // Qt Test pairs a slot ending in _data with the slot of the same name and runs the latter once
    // per row.
    void demographicPages_data();
    void demographicPages();
    void kioskWarning_data();
    void kioskWarning();
    void screensaver();

private:
    // Returns false when the bus or the view fails to start, so callers wrap it in QVERIFY; a
    // QVERIFY inside the helper would leave only the helper, not the test.
    bool load(const ProjectFixture &project, QSize size = QSize(1024, 768));
    QQuickItem *item(const QString &name) const;
    bool tap(const QString &name);

    std::unique_ptr<TempStorage> m_storage;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::unique_ptr<SurveyHome> m_home;
    std::unique_ptr<ViewHarness> m_view;
    QString m_surveyType = QStringLiteral("survey");
    // Read by load(), so a test sets these before calling it. An empty device type means that no
    // private bus is started.
    QString m_deviceType;
    QString m_demographics;
    // Keeps the kiosk's screen-awake requests on a bus of the test's own.
    std::unique_ptr<PrivateBus> m_bus;
};

void TestSurveyHomeView::init()
{
    failOnQmlWarnings();
    m_storage = std::make_unique<TempStorage>();
}

// The order matters: the view holds a bare pointer to the home, and the home was given a bare
// pointer to the manager, so each user goes before what it uses. The bus goes last because the
// home's keep-awake functions read m_bus. Resetting an empty pointer does nothing, so this also
// works after a load() that stopped halfway.
void TestSurveyHomeView::cleanup()
{
    m_view.reset();
    m_home.reset();
    m_manager.reset();
    m_storage.reset();
    m_bus.reset();
    // One test object serves all the tests, so without this a kiosk test would turn the next one
    // into a kiosk test too.
    m_deviceType.clear();
    m_demographics.clear();
}

bool TestSurveyHomeView::load(const ProjectFixture &project, QSize size)
{
    project.save();
    const Settings settings = refusedSettings();
    m_manager.reset(NetworkAccess::createManager(settings));
    m_home = std::make_unique<SurveyHome>(m_manager.get(), settings);
    const SetupDataPtr setup = project.setupData(m_surveyType);
    // The setup is complete before the home receives it. Both values are empty unless the test has
    // filled the members.
    setup->setDeviceType(m_deviceType);
    setup->setSurveyDemographics(m_demographics);
    m_home->setSetupData(setup);
    if (!m_deviceType.isEmpty()) {
        m_bus = std::make_unique<PrivateBus>();
        if (!m_bus->start())
            return false;
        // The function looks up m_bus when it is called, not now, so the bus has to outlive the
        // home. The system bus gets the same function, which sends both kinds of request to the
        // private bus, and both are in place before init() runs.
        m_home->keepAwake()->sessionBus = [this] { return m_bus->client(); };
        m_home->keepAwake()->systemBus = m_home->keepAwake()->sessionBus;
    }
    // state1 is the start page, where "start" is shown and where "finish" returns to.
    m_home->setCurrentState(QStringLiteral("state1"));
    m_home->init();

    m_view = std::make_unique<ViewHarness>(size);
    // The variant carries a bare pointer; m_home stays the owner.
    return m_view->load(QStringLiteral("views/SurveyHomeView.qml"),
                        {{QStringLiteral("screen"), QVariant::fromValue(m_home.get())}});
}

QQuickItem *TestSurveyHomeView::item(const QString &name) const
{
    return m_view->item(name);
}

bool TestSurveyHomeView::tap(const QString &name)
{
    return m_view->tap(name);
}

// Follows the states state1, state2 for the questions, state6 for the end page and back to state1,
// checking at each stop which buttons are drawn.
void TestSurveyHomeView::respondentRunsThrough()
{
    QVERIFY(load(threeQuestions()));
    QCOMPARE(m_view->root()->size(), QSizeF(1024, 768)); // fills its parent
    QVERIFY(item("start")->isVisible());
    QVERIFY(item("surveyTitle")->isVisible());
    QVERIFY(!item("exit")->isVisible());
    QVERIFY(m_view->screenshot("surveyhome-start.png"));

    QVERIFY(tap("start"));
    QCOMPARE(m_home->currentState(), QStringLiteral("state2"));
    // The question page's items may not exist straight after the tap, so the wait tests for null
    // before it asks for visibility.
    QTRY_VERIFY(item("bOne") && item("bOne")->isVisible());
    QVERIFY(item("progress")->isVisible());
    QVERIFY(!item("start")->isVisible());
    for (const char *name : {"bOne", "bTwo", "bThree", "bFour", "bFive", "bSix"})
        QVERIFY2(item(name)->height() >= 48, name);
    QVERIFY(!item("next")->isVisible()); // required: nothing chosen yet
    QVERIFY(tap("bTwo"));
    QVERIFY(item("next")->isVisible());
    // The tap was made on the drawn button; the skin of the C++ button shows that it arrived
    // there.
    auto *widget = qobject_cast<MultiChoiceOne *>(m_home->currentWidget());
    QCOMPARE(widget->bTwo()->skin(), MultiChoiceOne::selectedSkin);
    QVERIFY(m_view->screenshot("surveyhome-question.png"));

    QVERIFY(tap("next"));
    // i() counts questions from zero, so the first Next gives 1.
    QCOMPARE(m_home->i(), 1);
    QTRY_VERIFY(item("bThree") && item("bThree")->isVisible());
    // The second question has three answers, so the fourth button left over from the six-answer
    // page must be hidden.
    QVERIFY(!item("bFour")->isVisible());
    QVERIFY(tap("bOne"));
    QVERIFY(tap("next"));
    QCOMPARE(m_home->i(), 2);
    QTRY_VERIFY(item("next") && item("next")->isVisible()); // optional question
    QVERIFY(m_view->screenshot("surveyhome-question-optional.png"));
    QVERIFY(tap("next"));

    QCOMPARE(m_home->currentState(), QStringLiteral("state6"));
    // The end page can be disabled for a while after the last answer, so the test waits before it
    // taps "finish".
    QTRY_VERIFY(m_home->isEnabled());
    QVERIFY(item("finish")->isVisible());
    QVERIFY(item("thanks")->isVisible());
    QVERIFY(!m_home->currentWidget());
    QVERIFY(m_view->screenshot("surveyhome-end.png"));

    QVERIFY(tap("finish"));
    QCOMPARE(m_home->currentState(), QStringLiteral("state1"));
    QVERIFY(item("start")->isVisible());

    // Five taps on the title box reveal the exit button.
    for (int count = 0; count < 4; ++count)
        QVERIFY(tap("surveyTitleBorderContainer"));
    // Checked after four taps, so that a button appearing too early fails as well.
    QVERIFY(!item("exit")->isVisible());
    QVERIFY(tap("surveyTitleBorderContainer"));
    QVERIFY(item("exit")->isVisible());
}

void TestSurveyHomeView::unsupportedNotice()
{
    ProjectFixture project;
    // Question types are matched by case: "fft" is shown as a rating question in threeQuestions(),
    // while "FFT" leads to the notice in state8.
    project.question("FFT", "Unknown type", ProjectFixture::choices({"A", "B"}));
    QVERIFY(load(project));
    QVERIFY(tap("start"));
    QCOMPARE(m_home->currentState(), QStringLiteral("state8"));
    QVERIFY(item("unsupportedNotice")->isVisible());
    QVERIFY(m_view->screenshot("surveyhome-unsupported.png"));
    QVERIFY(tap("unsupportedText"));
    QCOMPARE(m_home->currentState(), QStringLiteral("state1"));
}

void TestSurveyHomeView::scalesToSmallerWindow()
{
    // The content area shrinks above the on-screen keyboard; the view follows it.
    QVERIFY(load(threeQuestions(), QSize(1024, 420)));
    QVERIFY(tap("start"));
    QTRY_VERIFY(item("bOne") && item("bOne")->isVisible());
    for (const char *name : {"bOne", "bSix", "next", "back"}) {
        QQuickItem *button = item(name);
        // Maps the button to window coordinates, so any scaling of the view counts. A button 80
        // high drawn at half size measures 40 here and fails, though its own height() would still
        // say 80.
        const QRectF box = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        QVERIFY2(box.height() >= 48, name);
        // Only the sides are checked against the window, not top and bottom.
        QVERIFY2(box.left() >= 0 && box.right() <= 1024, name);
    }
    QVERIFY(m_view->screenshot("surveyhome-question-short.png"));
}

void TestSurveyHomeView::auditProject()
{
    ProjectFixture project(7, QStringLiteral("audit"));
    project.title = QStringLiteral("Ward cleanliness audit");
    project.intro = QStringLiteral("Walk the ward and answer each question.");
    project.question("mc", "Are the floors clean?", ProjectFixture::choices({"Yes", "No"}));
    // Must come before load(), which passes it to the fixture's setup data.
    m_surveyType = QStringLiteral("audit");
    QVERIFY(load(project));
    // An audit shows the exit button from the start, with no taps on the title needed.
    QVERIFY(item("exit")->isVisible());
    QVERIFY(item("auditStatusPanel")->isVisible());
    QVERIFY(tap("start"));
    QTRY_VERIFY(item("bOne") && item("bOne")->isVisible());
    QVERIFY(tap("bOne"));
    QVERIFY(tap("next"));
    QCOMPARE(m_home->currentState(), QStringLiteral("state6"));
    // The send is refused: the response is stored and the amber mark shows.
    QTRY_VERIFY(item("amber")->isVisible());
    QVERIFY(!item("greenTick")->isVisible());
    QTRY_VERIFY(m_home->isEnabled());
    QVERIFY(m_view->screenshot("surveyhome-end-audit.png"));
    QVERIFY(tap("finish"));
    QVERIFY(!item("amber")->isVisible());
    // The drawn item keeps its text on the object in its "control" property. The count is 1
    // although the send was refused: a stored response counts as completed.
    QCOMPARE(item("numberCompleted")->property("control").value<QObject *>()->property("text"),
             QVariant(QStringLiteral("1")));
    QVERIFY(m_view->screenshot("surveyhome-start-audit.png"));
    QVERIFY(tap("exit"));
}

namespace {

// Fires a running timer's tick now, as its delay running out would.
bool tick(QTimer *timer)
{
    // False when the timer is not running, so a QVERIFY around it also proves that the screen had
    // started the timer. The signal is invoked by name, and the direct connection means directly
    // connected handlers have finished when this returns. The timer itself is not stopped by the
    // call.
    return timer->isActive() && QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

} // namespace

// Window sizes shared with kioskWarning_data(). 800x1280 is the one portrait size and 1024x600 the
// lowest, where a page most easily runs out of height.
void TestSurveyHomeView::demographicPages_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1280x800") << QSize(1280, 800);
    QTest::newRow("800x1280") << QSize(800, 1280);
    QTest::newRow("1024x600") << QSize(1024, 600);
}

// With a kiosk and demographics set to "yes", the last question leads to state3 instead of the end
// page. Four pages follow in turn, for sex, age, ethnicity and disability, and then state6.
void TestSurveyHomeView::demographicPages()
{
    QFETCH(QSize, size);
    ProjectFixture project;
    project.question("mc", "Were you treated with dignity and respect?",
                     ProjectFixture::choices({"Yes", "No"}));
    m_deviceType = QStringLiteral("Kiosk");
    m_demographics = QStringLiteral("yes");
    QVERIFY(load(project, size));
    QVERIFY(tap("start"));
    QTRY_VERIFY(item("bOne") && item("bOne")->isVisible());
    QVERIFY(tap("bOne"));
    QVERIFY(tap("next"));

    // Taps where the buttons are once the page has been laid out afresh.
    auto tapLaidOut = [this](const QString &name) {
        (void)m_view->window().grabWindow();
        // Grabbing the window renders the scene and so carries out pending layout; the picture is
        // thrown away. Without it the tap could aim at the place a button had before.
        return tap(name);
    };
    // Every option of every page is on screen, no smaller than a finger.
    auto allOnScreen = [this](const QStringList &names) {
        (void)m_view->window().grabWindow();
        for (const QString &name : names) {
            QQuickItem *button = item(name);
            // Returns false rather than failing, so that QTRY_VERIFY can call it again until the
            // page has arrived.
            if (!button || !button->isVisible())
                return false;
            const QRectF box =
                button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
            // In a window 600 high, a button 48 high at top 560 ends at 608 and fails.
            if (box.height() < 48 || box.left() < 0 || box.top() < 0 ||
                box.right() > m_view->window().width() || box.bottom() > m_view->window().height())
                return false;
        }
        return true;
    };

    QCOMPARE(m_home->currentState(), QStringLiteral("state3"));
    QTRY_VERIFY(item("sexView"));
    QTRY_VERIFY(allOnScreen({"question", "bOne", "bTwo", "next"}));
    // Passes both when the page has no back button and when it has a hidden one.
    QVERIFY(!item("back") || !item("back")->isVisible());
    QVERIFY(tapLaidOut("bTwo"));
    QCOMPARE(qobject_cast<Sex *>(m_home->currentWidget())->answer(), QStringLiteral("Male"));
    QVERIFY(m_view->screenshot("demographics-sex"));
    QVERIFY(tapLaidOut("next"));

    QTRY_VERIFY(item("ageView"));
    QTRY_VERIFY(allOnScreen({"bOne", "bFive", "bNine", "next"}));
    QVERIFY(tapLaidOut("bFour"));
    QVERIFY(m_view->screenshot("demographics-age"));
    QVERIFY(tapLaidOut("next"));

    QTRY_VERIFY(item("ethnicityView"));
    QTRY_VERIFY(allOnScreen({"bOne", "bFive", "bNine", "bThirteen", "bEighteen", "next"}));
    // Not every button shows at first. The tap on bThirteen must bring bFourteen to bSeventeen on
    // screen while bEighteen still fits.
    QVERIFY(!item("bTwo")->isVisible());
    QVERIFY(tapLaidOut("bThirteen"));
    QTRY_VERIFY(allOnScreen({"bFourteen", "bFifteen", "bSixteen", "bSeventeen", "bEighteen"}));
    QVERIFY(tapLaidOut("bSixteen"));
    QVERIFY(m_view->screenshot("demographics-ethnicity"));
    QVERIFY(tapLaidOut("next"));

    QTRY_VERIFY(item("disabilityView"));
    QTRY_VERIFY(allOnScreen({"bOne", "bFour", "next"}));
    QVERIFY(m_view->screenshot("demographics-disability"));
    // Next is tapped with no answer chosen: this page can be passed without one.
    QVERIFY(tapLaidOut("next"));
    QCOMPARE(m_home->currentState(), QStringLiteral("state6"));
}

void TestSurveyHomeView::kioskWarning_data()
{
    demographicPages_data();
}

void TestSurveyHomeView::kioskWarning()
{
    QFETCH(QSize, size);
    m_deviceType = QStringLiteral("Kiosk");
    QVERIFY(load(threeQuestions(), size));
    QVERIFY(tap("start"));
    QTRY_VERIFY(item("bOne") && item("bOne")->isVisible());
    // Stands in for the respondent leaving the screen alone until the timer runs out.
    QVERIFY(tick(m_home->timer()));
    QQuickItem *warning = item("timerWarning");
    QVERIFY(warning->isVisible());
    const QRectF box = warning->mapRectToScene(QRectF(0, 0, warning->width(), warning->height()));
    // The whole box must lie inside the window at each of the sizes, not just its centre.
    QVERIFY(QRectF(QPointF(), QSizeF(size)).contains(box));
    QVERIFY(m_view->screenshot("kiosk-warning"));

    // A press on the warning itself clears it.
    QVERIFY(tap("timerWarningText"));
    QVERIFY(!item("timerWarning")->isVisible());
    // Hiding the warning is not enough: were the alert timer left running, it could still fire on
    // a respondent who has come back.
    QVERIFY(!m_home->alertTimer()->isActive());

    // So does a press that lands on an answer button, which takes the tap as well.
    QVERIFY(tick(m_home->timer()));
    QVERIFY(tap("bSix"));
    QVERIFY(!item("timerWarning")->isVisible());
    QCOMPARE(qobject_cast<MultiChoiceOne *>(m_home->currentWidget())->bSix()->skin(),
             MultiChoiceOne::selectedSkin);

    // Where a keyboard is used, a key pressed counts as the respondent's presence too.
    QVERIFY(tick(m_home->timer()));
    QVERIFY(item("timerWarning")->isVisible());
    // The key goes to the window rather than to a chosen item, and Tab picks no answer.
    QTest::keyClick(&m_view->window(), Qt::Key_Tab);
    QVERIFY(!item("timerWarning")->isVisible());
    QVERIFY(!m_home->alertTimer()->isActive());
}

void TestSurveyHomeView::screensaver()
{
    m_deviceType = QStringLiteral("Kiosk");
    QVERIFY(load(threeQuestions()));
    QVERIFY(tick(m_home->screensaverTimer()));
    QVERIFY(item("screensaverPanel")->isVisible());
    // The view moves the text on at every displayed frame.
    const qreal startX = m_home->screenTextX();
    // Waits until the text has moved more than 50 units, so a single small step does not pass for
    // steady movement.
    QTRY_VERIFY(m_home->screenTextX() > startX + 50);
    QVERIFY(m_view->screenshot("kiosk-screensaver.png"));
    QVERIFY(tap("screensaverPanel"));
    QCOMPARE(m_home->currentState(), QStringLiteral("state1"));
    const qreal stoppedX = m_home->screenTextX();
    // Gives a movement still running time to show itself; the position must then be exactly the
    // same.
    QTest::qWait(50);
    QCOMPARE(m_home->screenTextX(), stoppedX);
}

// Supplies main(). The moc file is included because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestSurveyHomeView)
#include "tst_surveyhomeview.moc"
