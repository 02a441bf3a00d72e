import QtQuick
import Pollen

// The chosen answer or option button: filled, bold and with a heavier frame, so that it
// stands apart from the others at a glance.
AnswerButtonFace {
    fill: Theme.primary
    frame: Theme.primaryDark
    frameWidth: 4
    ink: Theme.inkOnPrimary
    bold: true
}
