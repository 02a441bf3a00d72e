pragma ComponentBehavior: Bound

import QtQuick
import Pollen

// The option buttons of a free-text widget side by side, as wide as they may be and no
// narrower than a comfortable touch.
// Usage:
//   FreeTextOptionRow { frame: frame; buttons: [view.widget.positive, view.widget.negative] }
Row {
    id: row

    required property QuestionFrame frame
    required property list<ButtonControl> buttons
    property real buttonHeight: Math.max(Theme.minTouch, 60 * frame.unit)

    spacing: Theme.spacing * frame.unit

    Repeater {
        model: row.buttons

        ButtonDrawing {
            required property ButtonControl modelData
            control: modelData
            width: Math.max(120, (row.width - (row.buttons.length - 1) * row.spacing)
                            / row.buttons.length)
            height: row.buttonHeight
        }
    }
}
