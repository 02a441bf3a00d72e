import QtQuick
import Pollen

// A demographic page: the question on top, the page's options in the middle (given as the
// content of this item), Skip/Next at the foot, all inside the bordered box `container`.
// Draws only; every tap goes to the widget's controls.
Item {
    id: page

    required property DemographicQuestion widget
    default property alias content: answerArea.data
    // Layout unit: 1 at the design size of the question area.
    readonly property real unit: Math.max(0.5, Math.min(width / 1000, height / 640))
    readonly property bool portrait: height > width * 1.1
    readonly property real optionHeight: Math.max(48, 64 * unit)
    // The space the options have, for the page's own layout.
    readonly property alias answerArea: answerArea

    GroupDrawing {
        id: box
        control: page.widget.container
        anchors.fill: parent
        anchors.margins: 12 * page.unit
        openHeight: page.height - 24 * page.unit
        framed: true

        ResizableLabelView {
            id: question
            control: page.widget.question
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.topMargin: 22 * page.unit
            anchors.leftMargin: 40 * page.unit
            anchors.rightMargin: 40 * page.unit
            height: Math.max(56, 90 * page.unit)
            pixelSize: Math.round(30 * page.unit)
        }

        Item {
            id: answerArea
            objectName: "answerArea"
            anchors.top: question.bottom
            anchors.bottom: nextButton.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 16 * page.unit
        }

        ButtonDrawing {
            id: nextButton
            control: page.widget.next
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 20 * page.unit
            width: Math.max(140, 190 * page.unit)
            height: Math.max(48, 64 * page.unit)
        }
    }
}
