import QtQuick
import Balimor

// Pages 1 (assigned freight, period view) and 4 (scheduled transports, month view).
Item {
    id: page
    required property PartnerShell shell
    property string mode: "pedidos"

    PartnerList {
        id: list
        shell: page.shell
        mode: page.mode
    }

    TransportHistoryView {
        anchors.fill: parent
        screen: list.history
        // Only the page on top takes the keys (not while a detail is pushed over it).
        active: page.shell.depth === 0
    }
}
