/*
 * Switches the controls of the status display as downloads and uploads begin and end. The number
 * of waiting responses is the one piece of state the methods share: setWaiting stores it, and the
 * download handlers first set the plain display, then let showWaitingInstead override it when
 * responses are stored.
 */
#include "WizardStatus.h"

#include "components/controls/ButtonControl.h"
#include "components/controls/GroupControl.h"
#include "components/controls/LabelControl.h"

WizardStatus::WizardStatus(GroupControl *statusPanel, ButtonControl *sync, GroupControl *offline,
                           ButtonControl *online, GroupControl *waitingGroup,
                           LabelControl *waitingLabel)
    : m_statusPanel(statusPanel), m_sync(sync), m_offline(offline), m_online(online),
      m_waitingGroup(waitingGroup), m_waitingLabel(waitingLabel)
{
    setWaiting(0);
}

// A count of 3 with 1 refused gives "3 responses waiting to be sent" and a second line "1 refused
// by the server". Only the label changes here, not what is visible.
void WizardStatus::setWaiting(int count, int refused)
{
    m_waiting = count;
    QString text = count == 1 ? QStringLiteral("1 response waiting to be sent")
                              : QStringLiteral("%1 responses waiting to be sent").arg(count);
    // Refused ones wait for the server to change its mind: staff should know they are stuck.
    if (refused > 0)
        text += QStringLiteral("\n%1 refused by the server").arg(refused);
    m_waitingLabel->setText(text);
}

void WizardStatus::showWaitingInstead()
{
    if (m_waiting <= 0)
        return;
    m_waitingGroup->show();
    m_sync->show();
    m_offline->hide();
}

void WizardStatus::started(bool ordinaryMode)
{
    m_online->hide();
    m_waitingGroup->hide();
    if (ordinaryMode) {
        m_statusPanel->show();
        m_sync->show();
    }
    if (m_waiting > 0) {
        m_waitingGroup->show();
        m_offline->hide();
    }
}

void WizardStatus::downloadSucceeded()
{
    m_online->hide();
    m_sync->show();
    m_statusPanel->show();
    m_offline->hide();
    m_waitingGroup->hide();
    showWaitingInstead();
}

void WizardStatus::downloadFailed()
{
    m_online->hide();
    m_sync->hide();
    m_statusPanel->show();
    m_offline->show();
    m_waitingGroup->hide();
    // Has to come last: with responses waiting it brings sync back and hides the offline indicator
    // that was just shown.
    showWaitingInstead();
}

void WizardStatus::uploadEnded(int count, int refused)
{
    setWaiting(count, refused);
    // With responses left, only the label changes and the groups stay as they were.
    if (count != 0)
        return;
    m_online->hide();
    m_waitingGroup->hide();
    // The offline indicator stays when it is the only way left to synchronise again.
    if (m_sync->isVisible())
        m_offline->hide();
}
