import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Balimor

// A round button showing one icon of the icon font, with a tooltip; screen readers say the tooltip.
ToolButton {
    id: control
    property string iconName
    property string tip
    property color iconColor: Theme.primary

    implicitWidth: 44
    implicitHeight: 44
    contentItem: Icon {
        name: control.iconName
        color: control.enabled ? control.iconColor : Theme.disabledText
    }
    // Keyboard focus is a ring, plainly unlike the hover shade.
    Rectangle {
        visible: control.visualFocus
        anchors.centerIn: parent
        width: Math.min(control.width, control.height) - 2
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: Theme.focusRing
    }
    // A tooltip of its own rather than the window's shared one: it goes with the button, so a button that
    // disappears while pointed at (a screen closed, a list read again) cannot leave it behind, empty.
    ToolTip {
        text: control.tip
        delay: 600
        visible: control.tip.length > 0 && control.hovered && control.visible
    }
    Accessible.name: tip
}
