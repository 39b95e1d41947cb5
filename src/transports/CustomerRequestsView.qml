pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// The partner's requests, drafts or confirmed: the filters, then a table from 700 px of width or cards
// below it. Only the rows in view are made. The screen (C++) filters, reads and acts.
Page {
    id: view
    objectName: "customer-requests"
    required property CustomerRequestsPage screen
    readonly property var texts: screen.texts
    readonly property var tableTexts: screen.table.texts

    background: Rectangle { color: Theme.pageBackground }
    header: screen.embedded ? null : ownBar

    TopBar {
        id: ownBar
        visible: !view.screen.embedded
        title: view.screen.title
        leading: IconButton {
            objectName: "requests-back"
            iconName: "arrow_back"
            tip: view.texts.back
            Accessible.name: tip
            enabled: view.screen.canGoBack
            onClicked: view.screen.back()
        }
        IconButton {
            objectName: "requests-bar-refresh"
            iconName: "refresh"
            tip: view.texts.refresh
            Accessible.name: tip
            onClicked: view.screen.reload()
        }
    }

    // Only the page in view answers the keys (a screen pushed on top hides it).
    Shortcut {
        sequence: "F5"
        enabled: view.visible
        onActivated: view.screen.reload()
    }
    Shortcut {
        sequence: "Ctrl+F"
        enabled: view.visible
        onActivated: searchField.forceActiveFocus()
    }

    ConfirmDialog {
        confirmation: view.screen.confirmation
        identity: "requests-cancel-confirm"
    }

    ColumnLayout {
        id: body
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        // On a wide window the search and the buttons share one line, and the number and document fields
        // wait behind "More filters".
        readonly property bool oneLine: width >= 900
        property bool expanded: false

        RowLayout {
            // A number or document being looked for keeps them in view.
            visible: !view.screen.drafts && (!body.oneLine || body.expanded || view.screen.number.length > 0
                                             || view.screen.document.length > 0)
            spacing: 12
            Layout.fillWidth: true
            OutlinedField {
                id: numberField
                objectName: "requests-os"
                label: "OS"
                Accessible.name: label
                implicitHeight: 48
                text: view.screen.number
                onTextEdited: view.screen.number = text
                Layout.fillWidth: true
                Layout.preferredWidth: 1
            }
            OutlinedField {
                objectName: "requests-guide"
                label: view.texts.guide
                Accessible.name: label
                implicitHeight: 48
                text: view.screen.document
                onTextEdited: view.screen.document = text
                Layout.fillWidth: true
                Layout.preferredWidth: 1
            }
        }

        GridLayout {
            columns: body.oneLine ? 2 : 1
            columnSpacing: 12
            rowSpacing: 12
            Layout.fillWidth: true
            OutlinedField {
                id: searchField
                objectName: "requests-search"
                label: view.texts.search
                Accessible.name: label
                leadingIcon: "search"
                focus: true
                text: view.screen.search
                onTextEdited: view.screen.search = text
                onAccepted: view.screen.submitSearch()
                Layout.fillWidth: true
            }

            RowLayout {
                spacing: 8
                Layout.fillWidth: !body.oneLine
                IconButton {
                    objectName: "requests-refresh"
                    visible: view.screen.embedded
                    iconName: "refresh"
                    tip: view.texts.refresh
                    Accessible.name: tip
                    onClicked: view.screen.reload()
                }
                // Compact or comfortable rows, on the table only (cards have one layout), and the export. A
                // positioner of their own: the layout left the export over the switch when the switch appeared
                // after it.
                Row {
                    spacing: 8
                    IconButton {
                        objectName: "requests-density"
                        visible: requestsTable.wide
                        iconName: view.screen.table.compact ? "view_agenda" : "view_headline"
                        tip: view.screen.table.compact ? view.tableTexts.comfortable : view.tableTexts.compact
                        Accessible.name: tip
                        onClicked: view.screen.table.compact = !view.screen.table.compact
                    }
                    ExportButton {
                        name: "requests"
                        table: view.screen.table
                        keysOn: view.visible
                        ready: view.screen.loadState === Loading.Loaded
                    }
                }
                IconButton {
                    objectName: "requests-more-filters"
                    visible: body.oneLine && !view.screen.drafts
                    iconName: body.expanded ? "unfold_less" : "unfold_more"
                    tip: view.tableTexts.moreFilters
                    checkable: true
                    checked: body.expanded
                    Accessible.checkable: true
                    Accessible.checked: checked
                    onClicked: body.expanded = !body.expanded
                }
                Item { Layout.fillWidth: !body.oneLine }
                Button {
                    objectName: "requests-clear"
                    text: view.texts.clear
                    flat: true
                    Accessible.name: text
                    Material.foreground: Theme.primary
                    onClicked: view.screen.clear()
                }
                AppButton {
                    objectName: "requests-search-button"
                    text: view.texts.search
                    iconName: "search"
                    Accessible.name: text
                    onClicked: view.screen.submitSearch()
                }
            }
        }

        Item {
            id: listArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            readonly property bool ready: view.screen.loadState === Loading.Loaded && view.screen.shownCount > 0

            BusyIndicator {
                objectName: "requests-progress"
                anchors.centerIn: parent
                running: view.screen.loadState === Loading.Pending
                visible: running
            }
            Label {
                objectName: view.screen.loadState === Loading.Failed ? "requests-read-error" : "requests-empty"
                anchors.centerIn: parent
                width: Math.min(parent.width, 520)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: view.screen.loadState === Loading.Failed
                         || (view.screen.loadState === Loading.Loaded && view.screen.shownCount === 0)
                text: view.screen.loadState === Loading.Failed ? view.texts.readError
                    : view.screen.filtersHideRows ? view.texts.noResults : view.texts.empty
                color: Theme.textSecondary
                font.pixelSize: 16
            }
            // The rows in the shared table (700 wide or more) or as cards; its name says which is shown.
            DataTable {
                id: requestsTable
                objectName: requestsTable.wide ? "requests-table" : "requests-cards"
                anchors.fill: parent
                anchors.leftMargin: -16
                anchors.rightMargin: -16
                visible: listArea.ready
                name: "requests"
                rowKey: "request"
                accessibleName: view.screen.title
                table: view.screen.table
                model: view.screen.rows
                card: cardComponent
                actions: tableActions
                onActivated: index => view.screen.open(index)
            }
        }
    }

    // The status as a small tinted chip.
    component StatusChip: Rectangle {
        property string text
        property string key
        readonly property color tint: key === "rejected" ? Theme.errorText
                                    : key === "registered" ? Theme.registered
                                    : key === "draft" ? Theme.textSecondary : Theme.secondary
        implicitWidth: chipText.implicitWidth + 20
        implicitHeight: 26
        radius: 13
        color: Theme.chipBackground(tint)
        Label {
            id: chipText
            anchors.centerIn: parent
            text: parent.text
            color: parent.tint
            font.pixelSize: 13
            font.weight: Font.Medium
        }
    }

    // A row's actions: continue and cancel for a draft of the drafts list, else view.
    component RowActions: Row {
        id: actions
        required property CustomerRequestsPage screen
        required property string request
        required property bool draft
        required property bool continuable
        // The row's place among the shown rows.
        required property int row
        // The table's compact rows take smaller buttons.
        property bool compact
        readonly property bool editable: actions.screen.drafts && draft
        readonly property var texts: screen.texts
        spacing: 0
        // Only the buttons the row shows are made (Repeaters of one): a page of rows makes them all at once.
        Repeater {
            model: actions.editable ? 1 : 0
            IconButton {
                objectName: "requests-continue-" + actions.request
                implicitWidth: actions.compact ? 34 : 44
                implicitHeight: actions.compact ? 34 : 44
                enabled: !actions.screen.busy && actions.continuable
                iconName: "edit"
                tip: actions.texts["continue"]
                // Screen readers hear which request the button acts on, as on the transport lists.
                Accessible.name: tip + " #" + actions.request
                onClicked: actions.screen.continueDraft(actions.row)
            }
        }
        Repeater {
            model: actions.editable ? 1 : 0
            IconButton {
                objectName: "requests-cancel-" + actions.request
                implicitWidth: actions.compact ? 34 : 44
                implicitHeight: actions.compact ? 34 : 44
                enabled: !actions.screen.busy
                iconName: "delete"
                iconColor: Theme.errorText
                tip: actions.texts.cancelDraft
                Accessible.name: tip + " #" + actions.request
                onClicked: actions.screen.cancel(actions.row)
            }
        }
        Repeater {
            model: actions.editable ? 0 : 1
            IconButton {
                objectName: "requests-view-" + actions.request
                implicitWidth: actions.compact ? 34 : 44
                implicitHeight: actions.compact ? 34 : 44
                iconName: "visibility"
                tip: actions.texts.view
                Accessible.name: tip + " #" + actions.request
                onClicked: actions.screen.view(actions.row)
            }
        }
    }

    // The action column of the table's rows.
    Component {
        id: tableActions
        RowActions {
            required property var modelData
            anchors.centerIn: parent
            screen: view.screen
            // A row leaves its model data before its items go.
            request: modelData ? modelData.request : ""
            draft: modelData ? modelData.draft : false
            continuable: modelData ? modelData.continuable : false
            row: modelData ? modelData.index : -1
            compact: view.screen.table.compact
        }
    }

    Component {
        id: cardComponent
        Card {
            id: card
            required property int index
            required property string request
            required property string number
            required property string origin
            required property string destination
            required property string originCountry
            required property string destinationCountry
            required property string cargo
            required property string quantity
            required property string freights
            required property string loadingDate
            required property string guide
            required property string status
            required property string statusKey
            required property bool draft
            required property bool continuable
            objectName: "requests-row-" + request
            readonly property bool current: ListView.isCurrentItem && requestsTable.list.activeFocus
            width: requestsTable.list.width
            padding: 16
            // The card holds its lines and the right button's area: a pane sizes itself by its content
            // only when that is a single item, so the lines give the height.
            contentHeight: cardLines.implicitHeight
            background: Rectangle {
                color: Theme.surface
                radius: Theme.cardRadius
                border.color: card.current ? Theme.primary : Theme.cardOutline
                border.width: card.current ? 2 : 1
            }
            // A tap makes the card current (its buttons act); Enter opens it. The right button opens the
            // row menu.
            TapHandler { onTapped: requestsTable.list.currentIndex = card.index }
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                onClicked: mouse => requestsTable.openMenu(card.index, card, mouse.x, mouse.y)
            }

            ColumnLayout {
                id: cardLines
                width: parent.width
                spacing: 6
                RowLayout {
                    spacing: 8
                    Layout.fillWidth: true
                    Label {
                        text: card.number
                        font.pixelSize: 20
                        font.bold: true
                        color: Theme.primary
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    StatusChip {
                        text: card.status
                        key: card.statusKey
                    }
                }
                Label {
                    visible: view.screen.drafts
                    text: card.origin + " → " + card.destination
                    font.bold: true
                    color: Theme.textPrimary
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                RowLayout {
                    visible: !view.screen.drafts
                    spacing: 6
                    Layout.fillWidth: true
                    // Each place as wide as its text; only when both do not fit do they share the
                    // row and elide.
                    CountryLabel {
                        code: card.originCountry
                        text: card.origin
                        font.bold: true
                        Layout.preferredWidth: implicitWidth
                        Layout.maximumWidth: implicitWidth
                    }
                    Icon {
                        name: "arrow_forward"
                        size: 18
                        color: Theme.textSecondary
                    }
                    CountryLabel {
                        code: card.destinationCountry
                        text: card.destination
                        font.bold: true
                        Layout.preferredWidth: implicitWidth
                        Layout.maximumWidth: implicitWidth
                    }
                    Item { Layout.fillWidth: true }
                }
                Label {
                    text: card.cargo
                    color: Theme.textPrimary
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                Label {
                    text: view.texts.quantity + ": " + card.quantity + " · " + view.texts.freights + ": " + card.freights
                    color: Theme.textSecondary
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                Label {
                    text: card.loadingDate
                    color: Theme.textSecondary
                    Layout.fillWidth: true
                }
                Label {
                    visible: card.guide.length > 0
                    text: card.guide
                    color: Theme.textSecondary
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                RowActions {
                    screen: view.screen
                    request: card.request
                    draft: card.draft
                    continuable: card.continuable
                    row: card.index
                    Layout.alignment: Qt.AlignRight
                }
            }
        }
    }
}
