import QtQuick
import Pollen

// A typed answer: the question, the box, and while typing the button `done` beside the box's
// foot, and for an e-mail address a row of the app's own keys ("@", ".") just above the
// keyboard. A tap anywhere outside the box or a button closes the keyboard. Draws only; the
// widget decides what shows.
Item {
    id: view

    required property FreeText widget

    objectName: "freeTextView"

    MouseArea {
        objectName: "besideBox"
        anchors.fill: parent
        onClicked: view.widget.container.tap()
    }

    QuestionFrame {
        id: frame
        anchors { left: parent.left; right: parent.right; top: parent.top }
        // The box and Done stay above the typing keys, which stay above the keyboard.
        anchors.bottom: typingKeys.visible ? typingKeys.top : parent.bottom
        widget: view.widget
        question: view.widget.question

        FreeTextArea {
            id: typedArea
            frame: frame
            widget: view.widget
            // While typing Done stands under the box, or beside its foot where the frame is too
            // short for both, so that it stays inside the frame.
            below: done.visible && !done.beside ? done.height + done.space : 0
            beside: done.beside ? done.width + done.space : 0
        }

        ButtonDrawing {
            id: done
            control: view.widget.done
            readonly property real space: Theme.spacing * frame.unit
            readonly property bool beside: visible
                && typedArea.height < typedArea.oneLine + height + space
            x: typedArea.width - typedArea.margin - width
            y: beside ? typedArea.box.y + typedArea.box.height - height
                      : typedArea.box.y + typedArea.box.height + space
            width: Math.max(140, 190 * frame.unit)
            height: Math.max(Theme.minTouch, 64 * frame.unit)
        }
    }

    TypingKeys {
        id: typingKeys
        objectName: "typingKeys"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: implicitHeight
        target: typedArea.box
        typing: typedArea.boxFocused
        characters: view.widget.typingKeys
        // Sized by the whole view, not the frame that gives way to it.
        scale: Theme.scaleFor(view.width, view.height, 640)
    }
}
