import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Pollen

// Draws a TextBoxControl: a single-line field, or a scrolling text area when
// control.multiline. The on-screen keyboard's kind follows control.keyboard (ordinary,
// numeric, e-mail, numbers preferred); a password box masks its text and keeps it out of
// prediction. The user's typing goes to control.type(), the keyboard's Enter to control.enter()
// (in a text area too when control.enterAccepts); control.prompt is the placeholder.
// control.focused gives or takes the input focus, and follows the focus the user gives or
// takes; the cursor starts at the end of the text. The editors are built on the templates with a placeholder of our own: the
// style's guesses the format from the content and would render a server's markup.
// objectName is the control's name.
// Usage:
//   TextBoxDrawing { control: screen.password; width: 400 }
// For assistive technology the editor is editable text named by the prompt and described by it
// (the placeholder: Qt gives a password field no name, only that description).
Item {
    id: drawing

    required property TextBoxControl control
    // What assistive technology calls the box: its prompt unless the view knows better.
    property string accessibleName: control.prompt
    property int pixelSize: Theme.answerSize
    // The editor in use (a TextField or a TextArea), for focus and tests.
    readonly property Item editor: control.multiline ? area : field

    objectName: control.name
    visible: control.visible
    enabled: control.enabled
    opacity: control.opacity
    implicitWidth: 320
    implicitHeight: control.multiline ? 160 : 56

    // The prompt in an empty editor, where the style would put its placeholder.
    component Placeholder: Text {
        textFormat: Text.PlainText
        elide: Text.ElideRight
    }

    T.TextField {
        id: field
        objectName: drawing.control.name + "Field"
        anchors.fill: parent
        visible: !drawing.control.multiline
        text: drawing.control.text
        placeholderText: drawing.control.prompt
        echoMode: drawing.control.password ? TextInput.Password : TextInput.Normal
        inputMethodHints: drawing.control.inputHints
        maximumLength: drawing.control.maxChars > 0 ? drawing.control.maxChars : 32767
        font.family: Fonts.RobotoRegular
        font.pixelSize: drawing.pixelSize
        color: Theme.ink
        leftPadding: 14
        rightPadding: 14
        implicitWidth: Math.max(contentWidth, fieldPlaceholder.implicitWidth) + leftPadding
                       + rightPadding
        implicitHeight: Math.max(contentHeight, fieldPlaceholder.implicitHeight) + topPadding
                        + bottomPadding
        padding: 6
        verticalAlignment: TextInput.AlignVCenter
        selectionColor: Theme.primary
        selectedTextColor: Theme.inkOnPrimary
        placeholderTextColor: Theme.placeholderInk
        background: Rectangle {
            radius: 8
            color: Theme.surface
            border.width: field.activeFocus ? 3 : 2
            border.color: field.activeFocus ? Theme.primary : Theme.fieldFrame
        }
        onTextEdited: field.cursorPosition = drawing.typed(field.text, field.cursorPosition)
        Accessible.name: drawing.accessibleName
        onAccepted: drawing.control.enter()
        onActiveFocusChanged: drawing.control.focused = activeFocus

        Placeholder {
            id: fieldPlaceholder
            x: field.leftPadding
            y: field.topPadding
            width: field.width - field.leftPadding - field.rightPadding
            height: field.height - field.topPadding - field.bottomPadding
            text: field.placeholderText
            font: field.font
            color: field.placeholderTextColor
            verticalAlignment: field.verticalAlignment
            visible: !field.length && !field.preeditText
        }
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        visible: drawing.control.multiline
        // Only a frame around the editor: the editor stands in its place.
        Accessible.ignored: true
        // Long text wraps at the view's width instead of widening the area it wraps in.
        contentWidth: availableWidth

        T.TextArea {
            id: area
            objectName: drawing.control.name + "Area"
            text: drawing.control.text
            placeholderText: drawing.control.prompt
            textFormat: TextEdit.PlainText
            inputMethodHints: drawing.control.inputHints
            wrapMode: TextEdit.Wrap
            // Family and size in one value: an editor lays its text out as each part arrives, and
            // the family alone would make a font engine at the default size.
            font: Qt.font({ family: Fonts.RobotoRegular, pixelSize: drawing.pixelSize })
            color: Theme.ink
            padding: 14
            implicitWidth: Math.max(contentWidth, areaPlaceholder.implicitWidth) + leftPadding
                           + rightPadding
            implicitHeight: Math.max(contentHeight, areaPlaceholder.implicitHeight) + topPadding
                            + bottomPadding
            selectionColor: Theme.primary
            selectedTextColor: Theme.inkOnPrimary
            placeholderTextColor: Theme.placeholderInk
            Accessible.name: drawing.accessibleName
            background: Rectangle {
                radius: 8
                color: Theme.surface
                border.width: area.activeFocus ? 3 : 2
                border.color: area.activeFocus ? Theme.primary : Theme.fieldFrame
            }
            onTextChanged: {
                // Only the user's edits go back; the program's setText arrives equal.
                if (text !== drawing.control.text)
                    area.cursorPosition = drawing.typed(area.text, area.cursorPosition);
            }
            onActiveFocusChanged: drawing.control.focused = activeFocus
            Keys.onReturnPressed: (event) => event.accepted = drawing.enterKey()
            Keys.onEnterPressed: (event) => event.accepted = drawing.enterKey()

            Placeholder {
                id: areaPlaceholder
                x: area.leftPadding
                y: area.topPadding
                width: area.width - area.leftPadding - area.rightPadding
                text: area.placeholderText
                font: area.font
                color: area.placeholderTextColor
                wrapMode: Text.Wrap
                visible: !area.length && !area.preeditText
            }
        }
    }

    // Hands the user's edit over and gives back where the cursor belongs: a numeric box's ","
    // comes back as "." through the binding, which would put the cursor at the start, so it is
    // kept where the user left it (within the text the control holds).
    function typed(text: string, cursor: int): int {
        drawing.control.type(text);
        return Math.min(cursor, drawing.control.text.length);
    }

    // Types text at the cursor, as a key of the on-screen keyboard would (for keys the app adds
    // beside it).
    function insertText(text: string) {
        if (drawing.control.multiline)
            area.cursorPosition = drawing.inserted(area.text, area.cursorPosition, text);
        else
            field.cursorPosition = drawing.inserted(field.text, field.cursorPosition, text);
    }
    // Hands the editor's text over with `text` typed at `cursor`; gives back the cursor after it.
    function inserted(current: string, cursor: int, text: string): int {
        drawing.control.type(current.slice(0, cursor) + text + current.slice(cursor));
        return Math.min(cursor + text.length, drawing.control.text.length);
    }

    // Enter in a multi-line box: the control's Enter when it ends the typing, otherwise the
    // editor's own new line.
    function enterKey(): bool {
        if (!drawing.control.enterAccepts)
            return false;
        drawing.control.enter();
        return true;
    }

    function applyFocus() {
        if (drawing.control.focused && !drawing.editor.activeFocus)
            drawing.editor.forceActiveFocus();
        else if (!drawing.control.focused && drawing.editor.activeFocus)
            drawing.editor.focus = false;
    }

    Connections {
        target: drawing.control
        function onFocusedChanged() { drawing.applyFocus(); }
        function onMultilineChanged() { drawing.applyFocus(); }
    }

    Component.onCompleted: {
        field.cursorPosition = field.length;
        area.cursorPosition = area.length;
        applyFocus();
    }
}
