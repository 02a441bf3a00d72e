import QtQuick
import QtQuick.Layouts
import Pollen

// The set-up wizard: a title bar (five taps reveal the reset controls), the step card with the
// search box and the area or project list on the left, and on the right the status, the device
// type and the step buttons. The loading notice and the app update screen lie above it all.
// Every drawn item forwards to its control; the screen decides everything.
Item {
    id: view
    objectName: "logInView"
    required property LogIn screen

    readonly property real gap: Math.max(Theme.minGap, Math.min(20, height / 40))
    // Portrait stacks the side panel under the step card.
    readonly property bool portrait: Theme.isPortrait(width, height)
    // A short view (the keyboard is up) keeps the search and its list, not the headings.
    readonly property bool compact: height < 420

    visible: screen.visible

    Accessible.role: Accessible.Pane
    Accessible.name: view.screen.header.text

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.backdropTop }
            GradientStop { position: 1.0; color: Theme.surface }
        }
    }

    // Everything but the overlays: a synchronisation disables it.
    Item {
        id: content
        anchors.fill: parent
        enabled: view.screen.enabled

        Rectangle {
            id: titleBar
            anchors { left: parent.left; right: parent.right; top: parent.top }
            visible: !view.compact
            height: visible ? Math.max(64, view.height / 11) : 0
            color: Theme.primary

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: view.gap * 1.5
                anchors.rightMargin: view.gap
                spacing: view.gap

                Image {
                    Layout.preferredHeight: titleBar.height * 0.6
                    Layout.preferredWidth: Layout.preferredHeight
                    source: Skins.iconUrl("pollenlogo")
                    sourceSize.width: 128
                    sourceSize.height: 128
                    fillMode: Image.PreserveAspectFit
                }

                LabelDrawing {
                    control: view.screen.header
                    tappable: true
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    pixelSize: Theme.headingSize
                    bold: true
                    color: Theme.surface
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }

                ButtonDrawing {
                    control: view.screen.exit
                    Layout.preferredWidth: 130
                    Layout.preferredHeight: 52
                }
            }
        }

        GridLayout {
            anchors {
                left: parent.left; right: parent.right; top: titleBar.bottom; bottom: parent.bottom
            }
            // With the keyboard up every pixel goes to the search and its list.
            anchors.margins: view.compact ? view.gap * 0.5 : view.gap
            columns: view.portrait ? 1 : 2
            rowSpacing: view.gap
            columnSpacing: view.gap

            // The step card: title, intro, search and the list of the step.
            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 62
                radius: 18
                color: Theme.surface
                border.width: 2
                border.color: Theme.cardFrame

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: view.compact ? view.gap * 0.6 : view.gap * 1.2
                    spacing: view.gap * 0.6

                    LabelDrawing {
                        control: view.screen.show
                        visible: control.visible && !view.compact
                        Layout.fillWidth: true
                        pixelSize: Theme.captionSize
                        color: Theme.primary
                    }

                    LabelDrawing {
                        control: view.screen.orgTitle
                        visible: control.visible && !view.compact
                        Layout.fillWidth: true
                        pixelSize: Theme.headingSize
                        bold: true
                        color: Theme.accent
                    }

                    LabelDrawing {
                        control: view.screen.intro
                        visible: control.visible && !view.compact
                        Layout.fillWidth: true
                        pixelSize: Theme.captionSize
                        color: Theme.inkSoft
                    }

                    Item {
                        id: dataArea
                        Layout.fillWidth: true
                        Layout.fillHeight: true

                    GroupDrawing {
                        id: enterData
                        control: view.screen.enterData
                        anchors { left: parent.left; right: parent.right; top: parent.top }
                        openHeight: dataArea.height

                        TextBoxDrawing {
                            id: searchBox
                            control: view.screen.search
                            anchors { left: parent.left; right: parent.right; top: parent.top }
                            height: 56
                        }

                        // That several areas may be chosen, and how many are: a chosen area
                        // scrolled or filtered out of sight still counts.
                        RowLayout {
                            id: choiceLine
                            anchors {
                                left: parent.left; right: parent.right
                                top: searchBox.bottom; topMargin: visible ? view.gap * 0.5 : 0
                            }
                            height: visible ? implicitHeight : 0
                            visible: view.screen.areaHint.visible || view.screen.areasChosen.visible
                            spacing: view.gap

                            LabelDrawing {
                                control: view.screen.areaHint
                                Layout.fillWidth: true
                                Layout.preferredHeight: implicitHeight
                                pixelSize: Theme.captionSize
                                color: Theme.inkSoft
                            }

                            LabelDrawing {
                                control: view.screen.areasChosen
                                Layout.fillWidth: !view.screen.areaHint.visible
                                Layout.preferredWidth: implicitWidth
                                Layout.preferredHeight: implicitHeight
                                Layout.alignment: Qt.AlignRight // and centred upright, as by default
                                pixelSize: Theme.captionSize
                                bold: true
                                color: Theme.primary
                                horizontalAlignment: Text.AlignRight
                            }
                        }

                        Item {
                            id: lists
                            anchors {
                                left: parent.left; right: parent.right
                                top: choiceLine.bottom; topMargin: view.gap * 0.6
                                bottom: parent.bottom
                            }

                            GroupDrawing {
                                control: view.screen.pointListContainer
                                anchors { left: parent.left; right: parent.right; top: parent.top }
                                openHeight: lists.height

                                ListDrawing {
                                    control: view.screen.pointList
                                    scrollBar: true
                                    checkMarks: true
                                    Accessible.name: qsTr("Areas")
                                    anchors.fill: parent
                                    rowHeight: view.compact ? Theme.minTouch + 4 : 60
                                    pixelSize: Theme.bodySize
                                }
                            }

                            GroupDrawing {
                                control: view.screen.projectListContainer
                                anchors { left: parent.left; right: parent.right; top: parent.top }
                                openHeight: lists.height

                                ListDrawing {
                                    control: view.screen.projectList
                                    scrollBar: true
                                    checkMarks: true
                                    Accessible.name: qsTr("Projects")
                                    anchors.fill: parent
                                    rowHeight: view.compact ? Theme.minTouch + 4 : 60
                                    pixelSize: Theme.bodySize
                                }
                            }
                        }
                    }
                    }
                }
            }

            // The side panel: status, device type, reset controls and the step buttons.
            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: !view.portrait
                Layout.preferredWidth: 38
                Layout.preferredHeight: view.portrait ? sideColumn.implicitHeight + 2 * sideColumn.anchors.margins : -1
                // With the keyboard up the panel makes room for the search and its list.
                visible: !view.compact
                radius: 18
                color: Theme.surface
                border.width: 2
                border.color: Theme.cardFrame

                ColumnLayout {
                    id: sideColumn
                    anchors.fill: parent
                    anchors.margins: view.gap * 1.2
                    spacing: view.gap * 0.8

                    GroupDrawing {
                        control: view.screen.statusPanel
                        Accessible.name: qsTr("Status")
                        Layout.fillWidth: true
                        openHeight: statusColumn.implicitHeight

                        ColumnLayout {
                            id: statusColumn
                            anchors { left: parent.left; right: parent.right; top: parent.top }
                            spacing: view.gap * 0.5

                            RowLayout {
                                Layout.fillWidth: true
                                spacing: view.gap

                                ButtonDrawing {
                                    control: view.screen.sync
                                    Layout.preferredWidth: 64
                                    Layout.preferredHeight: 64
                                }

                                ButtonDrawing {
                                    control: view.screen.online
                                    Layout.preferredWidth: 64
                                    Layout.preferredHeight: 64
                                }

                                GroupDrawing {
                                    control: view.screen.offline
                                    tappable: true
                                    Accessible.name: qsTr("Offline. Tap to try again.")
                                    Layout.fillWidth: true
                                    openHeight: 64

                                    Row {
                                        id: offlineRow
                                        anchors.fill: parent
                                        spacing: view.gap * 0.6

                                        Image {
                                            width: 64
                                            height: 64
                                            source: Skins.iconUrl("offline")
                                            sourceSize.width: 128
                                            sourceSize.height: 128
                                            fillMode: Image.PreserveAspectFit
                                        }

                                        Text {
                                            height: 64
                                            width: parent.width - 64 - offlineRow.spacing
                                            text: qsTr("Offline. Tap to try again.")
                                            color: Theme.error
                                            font.family: Fonts.RobotoBold
                                            font.bold: true
                                            font.pixelSize: Theme.captionSize
                                            wrapMode: Text.WordWrap
                                            verticalAlignment: Text.AlignVCenter
                                        }
                                    }
                                }

                                Text {
                                    Layout.fillWidth: true
                                    visible: view.screen.sync.visible
                                    text: qsTr("Synchronise now")
                                    color: Theme.inkSoft
                                    font.family: Fonts.RobotoRegular
                                    font.pixelSize: Theme.captionSize
                                    wrapMode: Text.WordWrap
                                }
                            }

                            GroupDrawing {
                                control: view.screen.numberCompletedGroup
                                Layout.fillWidth: true
                                // Grows with the count's text, which wraps on narrow screens.
                                openHeight: Math.max(Theme.minTouch, waitingCount.height + 4)

                                Row {
                                    id: waitingRow
                                    anchors.fill: parent
                                    spacing: view.gap * 0.6

                                    LabelDrawing {
                                        control: view.screen.amber
                                        Accessible.name: qsTr("Responses waiting for upload")
                                        width: 44
                                        height: 44
                                    }

                                    LabelDrawing {
                                        id: waitingCount
                                        control: view.screen.numberCompleted
                                        width: parent.width - 44 - waitingRow.spacing
                                        height: Math.max(44, implicitHeight)
                                        pixelSize: Theme.captionSize
                                        color: Theme.warningInk
                                    }
                                }
                            }
                        }
                    }

                    GroupDrawing {
                        control: view.screen.chooseType
                        Layout.fillWidth: true
                        openHeight: typeColumn.implicitHeight

                        ColumnLayout {
                            id: typeColumn
                            anchors { left: parent.left; right: parent.right; top: parent.top }
                            spacing: view.gap * 0.4

                            Text {
                                text: qsTr("Device type")
                                color: Theme.ink
                                font.family: Fonts.RobotoBold
                                font.bold: true
                                font.pixelSize: Theme.captionSize
                            }

                            AltButtonBarView {
                                bar: view.screen.deviceTypeSelector
                                Accessible.name: qsTr("Device type")
                                Layout.fillWidth: true
                                Layout.preferredHeight: 56
                            }
                        }
                    }

                    Item { Layout.fillHeight: !view.portrait; Layout.fillWidth: true }

                    ButtonDrawing {
                        control: view.screen.reset
                        Layout.fillWidth: true
                        Layout.preferredHeight: 56
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: view.gap * 0.6
                        visible: view.screen.cancelreset.visible || view.screen.appUpdate.visible

                        ButtonDrawing {
                            control: view.screen.appUpdate
                            Layout.fillWidth: true
                            Layout.preferredHeight: 56
                        }

                        ButtonDrawing {
                            control: view.screen.cancelreset
                            Layout.fillWidth: true
                            Layout.preferredHeight: 56
                        }
                    }

                    ButtonDrawing {
                        control: view.screen.lock
                        Layout.fillWidth: true
                        Layout.preferredHeight: 64
                    }

                    ButtonDrawing {
                        control: view.screen.skip
                        Layout.fillWidth: true
                        Layout.preferredHeight: 56
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: view.gap * 0.6
                        visible: view.screen.back.visible || view.screen.next.visible

                        ButtonDrawing {
                            control: view.screen.back
                            Layout.fillWidth: true
                            Layout.preferredHeight: 64
                        }

                        ButtonDrawing {
                            control: view.screen.next
                            Layout.fillWidth: true
                            Layout.preferredHeight: 64
                        }
                    }
                }
            }
        }
    }

    // The loading notice, above everything; a tap hides it.
    Rectangle {
        anchors.fill: parent
        visible: view.screen.loadingalert.visible
        color: Theme.scrim

        // Nothing below takes taps while the notice is up; a tap anywhere dismisses it.
        MouseArea {
            anchors.fill: parent
            onClicked: view.screen.loadingalert.tap()
        }

        Rectangle {
            anchors.centerIn: parent
            width: Math.min(parent.width * 0.8, 560)
            height: 160
            radius: 18
            color: Theme.surface
            border.width: 2
            border.color: Theme.cardFrame

            LabelDrawing {
                control: view.screen.loadingalert
                tappable: true
                anchors.fill: parent
                anchors.margins: 28
                pixelSize: Theme.answerSize
                bold: true
                color: Theme.primary
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }

    // The app update screen.
    GroupDrawing {
        control: view.screen.updateView
        Accessible.name: view.screen.updateHeader.text
        anchors.fill: parent
        openHeight: view.height
        color: Theme.panel

        // The screen below takes no taps while the update screen is up.
        MouseArea {
            anchors.fill: parent
        }

        ColumnLayout {
            anchors.centerIn: parent
            width: Math.min(parent.width * 0.8, 640)
            spacing: view.gap

            LabelDrawing {
                control: view.screen.updateHeader
                Layout.fillWidth: true
                pixelSize: Theme.titleSize
                bold: true
                color: Theme.accent
                horizontalAlignment: Text.AlignHCenter
            }

            LabelDrawing {
                control: view.screen.updateInfo
                Layout.fillWidth: true
                pixelSize: Theme.bodySize
                horizontalAlignment: Text.AlignHCenter
            }

            ButtonDrawing {
                control: view.screen.update
                Layout.fillWidth: true
                Layout.preferredHeight: 64
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: view.gap

                ButtonDrawing {
                    control: view.screen.updateBack
                    Layout.fillWidth: true
                    Layout.preferredHeight: 56
                }

                ButtonDrawing {
                    control: view.screen.closeUpdateScreen
                    Layout.fillWidth: true
                    Layout.preferredHeight: 56
                }
            }
        }
    }

    // The reset's confirmation: what will be erased, and a deliberate choice.
    GroupDrawing {
        control: view.screen.resetConfirm
        Accessible.name: qsTr("Erase this device")
        anchors.fill: parent
        openHeight: view.height
        color: Theme.scrim

        // Nothing below takes taps while the question is open.
        MouseArea {
            anchors.fill: parent
        }

        Rectangle {
            anchors.centerIn: parent
            width: Math.min(parent.width - 2 * view.gap, 640)
            height: Math.min(parent.height - 2 * view.gap, confirmColumn.implicitHeight + 2 * 28)
            radius: 18
            color: Theme.surface
            border.width: 2
            border.color: Theme.cardFrame

            ColumnLayout {
                id: confirmColumn
                anchors.fill: parent
                anchors.margins: 28
                spacing: view.gap

                LabelDrawing {
                    control: view.screen.resetConfirmText
                    Layout.fillWidth: true
                    Layout.preferredHeight: implicitHeight
                    pixelSize: Theme.answerSize
                    color: Theme.ink
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: view.gap

                    ButtonDrawing {
                        control: view.screen.keepDevice
                        Layout.fillWidth: true
                        Layout.preferredHeight: 64
                    }

                    ButtonDrawing {
                        control: view.screen.eraseDevice
                        Layout.fillWidth: true
                        Layout.preferredHeight: 64
                    }
                }
            }
        }
    }
}
