pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Balimor

// A labelled choice among texts, outlined like the text fields: the label sits on the outline, the chosen
// text is elided when the field is narrow, and typing the first letters of an entry chooses it (as in the
// desktop's own lists). `model` is a list of texts; `activated(index)` tells the user's choice.
ComboBox {
    id: control
    property string label
    property string leadingIcon
    // What has been typed for the keyboard search; forgotten after a short pause.
    property string typed
    // Optional identities (objectNames) of the entries in the open list, by position.
    property var identities: []

    implicitHeight: 56
    leftPadding: leadingIcon.length > 0 ? 48 : 16
    topInset: 0
    bottomInset: 0
    font.pixelSize: 16
    Material.elevation: 0
    Accessible.name: label.length > 0 ? label + ": " + displayText : displayText

    contentItem: Label {
        leftPadding: 0
        rightPadding: control.indicator ? control.indicator.width : 0
        text: control.displayText
        font: control.font
        color: control.enabled ? Theme.textPrimary : Theme.textSecondary
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: Theme.radius
        color: Theme.surface
        border.width: control.activeFocus ? 2 : 1
        border.color: control.activeFocus ? Theme.primary : Theme.fieldOutline
        Behavior on border.color { ColorAnimation { duration: Theme.colourAnimation } }
    }

    delegate: MenuItem {
        id: entry
        required property int index
        required property var modelData
        objectName: control.identities[index] ?? ""
        text: modelData
        width: control.popup.width
        highlighted: control.highlightedIndex === index
        font.weight: control.currentIndex === index ? Font.DemiBold : Font.Normal
        contentItem: Label {
            text: entry.text
            font: entry.font
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: Theme.textPrimary
        }
    }

    Icon {
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        name: control.leadingIcon
        visible: control.leadingIcon.length > 0
        color: control.activeFocus ? Theme.primary : Theme.fieldLabel
    }

    Label {
        visible: control.label.length > 0
        text: control.label
        x: 12
        y: -height / 2
        leftPadding: 4
        rightPadding: 4
        width: Math.min(implicitWidth, control.width - 24)
        elide: Text.ElideRight
        font.pixelSize: 12
        color: control.activeFocus ? Theme.primary : Theme.fieldLabel
        background: Rectangle { color: Theme.surface }
    }

    Timer {
        id: typingPause
        interval: 1000
        onTriggered: control.typed = ""
    }

    Keys.onPressed: event => {
        const letter = event.text
        if (letter.length !== 1 || letter.charCodeAt(0) < 32 || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier)))
            return
        control.typed += letter
        typingPause.restart()
        let found = control.find(control.typed, Qt.MatchStartsWith)
        if (found < 0 && control.typed.length > 1) {
            control.typed = letter // a new word: start over from this letter
            found = control.find(letter, Qt.MatchStartsWith)
        }
        if (found >= 0 && found !== control.currentIndex) {
            control.currentIndex = found
            control.activated(found)
        }
        event.accepted = true
    }
}
