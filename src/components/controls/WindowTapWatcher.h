#pragma once

#include "GroupControl.h"

#include <QPointer>
#include <QQuickItem>

// Sees every press in its own area, also those that land on buttons and other items inside
// it, and forwards each one to control.tap(). A QML handler would miss presses that a child
// takes, so this watches the window's events before any item gets them; it never takes an
// event itself. A key pressed while the area is visible counts as a press in it.
// Usage: GroupDrawing { ...; WindowTapWatcher { anchors.fill: parent;
// control: screen.questionFrame } }
class WindowTapWatcher : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GroupControl *control READ control WRITE setControl NOTIFY controlChanged)

public:
    explicit WindowTapWatcher(QQuickItem *parent = nullptr);
    ~WindowTapWatcher() override;

    GroupControl *control() const { return m_control; }
    void setControl(GroupControl *control);

signals:
    void controlChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QQuickWindow *window);

    QPointer<GroupControl> m_control;
    QPointer<QQuickWindow> m_window;
};
