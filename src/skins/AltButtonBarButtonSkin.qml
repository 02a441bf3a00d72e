import QtQuick
import Pollen

// One segment of a button bar: a shaded button; the selected segment is drawn pressed, a
// disabled one at half opacity.
Item {
    id: skin

    property string text
    property bool selected: false
    property real cornerRadius: 2

    implicitWidth: Math.max(21, caption.implicitWidth + 32)
    implicitHeight: Math.max(21, 48)
    opacity: enabled ? 1.0 : 0.5

    Rectangle {
        objectName: "shade"
        anchors.fill: parent
        radius: skin.cornerRadius
        border.width: 1
        border.color: skin.selected ? Theme.primaryDark : Theme.controlFrame
        gradient: Gradient {
            GradientStop {
                position: 0.0
                color: skin.selected ? Theme.barChosenTop : Theme.barTop
            }
            GradientStop {
                position: 1.0
                color: skin.selected ? Theme.barChosenBottom : Theme.barBottom
            }
        }
    }

    Text {
        id: caption
        objectName: "labelDisplay"
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        // Pressed look: the caption sits a pixel lower.
        anchors.topMargin: skin.selected ? 2 : 0
        text: skin.text
        color: skin.selected ? Theme.inkOnPrimary : Theme.ink
        font.family: skin.selected ? Fonts.RobotoBold : Fonts.RobotoRegular
        font.bold: skin.selected
        font.pixelSize: Theme.bodySize
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }

    // Shown only while the keyboard (or an assistive tool) has put the focus here.
    Rectangle {
        anchors.fill: parent
        visible: skin.activeFocus
        color: "transparent"
        border.width: 3
        border.color: Theme.focusRing
    }
}
