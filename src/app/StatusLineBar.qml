pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Balimor

// The line at the bottom of the window while a session is open: rows shown of rows read and the time of
// the last read (on pages that are lists), the test session, the service out of reach, and the session
// the service ended, with the button that signs in again. The pieces wrap onto a second line on a narrow
// window rather than be cut.
Rectangle {
    id: bar
    objectName: "status-line"
    required property StatusLine status
    // The status goes before the line when the session closes: the line then shows nothing.
    readonly property var texts: status ? status.texts : ({})
    signal signInAgainRequested()

    implicitHeight: flow.implicitHeight + 8
    color: Theme.surface
    Accessible.role: Accessible.StatusBar
    Accessible.name: texts.name ?? ""

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 1
        color: Theme.cardOutline
    }

    component Piece: Label {
        visible: text.length > 0
        color: Theme.textSecondary
        font.pixelSize: 13
        height: 28
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        width: Math.min(implicitWidth, flow.width)
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Flow {
        id: flow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 20

        Piece {
            objectName: "status-rows"
            text: bar.status ? bar.status.rowsText : ""
        }
        Piece {
            objectName: "status-read"
            text: bar.status ? bar.status.readText : ""
        }
        Piece {
            objectName: "status-test"
            text: bar.status && bar.status.test ? bar.texts.test : ""
            color: Theme.bannerBackground
            font.bold: true
        }
        Piece {
            objectName: "status-unreachable"
            text: bar.status && bar.status.unreachable ? bar.texts.unreachable : ""
            color: Theme.errorText
            font.bold: true
        }
        Piece {
            objectName: "status-session-ended"
            text: bar.status && bar.status.sessionEnded ? bar.texts.sessionEnded : ""
            color: Theme.errorText
        }
        Button {
            objectName: "status-sign-in-again"
            visible: bar.status !== null && bar.status.sessionEnded
            text: bar.texts.signInAgain ?? ""
            flat: true
            highlighted: true
            height: 28
            topInset: 0
            bottomInset: 0
            topPadding: 0
            bottomPadding: 0
            font.pixelSize: 13
            font.capitalization: Font.MixedCase
            Accessible.name: text
            onClicked: bar.signInAgainRequested()
        }
    }
}
