/*
 * Watches a window's presses and keys through an event filter that moves with the item from window
 * to window. itemChange() hands each new window to watch(), eventFilter() picks the events that
 * concern this item, and subclasses react in pressed() and keyPressed(). One forwards them to a
 * control's tap(); the other dismisses the keyboard when a press misses the text editors.
 */
#include "WindowTapWatcher.h"

#include "Keyboard.h"

#include <algorithm>
#include <QEventPoint>
#include <QPointerEvent>
#include <QQuickWindow>

namespace {

bool isTextEditor(const QQuickItem *item)
{
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

// Whether a visible text editor, or a key that types into one (an item whose `typingAid` is
// true), lies under scenePoint, anywhere below item.
bool editorAt(const QQuickItem *item, QPointF scenePoint)
{
    if (!item->isVisible() || !item->isEnabled())
        return false;
    // A miss here does not end the search: children are still tried, because a Qt Quick child may
    // extend beyond its parent's bounds.
    if ((isTextEditor(item) || item->property("typingAid").toBool()) &&
        item->contains(item->mapFromScene(scenePoint)))
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), [scenePoint](const QQuickItem *child) {
        return editorAt(child, scenePoint);
    });
}

} // namespace

WindowPressWatcher::WindowPressWatcher(QQuickItem *parent) : QQuickItem(parent) {}

WindowPressWatcher::~WindowPressWatcher()
{
    watch(nullptr);
}

void WindowPressWatcher::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemSceneChange)
        watch(data.window);
    QQuickItem::itemChange(change, data);
}

void WindowPressWatcher::watch(QQuickWindow *window)
{
    if (m_window == window)
        return;
    // The old window's filter goes first, so that only one window reports to this item at a time.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool WindowPressWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // A key has no position, so visibility alone decides.
    if (watched == m_window && isVisible() && event->type() == QEvent::KeyPress) {
        keyPressed();
        return false;
    }
    if (watched == m_window && isVisible() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin)) {
        const auto *pointer = static_cast<QPointerEvent *>(event);
        for (const QEventPoint &point : pointer->points()) {
            if (contains(mapFromScene(point.scenePosition()))) {
                pressed(point.scenePosition());
                // One report per event, even when several fingers land in the area.
                break;
            }
        }
    }
    return false;
}

void WindowTapWatcher::setControl(GroupControl *control)
{
    if (m_control == control)
        return;
    m_control = control;
    emit controlChanged();
}

void WindowTapWatcher::pressed(QPointF scenePoint)
{
    Q_UNUSED(scenePoint)
    if (m_control)
        m_control->tap();
}

void WindowTapWatcher::keyPressed()
{
    if (m_control)
        m_control->tap();
}

void KeyboardCloser::pressed(QPointF scenePoint)
{
    QQuickWindow *window = watchedWindow();
    // With no text editor in focus there is no typing to end, so the item tree is not searched.
    if (!window || !isTextEditor(window->activeFocusItem()))
        return;
    if (!editorAt(window->contentItem(), scenePoint))
        Keyboard::dismiss();
}
