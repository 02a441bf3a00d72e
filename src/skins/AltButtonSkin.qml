import QtQuick
import Pollen

// An alternative button: one frame and the caption.
ButtonFace {
    fill: "transparent"
    frame: Theme.altFrame
    ink: Theme.inkMuted
    bold: false
}
