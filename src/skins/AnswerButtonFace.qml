import QtQuick
import Pollen

// The face of answer and option buttons: a wrapping caption and a group on the left that
// holds the rating icon picked from the button's icon code (none for most questions).
ButtonFace {
    id: face

    readonly property string ratingIconName: Skins.ratingIcon(face.control.iconCode)
    readonly property bool hasIcon: ratingIconName !== ""
    // The icon is a square of the group's height less 20 pixels.
    readonly property real iconSide: Math.max(0, iconGroup.height - 20)

    multiLine: true
    bold: false
    leftIndent: hasIcon ? iconSide : 0
    minimumFontSize: Theme.minAnswerText

    Item {
        id: iconGroup
        objectName: "iconGroup"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.leftMargin: 10
        width: face.hasIcon ? height : 0

        Image {
            id: ratingIcon
            objectName: "ratingIcon"
            anchors.centerIn: parent
            visible: face.hasIcon
            width: face.iconSide
            height: face.iconSide
            source: Skins.iconUrl(face.ratingIconName)
            sourceSize.width: 96
            sourceSize.height: 96
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
    }
}
