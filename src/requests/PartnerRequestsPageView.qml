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

    Loader {
        anchors.fill: parent
        focus: true
        active: page.requests !== null
        sourceComponent: Component {
            CustomerRequestsView {
                screen: page.requests
            }
        }
    }
}
