import QtQuick
import Pollen

// A demographic page in the question frame: the question on top, the page's options (the
// content of this item) in between, Skip/Next at the foot; there is no Back. Draws only; every
// tap goes to the widget's controls.
QuestionFrame {
    id: page

    readonly property DemographicQuestion demographic: widget as DemographicQuestion
    readonly property bool portrait: height > width * 1.1
    readonly property real optionHeight: Math.max(Theme.minTouch, 64 * unit)

    question: demographic.question
}
