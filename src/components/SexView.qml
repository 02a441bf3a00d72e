import QtQuick
import Pollen

// The sex page: its options in one column.
DemographicPage {
    id: view

    objectName: "sexView"
    // The options sit right under the question, the two centred together.
    contentNeeds: grid.neededHeight

    OptionGrid {
        id: grid
        anchors.fill: parent
        options: view.demographic.options
        cellHeight: view.optionHeight
        spacing: 14 * view.unit
        maximumCellWidth: 640 * view.unit
        sideMargin: Theme.gap(Theme.spacing, view.unit)
    }
}
