import QtQuick
import Pollen

// Draws a ButtonControl with the style named by control.skin (a file in skins/, reloaded when
// the name changes) and forwards a tap to control.tap(). objectName is the control's name.
// Usage:
//   ButtonDrawing { control: screen.next; width: 200; height: 64 }
// Its implicit height is at least 48 px, the smallest comfortable touch target; give it no
// less when sizing it yourself.
// For assistive technology it is a button named by its caption (give Accessible.name where
// the caption is empty, as on icon buttons) whose Press action is a tap; answer and option
// styles make it checkable, checked while drawn selected. Tab reaches it, Space or Enter taps.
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
    implicitHeight: Math.max(Theme.minTouch, skinItem ? skinItem.implicitHeight : 56)
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: control.text !== "" ? control.text : control.name
    Accessible.focusable: true
    Accessible.checkable: Skins.isAnswerSkin(control.skin)
    Accessible.checked: Skins.isAnswerSkin(control.skin) && Skins.isSelectedSkin(control.skin)
    Accessible.onPressAction: drawing.control.tap()
    Keys.onSpacePressed: drawing.control.tap()
    Keys.onReturnPressed: drawing.control.tap()
    Keys.onEnterPressed: drawing.control.tap()

    Loader {
        id: skinLoader
        anchors.fill: parent
    }

    // Shown only while the keyboard (or an assistive tool) has put the focus here.
    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -4
        visible: drawing.activeFocus
        color: "transparent"
        radius: 12
        border.width: 3
        border.color: Theme.focusRing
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
