import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Balimor

// The freight of one role opened from the home page: the transport list of the dashboard's period under a
// bar with the role's title and a back arrow.
Page {
    id: view
    objectName: "dashboard-history-" + screen.role
    required property PartnerShell shell
    required property PartnerFreightHistory screen

    background: Rectangle { color: Theme.pageBackground }
    header: TopBar {
        title: view.screen.title
        leading: IconButton {
            objectName: "dashboard-history-back"
            iconName: "arrow_back"
            tip: view.screen.backText
            onClicked: view.shell.pop()
        }
    }

    TransportHistoryView {
        anchors.fill: parent
        screen: view.screen.history
        // Only the screen on top takes the keys (not while a detail is pushed over it).
        active: view.StackView.status === StackView.Active
    }
}
