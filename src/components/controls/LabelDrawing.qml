import QtQuick
import Pollen

// Draws a LabelControl: its text (Roboto, wrapped to the width) and, when control.source is
// set, its image behind the text, fitted. A tap goes to control.tap(). objectName is the
// control's name.
// Usage:
//   LabelDrawing { control: screen.message; width: parent.width; pixelSize: 22; bold: true }
// Use `horizontalAlignment`, `color`, `elide`, `wrapMode`, `maximumLineCount` to tune it.
Item {
    id: drawing

    required property LabelControl control
    property int pixelSize: 20
    property bool bold: false
    property alias color: label.color
    property alias horizontalAlignment: label.horizontalAlignment
    property alias verticalAlignment: label.verticalAlignment
    property alias wrapMode: label.wrapMode
    property alias elide: label.elide
    property alias maximumLineCount: label.maximumLineCount
    property alias textFormat: label.textFormat
    property alias fillMode: picture.fillMode
    readonly property alias label: label

    objectName: control.name
    visible: control.visible
    enabled: control.enabled
    opacity: control.opacity
    implicitWidth: Math.max(label.implicitWidth, picture.visible ? picture.implicitWidth : 0)
    implicitHeight: Math.max(label.implicitHeight, picture.visible ? picture.implicitHeight : 0)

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
        color: "#1d2b36"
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
}
