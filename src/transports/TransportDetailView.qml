import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Balimor

// One transport in full, pushed on top of the shell.
Page {
    id: view
    objectName: "transport-detail"
    required property PartnerShell shell
    required property TransportDetailPage screen

    background: Rectangle { color: Theme.pageBackground }
    header: TopBar {
        title: view.screen.title
        leading: IconButton {
            objectName: "transport-back"
            iconName: "arrow_back"
            tip: view.screen.backText
            Accessible.name: view.screen.backText
            onClicked: view.shell.pop()
        }
    }
}
