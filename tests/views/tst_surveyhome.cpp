// Behaviour of the survey screen without QML: the flow through a response, the question type
// table, answer capture, and the hand-over of finished responses.
#include "classes/SQLiteFunctions.h"
#include "components/controls/Keyboard.h"
#include "components/controls/LabelControl.h"
#include "components/controls/TextBoxControl.h"
#include "components/DateTime.h"
#include "components/MultiChoiceOne.h"
#include "components/PictureQuestion.h"
#include "components/QuestionWidget.h"
#include "components/QuestionWidgets.h"
#include "components/ResizableLabel.h"
#include "DevServerFixture.h"
#include "ProjectFixture.h"
#include "RefusedSettings.h"
#include "services/NetworkAccess.h"
#include "services/ResponseUploader.h"
#include "services/UpdateProjectService.h"
#include "StoreProbe.h"
#include "TempStorage.h"
#include "views/SurveyHome.h"
#include "views/SurveyHomeCapture.h"
#include "views/SurveyHomeDispatch.h"

#include <limits>
#include <memory>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

// Drives the survey screen in C++ from Start to the finished response and checks its state name,
// the widget on show, the recorded answers and the packages it hands over. A typical test
// describes a project with ProjectFixture, gives it to a Runner, which stores it and initialises a
// SurveyHome, and then taps controls as a respondent would. Where a widget's inputs matter more
// than its behaviour, the screen's widgetFactory hook supplies a StandIn. Packages collect in
// Runner::handedOver, while the pollen.db store and the dev server's request log show what became
// of them. Sends are asynchronous, so a test waits for the screen to be enabled again before it
// relies on their outcome.
Q_DECLARE_METATYPE(ProjectFixture)

namespace {

// A stand-in for any question widget not built yet. It declares every input and output name of
// the question rows (for three answer options) as an untyped property that stays invalid until
// the screen sets it, so a test sees exactly what a row filled. Like the real widgets it has
// next and back, a typing box, the picture question's four tiles and the information page's
// heading and detail labels.
class StandIn : public QuestionWidget
{
    Q_OBJECT
    Q_PROPERTY(QVariant qID MEMBER qID)
    Q_PROPERTY(QVariant questionLabel MEMBER questionLabel)
    Q_PROPERTY(QVariant btn1ID MEMBER btn1ID)
    Q_PROPERTY(QVariant btn1Label MEMBER btn1Label)
    Q_PROPERTY(QVariant btn1Score MEMBER btn1Score)
    Q_PROPERTY(QVariant btn1SkipValue MEMBER btn1SkipValue)
    Q_PROPERTY(QVariant btn1Tag MEMBER btn1Tag)
    Q_PROPERTY(QVariant btn2ID MEMBER btn2ID)
    Q_PROPERTY(QVariant btn2Label MEMBER btn2Label)
    Q_PROPERTY(QVariant btn2Score MEMBER btn2Score)
    Q_PROPERTY(QVariant btn2SkipValue MEMBER btn2SkipValue)
    Q_PROPERTY(QVariant btn2Tag MEMBER btn2Tag)
    Q_PROPERTY(QVariant btn3ID MEMBER btn3ID)
    Q_PROPERTY(QVariant btn3Label MEMBER btn3Label)
    Q_PROPERTY(QVariant btn3Score MEMBER btn3Score)
    Q_PROPERTY(QVariant btn3SkipValue MEMBER btn3SkipValue)
    Q_PROPERTY(QVariant btn3Tag MEMBER btn3Tag)
    Q_PROPERTY(QVariant nextLabel MEMBER nextLabel)
    Q_PROPERTY(QVariant backLabel MEMBER backLabel)
    Q_PROPERTY(QVariant required MEMBER required)
    Q_PROPERTY(QVariant status MEMBER status)
    Q_PROPERTY(QVariant qText MEMBER qText)
    Q_PROPERTY(QVariant aID MEMBER aID)
    Q_PROPERTY(QVariant questionType MEMBER questionType)
    Q_PROPERTY(QVariant setting MEMBER setting)
    Q_PROPERTY(QVariant questionID MEMBER questionID)
    Q_PROPERTY(QVariant questionText MEMBER questionText)
    Q_PROPERTY(QVariant answerID MEMBER answerID)
    Q_PROPERTY(QVariant useColour MEMBER useColour)
    Q_PROPERTY(QVariant maximum MEMBER maximum)
    Q_PROPERTY(QVariant minimum MEMBER minimum)
    Q_PROPERTY(QVariant snapInterval MEMBER snapInterval)
    Q_PROPERTY(QVariant answers MEMBER answers)
    Q_PROPERTY(QVariant answerTag MEMBER answerTag)
    Q_PROPERTY(QVariant aTag MEMBER aTag)
    Q_PROPERTY(QVariant answerText MEMBER answerText)
    Q_PROPERTY(QVariant answerIDArray MEMBER answerIDArray)
    Q_PROPERTY(TextBoxControl *textBox READ typingBox CONSTANT)
    Q_PROPERTY(Control *one READ one CONSTANT)
    Q_PROPERTY(Control *two READ two CONSTANT)
    Q_PROPERTY(Control *three READ three CONSTANT)
    Q_PROPERTY(Control *four READ four CONSTANT)
    Q_PROPERTY(LabelControl *heading READ heading CONSTANT)
    Q_PROPERTY(ResizableLabel *detail READ detail CONSTANT)

public:
    explicit StandIn(QObject *parent = nullptr) : QuestionWidget(QStringLiteral("standIn"), parent)
    {
        // The dimmed start value makes placement visible: a picture question must raise its tiles
        // to 1.0, while for every other row otherRowInputs() expects the 0.2 to be left alone.
        for (Control *tile : {&m_one, &m_two, &m_three, &m_four})
            tile->setOpacity(0.2);
    }
    // Counts instead of preparing anything, so a test can require that the screen ran set-up
    // exactly once for a widget.
    void setUp() override { ++setUpRuns; }
    TextBoxControl *typingBox() const override { return &m_textBox; }
    Control *one() { return &m_one; }
    Control *two() { return &m_two; }
    Control *three() { return &m_three; }
    Control *four() { return &m_four; }
    LabelControl *heading() { return &m_heading; }
    ResizableLabel *detail() { return &m_detail; }

    // A default QVariant is invalid, which keeps "never set" apart from "set to 0" or "set to an
    // empty text". Typed members would blur that, and the lists of absent inputs in
    // otherRowInputs() could not be checked.
    QVariant qID, questionLabel, btn1ID, btn1Label, btn1Score, btn1SkipValue, btn1Tag, btn2ID,
        btn2Label, btn2Score, btn2SkipValue, btn2Tag, btn3ID, btn3Label, btn3Score, btn3SkipValue,
        btn3Tag, nextLabel, backLabel, required, status, qText, aID, questionType, setting,
        questionID, questionText, answerID, useColour, maximum, minimum, snapInterval, answers,
        answerTag, aTag, answerText, answerIDArray;
    int setUpRuns = 0;

private:
    // Mutable because the const typingBox() override has to hand out a pointer through which the
    // box can be changed.
    mutable TextBoxControl m_textBox{QStringLiteral("textBox")};
    Control m_one{QStringLiteral("one")};
    Control m_two{QStringLiteral("two")};
    Control m_three{QStringLiteral("three")};
    Control m_four{QStringLiteral("four")};
    LabelControl m_heading{QStringLiteral("heading")};
    ResizableLabel m_detail{QStringLiteral("detail")};
};

// A demographic page stand-in: an `answer` and a next button.
class DemographicStandIn : public QuestionWidget
{
    Q_OBJECT
    Q_PROPERTY(QString answer MEMBER answer)

public:
    explicit DemographicStandIn(QObject *parent = nullptr)
        : QuestionWidget(QStringLiteral("demographicStandIn"), parent)
    {
    }
    void setUp() override {}
    // Starts as the value that means no answer, so a page passed without a choice reports that.
    // demographicPages() also expects the screen to put this value back once it has read the page.
    QString answer = DemographicData::notAnswered;
};

// The screen running one project from a fresh store, with a fixed clock, an API host that
// refuses connections (so every live send fails and is stored) unless a server is given.
struct Runner
{
    // The order of the members matters, since they are destroyed from the last to the first: the
    // screen goes before the network manager it was given, and the temporary storage outlives
    // both.
    TempStorage storage;
    Settings settings;
    std::unique_ptr<QNetworkAccessManager> manager;
    std::unique_ptr<SurveyHome> home;
    // Shared with the screen, so a test can watch the screen change the service id here, or switch
    // the demographic pages on after init().
    SetupDataPtr setup;
    // Filled by the responseHandedOver signal, in the order in which responses finish. It shows
    // that a response was completed, not that it was sent or stored.
    QList<PackageData> handedOver;
    // Month, day, hour, minute and second are all single digits, so an expected stamp such as
    // "2026-03-04 09:05:07" also proves the zero padding.
    QDateTime now = QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7));

    // Leaves the screen on its start page with the project loaded. The timeout argument counts
    // only when a server is given; without one it is set to 5000 ms. The lambdas below capture
    // this, so a Runner has to stay where it was built.
    explicit Runner(const ProjectFixture &project, const QString &surveyType = "survey",
                    DevServerFixture *server = nullptr, int timeoutMs = 5000)
    {
        if (server) {
            settings = server->settings(timeoutMs);
            manager.reset(server->createManager(nullptr, timeoutMs));
        } else {
            settings = refusedSettings();
            settings.requestTimeoutMs = 5000;
            manager.reset(NetworkAccess::createManager(settings));
        }
        // Must come before init(), which looks the project up in the store. With no stored project
        // the screen asks for the settings instead, as projectNotStored() shows.
        project.save();
        setup = project.setupData(surveyType);
        home = std::make_unique<SurveyHome>(manager.get(), settings);
        // Reads the member at every call rather than copying it, so a test moves the screen's time
        // just by assigning run.now.
        home->clock = [this] { return now; };
        // Connected before init() so that no hand-over can be missed.
        QObject::connect(home.get(), &SurveyHome::responseHandedOver, home.get(),
                         [this](const PackageData &package) { handedOver.append(package); });
        home->setSetupData(setup);
        home->setDatabaseFileName(QStringLiteral("pollen.db"));
        home->setCurrentState(QStringLiteral("state1"));
        home->init();
    }

    // Null when another kind of widget, or none, is on show. The helpers below use the result
    // without a check, so call them only on a single-choice question.
    MultiChoiceOne *widget() const { return qobject_cast<MultiChoiceOne *>(home->currentWidget()); }
    // Buttons count from 0, like the options in ProjectFixture. Choosing only selects; the screen
    // moves on with next().
    void choose(int button) const { widget()->answerButton(button)->tap(); }
    void next() const { widget()->next()->tap(); }
    void back() const { widget()->back()->tap(); }
    // Waits for the hand-over's live send to settle (the screen is enabled again).
    bool settled() const
    {
        // Returns at once if the screen is already enabled. The 10 seconds leave room for a send
        // that runs into its 5 second timeout, so a false result means that the screen stayed
        // disabled.
        return QTest::qWaitFor([this] { return home->isEnabled(); }, 10000);
    }
};

// Five single-choice questions of two answers each.
ProjectFixture fiveQuestions()
{
    // Questions are numbered 0 to 4, option 0 is "Yes" and option 1 is "No". A test adds its skips
    // with setSkip(question, option, value); without one every answer leads to the next question.
    ProjectFixture project;
    for (int index = 0; index < 5; ++index)
        project.question(QStringLiteral("mc"), QStringLiteral("Question %1").arg(index),
                         ProjectFixture::choices({QStringLiteral("Yes"), QStringLiteral("No")}));
    return project;
}

// Gives the single answer in a slot, or null when the index is past the end or the slot holds a
// list or nothing. Callers therefore check the pointer before reading it. It points into the
// list's own storage and is good only while that storage is kept unchanged.
const AnswerData *answerAt(const QList<AnswerSlot> &answers, int index)
{
    return index < answers.size() ? std::get_if<AnswerData>(&answers.at(index)) : nullptr;
}

} // namespace

// QtTest runs the private slots in the order they are declared, and runs a slot once per row when
// another slot has its name plus _data. There is no common set-up or clean-up slot: a test that
// needs a store makes its own TempStorage, directly or inside a Runner.
class TestSurveyHome : public QObject
{
    Q_OBJECT

private slots:
    void constructionDoesNoWork();
    void projectNotStored();
    void noQuestions();
    void skipThenBack();
    void skipPastLastQuestion_data();
    void skipPastLastQuestion();
    void skipOnLastQuestion();
    void backOnFirstQuestion_data();
    void backOnFirstQuestion();
    void changedEarlierAnswersKept();
    void revisitRepeatsRecordedSkip();
    void skipsClearedAtStart();
    void progressBar();
    void keywordTable_data();
    void keywordTable();
    void keywordsShownOnScreen_data();
    void keywordsShownOnScreen();
    void fftMarks();
    void answerSlots_data();
    void answerSlots();
    void singleChoiceInputs();
    void otherRowInputs_data();
    void otherRowInputs();
    void optionalPassedRecordsZero();
    void captureTable_data();
    void captureTable();
    void freeTextCapture_data();
    void freeTextCapture();
    void informationPage();
    void pictureRevisitThroughTheScreen();
    void dateFromTheScreensClock();
    void freeTextWithoutOptionIsProjectError();
    void projectErrorOnFirstQuestion();
    void serviceChoiceAttributesResponse();
    void unsupportedNoticeReturnsToStart();
    void uniqueIdForm();
    void uniqueIdsDiffer();
    void timeStamps();
    void keyboardDismissedOnPageChanges();
    void hiddenExit();
    void exitRaisesGotoSettings();
    void finishPreparesUpdateCheck();
    void updateCheckAgainstService();
    void refusedSendIsStored();
    void acceptedSendAndStoredUploads();
    void uploadStatusFollowsStoredUploads();
    void refusedSendTheStoreCannotTakeIsStoredLater();
    void sendToADrippingServerEndsStored();
    void picturesDownloadedAtInit();
    void demographicPages();
    void demographicsWithoutPagesEndsResponse();
};

void TestSurveyHome::constructionDoesNoWork()
{
    TempStorage storage;
    // A null network manager and default settings are enough here, because building the screen
    // must neither send anything nor open the store.
    SurveyHome home(nullptr, Settings{});
    QCOMPARE(home.currentState(), QStringLiteral("state1"));
    QVERIFY(home.startPage()->isVisible());
    QVERIFY(!home.endPage()->isVisible());
    QVERIFY(!home.exit()->isVisible());
    QVERIFY(!home.uploadTimer()->isActive());
    // The retry interval of 600000 ms is ten minutes and the response timer's 30000 ms is half a
    // minute. Tests that need a retry call timerUpload() themselves instead of waiting.
    QCOMPARE(home.uploadTimer()->interval(), 600000);
    QCOMPARE(home.timer()->interval(), 30000);
    // The database file must not appear merely because a screen was built.
    QVERIFY(!QFile::exists(storage.filePath(QStringLiteral("pollen.db"))));
}

void TestSurveyHome::projectNotStored()
{
    TempStorage storage;
    // Another project is saved first, so what fails below is the search for project 99 and not the
    // lack of a store.
    ProjectFixture().save();
    SurveyHome home(nullptr, Settings{});
    auto setup = ProjectFixture(99).setupData();
    home.setSetupData(setup);
    QSignalSpy gotoSettings(&home, &SurveyHome::gotoSettings);
    home.init();
    QCOMPARE(gotoSettings.count(), 1);
    // After a failed lookup the project package holds id 0, so nothing of the saved project is
    // shown in place of the one asked for.
    QCOMPARE(home.projectPackage()->id(), 0);
}

void TestSurveyHome::noQuestions()
{
    ProjectFixture project;
    Runner run(project);
    QCOMPARE(run.home->surveyTitle()->text(), project.title);
    QCOMPARE(run.home->welcomeText()->text(), project.intro);
    // With no question to show, Start runs straight through to the end page and hands over a
    // response without answers. uniqueIdsDiffer() uses the same short cut to finish many responses
    // quickly.
    run.home->start()->tap();
    QCOMPARE(run.home->currentState(), QStringLiteral("state6"));
    QCOMPARE(run.home->thanks()->text(), project.endTitle);
    QCOMPARE(run.home->thanksText()->text(), project.outro);
    QCOMPARE(run.handedOver.size(), 1);
    const PackageData &package = run.handedOver.first();
    QVERIFY(package.answers().isEmpty());
    QCOMPARE(package.responseData.startDate, QStringLiteral("2026-03-04 09:05:07"));
    QCOMPARE(package.responseData.surveyID, project.id());
    QCOMPARE(package.responseData.deviceID, 3);
    QCOMPARE(package.responseData.serviceID, 5);
    // The demographic part is optional and stays unset when the pages are off, which differs from
    // a set that was shown but not answered.
    QVERIFY(!package.demographicData);
    QCOMPARE(run.home->progressPercent(), 0.0);
    QVERIFY(run.settled());
}

void TestSurveyHome::skipThenBack()
{
    ProjectFixture project = fiveQuestions();
    // "Yes" on question 2 skips one question. Next moves on by one plus the skip, so 2 + 1 + 1 = 4
    // and question 3 is never shown.
    project.setSkip(2, 0, 1);
    Runner run(project);
    run.home->start()->tap();
    for (int index = 0; index < 2; ++index) {
        run.choose(1);
        run.next();
    }
    QCOMPARE(run.home->i(), 2);
    run.choose(0); // skips one question
    run.next();
    QCOMPARE(run.home->i(), 4);
    QCOMPARE(run.widget()->qID(), project.questionId(4));
    // The skip is recorded under the question's own number, not under the count of pages seen.
    QCOMPARE(run.home->skipArray().value(2), 1);

    // Back has to follow the path that was taken: from 4 to 2, since 3 was skipped, and then to 1.
    // Subtracting one would open a question the respondent never saw.
    run.back();
    QCOMPARE(run.home->i(), 2);
    QCOMPARE(run.widget()->qID(), project.questionId(2));
    // The rebuilt widget shows the earlier choice again and carries its answer id, so pressing
    // Next without a new choice would keep the answer.
    QCOMPARE(run.widget()->bOne()->skin(), MultiChoiceOne::selectedSkin);
    QCOMPARE(run.widget()->aID(), project.optionId(2, 0));

    run.back();
    QCOMPARE(run.home->i(), 1);
    QCOMPARE(run.widget()->bTwo()->skin(), MultiChoiceOne::selectedSkin);
}

void TestSurveyHome::skipPastLastQuestion_data()
{
    QTest::addColumn<qint32>("skipValue");
    // Given from question 2 of 0 to 4: a value of 2 leads to 2 + 1 + 2 = 5, the first number past
    // the end, and a value of 5 leads to 8.
    QTest::newRow("just past the end") << 2;
    QTest::newRow("well past the end") << 5;
    // A malformed project: the largest whole number the store keeps.
    QTest::newRow("largest skip value") << std::numeric_limits<qint32>::max();
}

void TestSurveyHome::skipPastLastQuestion()
{
    QFETCH(qint32, skipValue);
    ProjectFixture project = fiveQuestions();
    project.setSkip(2, 0, skipValue);
    Runner run(project);
    run.home->start()->tap();
    run.choose(0);
    run.next();
    run.choose(0);
    run.next();
    // Confirms that the value came through the store and into the widget unchanged, so a wrong
    // ending below could only come from the step itself.
    QCOMPARE(run.widget()->btn1SkipValue(), skipValue);
    run.choose(0); // skips past the end
    run.next();
    QCOMPARE(run.home->currentState(), QStringLiteral("state6"));
    QCOMPARE(run.handedOver.size(), 1);
    // Only questions 0, 1 and 2 were answered. Those jumped over add no empty entries to the
    // package.
    QCOMPARE(run.handedOver.first().answers().size(), 3);
    QCOMPARE(run.home->skipArray().value(2), skipValue);
    QVERIFY(run.settled());
}

void TestSurveyHome::skipOnLastQuestion()
{
    ProjectFixture project = fiveQuestions();
    // A skip on the last question leads to 4 + 1 + 2 = 7 and has to end the response just as a
    // plain Next would.
    project.setSkip(4, 1, 2);
    Runner run(project);
    run.home->start()->tap();
    for (int index = 0; index < 5; ++index) {
        run.choose(1);
        run.next();
    }
    QCOMPARE(run.home->currentState(), QStringLiteral("state6"));
    // The question number is back at 0 once the response is finished, while the package already
    // holds all five answers.
    QCOMPARE(run.home->i(), 0);
    QCOMPARE(run.handedOver.first().answers().size(), 5);
}

void TestSurveyHome::backOnFirstQuestion_data()
{
    QTest::addColumn<QString>("projectType");
    QTest::addColumn<QString>("surveyType");
    // An audit shows its exit button all the time. A survey hides it, and the hidden taps on the
    // title reveal it only until a response begins.
    QTest::addColumn<bool>("exitShown");
    QTest::newRow("survey hides exit") << "survey"
                                       << "survey" << false;
    QTest::newRow("audit keeps exit") << "audit"
                                      << "audit" << true;
}

void TestSurveyHome::backOnFirstQuestion()
{
    QFETCH(QString, projectType);
    QFETCH(QString, surveyType);
    QFETCH(bool, exitShown);
    ProjectFixture project(7, projectType);
    project.question("mc", "One", ProjectFixture::choices({"A", "B"}));
    Runner run(project, surveyType);
    // Reveal the exit first on an ordinary project.
    for (int tap = 0; tap < 5; ++tap)
        run.home->surveyTitleBorderContainer()->tap();
    QVERIFY(run.home->exit()->isVisible());
    run.home->start()->tap();
    // Chosen but not confirmed with Next. Back from the first question abandons the response, so
    // nothing may be handed over.
    run.choose(0);
    run.back();
    QCOMPARE(run.home->currentState(), QStringLiteral("state1"));
    QVERIFY(run.home->startPage()->isVisible());
    QVERIFY(!run.home->currentWidget());
    QCOMPARE(run.home->exit()->isVisible(), exitShown);
    // The response timer belongs to a running response and must not go on ticking on the start
    // page.
    QVERIFY(!run.home->timer()->isActive());
    QVERIFY(run.handedOver.isEmpty());
}

void TestSurveyHome::changedEarlierAnswersKept()
{
    ProjectFixture project = fiveQuestions();
    project.setSkip(2, 0, 1);
    Runner run(project);
    run.home->start()->tap();
    // Answers "No" to questions 0 to 3. None of those options has a skip, so question 3 gets a
    // recorded answer before the path is changed to avoid it.
    for (int index = 0; index < 4; ++index) {
        run.choose(1);
        run.next();
    }
    QCOMPARE(run.home->i(), 4);
    run.back();
    run.back();
    QCOMPARE(run.home->i(), 2);
    run.choose(0); // now skips question 3
    run.next();
    QCOMPARE(run.home->i(), 4);
    run.choose(0);
    run.next();
    QCOMPARE(run.handedOver.size(), 1);
    const QList<AnswerData> answers = run.handedOver.first().answers();
    // Five and not four: going back and taking a path around question 3 does not remove the answer
    // it was given earlier.
    QCOMPARE(answers.size(), 5);
    QCOMPARE(answers.at(2).answerID, project.optionId(2, 0));
    QCOMPARE(answers.at(3).answerID, project.optionId(3, 1)); // kept from before
    QCOMPARE(answers.at(4).answerID, project.optionId(4, 0));
}

void TestSurveyHome::revisitRepeatsRecordedSkip()
{
    ProjectFixture project = fiveQuestions();
    // "No" on question 1 skips two, so Next leads to 1 + 1 + 2 = 4.
    project.setSkip(1, 1, 2);
    Runner run(project);
    run.home->start()->tap();
    run.choose(0);
    run.next();
    run.choose(1); // skips two
    run.next();
    QCOMPARE(run.home->i(), 4);
    run.back();
    QCOMPARE(run.home->i(), 1);
    // On a revisit the screen gives the recorded skip back to the widget. Without it, Next with no
    // new choice would lead to question 2 instead of 4.
    QVERIFY(run.widget()->skip());
    QCOMPARE(run.widget()->skipValue(), 2);
    run.next(); // no new choice
    QCOMPARE(run.home->i(), 4);
}

void TestSurveyHome::skipsClearedAtStart()
{
    ProjectFixture project = fiveQuestions();
    // "Yes" on question 0 leads to 0 + 1 + 2 = 3. The first Back then returns to 0 and the second
    // one leaves the response for the start page.
    project.setSkip(0, 0, 2);
    Runner run(project);
    run.home->start()->tap();
    run.choose(0);
    run.next();
    QCOMPARE(run.home->i(), 3);
    run.back();
    run.back();
    QCOMPARE(run.home->currentState(), QStringLiteral("state1"));
    run.home->start()->tap();
    // Skips, path and answers are cleared at Start and not when the response is abandoned. Left in
    // place, the last respondent's choices would show up as a revisit for the next one.
    QVERIFY(run.home->skipArray().isEmpty());
    QVERIFY(run.home->questionNumberArray().isEmpty());
    QVERIFY(run.home->answers().isEmpty());
    QVERIFY(!run.widget()->skip());
    // Skins for a chosen button end in "Selected", so this proves that question 0 opens with
    // nothing marked.
    QVERIFY(!run.widget()->bOne()->skin().endsWith("Selected"));
}

void TestSurveyHome::progressBar()
{
    ProjectFixture project = fiveQuestions();
    // "Yes" on question 1 leads to 1 + 1 + 2 = 4. With five questions a step of the bar is 100 / 5
    // = 20 percent.
    project.setSkip(1, 0, 2);
    Runner run(project);
    QVERIFY(!run.home->progress()->isVisible());
    run.home->start()->tap();
    QVERIFY(run.home->progress()->isVisible());
    QCOMPARE(run.home->progressPercent(), 0.0);
    run.choose(1);
    run.next();
    QCOMPARE(run.home->progressPercent(), 20.0);
    run.choose(0); // a skip moves the bar by one step only
    run.next();
    QCOMPARE(run.home->progressPercent(), 40.0);
    // The control counts in hundredths of a percent, so 40.0 percent is a value of 4000.
    QCOMPARE(run.home->progress()->value(), 4000);
    run.back();
    QCOMPARE(run.home->progressPercent(), 20.0);
    // No new choice is made: the recorded skip leads from question 1 to 4 again, so the choice
    // that follows answers the last question.
    run.next();
    run.choose(0);
    run.next();
    QCOMPARE(run.home->currentState(), QStringLiteral("state6"));
    // The bar goes back to zero when the response ends instead of staying at its last step.
    QCOMPARE(run.home->progressPercent(), 0.0);
}

// Pairs each keyword with the table row it must select and the widget class of that row. Row 13 is
// the fallback for unknown keywords and has no widget class.
void TestSurveyHome::keywordTable_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("widget");

    // Matching is by exact case, so "mc" is known while "MC" and "multiplechoice" are not. The
    // lower-case letters "fft" inside a longer keyword are enough for row 1, which is why "fftmcm"
    // gives row 1 although it ends like the multi-choice keyword "mcm". The words "date", "time"
    // and "dateAndTime" are settings passed to the date widget and are no keywords themselves.
    const QList<std::tuple<const char *, int, const char *>> rows = {
        {"multipleChoice", 1, "MultiChoiceOne"},
        {"Multiple Choice", 1, "MultiChoiceOne"},
        {"mc", 1, "MultiChoiceOne"},
        {"fft", 1, "MultiChoiceOne"},
        {"_fft", 1, "MultiChoiceOne"},
        {"x_fft_y", 1, "MultiChoiceOne"},
        {"fftmcm", 1, "MultiChoiceOne"},
        {"multipleChoiceService", 1, "MultiChoiceOne"},
        {"multipleChoiceMulti", 2, "MultiChoiceMulti"},
        {"mcm", 2, "MultiChoiceMulti"},
        {"freeText", 3, "FreeText"},
        {"ft", 3, "FreeText"},
        {"Free text", 3, "FreeText"},
        {"freeTextNHS", 3, "FreeText"},
        {"identifier", 3, "FreeText"},
        {"n", 3, "FreeText"},
        {"registerMobile", 3, "FreeText"},
        {"registerEmail", 3, "FreeText"},
        {"registerHouseNumber", 3, "FreeText"},
        {"registerPostCode", 3, "FreeText"},
        {"freeTextScore", 4, "FreeTextScore"},
        {"freeTextConfirm", 5, "FreeTextConfirm"},
        {"ftc", 5, "FreeTextConfirm"},
        {"elevenPoint", 6, "ElevenPointScale"},
        {"slider", 7, "Slider"},
        {"dropDownList", 8, "ListQuestionOne"},
        {"dropDownListService", 8, "ListQuestionOne"},
        {"dropDownListMulti", 9, "ListQuestionMulti"},
        {"information", 10, "InformationPage"},
        {"picture", 11, "PictureQuestion"},
        {"d", 12, "DateTime"},
        {"t", 12, "DateTime"},
        {"dt", 12, "DateTime"},
        {"FFT", 13, ""},
        {"date", 13, ""},
        {"time", 13, ""},
        {"dateAndTime", 13, ""},
        {"MC", 13, ""},
        {"", 13, ""},
        {"multiplechoice", 13, ""}};
    for (const auto &[keyword, row, widget] : rows)
        QTest::newRow(*keyword ? keyword : "(empty)")
            << QString::fromLatin1(keyword) << row << QString::fromLatin1(widget);
}

void TestSurveyHome::keywordTable()
{
    QFETCH(QString, keyword);
    QFETCH(int, row);
    QFETCH(QString, widget);
    // Any text gives a row, also an empty one, so the result can be read without checking for a
    // miss.
    const SurveyHomeDispatch::Row &found = SurveyHomeDispatch::rowFor(keyword);
    QCOMPARE(found.number, row);
    QCOMPARE(found.widgetClass, widget);
}

void TestSurveyHome::keywordsShownOnScreen_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("status");
    // Every question in these rows is stored with the status "rating". Only the keyword "_fft"
    // replaces it on the way to the widget, with "picture"; a keyword that merely contains the
    // same letters keeps what was stored.
    QTest::newRow("mc") << "mc"
                        << "state2"
                        << "rating";
    QTest::newRow("_fft shows pictures' status") << "_fft"
                                                 << "state2"
                                                 << "picture";
    QTest::newRow("x_fft_y") << "x_fft_y"
                             << "state2"
                             << "rating";
    QTest::newRow("FFT unknown") << "FFT"
                                 << "state8"
                                 << "";
    QTest::newRow("date unknown") << "date"
                                  << "state8"
                                  << "";
}

void TestSurveyHome::keywordsShownOnScreen()
{
    QFETCH(QString, keyword);
    QFETCH(QString, state);
    QFETCH(QString, status);
    ProjectFixture project;
    project.question(keyword, "Question", ProjectFixture::choices({"A", "B"}), true, "rating");
    Runner run(project);
    if (state == u"state8" && keyword != u"FFT" && keyword != u"date")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no widget for question type"));
    run.home->start()->tap();
    QCOMPARE(run.home->currentState(), state);
    QCOMPARE(run.home->questionType(), keyword);
    // The notice and a question widget exclude each other: state8 shows the notice with no widget,
    // state2 a widget without the notice.
    QCOMPARE(run.home->unsupportedNotice()->isVisible(), state == u"state8");
    if (state == u"state2") {
        QVERIFY(run.widget());
        QCOMPARE(run.widget()->status(), status);
        // The view address is the widget's class name followed by "View.qml", under the components
        // folder of the resources.
        QCOMPARE(run.home->currentWidgetView(),
                 QUrl("qrc:/Pollen/components/MultiChoiceOneView.qml"));
    } else {
        QVERIFY(!run.home->currentWidget());
        // An unknown question stops the response but does not finish it, so no package may appear.
        QVERIFY(run.handedOver.isEmpty());
    }
}

void TestSurveyHome::fftMarks()
{
    ProjectFixture project;
    // Both keywords show the same widget, yet only one containing "fft_" marks the recommendation
    // question as answered. "_fft" lacks the closing underscore and "x_fft_y" has it.
    project.question("_fft", "Would you recommend us?", ProjectFixture::choices({"Yes", "No"}));
    project.question("x_fft_y", "Again?", ProjectFixture::choices({"Yes", "No"}));
    project.question("mc", "Last", ProjectFixture::choices({"Yes", "No"}));
    Runner run(project);
    run.home->start()->tap();
    run.choose(0);
    run.next();
    QVERIFY(!run.home->fftCompleted()); // "_fft" has no "fft_"
    run.choose(0);
    run.next();
    QVERIFY(run.home->fftCompleted());
    // The second mark also needs a comment, and none was given in this response.
    QVERIFY(!run.home->fftAllCompleted());
    // A comment after it completes it; checked through the capture rules.
    StandIn comment;
    // The rule depends on the keyword alone, so a widget with nothing typed is enough. The plain
    // and the confirmed free text count as the comment, the scored one does not.
    QVERIFY(SurveyHomeCapture::capture(&comment, "freeText").completesFftComment);
    QVERIFY(SurveyHomeCapture::capture(&comment, "ftc").completesFftComment);
    QVERIFY(!SurveyHomeCapture::capture(&comment, "freeTextScore").completesFftComment);
    // Cleared at the next Start.
    run.back();
    run.back();
    run.back();
    run.home->start()->tap();
    QVERIFY(!run.home->fftCompleted());
}

void TestSurveyHome::answerSlots_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("filled");
    // A single option fills no button at all, so a choice needs at least two. At the other end the
    // widget has six buttons, and a seventh option is left out without an error.
    QTest::newRow("one option fills none") << 1 << 0;
    QTest::newRow("two") << 2 << 2;
    QTest::newRow("six") << 6 << 6;
    QTest::newRow("seven show six") << 7 << 6;
}

void TestSurveyHome::answerSlots()
{
    QFETCH(int, options);
    QFETCH(int, filled);
    QStringList labels;
    for (int k = 1; k <= options; ++k)
        labels.append(QStringLiteral("Option %1").arg(k));
    ProjectFixture project;
    project.question("mc", "Question", ProjectFixture::choices(labels));
    Runner run(project);
    run.home->start()->tap();
    MultiChoiceOne *widget = run.widget();
    QVERIFY(widget);
    for (int k = 0; k < MultiChoiceOne::slotCount; ++k) {
        // Buttons are named from 1 while options count from 0, so slot k is read through names
        // such as "btn1ID" for k = 0.
        const QByteArray prefix = "btn" + QByteArray::number(k + 1);
        const bool isFilled = k < filled;
        // An unused button has id 0 and an empty label, so a leftover value from another question
        // would be noticed.
        QCOMPARE(widget->property(prefix + "ID").toInt(), isFilled ? project.optionId(0, k) : 0);
        QCOMPARE(widget->property(prefix + "Label").toString(),
                 isFilled ? labels.at(k) : QString(""));
    }
    // The same rule with a limit of four: seven options give 4 slots, two give 2 and a single one
    // gives 0.
    QCOMPARE(SurveyHomeDispatch::filledSlots(run.home->projectPackage()->answerArray(), 4).size(),
             options < 2 ? 0 : qMin(options, 4));
}

void TestSurveyHome::singleChoiceInputs()
{
    ProjectFixture project;
    QList<ProjectFixture::Option> options = ProjectFixture::choices({"Good", "Poor"});
    options[0].score = QStringLiteral("100");
    options[0].tag = QStringLiteral("g");
    // Set on the second option only, so the check of btn2SkipValue() also proves that the values
    // are not shifted by one button.
    options[1].skipValue = 1;
    // The last two arguments make the question optional and give it the status "rating".
    project.question("mc", "How was it?", options, false, "rating");
    project.question("mc", "Next one", ProjectFixture::choices({"A", "B"}));
    Runner run(project);
    run.home->start()->tap();
    MultiChoiceOne *widget = run.widget();
    QCOMPARE(widget->qID(), project.questionId(0));
    QCOMPARE(widget->questionLabel(), QStringLiteral("How was it?"));
    QCOMPARE(widget->btn1Score(), QStringLiteral("100"));
    QCOMPARE(widget->btn1Tag(), QStringLiteral("g"));
    QCOMPARE(widget->btn2SkipValue(), 1);
    QCOMPARE(widget->nextLabel(), QStringLiteral("Next"));
    QCOMPARE(widget->backLabel(), QStringLiteral("Back"));
    QCOMPARE(widget->isRequired(), false);
    QCOMPARE(widget->status(), QStringLiteral("rating"));
    // The icon is looked up by the status and the option's score joined with a comma, here
    // "rating" and "100".
    QCOMPARE(widget->bOne()->iconCode(), QStringLiteral("rating,100"));
    QVERIFY(!widget->backSelected());
}

// Each row lists the inputs a keyword must fill, with their values, and the inputs it must leave
// untouched. The second list matters because the screen sets properties by name, and an input too
// many would otherwise go unnoticed.
void TestSurveyHome::otherRowInputs_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QVariantMap>("inputs");
    QTest::addColumn<QStringList>("absent");

    // The question (id 100, "Question", required) has three options, set in otherRowInputs().
    const auto row = [](qint32 id, const char *text, qint32 skipValue, const char *tag) {
        return QVariantMap{{"id", id}, {"text", text}, {"skipValue", skipValue}, {"tag", tag}};
    };
    // For a slider the tag holds its settings, split at the colons: "false:10:2:0.5" becomes
    // useColour "false", maximum 10, minimum 2 and snapInterval 0.5, in that order. The other rows
    // treat the same tag as plain text.
    const QVariantMap beta = row(1001, "Beta", 2, "false:10:2:0.5");
    // An option without text, there to show which lists keep it and which leave it out.
    const QVariantMap empty = row(1002, "", 0, "x");
    const QVariantMap alpha = row(1003, "Alpha", 1, "12");
    const auto withoutTag = [](QVariantMap item) {
        item.remove("tag");
        return item;
    };
    // The second label is an empty text that was set, not an input that was skipped. The StandIn
    // tells the two apart, so a row that dropped the empty option would fail here.
    const QVariantMap buttons{
        {"qID", 100},           {"questionLabel", "Question"}, {"btn1ID", 1001},
        {"btn1Label", "Beta"},  {"btn1SkipValue", 2},          {"btn2ID", 1002},
        {"btn2Label", ""},      {"btn2SkipValue", 0},          {"btn3ID", 1003},
        {"btn3Label", "Alpha"}, {"btn3SkipValue", 1},          {"backSelected", false}};
    // Widgets with one answer take the id of the first option only, so the other two options must
    // not appear.
    const QVariantMap text{
        {"qID", 100}, {"qText", "Question"}, {"aID", 1001}, {"backSelected", false}};
    // The same values as in the text rows but under other names: the scales use questionID and
    // answerID where the text widgets use qID and aID.
    const QVariantMap scale{{"questionID", 100},
                            {"questionText", "Question"},
                            {"answerID", 1001},
                            {"backSelected", false}};
    // Values from the second map replace those under the same name, which lets the register rows
    // start from the free text row and change only questionType.
    const auto plus = [](QVariantMap map, const QVariantMap &more) {
        map.insert(more);
        return map;
    };

    QTest::newRow("multipleChoiceMulti")
        << "multipleChoiceMulti"
        << plus(buttons, {{"nextLabel", "Next"}, {"backLabel", "Back"}, {"required", true}})
        << QStringList{"btn1Score", "btn1Tag", "skip", "skipValue", "status"};
    // The skip comes from the first option, "Beta", whose value is 2. It is known as soon as the
    // question opens, because a text question has no choice that could decide it.
    const QVariantMap freeText = plus(
        text, {{"questionType", "freeText"}, {"skip", true}, {"skipValue", 2}, {"required", true}});
    QTest::newRow("freeText") << "freeText" << freeText << QStringList{"setting"};
    QTest::newRow("registerMobile")
        << "registerMobile"
        << plus(freeText, {{"questionType", "registerMobile"}, {"setting", "number"}})
        << QStringList{};
    QTest::newRow("registerHouseNumber")
        << "registerHouseNumber"
        << plus(freeText, {{"questionType", "registerHouseNumber"}, {"setting", "number"}})
        << QStringList{};
    QTest::newRow("registerEmail")
        << "registerEmail"
        << plus(freeText, {{"questionType", "registerEmail"}, {"setting", "email"}})
        << QStringList{};
    QTest::newRow("registerPostCode")
        << "registerPostCode" << plus(freeText, {{"questionType", "registerPostCode"}})
        << QStringList{"setting"};
    // The scored text fills neither required nor a skip. The confirmed text in the next row
    // differs from it by required alone.
    QTest::newRow("freeTextScore")
        << "freeTextScore" << text << QStringList{"required", "skip", "setting"};
    QTest::newRow("ftc") << "ftc" << plus(text, {{"required", true}})
                         << QStringList{"skip", "setting"};
    // Takes nothing from the tag, although the first option carries a complete slider setting.
    QTest::newRow("elevenPoint") << "elevenPoint" << scale << QStringList{"useColour", "skip"};
    QTest::newRow("slider") << "slider"
                            << plus(scale, {{"useColour", "false"},
                                            {"maximum", 10.0},
                                            {"minimum", 2.0},
                                            {"snapInterval", 0.5}})
                            << QStringList{"skip"};
    const QVariantMap list{{"questionID", 100},
                           {"questionText", "Question"},
                           {"required", true},
                           {"backSelected", false}};
    // Keeps the stored order and the option without text, each entry with its id, text, skip value
    // and tag.
    QTest::newRow("dropDownList") << "dropDownList"
                                  << plus(list, {{"answers", QVariantList{beta, empty, alpha}}})
                                  << QStringList{"skip"};
    // Sorted by text, as text.
    QTest::newRow("dropDownListService")
        << "dropDownListService" << plus(list, {{"answers", QVariantList{empty, alpha, beta}}})
        << QStringList{"skip"};
    // Options without text left out; no tags.
    QTest::newRow("dropDownListMulti")
        << "dropDownListMulti"
        << plus(list, {{"answers", QVariantList{withoutTag(beta), withoutTag(alpha)}}})
        << QStringList{"skip"};
    // The labels of Next and Back are no inputs in this row. The screen writes them on the buttons
    // themselves after placing the widget, which the end of otherRowInputs() checks.
    QTest::newRow("picture") << "picture" << buttons
                             << QStringList{"btn1Score", "btn1Tag", "nextLabel",
                                            "required",  "skip",    "status"};
    QTest::newRow("d") << "d" << plus(text, {{"setting", "date"}}) << QStringList{"required"};
    QTest::newRow("t") << "t" << plus(text, {{"setting", "time"}}) << QStringList{};
    QTest::newRow("dt") << "dt" << plus(text, {{"setting", "dateAndTime"}}) << QStringList{};
}

void TestSurveyHome::otherRowInputs()
{
    QFETCH(QString, keyword);
    QFETCH(QVariantMap, inputs);
    QFETCH(QStringList, absent);
    ProjectFixture project;
    // Has to agree with the ids, texts, skips and tags written out in otherRowInputs_data(). The
    // score of 50 exists so that rows which must not pass a score have one they could pass by
    // mistake.
    QList<ProjectFixture::Option> options = {
        {"Beta", QStringLiteral("50"), 2, QStringLiteral("false:10:2:0.5"), 1001},
        {"", QString(), 0, QStringLiteral("x"), 1002},
        {"Alpha", QString(), 1, QStringLiteral("12"), 1003}};
    project.question(keyword, "Question", options, true, "rating");
    Runner run(project);
    QPointer<StandIn> standIn;
    // Ignores the class asked for, so every keyword gets the same recording widget whether or not
    // it has a real one. The QPointer turns null if the screen deletes the widget, which keeps a
    // later check from reading freed memory.
    run.home->widgetFactory = [&standIn](const QString &, QObject *parent) -> QuestionWidget * {
        return standIn = new StandIn(parent);
    };
    run.home->start()->tap();
    QVERIFY(standIn);
    QCOMPARE(run.home->currentState(), QStringLiteral("state2"));
    for (auto input = inputs.cbegin(); input != inputs.cend(); ++input)
        QCOMPARE(standIn->property(input.key().toLatin1()), input.value());
    QVERIFY(!standIn->property("backAnswerData").isValid()); // nothing recorded yet
    // An input the row does not fill keeps the value of a fresh widget.
    const StandIn fresh;
    for (const QString &name : absent)
        QVERIFY2(standIn->property(name.toLatin1()) == fresh.property(name.toLatin1()),
                 qPrintable(name));
    // Qt's setProperty() stores an undeclared name as a dynamic property instead of failing. An
    // empty list therefore proves that every name the row used exists on the widget, which would
    // catch a misspelt input.
    QVERIFY(standIn->dynamicPropertyNames().isEmpty());
    QCOMPARE(standIn->setUpRuns, 1);
    // The picture question's buttons and tiles once it is placed.
    const bool picture = keyword == u"picture";
    QCOMPARE(standIn->next()->text(), picture ? QStringLiteral("Next") : QString());
    QCOMPARE(standIn->back()->text(), picture ? QStringLiteral("Back") : QString());
    QCOMPARE(standIn->next()->isVisible(), !picture);
    QCOMPARE(standIn->four()->opacity(), picture ? 1.0 : 0.2);
}

void TestSurveyHome::optionalPassedRecordsZero()
{
    ProjectFixture project;
    project.question("mc", "Optional", ProjectFixture::choices({"A", "B"}), false);
    project.question("mc", "Second", ProjectFixture::choices({"A", "B"}));
    Runner run(project);
    run.home->start()->tap();
    // Next is there from the start because the question is optional; nothing has been chosen yet.
    QVERIFY(run.widget()->next()->isVisible());
    run.next();
    const AnswerData *answer = answerAt(run.home->answers(), 0);
    QVERIFY(answer);
    // Passing an optional question still records an entry, with answer id 0 and empty text and
    // tag. The slot is therefore not the same as one for a question that was never reached.
    QCOMPARE(*answer, AnswerData(project.questionId(0), 0, "", ""));
    QCOMPARE(run.home->skipArray().value(0), 0);
}

// Each row names the slot that capture() must return for a keyword, whether the skip is taken from
// the widget and whether the choice changes the service point.
void TestSurveyHome::captureTable_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<bool>("isList");
    QTest::addColumn<QList<AnswerData>>("answers");
    QTest::addColumn<bool>("skipFromWidget");
    QTest::addColumn<bool>("serviceRule");

    // The stand-in carries every output name (see captureTable()); each row reads its own.
    const AnswerData choice(100, 1001, "", "");
    // One entry per chosen id, in the order of the widget's array {3, 1} and not sorted. The list
    // below is the same with the other question name.
    const QList<AnswerData> chosen = {AnswerData(100, 3, "", ""), AnswerData(100, 1, "", "")};
    const QList<AnswerData> listed = {AnswerData(200, 3, "", ""), AnswerData(200, 1, "", "")};
    for (const char *keyword : {"multipleChoice", "mc", "fft", "Multiple Choice", "_fft"})
        QTest::newRow(keyword) << keyword << true << false << QList<AnswerData>{choice} << true
                               << false;
    // The last field is the tag, read from answerTag. For service keywords it names the point that
    // the response belongs to, which the last column marks.
    QTest::newRow("multipleChoiceService")
        << "multipleChoiceService" << true << false
        << QList<AnswerData>{AnswerData(100, 1001, "", "12")} << true << true;
    for (const char *keyword : {"multipleChoiceMulti", "mcm"})
        QTest::newRow(keyword) << keyword << true << true << chosen << true << false;
    // The third field is the typed text: "1,2" is recorded as "12" because commas are taken out.
    // It only happens to look like the service tag, which sits in the fourth field.
    for (const char *keyword : {"freeText", "identifier", "registerPostCode"})
        QTest::newRow(keyword) << keyword << true << false
                               << QList<AnswerData>{AnswerData(100, 1001, "12", "")} << true
                               << false;
    // These add the widget's aTag as the tag and take no skip, although the widget offers one.
    for (const char *keyword : {"freeTextScore", "freeTextConfirm", "ftc"})
        QTest::newRow(keyword) << keyword << true << false
                               << QList<AnswerData>{AnswerData(100, 1001, "12", "Positive")}
                               << false << false;
    // The value comes from answerText and not from the typing box, so "7" is expected even though
    // "1,2" has been typed.
    for (const char *keyword : {"elevenPoint", "slider"})
        QTest::newRow(keyword) << keyword << true << false
                               << QList<AnswerData>{AnswerData(200, 2001, "7", "")} << false
                               << false;
    QTest::newRow("dropDownList") << "dropDownList" << true << false
                                  << QList<AnswerData>{AnswerData(200, 2001, "", "")} << true
                                  << false;
    QTest::newRow("dropDownListService")
        << "dropDownListService" << true << false
        << QList<AnswerData>{AnswerData(200, 2001, "", "12")} << true << true;
    QTest::newRow("dropDownListMulti")
        << "dropDownListMulti" << true << true << listed << true << false;
    QTest::newRow("picture") << "picture" << true << false << QList<AnswerData>{choice} << true
                             << false;
    // An information page has nothing to record, so recorded is false and the slot holds no
    // answer.
    QTest::newRow("information") << "information" << false << false << QList<AnswerData>{} << false
                                 << false;
    for (const char *keyword : {"d", "t", "dt"})
        QTest::newRow(keyword) << keyword << true << false
                               << QList<AnswerData>{AnswerData(100, 1001, "7", "")} << false
                               << false;
}

void TestSurveyHome::captureTable()
{
    QFETCH(QString, keyword);
    QFETCH(bool, recorded);
    QFETCH(bool, isList);
    QFETCH(QList<AnswerData>, answers);
    QFETCH(bool, skipFromWidget);
    QFETCH(bool, serviceRule);
    StandIn widget;
    // All outputs are set at once, each name with a value of its own. A rule that reads the wrong
    // property then gives a wrong number and not just an empty one.
    const QVariantMap outputs{{"qID", 100},        {"aID", 1001},
                              {"questionID", 200}, {"answerID", 2001},
                              {"answerTag", "12"}, {"aTag", "Positive"},
                              {"answerText", "7"}, {"answerIDArray", QVariantList{3, 1}},
                              {"skip", true},      {"skipValue", 2}};
    for (auto output = outputs.cbegin(); output != outputs.cend(); ++output)
        widget.setProperty(output.key().toLatin1(), output.value());
    // The comma is there on purpose, to show that the typed text is cleaned for each kind of text
    // question.
    widget.typingBox()->type(QStringLiteral("1,2"));

    const SurveyHomeCapture::Capture captured = SurveyHomeCapture::capture(&widget, keyword);
    QCOMPARE(captured.recorded, recorded);
    if (isList) {
        // The kind of slot is checked before its content, since std::get would throw on the wrong
        // one. A multi-choice answer has to be a list even if only one option was chosen.
        QVERIFY(std::holds_alternative<QList<AnswerData>>(captured.slot));
        QCOMPARE(std::get<QList<AnswerData>>(captured.slot), answers);
    } else if (recorded) {
        QVERIFY(std::holds_alternative<AnswerData>(captured.slot));
        QCOMPARE(std::get<AnswerData>(captured.slot), answers.first());
    }
    QCOMPARE(captured.skipFromWidget, skipFromWidget);
    // The widget always offers a skip of 2. Where the rule does not take the skip from the widget,
    // the capture must report false and 0 and not pass that offer on.
    QCOMPARE(captured.skip, skipFromWidget);
    QCOMPARE(captured.skipValue, skipFromWidget ? 2 : 0);
    QCOMPARE(captured.serviceRule, serviceRule);
    if (serviceRule)
        QCOMPARE(captured.serviceTag, QStringLiteral("12"));
}

void TestSurveyHome::freeTextCapture_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("recorded");
    QTest::newRow("commas removed") << "freeText"
                                    << "12,5"
                                    << "125";
    QTest::newRow("several commas") << "ft"
                                    << "a, b, c"
                                    << "a b c";
    // Only the keyword "n" turns an empty entry into "0". Empty free text stays empty, as a row
    // below shows.
    QTest::newRow("n empty is 0") << "n"
                                  << ""
                                  << "0";
    QTest::newRow("n kept") << "n"
                            << "1,000"
                            << "1000";
    QTest::newRow("empty free text") << "freeText"
                                     << ""
                                     << "";
    // Shows the order of the two steps: the commas go first, which leaves nothing, and then the
    // empty text becomes "0". Testing for empty before the removal would record an empty text.
    QTest::newRow("only commas for n") << "n"
                                       << ",,"
                                       << "0";
}

void TestSurveyHome::freeTextCapture()
{
    QFETCH(QString, keyword);
    QFETCH(QString, typed);
    QFETCH(QString, recorded);
    ProjectFixture project;
    QList<ProjectFixture::Option> options = ProjectFixture::choices({"comment"});
    // The only option carries a skip of one, so any answer leads from question 0 to 0 + 1 + 1 = 2.
    options[0].skipValue = 1;
    project.question(keyword, "Tell us more", options);
    project.question("mc", "Skipped", ProjectFixture::choices({"A", "B"}));
    project.question("mc", "Last", ProjectFixture::choices({"A", "B"}));
    Runner run(project);
    QPointer<StandIn> standIn;
    // Replaces only the free text widget. The choices after it come from the real factory, so the
    // move to question 2 runs through real code.
    run.home->widgetFactory = [&standIn](const QString &widgetClass,
                                         QObject *parent) -> QuestionWidget * {
        if (widgetClass == u"FreeText")
            return standIn = new StandIn(parent);
        return QuestionWidgets::create(widgetClass, parent);
    };
    run.home->start()->tap();
    QVERIFY(standIn);
    QCOMPARE(run.home->currentState(), QStringLiteral("state2"));
    // The row's inputs reached the widget by name.
    QCOMPARE(standIn->property("qID").toInt(), project.questionId(0));
    QCOMPARE(standIn->property("qText").toString(), QStringLiteral("Tell us more"));
    QCOMPARE(standIn->property("aID").toInt(), project.optionId(0, 0));
    QCOMPARE(standIn->property("questionType").toString(), keyword);
    QCOMPARE(standIn->property("skip").toBool(), true);
    QCOMPARE(standIn->property("skipValue").toInt(), 1);
    // The numeric keyword asks for a number setting, while the others leave the property unset,
    // which reads as an empty text here.
    QCOMPARE(standIn->property("setting").toString(),
             keyword == u"n" ? QStringLiteral("number") : QString());
    standIn->typingBox()->type(typed);
    standIn->next()->tap();
    const AnswerData *answer = answerAt(run.home->answers(), 0);
    QVERIFY(answer);
    QCOMPARE(*answer, AnswerData(project.questionId(0), project.optionId(0, 0), recorded, ""));
    // The option's skip applies whatever was typed.
    QCOMPARE(run.home->i(), 2);
}

void TestSurveyHome::pictureRevisitThroughTheScreen()
{
    ProjectFixture project;
    project.question("picture", "Which is cleaner?",
                     ProjectFixture::choices({"Spotless", "Marked", "Dirty"}));
    // The skip belongs to the second picture, so tapping tile two leads to 0 + 1 + 1 = 2.
    project.setSkip(0, 1, 1);
    project.question("mc", "Skipped", ProjectFixture::choices({"A", "B"}));
    project.question("mc", "Last", ProjectFixture::choices({"A", "B"}));
    Runner run(project);
    run.home->start()->tap();
    auto *picture = qobject_cast<PictureQuestion *>(run.home->currentWidget());
    QVERIFY(picture);
    // Next appears only after a tile has been chosen, and the fourth tile stays hidden because the
    // question has three options.
    QVERIFY(!picture->next()->isVisible());
    QVERIFY(!picture->four()->isVisible());
    picture->two()->tap();
    picture->next()->tap();
    QCOMPARE(run.home->i(), 2); // the answer's skip of one
    run.back();

    // Placed before its set-up: the revisit keeps its dimmed tiles, its Next and its skip.
    picture = qobject_cast<PictureQuestion *>(run.home->currentWidget());
    QVERIFY(picture);
    // The chosen tile is at full strength and the others are dimmed, as the respondent left them.
    QCOMPARE(picture->one()->opacity(), 0.2);
    QCOMPARE(picture->two()->opacity(), 1.0);
    QCOMPARE(picture->two()->border(), PictureAnswer::chosenColour);
    QVERIFY(picture->next()->isVisible());
    QCOMPARE(picture->next()->text(), QStringLiteral("Next"));
    // No tile is tapped this time, so reaching question 2 again proves that the skip was restored
    // together with the picture.
    picture->next()->tap();
    QCOMPARE(run.home->i(), 2);
    const AnswerData *answer = answerAt(run.home->answers(), 0);
    QVERIFY(answer);
    QCOMPARE(*answer, AnswerData(project.questionId(0), project.optionId(0, 1), "", ""));
}

void TestSurveyHome::dateFromTheScreensClock()
{
    ProjectFixture project;
    project.question("dt", "When did you arrive?", ProjectFixture::choices({"datetime"}));
    project.question("mc", "Last", ProjectFixture::choices({"A", "B"}));
    Runner run(project);
    // Set before Start, because the widget takes its first value from the screen's clock when it
    // is shown. 1 March makes the order of day and month visible: "01-03-2015" is day first.
    run.now = QDateTime(QDate(2015, 3, 1), QTime(0, 20));
    run.home->start()->tap();
    auto *dateTime = qobject_cast<DateTime *>(run.home->currentWidget());
    QVERIFY(dateTime);
    QCOMPARE(dateTime->answerText(), QStringLiteral("01-03-2015 00:20"));
    // Pressing Next without touching the widget records the date and time it shows, in the text
    // field of the answer.
    dateTime->next()->tap();
    const AnswerData *answer = answerAt(run.home->answers(), 0);
    QVERIFY(answer);
    QCOMPARE(*answer,
             AnswerData(project.questionId(0), project.optionId(0, 0), "01-03-2015 00:20", ""));
}

void TestSurveyHome::informationPage()
{
    ProjectFixture project;
    project.question("mc", "First", ProjectFixture::choices({"A", "B"}));
    project.question("information", "About this survey",
                     ProjectFixture::choices({"Your answers are anonymous."}));
    project.question("mc", "Last", ProjectFixture::choices({"A", "B"}));
    Runner run(project);
    // Points to the page made last, and turns null when that page is deleted. The checks after
    // Back therefore look at a page that is alive.
    QPointer<StandIn> page;
    run.home->widgetFactory = [&page](const QString &widgetClass,
                                      QObject *parent) -> QuestionWidget * {
        if (widgetClass == u"InformationPage")
            return page = new StandIn(parent);
        return QuestionWidgets::create(widgetClass, parent);
    };
    run.home->start()->tap();
    run.choose(0);
    run.next();
    QVERIFY(page);
    QCOMPARE(run.home->currentWidget(), page.data());
    QCOMPARE(page->property("qID").toInt(), project.questionId(1));
    QCOMPARE(page->heading()->text(), QStringLiteral("About this survey"));
    // The detail text is the label of the question's first option, as an information page has no
    // answers to offer.
    QCOMPARE(page->detail()->text(), QStringLiteral("Your answers are anonymous."));
    QVERIFY(!page->backSelected());
    QVERIFY(!page->backAnswerData().isValid());

    page->next()->tap();
    QCOMPARE(run.home->i(), 2);
    // The slot exists but is empty. It keeps the answers lined up with the question numbers, and
    // the hand-over leaves it out: three questions give two answers in the package.
    QVERIFY(std::holds_alternative<std::monostate>(run.home->answers().value(1)));
    // The default of -1 tells a recorded skip of 0 from no record at all.
    QCOMPARE(run.home->skipArray().value(1, -1), 0);
    // Back from the question after it shows the page again.
    run.back();
    QCOMPARE(run.home->i(), 1);
    QVERIFY(page);
    QCOMPARE(run.home->currentWidget(), page.data());
    QCOMPARE(page->heading()->text(), QStringLiteral("About this survey"));
    QVERIFY(!page->backSelected()); // an information page is not told it is a revisit
    page->next()->tap();
    run.choose(1);
    run.next();
    QCOMPARE(run.handedOver.size(), 1);
    const QList<AnswerData> answers = run.handedOver.first().answers();
    QCOMPARE(answers.size(), 2);
    QCOMPARE(answers.at(0).questionID, project.questionId(0));
    QCOMPARE(answers.at(1).questionID, project.questionId(2));
    QVERIFY(run.settled());
}

void TestSurveyHome::freeTextWithoutOptionIsProjectError()
{
    ProjectFixture project;
    project.question("mc", "First", ProjectFixture::choices({"A", "B"}));
    // A text answer is recorded under the id of the question's first option, so a text question
    // without any option cannot be answered.
    project.question("freeText", "No option");
    Runner run(project);
    run.home->start()->tap();
    run.choose(0);
    // Has to come before the tap that logs the warning. It also makes the warning a requirement,
    // since QtTest fails a test whose announced message does not arrive.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("has no answer option"));
    run.next();
    // The fault shows only when the question is reached, so a response already under way is
    // dropped: its answers are cleared, nothing is handed over and the exit is shown to let staff
    // leave.
    QCOMPARE(run.home->currentState(), QStringLiteral("state1"));
    QCOMPARE(run.home->surveyTitle()->text(), QStringLiteral("Error"));
    QCOMPARE(run.home->welcomeText()->text(), SurveyHomeDispatch::projectErrorText);
    QCOMPARE(run.home->welcomeText()->text(),
             QStringLiteral("There is an issue with this project. Please exit, reload and try "
                            "again. If problems persist, contact your administrator."));
    QCOMPARE(run.home->titleColour(), QColor("#FF0000"));
    QVERIFY(run.home->exit()->isVisible());
    QVERIFY(!run.home->timer()->isActive());
    QVERIFY(run.home->answers().isEmpty());
    QVERIFY(run.handedOver.isEmpty());
    // The next init restores the project.
    run.home->init();
    QCOMPARE(run.home->surveyTitle()->text(), project.title);
    QCOMPARE(run.home->titleColour(), QColor("#0091C9"));
}

void TestSurveyHome::projectErrorOnFirstQuestion()
{
    ProjectFixture project;
    project.question("n", "No option");
    Runner run(project);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("has no answer option"));
    // The error arises while Start is still opening the first question. The response timer must be
    // off afterwards and the start page's screensaver timer on, as after any other return to that
    // page.
    run.home->start()->tap();
    QCOMPARE(run.home->currentState(), QStringLiteral("state1"));
    QCOMPARE(run.home->surveyTitle()->text(), QStringLiteral("Error"));
    QVERIFY(!run.home->timer()->isActive());
    QVERIFY(run.home->screensaverTimer()->isActive());
    QVERIFY(run.handedOver.isEmpty());
}

void TestSurveyHome::serviceChoiceAttributesResponse()
{
    ProjectFixture project;
    QList<ProjectFixture::Option> points = ProjectFixture::choices({"Ward 12", "Ward 14"});
    // The tags hold the service ids of the two wards as text. The set-up begins with id 5, so 12
    // can only come from this choice.
    points[0].tag = QStringLiteral("12");
    points[1].tag = QStringLiteral("14");
    project.question("multipleChoiceService", "Where were you seen?", points);
    project.question("mc", "How was it?", ProjectFixture::choices({"Good", "Poor"}));
    Runner run(project);
    QCOMPARE(run.setup->serviceID(), 5);
    run.home->start()->tap();
    run.choose(0);
    run.next();
    // The choice changes the shared set-up as soon as Next is pressed, not at the end of the
    // response.
    QCOMPARE(run.setup->serviceID(), 12);
    const AnswerData *answer = answerAt(run.home->answers(), 0);
    QVERIFY(answer);
    QCOMPARE(answer->answerTag, QStringLiteral("12"));

    // Abandoned with Back: the next Start restores the configured point.
    run.back();
    run.back();
    // Back does not undo the change. It is Start that restores the configured point, so an
    // abandoned response cannot pass its ward on to the next one.
    QCOMPARE(run.setup->serviceID(), 12);
    run.home->start()->tap();
    QCOMPARE(run.setup->serviceID(), 5);

    // Finished: the response goes to point 12 and the point is put back at the hand-over.
    run.choose(0);
    run.next();
    run.choose(0);
    run.next();
    QCOMPARE(run.handedOver.size(), 1);
    // The order inside the hand-over matters: the package takes the service id first and then the
    // set-up goes back to 5. The other way round, the response would be credited to the wrong
    // point.
    QCOMPARE(run.handedOver.first().responseData.serviceID, 12);
    QCOMPARE(run.setup->serviceID(), 5);
    QVERIFY(run.settled());
}

void TestSurveyHome::unsupportedNoticeReturnsToStart()
{
    ProjectFixture project;
    project.question("mc", "First", ProjectFixture::choices({"A", "B"}));
    project.question("FFT", "Unknown", ProjectFixture::choices({"A", "B"}));
    Runner run(project);
    run.home->start()->tap();
    run.choose(1);
    run.next();
    QCOMPARE(run.home->currentState(), QStringLiteral("state8"));
    // The timer keeps running while the notice is shown, unlike on the start page below.
    QVERIFY(run.home->timer()->isActive());
    run.home->unsupportedNotice()->tap();
    QCOMPARE(run.home->currentState(), QStringLiteral("state1"));
    QCOMPARE(run.home->progressPercent(), 0.0);
    QVERIFY(!run.home->timer()->isActive());
    QVERIFY(run.handedOver.isEmpty());
    // Answers stay until the next Start.
    QVERIFY(answerAt(run.home->answers(), 0));
}

void TestSurveyHome::uniqueIdForm()
{
    const QRegularExpression form(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    quint32 next = 0;
    // Each word gives eight hex digits. The first is a whole group, the second splits into 0000
    // and 0001, the third gives the fourth group and the start of the last, and the fourth gives
    // the rest: 32 digits and 4 hyphens make 36.
    const QList<quint32> words = {0x0123abcdu, 0x00000001u, 0xffffffffu, 0x89abcdefu};
    const QString id = SurveyHome::uniqueId([&] { return words.at(next++ % 4); });
    QCOMPARE(id, QStringLiteral("0123ABCD-0000-0001-FFFF-FFFF89ABCDEF"));
    QCOMPARE(id.size(), 36);
    QVERIFY(form.match(id).hasMatch());
    // A source of zeros must still give the full form, which fails if leading zeros are dropped.
    QVERIFY(form.match(SurveyHome::uniqueId([] { return 0u; })).hasMatch());
}

void TestSurveyHome::uniqueIdsDiffer()
{
    // Through the screen: every finished response gets its own id.
    ProjectFixture project;
    // A project without questions, so one tap on Start completes a response.
    Runner run(project);
    for (int response = 0; response < 40; ++response) {
        run.home->start()->tap();
        // The screen is disabled while it hands a response over, so Finish has to wait until the
        // send has failed.
        QVERIFY(run.settled());
        run.home->finish()->tap();
    }
    QSet<QString> ids;
    const QRegularExpression form(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    for (const PackageData &package : run.handedOver) {
        QVERIFY(form.match(package.uniqueID).hasMatch());
        ids.insert(package.uniqueID);
    }
    QCOMPARE(ids.size(), 40);
    QCOMPARE(run.home->numberCompletedInt(), 40);
    QCOMPARE(run.home->numberCompleted()->text(), QStringLiteral("40"));
    // And many more from the default random source.
    for (int index = 0; index < 20000; ++index)
        ids.insert(SurveyHome::uniqueId(run.home->randomSource));
    // 40 ids from responses and 20000 made directly. A set drops duplicates, so any repeat would
    // leave fewer than 20040.
    QCOMPARE(ids.size(), 20040);
}

void TestSurveyHome::timeStamps()
{
    ProjectFixture project;
    project.question("mc", "Only", ProjectFixture::choices({"A", "B"}));
    Runner run(project);
    // Two seconds before the year ends. The clock moves past midnight before the answer, so a
    // finish date built from the start date, or read too early, would show the wrong year.
    run.now = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58));
    run.home->start()->tap();
    run.now = QDateTime(QDate(2027, 1, 1), QTime(0, 1, 2));
    run.choose(0);
    run.next();
    QCOMPARE(run.home->startDate(), QStringLiteral("2026-12-31 23:59:58"));
    QCOMPARE(run.home->finishDate(), QStringLiteral("2027-01-01 00:01:02"));
    QCOMPARE(run.handedOver.first().responseData.finishDate, QStringLiteral("2027-01-01 00:01:02"));
    QCOMPARE(SurveyHome::timeStamp(QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9))),
             QStringLiteral("2026-03-04 07:08:09"));
}

void TestSurveyHome::keyboardDismissedOnPageChanges()
{
    ProjectFixture project = fiveQuestions();
    Runner run(project);
    Keyboard *keyboard = Keyboard::instance();
    // The keyboard is one object for the whole process, so its count includes earlier tests. Only
    // the change since the last reading means anything.
    int before = keyboard->dismissCount();
    run.home->start()->tap();
    QVERIFY(keyboard->dismissCount() > before);
    before = keyboard->dismissCount();
    run.choose(0);
    // Choosing an answer stays on the same page and must not dismiss the keyboard; Start, Next and
    // Back do.
    QCOMPARE(keyboard->dismissCount(), before);
    run.next();
    QVERIFY(keyboard->dismissCount() > before);
    before = keyboard->dismissCount();
    run.back();
    QVERIFY(keyboard->dismissCount() > before);
}

void TestSurveyHome::hiddenExit()
{
    ProjectFixture project;
    project.question("mc", "Only", ProjectFixture::choices({"A", "B"}));
    Runner run(project);
    for (int tap = 0; tap < 4; ++tap)
        run.home->surveyTitleBorderContainer()->tap();
    QVERIFY(!run.home->exit()->isVisible());
    run.home->surveyTitleBorderContainer()->tap();
    QVERIFY(run.home->exit()->isVisible());
    run.home->start()->tap();
    // Start sets the tap count back to 0. After that four taps must not be enough again, which
    // would fail if taps from before the response still counted.
    QCOMPARE(run.home->tapOut(), 0);
    run.back();
    QVERIFY(!run.home->exit()->isVisible());
    for (int tap = 0; tap < 4; ++tap)
        run.home->surveyTitleBorderContainer()->tap();
    QVERIFY(!run.home->exit()->isVisible());
    run.home->surveyTitleBorderContainer()->tap();
    QVERIFY(run.home->exit()->isVisible());
}

void TestSurveyHome::exitRaisesGotoSettings()
{
    ProjectFixture project(7, "audit");
    Runner run(project, "audit");
    // An audit shows the exit and its status panel without any hidden taps.
    QVERIFY(run.home->exit()->isVisible());
    QVERIFY(run.home->auditStatusPanel()->isVisible());
    // Started by hand, so the check below proves that leaving the screen stops it. A timer that
    // kept running would go on uploading behind the settings.
    run.home->uploadTimer()->start();
    QSignalSpy gotoSettings(run.home.get(), &SurveyHome::gotoSettings);
    run.home->exit()->tap();
    QCOMPARE(gotoSettings.count(), 1);
    QVERIFY(!run.home->uploadTimer()->isActive());
    QVERIFY(!run.home->timer()->isActive());
    QVERIFY(!run.home->screensaverTimer()->isActive());
}

void TestSurveyHome::finishPreparesUpdateCheck()
{
    ProjectFixture project;
    Runner run(project);
    // The parameters are prepared at Finish and not at init().
    QVERIFY(run.home->updateCheckParameters().isEmpty());
    run.home->start()->tap();
    QVERIFY(run.settled());
    run.home->finish()->tap();
    QCOMPARE(run.home->updateCheckParameters(),
             (FormParameters{{QStringLiteral("surveyID"), QStringLiteral("7")}}));
    // Sent once the start page shows (this host refuses it; the server's answers are tested
    // against the reference service).
    QCOMPARE(run.home->currentState(), QStringLiteral("state1"));
    // One request is out and not answered yet, which is why the results below can be raised by
    // hand.
    QCOMPARE(run.home->checkForUpdate()->pendingRequests(), 1);
    // A result saying "y" asks the shell to refresh the project; any other does not.
    QSignalSpy updateSurvey(run.home.get(), &SurveyHome::updateSurvey);
    // Emitting the signal directly goes around the service's own handling of a reply, so the flag
    // is set to match the text each time.
    run.home->checkForUpdate()->update = false;
    emit run.home->checkForUpdate()->result(QStringLiteral("<update>n</update>"));
    QCOMPARE(updateSurvey.count(), 0);
    run.home->checkForUpdate()->update = true;
    emit run.home->checkForUpdate()->result(QStringLiteral("<update>y</update>"));
    QCOMPARE(updateSurvey.count(), 1);
    // Preparing again does not listen twice.
    run.home->start()->tap();
    QVERIFY(run.settled());
    run.home->finish()->tap();
    run.home->checkForUpdate()->update = true;
    emit run.home->checkForUpdate()->result(QStringLiteral("<update>y</update>"));
    // One more than before. If preparing the check a second time connected the screen again, a
    // single result would be counted twice and this would be 3.
    QCOMPARE(updateSurvey.count(), 2);
}

void TestSurveyHome::updateCheckAgainstService()
{
    DevServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    ProjectFixture project(7, "survey");
    project.question("mc", "Only", ProjectFixture::choices({"A", "B"}));
    Runner run(project, "survey", &server);
    QSignalSpy updateSurvey(run.home.get(), &SurveyHome::updateSurvey);
    const QString path = UpdateProjectService::path;
    // One whole response up to the end page. Finish is left to the caller, because the check for
    // an update goes out there.
    auto respond = [&run] {
        run.home->start()->tap();
        run.choose(0);
        run.next();
        return run.settled();
    };
    // True at once when no check is out, so it also serves the steps where none is expected.
    auto checkDone = [&run] {
        return QTest::qWaitFor(
            [&run] { return run.home->checkForUpdate()->pendingRequests() == 0; }, 10000);
    };

    // Sent at Finish with the project's id; an unchanged project changes nothing.
    QVERIFY(server.requestsTo(path).isEmpty());
    QVERIFY(respond());
    run.home->finish()->tap();
    QVERIFY(checkDone());
    QCOMPARE(server.requestsTo(path).size(), 1);
    QCOMPARE(server.requestsTo(path).first().value("surveyID"), QStringLiteral("7"));
    QCOMPARE(updateSurvey.count(), 0);

    // Not again within five minutes of the last one.
    server.server().setProjectChanged(7, true);
    // 299 seconds after the first check, one second short of the limit. The project is already
    // marked as changed, so a request sent too early would also show up as a refresh.
    run.now = run.now.addSecs(4 * 60 + 59);
    QVERIFY(respond());
    run.home->finish()->tap();
    QVERIFY(checkDone());
    QCOMPARE(server.requestsTo(path).size(), 1);

    // Five minutes on: sent, and a "y" asks the shell for the refresh at once on the start page.
    run.now = run.now.addSecs(5 * 60);
    QVERIFY(respond());
    run.home->finish()->tap();
    QTRY_COMPARE(updateSurvey.count(), 1);
    QCOMPARE(server.requestsTo(path).size(), 2);

    // A "y" arriving after the next respondent started waits for the start page, so the project
    // they started with is the one they finish with.
    run.now = run.now.addSecs(5 * 60);
    QVERIFY(respond());
    run.home->finish()->tap();
    run.home->start()->tap();
    QVERIFY(checkDone());
    QCOMPARE(server.requestsTo(path).size(), 3);
    // Gives a refresh that should not happen a little time to arrive, so the unchanged count below
    // means something.
    QTest::qWait(20);
    QCOMPARE(updateSurvey.count(), 1);
    run.choose(0);
    run.next();
    QVERIFY(run.settled());
    QCOMPARE(updateSurvey.count(), 1);
    // Finish reaches the start page: now the refresh is asked for (no new check is due yet).
    run.home->finish()->tap();
    QTRY_COMPARE(updateSurvey.count(), 2);
    QCOMPARE(run.home->currentState(), QStringLiteral("state1"));
    QCOMPARE(server.requestsTo(path).size(), 3);

    // Any answer other than "y" changes nothing.
    server.server().setProjectChanged(7, false);
    // The answer "yes" begins with the right letter but is not exactly "y", so it must not cause a
    // refresh.
    server.server().setCannedAnswer(path, "<update>yes</update>", 200, "text/xml");
    run.now = run.now.addSecs(5 * 60);
    QVERIFY(respond());
    run.home->finish()->tap();
    QVERIFY(checkDone());
    QCOMPARE(server.requestsTo(path).size(), 4);
    QTest::qWait(20);
    QCOMPARE(updateSurvey.count(), 2);

    // A check still out is not sent again, however long ago it left.
    FaultRule slow;
    slow.kind = FaultRule::Kind::Delay;
    slow.path = path;
    slow.delayMs = 60000; // longer than the test: it is still out at the next Finish
    // The fifth check stays unanswered. Five minutes later the time limit alone would allow
    // another, so only the pending request can hold it back.
    server.addFault(slow);
    run.now = run.now.addSecs(5 * 60);
    QVERIFY(respond());
    run.home->finish()->tap();
    QCOMPARE(run.home->checkForUpdate()->pendingRequests(), 1);
    QTRY_COMPARE(server.requestsTo(path).size(), 5);
    run.now = run.now.addSecs(5 * 60);
    QVERIFY(respond());
    run.home->finish()->tap();
    QCOMPARE(run.home->checkForUpdate()->pendingRequests(), 1);
    QTest::qWait(50);
    QCOMPARE(server.requestsTo(path).size(), 5);
}

void TestSurveyHome::refusedSendIsStored()
{
    ProjectFixture project(7, "audit");
    project.question("mc", "Only", ProjectFixture::choices({"A", "B"}));
    Runner run(project, "audit");
    run.home->start()->tap();
    run.choose(1);
    run.next();
    QCOMPARE(run.home->currentState(), QStringLiteral("state6"));
    // Checked right after the last Next, before any event is handled, while the send is still out.
    QVERIFY(!run.home->isEnabled()); // disabled while the response is handed over
    QVERIFY(!run.home->finish()->isVisible() || !run.home->isEnabled());
    QVERIFY(run.settled());
    // The failed response is in the store exactly once and keeps the id and the answers it was
    // handed over with, so a later upload can be matched to it.
    QCOMPARE(SQLiteFunctions::getStoredRecords(QStringLiteral("pollen.db")), 1);
    const std::optional<PackageData> stored =
        SQLiteFunctions::uploadFromTable(QStringLiteral("pollen.db"));
    QVERIFY(stored);
    QCOMPARE(stored->uniqueID, run.handedOver.first().uniqueID);
    QCOMPARE(stored->answers(), run.handedOver.first().answers());
    // The screen lets go of its package once the store has it. From here the running upload timer
    // takes care of the retries.
    QVERIFY(!run.home->packageData());
    QVERIFY(!run.home->onlineStatusBool());
    QVERIFY(run.home->uploadTimer()->isActive());
    QVERIFY(run.home->amber()->isVisible());
    QVERIFY(!run.home->greenTick()->isVisible());
    QVERIFY(run.home->uploadStatus()->source().endsWith(QStringLiteral("/offline.svg")));
    // Finish hides the icon again and counts the response.
    run.home->finish()->tap();
    QVERIFY(!run.home->amber()->isVisible());
    QCOMPARE(run.home->currentState(), QStringLiteral("state1"));
    QCOMPARE(run.home->numberCompletedInt(), 1);
    // A retry tick tries again and fails again: still stored once.
    run.home->timerUpload();
    QTRY_VERIFY(!run.home->sendData()->loopUploadInFlight());
    QCOMPARE(SQLiteFunctions::getStoredRecords(QStringLiteral("pollen.db")), 1);
}

void TestSurveyHome::acceptedSendAndStoredUploads()
{
    DevServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    ProjectFixture project(7, "audit");
    project.question("mc", "Only", ProjectFixture::choices({"A", "B"}));
    Runner run(project, "audit", &server);
    // Lets an upload started during init() come to an end first, so the one at Start below is not
    // mixed up with it.
    QVERIFY(QTest::qWaitFor([&] { return !run.home->sendData()->loopUploadInFlight(); }));

    // One response stored from an earlier, failed send.
    PackageData earlier(QStringLiteral("AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE"),
                        ResponseData(5, 7, 3, "2026-03-03 10:00:00", "2026-03-03 10:01:00"),
                        {AnswerData(100, 1001, "", "")});
    SQLiteFunctions::saveToDB(earlier, QStringLiteral("pollen.db"));
    // The timer is started by hand, as a failed send would have left it, so the checks below show
    // that emptying the store stops it.
    run.home->uploadTimer()->start();

    // Start uploads it.
    run.home->start()->tap();
    QTRY_COMPARE(SQLiteFunctions::getStoredRecords(QStringLiteral("pollen.db")), 0);
    QTRY_VERIFY(!run.home->uploadTimer()->isActive());
    QVERIFY(run.home->onlineStatusBool());

    run.choose(0);
    run.next();
    QVERIFY(run.settled());
    QTRY_VERIFY(run.home->greenTick()->isVisible());
    QVERIFY(!run.home->amber()->isVisible());
    QCOMPARE(SQLiteFunctions::getStoredRecords(QStringLiteral("pollen.db")), 0);
    QVERIFY(!run.home->packageData());
    QVERIFY(run.home->uploadStatus()->source().endsWith(QStringLiteral("/online.svg")));
    const QList<ReceivedUpload> uploads = server.uploads();
    // The stored response arrives first, since Start sent it before the new one existed. Two
    // uploads in all also mean that neither was sent twice.
    QCOMPARE(uploads.size(), 2);
    QCOMPARE(uploads.at(0).value("uuid"), earlier.uniqueID);
    QCOMPARE(uploads.at(1).value("uuid"), run.handedOver.first().uniqueID);
    QCOMPARE(uploads.at(1).value("projectid"), QStringLiteral("7"));
}

// The start page's status icon shows the outcome of the last upload, also when that was an
// upload of a stored response alone, with no response just handed over.
void TestSurveyHome::uploadStatusFollowsStoredUploads()
{
    DevServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    ProjectFixture project(7);
    project.question("mc", "Only", ProjectFixture::choices({"A", "B"}));
    Runner run(project, "survey", &server);
    QVERIFY(QTest::qWaitFor([&] { return !run.home->sendData()->loopUploadInFlight(); }));
    // Nothing has been uploaded yet, and until something has, the status counts as offline.
    QVERIFY(!run.home->onlineStatusBool());

    const auto storeOne = [](const QString &uniqueID) {
        SQLiteFunctions::saveToDB(
            PackageData(uniqueID,
                        ResponseData(5, 7, 3, "2026-03-03 10:00:00", "2026-03-03 10:01:00"),
                        {AnswerData(100, 1001, "", "")}),
            QStringLiteral("pollen.db"));
    };
    // Runs one retry and waits for it to end, whatever its outcome; the caller then checks the
    // status.
    const auto upload = [&] {
        run.home->timerUpload();
        return QTest::qWaitFor([&] { return !run.home->sendData()->loopUploadInFlight(); });
    };
    // Compares the flag and the icon together, so one changing without the other fails.
    const auto showsOnline = [&](bool online) {
        return run.home->onlineStatusBool() == online &&
               run.home->uploadStatus()->source().endsWith(online ? u"/online.svg"
                                                                  : u"/offline.svg");
    };

    // Accepted: online, and the retry timer stops.
    storeOne(QStringLiteral("AAAAAAAA-0000-0000-0000-000000000001"));
    run.home->uploadTimer()->start();
    QVERIFY(upload());
    QTRY_COMPARE(SQLiteFunctions::getStoredRecords(QStringLiteral("pollen.db")), 0);
    QVERIFY(showsOnline(true));
    QVERIFY(!run.home->uploadTimer()->isActive());

    // Refused by an unreachable service: offline again, the response kept, the timer running.
    FaultRule down;
    down.path = server.settings().responsesEndpoint;
    down.status = 503;
    // The fault is used up by one request: the first retry gets the 503 and the next one reaches
    // the service normally.
    down.count = 1;
    server.addFault(down);
    storeOne(QStringLiteral("AAAAAAAA-0000-0000-0000-000000000002"));
    QVERIFY(upload());
    QTRY_VERIFY(showsOnline(false));
    QCOMPARE(SQLiteFunctions::getStoredRecords(QStringLiteral("pollen.db")), 1);
    QVERIFY(run.home->uploadTimer()->isActive());

    // The next tick reaches it: online.
    QVERIFY(upload());
    QTRY_VERIFY(showsOnline(true));
    QCOMPARE(SQLiteFunctions::getStoredRecords(QStringLiteral("pollen.db")), 0);
    QCOMPARE(run.home->currentState(), QStringLiteral("state1"));
    // No response was started in this test, so every change of the icon came from stored uploads.
    QVERIFY(run.handedOver.isEmpty());
}

// A server that answers one byte at a time never lets the inactivity time-out fire: the
// deadline ends the send, the screen comes back, and the response, stored before it went out,
// is still there.
void TestSurveyHome::sendToADrippingServerEndsStored()
{
    DevServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    ProjectFixture project(7, "audit");
    project.question("mc", "Only", ProjectFixture::choices({"A", "B"}));
    // The 300 ms time-out keeps the test short.
    Runner run(project, "audit", &server, 300);
    QVERIFY(QTest::qWaitFor([&] { return !run.home->sendData()->loopUploadInFlight(); }));
    FaultRule drip;
    drip.kind = FaultRule::Kind::Drip;
    drip.path = run.home->sendData()->endpoint().path();
    // A byte every 20 ms is well within the 300 ms, so each one restarts the wait for activity,
    // and only a limit on the whole send can end it.
    drip.delayMs = 20;
    server.addFault(drip);
    run.home->start()->tap();
    run.choose(0);
    run.next();
    QVERIFY(!run.home->isEnabled());
    // Read while the send is still out: the response is already stored, so closing the program at
    // this moment would not lose it.
    QCOMPARE(SQLiteFunctions::getStoredRecords(QStringLiteral("pollen.db")), 1);
    QVERIFY(run.settled());
    QVERIFY(run.home->amber()->isVisible());
    QVERIFY(run.home->uploadTimer()->isActive());
    QCOMPARE(SQLiteFunctions::uploadFromTable(QStringLiteral("pollen.db"))->uniqueID,
             run.handedOver.first().uniqueID);
}

void TestSurveyHome::refusedSendTheStoreCannotTakeIsStoredLater()
{
    DevServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    ProjectFixture project(7, "survey");
    project.question("mc", "Only", ProjectFixture::choices({"A", "B"}));
    Runner run(project, "survey", &server);
    ResponseUploader *uploader = run.home->sendData();
    QVERIFY(QTest::qWaitFor([&] { return !uploader->loopUploadInFlight(); }));
    const QString db = QStringLiteral("pollen.db");
    // The trigger makes SQLite reject each new row in the Response table, as a full disk would,
    // while reading still works.
    QVERIFY(StoreProbe::exec(db, "CREATE TRIGGER full BEFORE INSERT ON Response "
                                 "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"));

    // The live send fails and the store refuses the response: it is kept, not lost.
    server.failNext(uploader->endpoint().path(), 503);
    run.home->start()->tap();
    run.choose(0);
    run.next();
    QVERIFY(run.settled());
    // With the send refused and the store closed, the response waits in the uploader's memory. The
    // screen no longer holds it, and the timer has to run because nothing else would try again.
    QCOMPARE(uploader->pendingStores(), 1);
    QCOMPARE(SQLiteFunctions::getStoredRecords(db), 0);
    QVERIFY(!run.home->packageData());
    QVERIFY(run.home->uploadTimer()->isActive());
    run.home->finish()->tap();

    // The next response is accepted; the retries go on for the one still only in memory.
    run.home->start()->tap();
    run.choose(1);
    run.next();
    QVERIFY(run.settled());
    QTRY_VERIFY(!uploader->loopUploadInFlight() && uploader->liveSendsInFlight() == 0);
    // The accepted response leaves the other one waiting. Its success must not stop the timer, or
    // the first response would stay in memory with no further attempt.
    QCOMPARE(uploader->pendingStores(), 1);
    QVERIFY(run.home->uploadTimer()->isActive());
    QCOMPARE(server.uploads().size(), 1);
    run.home->finish()->tap();

    // Room again: the retry tick stores it and uploads it, once.
    QVERIFY(StoreProbe::exec(db, "DROP TRIGGER full;"));
    run.home->timerUpload();
    // Can be checked at once, because the waiting response is written to the store during the
    // call. Its upload follows later and is waited for below.
    QCOMPARE(uploader->pendingStores(), 0);
    QTRY_COMPARE(server.uploads().size(), 2);
    QTRY_VERIFY(!uploader->loopUploadInFlight());
    QCOMPARE(SQLiteFunctions::getStoredRecords(db), 0);
    QVERIFY(!run.home->uploadTimer()->isActive());
    const QList<ReceivedUpload> uploads = server.uploads();
    // The second response reached the server first, so the order is the reverse of the hand-overs.
    QCOMPARE(uploads.at(0).value("uuid"), run.handedOver.at(1).uniqueID);
    QCOMPARE(uploads.at(1).value("uuid"), run.handedOver.at(0).uniqueID);
    QVERIFY(!uploads.at(1).duplicate);
    // With the store and the memory empty, another tick has nothing to send and the count stays at
    // 2.
    run.home->timerUpload();
    QCOMPARE(server.uploads().size(), 2);
}

void TestSurveyHome::picturesDownloadedAtInit()
{
    DevServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    ProjectFixture project;
    project.question("picture", "Which one?", ProjectFixture::choices({"A", "B", "C"}));
    project.question("_fft", "Recommend?", ProjectFixture::choices({"Yes", "No"}));
    project.question("picture", "And this?", ProjectFixture::choices({"D", "E", "F"}));
    Runner run(project, "survey", &server);
    QStringList expected;
    // Only questions 0 and 2 are picture questions. The "_fft" question between them must not ask
    // for any picture, although its status is "picture".
    for (const int question : {0, 2})
        expected << QStringLiteral("/images/app/%1.png").arg(project.questionId(question));
    for (const int question : {0, 2})
        for (int option = 0; option < 3; ++option)
            expected
                << QStringLiteral("/images/app/%1.png").arg(project.optionId(question, option));
    const auto pictureRequests = [&server] {
        QStringList paths;
        for (const ReceivedRequest &request : server.server().requests())
            if (request.path.startsWith(u"/images/app/"))
                paths << request.path;
        return paths;
    };
    // Two question pictures and two times three option pictures make 8 requests.
    QTRY_COMPARE(pictureRequests().size(), 8);
    QStringList seen = pictureRequests();
    // Both lists are sorted because the order in which parallel requests arrive is not fixed.
    seen.sort();
    expected.sort();
    QCOMPARE(seen, expected);
    QVERIFY(run.home->imagesDownloaded());
    // Pictures the server does not have leave no file behind.
    QVERIFY(
        !QFile::exists(run.storage.filePath(QStringLiteral("%1.png").arg(project.questionId(0)))));
    // Every init downloads them again.
    run.home->init();
    // The server's log still holds the first 8 requests, so a second full round brings it to 16.
    QTRY_COMPARE(pictureRequests().size(), 16);
}

void TestSurveyHome::demographicPages()
{
    ProjectFixture project;
    project.question("mc", "Only", ProjectFixture::choices({"A", "B"}));
    Runner run(project);
    // Switched on after init(): the screen reads the shared set-up when the last question has been
    // answered.
    run.setup->setSurveyDemographics(QStringLiteral("yes"));
    QHash<QString, DemographicStandIn *> pages;
    int made = 0;
    // Replaces the four demographic pages, counts them as they are made and leaves the question
    // widgets to the real factory.
    run.home->widgetFactory = [&](const QString &widgetClass, QObject *parent) -> QuestionWidget * {
        if (QStringList{"Sex", "Age", "Ethnicity", "Disability"}.contains(widgetClass)) {
            ++made;
            return pages[widgetClass] = new DemographicStandIn(parent);
        }
        return QuestionWidgets::create(widgetClass, parent);
    };

    for (int respondent = 0; respondent < 2; ++respondent) {
        run.home->start()->tap();
        run.choose(0);
        run.next();
        QCOMPARE(run.home->currentState(), QStringLiteral("state3"));
        QCOMPARE(run.home->currentWidget(), pages.value("Sex"));
        QVERIFY(run.home->questionFrame()->isVisible());
        // The package is built only after the last demographic page, so at this point only the
        // earlier respondent's response is there.
        QVERIFY(run.handedOver.size() == respondent); // not built yet
        if (respondent == 0)
            pages["Sex"]->answer = QStringLiteral("Female");
        pages["Sex"]->next()->tap();
        QCOMPARE(run.home->currentState(), QStringLiteral("state4"));
        // The answer is reset as soon as it has been read. The page is used again, so without this
        // the next respondent would start with "Female".
        QCOMPARE(pages["Sex"]->answer, DemographicData::notAnswered);
        if (respondent == 0)
            pages["Age"]->answer = QStringLiteral("35 - 44");
        pages["Age"]->next()->tap();
        QCOMPARE(run.home->currentState(), QStringLiteral("state5"));
        // Left unanswered by both respondents, to show that a page can be passed without a choice
        // and is recorded as not answered.
        pages["Ethnicity"]->next()->tap();
        QCOMPARE(run.home->currentState(), QStringLiteral("state9"));
        if (respondent == 0)
            pages["Disability"]->answer = QStringLiteral("No");
        pages["Disability"]->next()->tap();
        QCOMPARE(run.home->currentState(), QStringLiteral("state6"));
        QCOMPARE(run.home->progressPercent(), 0.0);
        // No widget is current on the end page, yet the pages live on.
        QVERIFY(!run.home->currentWidget());
        QVERIFY(pages["Sex"]); // kept for the next respondent
        QVERIFY(run.settled());
        run.home->finish()->tap();
    }
    // Four pages for two respondents: they are made once and used again, and not eight times in
    // all.
    QCOMPARE(made, 4);
    QCOMPARE(run.handedOver.size(), 2);
    QCOMPARE(run.handedOver.at(0).demographicData,
             DemographicData("Female", "35 - 44", DemographicData::notAnswered, "No"));
    QCOMPARE(run.handedOver.at(0).answers().size(), 1);
    // The second respondent chose nothing, so the data equals a default one. Anything left from
    // the first would show here.
    QCOMPARE(run.handedOver.at(1).demographicData, DemographicData());
    // A stale tap on a page not on show does nothing.
    pages["Age"]->next()->tap();
    QCOMPARE(run.home->currentState(), QStringLiteral("state1"));
}

void TestSurveyHome::demographicsWithoutPagesEndsResponse()
{
    ProjectFixture project;
    project.question("mc", "Only", ProjectFixture::choices({"A", "B"}));
    Runner run(project);
    run.setup->setSurveyDemographics(QStringLiteral("yes"));
    // One page that cannot be made.
    run.home->widgetFactory = [](const QString &widgetClass, QObject *parent) -> QuestionWidget * {
        // A null page stands for one that could not be built.
        return widgetClass == u"Ethnicity" ? nullptr : QuestionWidgets::create(widgetClass, parent);
    };
    run.home->start()->tap();
    run.choose(0);
    // Announced before the tap on Next, which is when the pages are needed and the warning is
    // logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("demographic page"));
    run.next();
    QCOMPARE(run.home->currentState(), QStringLiteral("state6"));
    QCOMPARE(run.handedOver.size(), 1);
    // The response is finished and handed over without its demographic part, so the answers
    // already given are not lost.
    QVERIFY(!run.handedOver.first().demographicData);
}

// Runs the tests with a QCoreApplication, so no display is needed; timers and network replies
// still work through its event loop.
QTEST_GUILESS_MAIN(TestSurveyHome)
#include "tst_surveyhome.moc"
