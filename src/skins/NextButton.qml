import QtQuick
import Pollen

// Forward buttons.
ButtonFace {
    fill: Theme.primary
    frame: Theme.primaryDark
    ink: Theme.inkOnPrimary
}
