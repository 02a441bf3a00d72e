import QtQuick

// A red button: one frame and the caption.
ButtonFace {
    fill: "transparent"
    frame: "#c62828"
    ink: "#c62828"
}
