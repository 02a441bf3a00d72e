import QtQuick
import Pollen

// The end page's Finish button.
ButtonFace {
    fill: Theme.success
    frame: Theme.successDark
    ink: Theme.inkOnPrimary
    radius: 14
    fontSize: Math.max(20, Math.min(36, height * 0.4))
}
