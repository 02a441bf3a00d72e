import QtQuick
import Pollen

// An answer or option button that is not chosen.
AnswerButtonFace {
    fill: Theme.surface
    frame: Theme.controlFrame
    ink: Theme.ink
}
