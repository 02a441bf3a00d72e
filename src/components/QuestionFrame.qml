import QtQuick
import Pollen

// The frame every question widget is drawn in: the bordered box `container`, the question text
// on top, Back and Next at the foot, and the widget's own content in between (the items
// declared inside the frame). Draws only; taps go to the widget's controls.
// Usage:
//   QuestionFrame { widget: view.widget; question: view.widget.q; anchors.fill: parent
//       AnswerButtonColumn { frame: parent.frame; buttons: view.widget.answerButtons } }
Item {
    id: frame

    required property QuestionWidget widget
    // The widget's question text.
    required property ResizableLabel question
    default property alias content: contentArea.data
    // Layout unit: 1 at the design size of the question area; wideUnit also follows the width.
    readonly property real unit: Math.max(0.5, Math.min(width / 1000, height / 640))
    readonly property real wideUnit: Math.max(unit, width / 1000)
    // The inner height of the box, for content that sizes itself by it.
    readonly property real boxHeight: box.height
    readonly property Item contentArea: contentArea

    GroupDrawing {
        id: box
        control: frame.widget.container
        // Each question is a page of its own to assistive technology, named by its text.
        Accessible.name: frame.question.text
        anchors.fill: parent
        anchors.margins: Theme.spacing * frame.unit
        openHeight: frame.height - 2 * Theme.spacing * frame.unit
        framed: true

        ResizableLabelView {
            id: questionLabel
            control: frame.question
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.topMargin: 22 * frame.unit
            anchors.leftMargin: 40 * frame.unit
            anchors.rightMargin: 40 * frame.unit
            height: Math.max(56, box.height * 0.13)
            pixelSize: Math.round(Theme.fontTitle * frame.unit)
        }

        // The widget's content: between the question and the foot buttons.
        Item {
            id: contentArea
            anchors.top: questionLabel.bottom
            anchors.bottom: backButton.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.topMargin: Theme.spacingSmall * frame.unit
            anchors.bottomMargin: Theme.spacingSmall * frame.unit
        }

        ButtonDrawing {
            id: backButton
            control: frame.widget.back
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacingLarge * frame.unit
            width: Math.max(140, 190 * frame.unit)
            height: Math.max(Theme.minTouch, 64 * frame.unit)
        }

        ButtonDrawing {
            control: frame.widget.next
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacingLarge * frame.unit
            width: Math.max(140, 190 * frame.unit)
            height: Math.max(Theme.minTouch, 64 * frame.unit)
        }
    }
}
