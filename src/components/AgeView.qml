import QtQuick
import Pollen

// The age page: nine age bands, in two columns side by side and in one when upright.
DemographicPage {
    id: view

    objectName: "ageView"

    OptionGrid {
        anchors.fill: parent
        options: view.demographic.options
        columns: view.portrait ? 1 : 2
        cellHeight: Math.min(view.optionHeight,
                             (height - (Math.ceil(9 / columns) - 1) * spacing) / Math.ceil(9 / columns))
        spacing: Theme.spacing * view.unit
        maximumCellWidth: 520 * view.unit
    }
}
