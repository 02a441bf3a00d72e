import QtQuick
import Pollen

// The single-choice question: the question text on top, the answer buttons in one column,
// Back and Next at the foot, all inside the bordered box `container`. Draws only; every tap
// goes to the widget's controls.
Item {
    id: view

    required property MultiChoiceOne widget
    // Layout unit: 1 at the design size of the question area.
    readonly property real unit: Math.max(0.5, Math.min(width / 1000, height / 640))
    readonly property real answerHeight: Math.max(48, Math.min(72 * unit, box.height * 0.095))

    objectName: "multiChoiceOneView"

    GroupDrawing {
        id: box
        control: view.widget.container
        anchors.fill: parent
        anchors.margins: 12 * view.unit
        openHeight: view.height - 24 * view.unit
        framed: true

        ResizableLabelView {
            id: question
            control: view.widget.q
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.topMargin: 22 * view.unit
            anchors.leftMargin: 40 * view.unit
            anchors.rightMargin: 40 * view.unit
            height: Math.max(60, box.height * 0.16)
            pixelSize: Math.round(30 * view.unit)
        }

        Column {
            id: answers
            anchors.top: question.bottom
            anchors.topMargin: 14 * view.unit
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width - 80 * view.unit, 760 * view.unit)
            spacing: 10 * view.unit

            ButtonDrawing {
                control: view.widget.bOne
                width: answers.width
                height: view.answerHeight
            }
            ButtonDrawing {
                control: view.widget.bTwo
                width: answers.width
                height: view.answerHeight
            }
            ButtonDrawing {
                control: view.widget.bThree
                width: answers.width
                height: view.answerHeight
            }
            ButtonDrawing {
                control: view.widget.bFour
                width: answers.width
                height: view.answerHeight
            }
            ButtonDrawing {
                control: view.widget.bFive
                width: answers.width
                height: view.answerHeight
            }
            ButtonDrawing {
                control: view.widget.bSix
                width: answers.width
                height: view.answerHeight
            }
        }

        ButtonDrawing {
            control: view.widget.back
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 20 * view.unit
            width: Math.max(140, 190 * view.unit)
            height: Math.max(48, 64 * view.unit)
        }

        ButtonDrawing {
            control: view.widget.next
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 20 * view.unit
            width: Math.max(140, 190 * view.unit)
            height: Math.max(48, 64 * view.unit)
        }
    }
}
