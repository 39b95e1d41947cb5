pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Balimor

// Page 5: the partner's freight history as supplier or as customer, the role chosen above the list.
Item {
    id: root
    required property PartnerShell shell

    PartnerConfirmedHistoryPage {
        id: page
        shell: root.shell
    }

    ConfirmedHistoryPage {
        anchors.fill: parent
        content: Component {
            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                ChoiceField {
                    objectName: "history-role"
                    Layout.fillWidth: true
                    Layout.maximumWidth: 360
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.topMargin: 20
                    focus: true
                    label: page.roleLabel
                    model: page.roleTexts
                    identities: Array.from(page.roleValues, value => "history-role-" + value)
                    currentIndex: page.roleIndex
                    onActivated: index => page.chooseRoleAt(index)
                }

                TransportHistoryView {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    screen: page.history
                    // Only the page on top takes the keys (not while a detail is pushed over it).
                    active: root.shell.depth === 0
                }
            }
        }
    }
}
