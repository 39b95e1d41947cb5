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
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            visible: !view.screen.drafts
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
            Layout.fillWidth: true
            IconButton {
                objectName: "requests-refresh"
                visible: view.screen.embedded
                iconName: "refresh"
                tip: view.texts.refresh
                Accessible.name: tip
                onClicked: view.screen.reload()
            }
            Item { Layout.fillWidth: true }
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

        Item {
            id: listArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            readonly property bool ready: view.screen.loadState === Loading.Loaded && view.screen.shownCount > 0
            readonly property bool table: width >= 700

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
            // The rows, as a table or as cards (Repeaters of one rather than a Loader: Qt 6.4's Loader does not
            // make components bound to their file).
            FocusScope {
                anchors.fill: parent
                Repeater {
                    model: listArea.ready && listArea.table ? 1 : 0
                    delegate: tableComponent
                }
                Repeater {
                    model: listArea.ready && !listArea.table ? 1 : 0
                    delegate: cardsComponent
                }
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

    // A table cell's text.
    component Cell: Label {
        elide: Text.ElideRight
        font.pixelSize: 14
        color: Theme.textPrimary
        leftPadding: 6
        rightPadding: 6
        Layout.alignment: Qt.AlignVCenter
    }

    // A row's actions: continue and cancel for a draft of the drafts list, else view.
    component RowActions: Row {
        id: actions
        required property CustomerRequestsPage screen
        required property string request
        required property bool draft
        required property bool continuable
        required property int index
        readonly property bool editable: actions.screen.drafts && draft
        readonly property var texts: screen.texts
        spacing: 0
        IconButton {
            objectName: "requests-continue-" + actions.request
            visible: actions.editable
            enabled: !actions.screen.busy && actions.continuable
            iconName: "edit"
            tip: actions.texts["continue"]
            // Screen readers hear which request the button acts on, as on the transport lists.
            Accessible.name: tip + " #" + actions.request
            onClicked: actions.screen.continueDraft(actions.index)
        }
        IconButton {
            objectName: "requests-cancel-" + actions.request
            visible: actions.editable
            enabled: !actions.screen.busy
            iconName: "delete"
            iconColor: Theme.errorText
            tip: actions.texts.cancelDraft
            Accessible.name: tip + " #" + actions.request
            onClicked: actions.screen.cancel(actions.index)
        }
        IconButton {
            objectName: "requests-view-" + actions.request
            visible: !actions.editable
            iconName: "visibility"
            tip: actions.texts.view
            Accessible.name: tip + " #" + actions.request
            onClicked: actions.screen.view(actions.index)
        }
    }

    Component {
        id: tableComponent
        Flickable {
            id: tableFlick
            objectName: "requests-table"
            anchors.fill: parent
            clip: true
            contentWidth: table.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.horizontal: ScrollBar { }

            // Columns as wide as their headings at least; origin, destination and cargo share what the
            // others leave.
            FontMetrics {
                id: headingMetrics
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            function headingWidth(text, least) {
                return Math.max(least, Math.ceil(headingMetrics.advanceWidth(text)) + 14)
            }
            readonly property var fixed: [84, headingWidth(view.texts.quantity, 80), headingWidth(view.texts.guide, 130),
                headingWidth(view.texts.status, 120), view.screen.drafts ? 96 : 52]
            readonly property real fixedSum: fixed.reduce((sum, w) => sum + w, 0)
            readonly property real flexMin: Math.max(130, headingWidth(view.texts.origin, 0),
                                                     headingWidth(view.texts.destination, 0),
                                                     headingWidth(view.texts.cargo, 0))
            readonly property real flex: Math.max(flexMin, (tableFlick.width - 24 - fixedSum) / 3)

            Rectangle {
                id: table
                width: Math.max(tableFlick.width, 24 + tableFlick.fixedSum + 3 * tableFlick.flexMin)
                height: tableFlick.height
                radius: Theme.cardRadius
                color: Theme.surface
                border.color: Theme.cardOutline

                RowLayout {
                    id: headerRow
                    x: 12
                    width: parent.width - 24
                    height: 48
                    spacing: 0
                    Repeater {
                        model: ["#", view.texts.origin, view.texts.destination, view.texts.cargo,
                            view.texts.quantity, view.texts.guide, view.texts.status, ""]
                        Label {
                            required property string modelData
                            required property int index
                            text: modelData
                            elide: Text.ElideRight
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: Theme.textSecondary
                            leftPadding: 6
                            rightPadding: 6
                            Layout.preferredWidth: index >= 1 && index <= 3 ? tableFlick.flex
                                                 : tableFlick.fixed[index === 0 ? 0 : index - 3]
                        }
                    }
                }
                Rectangle {
                    y: headerRow.height
                    width: parent.width
                    height: 1
                    color: Theme.cardOutline
                }

                ListView {
                    id: tableList
                    objectName: "requests-rows"
                    y: headerRow.height + 1
                    width: parent.width
                    height: parent.height - y - 2
                    clip: true
                    model: view.screen.rows
                    boundsBehavior: Flickable.StopAtBounds
                    activeFocusOnTab: true
                    keyNavigationEnabled: true
                    highlightMoveDuration: 0
                    ScrollBar.vertical: ScrollBar { }
                    Accessible.name: view.screen.title
                    Keys.onReturnPressed: view.screen.open(currentIndex)
                    Keys.onEnterPressed: view.screen.open(currentIndex)
                    highlight: Qt.createComponent("../ui/ListSlot.qml", Component.PreferSynchronous, tableList)
                    Rectangle {
                        parent: tableList.highlightItem
                        anchors.fill: parent
                        color: tableList.activeFocus ? Theme.rowCurrent : "transparent"
                    }

                    delegate: Item {
                        id: tableRow
                        required property int index
                        required property string request
                        required property string number
                        required property string origin
                        required property string destination
                        required property string originCountry
                        required property string destinationCountry
                        required property string cargo
                        required property string quantity
                        required property string guide
                        required property string status
                        required property string statusKey
                        required property bool draft
                        required property bool continuable
                        objectName: "requests-row-" + request
                        width: tableList.width
                        height: 52

                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 1
                            color: Theme.cardOutline
                        }
                        TapHandler { onTapped: tableList.currentIndex = tableRow.index }

                        RowLayout {
                            x: 12
                            width: parent.width - 24
                            height: parent.height
                            spacing: 0
                            Cell {
                                text: tableRow.number
                                font.weight: Font.DemiBold
                                color: Theme.primary
                                Layout.preferredWidth: tableFlick.fixed[0]
                            }
                            Repeater {
                                model: [[tableRow.originCountry, tableRow.origin],
                                    [tableRow.destinationCountry, tableRow.destination]]
                                Item {
                                    required property var modelData
                                    implicitHeight: 20
                                    Layout.preferredWidth: tableFlick.flex
                                    Cell {
                                        visible: view.screen.drafts
                                        width: parent.width
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: parent.modelData[1]
                                    }
                                    CountryLabel {
                                        visible: !view.screen.drafts
                                        x: 6
                                        width: Math.min(implicitWidth, parent.width - 12)
                                        anchors.verticalCenter: parent.verticalCenter
                                        code: parent.modelData[0]
                                        text: parent.modelData[1]
                                    }
                                }
                            }
                            Cell {
                                text: tableRow.cargo
                                Layout.preferredWidth: tableFlick.flex
                            }
                            Cell {
                                text: tableRow.quantity
                                Layout.preferredWidth: tableFlick.fixed[1]
                            }
                            Cell {
                                text: tableRow.guide
                                Layout.preferredWidth: tableFlick.fixed[2]
                            }
                            Item {
                                implicitHeight: 26
                                Layout.preferredWidth: tableFlick.fixed[3]
                                StatusChip {
                                    x: 6
                                    width: Math.min(implicitWidth, parent.width - 12)
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: tableRow.status
                                    key: tableRow.statusKey
                                }
                            }
                            Item {
                                implicitHeight: 44
                                Layout.preferredWidth: tableFlick.fixed[4]
                                RowActions {
                                    anchors.right: parent.right
                                    screen: view.screen
                                    request: tableRow.request
                                    draft: tableRow.draft
                                    continuable: tableRow.continuable
                                    index: tableRow.index
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: cardsComponent
        ListView {
            id: cards
            objectName: "requests-cards"
            anchors.fill: parent
            clip: true
            spacing: 8
            model: view.screen.rows
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: true
            keyNavigationEnabled: true
            highlightMoveDuration: 0
            ScrollBar.vertical: ScrollBar { }
            Accessible.name: view.screen.title
            Keys.onReturnPressed: view.screen.open(currentIndex)
            Keys.onEnterPressed: view.screen.open(currentIndex)

            delegate: Card {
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
                width: cards.width
                padding: 16
                background: Rectangle {
                    color: Theme.surface
                    radius: Theme.cardRadius
                    border.color: card.ListView.isCurrentItem && cards.activeFocus ? Theme.primary : Theme.cardOutline
                    border.width: card.ListView.isCurrentItem && cards.activeFocus ? 2 : 1
                }
                TapHandler { onTapped: cards.currentIndex = card.index }

                ColumnLayout {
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
                        index: card.index
                        Layout.alignment: Qt.AlignRight
                    }
                }
            }
        }
    }
}
