import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// The notification that the service has ended the session: it stays (unlike the short notifications)
// until the partner signs in again or closes it, since a desktop window may be left alone for hours.
Popup {
    id: notice
    objectName: "session-ended-notice"
    required property StatusLine status
    // The status goes before the notice when the session closes: the notice then shows nothing.
    readonly property var texts: status ? status.texts : ({})
    // Above the status line.
    property real statusHeight: 0
    signal signInAgainRequested()

    parent: Overlay.overlay
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - statusHeight - 16 : 0
    width: Math.min(560, (parent ? parent.width : 600) - 32)
    padding: 8
    leftPadding: 16
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose

    background: Rectangle {
        radius: 4
        color: Theme.snackBackground
    }

    contentItem: RowLayout {
        spacing: 8
        Label {
            objectName: "session-ended-text"
            text: notice.texts.sessionEnded ?? ""
            color: "white"
            wrapMode: Text.Wrap
            font.pixelSize: 14
            Layout.fillWidth: true
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        Button {
            objectName: "session-ended-sign-in"
            text: notice.texts.signInAgain ?? ""
            flat: true
            Material.foreground: Theme.rangeBand
            font.capitalization: Font.MixedCase
            Accessible.name: text
            onClicked: notice.signInAgainRequested()
        }
        IconButton {
            objectName: "session-ended-close"
            iconName: "close"
            iconColor: "white"
            tip: notice.texts.close ?? ""
            onClicked: notice.close()
        }
    }
}
