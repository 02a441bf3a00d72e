import QtQuick
import Pollen

// Draws a ResizableLabel: the text wrapped to the control's width in the inner label `label`,
// scaled down (from the top centre) when the control says so. Every resize of the inner label
// is reported to the control, which owns the fitting rule.
// Usage:
//   ResizableLabelView { control: widget.q; width: parent.width; height: 120; pixelSize: Theme.title(frame.unit) }
Item {
    id: view

    required property ResizableLabel control
    property int pixelSize: Theme.headingSize
    property bool bold: true
    property alias color: label.color
    property alias horizontalAlignment: label.horizontalAlignment
    readonly property alias label: label
    // The inner label's height for its whole text, and its height as drawn (after the scale),
    // for views that size themselves by the text.
    readonly property real textHeight: label.implicitHeight
    readonly property real drawnHeight: label.height * label.scale

    objectName: control.name
    visible: control.visible
    enabled: control.enabled
    opacity: control.opacity
    implicitHeight: 120

    Accessible.role: Accessible.StaticText
    Accessible.name: control.text

    Text {
        id: label
        objectName: "label"
        width: view.width
        height: implicitHeight
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        transformOrigin: Item.Top
        scale: view.control.labelScale
        text: view.control.text
        leftPadding: view.control.paddingLeft
        rightPadding: view.control.paddingRight
        topPadding: view.control.paddingTop
        bottomPadding: view.control.paddingBottom
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        color: Theme.ink
        font.family: view.bold ? Fonts.RobotoBold : Fonts.RobotoRegular
        font.bold: view.bold
        font.pixelSize: view.pixelSize
        onHeightChanged: view.report()
    }

    onHeightChanged: report()

    // Reports start once the surrounding layout has settled, so the first height the control
    // takes is its real one and not a value it passed through while being created.
    property bool laidOut: false
    Component.onCompleted: settleTimer.start()

    Timer {
        id: settleTimer
        interval: 0
        onTriggered: view.settle()
    }

    function settle() {
        view.laidOut = true;
        view.report();
    }

    function report() {
        if (view.laidOut)
            view.control.labelResized(label.height, view.height);
    }
}
