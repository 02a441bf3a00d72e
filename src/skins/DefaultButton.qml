import QtQuick
import Pollen

// Ordinary buttons of the screens.
ButtonFace {
    fill: Theme.buttonFill
    frame: Theme.controlFrame
    ink: Theme.ink
}
