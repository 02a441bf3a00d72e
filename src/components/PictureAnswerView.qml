import QtQuick
import Pollen

// One picture tile: a bordered box whose background marks the chosen tile, the picture fitted
// inside and the caption `a` under it. A tap goes to the tile. The picture is read from its
// file each time (no image cache, so a re-downloaded picture shows at once), decoded at the
// size it is shown, and only set when there is one.
// Usage:
//   PictureAnswerView { control: widget.one; width: 240; height: 220 }
Rectangle {
    id: tile

    required property PictureAnswer control
    property int pixelSize: Theme.answerSize

    objectName: control.name
    visible: control.visible
    enabled: control.enabled
    // The tile's opacity dims its picture only: the frame shows the control and the caption
    // stays readable (softer ink on a dimmed tile).
    readonly property bool dimmed: control.opacity < 1
    color: control.border
    radius: Theme.radius
    border.color: Theme.controlFrame
    border.width: 2

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: control.label
    Accessible.checkable: true
    Accessible.checked: control.chosen
    Accessible.onPressAction: tile.control.tap()
    Keys.onSpacePressed: tile.control.tap()
    Keys.onReturnPressed: tile.control.tap()
    Keys.onEnterPressed: tile.control.tap()

    // Shown only while the keyboard (or an assistive tool) has put the focus here.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -4
        visible: tile.activeFocus
        color: "transparent"
        radius: Theme.radius + 4
        border.width: 3
        border.color: Theme.focusRing
    }

    Image {
        id: picture
        objectName: tile.control.name + "Image"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: caption.top
        anchors.margins: Theme.spacing
        source: tile.control.imageSource
        opacity: tile.control.opacity
        cache: false
        asynchronous: false
        fillMode: Image.PreserveAspectFit
        sourceSize.width: Math.max(1, Math.round(width))
        sourceSize.height: Math.max(1, Math.round(height))
    }

    Text {
        id: caption
        objectName: "a"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacingSmall
        // As many lines as the caption needs, up to most of the tile (the picture gives way),
        // then smaller text down to the smallest answer size before anything is cut.
        height: Math.max(Theme.minTouch * 0.75, Math.min(implicitHeight, tile.height * 0.6))
        text: tile.control.label
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        minimumPixelSize: Theme.minAnswerText
        elide: Text.ElideRight
        font.family: Fonts.RobotoBold
        font.pixelSize: tile.pixelSize
        color: tile.dimmed ? Theme.inkSoft : Theme.ink
    }

    MouseArea {
        anchors.fill: parent
        onClicked: tile.control.tap()
    }
}
