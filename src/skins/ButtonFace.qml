import QtQuick
import QtQuick.Window
import Pollen

// The face the button styles share: background, frame and caption (labelDisplay). A style
// sets the colours; the look is the same in every button state.
Item {
    id: face

    required property ButtonControl control
    property color fill: Theme.surface
    property color frame: Theme.controlFrame
    property color ink: Theme.ink
    property int frameWidth: 2
    property real radius: 10
    property bool bold: true
    // The type scale's size at the window's scale, whatever the button's height: buttons share
    // their font engines with the text around them. A caption too long for its button still
    // shrinks to fit (Text.Fit), never below minimumFontSize.
    property real fontSize: Theme.answer(Theme.windowScale(Window.width, Window.height))
    property real leftIndent: 0
    property real minimumFontSize: 12
    property bool multiLine: false
    readonly property alias labelDisplay: labelDisplay

    implicitWidth: Math.max(120, labelDisplay.implicitWidth + 40 + leftIndent)
    implicitHeight: 56

    Rectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        radius: face.radius
        color: face.fill
        border.color: face.frame
        border.width: face.frameWidth
    }

    Text {
        id: labelDisplay
        objectName: "labelDisplay"
        anchors.fill: parent
        // Narrow buttons (a scale's numbers) keep their room for the caption.
        anchors.leftMargin: Math.min(18, face.width * 0.1) + face.leftIndent
        anchors.rightMargin: Math.min(18, face.width * 0.1)
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        text: face.control.text
        color: face.ink
        font.family: face.bold ? Fonts.RobotoBold : Fonts.RobotoRegular
        font.bold: face.bold
        font.pixelSize: face.fontSize
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: face.multiLine ? Text.WordWrap : Text.NoWrap
        maximumLineCount: face.multiLine ? 3 : 1
        elide: Text.ElideRight
        fontSizeMode: Text.Fit
        textFormat: Text.PlainText
        minimumPixelSize: face.minimumFontSize
    }
}
