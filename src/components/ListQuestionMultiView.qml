import QtQuick
import Pollen

// The list question: the question text on top, the rows in a scrolling list, Back and Next at
// the foot. Draws only; every tap goes to the widget's controls.
Item {
    id: view

    required property ListQuestionMulti widget

    objectName: "listQuestionMultiView"

    ListQuestionBody {
        anchors.fill: parent
        widget: view.widget
    }
}
