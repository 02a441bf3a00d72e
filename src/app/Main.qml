import QtQuick
import QtQuick.Window
import Pollen

// The application's only window. The shell decides which screens show; this file stacks
// their views, shows the splash picture until start-up has run, and holds the on-screen
// keyboard, above which the content shrinks while it is open. main() shows it, full screen
// unless the settings ask for a window.
Window {
    id: window
    objectName: "window"
    required property Pollen shell

    width: 1024
    height: 768
    title: qsTr("Pollen")
    color: Theme.surface

    Item {
        id: content
        objectName: "content"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: keyboardPanel.open ? keyboardPanel.y : window.height
        clip: true
        focus: true

        state: window.shell.currentState
        states: [
            State {
                name: "state1"
                PropertyChanges { target: setUp; visible: true }
                PropertyChanges { target: survey; visible: false }
            },
            State {
                name: "state2"
                PropertyChanges { target: setUp; visible: false }
                PropertyChanges { target: survey; visible: true }
            }
        ]

        // Set-up: sign-in, wizard and holding page, one above the other in that order.
        Item {
            id: setUp
            objectName: "setUp"
            anchors.fill: parent

            // Each screen's view is made the first time it shows and then kept, so that only
            // what the first frame shows is made before it.
            Loader {
                id: signInLoader
                anchors.fill: parent
                readonly property bool wanted: window.shell.started && setUp.visible
                                               && window.shell.signin.visible
                onWantedChanged: if (signInLoader.wanted && !signInLoader.item)
                                     signInLoader.setSource("../views/SignInView.qml",
                                                     { screen: window.shell.signin })
            }

            Loader {
                id: logInLoader
                anchors.fill: parent
                readonly property bool wanted: window.shell.started && setUp.visible
                                               && window.shell.login.visible
                onWantedChanged: if (logInLoader.wanted && !logInLoader.item)
                                     logInLoader.setSource("../views/LogInView.qml",
                                                     { screen: window.shell.login })
            }

            Rectangle {
                objectName: "holdingPage"
                anchors.fill: parent
                visible: window.shell.holdingPage.visible
                color: Theme.surface

                // Loaded while shown only.
                Image {
                    anchors.fill: parent
                    visible: source != ""
                    source: parent.visible ? window.shell.holdingPage.source : ""
                    sourceSize.width: width
                    sourceSize.height: height
                    fillMode: Image.PreserveAspectFit
                }
            }
        }

        // Survey: the survey screen alone.
        Loader {
            id: survey
            anchors.fill: parent
            readonly property bool wanted: window.shell.started && survey.visible
            onWantedChanged: if (survey.wanted && !survey.item)
                                 survey.setSource("../views/SurveyHomeView.qml",
                                                  { screen: window.shell.home })
        }

        // A press beside the text fields closes the keyboard (the panel itself lies below).
        KeyboardCloser {
            anchors.fill: parent
        }
    }

    // Shown unscaled until start-up has run: the glow is drawn here, and of the picture only
    // its artwork is decoded, as far as the window shows it.
    Rectangle {
        objectName: "splash"
        anchors.fill: parent
        visible: !window.shell.started
        clip: true
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.backdropBottom }
            GradientStop { position: 0.42; color: Theme.surface }
            GradientStop { position: 1.0; color: Theme.backdropBottom }
        }

        Image {
            id: splash
            readonly property int side: 1280 // the picture's own size
            // Where the picture's corner falls: centred in the window, unscaled.
            readonly property real originX: (window.width - side) / 2
            readonly property real originY: (window.height - side) / 2
            // The part of the picture that holds its artwork, in the picture's pixels, cut to
            // what the window shows.
            readonly property rect artwork: Qt.rect(376, 352, 528, 600)
            readonly property real shownLeft: Math.max(artwork.x, -originX)
            readonly property real shownTop: Math.max(artwork.y, -originY)
            readonly property real shownRight: Math.min(artwork.x + artwork.width,
                                                        window.width - originX)
            readonly property real shownBottom: Math.min(artwork.y + artwork.height,
                                                         window.height - originY)
            x: originX + shownLeft
            y: originY + shownTop
            width: Math.max(0, shownRight - shownLeft)
            height: Math.max(0, shownBottom - shownTop)
            visible: source != "" && width > 0 && height > 0
            source: window.shell.splashSource
            sourceSize.width: side
            sourceSize.height: side
            sourceClipRect: Qt.rect(shownLeft, shownTop, width, height)
            fillMode: Image.Pad
        }
    }

    // The on-screen keyboard slides up from the bottom edge while a text field has the focus.
    // It is made when a text field first takes the focus (on the press, before the release asks
    // the input method to show it), so that nothing of it is loaded before it is needed.
    Loader {
        id: keyboardPanel
        readonly property bool open: keyboardPanel.status === Loader.Ready && Keyboard.open
        z: 99
        width: window.width
        y: keyboardPanel.open ? window.height - keyboardPanel.height : window.height
        active: window.shell.keyboardPanelWanted
        source: "KeyboardPanel.qml"
    }

    Connections {
        target: Keyboard
        function onDismissRequested() {
            // Taking the focus from the text field closes the panel (the shell also tells the
            // input method to hide).
            content.forceActiveFocus()
        }
    }
}
