#pragma once

class ButtonControl;
class GroupControl;
class LabelControl;

// The wizard's status display: whether the last download reached the server (sync shown) or
// not (offline shown), and how many responses wait for upload (the waiting group, which takes
// the offline indicator's place and keeps sync). `online` is kept hidden throughout.
class WizardStatus
{
public:
    WizardStatus(GroupControl *statusPanel, ButtonControl *sync, GroupControl *offline,
                 ButtonControl *online, GroupControl *waitingGroup, LabelControl *waitingLabel);

    int waiting() const { return m_waiting; }
    // The number of stored responses, and how many of them the server refused in the last
    // upload; the label follows.
    void setWaiting(int count, int refused = 0);

    // As the wizard starts: in ordinary mode the panel and sync show; the waiting group shows
    // only with responses stored.
    void started(bool ordinaryMode);
    void downloadSucceeded();
    void downloadFailed();
    // The upload loop ended with `count` responses left, `refused` of them refused by the server.
    void uploadEnded(int count, int refused = 0);

private:
    void showWaitingInstead();

    GroupControl *m_statusPanel;
    ButtonControl *m_sync;
    GroupControl *m_offline;
    ButtonControl *m_online;
    GroupControl *m_waitingGroup;
    LabelControl *m_waitingLabel;
    int m_waiting = 0;
};
