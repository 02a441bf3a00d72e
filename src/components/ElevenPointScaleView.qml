pragma ComponentBehavior: Bound

import QtQuick
import Pollen

// The eleven-point scale: the question text on top, the explanation, the buttons 0 to 10 in one
// row (two rows where the screen is narrow), Back and Next at the foot. Draws only.
Item {
    id: view

    required property ElevenPointScale widget

    objectName: "elevenPointScaleView"

    QuestionFrame {
        id: frame
        anchors.fill: parent
        widget: view.widget
        question: view.widget.questionLabel
        // The scale sits right under the question, the two centred together.
        contentNeeds: scale.height

        Column {
            id: scale
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(0, (parent.height - height) / 2)
            width: Math.min(parent.width - 60 * frame.unit, 960 * frame.wideUnit)
            spacing: Theme.spacingLarge * frame.unit

            LabelDrawing {
                control: view.widget.explainLabel
                width: scale.width
                pixelSize: Theme.body(frame.unit)
                color: Theme.inkMuted
                horizontalAlignment: Text.AlignHCenter
            }

            Grid {
                id: values
                // One row while every button keeps a comfortable width, else six and five.
                readonly property int perRow: (scale.width - 10 * spacing) / 11 >= Theme.minTouch + 4 ? 11 : 6
                readonly property real buttonWidth: (scale.width - (perRow - 1) * spacing) / perRow
                anchors.horizontalCenter: parent.horizontalCenter
                columns: perRow
                spacing: Theme.spacingSmall * frame.unit

                Repeater {
                    model: [view.widget.zero, view.widget.one, view.widget.two, view.widget.three,
                        view.widget.four, view.widget.five, view.widget.six, view.widget.seven,
                        view.widget.eight, view.widget.nine, view.widget.ten]

                    ButtonDrawing {
                        required property ButtonControl modelData
                        control: modelData
                        width: values.buttonWidth
                        height: Math.max(Theme.minTouch, Math.min(80 * frame.unit, width))
                    }
                }
            }
        }
    }
}
