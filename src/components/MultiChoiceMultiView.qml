import QtQuick
import Pollen

// The multiple-choice question: the question text on top, the answer buttons in one column
// (each chosen one drawn selected), Back and Next at the foot. Draws only; every tap goes to
// the widget's controls.
Item {
    id: view

    required property MultiChoiceMulti widget

    objectName: "multiChoiceMultiView"

    QuestionFrame {
        id: frame
        anchors.fill: parent
        widget: view.widget
        question: view.widget.q

        AnswerButtonColumn {
            frame: frame
            buttons: [view.widget.bOne, view.widget.bTwo, view.widget.bThree, view.widget.bFour,
                view.widget.bFive, view.widget.bSix]
        }
    }
}
