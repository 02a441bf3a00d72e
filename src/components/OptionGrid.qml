pragma ComponentBehavior: Bound

import QtQuick
import Pollen

// Option buttons in a grid of equal cells, centred in the space it is given; hidden options
// take no cell. Usage:
//   OptionGrid { anchors.fill: parent; options: widget.options; columns: 2; cellHeight: 64 }
Item {
    id: optionGrid

    // A list of ButtonControl objects.
    required property var options
    property int columns: 1
    property real cellHeight: 64
    property real spacing: 12
    property real maximumCellWidth: 560
    // Room kept clear at the left and right, so that no option touches the card's edge.
    property real sideMargin: 0
    // Options from the top of the area rather than centred in it.
    property bool alignTop: false
    // The height the shown options take, for the question frame's contentNeeds.
    readonly property real neededHeight: grid.height

    Grid {
        id: grid
        x: (optionGrid.width - width) / 2
        y: optionGrid.alignTop ? 0 : (optionGrid.height - height) / 2
        columns: optionGrid.columns
        spacing: optionGrid.spacing

        Repeater {
            model: optionGrid.options

            ButtonDrawing {
                required property ButtonControl modelData
                control: modelData
                width: Math.min(optionGrid.maximumCellWidth,
                                (optionGrid.width - 2 * optionGrid.sideMargin
                                 - (optionGrid.columns - 1) * optionGrid.spacing) / optionGrid.columns)
                height: optionGrid.cellHeight
            }
        }
    }
}
