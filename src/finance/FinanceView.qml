pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// The current account (page 7) or the outstanding documents (page 8): the period, the address and the
// search on top, the lines found below. Without the finance right only the denied text shows.
Item {
    id: view
    required property PartnerShell shell
    property bool debt: false
    readonly property var texts: screen.texts
    readonly property var fileTexts: screen.fileTexts

    FinancePage {
        id: screen
        objectName: "finance-page"
        shell: view.shell
        debt: view.debt
        onPickRequested: (field, initialDate) => view.openPicker(field, initialDate)
    }

    function openPicker(field, initialDate) {
        dateDialog.field = field
        dateDialog.openOn(initialDate)
    }

    // The period's dates, 1900-01-01 to 2100-01-01, in the finance locale.
    DateDialog {
        id: dateDialog
        property string field
        identity: "finance-date-dialog"
        minimumDate: "1900-01-01"
        maximumDate: "2100-01-01"
        language: screen.languageCode
        localeName: screen.localeName
        onPicked: date => screen.setDate(field, date)
    }

    // The printable pages of the lines shown, saved where the partner chooses.
    SaveDialog {
        id: pdfDialog
        objectName: "finance-pdf-dialog"
        title: view.fileTexts.pdfTitle
        kindName: view.fileTexts.pdfFiles
        onChosen: file => screen.savePdf(file)
    }
    function askPdf() {
        if (screen.printable)
            pdfDialog.ask(screen.pdfProposal())
    }
    Shortcut {
        sequence: "Ctrl+P"
        enabled: screen.printable && view.visible && view.shell.depth === 0
        onActivated: view.askPdf()
    }

    Shortcut {
        sequence: "F5"
        enabled: screen.allowed && screen.loadState !== Loading.Pending && view.visible && view.shell.depth === 0
        onActivated: screen.load()
    }

    Label {
        objectName: "finance-denied"
        visible: !screen.allowed
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 48)
        text: view.texts.denied
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 16
        color: Theme.textSecondary
    }

    ColumnLayout {
        visible: screen.allowed
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        // The filters: one line on a wide page, the dates over the address and the search on a narrow one.
        GridLayout {
            id: filters
            readonly property bool oneLine: width >= 760
            Layout.fillWidth: true
            columns: oneLine ? 4 : 2
            columnSpacing: 12
            rowSpacing: 16
            Layout.topMargin: 6

            component DateField: OutlinedField {
                id: dateField
                required property string field
                objectName: "finance-" + field
                readOnly: true
                Layout.fillWidth: !filters.oneLine
                Layout.preferredWidth: filters.oneLine ? 190 : 100
                Accessible.name: label + ": " + text
                trailing: IconButton {
                    objectName: "finance-" + dateField.field + "-pick"
                    iconName: "calendar_today"
                    tip: dateField.label
                    enabled: screen.loadState !== Loading.Pending
                    focusPolicy: Qt.NoFocus
                    onClicked: screen.pick(dateField.field)
                }
                TapHandler { onTapped: screen.pick(dateField.field) }
                Keys.onReturnPressed: screen.pick(field)
                Keys.onEnterPressed: screen.pick(field)
                Keys.onSpacePressed: screen.pick(field)
            }

            DateField {
                field: "start"
                label: view.texts.start
                text: screen.startDate
            }
            DateField {
                field: "end"
                label: view.texts.end
                text: screen.endDate
            }
            ChoiceField {
                objectName: "finance-address-" + screen.selectedAddress
                label: view.texts.address
                model: screen.addressChoices
                currentIndex: screen.addressIndex
                enabled: screen.loadState !== Loading.Pending
                onActivated: index => screen.chooseAddress(index)
                Layout.fillWidth: true
                Layout.minimumWidth: 120
                Layout.columnSpan: filters.oneLine ? 1 : 2
            }
            AppButton {
                objectName: "finance-search"
                text: view.texts.search
                iconName: "search"
                enabled: screen.loadState !== Loading.Pending
                Accessible.name: text
                onClicked: screen.load()
                Layout.fillWidth: !filters.oneLine
                Layout.columnSpan: filters.oneLine ? 1 : 2
            }
        }

        Button {
            objectName: "finance-address-retry"
            visible: screen.addressFailure
            flat: true
            text: view.texts.addressRetry
            Accessible.name: text
            onClicked: screen.loadAddresses()
            Layout.topMargin: -8
        }

        // The result: exactly one of progress, the error with its retry, the empty text or the lines.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "finance-loading"
                anchors.centerIn: parent
                running: screen.loadState === Loading.Pending
                visible: running
            }

            ColumnLayout {
                anchors.centerIn: parent
                width: Math.min(parent.width, 480)
                visible: screen.loadState === Loading.Failed
                spacing: 16
                Label {
                    objectName: "finance-error"
                    text: screen.error
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: 16
                    color: Theme.errorText
                    Layout.fillWidth: true
                }
                AppButton {
                    objectName: "finance-retry"
                    outlined: true
                    text: view.texts.retry
                    iconName: "refresh"
                    Accessible.name: text
                    onClicked: screen.load()
                    Layout.alignment: Qt.AlignHCenter
                }
            }

            Label {
                objectName: "finance-empty"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width)
                visible: screen.loadState === Loading.Loaded && screen.grid.count === 0
                text: view.texts.empty
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 16
                color: Theme.textSecondary
            }

            ColumnLayout {
                anchors.fill: parent
                visible: screen.loadState === Loading.Loaded && screen.grid.count > 0
                spacing: 4
                // The table's toolbar: the count line, what the order of the lines is, the density.
                RowLayout {
                    spacing: 12
                    Layout.fillWidth: true
                    Label {
                        objectName: "finance-count"
                        text: screen.countLine
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: Theme.textSecondary
                        Layout.alignment: Qt.AlignVCenter
                    }
                    // The statement keeps the service's order: its headings do not sort, and it says so.
                    RowLayout {
                        visible: !screen.grid.table.sortable
                        spacing: 4
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        Accessible.role: Accessible.StaticText
                        Accessible.name: orderNote.text
                        Icon {
                            name: "info"
                            size: 16
                            color: Theme.textSecondary
                        }
                        Label {
                            id: orderNote
                            objectName: "finance-order-note"
                            text: screen.grid.table.orderNote
                            font.pixelSize: 13
                            color: Theme.textSecondary
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                    }
                    Item {
                        visible: screen.grid.table.sortable
                        Layout.fillWidth: true
                    }
                    // Compact or comfortable rows, on the table only (cards have one layout), and the export.
                    Row {
                        spacing: 8
                        Layout.alignment: Qt.AlignVCenter
                        IconButton {
                            objectName: "finance-density"
                            visible: financeTable.wide
                            iconName: screen.grid.table.compact ? "view_agenda" : "view_headline"
                            tip: screen.grid.table.compact ? financeTable.texts.comfortable : financeTable.texts.compact
                            Accessible.name: tip
                            onClicked: screen.grid.table.compact = !screen.grid.table.compact
                        }
                        ExportButton {
                            name: "finance"
                            table: screen.grid.table
                            keysOn: financeTable.visible
                        }
                    }
                    IconButton {
                        objectName: "finance-print"
                        visible: !screen.writingPdf
                        enabled: screen.printable
                        iconName: "print"
                        tip: view.fileTexts.printTip
                        onClicked: view.askPdf()
                    }
                    BusyIndicator {
                        objectName: "finance-print-busy"
                        visible: screen.writingPdf
                        running: visible
                        implicitWidth: 44
                        implicitHeight: 44
                        Accessible.name: view.fileTexts.preparing
                    }
                }
                // The lines in the shared table (700 wide or more) or as cards.
                DataTable {
                    id: financeTable
                    objectName: "finance-table"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.leftMargin: -16
                    Layout.rightMargin: -16
                    name: "finance"
                    accessibleName: view.texts.title
                    table: screen.grid.table
                    model: screen.grid
                    shaded: true
                    openText: screen.grid.copyText
                    card: cardComponent
                    actions: copyCell
                    onActivated: index => screen.printRow(index)
                }
            }
        }
    }

    // The copy of a printable line: its button, or the progress while it is fetched; every button waits
    // while a copy is fetched.
    component CopyButton: Item {
        id: copy
        required property int row
        required property bool canPrint
        required property string document
        // Which line it is, for screen readers.
        required property string label
        property bool compact
        implicitWidth: 44
        implicitHeight: 44
        // Made only in the lines that show them (Repeaters of one): a page of lines makes every row's at
        // once, and a spinner of every line was a good part of the time the page took to open.
        Repeater {
            model: copy.canPrint ? 1 : 0
            IconButton {
                objectName: "finance-copy-" + copy.document
                anchors.centerIn: parent
                implicitWidth: copy.compact ? 34 : 44
                implicitHeight: copy.compact ? 34 : 44
                visible: screen.grid.printingRow !== copy.row
                enabled: !screen.grid.printing
                iconName: "description"
                tip: screen.grid.copyText
                // Screen readers hear which line it acts on, as on the other lists' row buttons.
                Accessible.name: tip + " " + copy.label + " #" + copy.document
                onClicked: screen.printRow(copy.row)
            }
        }
        Repeater {
            model: copy.row >= 0 && screen.grid.printingRow === copy.row ? 1 : 0
            BusyIndicator {
                objectName: "finance-copy-progress"
                anchors.centerIn: parent
                width: 28
                height: 28
                running: true
            }
        }
    }

    // The action column of the table's lines.
    Component {
        id: copyCell
        CopyButton {
            required property var modelData
            anchors.centerIn: parent
            // A line leaves its model data before its items go.
            row: modelData ? modelData.index : -1
            canPrint: modelData ? modelData.canPrint : false
            document: modelData ? modelData.document : ""
            label: modelData && modelData.cells.length > 2 ? modelData.cells[view.debt ? 2 : 1].text : ""
            compact: screen.grid.table.compact
        }
    }

    // A line below 700 px: its description (in bold for a balance line) with the document and the copy
    // button, then each other column's heading with what it shows.
    Component {
        id: cardComponent
        Card {
            id: card
            required property int index
            required property var cells
            required property bool system
            required property bool shaded
            required property bool canPrint
            required property bool canOpen
            required property string document
            readonly property bool current: ListView.isCurrentItem && financeTable.list.activeFocus
            // The description column: the one that stretches.
            readonly property int described: view.debt ? 2 : 1
            objectName: "finance-row-" + index
            width: financeTable.list.width
            padding: 12
            contentHeight: cardLines.implicitHeight
            background: Rectangle {
                color: card.shaded ? Theme.pageBackground : Theme.surface
                radius: Theme.cardRadius
                border.color: card.current ? Theme.primary : Theme.cardOutline
                border.width: card.current ? 2 : 1
            }
            // A tap makes the card current; Enter or the row menu opens the copy. The right button opens
            // the row menu.
            TapHandler { onTapped: financeTable.list.currentIndex = card.index }
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                onClicked: mouse => financeTable.openMenu(card.index, card, mouse.x, mouse.y)
            }

            ColumnLayout {
                id: cardLines
                width: parent.width
                spacing: 4
                RowLayout {
                    spacing: 8
                    Layout.fillWidth: true
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        Label {
                            text: card.cells.length > card.described ? card.cells[card.described].text : ""
                            font.pixelSize: 15
                            font.bold: card.system
                            color: Theme.textPrimary
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                        Label {
                            readonly property string detail: card.cells.length > card.described
                                ? card.cells[card.described].detail : ""
                            visible: detail.length > 0
                            text: detail
                            font.pixelSize: 12
                            color: Theme.textSecondary
                            Layout.fillWidth: true
                        }
                    }
                    CopyButton {
                        row: card.index
                        canPrint: card.canPrint
                        document: card.document
                        label: card.cells.length > card.described ? card.cells[card.described].text : ""
                        visible: card.canPrint
                        Layout.alignment: Qt.AlignTop
                    }
                }
                // Each other column's heading and what it shows, as many to a line as fit.
                Flow {
                    spacing: 4
                    Layout.fillWidth: true
                    Repeater {
                        model: financeTable.columns
                        delegate: Row {
                            id: pair
                            required property var modelData
                            required property int index
                            readonly property string value: card.cells[index] ? card.cells[index].text : ""
                            visible: !modelData.action && index !== card.described && value.length > 0
                            spacing: 4
                            rightPadding: 12
                            Label {
                                text: pair.modelData.title
                                font.pixelSize: 12
                                color: Theme.textSecondary
                                anchors.baseline: amount.baseline
                            }
                            Label {
                                id: amount
                                text: pair.value
                                font.pixelSize: 14
                                font.bold: card.system
                                color: Theme.textPrimary
                            }
                        }
                    }
                }
            }
        }
    }
}
