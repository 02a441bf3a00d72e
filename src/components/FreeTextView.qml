import QtQuick
import Pollen

// A typed answer: the question, the box, and while typing the button `done` beside the box's
// foot. A tap anywhere outside the box or a button closes the keyboard. Draws only; the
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
        anchors.fill: parent
        widget: view.widget
        question: view.widget.question

        FreeTextArea {
            id: typing
            frame: frame
            widget: view.widget
        }

        ButtonDrawing {
            control: view.widget.done
            x: typing.width - typing.margin - width
            y: typing.box.y + typing.box.height + Theme.spacing * frame.unit
            width: Math.max(140, 190 * frame.unit)
            height: Math.max(Theme.minTouch, 64 * frame.unit)
        }
    }
}
