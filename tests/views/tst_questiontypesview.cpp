// The multiple-choice, list, scale, slider and information pages as the survey screen draws
// them: loaded offscreen, answered by taps on the drawn items, at the common screen sizes.
// Screenshots go to <build dir>/screenshots/<size>/question-<type>.png.
#include "components/ElevenPointScale.h"
#include "components/ListQuestionMulti.h"
#include "components/MultiChoiceMulti.h"
#include "components/Slider.h"
#include "ProjectFixture.h"
#include "QmlWarnings.h"
#include "RefusedSettings.h"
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

// Walks a respondent through a survey holding one question of each type drawn here, once per
// screen size. A project is built in memory, saved to temporary storage and opened by a
// SurveyHome, whose view is then loaded in a window. Taps go in through the drawn items, while
// answers are read from the current question widget, so the path between the two is tested both
// ways. The pages come in the order everyType() adds them, and the test must follow that order.
Q_IMPORT_QML_PLUGIN(PollenPlugin)

namespace {

// The tag goes to the first option only, so texts must not be empty when one is given. Leaving the
// argument out gives a null string, which keeps the options as they were made.
QList<ProjectFixture::Option> options(const QStringList &texts, const QString &tag = QString())
{
    QList<ProjectFixture::Option> result = ProjectFixture::choices(texts);
    if (!tag.isNull())
        result.first().tag = tag;
    return result;
}

// One question of every type drawn here, in the order a respondent meets them.
ProjectFixture everyType()
{
    ProjectFixture project;
    // The order matters to the test, which expects the pages in this sequence and compares answer
    // ids from the second question (1012) and the third (1021 and 1022).
    project.question("mcm", "Which of our services did you use today? Choose all that apply.",
                     options({"Outpatient clinic", "Pharmacy", "Blood tests", "X-ray"}));
    project.question("dropDownList", "Which ward were you on?",
                     options({"Ash ward", "Beech ward", "Cedar ward", "Maple ward", "Oak ward"}));
    QStringList reasons;
    // Every third reason is long, starting with the first: 1, 4, 7 and so on up to 19. Row 0 is
    // therefore long and row 1 short, which the height comparison in the test relies on.
    for (int k = 1; k <= 20; ++k)
        reasons.append(k % 3 == 1 ? QStringLiteral("Reason %1: the waiting area was comfortable, "
                                                   "clean and quiet, and staff kept us informed "
                                                   "about how long the wait would be")
                                        .arg(k)
                                  : QStringLiteral("Reason %1").arg(k));
    project.question("dropDownListMulti", "What made your visit a good one?", options(reasons));
    project.question("elevenPoint", "How likely are you to recommend us to friends and family?",
                     options({"score"}));
    project.question("slider", "How would you rate your pain right now?",
                     options({"pain"}, QStringLiteral("true:10:0:0.5")));
    project.question("information", "Almost done",
                     options({"The last questions are about you. You may skip any of them, and "
                              "your answers cannot be linked to your name."}));
    return project;
}

} // namespace

class TestQuestionTypesView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void respondentAnswersEveryType_data();
    void respondentAnswersEveryType();

private:
    bool load(const ProjectFixture &project, QSize size);
    QQuickItem *item(const QString &name) const;
    bool tap(const QString &name, qreal xFraction = 0.5);
    void expectTouchSize(const QStringList &names) const;
    bool shoot(const QString &name) const;

    // Each member is used by the ones after it: the home gets a bare pointer to the manager, and
    // the view one to the home. They are made in this order and must go in the reverse.
    std::unique_ptr<TempStorage> m_storage;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::unique_ptr<SurveyHome> m_home;
    std::unique_ptr<ViewHarness> m_view;
};

void TestQuestionTypesView::init()
{
    failOnQmlWarnings();
    // Fresh storage for each size, in place before load() saves the project, so that no row sees
    // what another one stored.
    m_storage = std::make_unique<TempStorage>();
}

void TestQuestionTypesView::cleanup()
{
    // The view goes first because its QML still refers to the home, and the storage last, when
    // nothing is left that could use it.
    m_view.reset();
    m_home.reset();
    m_manager.reset();
    m_storage.reset();
}

bool TestQuestionTypesView::load(const ProjectFixture &project, QSize size)
{
    // The project is saved before the home is made, so it is there to be read when init() runs.
    project.save();
    const Settings settings = refusedSettings();
    m_manager.reset(NetworkAccess::createManager(settings));
    m_home = std::make_unique<SurveyHome>(m_manager.get(), settings);
    // The home is told its set-up and its state before init(), and the view is loaded only after
    // that, so it finds the screen ready.
    m_home->setSetupData(project.setupData());
    m_home->setCurrentState(QStringLiteral("state1"));
    m_home->init();

    m_view = std::make_unique<ViewHarness>(size);
    return m_view->load(QStringLiteral("views/SurveyHomeView.qml"),
                        {{QStringLiteral("screen"), QVariant::fromValue(m_home.get())}});
}

QQuickItem *TestQuestionTypesView::item(const QString &name) const
{
    return m_view->item(name);
}

// The fraction runs across the item's width, with 0 at the left edge and 1 at the right; the
// height is always the middle. The default taps the centre, and the slider uses another value to
// pick a point on its track.
bool TestQuestionTypesView::tap(const QString &name, qreal xFraction)
{
    return m_view->tap(name, QPointF(xFraction, 0.5));
}

// Checks that each named item is visible, at least 48 by 48 and wholly inside the window. A failed
// check ends this helper at that name, leaving later names unchecked; the test is marked as
// failed, but its function carries on.
void TestQuestionTypesView::expectTouchSize(const QStringList &names) const
{
    const QRectF window(QPointF(0, 0), m_view->window().size());
    for (const QString &name : names) {
        QQuickItem *target = item(name);
        QVERIFY2(target && target->isVisible(), qPrintable(name));
        const QRectF box = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
        QVERIFY2(box.height() >= 48 && box.width() >= 48, qPrintable(name));
        QVERIFY2(window.contains(box), qPrintable(name + QStringLiteral(" is inside the window")));
    }
}

bool TestQuestionTypesView::shoot(const QString &name) const
{
    return m_view->screenshot(QStringLiteral("question-") + name);
}

void TestQuestionTypesView::respondentAnswersEveryType_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1280x800") << QSize(1280, 800);
    QTest::newRow("800x1280") << QSize(800, 1280);
    QTest::newRow("1024x600") << QSize(1024, 600);
}

// One survey is answered from start to end, so each page is reached only through Next on the page
// before. Waiting for the page's view comes before anything on it is touched, as its items are
// looked up by name.
void TestQuestionTypesView::respondentAnswersEveryType()
{
    QFETCH(QSize, size);
    QVERIFY(load(everyType(), size));
    QVERIFY(tap("start"));

    // Multiple choice: two answers on, both drawn chosen.
    QTRY_VERIFY(item("multiChoiceMultiView"));
    expectTouchSize({"bOne", "bTwo", "bThree", "bFour", "back"});
    // The item is made even though this question has only four options; the unused button has to
    // be hidden, not absent.
    QVERIFY(!item("bFive")->isVisible());
    // Next stays hidden until there is an answer, and is checked again after the taps.
    QVERIFY(!item("next")->isVisible());
    QVERIFY(tap("bTwo"));
    QVERIFY(tap("bFour"));
    // The cast gives null for any other type of page, so it is made only once the right view has
    // been found.
    auto *choice = qobject_cast<MultiChoiceMulti *>(m_home->currentWidget());
    QCOMPARE(choice->bFour()->skin(), MultiChoiceMulti::selectedSkin);
    QVERIFY(item("next")->isVisible());
    QVERIFY(shoot("multichoicemulti"));
    QVERIFY(tap("next"));

    // List: one row.
    QTRY_VERIFY(item("listQuestionOneView"));
    QTRY_VERIFY(item("listRow4"));
    expectTouchSize({"listRow0", "listRow1", "back"});
    QVERIFY(!item("listScrollIndicator")->isVisible()); // five rows fit
    QVERIFY(tap("listRow1"));
    // The second row answers with the id of the second option, 1012, not with its row number.
    QCOMPARE(m_home->currentWidget()->property("answerID").toInt(), 1012);
    QVERIFY(shoot("listquestionone"));
    QVERIFY(tap("next"));

    // Multiple list: long texts wrap onto more lines, and the long list scrolls visibly.
    QTRY_VERIFY(item("listQuestionMultiView"));
    QTRY_VERIFY(item("listRow1"));
    QVERIFY(item("listRow0")->height() > item("listRow1")->height());
    QVERIFY(item("listScrollIndicator")->isVisible());
    QVERIFY(tap("listRow0"));
    QVERIFY(tap("listRow1"));
    auto *multiList = qobject_cast<ListQuestionMulti *>(m_home->currentWidget());
    // Both answers are kept, in the order of the taps: ids 1021 and 1022 for rows 0 and 1.
    QCOMPARE(multiList->answerIDArray(), (QList<qint32>{1021, 1022}));
    QVERIFY(shoot("listquestionmulti"));
    QVERIFY(tap("next"));

    // Eleven-point scale.
    QTRY_VERIFY(item("elevenPointScaleView"));
    expectTouchSize({"zero", "five", "ten", "back"});
    QVERIFY(!item("next")->isVisible());
    QVERIFY(tap("eight"));
    auto *scale = qobject_cast<ElevenPointScale *>(m_home->currentWidget());
    QCOMPARE(scale->answerText(), QStringLiteral("8"));
    // The answer is checked on both sides: the text to be stored, and the look of the button that
    // was tapped.
    QCOMPARE(scale->eight()->skin(), ElevenPointScale::selectedSkin);
    QVERIFY(shoot("elevenpointscale"));
    QVERIFY(tap("next"));

    // Slider: a touch at seven tenths of the track answers with the value there.
    QTRY_VERIFY(item("sliderView"));
    expectTouchSize({"slider", "back"});
    QVERIFY(!item("next")->isVisible());
    QVERIFY(tap("slider", 0.7));
    auto *slider = qobject_cast<Slider *>(m_home->currentWidget());
    QVERIFY(!slider->answerText().isEmpty());
    // Seven tenths of a track from 0 to 10 is 7, and half a point either way is allowed, so 6.5 to
    // 7.5 passes.
    QVERIFY(qAbs(slider->slider()->value() - 7.0) <= 0.5);
    QCOMPARE(item("sliderValueField")->property("color").value<QColor>(), slider->labelColour());
    QVERIFY(item("next")->isVisible());
    QVERIFY(shoot("slider"));
    QVERIFY(tap("next"));

    // Information page, then the end.
    QTRY_VERIFY(item("informationPageView"));
    // This page asks nothing, so Next is expected at once, without a tap on an answer first.
    expectTouchSize({"next", "back"});
    QVERIFY(item("heading")->isVisible());
    QVERIFY(shoot("informationpage"));
    QVERIFY(tap("next"));
    // The state changes with the tap, but the screen may still be disabled then, so being enabled
    // again is waited for.
    QCOMPARE(m_home->currentState(), QStringLiteral("state6"));
    QTRY_VERIFY(m_home->isEnabled());
}

QTEST_MAIN(TestQuestionTypesView)
#include "tst_questiontypesview.moc"
