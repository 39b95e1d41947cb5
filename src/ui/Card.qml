import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Balimor

// A white card with a light outline and rounded corners.
Pane {
    padding: 20
    Material.elevation: 0
    background: Rectangle {
        color: Theme.surface
        radius: Theme.cardRadius
        border.color: Theme.cardOutline
        border.width: 1
    }
}
