pragma ComponentBehavior: Bound

import QtQuick
import Pollen

// What both list questions draw: the question frame with the list of rows in between, each row
// drawn by ListWordWrap. A list longer than its space scrolls and shows its scroll bar.
Item {
    id: body

    required property ListQuestion widget

    QuestionFrame {
        id: frame
        anchors.fill: parent
        widget: body.widget
        question: body.widget.q
        // A short list sits right under the question, the two centred together.
        contentNeeds: rows.rowsHeight + 4

        ListDrawing {
            id: rows
            control: body.widget.list
            // As tall as its rows, up to the space between the question and the buttons.
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            height: Math.min(parent.height, rows.rowsHeight + 4)
            width: Math.min(parent.width - 80 * frame.unit, 760 * frame.wideUnit)
            pixelSize: Theme.answer(frame.unit)
            rowHeight: Math.max(Theme.minTouch, Math.round(60 * frame.unit))
            scrollBar: true
            Accessible.name: body.widget.q.text
            rowDelegate: Component {
                ListWordWrap {
                    drawing: rows
                    control: rows.control
                    rowHeight: rows.rowHeight
                    pixelSize: rows.pixelSize
                }
            }
        }
    }
}
