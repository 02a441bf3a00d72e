import QtQuick

// An alternative button: one frame and the caption.
ButtonFace {
    fill: "transparent"
    frame: "#5b6b78"
    ink: "#33424e"
    bold: false
}
