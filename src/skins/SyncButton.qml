import QtQuick

// The synchronise button: the sync icon only.
IconButtonFace {
    icon: "sync"
}
