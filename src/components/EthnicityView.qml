import QtQuick
import Pollen

// The ethnic group page: the five groups in one column and the open group's own options
// beside them, level with the groups' top (below them when upright). Only the open group's
// options are shown.
DemographicPage {
    id: view

    objectName: "ethnicityView"

    readonly property Ethnicity page: widget as Ethnicity
    readonly property real spacing: Theme.spacing * view.unit
    // The largest group has four options; the page is laid out for five rows beside (or five
    // and four rows below) each other, and shrinks the rows to fit a small window.
    readonly property int rows: view.portrait ? 9 : 5
    // Between the groups and the open group's options below them (upright only).
    readonly property real optionsGap: view.portrait ? 32 * view.unit : 0
    readonly property real cellHeight: Math.min(view.optionHeight,
        (view.contentRoom - optionsGap - (rows - 1) * spacing) / rows)
    readonly property real groupsHeight: 5 * cellHeight + 4 * spacing
    readonly property real blockHeight: view.portrait ? groupsHeight + optionsGap + 4 * cellHeight + 3 * spacing
                                                      : groupsHeight
    readonly property real blockTop: Math.max(0, (view.contentArea.height - blockHeight) / 2)
    // The groups (and the room for a group's options) sit right under the question.
    contentNeeds: blockHeight

    OptionGrid {
        id: groups
        x: 0
        y: view.blockTop
        width: view.portrait ? parent.width : parent.width / 2 - 8 * view.unit
        height: view.groupsHeight
        alignTop: true
        options: [view.page.bOne, view.page.bFive, view.page.bNine, view.page.bThirteen,
            view.page.bEighteen]
        cellHeight: view.cellHeight
        spacing: view.spacing
        maximumCellWidth: 480 * view.unit
        sideMargin: Theme.gap(Theme.spacing, view.unit)
    }

    OptionGrid {
        x: view.portrait ? 0 : parent.width / 2 + 8 * view.unit
        y: view.portrait ? groups.y + groups.height + view.optionsGap : view.blockTop
        width: groups.width
        height: 4 * view.cellHeight + 3 * view.spacing
        alignTop: true
        options: [view.page.bTwo, view.page.bThree, view.page.bFour,
            view.page.bSix, view.page.bSeven, view.page.bEight,
            view.page.bTen, view.page.bEleven, view.page.bTwelve,
            view.page.bFourteen, view.page.bFifteen, view.page.bSixteen, view.page.bSeventeen,
            view.page.bNineteen, view.page.bTwenty]
        cellHeight: view.cellHeight
        spacing: view.spacing
        maximumCellWidth: groups.maximumCellWidth
        sideMargin: groups.sideMargin
    }
}
