import QtQuick
import QtQuick.Controls.Basic as Controls
import Pollen

// The slider question: the question text on top, the value in a field coloured by the widget,
// the slider with its two ends beneath, Back and Next at the foot. A drag goes to
// slider.move(), a touch without a drag to slider.tap(). Draws only.
Item {
    id: view

    required property Slider widget
    readonly property SliderControl control: widget.slider

    objectName: "sliderView"

    QuestionFrame {
        id: frame
        anchors.fill: parent
        widget: view.widget
        question: view.widget.questionLabel
        // The value and the slider sit right under the question, centred together with it.
        contentNeeds: content.height

        Column {
            id: content
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(0, (parent.height - height) / 2)
            width: Math.min(parent.width - 80 * frame.unit, 860 * frame.wideUnit)
            spacing: Theme.spacingLarge * frame.unit

            Rectangle {
                objectName: "sliderValueField"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.max(120, valueText.implicitWidth + 48 * frame.unit)
                height: Math.max(Theme.minTouch, 84 * frame.unit)
                radius: Theme.radius
                color: view.widget.labelColour

                LabelDrawing {
                    id: valueText
                    control: view.widget.sliderValueLabel
                    anchors.centerIn: parent
                    pixelSize: Theme.display(frame.unit)
                    bold: view.widget.darkValueText
                    color: view.widget.darkValueText ? Theme.ink : Theme.surface
                    horizontalAlignment: Text.AlignHCenter
                }
            }

            Controls.Slider {
                id: slider
                objectName: view.control.name
                width: content.width
                height: Math.max(Theme.minTouch, 64 * frame.unit)
                visible: view.control.visible
                enabled: view.control.enabled
                from: view.control.from
                to: view.control.to
                stepSize: view.control.stepSize
                snapMode: Controls.Slider.SnapAlways
                value: view.control.value
                Accessible.name: view.widget.questionLabel.text
                // Assistive tools step the slider as the arrow keys do: each step answers.
                Accessible.onIncreaseAction: {
                    slider.increase();
                    view.control.move(slider.value);
                }
                Accessible.onDecreaseAction: {
                    slider.decrease();
                    view.control.move(slider.value);
                }
                onMoved: view.control.move(value)
                // A touch that ends without moving still answers, with the value shown.
                onPressedChanged: if (!pressed) view.control.tap()

                background: Rectangle {
                    x: slider.leftPadding
                    y: slider.topPadding + slider.availableHeight / 2 - height / 2
                    width: slider.availableWidth
                    height: 10
                    radius: 5
                    color: Theme.track

                    Rectangle {
                        width: slider.visualPosition * parent.width
                        height: parent.height
                        radius: 5
                        color: Theme.primary
                    }
                }

                handle: Rectangle {
                    x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                    y: slider.topPadding + slider.availableHeight / 2 - height / 2
                    implicitWidth: Theme.minTouch
                    implicitHeight: Theme.minTouch
                    radius: width / 2
                    color: slider.pressed ? Theme.primaryDark : Theme.primary
                    border.width: 4
                    border.color: Theme.surface
                }
            }

            Item {
                width: content.width
                height: lowEnd.implicitHeight

                Text {
                    id: lowEnd
                    anchors.left: parent.left
                    text: view.widget.sliderValueLabel.text === "" ? "" : view.control.from
                    color: Theme.inkSoft
                    font.family: Fonts.RobotoRegular
                    font.pixelSize: Theme.bodySize
                    textFormat: Text.PlainText
                }

                Text {
                    anchors.right: parent.right
                    text: view.widget.sliderValueLabel.text === "" ? "" : view.control.to
                    color: Theme.inkSoft
                    font.family: Fonts.RobotoRegular
                    font.pixelSize: Theme.bodySize
                    textFormat: Text.PlainText
                }
            }
        }
    }
}
