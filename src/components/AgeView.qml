import QtQuick
import Pollen

// The age page: nine age bands, in two columns side by side and in one when upright.
DemographicPage {
    id: view

    objectName: "ageView"
    // The bands sit right under the question, the two centred together.
    contentNeeds: grid.neededHeight

    OptionGrid {
        id: grid
        anchors.fill: parent
        options: view.demographic.options
        columns: view.portrait ? 1 : 2
        cellHeight: Math.min(view.optionHeight,
                             (view.contentRoom - (Math.ceil(9 / columns) - 1) * spacing)
                             / Math.ceil(9 / columns))
        spacing: Theme.spacing * view.unit
        maximumCellWidth: 520 * view.unit
        sideMargin: Theme.gap(Theme.spacing, view.unit)
    }
}
