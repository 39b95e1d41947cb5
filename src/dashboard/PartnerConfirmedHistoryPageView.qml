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

                // The role above the list; on a wide window, first in the filters' line.
                ChoiceField {
                    objectName: "history-role"
                    visible: !history.filtersInOneLine
                    Layout.fillWidth: true
                    Layout.maximumWidth: 360
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.topMargin: 20
                    focus: visible
                    label: page.roleLabel
                    model: page.roleTexts
                    identities: Array.from(page.roleValues, value => "history-role-" + value)
                    currentIndex: page.roleIndex
                    onActivated: index => page.chooseRoleAt(index)
                }

                TransportHistoryView {
                    id: history
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    screen: page.history
                    // Only the page on top takes the keys (not while a detail is pushed over it).
                    active: root.shell.depth === 0
                    lead: Component {
                        ChoiceField {
                            objectName: "history-role"
                            Layout.row: 0
                            Layout.column: 0
                            Layout.preferredWidth: 200
                            focus: true
                            label: page.roleLabel
                            model: page.roleTexts
                            identities: Array.from(page.roleValues, value => "history-role-" + value)
                            currentIndex: page.roleIndex
                            onActivated: index => page.chooseRoleAt(index)
                        }
                    }
                }
            }
        }
    }
}
