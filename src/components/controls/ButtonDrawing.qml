import QtQuick
import Pollen

// Draws a ButtonControl with the style named by control.skin (a file in skins/, reloaded when
// the name changes) and forwards a tap to control.tap(). objectName is the control's name.
// Usage:
//   ButtonDrawing { control: screen.next; width: 200; height: 64 }
// Its implicit height is at least 48 px, the smallest comfortable touch target; give it no
// less when sizing it yourself.
Item {
    id: drawing

    required property ButtonControl control
    // The loaded style, for tests and for tweaking its properties.
    readonly property Item skinItem: skinLoader.item as Item

    objectName: control.name
    visible: control.visible
    enabled: control.enabled
    opacity: control.opacity
    implicitWidth: skinItem ? skinItem.implicitWidth : 160
    implicitHeight: Math.max(48, skinItem ? skinItem.implicitHeight : 56)

    Loader {
        id: skinLoader
        anchors.fill: parent
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        onClicked: drawing.control.tap()
    }

    function loadSkin() {
        skinLoader.setSource(Skins.skinUrl(drawing.control.skin), { control: drawing.control });
    }

    Connections {
        target: drawing.control
        function onSkinChanged() { drawing.loadSkin(); }
    }

    Component.onCompleted: loadSkin()
}
