pragma ComponentBehavior: Bound

import QtQuick
import Balimor

// The status line of a signed-in window, the notice of a session the service ended and the dialog that
// signs in again; made with the shell (see AppView.qml).
Item {
    id: frame
    required property PartnerShell shell
    // The shell goes before this frame when the session closes: the line and the notice then show nothing.
    readonly property StatusLine status: shell ? shell.status : null
    height: line.height

    StatusLineBar {
        id: line
        width: parent.width
        height: implicitHeight
        status: frame.status
        onSignInAgainRequested: signInDialog.open()
    }
    SessionEndedNotice {
        id: notice
        status: frame.status
        statusHeight: line.height
        onSignInAgainRequested: {
            close()
            signInDialog.open()
        }
        // Shown each time a session ends; gone once a new one is in place.
        Connections {
            target: frame.status
            function onChanged() {
                const ended = frame.status !== null && frame.status.sessionEnded
                if (ended && !notice.shown)
                    notice.open()
                notice.shown = ended
                if (!ended)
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
