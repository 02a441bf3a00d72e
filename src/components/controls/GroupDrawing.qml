import QtQuick
import Pollen

// Draws a GroupControl as a box around its children (the items declared inside it). A
// collapsed group draws at no height: leave `height` unset (it then follows implicitHeight,
// which is `openHeight` while expanded and 0 when collapsed); a group given a height or
// anchors keeps that size and just hides its children. Set `tappable` to forward taps to
// control.tap(); `framed` draws a white rounded box. objectName is the control's name.
// For assistive technology a group the view names (Accessible.name: a page its title, a
// panel what it holds) is a group of that name; an unnamed one is left out of the tree and its
// children stand in its place. A tappable group is read as a button of that name (the
// control's name when unnamed) beside its children, pressed by its Press action, Space or
// Enter.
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
    color: framed ? Theme.surface : "transparent"
    radius: framed ? 16 : 0
    border.width: framed ? 2 : 0
    border.color: Theme.frame

    Accessible.role: Accessible.Grouping
    Accessible.name: ""
    // A tappable group is read as its button alone.
    Accessible.ignored: drawing.tappable || drawing.Accessible.name === ""

    Item {
        objectName: drawing.control.name + "Press"
        anchors.fill: parent
        visible: drawing.tappable
        activeFocusOnTab: drawing.tappable

        Accessible.role: Accessible.Button
        Accessible.name: drawing.Accessible.name !== "" ? drawing.Accessible.name
                                                        : drawing.control.name
        Accessible.onPressAction: drawing.control.tap()
        Keys.onSpacePressed: drawing.control.tap()
        Keys.onReturnPressed: drawing.control.tap()
        Keys.onEnterPressed: drawing.control.tap()

        // Shown only while the keyboard (or an assistive tool) has put the focus here.
        Rectangle {
            anchors.fill: parent
            visible: parent.activeFocus
            color: "transparent"
            radius: 8
            border.width: 3
            border.color: Theme.focusRing
        }
    }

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
