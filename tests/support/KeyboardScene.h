#pragma once

#include "components/controls/Keyboard.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QInputMethod>
#include <QObject>
#include <QTest>

// The app window's arrangement in small, for view tests that type: the content above the real
// on-screen keyboard, the keyboard over it, and a dismissal taking the focus from the text field
// as the window does. `rootMembers` are added to the root item (properties, functions);
// `content` is what the content area holds.
inline QByteArray keyboardSceneQml(const QByteArray &rootMembers, const QByteArray &content)
{
    return R"(
import QtQuick
import QtQuick.VirtualKeyboard as VirtualKeyboard
import Pollen
Item {
    id: root
)" + rootMembers +
           R"(
    Item {
        id: content
        objectName: "content"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: panel.active ? panel.y : root.height
        focus: true
)" + content +
           R"(
    }
    VirtualKeyboard.InputPanel {
        id: panel
        objectName: "inputPanel"
        z: 99
        width: root.width
        y: active ? root.height - height : root.height
    }
    Connections {
        target: Keyboard
        function onDismissRequested() { content.forceActiveFocus(); }
    }
}
)";
}

// As the shell does: every dismissal also closes the input panel, for as long as `context` lives.
inline void closePanelOnDismiss(QObject *context)
{
    QObject::connect(Keyboard::instance(), &Keyboard::dismissRequested, context,
                     [] { QGuiApplication::inputMethod()->hide(); });
}

// The keyboard is the application's, shared by every window a test opens: it is closed before the
// next one opens. False if it is still shown.
[[nodiscard]] inline bool closeKeyboard()
{
    QGuiApplication::inputMethod()->hide();
    return QTest::qWaitFor([] { return !QGuiApplication::inputMethod()->isVisible(); });
}
