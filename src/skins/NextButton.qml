import QtQuick

// Forward buttons.
ButtonFace {
    fill: "#0f5e73"
    frame: "#083b49"
    ink: "#ffffff"
}
