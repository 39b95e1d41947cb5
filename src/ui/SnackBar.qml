import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Balimor

// A short notification at the bottom of the window that goes away by itself.
Popup {
    id: snack
    objectName: "snack-bar"
    property string text
    property int timeout: 4000

    function show(message) {
        text = message
        open()
        hideTimer.restart()
    }

    parent: Overlay.overlay
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - 24 : 0
    width: Math.min(560, (parent ? parent.width : 600) - 48)
    padding: 0
    modal: false
    focus: false
    closePolicy: Popup.CloseOnEscape

    background: Rectangle {
        radius: 4
        color: Theme.snackBackground
        layer.enabled: true
    }
    contentItem: Label {
        text: snack.text
        color: "white"
        wrapMode: Text.Wrap
        padding: 16
        font.pixelSize: 14
    }
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }

    Timer {
        id: hideTimer
        interval: snack.timeout
        onTriggered: snack.close()
    }
}
