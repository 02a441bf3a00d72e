/*
 * Runs the respondent's side of a survey: a start page, one widget per question, an end page and
 * the hand-over of the finished response to the uploader. The database name and set-up record must
 * be in place before init() loads the project; beginSurvey() then clears the previous path and
 * loadQuestion() builds the widget for index m_i. The widget's Next and Back buttons lead to
 * nextPage() and backPage(), which move m_i and load again. Answers and skip distances are kept by
 * question index, while a separate history of visited indices lets Back retrace a jump. Page
 * changes go through setCurrentState(), which controls what is visible.
 */
#include "SurveyHome.h"
#include "classes/StorageNames.h"

#include "classes/SQLiteFunctions.h"
#include "components/controls/Keyboard.h"
#include "components/controls/ListControl.h"
#include "components/controls/SliderControl.h"
#include "components/controls/TextBoxControl.h"
#include "components/QuestionWidget.h"
#include "components/QuestionWidgets.h"
#include "components/UiLogging.h"
#include "services/KeepAwake.h"
#include "services/ResponseUploader.h"
#include "services/UpdateProjectService.h"
#include "skins/Skins.h"
#include "SurveyHomeCapture.h"
#include "SurveyHomeDispatch.h"
#include "valueObjects/Conversions.h"

#include <QNetworkAccessManager>
#include <QRandomGenerator>

namespace {

// The timer is returned stopped and belongs to the parent. QTimer repeats by default, so once
// started it fires at each interval until something stops it.
QTimer *makeTimer(const char *name, int intervalMs, QObject *parent)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(intervalMs);
    return timer;
}

// Restart: stop, rewind and run the full delay from now (QTimer::start does all three).
void restart(QTimer *timer)
{
    timer->start();
}

// The states that share the question frame. showPageOf() looks here, so a further question state
// missing from this list would be shown with the frame hidden.
const QList<QString> questionFrameStates = {
    SurveyHomeState::questions, SurveyHomeState::sexQuestion, SurveyHomeState::ageQuestion,
    SurveyHomeState::ethnicityQuestion, SurveyHomeState::disabilityQuestion};

} // namespace

// The package starts out empty with id 0 rather than null, so code that reads the project before
// init() finds no questions instead of a null pointer. The signals are connected last, after the
// controls have their first texts and visibility.
SurveyHome::SurveyHome(QNetworkAccessManager *network, const Settings &settings, QObject *parent)
    : Control(QStringLiteral("surveyHome"), parent), m_network(network), m_settings(settings),
      m_projectPackage(ProjectPackagePtr::create(0, QString(), QString(), QString(), QString(),
                                                 QString(), QString(), QList<Question>(),
                                                 QList<Answer>())),
      m_sendData(new ResponseUploader(ResponseUploader::Form::Survey, network, settings, this)),
      m_checkForUpdate(new UpdateProjectService(network, settings, this)),
      m_timer(makeTimer("timer", inactivityMs, this)),
      m_alertTimer(makeTimer("alertTimer", warningMs, this)),
      m_screensaverTimer(makeTimer("screensaverTimer", screensaverMs, this)),
      m_switchScreenSaverTimer(makeTimer("switchScreenSaverTimer", screensaverEndMs, this)),
      m_uploadTimer(makeTimer("uploadTimer", uploadRetryMs, this)),
      m_startPage(new GroupControl(QStringLiteral("startPage"), this)),
      m_surveyTitleBorderContainer(
          new GroupControl(QStringLiteral("surveyTitleBorderContainer"), this)),
      m_surveyTitle(new LabelControl(QStringLiteral("surveyTitle"), this)),
      m_welcomeText(new LabelControl(QStringLiteral("welcomeText"), this)),
      m_start(new ButtonControl(QStringLiteral("start"), QStringLiteral("StartButton"), this)),
      m_exit(new ButtonControl(QStringLiteral("exit"), QStringLiteral("AltButtonSkin"), this)),
      m_auditStatusPanel(new GroupControl(QStringLiteral("auditStatusPanel"), this)),
      m_numberCompleted(new LabelControl(QStringLiteral("numberCompleted"), this)),
      m_uploadStatus(new LabelControl(QStringLiteral("uploadStatus"), this)),
      m_questionFrame(new GroupControl(QStringLiteral("questionFrame"), this)),
      m_container(new GroupControl(QStringLiteral("container"), this)),
      m_progress(new ProgressBarControl(QStringLiteral("progress"), this)),
      m_timerWarning(new GroupControl(QStringLiteral("timerWarning"), this)),
      m_timerWarningText(new LabelControl(QStringLiteral("timerWarningText"), this)),
      m_endPage(new GroupControl(QStringLiteral("endPage"), this)),
      m_thanks(new LabelControl(QStringLiteral("thanks"), this)),
      m_thanksText(new LabelControl(QStringLiteral("thanksText"), this)),
      m_greenTick(new LabelControl(QStringLiteral("greenTick"), this)),
      m_amber(new LabelControl(QStringLiteral("amber"), this)),
      m_finish(new ButtonControl(QStringLiteral("finish"), QStringLiteral("FinishButton"), this)),
      m_screensaverPanel(new GroupControl(QStringLiteral("screensaverPanel"), this)),
      m_screenText(new LabelControl(QStringLiteral("screenText"), this)),
      m_unsupportedNotice(new GroupControl(QStringLiteral("unsupportedNotice"), this)),
      m_unsupportedText(new LabelControl(QStringLiteral("unsupportedText"), this))
{
    // Held as a replaceable function: buildPackage() draws the response id from it, so a fixed
    // source gives predictable ids.
    randomSource = [] { return QRandomGenerator::global()->generate(); };
    m_keepAwake = new KeepAwake(this);
    // loadQuestion() accepts an empty factory or a null result and shows the unsupported notice
    // instead.
    widgetFactory = &QuestionWidgets::create;
    // The uploader has its own field for the file name. setDatabaseFileName() writes both, so a
    // later change must go through it to keep them equal.
    m_sendData->databaseFileName = m_databaseFileName;

    m_start->setText(tr("Start"));
    m_exit->setText(tr("Settings"));
    m_finish->setText(tr("Finish"));
    m_exit->hide();
    m_auditStatusPanel->hide();
    m_numberCompleted->setText(QStringLiteral("0"));
    m_uploadStatus->setSource(Skins::instance()->iconUrl(QStringLiteral("offline")).toString());
    m_greenTick->setSource(Skins::instance()->iconUrl(QStringLiteral("greentick")).toString());
    m_amber->setSource(Skins::instance()->iconUrl(QStringLiteral("amber")).toString());
    m_greenTick->hide();
    m_amber->hide();
    // The bar counts hundredths of a percent, to match the value times 100 that
    // setProgressPercent() writes.
    m_progress->setProgress(0, 10000);
    m_progress->hide();
    m_timerWarning->hide();
    m_timerWarningText->setText(tr("Are you still there?\nTap the screen to carry on."));
    m_screenText->setText(tr("Tap the screen to give us your feedback"));
    m_unsupportedText->setText(tr(
        "Sorry, this question cannot be shown on this device.\nTap here to return to the start."));
    // Called directly because setCurrentState() returns early when the state is unchanged, and
    // would leave the first page's visibility unset.
    showPageOf(m_currentState);

    connect(m_start, &ButtonControl::clicked, this, &SurveyHome::beginSurvey);
    connect(m_finish, &ButtonControl::clicked, this, &SurveyHome::endSurvey);
    connect(m_exit, &ButtonControl::clicked, this, &SurveyHome::exit_clickHandler);
    connect(m_surveyTitleBorderContainer, &GroupControl::clicked, this, &SurveyHome::secretExit);
    connect(m_unsupportedNotice, &GroupControl::clicked, this, &SurveyHome::backToStart);
    // Taps in the frame count as presence. placeWidget() feeds presses on the widget's own
    // controls into this same signal.
    connect(m_questionFrame, &GroupControl::clicked, this, &SurveyHome::timerReset);
    connect(m_screensaverPanel, &GroupControl::clicked, this, &SurveyHome::stopscreensaver);

    connect(m_sendData, &ResponseUploader::dataSent, this, &SurveyHome::dataSent);
    connect(m_sendData, &ResponseUploader::dataNotSent, this, &SurveyHome::dataNotSent);
    connect(m_sendData, &ResponseUploader::loopFinished, this, &SurveyHome::enableWhenSettled);
    // The response handed over is finished with once its live send has an answer: accepted,
    // or refused and stored by the uploader.
    auto settle = [this](const QString &uniqueID) {
        // The ids are compared because the answer to an earlier response may arrive when a newer
        // one is already held, and that one must stay.
        if (m_packageData && m_packageData->uniqueID == uniqueID)
            m_packageData.reset();
    };
    connect(m_sendData, &ResponseUploader::liveSendAccepted, this, settle);
    connect(m_sendData, &ResponseUploader::liveSendRefused, this,
            [settle](const QString &uniqueID, int) { settle(uniqueID); });
    connect(m_uploadTimer, &QTimer::timeout, this, &SurveyHome::timerUpload);
    // A refresh held back while a hand-over was on its way; asked for outside the uploader's
    // own handling of the answer.
    connect(this, &Control::enabledChanged, this, [this] {
        if (isEnabled() && m_refreshWanted)
            QMetaObject::invokeMethod(this, &SurveyHome::askForRefresh, Qt::QueuedConnection);
    });
}

SurveyHome::~SurveyHome() = default;

// Converts to local time first, so the same instant gives the same text whether it comes in as UTC
// or as local time.
QString SurveyHome::timeStamp(const QDateTime &time)
{
    return time.toLocalTime().toString(StorageNames::timeStampFormat);
}

// Joins four 32-bit numbers into 32 upper-case hex digits, grouped 8-4-4-4-12. Each number is
// padded to eight digits, or the cuts below would shift. The words 1, AB, 0 and FFFFFFFF (hex)
// give 00000001-0000-00AB-0000-0000FFFFFFFF. The function passed in must not be empty, since
// calling an empty std::function throws.
QString SurveyHome::uniqueId(const std::function<quint32()> &random)
{
    QString hex;
    for (int word = 0; word < 4; ++word)
        hex += QStringLiteral("%1").arg(random(), 8, 16, QLatin1Char('0'));
    hex = hex.toUpper();
    return hex.mid(0, 8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) +
           u'-' + hex.mid(20, 12);
}

// Reads the replaceable clock, which loadQuestion() also hands to each widget, so both work from
// one time source.
QString SurveyHome::now() const
{
    return timeStamp(clock());
}

// Screen and uploader are given the same record. Nothing is reloaded here: the project of a new
// set-up appears after the next init().
void SurveyHome::setSetupData(const SetupDataPtr &setupData)
{
    m_setupData = setupData;
    m_sendData->setSetupData(setupData);
}

void SurveyHome::setDatabaseFileName(const QString &fileName)
{
    m_databaseFileName = fileName;
    m_sendData->databaseFileName = fileName;
}

// The keyboard goes even when the state stays the same; secretExit() relies on that. For a real
// change the pages are switched before the signal, so listeners find the new page already visible.
void SurveyHome::setCurrentState(const QString &state)
{
    Keyboard::dismiss();
    if (m_currentState == state)
        return;
    // Must be read before the state is overwritten on the next line.
    const bool screensaverOver = m_currentState == SurveyHomeState::screensaver;
    m_currentState = state;
    showPageOf(state);
    emit currentStateChanged();
    if (state != SurveyHomeState::screensaver)
        setScreenTextMoving(false);
    // Left by any way (the shell also sets the start page, after a refresh or the settings):
    // its end timer must not fall in the middle of a later response.
    if (screensaverOver)
        m_switchScreenSaverTimer->stop();
    // Runs last, after listeners have heard of the change, and not when the start page was already
    // showing.
    if (state == SurveyHomeState::startPage)
        arrivedAtStartPage();
}

// Visibility is worked out afresh from the state name for these five groups, so a name that
// matches none of them hides them all.
void SurveyHome::showPageOf(const QString &state)
{
    m_startPage->setVisible(state == SurveyHomeState::startPage);
    m_questionFrame->setVisible(questionFrameStates.contains(state));
    m_endPage->setVisible(state == SurveyHomeState::endPage);
    m_screensaverPanel->setVisible(state == SurveyHomeState::screensaver);
    m_unsupportedNotice->setVisible(state == SurveyHomeState::unsupportedQuestion);
}

// --- Initialisation and the start page -------------------------------------------------------

void SurveyHome::init()
{
    if (!m_setupData) {
        qCWarning(lcUi) << "survey screen initialised without a set-up record";
        m_setupData = SetupDataPtr::create();
        m_sendData->setSetupData(m_setupData);
    }
    // Keeps the service id as it was at initialisation, because saveAnswer() can replace the one
    // in the set-up record during a survey.
    m_serviceID = m_setupData->serviceID();
    uploadFromSQLiteDB();
    setTitleColour(normalTitleColour);
    m_imagesDownloaded = false;
    m_tapOut = 0;
    setNumberCompletedInt(0);

    // A null result is replaced below by an empty package with id 0, so the rest of the screen can
    // use the pointer without checking it.
    ProjectPackagePtr package =
        SQLiteFunctions::readProjectQuestions(m_setupData->surveyID(), m_databaseFileName);
    if (!package)
        package =
            ProjectPackagePtr::create(0, QString(), QString(), QString(), QString(), QString(),
                                      QString(), QList<Question>(), QList<Answer>());
    m_projectPackage = package;
    if (m_projectPackage->id() == 0) {
        qCWarning(lcUi) << "the project of the set-up is not stored; back to the settings";
        // Initialisation carries on after this signal, so the page is still filled, from the empty
        // package.
        emit gotoSettings();
    }
    m_isAudit = m_projectPackage->type() == u"audit";
    m_widthIncrease = stepPercent();
    getImages();
    kioskSetup();

    // The exit button always shows on audit projects; the audit panel only there.
    m_exit->setVisible(m_isAudit);
    m_auditStatusPanel->setVisible(m_isAudit);
    showProject();
    emit projectChanged();
}

void SurveyHome::showProject()
{
    m_surveyTitle->setText(m_projectPackage->title());
    m_welcomeText->setText(m_projectPackage->intro());
    m_thanks->setText(m_projectPackage->end_title());
    m_thanksText->setText(m_projectPackage->outro());
}

// Stored responses are offered for upload first, then the path of the last respondent is cleared
// before the first question loads, since loadQuestion() reads the answer and skip arrays.
void SurveyHome::beginSurvey()
{
    uploadFromSQLiteDB();
    restoreConfiguredPoint();
    m_i = 0;
    m_backSelected = false;
    m_fftCompleted = false;
    m_fftAllCompleted = false;
    m_answers.clear();
    // Cleared at each Start, so nothing of an earlier respondent's path carries over.
    m_skipArray.clear();
    m_questionNumberArray.clear();
    // Goes into the response header together with the finish date when buildPackage() runs.
    m_startDate = now();
    setProgressPercent(0);
    // A revealed exit is not left for the next respondent to find.
    if (!m_isAudit)
        m_exit->hide();
    // Set before loading, because loadQuestion() may itself return to the start page and the check
    // below looks for exactly that.
    setCurrentState(SurveyHomeState::questions);
    loadQuestion();
    // A project error on the first question is already back on the start page: its timers
    // stay as the return left them (no inactivity timer over the start page).
    if (m_currentState != SurveyHomeState::startPage) {
        restart(m_timer);
        m_screensaverTimer->stop();
    }
    m_tapOut = 0;
}

// Counts taps on the title and shows the exit button at the fifth. The taps need not be quick:
// there is no time limit, and the count goes back to 0 in init() and beginSurvey().
void SurveyHome::secretExit()
{
    ++m_tapOut;
    // The title is only on the start page; setting it again dismisses the keyboard.
    setCurrentState(SurveyHomeState::startPage);
    if (m_tapOut > 4)
        m_exit->show();
}

void SurveyHome::exit_clickHandler()
{
    // A refused response still only in memory is stored first; while the store cannot take
    // it, the retries go on, so leaving for the settings (and quitting there) loses nothing.
    const bool nothingHeld = m_sendData->storePending();
    // The upload timer is left out of this list because it may have to go on retrying; it is
    // decided separately below.
    for (QTimer *timer : {m_timer, m_alertTimer, m_screensaverTimer, m_switchScreenSaverTimer})
        timer->stop();
    if (nothingHeld)
        m_uploadTimer->stop();
    setScreenTextMoving(false);
    emit gotoSettings();
}

// --- Moving through the questions ------------------------------------------------------------

qreal SurveyHome::stepPercent() const
{
    // Eight questions give steps of 12.5 percent. An empty project gives 0 instead of dividing by
    // zero.
    const qsizetype count = m_projectPackage->questionArray().size();
    return count > 0 ? 100.0 / qreal(count) : 0.0;
}

// The unrounded percentage is kept and only the bar's whole number is rounded, so rounding errors
// do not add up over the steps. With three questions the first step stores 33.33... and shows 3333
// of 10000.
void SurveyHome::setProgressPercent(qreal percent)
{
    m_progressPercent = qBound(0.0, percent, 100.0);
    m_progress->setValue(qRound(m_progressPercent * 100));
}

// Saves the current answer and moves on, by one or by a skip. The argument "go" ends the questions
// without saving; loadQuestion() uses it when the index is past the last question, where no answer
// is waiting.
void SurveyHome::nextPage(const QString &argument)
{
    // Recorded before m_i changes: backPage() needs the index of the question being left to find
    // its skip distance.
    m_questionNumberArray.append(m_i);
    m_widthIncrease = stepPercent();
    if (argument == u"go") {
        gotoEndOfSurvey();
        return;
    }
    const int last = int(m_projectPackage->questionArray().size()) - 1;
    if (m_i < last) {
        saveAnswer();
        if (m_skipQuestion) {
            // Anything past the last question ends the questions; a project's skip value can
            // be as large as a whole number gets, so it must not overflow the index.
            const qint64 target = qint64(m_i) + 1 + qMax<qint64>(0, m_skipValue);
            // From index 1 with a skip of 2 in a project of ten, the target is 4. A huge skip is
            // cut to 10, the question count, which loadQuestion() treats as the end.
            m_i = int(qMin<qint64>(target, m_projectPackage->questionArray().size()));
            m_skipQuestion = false;
        } else {
            m_i += 1;
        }
        // One page is one step, whatever was skipped. backPage() takes off the same single step,
        // so the bar agrees in both directions.
        setProgressPercent(m_progressPercent + m_widthIncrease);
        loadQuestion();
    } else {
        // Comes before the index is reset, because the answer is filed under m_i.
        saveAnswer();
        m_i = 0;
        gotoEndOfSurvey();
    }
}

// Undoes the last nextPage(). If question 1 skipped 2 and led to 4, the history yields 1 with a
// distance of 2, so the target is 4 - 2 - 1 = 1. On the first question, Back leaves the survey for
// the start page.
void SurveyHome::backPage()
{
    if (m_i > 0) {
        m_backSelected = true;
        m_widthIncrease = stepPercent();
        setProgressPercent(m_progressPercent - m_widthIncrease);
        int target = m_i;
        if (!m_questionNumberArray.isEmpty()) {
            const int p = m_questionNumberArray.takeLast();
            // An index with no stored skip counts as a plain step of one.
            const qint32 s = p >= 0 && p < m_skipArray.size() ? m_skipArray.at(p) : 0;
            if (s > 0)
                target -= s;
        }
        m_i = qMax(0, target - 1);
        loadQuestion();
        return;
    }
    // The answers given stay in memory here; beginSurvey() clears them at the next Start.
    m_backSelected = false;
    setCurrentState(SurveyHomeState::startPage);
    m_container->show();
    removeWidget();
    m_timer->stop();
    restart(m_screensaverTimer);
    if (m_setupData && m_setupData->surveyType() == u"survey")
        m_exit->hide();
}

// Replaces the widget on screen by the one for m_i: looks up the row for the question type,
// creates the widget, fills it, sets it up and places it. An index past the end finishes the
// survey, and a question that cannot be shown leads to the notice or back to the start page.
void SurveyHome::loadQuestion()
{
    const QList<Question> &questions = m_projectPackage->questionArray();
    if (m_i >= questions.size()) {
        nextPage(QStringLiteral("go"));
        return;
    }
    const Question question = questions.at(m_i);
    // saveAnswer() uses this later to decide how to read the widget, so it must match the question
    // on screen.
    m_questionType = question.type;
    const QList<Answer> options = m_projectPackage->answersFor(question.id);

    m_progress->show();
    removeWidget();
    // A question already answered is treated as reached by Back even when the respondent came
    // forward to it, so the widget is told that there is a recorded answer.
    if (m_i < m_answers.size() && !std::holds_alternative<std::monostate>(m_answers.at(m_i)))
        m_backSelected = true;

    // The row chosen by question type names the widget class and carries the functions that fill
    // it.
    const SurveyHomeDispatch::Row &row = SurveyHomeDispatch::rowFor(question.type);
    if (row.number == SurveyHomeDispatch::FreeTextRow && options.isEmpty()) {
        qCWarning(lcUi) << "free-text question" << question.id << "has no answer option";
        gotoStart(tr(qUtf8Printable(SurveyHomeDispatch::projectErrorText)));
        return;
    }

    // A row whose widget class is not built yet behaves like an unknown type.
    QuestionWidget *widget = row.widgetClass.isEmpty() || !widgetFactory
                                 ? nullptr
                                 : widgetFactory(row.widgetClass, this);
    if (!widget) {
        if (!row.widgetClass.isEmpty())
            qCWarning(lcUi) << "no widget for question type" << question.type << "yet";
        showUnsupportedQuestion();
    } else {
        SurveyHomeDispatch::QuestionContext context;
        context.question = question;
        context.options = options;
        context.backSelected = m_backSelected;
        // The arrays reach only as far as questions already saved, so an index beyond them gets an
        // empty slot, and no skip below.
        context.recorded = m_i < m_answers.size() ? m_answers.at(m_i) : AnswerSlot();
        context.recordedSkip = m_i < m_skipArray.size() ? m_skipArray.at(m_i) : 0;
        widget->clock = clock;
        row.fill(widget, context);
        if (row.placed)
            row.placed(widget);
        // Runs after the row has filled the widget, and before placeWidget() connects to the
        // controls inside it.
        widget->setUp();
        // The page change dismisses the keyboard, so it comes first: a fresh free-text box
        // placed after it keeps the focus it asks for, and the keyboard opens on it.
        setCurrentState(SurveyHomeState::questions);
        placeWidget(widget, row.widgetClass);
    }
    // Gives each page a full inactivity period, the unsupported notice included.
    restart(m_timer);
    // Used up by this load; left set, it would mark the next new question as revisited.
    m_backSelected = false;
}

QObject *SurveyHome::currentWidget() const
{
    return m_widget;
}

// Makes the widget current and connects it to the screen. removeWidget() is the counterpart and
// must run first, or the previous widget would keep its connections.
void SurveyHome::placeWidget(QuestionWidget *widget, const QString &widgetClass)
{
    m_widget = widget;
    // Tells removeWidget() that this widget has to be disconnected and deleted there.
    m_widgetIsQuestion = true;
    m_widgetView = QuestionWidgets::viewUrl(widgetClass);
    m_container->show();
    // The widget connected its own handling of these taps first, so it runs before ours.
    connect(widget->next(), &ButtonControl::clicked, this, [this] { nextPage(); });
    connect(widget->back(), &ButtonControl::clicked, this, &SurveyHome::backPage);
    // Typing may go on for a long time without a tap, so each change of the text also resets the
    // timer.
    if (TextBoxControl *box = widget->typingBox())
        connect(box, &TextBoxControl::textChanged, this, &SurveyHome::resetTheTimer);
    // A press that reaches the widget without a touch (assistive technology, the keyboard) is
    // the respondent's presence as much as a tap in the frame is.
    for (ButtonControl *button : widget->findChildren<ButtonControl *>())
        connect(button, &ButtonControl::clicked, m_questionFrame, &GroupControl::tap);
    // The search finds only controls that exist by now; a list or slider the widget adds later
    // would not count as presence.
    for (ListControl *list : widget->findChildren<ListControl *>())
        connect(list, &ListControl::selectionChanged, m_questionFrame, &GroupControl::tap);
    for (SliderControl *slider : widget->findChildren<SliderControl *>())
        connect(slider, &SliderControl::moved, m_questionFrame, &GroupControl::tap);
    // Sent last, when the widget, its flag and its view address all belong together.
    emit currentWidgetChanged();
}

// Can be called repeatedly: with nothing placed it returns without a signal. Several ways back to
// the start page call it whether or not a question is showing.
void SurveyHome::removeWidget()
{
    if (!m_widget && m_widgetView.isEmpty())
        return;
    // With the flag off the widget is merely let go, neither disconnected nor deleted here.
    if (QuestionWidget *old = m_widgetIsQuestion ? m_widget.data() : nullptr) {
        // The widget may be the sender of the tap being handled: cut it off now, delete later.
        disconnect(old->next(), nullptr, this, nullptr);
        disconnect(old->back(), nullptr, this, nullptr);
        if (TextBoxControl *box = old->typingBox())
            disconnect(box, nullptr, this, nullptr);
        // Deletion waits for the event loop, because a direct delete could destroy the button
        // whose click is still being handled.
        old->deleteLater();
    }
    // Cleared before the signal, so listeners asking for the current widget get null rather than
    // one about to be deleted.
    m_widget = nullptr;
    m_widgetIsQuestion = false;
    m_widgetView = QUrl();
    emit currentWidgetChanged();
}

// The page offers no Next: a tap on the notice runs backToStart(), which does not send the answers
// given so far.
void SurveyHome::showUnsupportedQuestion()
{
    setCurrentState(SurveyHomeState::unsupportedQuestion);
}

// Reads the widget on screen and files the result under m_i, so it must run before the index moves
// and before the widget is removed. Besides the answer, it may set the skip for nextPage(), the
// service id and the two completion flags.
void SurveyHome::saveAnswer()
{
    // Reset first, so that a skip from an earlier question cannot carry over to this one.
    m_skipQuestion = false;
    const SurveyHomeCapture::Capture captured =
        SurveyHomeCapture::capture(m_widget.data(), m_questionType);
    // Saving index 4 after a jump from 1 grows the array to five entries, with 0 for the questions
    // passed over.
    if (m_skipArray.size() <= m_i)
        m_skipArray.resize(m_i + 1, 0);
    if (captured.recorded) {
        // Questions passed over get a default slot, the same value loadQuestion() passes when
        // nothing is recorded.
        if (m_answers.size() <= m_i)
            m_answers.resize(m_i + 1);
        m_answers[m_i] = captured.slot;
    }
    if (captured.skipFromWidget) {
        m_skipQuestion = captured.skip;
        m_skipValue = captured.skipValue;
        m_skipArray[m_i] = captured.skipValue;
    } else {
        // Overwrites the distance of an earlier visit to this question; otherwise Back would step
        // too far.
        m_skipArray[m_i] = 0;
    }
    // Changes the set-up record itself, so buildPackage() puts this service id in the header of
    // the response.
    if (captured.serviceRule && !captured.serviceTag.isEmpty() && m_setupData)
        m_setupData->setServiceID(Conversions::toWholeNumber(QVariant(captured.serviceTag)));
    if (captured.marksFftCompleted)
        m_fftCompleted = true;
    // The comment counts only if the flag above is set, by an earlier question or by this same
    // one.
    if (captured.completesFftComment && m_fftCompleted)
        m_fftAllCompleted = true;
}

// When the set-up asks for demographics and startDemographics() reports that it has taken over,
// nothing is sent yet. Otherwise the response is finished at once, without them.
void SurveyHome::gotoEndOfSurvey()
{
    removeWidget();
    if (m_setupData && !m_setupData->surveyDemographics().isEmpty() && startDemographics())
        return;
    setCurrentState(SurveyHomeState::endPage);
    // Set before the package is built, because the header takes it from here.
    m_finishDate = now();
    buildPackage(false);
    // Only now, since the package is built from these answers.
    m_answers.clear();
    sendOffData();
}

// Replaces the held package with one under a new id, so calling it twice would make two different
// responses of the same answers. Without a set-up record the three ids in the header are 0.
void SurveyHome::buildPackage(bool withDemographics)
{
    const ResponseData header(
        m_setupData ? m_setupData->serviceID() : 0, m_setupData ? m_setupData->surveyID() : 0,
        m_setupData ? m_setupData->collectorID() : 0, m_startDate, m_finishDate);
    m_packageData = PackageData(uniqueId(randomSource), header, m_answers,
                                withDemographics ? std::optional(m_demographicData) : std::nullopt);
}

void SurveyHome::endSurvey()
{
    m_greenTick->hide();
    m_amber->hide();
    // Counts taps on Finish, whatever the outcome of the upload.
    setNumberCompletedInt(m_numberCompletedInt + 1);
    if (m_isAudit)
        m_auditStatusPanel->show();
    setCurrentState(SurveyHomeState::startPage);
    m_container->show();
    removeWidget();
    m_timer->stop();
    restart(m_screensaverTimer);
    // Asked for only after the return to the start page, when no question is on screen any more.
    checkForUpdateToProject();
    sendUpdateCheck();
}

// Leaves the index and the answers as they are, unlike gotoStart(); beginSurvey() resets them at
// the next Start.
void SurveyHome::backToStart()
{
    setCurrentState(SurveyHomeState::startPage);
    m_container->show();
    removeWidget();
    setProgressPercent(0);
    m_timer->stop();
    restart(m_screensaverTimer);
}

// The full reset: it also drops the answers, the demographics and the inactivity warning. An empty
// text means a plain return; any other text puts the start page into its error display.
void SurveyHome::gotoStart(const QString &errorText)
{
    setCurrentState(SurveyHomeState::startPage);
    restart(m_screensaverTimer);
    removeWidget();
    m_container->setOpacity(1.0);
    m_container->show();
    setProgressPercent(0);
    m_timerWarning->hide();
    m_i = 0;
    m_answers.clear();
    // Cleared with the answers, so that details one respondent gave do not stay for the next.
    m_demographicData = DemographicData();
    m_alertTimer->stop();
    m_timer->stop();
    if (!errorText.isEmpty()) {
        // Written into the package itself, so showProject() would repeat the error until init()
        // loads the project again and restores the title colour.
        m_projectPackage->setTitle(tr("Error"));
        m_projectPackage->setIntro(errorText);
        setTitleColour(errorTitleColour);
        m_surveyTitle->setText(m_projectPackage->title());
        m_welcomeText->setText(errorText);
        // Lets the settings be reached without the five taps. On a project that is not an audit,
        // the next Start hides the button again.
        m_exit->show();
    }
}

void SurveyHome::setTitleColour(const QColor &colour)
{
    if (m_titleColour == colour)
        return;
    m_titleColour = colour;
    emit titleColourChanged();
}

// The label is written before the comparison, so it is right even when the count has not changed;
// the signal is sent only for a real change.
void SurveyHome::setNumberCompletedInt(int count)
{
    m_numberCompleted->setText(QString::number(count));
    if (m_numberCompletedInt == count)
        return;
    m_numberCompletedInt = count;
    emit numberCompletedIntChanged();
}
