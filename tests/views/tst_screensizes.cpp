// Every survey screen at the four screen sizes the app meets (two landscape tablets, a portrait
// tablet, a small kiosk), with short texts and with long ones, put through the layout check:
// nothing outside the window or cut, no text elided or overflowing, every target a finger's
// size, every long list scrolling visibly. Each question type of the dispatch table is shown, so
// a type added there is checked here too. Screenshots: <build dir>/screenshots/<size>/fit-*.png.
#include "components/controls/ButtonControl.h"
#include "components/QuestionWidget.h"
#include "LayoutCheck.h"
#include "PrivateBus.h"
#include "ProjectFixture.h"
#include "RefusedSettings.h"
#include "services/KeepAwake.h"
#include "services/NetworkAccess.h"
#include "TempStorage.h"
#include "ViewHarness.h"
#include "views/SurveyHome.h"
#include "views/SurveyHomeDispatch.h"

#include <algorithm>
#include <future>
#include <memory>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <vector>

Q_IMPORT_QML_PLUGIN(PollenPlugin)

namespace {

const QString longQuestion = QStringLiteral(
    "Thinking about the whole of your visit today, from arriving at reception to leaving the "
    "building, how well did our staff explain what was happening and why?");
const QString longAnswer = QStringLiteral(
    "%1: the staff explained everything clearly, answered all of my questions and made sure I "
    "knew what would happen next");

// Pictures carry captions, long ones as a few words more than usual.
const QString longCaption = QStringLiteral("%1: the waiting area beside the main reception desk");

// The texts a project may bring: a few words each, or as long as real projects write them.
struct Texts
{
    bool long_;

    QString question(const QString &keyword) const
    {
        return long_ ? longQuestion : QStringLiteral("%1?").arg(keyword);
    }
    QList<ProjectFixture::Option> answers(int count, bool captions = false) const
    {
        QStringList labels;
        for (int k = 1; k <= count; ++k)
            labels.append(!long_     ? QStringLiteral("Answer %1").arg(k)
                          : captions ? longCaption.arg(k)
                                     : longAnswer.arg(k));
        return ProjectFixture::choices(labels);
    }
};

// A question of each type the dispatch table shows with a widget: six answers, forty list rows
// in a list (three when short). Optional, so that Next shows and the screen can move on.
ProjectFixture oneOfEachType(const Texts &texts, QStringList *keywords)
{
    ProjectFixture project;
    for (const SurveyHomeDispatch::Row &row : SurveyHomeDispatch::table()) {
        if (row.widgetClass.isEmpty())
            continue;
        const bool list = row.number == SurveyHomeDispatch::ListOneRow ||
                          row.number == SurveyHomeDispatch::ListMultiRow;
        // Every keyword with long texts; with short ones, which ask less, the row's first.
        for (const QString &keyword : texts.long_ ? row.keywords : row.keywords.mid(0, 1)) {
            QList<ProjectFixture::Option> options = texts.answers(
                list ? (texts.long_ ? 40 : 3) : 6, row.number == SurveyHomeDispatch::PictureRow);
            if (row.number == SurveyHomeDispatch::SliderRow)
                options.first().tag = QStringLiteral("true:10:0:0.5");
            project.question(keyword, texts.question(keyword), options, false);
            keywords->append(keyword);
        }
    }
    // Last, a type no row shows: the unsupported-question notice.
    project.question("notAType", texts.question("notAType"), texts.answers(2), false);
    return project;
}

ProjectFixture withPages(const Texts &texts, const QString &type = QStringLiteral("survey"))
{
    ProjectFixture project(7, type);
    if (texts.long_) {
        project.title = QStringLiteral("Your experience of the Emergency Department and the "
                                       "Minor Injuries Unit");
        project.intro = QStringLiteral(
            "We would like to hear about your visit today. The survey takes about three minutes, "
            "your answers are anonymous, and they help us make things better for the patients "
            "and visitors who come after you. You can stop at any time.");
        project.endTitle = QStringLiteral("Thank you very much for taking the time to tell us "
                                          "about your visit");
        project.outro = QStringLiteral(
            "Your answers have been saved. Please hand the tablet back to a member of staff or "
            "leave it on the stand by the door, where the next visitor can find it.");
    } else {
        project.title = QStringLiteral("Visit");
        project.intro = QStringLiteral("Tell us.");
        project.endTitle = QStringLiteral("Thanks");
        project.outro = QStringLiteral("Done.");
    }
    project.question("mc", texts.question("mc"), texts.answers(6));
    return project;
}

QString lowerFirst(QString name)
{
    if (!name.isEmpty())
        name[0] = name[0].toLower();
    return name;
}

// Waits for the screen to show what is asked, checking after each pass of the event loop (the
// next page is there at once; QTRY's 50 ms steps would add up over hundreds of pages).
template <typename Shown> bool shows(Shown shown)
{
    return QTest::qWaitFor([&] { return bool(shown()); }, 5000);
}

// The bounds, in `area`, of what is drawn below it: shown items of some size that hold nothing
// shown themselves (texts, pictures) and filled or framed rectangles, so that a wrapper filling
// the area does not hide where its content really is.
QRectF drawnIn(QQuickItem *area, QQuickItem *item)
{
    QRectF bounds;
    bool holds = false;
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible() || child->opacity() <= 0)
            continue;
        const QRectF inner = drawnIn(area, child);
        if (!inner.isNull()) {
            bounds |= inner;
            holds = true;
        }
    }
    // A filled or framed rectangle is drawn itself, whatever it holds.
    const bool painted =
        item->inherits("QQuickRectangle") &&
        (item->property("color").value<QColor>().alpha() > 0 ||
         item->property("border").value<QObject *>()->property("width").toReal() > 0);
    if ((!holds || painted) && item != area && !item->size().isEmpty())
        bounds |= item->mapRectToItem(area, QRectF(QPointF(0, 0), item->size()));
    return bounds;
}

// Where the shown tap targets under item lie, in area's coordinates.
QRectF targetsIn(QQuickItem *area, QQuickItem *item)
{
    QRectF bounds;
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible() || child->opacity() <= 0)
            continue;
        bounds |= LayoutCheck::detail::isTapTarget(child)
                      ? child->mapRectToItem(area, QRectF(QPointF(0, 0), child->size()))
                      : targetsIn(area, child);
    }
    return bounds;
}

// A question frame keeps its question and content together (the content states the height it
// needs): content that starts well below the top of its area leaves an empty band between the
// question and its answers.
QStringList bandsInQuestionFrame(QQuickItem *item)
{
    QStringList found;
    if (!item->isVisible())
        return found;
    // A QuestionFrame, or a page built on one (the demographic pages).
    const QMetaObject *type = item->metaObject();
    if (type->indexOfProperty("contentArea") >= 0 && type->indexOfProperty("contentNeeds") >= 0) {
        auto *area = item->property("contentArea").value<QQuickItem *>();
        const QRectF drawn = drawnIn(area, area);
        const qreal gap = item->property("gap").toReal();
        if (drawn.top() > gap)
            found.append(QStringLiteral("an empty band of %1 px lies between the question and "
                                        "its content")
                             .arg(qRound(drawn.top())));
        // A demographic page's options keep the frame's gap from the card's sides.
        const QRectF options = targetsIn(area, area);
        if (type->indexOfProperty("demographic") >= 0 && !options.isNull() &&
            (options.left() < gap - 0.5 || options.right() > area->width() - gap + 0.5))
            found.append(
                QStringLiteral("the options reach %1 px from the card's sides")
                    .arg(qRound(std::min(options.left(), area->width() - options.right()))));
        return found;
    }
    for (QQuickItem *child : item->childItems())
        found += bandsInQuestionFrame(child);
    return found;
}

bool tick(QTimer *timer)
{
    return timer->isActive() && QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

} // namespace

class TestScreenSizes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyQuestionType_data();
    void everyQuestionType();
    void startEndAndDemographicPages_data();
    void startEndAndDemographicPages();
    void kioskPanels_data();
    void kioskPanels();
    void auditPages_data();
    void auditPages();

private:
    bool load(const ProjectFixture &project, QSize size, bool kiosk = false,
              bool demographics = false);
    // Lays the window out and checks it, saving its screenshot when asked or when it has
    // faults; the faults are kept, named by the screen, so that one screen's faults do not hide
    // another's.
    void check(const QString &screen, bool screenshot = true,
               const LayoutCheck::Options &options = {});
    void sizes();

    std::unique_ptr<TempStorage> m_storage;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::unique_ptr<SurveyHome> m_home;
    std::unique_ptr<ViewHarness> m_view;
    std::unique_ptr<PrivateBus> m_bus;
    QStringList m_problems;
    std::vector<std::future<bool>> m_saving;
    QString m_surveyType = QStringLiteral("survey");
};

void TestScreenSizes::init()
{
    m_storage = std::make_unique<TempStorage>();
    m_problems.clear();
}

void TestScreenSizes::cleanup()
{
    for (std::future<bool> &saved : m_saving)
        QVERIFY2(saved.get(), "a screenshot is saved");
    m_saving.clear();
    m_view.reset();
    m_home.reset();
    m_manager.reset();
    m_storage.reset();
    m_bus.reset();
}

bool TestScreenSizes::load(const ProjectFixture &project, QSize size, bool kiosk, bool demographics)
{
    project.save();
    const Settings settings = refusedSettings();
    m_manager.reset(NetworkAccess::createManager(settings));
    m_home = std::make_unique<SurveyHome>(m_manager.get(), settings);
    const SetupDataPtr setup = project.setupData(m_surveyType);
    if (kiosk) {
        setup->setDeviceType(QStringLiteral("Kiosk"));
        // Keeps the kiosk's screen-awake requests on a bus of the test's own.
        m_bus = std::make_unique<PrivateBus>();
        if (!m_bus->start())
            return false;
        m_home->keepAwake()->sessionBus = [this] { return m_bus->client(); };
        m_home->keepAwake()->systemBus = m_home->keepAwake()->sessionBus;
    }
    if (demographics)
        setup->setSurveyDemographics(QStringLiteral("yes"));
    m_home->setSetupData(setup);
    m_home->setCurrentState(QStringLiteral("state1"));
    m_home->init();
    m_view = std::make_unique<ViewHarness>(size);
    return m_view->load(QStringLiteral("views/SurveyHomeView.qml"),
                        {{QStringLiteral("screen"), QVariant::fromValue(m_home.get())}});
}

void TestScreenSizes::check(const QString &screen, bool screenshot,
                            const LayoutCheck::Options &options)
{
    // Labels fit themselves once the page is made (a zero-time timer); a grab then polishes
    // and lays out what changed, as the next shown frame would.
    QCoreApplication::processEvents();
    const QImage frame = m_view->window().grabWindow();
    QStringList found = LayoutCheck::problems(m_view->window(), options);
    found += bandsInQuestionFrame(m_view->window().contentItem());
    for (const QString &problem : found)
        m_problems.append(screen + QStringLiteral(": ") + problem);
    if (screenshot || !found.isEmpty()) {
        // <size>/fit-<screen>-<short or long>.png; the data tag is "<size> <short or long>".
        const QString path = ViewHarness::screenshotPath(
            m_view->window().size(),
            QStringLiteral("fit-%1-%2")
                .arg(screen, QString::fromLatin1(QTest::currentDataTag()).section(' ', 1))
                .replace(QLatin1Char(' '), QLatin1Char('_')));
        // Written beside the test, which goes on: no alpha and fast compression, as the files
        // are for looking at, and there are many.
        m_saving.push_back(std::async(std::launch::async, [frame, path] {
            return frame.convertToFormat(QImage::Format_RGB888).save(path, "PNG", 80);
        }));
    }
}

void TestScreenSizes::sizes()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("longTexts");
    for (const QSize size :
         {QSize(1024, 768), QSize(1280, 800), QSize(800, 1280), QSize(1024, 600)})
        for (const bool longTexts : {false, true}) {
            const QString name = QStringLiteral("%1x%2 %3")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(longTexts ? "long" : "short");
            QTest::newRow(qPrintable(name)) << size << longTexts;
        }
}

void TestScreenSizes::everyQuestionType_data()
{
    sizes();
}

void TestScreenSizes::everyQuestionType()
{
    QFETCH(QSize, size);
    QFETCH(bool, longTexts);
    QStringList keywords;
    QVERIFY(load(oneOfEachType(Texts{longTexts}, &keywords), size));
    QVERIFY(m_view->tap("start"));
    for (int k = 0; k < keywords.size(); ++k) {
        const QString &keyword = keywords.at(k);
        const QString widgetClass = SurveyHomeDispatch::rowFor(keyword).widgetClass;
        QVERIFY2(shows([&] {
                     return m_home->i() == k && m_view->item(lowerFirst(widgetClass) + "View");
                 }),
                 qPrintable(keyword));
        // Keywords of one row look alike: the first one's screenshot shows them.
        check(keyword,
              k == 0 || SurveyHomeDispatch::rowFor(keywords.at(k - 1)).widgetClass != widgetClass);
        m_home->nextPage();
    }
    QVERIFY(shows([this] { return m_view->item("unsupportedNotice")->isVisible(); }));
    check(QStringLiteral("unsupported"));
    QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join('\n')));
}

void TestScreenSizes::startEndAndDemographicPages_data()
{
    sizes();
}

void TestScreenSizes::startEndAndDemographicPages()
{
    QFETCH(QSize, size);
    QFETCH(bool, longTexts);
    QVERIFY(load(withPages(Texts{longTexts}), size, true, true));
    QVERIFY(m_view->item("start")->isVisible());
    check(QStringLiteral("start"));
    QVERIFY(m_view->tap("start"));
    QVERIFY(shows([this] { return m_view->item("multiChoiceOneView"); }));
    m_home->nextPage();
    for (const char *page : {"sex", "age", "ethnicity", "disability"}) {
        QVERIFY2(shows([&] { return m_view->item(QString::fromLatin1(page) + "View"); }), page);
        check(QString::fromLatin1(page));
        qobject_cast<QuestionWidget *>(m_home->currentWidget())->next()->tap();
    }
    QVERIFY(shows([this] {
        return m_home->currentState() == QStringLiteral("state6") && m_home->isEnabled();
    }));
    check(QStringLiteral("end"));
    QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join('\n')));
}

void TestScreenSizes::kioskPanels_data()
{
    sizes();
}

void TestScreenSizes::kioskPanels()
{
    QFETCH(QSize, size);
    QFETCH(bool, longTexts);
    QVERIFY(load(withPages(Texts{longTexts}), size, true));
    QVERIFY(m_view->tap("start"));
    QVERIFY(shows([this] { return m_view->item("multiChoiceOneView"); }));
    QVERIFY(tick(m_home->timer()));
    QVERIFY(m_view->item("timerWarning")->isVisible());
    check(QStringLiteral("kiosk-warning"));

    QVERIFY(m_view->tap("timerWarningText"));
    m_home->backToStart();
    QVERIFY(tick(m_home->screensaverTimer()));
    QVERIFY(m_view->item("screensaverPanel")->isVisible());
    check(QStringLiteral("screensaver"));
    QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join('\n')));
}

void TestScreenSizes::auditPages_data()
{
    sizes();
}

void TestScreenSizes::auditPages()
{
    // An audit's start page shows the count done and the way out; its end page the send's mark.
    QFETCH(QSize, size);
    QFETCH(bool, longTexts);
    m_surveyType = QStringLiteral("audit");
    QVERIFY(load(withPages(Texts{longTexts}, m_surveyType), size));
    QVERIFY(m_view->item("auditStatusPanel")->isVisible());
    QVERIFY(m_view->item("exit")->isVisible());
    check(QStringLiteral("audit-start"));
    QVERIFY(m_view->tap("start"));
    QVERIFY(shows([this] { return m_view->item("multiChoiceOneView"); }));
    QVERIFY(m_view->tap("bOne"));
    m_home->nextPage();
    // The send is refused: the response is stored and the amber mark shows.
    QVERIFY(shows([this] { return m_view->item("amber")->isVisible() && m_home->isEnabled(); }));
    check(QStringLiteral("audit-end"));
    QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join('\n')));
}

QTEST_MAIN(TestScreenSizes)
#include "tst_screensizes.moc"
