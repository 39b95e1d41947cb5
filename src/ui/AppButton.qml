import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Balimor

// The theme's buttons: filled (primary) or outlined, with a radius of 8 and an optional icon of the
// icon font before the text.
Button {
    id: control
    property bool outlined: false
    property string iconName
    property bool busy: false

    implicitHeight: Theme.buttonHeight
    topInset: 0
    bottomInset: 0
    font.pixelSize: 15
    font.weight: Font.Medium
    font.capitalization: Font.MixedCase
    Material.elevation: 0

    readonly property color foregroundColor: !enabled ? "#8A9AA8"
                                           : outlined ? Theme.primary : "white"

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 10
            visible: !control.busy
            Icon {
                name: control.iconName
                visible: control.iconName.length > 0
                size: 22
                color: control.foregroundColor
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                text: control.text
                font: control.font
                color: control.foregroundColor
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        BusyIndicator {
            objectName: "button-progress"
            anchors.centerIn: parent
            running: control.busy
            visible: control.busy
            width: 30
            height: 30
            Material.accent: control.outlined ? Theme.primary : "white"
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: Theme.buttonHeight
        radius: Theme.radius
        color: control.outlined ? "transparent"
             : control.enabled || control.busy ? Theme.primary : "#D5DEE6"
        border.width: control.outlined ? 1 : 0
        border.color: control.enabled ? Theme.fieldOutline : "#E1E8EE"
        Ripple {
            clipRadius: Theme.radius
            width: parent.width
            height: parent.height
            pressed: control.pressed
            anchor: control
            active: control.enabled && (control.down || control.visualFocus || control.hovered)
            color: control.outlined ? "#1F123F66" : "#33FFFFFF"
        }
        // Keyboard focus is a ring outside the button, plainly unlike the hover shade.
        Rectangle {
            visible: control.visualFocus
            anchors.fill: parent
            anchors.margins: -3
            radius: Theme.radius + 3
            color: "transparent"
            border.width: 2
            border.color: Theme.focusRing
        }
    }
}
