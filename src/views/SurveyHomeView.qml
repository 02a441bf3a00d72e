import QtQuick
import Pollen

// The survey screen: start page, question frame (progress bar and the current question's
// widget), end page, screensaver and the unsupported-question notice. Which page shows, and
// everything on it, comes from the SurveyHome object; this file only lays it out, at a design
// size of 1024 x 768 scaled by the theme's rule (the view fills its parent).
Item {
    id: view

    required property SurveyHome screen
    readonly property real unit: Theme.scaleFor(width, height, Theme.designShortSide)

    objectName: "surveyHomeView"
    anchors.fill: parent
    // While a finished response is handed over the whole screen takes no taps.
    enabled: screen.enabled

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0.0
                color: Theme.surface
            }
            GradientStop {
                position: 1.0
                color: Theme.backdropBottom
            }
        }
    }

    // ---- Start page ------------------------------------------------------------------------
    GroupDrawing {
        id: startPage
        control: view.screen.startPage
        Accessible.name: view.screen.surveyTitle.text
        anchors.fill: parent

        Image {
            id: logo
            objectName: "pollenLogo"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.margins: 24 * view.unit
            width: 64 * view.unit
            height: width
            source: Skins.iconUrl("pollenlogo")
            sourceSize.width: 128
            sourceSize.height: 128
        }

        LabelDrawing {
            control: view.screen.uploadStatus
            Accessible.name: view.screen.onlineStatusBool ? "Online" : "Offline"
            anchors.right: exitButton.visible ? exitButton.left : parent.right
            anchors.rightMargin: 24 * view.unit
            anchors.verticalCenter: logo.verticalCenter
            width: 44 * view.unit
            height: width
        }

        ButtonDrawing {
            id: exitButton
            control: view.screen.exit
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 24 * view.unit
            width: Theme.px(140, view.unit, 120)
            height: Theme.target(56, view.unit)
        }

        // Title, welcome and Start kept together, centred between the top row and the panel.
        Column {
            id: startBlock
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(logo.y + logo.height + Theme.minGap,
                        (auditPanel.y + logo.y + logo.height - height) / 2)
            width: Math.min(parent.width - 80 * view.unit, 860 * view.unit)
            spacing: 36 * view.unit

            GroupDrawing {
                id: titleBox
                control: view.screen.surveyTitleBorderContainer
                tappable: true
                Accessible.name: view.screen.surveyTitle.text
                framed: true
                width: parent.width
                // Grows to a long title's third line.
                height: Math.max(150 * view.unit, title.implicitHeight + 40 * view.unit)

                LabelDrawing {
                    id: title
                    control: view.screen.surveyTitle
                    anchors.fill: parent
                    anchors.margins: 20 * view.unit
                    pixelSize: Theme.display(view.unit)
                    bold: true
                    color: view.screen.titleColour
                    horizontalAlignment: Text.AlignHCenter
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }
            }

            LabelDrawing {
                control: view.screen.welcomeText
                anchors.horizontalCenter: parent.horizontalCenter
                width: titleBox.width - 40 * view.unit
                height: Math.min(150 * view.unit, Math.max(implicitHeight, Theme.minTouch))
                pixelSize: Theme.heading(view.unit)
                // A long welcome takes smaller text, never below the answer size, to fit.
                label.fontSizeMode: Text.Fit
                label.minimumPixelSize: Theme.minAnswerText
                color: Theme.inkMuted
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignTop
            }

            ButtonDrawing {
                control: view.screen.start
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, 360 * view.unit)
                height: Theme.px(104, view.unit, 64)
            }
        }

        GroupDrawing {
            id: auditPanel
            control: view.screen.auditStatusPanel
            // The count alone means nothing to a screen reader: the panel says what it counts.
            Accessible.name: "Responses completed"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 32 * view.unit
            width: 360 * view.unit
            height: 56 * view.unit
            framed: true

            Row {
                anchors.centerIn: parent
                spacing: 10 * view.unit

                Text {
                    text: qsTr("Responses completed:")
                    color: Theme.inkFaint
                    font.family: Fonts.RobotoRegular
                    font.pixelSize: Theme.answer(view.unit)
                    anchors.verticalCenter: parent.verticalCenter
                }

                LabelDrawing {
                    control: view.screen.numberCompleted
                    width: implicitWidth
                    height: implicitHeight
                    pixelSize: Theme.answer(view.unit)
                    bold: true
                    color: Theme.primary
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    // ---- Question frame --------------------------------------------------------------------
    GroupDrawing {
        id: questionFrame
        control: view.screen.questionFrame
        Accessible.name: qsTr("Question")
        anchors.fill: parent

        ProgressBarDrawing {
            id: progressBar
            control: view.screen.progress
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: 36 * view.unit
            anchors.rightMargin: 36 * view.unit
            anchors.topMargin: 18 * view.unit
            height: 24 * view.unit
        }

        GroupDrawing {
            id: container
            control: view.screen.container
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: progressBar.bottom
            anchors.bottom: parent.bottom
            anchors.margins: 12 * view.unit

            Loader {
                id: widgetLoader
                objectName: "widgetLoader"
                anchors.fill: parent
            }
        }

        // Every press in the frame, also on the question's own buttons and on the warning,
        // restarts the inactivity time.
        WindowTapWatcher {
            anchors.fill: parent
            control: view.screen.questionFrame
        }

        // Meant to be read from a couple of metres away: large, plain and calm.
        GroupDrawing {
            control: view.screen.timerWarning
            anchors.centerIn: parent
            width: Math.min(parent.width - 48 * view.unit, 780 * view.unit)
            height: 300 * view.unit
            framed: true
            border.width: 4
            border.color: Theme.primary
            z: 2

            LabelDrawing {
                control: view.screen.timerWarningText
                anchors.fill: parent
                anchors.margins: 32 * view.unit
                pixelSize: Theme.display(view.unit)
                bold: true
                color: Theme.primary
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    // ---- End page --------------------------------------------------------------------------
    GroupDrawing {
        control: view.screen.endPage
        Accessible.name: view.screen.thanks.text
        anchors.fill: parent

        // Thanks, the text, the status icon and Finish kept together, centred on the page.
        Column {
            anchors.centerIn: parent
            width: Math.min(parent.width - 80 * view.unit, 860 * view.unit)
            spacing: 24 * view.unit

            LabelDrawing {
                id: thanks
                control: view.screen.thanks
                width: parent.width
                height: Math.max(90 * view.unit, implicitHeight)
                pixelSize: Theme.display(view.unit)
                bold: true
                color: Theme.primary
                horizontalAlignment: Text.AlignHCenter
            }

            LabelDrawing {
                id: thanksText
                control: view.screen.thanksText
                width: parent.width
                height: Math.min(130 * view.unit, Math.max(implicitHeight, Theme.minTouch))
                pixelSize: Theme.heading(view.unit)
                color: Theme.inkMuted
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignTop
            }

            Item {
                id: statusIcons
                anchors.horizontalCenter: parent.horizontalCenter
                width: 150 * view.unit
                height: 150 * view.unit

                LabelDrawing {
                    control: view.screen.greenTick
                    Accessible.name: qsTr("Response sent")
                    anchors.fill: parent
                }
                LabelDrawing {
                    control: view.screen.amber
                    Accessible.name: qsTr("Response stored on this device")
                    anchors.fill: parent
                }
            }

            ButtonDrawing {
                control: view.screen.finish
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, 320 * view.unit)
                height: Theme.px(96, view.unit, 64)
            }
        }
    }

    // ---- Screensaver -----------------------------------------------------------------------
    // The text's place is kept in design units (1024 by 768) by the screen, which moves it on
    // at every displayed frame; here it is only scaled to the window.
    GroupDrawing {
        id: screensaverPanel
        control: view.screen.screensaverPanel
        Accessible.name: qsTr("Screensaver")
        anchors.fill: parent
        color: Theme.primary
        tappable: true

        FrameAnimation {
            running: view.screen.screenTextMoving && screensaverPanel.visible
            onTriggered: view.screen.moveScreenText()
        }

        LabelDrawing {
            control: view.screen.screenText
            x: view.screen.screenTextX * view.width / 1024
            y: view.screen.screenTextY * view.height / 768
            width: 500 * view.width / 1024
            // As many lines as the text takes at this width (three in portrait).
            height: Math.max(80 * view.unit, implicitHeight)
            pixelSize: Theme.display(view.unit)
            bold: true
            color: Theme.inkOnPrimary
            horizontalAlignment: Text.AlignHCenter
        }
    }

    // ---- Unsupported-question notice -------------------------------------------------------
    GroupDrawing {
        id: notice
        control: view.screen.unsupportedNotice
        anchors.fill: parent
        tappable: true
        Accessible.name: view.screen.unsupportedText.text

        Rectangle {
            anchors.centerIn: parent
            width: 700 * view.unit
            height: 260 * view.unit
            radius: 16
            color: Theme.surface
            border.width: 2
            border.color: Theme.frame

            LabelDrawing {
                control: view.screen.unsupportedText
                anchors.fill: parent
                anchors.margins: 30 * view.unit
                pixelSize: Theme.heading(view.unit)
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }

    function showWidget() {
        if (view.screen.currentWidget)
            widgetLoader.setSource(view.screen.currentWidgetView,
                                   { widget: view.screen.currentWidget });
        else
            widgetLoader.source = "";
    }

    Connections {
        target: view.screen
        function onCurrentWidgetChanged() { view.showWidget(); }
    }

    Component.onCompleted: showWidget()
}
