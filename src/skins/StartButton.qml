import QtQuick
import Pollen

// The start page's Start button.
ButtonFace {
    fill: Theme.success
    frame: Theme.successDark
    ink: Theme.inkOnPrimary
    radius: 14
    fontSize: Math.max(20, Math.min(40, height * 0.4))
}
