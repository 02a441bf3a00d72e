import QtQuick
import Pollen

// A comment and whether it may be shared: the box, and under it, once something is typed, the
// share question with "Yes" and the refusal. A tap outside the box or a button closes the
// keyboard. Draws only.
Item {
    id: view

    required property FreeTextConfirm widget

    objectName: "freeTextConfirmView"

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
            // Room for the share question while it shows (its box takes 40 per cent of the
            // height when there is that much).
            below: share.implicitHeight > 0
                   ? Math.min(share.implicitHeight, shareColumn.implicitHeight * 1.5)
                     + Theme.spacing * frame.unit
                   : 0
        }

        GroupDrawing {
            id: share
            control: view.widget.scoreGroup
            x: typing.margin
            y: typing.box.y + typing.box.height + Theme.spacing * frame.unit
            // While typing, Next stays at the foot's right: the question keeps clear of it.
            width: typing.width - 2 * typing.margin
                   - (view.widget.typing && view.widget.next.visible
                      ? Math.max(140, 190 * frame.unit) : 0)
            openHeight: Math.max(shareColumn.implicitHeight, frame.boxHeight * 0.4)

            Column {
                id: shareColumn
                width: parent.width
                spacing: Theme.spacingSmall * frame.unit

                LabelDrawing {
                    control: view.widget.shareQuestion
                    width: parent.width
                    pixelSize: Theme.answer(frame.unit)
                    bold: true
                }

                GroupDrawing {
                    control: view.widget.shareOptions
                    width: parent.width
                    openHeight: options.height

                    FreeTextOptionRow {
                        id: options
                        frame: frame
                        width: parent.width
                        buttons: [view.widget.positive, view.widget.negative]
                    }
                }
            }
        }
    }
}
