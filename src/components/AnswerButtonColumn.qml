pragma ComponentBehavior: Bound

import QtQuick
import Pollen

// A question's answer buttons in one column, centred in the space it is given, scrolling when
// that space is short (a small window, or one shrunk by the keyboard). Each button is drawn by
// its own control (hidden buttons take no room). Place it inside a QuestionFrame.
// Usage:
//   AnswerButtonColumn { frame: frame; buttons: [view.widget.bOne, view.widget.bTwo] }
Flickable {
    id: area

    required property QuestionFrame frame
    // The buttons' controls, in order.
    required property list<ButtonControl> buttons
    // The column's visible children are the shown buttons (the repeater hides itself).
    readonly property int shownButtons: column.visibleChildren.length
    // Room for two lines of answer text at its smallest size, less where that keeps every
    // answer in sight without scrolling, never below the smallest touch target.
    readonly property real preferredHeight: Math.max(56, Math.min(72 * frame.unit,
                                                                  frame.boxHeight * 0.1))
    readonly property real fittingHeight: shownButtons > 0
        ? (frame.contentRoom - Math.max(0, shownButtons - 1) * column.spacing) / shownButtons
        : preferredHeight
    readonly property real buttonHeight: Math.max(Theme.minTouch,
                                                  Math.min(preferredHeight, fittingHeight))

    readonly property real columnWidth: Math.min(width - 80 * frame.unit, 760 * frame.wideUnit)

    objectName: "answerArea"
    anchors.fill: parent
    clip: true
    contentWidth: width
    contentHeight: Math.max(height, column.height)
    boundsBehavior: Flickable.StopAtBounds
    interactive: column.height > height

    // Ask the frame for just the room the buttons need, so they sit right under the question.
    // (Whole pixels, so that the clip never takes the last line of the last button.)
    Binding {
        target: area.frame
        property: "contentNeeds"
        value: Math.ceil(column.height) + 1
    }

    Column {
        id: column
        x: (area.width - width) / 2
        y: Math.max(0, (area.height - height) / 2)
        width: area.columnWidth
        spacing: Theme.gap(Theme.spacing, area.frame.unit)

        Repeater {
            visible: false
            model: area.buttons

            ButtonDrawing {
                id: button
                required property ButtonControl modelData
                control: modelData
                width: area.columnWidth
                // Never so low that the caption, at the smallest answer text, has to be cut.
                height: Math.max(area.buttonHeight, captionNeeds.implicitHeight + 12)

                // The caption as the answer face wraps it at its smallest size (the face's
                // margins, and the rating icon's room when it has one).
                Text {
                    id: captionNeeds
                    visible: false
                    width: area.columnWidth - 36
                           - (Skins.ratingIcon(button.modelData.iconCode) !== "" ? 60 : 0)
                    text: button.modelData.text
                    wrapMode: Text.WordWrap
                    maximumLineCount: 3
                    textFormat: Text.PlainText
                    font.family: Fonts.RobotoRegular
                    font.pixelSize: Theme.bodySize
                }
            }
        }
    }

    // Shows that more answers lie below (or above) while the column scrolls.
    Rectangle {
        objectName: "answerScrollIndicator"
        visible: area.interactive
        parent: area
        x: area.width - width - 4
        // The column's visible part, as the flickable's visible area reports it.
        y: (area.contentY - area.originY) / Math.max(1, area.contentHeight) * area.height
        width: 8
        height: Math.max(24, area.height / Math.max(1, area.contentHeight) * area.height)
        radius: 4
        color: Theme.scrollIndicator
        opacity: 0.85
        z: 2
    }
}
