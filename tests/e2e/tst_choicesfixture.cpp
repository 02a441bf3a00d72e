// The reference service's "Choices, lists and scales" project, fetched over HTTPS into a fresh
// store and answered on the survey screen with its real widgets, reaches the service whole.
#include "components/ElevenPointScale.h"
#include "components/InformationPage.h"
#include "components/ListQuestionMulti.h"
#include "components/ListQuestionOne.h"
#include "components/MultiChoiceMulti.h"
#include "components/Slider.h"
#include "DevServerFixture.h"
#include "services/NetworkAccess.h"
#include "TempStorage.h"
#include "views/SurveyHome.h"

#include <memory>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Plays one whole survey through the user interface and compares the single upload with the
// choices made. The demo projects are first fetched from the test server into a temporary store,
// from which the survey screen loads its questions. Each step then fetches the current page as the
// expected widget type, operates it and taps on to the next. The order matters throughout, because
// the expected answers are listed in the order in which they were chosen.
class TestChoicesFixture : public QObject
{
    Q_OBJECT

private slots:
    void projectRunsToTheService();

private:
    // Looks up the current page anew on each call, since tapping next changes it. A page of
    // another type gives null and a warning with the position; the caller has to check for null
    // before using it.
    template <typename Widget> Widget *page(SurveyHome &home)
    {
        auto *widget = qobject_cast<Widget *>(home.currentWidget());
        if (!widget)
            qWarning() << "page" << home.i() << "is not a" << Widget::staticMetaObject.className();
        return widget;
    }
};

void TestChoicesFixture::projectRunsToTheService()
{
    DevServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    TempStorage storage;
    // Declared before the survey screen and so destroyed after it, as the screen keeps using this
    // manager for its upload.
    std::unique_ptr<SecureNetworkAccessManager> manager(server.createManager(nullptr, 10000));
    const QString db = QStringLiteral("pollen.db");
    QVERIFY(server.storeDemoProjects(db));

    auto setup = SetupDataPtr::create();
    setup->setUserID(101);
    setup->setCollectorID(501);
    // The response starts out belonging to service 4; the department question changes that later.
    setup->setServiceID(4);
    setup->setSurveyID(210);
    setup->setSurveyType(QStringLiteral("survey"));
    setup->setDeviceType(QStringLiteral("Tablet"));
    SurveyHome home(manager.get(), server.settings(10000));
    home.setSetupData(setup);
    home.setDatabaseFileName(db);
    home.setCurrentState(QStringLiteral("state1"));
    home.init();
    home.start()->tap();

    QVERIFY(page<InformationPage>(home));
    QCOMPARE(page<InformationPage>(home)->heading()->text(),
             QStringLiteral("Choices, lists and scales"));
    page<InformationPage>(home)->next()->tap();

    auto *facilities = page<MultiChoiceMulti>(home);
    QVERIFY(facilities);
    // Five options are in use: the fifth button shows and the sixth stays hidden.
    QVERIFY(facilities->bFive()->isVisible());
    QVERIFY(!facilities->bSix()->isVisible());
    facilities->bOne()->tap();
    facilities->bThree()->tap();
    facilities->next()->tap();

    auto *better = page<ListQuestionMulti>(home);
    QVERIFY(better);
    QCOMPARE(better->list()->count(), 10); // the option without text is left out
    // The lower row is tapped first on purpose, to show that answers keep the order of tapping.
    // Rows are not ids: row 3 is answer 210305 and row 0 is 210301.
    better->list()->tapRow(3);
    better->list()->tapRow(0);
    better->next()->tap();

    auto *ward = page<ListQuestionOne>(home);
    QVERIFY(ward);
    ward->list()->tapRow(6);
    QCOMPARE(ward->list()->labels().at(6), QStringLiteral("Ward 7 - Cardiology"));
    ward->next()->tap();

    auto *department = page<ListQuestionOne>(home);
    // Two list questions follow each other with the same widget type. Comparing the pointers
    // proves that the screen has really moved on.
    QVERIFY(department && department != ward);
    QCOMPARE(department->list()->labels(),
             (QStringList{"Children's Ward", "Day Surgery", "Emergency Department", "Outpatients",
                          "Pharmacy"}));
    // Row 4 is "Pharmacy", sent as answer 210501: the labels are in alphabetical order, not in the
    // order of their ids.
    department->list()->tapRow(4);
    department->next()->tap();
    QCOMPARE(setup->serviceID(), 12); // the response now belongs to the pharmacy

    auto *recommend = page<ElevenPointScale>(home);
    QVERIFY(recommend);
    recommend->nine()->tap();
    recommend->next()->tap();

    auto *pain = page<Slider>(home);
    QVERIFY(pain);
    // This scale rounds to whole numbers, so 6.2 is sent as "6". The next one goes in halves, and
    // 2.4 becomes "2.5".
    pain->slider()->move(6.2);
    QCOMPARE(pain->labelColour(), Slider::amber);
    pain->next()->tap();

    auto *hours = page<Slider>(home);
    QVERIFY(hours && hours != pain);
    QVERIFY(hours->darkValueText());
    hours->slider()->move(2.4);
    hours->next()->tap();

    QVERIFY(page<InformationPage>(home));
    page<InformationPage>(home)->next()->tap();
    QCOMPARE(home.currentState(), QStringLiteral("state6"));

    // The upload runs in the background after the last page, so it is awaited for up to 20
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(server.uploads().size(), 1, 20000);
    const ReceivedUpload upload = server.uploads().first();
    QCOMPARE(upload.value("projectid"), QStringLiteral("210"));
    // The upload carries the service chosen in the department question, 12, and not the 4 it
    // started with.
    QCOMPARE(upload.value("pointid"), QStringLiteral("12"));
    const QJsonArray sent = QJsonDocument::fromJson(upload.value("responses").toUtf8()).array();
    QList<QPair<int, QString>> answers;
    for (const QJsonValue &answer : sent)
        answers.append({answer.toObject().value("answer_id").toInt(),
                        answer.toObject().value("text").toString()});
    // Choices in the order made; nothing for the information pages.
    const QList<QPair<int, QString>> expected = {{210201, ""},  {210203, ""},  {210305, ""},
                                                 {210301, ""},  {210407, ""},  {210501, ""},
                                                 {210601, "9"}, {210701, "6"}, {210801, "2.5"}};
    QCOMPARE(answers, expected);
    QTRY_VERIFY(home.isEnabled());
}

// Real widgets need a full application object, unlike the server tests that run without a GUI.
QTEST_MAIN(TestChoicesFixture)
#include "tst_choicesfixture.moc"
