import QtQuick
import Pollen

// The yellow option button, chosen.
AnswerButtonFace {
    fill: Theme.optionChosen
    frame: Theme.optionChosenFrame
    frameWidth: 4
    ink: Theme.optionChosenInk
    bold: true
}
