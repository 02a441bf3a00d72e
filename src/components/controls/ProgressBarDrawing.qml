import QtQuick
import Pollen

// Draws a ProgressBarControl: a rounded track filled to value / maximum, with its caption
// beside it when it has one. objectName is the control's name.
// Usage:
//   ProgressBarDrawing { control: screen.progressBar; width: parent.width }
// For assistive technology it is a progress bar named by its caption or "Progress", described
// by how full it is ("40%").
Item {
    id: drawing

    required property ProgressBarControl control
    readonly property real fraction: control.maximum > 0
                                     ? Math.max(0, Math.min(1, control.value / control.maximum))
                                     : 0

    objectName: control.name
    visible: control.visible
    enabled: control.enabled
    opacity: control.opacity
    implicitWidth: 400
    implicitHeight: 28

    // Qt Quick gives a progress bar no value interface, so the value is read as its description.
    Accessible.role: Accessible.ProgressBar
    Accessible.name: control.text !== "" ? control.text : "Progress"
    Accessible.description: Math.round(fraction * 100) + "%"

    Rectangle {
        id: track
        anchors.left: parent.left
        anchors.right: caption.visible ? caption.left : parent.right
        anchors.rightMargin: caption.visible ? 12 : 0
        anchors.verticalCenter: parent.verticalCenter
        height: Math.min(parent.height, 14)
        radius: height / 2
        color: Theme.track

        Rectangle {
            objectName: drawing.control.name + "Fill"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: parent.width * drawing.fraction
            radius: track.radius
            color: Theme.success
        }
    }

    Text {
        id: caption
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: text !== ""
        text: drawing.control.text
        color: Theme.inkMuted
        font.family: Fonts.RobotoRegular
        font.pixelSize: Theme.captionSize
        textFormat: Text.PlainText
    }
}
