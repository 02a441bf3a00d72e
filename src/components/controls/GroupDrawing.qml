import QtQuick
import Pollen

// Draws a GroupControl as a box around its children (the items declared inside it). A
// collapsed group draws at no height: leave `height` unset (it then follows implicitHeight,
// which is `openHeight` while expanded and 0 when collapsed); a group given a height or
// anchors keeps that size and just hides its children. Set `tappable` to forward taps to
// control.tap(); `framed` draws a white rounded box. objectName is the control's name.
// Usage:
//   GroupDrawing { control: screen.container; width: 600; openHeight: 400; framed: true
//       ButtonDrawing { control: screen.next } }
Rectangle {
    id: drawing

    required property GroupControl control
    default property alias content: holder.data
    property bool framed: false
    property bool tappable: false
    // The height while expanded, for groups that collapse and have no height of their own.
    property real openHeight: 0
    property real padding: 0
    readonly property alias contentItem: holder

    objectName: control.name
    visible: control.visible
    enabled: control.enabled
    opacity: control.opacity
    clip: !control.expanded
    implicitHeight: control.expanded ? openHeight : 0
    color: framed ? "#ffffff" : "transparent"
    radius: framed ? 16 : 0
    border.width: framed ? 2 : 0
    border.color: "#c9d3db"

    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: drawing.padding
        visible: drawing.control.expanded
    }

    TapHandler {
        enabled: drawing.tappable
        onTapped: drawing.control.tap()
    }
}
