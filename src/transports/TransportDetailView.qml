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
        }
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
                        Icon { name: "open_in_new"; color: Theme.secondary }
                    }
                }
            }
        }
    }
}
