import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Balimor

// A text field with a rounded outline, a leading icon and a label that floats onto the outline once the
// field has focus or text. Put a trailing button into `trailing`.
TextField {
    id: field
    property string label
    property string leadingIcon
    property alias trailing: trailingSlot.data
    readonly property bool labelUp: activeFocus || length > 0 || preeditText.length > 0

    implicitHeight: 56
    leftPadding: leadingIcon.length > 0 ? 48 : 16
    rightPadding: trailingSlot.children.length > 0 ? 52 : 16
    topPadding: 16
    bottomPadding: 16
    topInset: 0
    bottomInset: 0
    font.pixelSize: 16
    color: Theme.textPrimary
    selectionColor: Theme.secondary
    verticalAlignment: TextInput.AlignVCenter
    Accessible.name: label

    background: Rectangle {
        radius: Theme.radius
        color: Theme.surface
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Theme.primary : Theme.fieldOutline
        Behavior on border.color { ColorAnimation { duration: Theme.colourAnimation } }
    }

    Icon {
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        name: field.leadingIcon
        visible: field.leadingIcon.length > 0
        color: field.activeFocus ? Theme.primary : Theme.fieldLabel
    }

    Label {
        id: floating
        text: field.label
        x: field.labelUp ? 12 : field.leftPadding
        y: field.labelUp ? -height / 2 : (field.height - height) / 2
        leftPadding: field.labelUp ? 4 : 0
        rightPadding: field.labelUp ? 4 : 0
        font.pixelSize: field.labelUp ? 12 : 16
        color: field.activeFocus ? Theme.primary : Theme.fieldLabel
        background: Rectangle { color: field.labelUp ? Theme.surface : "transparent" }
        Behavior on y { NumberAnimation { duration: 120 } }
        Behavior on x { NumberAnimation { duration: 120 } }
        Behavior on font.pixelSize { NumberAnimation { duration: 120 } }
    }

    Item {
        id: trailingSlot
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
