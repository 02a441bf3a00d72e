import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Pollen

// The sign-in screen: a card with the e-mail address, the password, the sign-in button and the
// message line. Every drawn item forwards to its control; the screen decides everything.
Item {
    id: view
    objectName: "signInView"
    required property SignIn screen

    visible: screen.visible
    enabled: screen.enabled

    Accessible.role: Accessible.Pane
    Accessible.name: view.screen.title.text

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.backdropTop }
            GradientStop { position: 1.0; color: Theme.surface }
        }
    }

    // Sizes follow the whole window, not the room left above the keyboard, so that nothing
    // changes size while the keyboard opens; the card scrolls instead.
    readonly property real unit: Theme.scaleFor(Window.width, Window.height, Theme.designShortSide)
    readonly property real gap: Theme.gap(20, unit)
    readonly property real margin: Theme.gap(36, unit)

    Flickable {
        id: scroller
        objectName: "signInScroller"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        anchors.bottom: emailKeys.visible ? emailKeys.top : parent.bottom
        contentWidth: width
        contentHeight: Math.max(height, card.height + 2 * view.gap)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Rectangle {
            id: card
            objectName: "signInCard"
            x: (scroller.width - width) / 2
            y: Math.max(view.gap, (scroller.height - height) / 2)
            width: Math.min(scroller.width - 2 * view.gap, 600 * view.unit)
            height: column.implicitHeight + 2 * view.margin
            radius: 20
            color: Theme.surface
            border.width: 2
            border.color: Theme.cardFrame

            ColumnLayout {
                id: column
                anchors.fill: parent
                anchors.margins: view.margin
                spacing: view.gap

                Image {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 88 * view.unit
                    Layout.preferredHeight: Layout.preferredWidth
                    // In a short view (the keyboard is up) the logo gives its room to the fields.
                    visible: view.height > 480 * view.unit
                    source: Skins.iconUrl("pollenlogo")
                    sourceSize.width: 176
                    sourceSize.height: 176
                    fillMode: Image.PreserveAspectFit
                }

                LabelDrawing {
                    control: view.screen.title
                    Layout.fillWidth: true
                    pixelSize: Theme.title(view.unit)
                    bold: true
                    color: Theme.accent
                    horizontalAlignment: Text.AlignHCenter
                }

                TextBoxDrawing {
                    id: emailBox
                    control: view.screen.email
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.target(60, view.unit)
                    pixelSize: Theme.answer(view.unit)
                }

                TextBoxDrawing {
                    id: passwordBox
                    control: view.screen.password
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.target(60, view.unit)
                    pixelSize: Theme.answer(view.unit)
                }

                ButtonDrawing {
                    id: signInButton
                    control: view.screen.signInButton
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.target(64, view.unit)
                }

                LabelDrawing {
                    control: view.screen.output
                    Layout.fillWidth: true
                    // Tall enough for every line of the message: it wraps, never cut.
                    Layout.preferredHeight: Math.max(52 * view.unit, implicitHeight)
                    pixelSize: Theme.body(view.unit)
                    color: Theme.error
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }

    // The on-screen keyboard's first page has no "@": while the e-mail address is typed, a row
    // of the app's own keys offers it, with ".", just above the keyboard.
    TypingKeys {
        id: emailKeys
        objectName: "emailKeys"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: implicitHeight
        target: emailBox
        typing: emailBox.editor !== null && emailBox.editor.activeFocus
        characters: ["@", "."]
        scale: view.unit
    }

    // While the keyboard leaves too little room for the card, it scrolls, and says so.
    Rectangle {
        objectName: "signInScrollIndicator"
        visible: scroller.contentHeight > scroller.height + 1
        anchors.right: scroller.right
        anchors.rightMargin: 4
        // The card's visible part, as the scroller's visible area reports it.
        y: scroller.y + (scroller.contentY - scroller.originY) / Math.max(1, scroller.contentHeight)
                        * scroller.height
        width: 8
        height: Math.max(24, scroller.height / Math.max(1, scroller.contentHeight) * scroller.height)
        radius: 4
        color: Theme.scrollIndicator
        opacity: 0.85
    }

    // Keeps the field being typed in and the Sign in button that acts on it in sight above
    // the keyboard (the view shrinks to the room above it).
    function keepFocusInView() {
        // Sized before its fields are complete when it is made on first showing.
        if (!emailBox.editor || !passwordBox.editor)
            return;
        const field = emailBox.editor.activeFocus ? emailBox
                    : passwordBox.editor.activeFocus ? passwordBox : null;
        if (!field)
            return;
        const top = field.mapToItem(scroller.contentItem, 0, 0).y - view.gap;
        const bottom = signInButton.mapToItem(scroller.contentItem, 0, signInButton.height).y
                       + view.gap;
        let y = scroller.contentY;
        if (bottom - y > scroller.height)
            y = bottom - scroller.height;
        if (top < y)
            y = top;
        scroller.contentY = Math.max(0, Math.min(y, scroller.contentHeight - scroller.height));
    }

    // The view shrinks as the keyboard opens, the card's room again as the e-mail keys show.
    onHeightChanged: keepFocusInView()
    // The card's sizes follow the window's, so a turned or resized screen moves the fields too.
    Connections {
        target: scroller
        function onHeightChanged() { view.keepFocusInView() }
        function onContentHeightChanged() { view.keepFocusInView() }
    }
    Connections {
        target: emailBox.editor
        function onActiveFocusChanged() { view.keepFocusInView() }
    }
    Connections {
        target: passwordBox.editor
        function onActiveFocusChanged() { view.keepFocusInView() }
    }

    // Enter in the e-mail field moves on to the password; it never signs in.
    Connections {
        target: view.screen.email
        function onAccepted() { passwordBox.editor.forceActiveFocus() }
    }
}
