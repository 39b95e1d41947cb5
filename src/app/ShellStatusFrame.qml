pragma ComponentBehavior: Bound

import QtQuick
import Balimor

// The status line of a signed-in window, the notice of a session the service ended and the dialog that
// signs in again; made with the shell (see AppView.qml).
Item {
    id: frame
    required property PartnerShell shell
    height: line.height

    StatusLineBar {
        id: line
        width: parent.width
        height: implicitHeight
        status: frame.shell.status
        onSignInAgainRequested: signInDialog.open()
    }
    SessionEndedNotice {
        id: notice
        status: frame.shell.status
        statusHeight: line.height
        onSignInAgainRequested: {
            close()
            signInDialog.open()
        }
        // Shown each time a session ends; gone once a new one is in place.
        Connections {
            target: frame.shell.status
            function onChanged() {
                if (frame.shell.status.sessionEnded && !notice.shown)
                    notice.open()
                notice.shown = frame.shell.status.sessionEnded
                if (!frame.shell.status.sessionEnded)
                    notice.close()
            }
        }
        property bool shown: false
    }
    SignInAgainDialog {
        id: signInDialog
        shell: frame.shell
    }
}
