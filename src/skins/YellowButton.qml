import QtQuick

// The yellow option button, not chosen.
AnswerButtonFace {
    fill: "#fff1a8"
    frame: "#d9b300"
    ink: "#3a3000"
}
