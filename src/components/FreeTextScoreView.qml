import QtQuick
import Pollen

// A comment with a choice of "Positive", "Neutral" or "Negative": the box, and under it, once
// something is typed, the heading `q` and the three options. A tap outside the box or a button
// closes the keyboard. Draws only.
Item {
    id: view

    required property FreeTextScore widget

    objectName: "freeTextScoreView"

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
            // Room for the options while they show (their box takes 22 per cent of the height
            // when there is that much).
            below: options.implicitHeight > 0
                   ? Math.min(options.implicitHeight, optionColumn.implicitHeight * 1.5)
                     + Theme.spacing * frame.unit
                   : 0
        }

        GroupDrawing {
            id: options
            control: view.widget.scoreOptions
            x: typing.margin
            y: typing.box.y + typing.box.height + Theme.spacing * frame.unit
            width: typing.width - 2 * typing.margin
            openHeight: Math.max(optionColumn.implicitHeight, frame.boxHeight * 0.22)

            Column {
                id: optionColumn
                width: parent.width
                spacing: Theme.spacingSmall * frame.unit

                LabelDrawing {
                    control: view.widget.q
                    width: parent.width
                    pixelSize: Theme.answer(frame.unit)
                    bold: true
                }

                FreeTextOptionRow {
                    frame: frame
                    width: parent.width
                    buttons: [view.widget.positive, view.widget.neutral, view.widget.negative]
                }
            }
        }
    }
}
