pragma ComponentBehavior: Bound

import QtQuick
import Pollen

// Draws a ListControl as a scrolling list of rows; a tap on row i calls control.tapRow(i), and
// selected rows are filled. Each row's objectName is the control's name + "Row" + index.
// A custom row renderer can be given as `rowDelegate`: a Component whose root declares
// `required property int index` and `required property string modelData` (the label).
// Usage:
//   ListDrawing { control: screen.pointList; anchors.fill: parent }
// For assistive technology it is a list (named by Accessible.name: the control's name unless
// the view gives one) of selectable items named by their labels, selected and checked while
// chosen; a row's Press or Toggle action is a tap on it. Tab reaches the list, the arrow keys
// move between rows and Space or Enter taps the current one.
Item {
    id: drawing

    required property ListControl control
    property Component rowDelegate: null
    property int rowHeight: 56
    property int pixelSize: Theme.bodySize
    // Shows a scroll indicator at the right edge whenever the rows do not fit.
    property bool scrollBar: false
    // Marks chosen rows with a tick, not by colour alone; while several rows may be chosen every
    // row shows its box, so that the list reads as a set of choices.
    property bool checkMarks: false
    readonly property alias view: list
    // The height of all rows, for a drawing that shrinks to them.
    readonly property real rowsHeight: list.contentHeight
    // The selected rows as a plain list, for the rows' highlight.
    readonly property var chosenRows: control.selectedIndices
    readonly property var noticeRows: control.noticeRows

    objectName: control.name
    visible: control.visible
    enabled: control.enabled
    opacity: control.opacity
    implicitWidth: 320
    implicitHeight: 240

    Accessible.role: Accessible.List
    Accessible.name: control.name

    // A tap by keyboard or assistive tool: the row is brought into view first.
    function tapRow(index: int) {
        list.positionViewAtIndex(index, ListView.Contain);
        drawing.control.tapRow(index);
    }

    Rectangle {
        objectName: "listFrame"
        anchors.fill: parent
        radius: 8
        color: Theme.surface
        border.width: 2
        border.color: Theme.controlFrame
    }

    ListView {
        id: list
        anchors.fill: parent
        anchors.margins: 2
        clip: true
        model: drawing.control.labels
        boundsBehavior: Flickable.StopAtBounds
        delegate: drawing.rowDelegate ? drawing.rowDelegate : defaultRow
        activeFocusOnTab: true
        // Rows out of view are made too, so assistive tools see the whole list.
        cacheBuffer: 4000
        Keys.onSpacePressed: drawing.tapRow(list.currentIndex)
        Keys.onReturnPressed: drawing.tapRow(list.currentIndex)
        Keys.onEnterPressed: drawing.tapRow(list.currentIndex)
    }

    Rectangle {
        objectName: drawing.control.name + "ScrollIndicator"
        visible: drawing.scrollBar && list.contentHeight > list.height
        anchors.right: list.right
        anchors.rightMargin: 3
        // The list's visible part of its rows, as its visible area reports it.
        y: list.y + (list.contentY - list.originY) / Math.max(1, list.contentHeight) * list.height
        width: 8
        height: Math.max(24, list.height / Math.max(1, list.contentHeight) * list.height)
        radius: 4
        color: Theme.scrollIndicator
        opacity: 0.85
        z: 2
    }

    Component {
        id: defaultRow

        Rectangle {
            id: row

            required property int index
            required property string modelData
            readonly property bool selected: drawing.chosenRows.indexOf(index) >= 0
            // A placeholder such as "Loading..." is no choice.
            readonly property bool notice: drawing.noticeRows.indexOf(index) >= 0

            objectName: drawing.control.name + "Row" + index
            width: ListView.view ? ListView.view.width : 0
            height: Math.max(drawing.rowHeight, rowText.implicitHeight + 20)
            color: selected ? Theme.primary : (index % 2 ? Theme.stripe : Theme.surface)

            Accessible.role: Accessible.ListItem
            Accessible.name: modelData
            Accessible.selectable: !notice
            Accessible.selected: selected
            Accessible.checkable: !notice
            Accessible.checked: selected
            Accessible.onPressAction: drawing.tapRow(row.index)
            Accessible.onToggleAction: drawing.tapRow(row.index)

            // The keyboard's current row, while the list has the focus.
            Rectangle {
                anchors.fill: parent
                visible: row.ListView.isCurrentItem && list.activeFocus
                color: "transparent"
                border.width: 3
                border.color: Theme.focusRing
                z: 1
            }

            Text {
                id: rowText
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: drawing.checkMarks ? checkBox.width + 32 : 16
                text: row.modelData
                color: row.selected ? Theme.inkOnPrimary : Theme.ink
                font.family: row.selected ? Fonts.RobotoBold : Fonts.RobotoRegular
                font.bold: row.selected
                font.pixelSize: drawing.pixelSize
                wrapMode: Text.WordWrap
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
            }

            // Two chosen rows in a row stay two rows.
            Rectangle {
                visible: drawing.checkMarks && row.selected
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 1
                color: Theme.primaryDark
            }

            Rectangle {
                id: checkBox
                objectName: drawing.control.name + "Check" + row.index
                visible: drawing.checkMarks && !row.notice
                         && (row.selected || drawing.control.multipleSelection)
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                radius: 6
                color: row.selected ? Theme.surface : "transparent"
                border.width: 2
                border.color: row.selected ? Theme.surface : Theme.fieldFrame

                // The tick: a short and a long stroke meeting at the bottom.
                Item {
                    objectName: drawing.control.name + "Tick" + row.index
                    anchors.fill: parent
                    visible: row.selected

                    Rectangle {
                        x: 5; y: 15
                        width: 10; height: 4; radius: 2
                        rotation: 45
                        transformOrigin: Item.Right
                        color: Theme.primary
                    }
                    Rectangle {
                        x: 12; y: 17
                        width: 17; height: 4; radius: 2
                        rotation: -50
                        transformOrigin: Item.Left
                        color: Theme.primary
                    }
                }
            }

            MouseArea {
                anchors.fill: parent
                onClicked: drawing.control.tapRow(row.index)
            }
        }
    }
}
