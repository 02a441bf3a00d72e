import QtQuick
import Pollen

// The row renderer of the list questions: a background, the row's label wrapped over as many
// lines as it needs (never cut), and a separator line below. Selected rows turn yellow.
// A tap goes to the list's control. Give it the ListDrawing it draws for and the drawing's
// control and sizes:
//   ListDrawing { id: rows; rowDelegate: Component { ListWordWrap { drawing: rows;
//       control: rows.control; rowHeight: rows.rowHeight; pixelSize: rows.pixelSize } } }
Rectangle {
    id: row

    required property int index
    required property string modelData
    // For a tap by keyboard or assistive tool, which brings the row into view first.
    required property ListDrawing drawing
    required property ListControl control
    required property int rowHeight
    required property int pixelSize
    // The selected rows as a plain list, which has indexOf.
    readonly property var chosenRows: control.selectedIndices
    readonly property bool selected: chosenRows.indexOf(index) >= 0

    objectName: control.name + "Row" + index
    width: ListView.view ? ListView.view.width : 0
    height: Math.max(Theme.minTouch, rowHeight, rowText.implicitHeight + 2 * Theme.spacing)
    color: selected ? Theme.rowSelected : Theme.surface

    Accessible.role: Accessible.ListItem
    Accessible.name: modelData
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: row.drawing.tapRow(row.index)
    Accessible.onToggleAction: row.drawing.tapRow(row.index)

    Text {
        id: rowText
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: Theme.spacingLarge
        anchors.rightMargin: Theme.spacingLarge
        text: row.modelData
        color: Theme.ink
        font.family: row.selected ? Fonts.RobotoBold : Fonts.RobotoRegular
        font.bold: row.selected
        font.pixelSize: row.pixelSize
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }

    // The keyboard's current row, while the list has the focus.
    Rectangle {
        anchors.fill: parent
        visible: row.ListView.isCurrentItem && row.ListView.view.activeFocus
        color: "transparent"
        border.width: 3
        border.color: Theme.focus
    }

    // A chosen row is marked at its left edge too, not by its colour alone.
    Rectangle {
        objectName: "chosenMark"
        visible: row.selected
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 6
        color: Theme.primary
    }

    Rectangle {
        objectName: "separator"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: row.selected ? Theme.inkFaint : Theme.frame
        z: 1
    }

    MouseArea {
        anchors.fill: parent
        onClicked: row.control.tapRow(row.index)
    }
}
