import QtQuick
import Pollen

// Back buttons: outlined, so that they weigh less than Next.
ButtonFace {
    fill: Theme.surface
    frame: Theme.primary
    ink: Theme.primary
}
