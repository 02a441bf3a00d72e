import QtQuick
import Pollen

// The text box of a free-text widget, inside its QuestionFrame: it fills the space it is given
// while the respondent reads, and is `typingHeight` high at the top while the keyboard is open,
// leaving the rest to the widget's own controls (`below`). The window already ends above the
// keyboard, so the box being typed in is always in sight.
// Usage:
//   FreeTextArea { frame: frame; widget: view.widget; below: doneButton.height }
Item {
    id: area

    required property QuestionFrame frame
    required property FreeTextQuestion widget
    // Room the widget's own controls take under the box in the reading layout.
    property real below: 0
    // Room they take beside the box's foot, on its right, where there is no height for them below.
    property real beside: 0
    readonly property real margin: 40 * frame.unit
    readonly property real typingHeight: widget.typingBoxHeight
    readonly property real oneLine: box.pixelSize * 1.4 + 28
    readonly property alias box: box
    // Whether the box is being typed in (it has the focus).
    readonly property bool boxFocused: box.editor !== null && box.editor.activeFocus

    anchors.fill: parent

    TextBoxDrawing {
        id: box
        control: area.widget.textBox
        // A box without a prompt is named by the question it answers.
        accessibleName: area.widget.textBox.prompt !== "" ? area.widget.textBox.prompt
                                                           : area.frame.question.text
        x: area.margin
        width: area.width - 2 * area.margin - area.beside
        // While typing in a short window the box gives way to what is below it, down to one
        // line of text.
        height: area.widget.typing
                ? Math.max(area.oneLine, Math.min(area.typingHeight, area.height - area.below))
                : Math.max(area.typingHeight, area.height - area.below)
        pixelSize: Theme.answer(area.frame.unit)
    }
}
