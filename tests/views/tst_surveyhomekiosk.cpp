// The survey screen on a kiosk, with its timers driven directly: the inactivity warning and
// time-out with what it hands over, the screensaver, the hidden exit, keeping the screen
// awake (against stand-in services on a private bus), and a tablet showing none of it.
#include "classes/SQLiteFunctions.h"
#include "components/controls/TextBoxControl.h"
#include "components/DemographicWidgets.h"
#include "components/MultiChoiceOne.h"
#include "components/QuestionWidgets.h"
#include "PrivateBus.h"
#include "ProjectFixture.h"
#include "RefusedSettings.h"
#include "services/KeepAwake.h"
#include "services/NetworkAccess.h"
#include "services/ResponseUploader.h"
#include "services/UpdateProjectService.h"
#include "StoreProbe.h"
#include "TempStorage.h"
#include "views/SurveyHome.h"

#include <memory>
#include <QSignalSpy>
#include <QTest>

namespace {

// A free-text question widget: its inputs are declared as the survey screen fills them, and the
// respondent's typing goes into its textBox.
class CommentStandIn : public QuestionWidget
{
    Q_OBJECT
    Q_PROPERTY(qint32 qID MEMBER qID)
    Q_PROPERTY(qint32 aID MEMBER aID)
    Q_PROPERTY(QString qText MEMBER qText)
    Q_PROPERTY(QString questionType MEMBER questionType)
    Q_PROPERTY(bool required MEMBER required)
    Q_PROPERTY(QString setting MEMBER setting)
    Q_PROPERTY(TextBoxControl *textBox READ textBox CONSTANT)

public:
    explicit CommentStandIn(QObject *parent)
        : QuestionWidget(QStringLiteral("freeText"), parent),
          m_textBox(new TextBoxControl(QStringLiteral("textBox"), this))
    {
    }
    qint32 qID = 0;
    qint32 aID = 0;
    QString qText;
    QString questionType;
    bool required = false;
    QString setting;
    TextBoxControl *textBox() const { return m_textBox; }
    TextBoxControl *typingBox() const override { return m_textBox; }
    void setUp() override {}

private:
    TextBoxControl *m_textBox;
};

// Fires a timer's tick now, as its delay running out would; a stopped timer cannot tick.
bool tick(QTimer *timer)
{
    if (!timer->isActive())
        return false;
    return QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

// The timer was started or restarted just now: its whole delay is still to run.
bool fullDelayAhead(const QTimer *timer)
{
    return timer->isActive() && timer->remainingTime() > timer->interval() - 2000;
}

// The screen on a kiosk (or another device) running one project from a fresh store; the API
// host refuses connections, so every live send fails and is stored; keeping awake goes to the
// stand-ins on the given private bus.
struct Kiosk
{
    TempStorage storage;
    Settings settings;
    std::unique_ptr<QNetworkAccessManager> manager;
    std::unique_ptr<SurveyHome> home;
    SetupDataPtr setup;
    QList<PackageData> handedOver;
    QList<quint32> randoms;

    Kiosk(const ProjectFixture &project, PrivateBus &bus, const QString &deviceType = "Kiosk",
          const QString &surveyType = "survey")
    {
        settings = refusedSettings();
        settings.requestTimeoutMs = 5000;
        manager.reset(NetworkAccess::createManager(settings));
        project.save();
        setup = project.setupData(surveyType);
        setup->setDeviceType(deviceType);
        home = std::make_unique<SurveyHome>(manager.get(), settings);
        home->clock = [] { return QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)); };
        home->randomSource = [this] { return randoms.isEmpty() ? 0u : randoms.takeFirst(); };
        home->widgetFactory = [](const QString &widgetClass, QObject *parent) -> QuestionWidget * {
            if (widgetClass == u"FreeText")
                return new CommentStandIn(parent);
            return QuestionWidgets::create(widgetClass, parent);
        };
        home->keepAwake()->sessionBus = [&bus] { return bus.client(); };
        home->keepAwake()->systemBus = [&bus] { return bus.client(); };
        QObject::connect(home.get(), &SurveyHome::responseHandedOver, home.get(),
                         [this](const PackageData &package) { handedOver.append(package); });
        home->setSetupData(setup);
        home->setDatabaseFileName(QStringLiteral("pollen.db"));
        home->setCurrentState(QStringLiteral("state1"));
        home->init();
    }

    ~Kiosk()
    {
        // The stand-ins' answers arrive before the next test counts them.
        (void)QTest::qWaitFor([this] { return !home->keepAwake()->isAsking(); }, 5000);
    }

    template <class Widget = MultiChoiceOne> Widget *widget() const
    {
        return qobject_cast<Widget *>(home->currentWidget());
    }
    void choose(int button) const { widget()->answerButton(button)->tap(); }
    void next() const
    {
        auto *button = home->currentWidget()->property("next").value<QObject *>();
        qobject_cast<ButtonControl *>(button)->tap();
    }
    bool settled() const
    {
        return QTest::qWaitFor([this] { return home->isEnabled(); }, 10000);
    }
    // No touch for the warning's 30 seconds, then for 30 more.
    void leaveAlone() const
    {
        QVERIFY(tick(home->timer()));
        QVERIFY(tick(home->alertTimer()));
    }
};

ProjectFixture twoQuestions()
{
    ProjectFixture project;
    project.question("mc", "First", ProjectFixture::choices({"Yes", "No"}));
    project.question("mc", "Second", ProjectFixture::choices({"Yes", "No"}));
    return project;
}

// A family-and-friends question, a comment after it, and one more question.
ProjectFixture withComment()
{
    ProjectFixture project;
    project.question("fft_visit", "Would you recommend us?",
                     ProjectFixture::choices({"Yes", "No"}));
    project.question("freeText", "Tell us why", ProjectFixture::choices({"comment"}));
    project.question("mc", "Last", ProjectFixture::choices({"Yes", "No"}));
    return project;
}

} // namespace

class TestSurveyHomeKiosk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void warningAndTapInFrame();
    void typingRestartsTheTimer();
    void timeOutHandsOver_data();
    void timeOutHandsOver();
    void endPageTimeOut();
    void warningEndsOnTheStartPage_data();
    void warningEndsOnTheStartPage();
    void refreshWaitsForTheHandOver();
    void demographicTimeOut();
    void screensaver();
    void screensaverLeftForTheShell();
    void tabletShowsNone();
    void switchedToTablet();
    void hiddenExit_data();
    void hiddenExit();
    void exitStoresHeldResponse_data();
    void exitStoresHeldResponse();
    void keepAwake();

private:
    std::unique_ptr<PrivateBus> m_bus;
};

void TestSurveyHomeKiosk::initTestCase()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(m_bus->start(), qPrintable(m_bus->errorString()));
}

void TestSurveyHomeKiosk::warningAndTapInFrame()
{
    Kiosk kiosk(twoQuestions(), *m_bus);
    kiosk.home->start()->tap();
    QVERIFY(fullDelayAhead(kiosk.home->timer()));
    QVERIFY(!kiosk.home->screensaverTimer()->isActive());

    // 30 seconds untouched: the warning over the question, dimmed to 20 %.
    QVERIFY(tick(kiosk.home->timer()));
    QVERIFY(kiosk.home->timerWarning()->isVisible());
    QCOMPARE(kiosk.home->container()->opacity(), 0.2);
    QVERIFY(fullDelayAhead(kiosk.home->alertTimer()));
    // A later tick of the inactivity timer does not restart the warning's 30 seconds.
    kiosk.home->alertTimer()->setInterval(kiosk.home->alertTimer()->interval() + 1);
    QVERIFY(tick(kiosk.home->timer()));
    QCOMPARE(kiosk.home->alertTimer()->interval(), SurveyHome::warningMs + 1);
    kiosk.home->alertTimer()->setInterval(SurveyHome::warningMs);

    // A tap in the frame (on the warning or anywhere else) clears it and starts again.
    kiosk.home->questionFrame()->tap();
    QVERIFY(!kiosk.home->timerWarning()->isVisible());
    QCOMPARE(kiosk.home->container()->opacity(), 1.0);
    QVERIFY(!kiosk.home->alertTimer()->isActive());
    QVERIFY(fullDelayAhead(kiosk.home->timer()));
    QCOMPARE(kiosk.home->currentState(), QStringLiteral("state2"));

    // A press that comes without a touch (a screen reader's, the keyboard's) clears it too.
    QVERIFY(tick(kiosk.home->timer()));
    QVERIFY(kiosk.home->timerWarning()->isVisible());
    kiosk.choose(0);
    QVERIFY(!kiosk.home->timerWarning()->isVisible());
    QVERIFY(fullDelayAhead(kiosk.home->timer()));

    // Then 60 seconds after the last touch: the start page, nothing handed over.
    kiosk.leaveAlone();
    QCOMPARE(kiosk.home->currentState(), QStringLiteral("state1"));
    QVERIFY(!kiosk.home->timerWarning()->isVisible());
    QCOMPARE(kiosk.home->container()->opacity(), 1.0);
    QVERIFY(!kiosk.home->timer()->isActive());
    QVERIFY(!kiosk.home->alertTimer()->isActive());
    QVERIFY(fullDelayAhead(kiosk.home->screensaverTimer()));
    QVERIFY(kiosk.handedOver.isEmpty());
    QVERIFY(kiosk.home->answers().isEmpty());
}

void TestSurveyHomeKiosk::typingRestartsTheTimer()
{
    Kiosk kiosk(withComment(), *m_bus);
    kiosk.home->start()->tap();
    kiosk.choose(0);
    kiosk.next();
    auto *comment = kiosk.widget<CommentStandIn>();
    QVERIFY(comment);
    kiosk.home->timer()->stop();
    comment->textBox()->type(QStringLiteral("K"));
    QVERIFY(fullDelayAhead(kiosk.home->timer()));
    // On a tablet typing changes nothing.
    kiosk.setup->setDeviceType(QStringLiteral("Tablet"));
    kiosk.home->timer()->stop();
    comment->textBox()->type(QStringLiteral("Ki"));
    QVERIFY(!kiosk.home->timer()->isActive());
}

void TestSurveyHomeKiosk::timeOutHandsOver_data()
{
    QTest::addColumn<int>("answered");
    QTest::addColumn<bool>("handsOver");
    QTest::newRow("family-and-friends question and comment") << 2 << true;
    QTest::newRow("family-and-friends question only") << 1 << false;
    QTest::newRow("nothing answered") << 0 << false;
}

void TestSurveyHomeKiosk::timeOutHandsOver()
{
    QFETCH(int, answered);
    QFETCH(bool, handsOver);
    const ProjectFixture project = withComment();
    Kiosk kiosk(project, *m_bus);
    // The timers are attached once, however often the screen is initialised.
    kiosk.home->init();
    kiosk.home->init();
    kiosk.home->start()->tap();
    if (answered >= 1) {
        kiosk.choose(0);
        kiosk.next();
    }
    if (answered >= 2) {
        kiosk.widget<CommentStandIn>()->textBox()->type(QStringLiteral("Kind staff"));
        kiosk.next();
    }
    kiosk.leaveAlone();
    QCOMPARE(kiosk.home->currentState(), QStringLiteral("state1"));
    QCOMPARE(kiosk.handedOver.size(), handsOver ? 1 : 0);
    if (handsOver) {
        const PackageData package = kiosk.handedOver.first();
        QCOMPARE(package.answers().size(), 2);
        QCOMPARE(package.answers().at(1).answerText, QStringLiteral("Kind staff"));
        QVERIFY(!package.demographicData);
        QVERIFY(kiosk.settled());
        QCOMPARE(SQLiteFunctions::getStoredRecords(QStringLiteral("pollen.db")), 1);
    }
    // A second time-out hands nothing more over.
    kiosk.home->start()->tap();
    kiosk.leaveAlone();
    QCOMPARE(kiosk.handedOver.size(), handsOver ? 1 : 0);
}

void TestSurveyHomeKiosk::endPageTimeOut()
{
    Kiosk kiosk(twoQuestions(), *m_bus);
    kiosk.home->start()->tap();
    kiosk.choose(0);
    kiosk.next();
    kiosk.choose(1);
    kiosk.next();
    QCOMPARE(kiosk.home->currentState(), QStringLiteral("state6"));
    QCOMPARE(kiosk.handedOver.size(), 1);
    QVERIFY(kiosk.settled());
    // The end page left alone: back to the start page 60 seconds later, nothing more sent.
    kiosk.leaveAlone();
    QCOMPARE(kiosk.home->currentState(), QStringLiteral("state1"));
    QCOMPARE(kiosk.handedOver.size(), 1);
}

void TestSurveyHomeKiosk::warningEndsOnTheStartPage_data()
{
    QTest::addColumn<QString>("leaveBy");
    QTest::newRow("Finish on the end page") << "finish";
    QTest::newRow("a tap on the unsupported-question notice") << "notice";
}

void TestSurveyHomeKiosk::warningEndsOnTheStartPage()
{
    QFETCH(QString, leaveBy);
    ProjectFixture project = withComment();
    if (leaveBy == u"notice")
        project.question("FFT", "Not on this device", ProjectFixture::choices({"x"}));
    Kiosk kiosk(project, *m_bus);
    kiosk.home->start()->tap();
    kiosk.choose(0);
    kiosk.next();
    kiosk.widget<CommentStandIn>()->textBox()->type(QStringLiteral("Kind staff"));
    kiosk.next();
    kiosk.choose(0);
    kiosk.next();
    const bool onEndPage = leaveBy == u"finish";
    QCOMPARE(kiosk.home->currentState(), onEndPage ? u"state6" : u"state8");
    QVERIFY(kiosk.settled());
    const qsizetype handedOver = kiosk.handedOver.size();

    // 30 seconds on that page, then the page's own button back to the start.
    QVERIFY(tick(kiosk.home->timer()));
    if (onEndPage)
        kiosk.home->finish()->tap();
    else
        kiosk.home->unsupportedNotice()->tap();
    QCOMPARE(kiosk.home->currentState(), QStringLiteral("state1"));
    // The warning is over: nothing of it waits for the next respondent.
    QVERIFY(!kiosk.home->alertTimer()->isActive());
    QVERIFY(!tick(kiosk.home->alertTimer()));
    QCOMPARE(kiosk.handedOver.size(), handedOver);
    kiosk.home->start()->tap();
    QCOMPARE(kiosk.home->currentState(), QStringLiteral("state2"));
    QVERIFY(!kiosk.home->timerWarning()->isVisible());
    QCOMPARE(kiosk.home->container()->opacity(), 1.0);
    QVERIFY(!kiosk.home->alertTimer()->isActive());
}

void TestSurveyHomeKiosk::refreshWaitsForTheHandOver()
{
    Kiosk kiosk(withComment(), *m_bus);
    auto answerAll = [&kiosk] {
        kiosk.home->start()->tap();
        kiosk.choose(0);
        kiosk.next();
        kiosk.widget<CommentStandIn>()->textBox()->type(QStringLiteral("Kind staff"));
        kiosk.next();
    };
    answerAll();
    kiosk.choose(0);
    kiosk.next();
    QVERIFY(kiosk.settled());
    kiosk.home->finish()->tap();
    // The project changed: the answer arrives while the next respondent is on the last question.
    answerAll();
    kiosk.home->checkForUpdate()->update = true;
    emit kiosk.home->checkForUpdate()->result(QStringLiteral("<update>y</update>"));

    // Walked away: the response is handed over, and the refresh (whose synchronisation uploads
    // what is stored) is asked for only once that hand-over has its answer.
    QList<int> liveSendsOut;
    connect(kiosk.home.get(), &SurveyHome::updateSurvey, this,
            [&] { liveSendsOut.append(kiosk.home->sendData()->liveSendsInFlight()); });
    kiosk.leaveAlone();
    QCOMPARE(kiosk.handedOver.size(), 2);
    QCOMPARE(kiosk.home->currentState(), QStringLiteral("state1"));
    QVERIFY(kiosk.settled());
    QTRY_COMPARE(liveSendsOut, QList<int>{0});
}

void TestSurveyHomeKiosk::demographicTimeOut()
{
    ProjectFixture project;
    project.question("mc", "Only", ProjectFixture::choices({"Yes", "No"}));
    Kiosk kiosk(project, *m_bus);
    kiosk.setup->setSurveyDemographics(QStringLiteral("yes"));
    kiosk.home->start()->tap();
    kiosk.choose(0);
    kiosk.next();
    auto *sex = kiosk.widget<Sex>();
    QVERIFY(sex);
    sex->bTwo()->tap();
    sex->next()->tap();
    QCOMPARE(kiosk.home->currentState(), QStringLiteral("state4"));
    QVERIFY(fullDelayAhead(kiosk.home->timer()));
    auto *age = kiosk.widget<Age>();
    age->bFour()->tap();

    // Walked away on the age page: the answers go, without any demographics.
    kiosk.leaveAlone();
    QCOMPARE(kiosk.home->currentState(), QStringLiteral("state1"));
    QCOMPARE(kiosk.handedOver.size(), 1);
    QCOMPARE(kiosk.handedOver.first().answers().size(), 1);
    QVERIFY(!kiosk.handedOver.first().demographicData);
    QVERIFY(kiosk.settled());

    // The next respondent finds the age page waiting, not the last one's choice.
    kiosk.home->start()->tap();
    kiosk.choose(1);
    kiosk.next();
    kiosk.widget<Sex>()->next()->tap();
    QCOMPARE(kiosk.widget<Age>(), age);
    QCOMPARE(age->answer(), DemographicData::notAnswered);
    QCOMPARE(age->next()->text(), QStringLiteral("Skip"));
    QCOMPARE(age->bFour()->skin(), QStringLiteral("MultiLineButton"));
    age->next()->tap();
    kiosk.widget<Ethnicity>()->next()->tap();
    kiosk.widget<Disability>()->next()->tap();
    QCOMPARE(kiosk.home->currentState(), QStringLiteral("state6"));
    QCOMPARE(kiosk.handedOver.size(), 2);
    QCOMPARE(kiosk.handedOver.at(1).demographicData, DemographicData());
}

void TestSurveyHomeKiosk::screensaver()
{
    Kiosk kiosk(twoQuestions(), *m_bus);
    QVERIFY(fullDelayAhead(kiosk.home->screensaverTimer()));
    QVERIFY(!kiosk.home->screenTextMoving());
    // Random draws: the first height is 3/4 of 540, the next 1/2 of 500.
    kiosk.randoms = {0xC0000000u, 0x80000000u, 0x40000000u};

    QVERIFY(tick(kiosk.home->screensaverTimer()));
    QCOMPARE(kiosk.home->currentState(), QStringLiteral("state7"));
    QVERIFY(kiosk.home->screensaverPanel()->isVisible());
    QCOMPARE(kiosk.home->screenTextY(), 405.0);
    QVERIFY(kiosk.home->screenTextMoving());
    QVERIFY(fullDelayAhead(kiosk.home->switchScreenSaverTimer()));

    // Five units per displayed frame; past 1024 it comes back at -500 at a new height.
    const qreal startX = kiosk.home->screenTextX();
    kiosk.home->moveScreenText();
    QCOMPARE(kiosk.home->screenTextX(), startX + 5);
    while (kiosk.home->screenTextX() + 5 <= 1024)
        kiosk.home->moveScreenText();
    QCOMPARE(kiosk.home->screenTextY(), 405.0);
    kiosk.home->moveScreenText(); // x was 1020 + 5 = 1025
    QCOMPARE(kiosk.home->screenTextX(), -500.0);
    QCOMPARE(kiosk.home->screenTextY(), 250.0);

    // Its timer ticking on while it shows: a new height, the same pace, the same end.
    kiosk.home->switchScreenSaverTimer()->setInterval(SurveyHome::screensaverEndMs + 1);
    QVERIFY(tick(kiosk.home->screensaverTimer()));
    QCOMPARE(kiosk.home->screenTextY(), 135.0);
    QCOMPARE(kiosk.home->switchScreenSaverTimer()->interval(), SurveyHome::screensaverEndMs + 1);
    kiosk.home->moveScreenText();
    QCOMPARE(kiosk.home->screenTextX(), -495.0);

    // A tap ends it, and the 120 seconds begin again.
    kiosk.home->screensaverPanel()->tap();
    QCOMPARE(kiosk.home->currentState(), QStringLiteral("state1"));
    QVERIFY(!kiosk.home->screenTextMoving());
    kiosk.home->moveScreenText();
    QCOMPARE(kiosk.home->screenTextX(), -495.0);
    QVERIFY(fullDelayAhead(kiosk.home->screensaverTimer()));
    QVERIFY(!kiosk.home->switchScreenSaverTimer()->isActive());

    // Its own end: 1,000,000 ms later it returns to the start page by itself.
    QVERIFY(tick(kiosk.home->screensaverTimer()));
    QVERIFY(tick(kiosk.home->switchScreenSaverTimer()));
    QCOMPARE(kiosk.home->currentState(), QStringLiteral("state1"));
    QVERIFY(!kiosk.home->switchScreenSaverTimer()->isActive());
    // Start stops it.
    kiosk.home->start()->tap();
    QVERIFY(!kiosk.home->screensaverTimer()->isActive());
}

void TestSurveyHomeKiosk::screensaverLeftForTheShell()
{
    Kiosk kiosk(twoQuestions(), *m_bus);
    QVERIFY(tick(kiosk.home->screensaverTimer()));
    QCOMPARE(kiosk.home->currentState(), QStringLiteral("state7"));
    // The shell takes the screen back to its start page and starts it again (after a project
    // refresh, or from the settings): the screensaver is over, its end timer with it.
    kiosk.home->setCurrentState(QStringLiteral("state1"));
    kiosk.home->init();
    QVERIFY(!kiosk.home->screenTextMoving());
    QVERIFY(!kiosk.home->switchScreenSaverTimer()->isActive());
    // So its end cannot fall in the middle of the next response.
    kiosk.home->start()->tap();
    QVERIFY(!tick(kiosk.home->switchScreenSaverTimer()));
    QCOMPARE(kiosk.home->currentState(), QStringLiteral("state2"));
}

void TestSurveyHomeKiosk::tabletShowsNone()
{
    const int inhibits = m_bus->screenSaver().inhibits;
    Kiosk tablet(twoQuestions(), *m_bus, "Tablet");
    QVERIFY(!tablet.home->screensaverTimer()->isActive());
    tablet.home->start()->tap();
    tablet.choose(0);
    // The timers run on every device; on a tablet their ticks do nothing.
    QVERIFY(tick(tablet.home->timer()));
    QVERIFY(!tablet.home->timerWarning()->isVisible());
    QVERIFY(!tablet.home->alertTimer()->isActive());
    QCOMPARE(tablet.home->currentState(), QStringLiteral("state2"));
    QVERIFY(tablet.widget()->answerButton(0)->skin().endsWith(QLatin1String("Selected")));
    tablet.widget()->back()->tap();
    QVERIFY(tick(tablet.home->screensaverTimer()));
    QCOMPARE(tablet.home->currentState(), QStringLiteral("state1"));
    QVERIFY(!tablet.home->screenTextMoving());
    QTest::qWait(50);
    QCOMPARE(m_bus->screenSaver().inhibits, inhibits);
}

void TestSurveyHomeKiosk::switchedToTablet()
{
    Kiosk kiosk(twoQuestions(), *m_bus);
    // The wizard changes the device type: the ticks stop acting at once, before any init.
    kiosk.setup->setDeviceType(QStringLiteral("Tablet"));
    QVERIFY(tick(kiosk.home->screensaverTimer()));
    QCOMPARE(kiosk.home->currentState(), QStringLiteral("state1"));
    kiosk.home->start()->tap();
    QVERIFY(tick(kiosk.home->timer()));
    QVERIFY(!kiosk.home->timerWarning()->isVisible());
    QCOMPARE(kiosk.home->currentState(), QStringLiteral("state2"));
}

void TestSurveyHomeKiosk::hiddenExit_data()
{
    QTest::addColumn<QString>("surveyType");
    QTest::newRow("survey") << "survey";
    QTest::newRow("audit") << "audit";
}

void TestSurveyHomeKiosk::hiddenExit()
{
    QFETCH(QString, surveyType);
    ProjectFixture project(7, surveyType);
    project.question("mc", "Only", ProjectFixture::choices({"Yes", "No"}));
    Kiosk kiosk(project, *m_bus, "Kiosk", surveyType);
    const bool audit = surveyType == u"audit";
    QCOMPARE(kiosk.home->exit()->isVisible(), audit);
    for (int tap = 0; tap < 4; ++tap)
        kiosk.home->surveyTitleBorderContainer()->tap();
    QCOMPARE(kiosk.home->exit()->isVisible(), audit);
    kiosk.home->surveyTitleBorderContainer()->tap();
    QVERIFY(kiosk.home->exit()->isVisible());
    // Start hides a revealed exit again (not an audit's), so the next respondent never sees it.
    kiosk.home->start()->tap();
    kiosk.choose(0);
    kiosk.next();
    QVERIFY(kiosk.settled());
    kiosk.home->finish()->tap();
    QCOMPARE(kiosk.home->exit()->isVisible(), audit);
    for (int tap = 0; tap < 4; ++tap)
        kiosk.home->surveyTitleBorderContainer()->tap();
    QCOMPARE(kiosk.home->exit()->isVisible(), audit);
    kiosk.home->surveyTitleBorderContainer()->tap();
    QVERIFY(kiosk.home->exit()->isVisible());
}

void TestSurveyHomeKiosk::exitStoresHeldResponse_data()
{
    QTest::addColumn<bool>("roomAgain");
    QTest::newRow("the store takes it") << true;
    QTest::newRow("the store still refuses") << false;
}

void TestSurveyHomeKiosk::exitStoresHeldResponse()
{
    QFETCH(bool, roomAgain);
    ProjectFixture project(7, "audit");
    project.question("mc", "Only", ProjectFixture::choices({"Yes", "No"}));
    Kiosk kiosk(project, *m_bus, "Kiosk", "audit");
    const QString db = QStringLiteral("pollen.db");
    QVERIFY(QTest::qWaitFor([&] { return !kiosk.home->sendData()->loopUploadInFlight(); }));
    QVERIFY(StoreProbe::exec(db, "CREATE TRIGGER full BEFORE INSERT ON Response "
                                 "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"));
    // The live send fails and the store refuses: the response is held in memory.
    kiosk.home->start()->tap();
    kiosk.choose(0);
    kiosk.next();
    QVERIFY(kiosk.settled());
    QTRY_VERIFY(!kiosk.home->sendData()->loopUploadInFlight());
    QCOMPARE(kiosk.home->sendData()->pendingStores(), 1);
    kiosk.home->finish()->tap();
    kiosk.home->switchScreenSaverTimer()->start();
    kiosk.home->timer()->start();
    kiosk.home->alertTimer()->start();
    if (roomAgain)
        QVERIFY(StoreProbe::exec(db, "DROP TRIGGER full;"));

    QSignalSpy gotoSettings(kiosk.home.get(), &SurveyHome::gotoSettings);
    kiosk.home->exit()->tap();
    QCOMPARE(gotoSettings.count(), 1);
    for (QTimer *timer : {kiosk.home->timer(), kiosk.home->alertTimer(),
                          kiosk.home->screensaverTimer(), kiosk.home->switchScreenSaverTimer()})
        QVERIFY2(!timer->isActive(), qPrintable(timer->objectName()));
    QCOMPARE(SQLiteFunctions::getStoredRecords(db), roomAgain ? 1 : 0);
    QCOMPARE(kiosk.home->sendData()->pendingStores(), roomAgain ? 0 : 1);
    // Still only in memory: the retries go on, so it is stored as soon as there is room.
    QCOMPARE(kiosk.home->uploadTimer()->isActive(), !roomAgain);
}

void TestSurveyHomeKiosk::keepAwake()
{
    const int before = m_bus->screenSaver().inhibits;
    const int loginBefore = m_bus->login().inhibits;
    const qsizetype heldBefore = m_bus->screenSaver().held.size();
    Kiosk kiosk(twoQuestions(), *m_bus);
    QTRY_VERIFY(kiosk.home->keepAwake()->holdsScreenSaver() &&
                kiosk.home->keepAwake()->holdsIdleInhibitor());
    // Asked once per run, however often the screen is initialised.
    kiosk.home->init();
    kiosk.home->init();
    QTest::qWait(50);
    QCOMPARE(m_bus->screenSaver().inhibits, before + 1);
    QCOMPARE(m_bus->login().inhibits, loginBefore + 1);
    QVERIFY(m_bus->login().isHeld());

    // Switched to a tablet in the settings: given back when the screen starts again.
    kiosk.setup->setDeviceType(QStringLiteral("Tablet"));
    kiosk.home->init();
    QVERIFY(!kiosk.home->keepAwake()->isRequested());
    QTRY_COMPARE(m_bus->screenSaver().held.size(), heldBefore);
    QVERIFY(!m_bus->login().isHeld());
    kiosk.home->init();
    QTest::qWait(50);
    QCOMPARE(m_bus->screenSaver().inhibits, before + 1);
}

QTEST_GUILESS_MAIN(TestSurveyHomeKiosk)
#include "tst_surveyhomekiosk.moc"
