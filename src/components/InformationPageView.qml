import QtQuick
import Pollen

// The information page: the heading, the block of text (shrunk to fit when long) and a row
// with Back and Next, kept together and centred in the bordered box `container`, at the
// theme's scale for the space. Draws only; the taps go to the page's buttons.
Item {
    id: view

    required property InformationPage widget
    readonly property real unit: Theme.scaleFor(width, height, 640)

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
            readonly property real margin: 32 * view.unit
            y: Math.max(margin, (box.height - height) / 2)
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 48 * view.unit
            anchors.rightMargin: 48 * view.unit
            spacing: Theme.gap(Theme.spacingLarge, view.unit)

            LabelDrawing {
                id: heading
                control: view.widget.heading
                width: page.width
                pixelSize: Theme.title(view.unit)
                bold: true
                color: Theme.primary
                horizontalAlignment: Text.AlignHCenter
            }

            // As tall as its text, up to the room the heading and the buttons leave.
            ResizableLabelView {
                id: detail
                control: view.widget.detail
                width: page.width
                height: Math.max(1, Math.min(detail.textHeight,
                                             box.height - 2 * page.margin - heading.height
                                             - buttons.height - 2 * page.spacing))
                pixelSize: Theme.answer(view.unit)
                bold: false
            }

            Item {
                id: buttons
                width: page.width
                height: Theme.target(64, view.unit)

                ButtonDrawing {
                    control: view.widget.back
                    anchors.left: parent.left
                    width: Theme.px(190, view.unit, 140)
                    height: parent.height
                }

                ButtonDrawing {
                    control: view.widget.next
                    anchors.right: parent.right
                    width: Theme.px(190, view.unit, 140)
                    height: parent.height
                }
            }
        }
    }
}
