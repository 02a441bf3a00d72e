// The survey screen running the list, scale and information questions with their real widgets:
// each is shown, answered, shown again with its answer on Back, and recorded on Next.
#include "components/ElevenPointScale.h"
#include "components/InformationPage.h"
#include "components/ListQuestionMulti.h"
#include "components/ListQuestionOne.h"
#include "components/MultiChoiceMulti.h"
#include "components/MultiChoiceOne.h"
#include "components/Slider.h"
#include "ProjectFixture.h"
#include "RefusedSettings.h"
#include "services/NetworkAccess.h"
#include "TempStorage.h"
#include "views/SurveyHome.h"

#include <memory>
#include <QTest>

namespace {

// The screen running one project from a fresh store; live sends go to a closed port and fail.
struct Survey
{
    // Members are destroyed in reverse order, so the home goes before the manager whose bare
    // pointer it was given, and the storage goes last. Keep that order when adding members.
    TempStorage storage;
    Settings settings;
    std::unique_ptr<QNetworkAccessManager> manager;
    std::unique_ptr<SurveyHome> home;
    SetupDataPtr setup;
    QList<PackageData> handedOver;

    // Leaves the run on the first question, with start already tapped.
    explicit Survey(const ProjectFixture &project)
    {
        settings = refusedSettings();
        // Shorter than the 10000 ms that settled() waits, so a send that hangs can time out before
        // the test gives up.
        settings.requestTimeoutMs = 5000;
        manager.reset(NetworkAccess::createManager(settings));
        project.save();
        setup = project.setupData();
        home = std::make_unique<SurveyHome>(manager.get(), settings);
        // Connected before init() so that no package is missed. The home is also the context
        // object, which ends the connection with it. The lambda keeps this object's address, so a
        // Survey must stay where it was built.
        QObject::connect(home.get(), &SurveyHome::responseHandedOver, home.get(),
                         [this](const PackageData &package) { handedOver.append(package); });
        home->setSetupData(setup);
        home->setDatabaseFileName(QStringLiteral("pollen.db"));
        home->setCurrentState(QStringLiteral("state1"));
        home->init();
        home->start()->tap();
    }

    template <typename Widget> Widget *widget() const
    {
        // Null when the current page is of another type or there is none, which lets a QVERIFY on
        // the result serve as the check of the page's type. Fetch the widget again after next() or
        // back(), as the current one may have changed.
        return qobject_cast<Widget *>(home->currentWidget());
    }
    QuestionWidget *page() const { return widget<QuestionWidget>(); }
    // Like back(), uses page() without a null check, so a question must be on screen.
    void next() const { page()->next()->tap(); }
    void back() const { page()->back()->tap(); }
    bool settled() const
    {
        // Gives up and returns false after ten seconds.
        return QTest::qWaitFor([this] { return home->isEnabled(); }, 10000);
    }
    // Callers pick the kind of answer with std::get, which throws when the slot holds another
    // kind, so a single answer where a list is expected fails the test.
    AnswerSlot recorded(int index) const { return home->answers().value(index); }
};

// A skip value of 0 means that Next goes to the following question. The tag stays null unless
// given.
ProjectFixture::Option option(const char *text, qint32 skipValue = 0, const char *tag = nullptr)
{
    return {QString::fromUtf8(text), QString(), skipValue, tag ? QString::fromUtf8(tag) : QString(),
            0};
}

// Builds an expected answer. The text carries a scale or slider value, the tag that of a chosen
// service.
AnswerData one(qint32 questionID, qint32 answerID, const QString &text = QStringLiteral(""),
               const QString &tag = QStringLiteral(""))
{
    return AnswerData(questionID, answerID, text, tag);
}

// The order of the ids matters, because lists are compared position by position.
QList<AnswerData> many(qint32 questionID, const QList<qint32> &ids)
{
    QList<AnswerData> result;
    for (qint32 id : ids)
        result.append(one(questionID, id));
    return result;
}

} // namespace

// No QML is loaded here: the tests tap the C++ widgets directly and read the home's index and
// answers. Each test builds its own Survey, so nothing needs resetting between them.
class TestSurveyQuestionTypes : public QObject
{
    Q_OBJECT

private slots:
    void walkThroughEveryType();
    void serviceListSortedAndAttributes();
    void listSkipsByChosenRows();
    void multiChoiceSkipGoesWithItsAnswer();
    void informationPageRecordsNothing();
};

// Goes forward through seven questions, back to the first and forward again, then sends, so each
// type is checked for recording its answer, restoring it and keeping it.
void TestSurveyQuestionTypes::walkThroughEveryType()
{
    ProjectFixture project;
    // question() returns the question's index, which later finds its ids and its recorded answer.
    const int choice =
        project.question("mcm", "Which did you use?",
                         {option("Car park"), option("Cafe"), option("Shop"), option("Pharmacy")});
    const int list = project.question("dropDownList", "Which ward?",
                                      {option("North"), option("South"), option("East")});
    // The blank option keeps its place in the project but gets no row, so rows 0, 1 and 2 stand
    // for options 0, 2 and 3.
    const int multi =
        project.question("dropDownListMulti", "What did you use?",
                         {option("Parking"), option(""), option("Cafe"), option("Shop")});
    const int scale = project.question("elevenPoint", "Recommend us?", {option("score")});
    const int slider = project.question("slider", "Pain?", {option("pain", 0, "true:10:0:0.5")});
    const int info = project.question("information", "Thank you so far",
                                      {option("A few more questions follow.")});
    const int last = project.question("mc", "Last one", ProjectFixture::choices({"Yes", "No"}));
    Survey run(project);

    // Multiple choice: the fourth, then the second answer.
    auto *facilities = run.widget<MultiChoiceMulti>();
    QVERIFY(facilities);
    // Four options leave the fifth button unused.
    QVERIFY(!facilities->bFive()->isVisible());
    facilities->bFour()->tap();
    facilities->bTwo()->tap();
    run.next();
    // List: one row.
    QVERIFY(run.widget<ListQuestionOne>());
    QCOMPARE(run.widget<ListQuestionOne>()->list()->labels(),
             (QStringList{"North", "South", "East"}));
    run.widget<ListQuestionOne>()->list()->tapRow(1);
    run.next();
    // Multi list: the row without text is not shown.
    auto *multiList = run.widget<ListQuestionMulti>();
    QVERIFY(multiList);
    QCOMPARE(multiList->list()->labels(), (QStringList{"Parking", "Cafe", "Shop"}));
    // Row 2 is "Shop", option 3, and is tapped before row 0 so that the order of tapping shows in
    // the record.
    multiList->list()->tapRow(2);
    multiList->list()->tapRow(0);
    run.next();
    // Scale.
    QVERIFY(run.widget<ElevenPointScale>());
    run.widget<ElevenPointScale>()->seven()->tap();
    run.next();
    // Slider.
    auto *pain = run.widget<Slider>();
    QVERIFY(pain);
    // A slider not yet moved is no answer, so Next stays hidden.
    QVERIFY(!pain->next()->isVisible());
    // The slider does not keep 3.6: the value recorded and shown again is 3.5.
    pain->slider()->move(3.6);
    run.next();
    // Information page, then the last question.
    QVERIFY(run.widget<InformationPage>());
    QCOMPARE(run.widget<InformationPage>()->heading()->text(), QStringLiteral("Thank you so far"));
    run.next();
    QVERIFY(run.widget<MultiChoiceOne>());
    QCOMPARE(run.home->i(), last);

    const auto q = [&project](int index) { return project.questionId(index); };
    const auto o = [&project](int index, int k) { return project.optionId(index, k); };
    // Answers are recorded in the order they were tapped, the fourth before the second, not in the
    // order shown.
    QCOMPARE(std::get<QList<AnswerData>>(run.recorded(choice)),
             many(q(choice), {o(choice, 3), o(choice, 1)}));
    QCOMPARE(std::get<AnswerData>(run.recorded(list)), one(q(list), o(list, 1)));
    QCOMPARE(std::get<QList<AnswerData>>(run.recorded(multi)),
             many(q(multi), {o(multi, 3), o(multi, 0)}));
    // A scale has one option, whose id is recorded each time; the choice itself is in the text,
    // here "7".
    QCOMPARE(std::get<AnswerData>(run.recorded(scale)), one(q(scale), o(scale, 0), "7"));
    QCOMPARE(std::get<AnswerData>(run.recorded(slider)), one(q(slider), o(slider, 0), "3.5"));
    // An empty slot, not an answer with empty text.
    QVERIFY(std::holds_alternative<std::monostate>(run.recorded(info)));

    // Back through every page: each shows its answer again, and Next at once keeps it.
    run.back();
    QVERIFY(run.widget<InformationPage>());
    run.back();
    QCOMPARE(run.widget<Slider>()->slider()->value(), 3.5);
    QCOMPARE(run.widget<Slider>()->answerText(), QStringLiteral("3.5"));
    QVERIFY(run.widget<Slider>()->next()->isVisible());
    run.back();
    QCOMPARE(run.widget<ElevenPointScale>()->seven()->skin(), ElevenPointScale::selectedSkin);
    run.back();
    // These are row numbers: 0 and 2 stand for options 0 and 3.
    QCOMPARE(run.widget<ListQuestionMulti>()->list()->selectedIndices(), (QList<int>{0, 2}));
    run.back();
    QCOMPARE(run.widget<ListQuestionOne>()->list()->selectedIndices(), QList<int>{1});
    run.back();
    QVERIFY(run.widget<MultiChoiceMulti>()->isChosen(1));
    QVERIFY(run.widget<MultiChoiceMulti>()->isChosen(3));
    // A restored answer counts as given, so Next shows without a new tap.
    QVERIFY(run.widget<MultiChoiceMulti>()->next()->isVisible());
    // Six steps lead from index 0 to the last question at index 6, with no page answered afresh.
    for (int step = 0; step < 6; ++step)
        run.next();
    QCOMPARE(run.home->i(), last);
    // The revisited multi list hands its rows back in list order.
    QCOMPARE(std::get<QList<AnswerData>>(run.recorded(multi)),
             many(q(multi), {o(multi, 0), o(multi, 3)}));
    QCOMPARE(std::get<AnswerData>(run.recorded(slider)), one(q(slider), o(slider, 0), "3.5"));

    run.widget<MultiChoiceOne>()->answerButton(0)->tap();
    run.next();
    // The whole run makes one package. Its eight answers are two from the multiple choice, one
    // from the list, two from the multi list and one each from the scale, the slider and the last
    // question.
    QCOMPARE(run.handedOver.size(), 1);
    // Information pages travel with no answer.
    QCOMPARE(run.handedOver.first().answers().size(), 8);
    // Lets the failing send finish before the Survey and its storage are destroyed.
    QVERIFY(run.settled());
}

void TestSurveyQuestionTypes::serviceListSortedAndAttributes()
{
    ProjectFixture project;
    // The options are given out of order, with "A ward" twice under different tags, to show both
    // the sorting and what happens to equal texts.
    project.question("dropDownListService", "Which service?",
                     {option("b clinic", 0, "7"), option("A ward", 0, "12"),
                      option("B clinic", 0, "9"), option("10 Main St", 0, "5"),
                      option("A ward", 0, "13")});
    project.question("mc", "Last", ProjectFixture::choices({"Yes", "No"}));
    Survey run(project);
    auto *widget = run.widget<ListQuestionOne>();
    QVERIFY(widget);
    // Sorted as text (digits before capitals before small letters); equal texts keep their order.
    QCOMPARE(widget->list()->labels(),
             (QStringList{"10 Main St", "A ward", "A ward", "B clinic", "b clinic"}));
    // The two "A ward" rows are 1 and 2. Tag 13 in row 2 shows that 12, given first, stayed first.
    QCOMPARE(widget->rows().at(2).tag, QStringLiteral("13"));
    widget->list()->tapRow(1);
    run.next();
    // The answer carries the tag as well as the option id, which tells the two equal texts apart.
    QCOMPARE(std::get<AnswerData>(run.recorded(0)),
             one(project.questionId(0), project.optionId(0, 1), "", "12"));
    // Choosing a service also changes the shared setup: the tag "12" becomes the number 12.
    QCOMPARE(run.setup->serviceID(), 12);
}

void TestSurveyQuestionTypes::listSkipsByChosenRows()
{
    ProjectFixture project;
    project.question("dropDownListMulti", "Which apply?",
                     {option("Skips two", 2), option("Skips three", 3), option("No skip")});
    project.question("mc", "Skipped", ProjectFixture::choices({"Yes", "No"}));
    project.question("mc", "Skipped too", ProjectFixture::choices({"Yes", "No"}));
    project.question("mc", "Reached", ProjectFixture::choices({"Yes", "No"}));
    Survey run(project);
    auto *widget = run.widget<ListQuestionMulti>();
    // Chooses the row that skips three, then the one that skips two.
    widget->list()->tapRow(1);
    widget->list()->tapRow(0);
    run.next();
    // Next moves on by one plus the skip: 0 + 1 + 2 = 3. The two skips are not added together,
    // which would point to index 6, beyond the last question.
    QCOMPARE(run.home->i(), 3);
    QCOMPARE(run.home->skipArray().value(0), 2);
    // Back lands on the list again, which starts without a skip until a new choice.
    run.back();
    // Back undoes the whole jump from 3 to 0 instead of stopping at a skipped question.
    QCOMPARE(run.home->i(), 0);
    run.next();
    // With no row tapped on this visit the skip is 0, so Next goes from 0 to 1.
    QCOMPARE(run.home->i(), 1);
}

void TestSurveyQuestionTypes::multiChoiceSkipGoesWithItsAnswer()
{
    ProjectFixture project;
    // Options one and three skip by different amounts, so the index reached tells which skip was
    // used.
    project.question("multipleChoiceMulti", "Which apply?",
                     {option("Skips two", 2), option("No skip"), option("Skips one", 1)});
    project.question("mc", "Skipped", ProjectFixture::choices({"Yes", "No"}));
    project.question("mc", "Skipped too", ProjectFixture::choices({"Yes", "No"}));
    project.question("mc", "Reached", ProjectFixture::choices({"Yes", "No"}));
    Survey run(project);
    auto *widget = run.widget<MultiChoiceMulti>();
    widget->bOne()->tap();
    widget->bThree()->tap();
    widget->bThree()->tap(); // off again: the skip of answer one, still chosen, applies
    run.next();
    // 0 + 1 + 2 = 3; the skip of 1 from the answer switched off would have led to 2.
    QCOMPARE(run.home->i(), 3);
    QCOMPARE(run.home->skipArray().value(0), 2);
    run.back();
    // The revisit starts without a skip; switching answer one off leaves nothing to skip.
    widget = run.widget<MultiChoiceMulti>();
    QVERIFY(widget->isChosen(0));
    // Answer two goes on before answer one goes off, so one answer is always chosen and Next can
    // be used.
    widget->bTwo()->tap();
    widget->bOne()->tap();
    run.next();
    // Answer two has no skip, so Next goes just one step, and the record holds that answer alone.
    QCOMPARE(run.home->i(), 1);
    QCOMPARE(std::get<QList<AnswerData>>(run.recorded(0)),
             many(project.questionId(0), {project.optionId(0, 1)}));
}

void TestSurveyQuestionTypes::informationPageRecordsNothing()
{
    ProjectFixture project;
    project.question("information", "Welcome", {option("Please read this first.")});
    project.question("elevenPoint", "Score?", {option("score")});
    Survey run(project);
    auto *page = run.widget<InformationPage>();
    QVERIFY(page);
    QCOMPARE(page->detail()->text(), QStringLiteral("Please read this first."));
    // There is nothing to answer, so Next shows at once. Back shows too, even on the first
    // question.
    QVERIFY(page->next()->isVisible());
    QVERIFY(page->back()->isVisible());
    QCOMPARE(page->next()->text(), QStringLiteral("Next"));
    run.next();
    QVERIFY(std::holds_alternative<std::monostate>(run.recorded(0)));
    // The fallback of -1 tells a skip recorded as 0 from no entry at all.
    QCOMPARE(run.home->skipArray().value(0, -1), 0);
    // Back steps from index 1 to the information page although no answer was recorded for it.
    run.back();
    QCOMPARE(run.widget<InformationPage>()->heading()->text(), QStringLiteral("Welcome"));
}

QTEST_MAIN(TestSurveyQuestionTypes)
#include "tst_surveyquestiontypes.moc"
