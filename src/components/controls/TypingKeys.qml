pragma ComponentBehavior: Bound

import QtQuick
import Pollen

// A row of keys of the app's own that type into a text box while the on-screen keyboard is up
// and the box has the focus: for characters the keyboard's first page lacks (it has no "@").
// Pressing a key keeps the focus and the keyboard. Each key's objectName is the row's
// objectName + "Key" + its index; for assistive technology a key is a button named by its
// character.
// Usage, beside the keyboard's edge of the view:
//   TypingKeys { target: emailBox; typing: emailBox.editor.activeFocus; characters: ["@", "."]
//       anchors.bottom: parent.bottom }
Rectangle {
    id: keys

    // The TextBoxDrawing the keys type into.
    required property TextBoxDrawing target
    // Whether that box has the focus (given by the view: the box's own properties are not
    // typed for the compiler when read through `target`).
    required property bool typing
    property var characters: []
    property real scale: 1

    // A row without keys is no row.
    visible: keys.typing && Keyboard.open && keyRepeater.count > 0
    implicitHeight: keyRow.height + Theme.minGap
    color: Theme.panel

    Row {
        id: keyRow
        anchors.centerIn: parent
        spacing: Theme.minGap

        Repeater {
            id: keyRepeater
            model: keys.characters

            Rectangle {
                id: key
                required property string modelData
                required property int index
                readonly property string character: modelData
                // Pressing it types into the field: the keyboard stays up (see KeyboardCloser).
                readonly property bool typingAid: true
                objectName: keys.objectName + "Key" + index
                width: Theme.target(96, keys.scale)
                height: Theme.target(56, keys.scale)
                radius: 8
                color: press.pressed ? Theme.panel : Theme.surface
                border.width: 2
                border.color: Theme.fieldFrame

                Accessible.role: Accessible.Button
                Accessible.name: character
                Accessible.onPressAction: keys.target.insertText(key.character)

                Text {
                    anchors.centerIn: parent
                    text: key.character
                    color: Theme.ink
                    font.family: Fonts.RobotoBold
                    font.bold: true
                    font.pixelSize: Theme.title(keys.scale)
                    textFormat: Text.PlainText
                }

                MouseArea {
                    id: press
                    anchors.fill: parent
                    onClicked: keys.target.insertText(key.character)
                }
            }
        }
    }
}
