#include "WindowTapWatcher.h"

#include <QEventPoint>
#include <QPointerEvent>
#include <QQuickWindow>

WindowTapWatcher::WindowTapWatcher(QQuickItem *parent) : QQuickItem(parent) {}

WindowTapWatcher::~WindowTapWatcher()
{
    watch(nullptr);
}

void WindowTapWatcher::setControl(GroupControl *control)
{
    if (m_control == control)
        return;
    m_control = control;
    emit controlChanged();
}

void WindowTapWatcher::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemSceneChange)
        watch(data.window);
    QQuickItem::itemChange(change, data);
}

void WindowTapWatcher::watch(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool WindowTapWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // Where a keyboard is used, a key pressed while the area shows is its user's tap.
    if (watched == m_window && m_control && isVisible() && event->type() == QEvent::KeyPress) {
        m_control->tap();
        return false;
    }
    if (watched == m_window && m_control && isVisible() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin)) {
        const auto *pointer = static_cast<QPointerEvent *>(event);
        for (const QEventPoint &point : pointer->points()) {
            if (contains(mapFromScene(point.scenePosition()))) {
                m_control->tap();
                break;
            }
        }
    }
    return false;
}
