import QtQuick

// The yellow option button, chosen.
AnswerButtonFace {
    fill: "#f2b705"
    frame: "#7a5c00"
    frameWidth: 4
    ink: "#1d1700"
    bold: true
}
