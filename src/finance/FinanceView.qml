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
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Label {
                        objectName: "finance-count"
                        text: screen.countLine
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: Theme.textSecondary
                        elide: Text.ElideRight
                        Layout.fillWidth: true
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
                Rectangle {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    color: Theme.surface
                    radius: Theme.radius
                    border.color: Theme.cardOutline
                    clip: true
                    FinanceGridView {
                        objectName: "finance-grid"
                        anchors.fill: parent
                        anchors.margins: 1
                        grid: screen.grid
                    }
                }
            }
        }
    }
}
