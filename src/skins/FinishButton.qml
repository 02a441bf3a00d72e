import QtQuick
import QtQuick.Window
import Pollen

// The end page's Finish button.
ButtonFace {
    fill: Theme.success
    frame: Theme.successDark
    ink: Theme.inkOnPrimary
    radius: 14
    fontSize: Theme.display(Theme.windowScale(Window.width, Window.height))
}
