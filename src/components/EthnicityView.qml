import QtQuick
import Pollen

// The ethnic group page: the five groups in one column and the open group's own options
// beside them (below them when upright). Only the open group's options are shown.
DemographicPage {
    id: view

    objectName: "ethnicityView"

    readonly property Ethnicity page: widget as Ethnicity

    OptionGrid {
        id: groups
        x: 0
        y: 0
        width: view.portrait ? parent.width : parent.width / 2 - 8 * view.unit
        height: view.portrait ? parent.height / 2 : parent.height
        options: [view.page.bOne, view.page.bFive, view.page.bNine, view.page.bThirteen,
            view.page.bEighteen]
        cellHeight: Math.min(view.optionHeight, (height - 4 * spacing) / 5)
        spacing: 12 * view.unit
        maximumCellWidth: 480 * view.unit
    }

    OptionGrid {
        x: view.portrait ? 0 : parent.width / 2 + 8 * view.unit
        y: view.portrait ? groups.height : 0
        width: groups.width
        height: groups.height
        options: [view.page.bTwo, view.page.bThree, view.page.bFour,
            view.page.bSix, view.page.bSeven, view.page.bEight,
            view.page.bTen, view.page.bEleven, view.page.bTwelve,
            view.page.bFourteen, view.page.bFifteen, view.page.bSixteen, view.page.bSeventeen,
            view.page.bNineteen, view.page.bTwenty]
        cellHeight: groups.cellHeight
        spacing: groups.spacing
        maximumCellWidth: groups.maximumCellWidth
    }
}
