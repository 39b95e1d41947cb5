pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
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

    readonly property color foregroundColor: !enabled ? Theme.disabledText
                                           : outlined ? Theme.primary : "white"

    // What the button shows: the icon and the text, or the busy indicator in their place.
    component Content: Item {
        id: content
        property string iconName
        property string text
        property font font
        property color colour
        property color busyColour
        property bool busy
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 10
            visible: !content.busy
            Icon {
                name: content.iconName
                visible: content.iconName.length > 0
                size: 22
                color: content.colour
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                text: content.text
                font: content.font
                color: content.colour
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        // Made while busy only: most buttons never are.
        Repeater {
            model: content.busy ? 1 : 0
            delegate: BusyIndicator {
                objectName: "button-progress"
                anchors.centerIn: parent
                running: true
                width: 30
                height: 30
                Material.accent: content.busyColour
            }
        }
    }

    contentItem: Content {
        iconName: control.iconName
        text: control.text
        font: control.font
        colour: control.foregroundColor
        busyColour: control.outlined ? Theme.primary : "white"
        busy: control.busy
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: Theme.buttonHeight
        radius: Theme.radius
        color: control.outlined ? "transparent"
             : control.enabled || control.busy ? Theme.primary : Theme.disabledFill
        border.width: control.outlined ? 1 : 0
        border.color: control.enabled ? Theme.fieldOutline : Theme.disabledOutline
        Ripple {
            clipRadius: Theme.radius
            width: parent.width
            height: parent.height
            pressed: control.pressed
            anchor: control
            active: control.enabled && (control.down || control.visualFocus || control.hovered)
            color: control.outlined ? Theme.primaryShade : Theme.rippleOnPrimary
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
