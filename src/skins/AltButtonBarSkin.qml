pragma ComponentBehavior: Bound

import QtQuick
import Pollen

// The bar's default skin: its segments side by side in dataGroup, every one (first, middle
// and last) drawn with AltButtonBarButtonSkin; the whole bar at half opacity when disabled.
// Each segment is a checkable button for assistive technology and the keyboard.
Item {
    id: skin

    required property AltButtonBar bar

    implicitWidth: dataGroup.implicitWidth
    implicitHeight: 48
    opacity: bar.enabled ? 1.0 : 0.5

    Row {
        id: dataGroup
        objectName: "dataGroup"
        anchors.fill: parent
        spacing: 0

        Repeater {
            model: skin.bar.entries

            AltButtonBarButtonSkin {
                id: entryButton
                // firstButton, middleButton or lastButton: the same style in each place.
                required property int index
                required property string modelData
                objectName: skin.bar.name + "Button" + index
                width: skin.bar.entries.length > 0 ? dataGroup.width / skin.bar.entries.length : 0
                height: dataGroup.height
                text: modelData
                selected: index === skin.bar.selectedIndex
                activeFocusOnTab: true

                Accessible.role: Accessible.Button
                Accessible.name: modelData
                Accessible.focusable: true
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.onPressAction: skin.bar.tapIndex(index)
                Accessible.onToggleAction: skin.bar.tapIndex(index)
                Keys.onSpacePressed: skin.bar.tapIndex(index)
                Keys.onReturnPressed: skin.bar.tapIndex(index)

                MouseArea {
                    anchors.fill: parent
                    onClicked: skin.bar.tapIndex(entryButton.index)
                }
            }
        }
    }
}
