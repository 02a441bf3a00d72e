import QtQuick
// Qualified: the kit has a Keyboard type of its own.
import QtQuick.VirtualKeyboard as VirtualKeyboard

// The on-screen keyboard. Main.qml makes it only once a text field first takes the focus, so
// the keyboard's modules are loaded then, not at start, and never without a keyboard.
VirtualKeyboard.InputPanel {
    objectName: "inputPanel"
}
