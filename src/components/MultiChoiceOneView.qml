import QtQuick
import Pollen

// The single-choice question: the question text on top, the answer buttons in one column,
// Back and Next at the foot, all inside the bordered box `container`. Draws only; every tap
// goes to the widget's controls.
Item {
    id: view

    required property MultiChoiceOne widget

    objectName: "multiChoiceOneView"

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
