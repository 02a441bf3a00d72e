import QtQuick

// Back buttons: outlined, so that they weigh less than Next.
ButtonFace {
    fill: "#ffffff"
    frame: "#0f5e73"
    ink: "#0f5e73"
}
