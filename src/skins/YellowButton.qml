import QtQuick
import Pollen

// The yellow option button, not chosen.
AnswerButtonFace {
    fill: Theme.option
    frame: Theme.optionFrame
    ink: Theme.optionInk
}
