import QtQuick
import Pollen

// A button drawn as one icon only, kept square and centred.
Item {
    id: face

    required property ButtonControl control
    property string icon

    implicitWidth: 64
    implicitHeight: 64

    Image {
        objectName: "icon"
        anchors.centerIn: parent
        width: Math.min(face.width, face.height)
        height: width
        source: Skins.iconUrl(face.icon)
        sourceSize.width: 256
        sourceSize.height: 256
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
