import QtQuick
import Pollen

// The information page: from the top, the heading, the block of text (shrunk to fit when long),
// a row with Back and Next, and free space below, inside the bordered box `container`.
// Draws only; the taps go to the page's buttons.
Item {
    id: view

    required property InformationPage widget
    readonly property real unit: Math.max(0.5, Math.min(width / 1000, height / 640))

    objectName: "informationPageView"

    GroupDrawing {
        id: box
        control: view.widget.container
        // A page of its own to assistive technology, named by its heading.
        Accessible.name: view.widget.heading.text
        anchors.fill: parent
        anchors.margins: Theme.spacing * view.unit
        openHeight: view.height - 2 * Theme.spacing * view.unit
        framed: true

        Column {
            id: page
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.topMargin: 32 * view.unit
            anchors.leftMargin: 48 * view.unit
            anchors.rightMargin: 48 * view.unit
            spacing: Theme.spacingLarge * view.unit

            LabelDrawing {
                control: view.widget.heading
                width: page.width
                pixelSize: Math.round(Theme.fontTitle * view.unit)
                bold: true
                color: Theme.primary
                horizontalAlignment: Text.AlignHCenter
            }

            ResizableLabelView {
                control: view.widget.detail
                width: page.width
                height: Math.max(96, box.height * 0.5)
                pixelSize: Math.max(Theme.fontBody, Math.round(Theme.fontLarge * view.unit))
                bold: false
            }

            Item {
                width: page.width
                height: Math.max(Theme.minTouch, 64 * view.unit)

                ButtonDrawing {
                    control: view.widget.back
                    anchors.left: parent.left
                    width: Math.max(140, 190 * view.unit)
                    height: parent.height
                }

                ButtonDrawing {
                    control: view.widget.next
                    anchors.right: parent.right
                    width: Math.max(140, 190 * view.unit)
                    height: parent.height
                }
            }
        }
    }
}
