import QtQuick
import QtQuick.Window
import Pollen

// The start page's Start button.
ButtonFace {
    fill: Theme.success
    frame: Theme.successDark
    ink: Theme.inkOnPrimary
    radius: 14
    fontSize: Theme.display(Theme.windowScale(Window.width, Window.height))
}
