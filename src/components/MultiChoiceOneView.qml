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
    readonly property real answerHeight: Math.max(48, Math.min(68 * unit, box.height * 0.09))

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
            height: Math.max(56, box.height * 0.13)
            pixelSize: Math.round(30 * view.unit)
        }

        // The answers sit centred in the space between the question and the foot buttons, and
        // scroll when that space is short (a small window, or one shrunk by the keyboard).
        Flickable {
            id: answerArea
            objectName: "answerArea"
            anchors.top: question.bottom
            anchors.bottom: backButton.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.topMargin: 8 * view.unit
            anchors.bottomMargin: 8 * view.unit
            clip: true
            contentWidth: width
            contentHeight: Math.max(height, answers.height)
            boundsBehavior: Flickable.StopAtBounds
            interactive: answers.height > height

            Column {
                id: answers
                x: (answerArea.width - width) / 2
                y: Math.max(0, (answerArea.height - height) / 2)
                width: Math.min(answerArea.width - 80 * view.unit,
                                760 * Math.max(view.unit, view.width / 1000))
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
        }

        ButtonDrawing {
            id: backButton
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
