pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Pollen

// The date and time question: the spinner's columns (day, month, year; hour, minute) as the
// widget's mode asks, the weekday under them in date mode, and the button that returns to now.
// A column the respondent turns is handed to the spinner when it comes to rest; the spinner
// clamps the day and the view follows it. Draws only.
Item {
    id: view

    required property DateTime widget
    readonly property DateSpinnerControl spinner: widget.dateSpinner
    readonly property real unit: frame.unit
    readonly property real columnHeight: Math.max(3 * Theme.minTouch,
                                                  Math.min(frame.boxHeight * 0.42, 300 * unit))
    readonly property real itemHeight: columnHeight / 3

    objectName: "dateTimeView"

    // One column of the spinner.
    component SpinnerColumn: Tumbler {
        id: column
        // The value of the item at rest, after the respondent turned the column.
        signal committed(int value)
        property int first: 0
        property int value: 0
        property int digits: 2
        // What assistive technology calls the column ("Day", "Hour", ...).
        property string accessibleName

        // A spin box to assistive technology and the keyboard: Increase or Down turns it to
        // the next value, Decrease or Up to the one before, each as a turn by hand would. (Qt
        // 6.4 still reports a Tumbler's own role, "filler", whatever role is set here.)
        function step(by: int) {
            const next = column.value + by;
            if (next >= column.first && next < column.first + column.count)
                column.committed(next);
        }
        activeFocusOnTab: true
        Accessible.role: Accessible.SpinBox
        Accessible.name: accessibleName
        Accessible.description: String(value)
        Accessible.onIncreaseAction: step(1)
        Accessible.onDecreaseAction: step(-1)
        Keys.onDownPressed: step(1)
        Keys.onUpPressed: step(-1)

        height: view.columnHeight
        visibleItemCount: 3
        wrap: false
        // Follows the spinner, also once the column has its items and its size (a column still
        // being laid out would hold an index short of the end).
        function follow() {
            if (count > 0 && !moving) {
                currentIndex = Math.min(value - first, count - 1);
                positionViewAtIndex(currentIndex, Tumbler.Center);
            }
        }
        onValueChanged: follow()
        // A new model (another month length) resets the index once it has settled: follow after.
        onCountChanged: settle.restart()
        Timer {
            id: settle
            interval: 0
            onTriggered: column.follow()
        }
        onHeightChanged: follow()
        Component.onCompleted: follow()
        onMovingChanged: {
            if (!moving)
                column.committed(column.currentIndex + column.first);
        }
        delegate: Component {
            Text {
                required property int index
                readonly property real distance: Math.abs(Tumbler.displacement)
                text: String(index + column.first).padStart(column.digits, "0")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: Fonts.RobotoBold
                font.pixelSize: Theme.title(view.unit)
                // The value in the middle is the chosen one; its neighbours are softer but
                // still readable (a fade would leave them too faint).
                color: distance < 0.5 ? Theme.ink : Theme.inkSoft
            }
        }
        background: Rectangle {
            color: Theme.stripe
            radius: Theme.radius / 2
            border.color: Theme.controlFrame
            border.width: 1
            Rectangle {
                y: (parent.height - height) / 2
                width: parent.width
                height: view.itemHeight
                color: "transparent"
                border.color: Theme.primary
                border.width: 2
                radius: Theme.radius / 4
            }
        }
    }

    // The caption over a column.
    component ColumnCaption: Text {
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        font.family: Fonts.RobotoRegular
        font.pixelSize: Theme.body(view.unit)
        color: Theme.inkSoft
    }

    QuestionFrame {
        id: frame
        anchors.fill: parent
        widget: view.widget
        question: view.widget.questionLabel
        // The spinner sits right under the question, the two centred together.
        contentNeeds: dateContent.height

        Column {
            id: dateContent
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(0, (parent.height - height) / 2)
            spacing: Theme.spacing * frame.unit

            Row {
                id: columns
                objectName: "dateSpinner"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Theme.spacingLarge * frame.unit
                visible: view.spinner.visible

                Row {
                    visible: view.spinner.showDate
                    spacing: Theme.spacing * frame.unit

                    Column {
                        ColumnCaption { width: dayColumn.width; text: qsTr("Day") }
                        SpinnerColumn {
                            id: dayColumn
                            objectName: "dayColumn"
                            accessibleName: "Day"
                            width: Math.max(Theme.minTouch * 1.5, 90 * view.unit)
                            model: view.spinner.daysInMonth
                            first: 1
                            value: view.spinner.day
                            onCommitted: (value) => view.spinner.setDay(value)
                        }
                    }
                    Column {
                        ColumnCaption { width: monthColumn.width; text: qsTr("Month") }
                        SpinnerColumn {
                            id: monthColumn
                            objectName: "monthColumn"
                            accessibleName: "Month"
                            width: Math.max(Theme.minTouch * 1.5, 90 * view.unit)
                            model: 12
                            first: 1
                            value: view.spinner.month
                            onCommitted: (value) => view.spinner.setMonth(value)
                        }
                    }
                    Column {
                        ColumnCaption { width: yearColumn.width; text: qsTr("Year") }
                        SpinnerColumn {
                            id: yearColumn
                            objectName: "yearColumn"
                            accessibleName: "Year"
                            width: Math.max(Theme.minTouch * 2, 130 * view.unit)
                            model: view.spinner.maximumYear - view.spinner.minimumYear + 1
                            first: view.spinner.minimumYear
                            digits: 4
                            value: view.spinner.year
                            onCommitted: (value) => view.spinner.setYear(value)
                        }
                    }
                }

                Row {
                    visible: view.spinner.showTime
                    spacing: Theme.spacing * frame.unit

                    Column {
                        ColumnCaption { width: hourColumn.width; text: qsTr("Hour") }
                        SpinnerColumn {
                            id: hourColumn
                            objectName: "hourColumn"
                            accessibleName: "Hour"
                            width: Math.max(Theme.minTouch * 1.5, 90 * view.unit)
                            model: 24
                            value: view.spinner.hour
                            onCommitted: (value) => view.spinner.setHour(value)
                        }
                    }
                    Column {
                        ColumnCaption { width: minuteColumn.width; text: qsTr("Minute") }
                        SpinnerColumn {
                            id: minuteColumn
                            objectName: "minuteColumn"
                            accessibleName: "Minute"
                            width: Math.max(Theme.minTouch * 1.5, 90 * view.unit)
                            model: 60
                            value: view.spinner.minute
                            onCommitted: (value) => view.spinner.setMinute(value)
                        }
                    }
                }
            }

            LabelDrawing {
                control: view.widget.day
                anchors.horizontalCenter: parent.horizontalCenter
                width: columns.width
                horizontalAlignment: Text.AlignHCenter
                pixelSize: Theme.heading(frame.unit)
                bold: true
            }

            ButtonDrawing {
                control: view.widget.now
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.max(160, 220 * frame.unit)
                height: Math.max(Theme.minTouch, 60 * frame.unit)
            }
        }
    }
}
