import QtQuick

// The online button: the online icon only.
IconButtonFace {
    icon: "online"
}
