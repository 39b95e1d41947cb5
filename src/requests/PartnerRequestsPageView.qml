pragma ComponentBehavior: Bound

import QtQuick
import Balimor

// Page 3 (drafts, with its own bar and a back arrow to the home page) or page 10 (confirmed requests,
// under the shell's bar): the requests screen given the partner's operations.
Item {
    id: root
    required property PartnerShell shell
    property bool drafts: false

    PartnerRequestsPage {
        id: page
        shell: root.shell
        drafts: root.drafts
    }

    // The requests screen once the page has it (a Repeater of one rather than a Loader: Qt 6.4's Loader does
    // not make components bound to their file).
    FocusScope {
        anchors.fill: parent
        focus: true
        Repeater {
            model: page.requests !== null ? 1 : 0
            delegate: CustomerRequestsView {
                anchors.fill: parent
                screen: page.requests
            }
        }
    }
}
