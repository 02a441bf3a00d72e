import QtQuick

// The end page's Finish button.
ButtonFace {
    fill: "#2e8b57"
    frame: "#1f6b41"
    ink: "#ffffff"
    radius: 14
    fontSize: Math.max(20, Math.min(36, height * 0.4))
}
