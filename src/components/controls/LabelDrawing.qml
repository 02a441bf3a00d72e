import QtQuick
import Pollen

// Draws a LabelControl: its text (Roboto, wrapped to the width) and, when control.source is
// set, its image behind the text, fitted. A tap goes to control.tap(). objectName is the
// control's name.
// Usage:
//   LabelDrawing { control: screen.message; width: parent.width; pixelSize: Theme.answer(view.unit); bold: true }
// Use `horizontalAlignment`, `color`, `elide`, `wrapMode`, `maximumLineCount` to tune it.
// For assistive technology it is static text named by its text (give Accessible.name to a
// picture-only label); a label whose taps mean something (`tappable`) is a button instead,
// pressed by its Press action, Space or Enter.
Item {
    id: drawing

    required property LabelControl control
    property int pixelSize: Theme.bodySize
    property bool bold: false
    property alias color: label.color
    property alias horizontalAlignment: label.horizontalAlignment
    property alias verticalAlignment: label.verticalAlignment
    property alias wrapMode: label.wrapMode
    property alias elide: label.elide
    property alias maximumLineCount: label.maximumLineCount
    property alias fillMode: picture.fillMode
    property bool tappable: false
    readonly property alias label: label

    objectName: control.name
    visible: control.visible
    enabled: control.enabled
    opacity: control.opacity
    implicitWidth: Math.max(label.implicitWidth, picture.visible ? picture.implicitWidth : 0)
    implicitHeight: Math.max(label.implicitHeight, picture.visible ? picture.implicitHeight : 0)

    // An empty label with no picture is nothing to read.
    Accessible.role: Accessible.StaticText
    Accessible.name: control.text
    Accessible.ignored: tappable || (control.text === "" && control.source === "")

    Image {
        id: picture
        objectName: drawing.control.name + "Image"
        anchors.fill: parent
        visible: drawing.control.source !== ""
        source: drawing.control.source
        fillMode: Image.PreserveAspectFit
        asynchronous: false
        smooth: true
    }

    Text {
        id: label
        anchors.fill: parent
        text: drawing.control.text
        visible: text !== ""
        color: Theme.ink
        font.family: drawing.bold ? Fonts.RobotoBold : Fonts.RobotoRegular
        font.bold: drawing.bold
        font.pixelSize: drawing.pixelSize
        wrapMode: Text.WordWrap
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
    }

    TapHandler {
        onTapped: drawing.control.tap()
    }

    // A tappable label is a button for assistive technology and the keyboard.
    Item {
        objectName: drawing.control.name + "Press"
        anchors.fill: parent
        visible: drawing.tappable
        activeFocusOnTab: drawing.tappable

        Accessible.role: Accessible.Button
        Accessible.name: drawing.Accessible.name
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
}
