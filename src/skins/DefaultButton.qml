import QtQuick

// Ordinary buttons of the screens.
ButtonFace {
    fill: "#e8eef2"
    frame: "#b8c4ce"
    ink: "#1d2b36"
}
