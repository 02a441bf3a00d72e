pragma ComponentBehavior: Bound

import QtQuick
import Pollen

// The picture question: the question's picture beside (landscape) or above (portrait) its
// answer tiles, in a row of up to four when wide, two by two otherwise. Draws only; a tap on a
// tile goes to the widget.
Item {
    id: view

    required property PictureQuestion widget
    readonly property bool portrait: height > width
    readonly property var tiles: [widget.one, widget.two, widget.three, widget.four]

    objectName: "pictureQuestionView"

    QuestionFrame {
        id: frame
        anchors.fill: parent
        widget: view.widget
        question: view.widget.q

        Item {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 40 * frame.unit
            anchors.rightMargin: 40 * frame.unit

            readonly property real gap: Theme.spacing * frame.unit
            readonly property bool hasPicture: view.widget.image.source !== ""
            // The question's picture takes a third of the room when there is one.
            readonly property real pictureShare: hasPicture ? 0.34 : 0

            Image {
                id: questionPicture
                objectName: "image"
                x: 0
                y: 0
                width: view.portrait ? content.width : content.width * content.pictureShare
                height: view.portrait ? content.height * content.pictureShare : content.height
                visible: content.hasPicture
                source: view.widget.image.source
                cache: false
                asynchronous: false
                fillMode: Image.PreserveAspectFit
                sourceSize.width: Math.max(1, Math.round(width))
                sourceSize.height: Math.max(1, Math.round(height))
            }

            Grid {
                id: grid
                readonly property int shown: view.widget.three.visible
                                             ? (view.widget.four.visible ? 4 : 3) : 2
                readonly property real areaWidth: view.portrait || !content.hasPicture
                                                  ? content.width
                                                  : content.width - questionPicture.width
                                                    - content.gap
                readonly property real areaHeight: view.portrait && content.hasPicture
                                                   ? content.height - questionPicture.height
                                                     - content.gap
                                                   : content.height
                // A single row while the tiles stay reasonably square, two by two otherwise.
                readonly property bool oneRow: areaWidth / shown >= areaHeight * 0.6
                readonly property real tileWidth: (areaWidth - (columns - 1) * spacing) / columns
                readonly property int rowCount: Math.ceil(shown / columns)
                readonly property real tileHeight: (areaHeight - (rowCount - 1) * spacing)
                                                   / rowCount

                x: view.portrait || !content.hasPicture ? 0 : questionPicture.width + content.gap
                y: view.portrait && content.hasPicture ? questionPicture.height + content.gap : 0
                columns: oneRow ? shown : 2
                spacing: content.gap

                Repeater {
                    model: view.tiles

                    PictureAnswerView {
                        required property PictureAnswer modelData
                        control: modelData
                        width: grid.tileWidth
                        height: Math.min(grid.tileHeight, grid.tileWidth * 1.1)
                        pixelSize: Theme.answer(frame.unit)
                    }
                }
            }
        }
    }
}
