import QtQuick

// The chosen answer or option button: filled, bold and with a heavier frame, so that it
// stands apart from the others at a glance.
AnswerButtonFace {
    fill: "#0f5e73"
    frame: "#083b49"
    frameWidth: 4
    ink: "#ffffff"
    bold: true
}
