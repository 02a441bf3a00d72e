// The survey screen's demographic pages: sex ("state3"), age ("state4"), ethnicity ("state5")
// and disability ("state9") after the last question, when the set-up asks for them. Each page
// shows its widget (made once through the widget factory and reused for every respondent); its
// `next` moves on, and its `answer` goes into the response's demographic record.
#include "SurveyHome.h"

#include "components/controls/ButtonControl.h"
#include "components/QuestionWidget.h"
#include "components/QuestionWidgets.h"
#include "components/UiLogging.h"

namespace {

// Each name serves as the key of the widget hash, the argument of the factory and the source of
// the view's address.
const QString sexClass = QStringLiteral("Sex");
const QString ageClass = QStringLiteral("Age");
const QString ethnicityClass = QStringLiteral("Ethnicity");
const QString disabilityClass = QStringLiteral("Disability");

} // namespace

QuestionWidget *SurveyHome::demographicWidget(const QString &widgetClass)
{
    // A reference into the hash, so the assignment below stores the new widget. The QPointer turns
    // null if the widget is destroyed, and the next call then makes and connects a fresh one.
    QPointer<QuestionWidget> &widget = m_demographicWidgets[widgetClass];
    if (widget || !widgetFactory)
        return widget;
    widget = widgetFactory(widgetClass, this);
    if (!widget)
        return nullptr;
    // Listened to once, however many respondents pass.
    void (SurveyHome::*step)() = widgetClass == sexClass         ? &SurveyHome::gotoAge
                                 : widgetClass == ageClass       ? &SurveyHome::gotoEthnicity
                                 : widgetClass == ethnicityClass ? &SurveyHome::gotoDisability
                                                                 : &SurveyHome::gotoEnd;
    connect(widget->next(), &ButtonControl::clicked, this, step);
    return widget;
}

bool SurveyHome::startDemographics()
{
    // All four widgets are obtained before the first page shows, so a missing one is found while
    // the state is still unchanged, not halfway through the pages.
    for (const QString &widgetClass : {sexClass, ageClass, ethnicityClass, disabilityClass}) {
        if (!demographicWidget(widgetClass)) {
            // Without the pages the response ends as it is rather than being held up.
            qCWarning(lcUi) << "demographic page" << widgetClass
                            << "is not available; the response ends without demographics";
            return false;
        }
    }
    setCurrentState(SurveyHomeState::sexQuestion);
    showDemographicWidget(m_demographicWidgets.value(sexClass), sexClass);
    return true;
}

void SurveyHome::showDemographicWidget(QuestionWidget *widget, const QString &widgetClass)
{
    // Runs while m_widget and m_widgetIsQuestion still describe the widget being replaced.
    removeWidget();
    m_widget = widget;
    m_widgetIsQuestion = false;
    m_widgetView = QuestionWidgets::viewUrl(widgetClass);
    m_container->show();
    // Emitted last because currentWidget and currentWidgetView share this signal and must both be
    // new when it is read.
    emit currentWidgetChanged();
}

// A missing widget, an invalid value and an empty string all count as not answered. The widget is
// reset after reading because it is reused, and the next respondent would otherwise start with
// this answer.
QString SurveyHome::takeDemographicAnswer(QuestionWidget *widget)
{
    const QVariant value = widget ? widget->output("answer") : QVariant();
    const QString answer = value.isValid() && !value.toString().isEmpty()
                               ? value.toString()
                               : DemographicData::notAnswered;
    if (widget)
        widget->setInput("answer", DemographicData::notAnswered);
    return answer;
}

void SurveyHome::gotoAge()
{
    // The kept widget stays connected, so a second tap on its `next` arrives with the state
    // already at "state4" and is ignored.
    if (m_currentState != SurveyHomeState::sexQuestion)
        return;
    setCurrentState(SurveyHomeState::ageQuestion);
    // Taken from the hash rather than from m_widget, by the class of the page being left.
    m_demographicData.gender = takeDemographicAnswer(m_demographicWidgets.value(sexClass));
    showDemographicWidget(m_demographicWidgets.value(ageClass), ageClass);
    // Starting a running QTimer restarts its countdown, so each page gets the full interval.
    m_timer->start();
}

void SurveyHome::gotoEthnicity()
{
    if (m_currentState != SurveyHomeState::ageQuestion)
        return;
    // The state moves on before the answer is taken, so a repeated call cannot overwrite the age
    // with the reset value.
    setCurrentState(SurveyHomeState::ethnicityQuestion);
    m_demographicData.age = takeDemographicAnswer(m_demographicWidgets.value(ageClass));
    showDemographicWidget(m_demographicWidgets.value(ethnicityClass), ethnicityClass);
    m_timer->start();
}

void SurveyHome::gotoDisability()
{
    if (m_currentState != SurveyHomeState::ethnicityQuestion)
        return;
    setCurrentState(SurveyHomeState::disabilityQuestion);
    m_demographicData.ethnicity = takeDemographicAnswer(m_demographicWidgets.value(ethnicityClass));
    showDemographicWidget(m_demographicWidgets.value(disabilityClass), disabilityClass);
    m_timer->start();
}

// Closes the response. The last answer and the finish time must be in place before buildPackage,
// which needs the demographics and answers still held. Both are cleared only afterwards, so that
// nothing carries over to the next respondent, and sendOffData comes last, once the package
// exists.
void SurveyHome::gotoEnd()
{
    if (m_currentState != SurveyHomeState::disabilityQuestion)
        return;
    setCurrentState(SurveyHomeState::endPage);
    setProgressPercent(0);
    m_demographicData.disability =
        takeDemographicAnswer(m_demographicWidgets.value(disabilityClass));
    m_finishDate = now();
    m_timer->start();
    removeWidget();
    buildPackage(true);
    m_demographicData = DemographicData();
    m_answers.clear();
    sendOffData();
}
