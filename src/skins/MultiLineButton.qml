import QtQuick

// An answer or option button that is not chosen.
AnswerButtonFace {
    fill: "#ffffff"
    frame: "#9db0c0"
    ink: "#1d2b36"
}
