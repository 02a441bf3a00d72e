// The survey screen on a kiosk: the inactivity warning and time-out, the screensaver, and
// keeping the screen awake. On any other device the timers run but their ticks do nothing;
// each tick handler reads the device type when it runs, so a device switched to a tablet in
// the settings stops behaving as a kiosk at once.
#include "SurveyHome.h"

#include "components/controls/Keyboard.h"
#include "components/DemographicQuestion.h"
#include "services/KeepAwake.h"

namespace {

void restart(QTimer *timer)
{
    timer->start();
}

// Start: a running timer carries on.
void startIfStopped(QTimer *timer)
{
    if (!timer->isActive())
        timer->start();
}

const QList<QString> demographicStates = {
    SurveyHomeState::sexQuestion, SurveyHomeState::ageQuestion, SurveyHomeState::ethnicityQuestion,
    SurveyHomeState::disabilityQuestion};

} // namespace

bool SurveyHome::isKiosk() const
{
    return m_setupData && m_setupData->deviceType() == kioskDeviceType;
}

void SurveyHome::kioskSetup()
{
    if (!isKiosk()) {
        m_keepAwake->release();
        return;
    }
    m_keepAwake->request();
    if (!m_kioskAttached) {
        connect(m_timer, &QTimer::timeout, this, &SurveyHome::alert);
        connect(m_alertTimer, &QTimer::timeout, this, &SurveyHome::onTimer);
        connect(m_screensaverTimer, &QTimer::timeout, this, &SurveyHome::screensaver);
        connect(m_switchScreenSaverTimer, &QTimer::timeout, this, &SurveyHome::stopscreensaver);
        m_kioskAttached = true;
    }
    startIfStopped(m_screensaverTimer);
}

void SurveyHome::alert()
{
    if (!isKiosk())
        return;
    // Closes the on-screen keyboard, so the warning is seen whole.
    Keyboard::dismiss();
    m_timerWarning->show();
    m_container->setOpacity(0.2);
    startIfStopped(m_alertTimer);
}

void SurveyHome::timerReset()
{
    m_timerWarning->hide();
    m_container->setOpacity(1.0);
    restart(m_timer);
    m_alertTimer->stop();
}

void SurveyHome::resetTheTimer()
{
    if (isKiosk())
        restart(m_timer);
}

void SurveyHome::onTimer()
{
    if (!isKiosk())
        return;
    const bool onDemographics = demographicStates.contains(m_currentState);
    if (onDemographics || (m_fftAllCompleted && m_currentState != SurveyHomeState::endPage)) {
        // What was answered is kept; demographic answers given so far are not.
        m_finishDate = now();
        buildPackage(false);
        m_demographicData = DemographicData();
        m_answers.clear();
        sendOffData();
    }
    gotoStart();
}

void SurveyHome::screensaver()
{
    if (!isKiosk())
        return;
    setCurrentState(SurveyHomeState::screensaver);
    m_screenTextY = randomBelow(screenTextFirstHeights);
    emit screenTextMoved();
    setScreenTextMoving(true);
    startIfStopped(m_switchScreenSaverTimer);
}

void SurveyHome::moveScreenText()
{
    if (!m_screenTextMoving)
        return;
    m_screenTextX += screenTextStep;
    if (m_screenTextX > screenTextWrapX) {
        m_screenTextX = screenTextRestartX;
        m_screenTextY = randomBelow(screenTextHeights);
    }
    emit screenTextMoved();
}

void SurveyHome::stopscreensaver()
{
    setScreenTextMoving(false);
    setCurrentState(SurveyHomeState::startPage);
    restart(m_screensaverTimer);
    m_switchScreenSaverTimer->stop();
}

void SurveyHome::setScreenTextMoving(bool moving)
{
    if (m_screenTextMoving == moving)
        return;
    m_screenTextMoving = moving;
    emit screenTextMovingChanged();
}

int SurveyHome::randomBelow(int bound) const
{
    // Uniform over 0 .. bound - 1 from one 32-bit draw.
    return int((quint64(randomSource()) * quint64(bound)) >> 32);
}

void SurveyHome::arrivedAtStartPage()
{
    // A warning that came up on the end page or the unsupported-question notice ends here:
    // its time-out would otherwise fall on the start page (handing over, from there, what was
    // already handed over or left) or on the next respondent's first question.
    m_alertTimer->stop();
    m_timerWarning->hide();
    m_container->setOpacity(1.0);
    // Whatever page a respondent left (a time-out included), the next one finds every
    // demographic page waiting, with nothing chosen.
    for (const QPointer<QuestionWidget> &widget : std::as_const(m_demographicWidgets))
        if (auto *page = qobject_cast<DemographicQuestion *>(widget.data()))
            page->returnToWaiting();
    // Asked for after the page change has run to its end.
    if (m_refreshWanted)
        QMetaObject::invokeMethod(this, &SurveyHome::askForRefresh, Qt::QueuedConnection);
}
