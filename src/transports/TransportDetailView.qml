pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// One transport in full, pushed on top of the shell: number, status and cargo; the invoice and attachment
// buttons when the caller offers them; both places; quantities, vehicle and documents. The attachments
// open in a sheet rising from the bottom. Escape closes the sheet first, then the screen.
Page {
    id: view
    objectName: "transport-detail"
    required property PartnerShell shell
    required property TransportDetailPage screen

    readonly property bool sideBySide: width >= screen.sideBySideWidth
    readonly property var fileTexts: screen.fileTexts
    // The attachment the save dialog is asked for.
    property int savingIndex: -1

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
        IconButton {
            objectName: "transport-print"
            visible: !view.screen.writingPdf
            enabled: view.screen.printable
            iconName: "print"
            tip: view.fileTexts.printTip
            onClicked: view.askPdf()
        }
        BusyIndicator {
            objectName: "transport-print-busy"
            visible: view.screen.writingPdf
            running: visible
            implicitWidth: 44
            implicitHeight: 44
            Accessible.name: view.fileTexts.preparing
        }
    }

    // A labelled value: the label muted in two fifths of the width, the value selectable in the rest.
    component FieldLine: Item {
        id: line
        property string label
        property string value
        readonly property real labelWidth: Math.round(width * 2 / 5)
        implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight)
        Layout.fillWidth: true
        Label {
            id: labelText
            objectName: line.objectName + "-label"
            width: line.labelWidth - 12
            text: line.label
            color: Theme.textSecondary
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        TextEdit {
            id: valueText
            objectName: line.objectName + "-value"
            x: line.labelWidth
            width: line.width - line.labelWidth
            text: line.value
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: Theme.textPrimary
            selectionColor: Theme.secondary
            font.pixelSize: 14
            Accessible.role: Accessible.StaticText
            Accessible.name: line.label + " " + line.value
        }
    }

    component PlaceCard: Card {
        id: card
        property var place: ({})
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        ColumnLayout {
            width: parent.width
            spacing: 6
            Label {
                objectName: card.objectName + "-heading"
                text: card.place.heading || ""
                font.pixelSize: 20
                font.bold: true
                color: Theme.primary
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Label {
                objectName: card.objectName + "-name"
                text: card.place.name || ""
                font.bold: true
                color: Theme.textPrimary
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            CountryLabel {
                objectName: card.objectName + "-country"
                code: card.place.country || ""
                text: card.place.city || ""
                Layout.fillWidth: true
                Layout.maximumWidth: implicitWidth
            }
            Label {
                objectName: card.objectName + "-address"
                visible: text.length > 0
                text: card.place.address || ""
                color: Theme.textPrimary
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Label {
                objectName: card.objectName + "-date"
                text: card.place.date || ""
                color: Theme.textPrimary
                Layout.fillWidth: true
            }
            Repeater {
                model: card.place.phones || []
                FieldLine {
                    objectName: card.objectName + "-phone-" + index
                    required property var modelData
                    required property int index
                    label: modelData.label
                    value: modelData.value
                }
            }
        }
    }

    BusyIndicator {
        objectName: "transport-loading"
        anchors.centerIn: parent
        running: view.screen.loadState === Loading.Pending
        visible: running
    }

    Label {
        objectName: "transport-read-error"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        visible: view.screen.loadState === Loading.Failed
        text: view.screen.readErrorText
        color: Theme.textSecondary
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }

    Flickable {
        id: flick
        objectName: "transport-body"
        anchors.fill: parent
        visible: view.screen.loadState === Loading.Loaded
        contentWidth: width
        contentHeight: body.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { }

        ColumnLayout {
            id: body
            x: (flick.width - width) / 2
            y: 16
            width: Math.min(1000, flick.width - 32)
            spacing: 16

            Card {
                objectName: "transport-summary"
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: view.screen.summary
                        FieldLine {
                            required property var modelData
                            required property int index
                            objectName: "transport-summary-" + index
                            label: modelData.label
                            value: modelData.value
                        }
                    }
                }
            }

            Flow {
                id: shortcuts
                objectName: "transport-shortcuts"
                // Bound to what the buttons are bound to: their own visibility follows this row's.
                visible: view.screen.invoiceAllowed || (view.screen.shortcuts && view.screen.files.count > 0)
                spacing: 12
                Layout.fillWidth: true
                AppButton {
                    id: invoiceButton
                    objectName: "transport-invoice-shortcut"
                    outlined: true
                    iconName: "receipt"
                    text: view.screen.invoiceText
                    Accessible.name: text
                    visible: view.screen.invoiceAllowed
                    enabled: !view.screen.busy
                    onClicked: view.screen.openInvoice()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
                AppButton {
                    id: filesButton
                    objectName: "transport-files-shortcut"
                    outlined: true
                    iconName: "attach_file"
                    text: view.screen.attachmentsText
                    Accessible.name: text
                    visible: view.screen.shortcuts && view.screen.files.count > 0
                    enabled: !view.screen.busy
                    onClicked: view.screen.showFiles()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
            }

            GridLayout {
                objectName: "transport-places"
                columns: view.sideBySide ? 2 : 1
                columnSpacing: 16
                rowSpacing: 16
                Layout.fillWidth: true
                PlaceCard {
                    objectName: "transport-origin"
                    place: view.screen.origin
                    Layout.preferredWidth: 1
                }
                PlaceCard {
                    objectName: "transport-destination"
                    place: view.screen.destination
                    Layout.preferredWidth: 1
                }
            }

            Card {
                objectName: "transport-measures"
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: view.screen.measures
                        FieldLine {
                            required property var modelData
                            required property int index
                            objectName: "transport-measure-" + index
                            label: modelData.label
                            value: modelData.value
                        }
                    }
                }
            }

            ProgressBar {
                objectName: "transport-busy"
                visible: view.screen.busy
                indeterminate: true
                Layout.fillWidth: true
            }

            FileSavingBar {
                objectName: "transport-saving"
                page: view.screen
                Layout.fillWidth: true
            }
        }
    }

    // The printable page of the transport, and the attachments, saved where the partner chooses.
    SaveDialog {
        id: pdfDialog
        objectName: "transport-pdf-dialog"
        title: view.fileTexts.pdfTitle
        kindName: view.fileTexts.pdfFiles
        onChosen: file => view.screen.savePdf(file)
    }
    SaveDialog {
        id: fileDialog
        objectName: "transport-file-dialog"
        title: view.fileTexts.saveAs
        kindName: view.fileTexts.pdfFiles
        onChosen: file => view.screen.saveFile(view.savingIndex, file)
    }
    function askPdf() {
        if (view.screen.printable)
            pdfDialog.ask(view.screen.pdfProposal())
    }
    function askFile(index) {
        if (view.screen.saving)
            return
        view.savingIndex = index
        fileDialog.ask(view.screen.fileProposal(index))
    }
    Shortcut {
        sequence: "Ctrl+P"
        enabled: view.screen.printable && view.StackView.status === StackView.Active
        onActivated: view.askPdf()
    }

    Connections {
        target: view.screen
        function onFilesRequested() { sheet.open() }
    }

    // The attachments, in the order given; an entry opens its file and leaves the sheet open.
    Popup {
        id: sheet
        objectName: "transport-files-sheet"
        parent: Overlay.overlay
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        width: parent ? parent.width : 0
        height: parent ? Math.round(parent.height * 0.6) : 0
        x: 0
        y: parent ? parent.height - height : 0
        padding: 0
        onOpened: fileList.forceActiveFocus()
        // Focus goes back to the button that opened the sheet, so that Escape then closes the screen.
        onClosed: filesButton.forceActiveFocus()

        enter: Transition {
            NumberAnimation { property: "y"; from: sheet.parent ? sheet.parent.height : 0; duration: 180; easing.type: Easing.OutCubic }
        }
        background: Rectangle {
            color: Theme.surface
            radius: 16
            // Square corners at the bottom edge of the window.
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 16
                color: Theme.surface
            }
        }

        // The sheet's one content child (not its content item, so that the list is there from the start).
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 8
                Layout.topMargin: 8
                Layout.bottomMargin: 4
                Label {
                    objectName: "transport-files-title"
                    text: view.screen.attachmentsTitle
                    font.pixelSize: 20
                    font.bold: true
                    color: Theme.primary
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                IconButton {
                    objectName: "transport-files-close"
                    iconName: "close"
                    tip: view.screen.backText
                    Accessible.name: view.screen.backText
                    onClicked: sheet.close()
                }
            }
            ListView {
                id: fileList
                objectName: "transport-files-list"
                model: view.screen.files
                clip: true
                keyNavigationEnabled: true
                boundsBehavior: Flickable.StopAtBounds
                Layout.fillWidth: true
                Layout.fillHeight: true
                ScrollBar.vertical: ScrollBar { }
                Keys.onReturnPressed: if (currentItem) (currentItem as ItemDelegate).clicked()
                Keys.onEnterPressed: if (currentItem) (currentItem as ItemDelegate).clicked()
                delegate: ItemDelegate {
                    id: entry
                    required property int index
                    required property string title
                    required property string url
                    objectName: "transport-file-" + index
                    width: ListView.view.width
                    highlighted: ListView.isCurrentItem && fileList.activeFocus
                    Accessible.name: title
                    leftPadding: 24
                    rightPadding: 24
                    onClicked: {
                        fileList.currentIndex = index
                        view.screen.openFile(url)
                    }
                    contentItem: RowLayout {
                        spacing: 16
                        Icon { name: "attach_file"; color: Theme.textSecondary }
                        Label {
                            objectName: entry.objectName + "-title"
                            text: entry.title
                            color: Theme.textPrimary
                            font.pixelSize: 15
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                        Button {
                            objectName: entry.objectName + "-save"
                            flat: true
                            font.capitalization: Font.MixedCase
                            Material.foreground: Theme.primary
                            text: view.fileTexts.saveAs
                            enabled: !view.screen.saving
                            Accessible.name: text + " " + entry.title
                            onClicked: view.askFile(entry.index)
                        }
                        Icon { name: "open_in_new"; color: Theme.secondary }
                    }
                }
            }
            FileSavingBar {
                objectName: "transport-files-saving"
                page: view.screen
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 16
                Layout.bottomMargin: 8
            }
        }
    }
}
