import QtQuick
import QtQuick.Layouts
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

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(parent.width * 0.9, 600)
        height: Math.min(parent.height - 16, column.implicitHeight + 2 * column.anchors.margins)
        radius: 20
        color: Theme.surface
        border.width: 2
        border.color: Theme.cardFrame
        clip: true

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: Math.min(36, view.height / 24)
            spacing: Math.min(20, view.height / 36)

            Image {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(88, view.height / 9)
                Layout.preferredHeight: Layout.preferredWidth
                source: Skins.iconUrl("pollenlogo")
                sourceSize.width: 176
                sourceSize.height: 176
                fillMode: Image.PreserveAspectFit
            }

            LabelDrawing {
                control: view.screen.title
                Layout.fillWidth: true
                pixelSize: Theme.fontTitle
                bold: true
                color: Theme.accent
                horizontalAlignment: Text.AlignHCenter
            }

            TextBoxDrawing {
                id: emailBox
                control: view.screen.email
                Layout.fillWidth: true
                Layout.preferredHeight: 60
            }

            TextBoxDrawing {
                id: passwordBox
                control: view.screen.password
                Layout.fillWidth: true
                Layout.preferredHeight: 60
            }

            ButtonDrawing {
                control: view.screen.signInButton
                Layout.fillWidth: true
                Layout.preferredHeight: 64
            }

            LabelDrawing {
                control: view.screen.output
                Layout.fillWidth: true
                Layout.minimumHeight: 52
                pixelSize: Theme.fontBody
                color: Theme.error
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }

    // Enter in the e-mail field moves on to the password; it never signs in.
    Connections {
        target: view.screen.email
        function onAccepted() { passwordBox.editor.forceActiveFocus() }
    }
}
