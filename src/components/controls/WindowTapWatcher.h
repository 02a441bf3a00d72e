#pragma once

#include "GroupControl.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

// Sees every press in its own area, also those that land on buttons and other items inside
// it. A QML handler would miss presses that a child takes, so this watches the window's events
// before any item gets them; it never takes an event itself. Subclasses say what a press does.
class WindowPressWatcher : public QQuickItem
{
    Q_OBJECT

public:
    explicit WindowPressWatcher(QQuickItem *parent = nullptr);
    ~WindowPressWatcher() override;

protected:
    // A press at scenePoint, inside this item's area.
    virtual void pressed(QPointF scenePoint) = 0;
    // A key pressed while this item is visible.
    virtual void keyPressed() {}
    QQuickWindow *watchedWindow() const { return m_window; }

    void itemChange(ItemChange change, const ItemChangeData &data) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QQuickWindow *window);

    QPointer<QQuickWindow> m_window;
};

// Forwards each press in its area to control.tap(); where a keyboard is used, a key pressed
// while the area shows is its user's tap too. Usage: GroupDrawing { ...;
// WindowTapWatcher { anchors.fill: parent; control: screen.questionFrame } }
class WindowTapWatcher : public WindowPressWatcher
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GroupControl *control READ control WRITE setControl NOTIFY controlChanged FINAL)

public:
    using WindowPressWatcher::WindowPressWatcher;

    GroupControl *control() const { return m_control; }
    void setControl(GroupControl *control);

signals:
    void controlChanged();

protected:
    void pressed(QPointF scenePoint) override;
    void keyPressed() override;

private:
    QPointer<GroupControl> m_control;
};

// Closes the on-screen keyboard when a press in its area lands outside every text field (and
// every key of the app's own that types into one, marked `property bool typingAid: true`), so
// that a tap beside the field is the way out it looks like. Usage, over the window's content
// (not over the keyboard): KeyboardCloser { anchors.fill: parent }
class KeyboardCloser : public WindowPressWatcher
{
    Q_OBJECT
    QML_ELEMENT

public:
    using WindowPressWatcher::WindowPressWatcher;

protected:
    void pressed(QPointF scenePoint) override;
};
