import QtQuick
import Pollen

// A red button: one frame and the caption.
ButtonFace {
    fill: "transparent"
    frame: Theme.error
    ink: Theme.error
}
