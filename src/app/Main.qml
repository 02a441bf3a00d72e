import QtQuick
import QtQuick.Window

Window {
    id: window
    objectName: "window"
    width: 1024
    height: 768
    visible: true
    title: "Pollen"
}
