import QtQuick
import Pollen

// The frame every question widget is drawn in: the bordered box `container`, the question text
// on top, Back and Next at the foot, and the widget's own content in between (the items
// declared inside the frame). Draws only; taps go to the widget's controls.
// Usage:
//   QuestionFrame { id: frame; widget: view.widget; question: view.widget.q; anchors.fill: parent
//       AnswerButtonColumn { frame: frame; buttons: [view.widget.bOne, view.widget.bTwo] } }
QuestionFrameItem {
    id: frame

    // widget and question are required (declared in QuestionFrameItem with the other values
    // the pieces read).
    default property alias content: contentArea.data
    readonly property Item contentArea: contentArea

    // The question area is 640 px high at the design size.
    unit: Theme.scaleFor(width, height, 640)
    wideUnit: Math.max(unit, Math.min(1.6, width / 1000))
    boxHeight: box.height
    // The question and the content's needs are kept together, centred between the top and the
    // foot buttons, so that a tall portrait box shows no empty band between them.
    contentRoom: body.freeHeight
    gap: Theme.gap(Theme.spacing, unit)

    GroupDrawing {
        id: box
        control: frame.widget.container
        // Each question is a page of its own to assistive technology, named by its text.
        Accessible.name: frame.question.text
        anchors.fill: parent
        anchors.margins: Theme.spacing * frame.unit
        openHeight: frame.height - 2 * Theme.spacing * frame.unit
        framed: true

        // The space between the top of the box and the foot buttons, or the box's foot while
        // the widget gives their room to the content.
        Item {
            id: body
            anchors.top: parent.top
            anchors.bottom: frame.widget.footRoomFree ? parent.bottom : backButton.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.topMargin: 22 * frame.unit
            anchors.bottomMargin: frame.widget.footRoomFree
                                  ? Theme.gap(Theme.spacingLarge, frame.unit) : frame.gap

            // The question as drawn: a long one may run up to 20 px past its box before it
            // shrinks, and the content must start below that.
            readonly property real questionHeight: Math.max(questionLabel.height,
                                                            questionLabel.drawnHeight)
            readonly property real freeHeight: height - questionHeight - frame.gap
            readonly property real contentHeight: frame.contentNeeds > 0
                ? Math.min(freeHeight, frame.contentNeeds) : freeHeight

            ResizableLabelView {
                id: questionLabel
                control: frame.question
                y: Math.max(0, (body.height - body.questionHeight - frame.gap
                                - body.contentHeight) / 2)
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 40 * frame.unit
                anchors.rightMargin: 40 * frame.unit
                // Room for a few lines; a short question takes less, down to a finger's height.
                height: Math.max(Theme.minTouch,
                                 Math.min(Math.max(Theme.minTouch + 8,
                                                   Math.min(box.height * 0.13, 140 * frame.unit)),
                                          textHeight))
                pixelSize: Math.max(Theme.headingSize, Theme.title(frame.unit))
            }

            // The widget's content: below the question, above the foot buttons.
            Item {
                id: contentArea
                y: questionLabel.y + body.questionHeight + frame.gap
                anchors.left: parent.left
                anchors.right: parent.right
                height: body.contentHeight
            }
        }

        ButtonDrawing {
            id: backButton
            control: frame.widget.back
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: Theme.gap(Theme.spacingLarge, frame.unit)
            width: Theme.px(190, frame.unit, 140)
            height: Theme.target(64, frame.unit)
        }

        ButtonDrawing {
            control: frame.widget.next
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.gap(Theme.spacingLarge, frame.unit)
            width: Theme.px(190, frame.unit, 140)
            height: Theme.target(64, frame.unit)
        }
    }
}
