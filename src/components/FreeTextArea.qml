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
    readonly property real margin: 40 * frame.unit
    readonly property real typingHeight: widget.typingBoxHeight
    readonly property alias box: box

    anchors.fill: parent

    TextBoxDrawing {
        id: box
        control: area.widget.textBox
        x: area.margin
        width: area.width - 2 * area.margin
        height: area.widget.typing ? Math.min(area.typingHeight, area.height)
                                   : Math.max(area.typingHeight, area.height - area.below)
        pixelSize: Math.max(Theme.fontBody, Math.round(Theme.fontLarge * area.frame.unit))
    }
}
