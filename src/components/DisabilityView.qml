import QtQuick
import Pollen

// The disability page: its options in one column.
DemographicPage {
    id: view

    objectName: "disabilityView"

    OptionGrid {
        anchors.fill: parent
        options: view.demographic.options
        cellHeight: view.optionHeight
        spacing: 14 * view.unit
        maximumCellWidth: 640 * view.unit
    }
}
