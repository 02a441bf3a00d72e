import QtQuick
import Pollen

// Draws an AltButtonBar with the skin it names (AltButtonBarSkin unless told otherwise).
// Usage: AltButtonBarView { bar: screen.deviceTypeSelector; width: 320; height: 48 }
// Each segment's objectName is the bar's name followed by "Button" and its index.
Item {
    id: view

    required property AltButtonBar bar

    objectName: bar.name
    visible: bar.visible
    opacity: bar.opacity
    implicitWidth: skinLoader.item ? (skinLoader.item as Item).implicitWidth : 240
    implicitHeight: 48

    Accessible.role: Accessible.Grouping
    Accessible.name: bar.name

    Loader {
        id: skinLoader
        anchors.fill: parent
    }

    function loadSkin() {
        skinLoader.setSource("qrc:/Pollen/skins/" + view.bar.skin + ".qml", { bar: view.bar });
    }

    Connections {
        target: view.bar
        function onSkinChanged() { view.loadSkin(); }
    }

    Component.onCompleted: loadSkin()
}
