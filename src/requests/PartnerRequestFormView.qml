pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// The request form: the shell's "new" page (the view makes its form) or pushed for a stored request (the
// form is given, titled, with a back arrow). Origin and destination stand side by side from 650 px.
Page {
    id: view
    required property PartnerShell shell
    property PartnerRequestForm form: null
    readonly property bool wide: width >= 650
    // The form's texts, fields and check messages by key.
    readonly property var texts: form ? form.texts : ({})
    readonly property var fields: form ? form.fields : ({})
    readonly property var errors: form ? form.errors : ({})

    objectName: "request-form-view"
    background: Rectangle { color: Theme.pageBackground }
    header: form && form.pushed ? pushedBar : null

    Component.onCompleted: {
        if (!form)
            form = pageForm.createObject(view, { shell: view.shell })
    }
    Component {
        id: pageForm
        PartnerRequestForm {}
    }

    TopBar {
        id: pushedBar
        visible: view.form !== null && view.form.pushed
        title: view.form ? view.form.title : ""
        leading: IconButton {
            objectName: "request-back"
            iconName: "arrow_back"
            tip: view.form ? view.texts.back || "" : ""
            Accessible.name: tip
            onClicked: view.shell.pop()
        }
    }

    // The body waits for the form (the page makes its own once the view is complete). A Repeater of one
    // makes it rather than a Loader: Qt 6.4's Loader does not make components bound to their file.
    FocusScope {
        anchors.fill: parent
        focus: true
        Repeater {
            model: view.form !== null ? 1 : 0
            delegate: Item {
                anchors.fill: parent
                Shortcut {
                    sequence: "Ctrl+S"
                    enabled: view.visible && view.form !== null && !view.form.readOnly && view.form.buttonsEnabled
                             && !view.form.loading && !view.form.optionsMissing
                    onActivated: view.form.save(false)
                }

                BusyIndicator {
                    objectName: "request-loading"
                    anchors.centerIn: parent
                    running: view.form !== null && view.form.loading
                    visible: running
                }

                ColumnLayout {
                    objectName: "request-options-missing"
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 48, 420)
                    visible: view.form !== null && view.form.optionsMissing
                    spacing: 16
                    Label {
                        objectName: "request-options-message"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        color: Theme.textSecondary
                        text: view.form ? (view.form.message.length > 0 ? view.form.message : view.texts.noResults || "") : ""
                    }
                    AppButton {
                        objectName: "request-retry"
                        Layout.alignment: Qt.AlignHCenter
                        iconName: "refresh"
                        text: view.form ? view.texts.retry || "" : ""
                        Accessible.name: text
                        onClicked: view.form.loadOptions()
                    }
                }

                Flickable {
                    id: scroller
                    objectName: "request-scroll"
                    anchors.fill: parent
                    visible: view.form !== null && !view.form.loading && !view.form.optionsMissing
                    contentWidth: width
                    contentHeight: body.implicitHeight + 48
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}

                    // Keeps the field the keyboard moved to in view.
                    function reveal(item) {
                        let inside = item
                        while (inside && inside !== body)
                            inside = inside.parent
                        if (!inside || item.height > height)
                            return
                        const top = item.mapToItem(body, 0, 0).y + body.y
                        if (top - 16 < contentY)
                            contentY = Math.max(0, top - 16)
                        else if (top + item.height + 16 > contentY + height)
                            contentY = Math.min(contentHeight - height, top + item.height + 16 - height)
                    }
                    Connections {
                        target: view.Window.window
                        function onActiveFocusItemChanged() {
                            if (view.Window.window && view.Window.window.activeFocusItem)
                                scroller.reveal(view.Window.window.activeFocusItem)
                        }
                    }

                    ColumnLayout {
                        id: body
                        x: 24
                        y: 24
                        width: scroller.width - 48
                        spacing: 16

                        Label {
                            objectName: "request-rejection"
                            visible: view.form !== null && view.form.readOnly
                            text: view.form ? view.form.rejection : ""
                            color: Theme.errorText
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }

                        GridLayout {
                            columns: view.wide ? 2 : 1
                            columnSpacing: 16
                            rowSpacing: 16
                            Layout.fillWidth: true
                            RequestPlacePanel {
                                form: view.form
                                side: PartnerRequestForm.Origin
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                Layout.preferredWidth: 1
                            }
                            RequestPlacePanel {
                                form: view.form
                                side: PartnerRequestForm.Destination
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                Layout.preferredWidth: 1
                            }
                        }

                        Card {
                            id: transport
                            objectName: "request-transport-panel"
                            Layout.fillWidth: true
                            ColumnLayout {
                                width: transport.availableWidth
                                spacing: 16
                                Label {
                                    text: view.form ? view.texts.transport || "" : ""
                                    color: Theme.primary
                                    font.pixelSize: 18
                                    font.weight: Font.Medium
                                    elide: Text.ElideRight
                                    Layout.fillWidth: true
                                }
                                RequestChoice {
                                    key: "cargo"
                                    label: view.form ? view.texts.cargo || "" : ""
                                    model: view.form ? view.form.cargoLabels : []
                                    currentIndex: view.form ? view.form.cargoIndex : -1
                                    error: view.form ? view.errors.cargo || "" : ""
                                    locked: view.form !== null && view.form.locked
                                    onChosen: index => view.form.chooseCargo(index)
                                    Layout.fillWidth: true
                                }
                                GridLayout {
                                    columns: view.wide ? 3 : 1
                                    columnSpacing: 12
                                    rowSpacing: 16
                                    Layout.fillWidth: true
                                    RequestTextField {
                                        form: view.form
                                        key: "quantity"
                                        label: view.texts.quantity || ""
                                        Layout.fillWidth: true
                                        Layout.preferredWidth: 1
                                        Layout.alignment: Qt.AlignTop
                                    }
                                    RequestTextField {
                                        form: view.form
                                        key: "freights"
                                        label: view.texts.freights || ""
                                        Layout.fillWidth: true
                                        Layout.preferredWidth: 1
                                        Layout.alignment: Qt.AlignTop
                                    }
                                    RequestTextField {
                                        form: view.form
                                        key: "guide"
                                        label: view.texts.guide || ""
                                        Layout.fillWidth: true
                                        Layout.preferredWidth: 1
                                        Layout.alignment: Qt.AlignTop
                                    }
                                }
                                RequestTextField {
                                    form: view.form
                                    key: "offer"
                                    label: view.texts.offer || ""
                                    field.inputMethodHints: Qt.ImhFormattedNumbersOnly
                                    Layout.fillWidth: true
                                }
                                Label {
                                    text: view.form ? view.texts.notes || "" : ""
                                    color: Theme.fieldLabel
                                    font.pixelSize: 12
                                    Layout.fillWidth: true
                                }
                                ScrollView {
                                    id: notesScroll
                                    Layout.fillWidth: true
                                    contentWidth: availableWidth
                                    Layout.preferredHeight: notes.font.pixelSize * 1.4 * 3 + notes.topPadding + notes.bottomPadding
                                    TextArea {
                                        id: notes
                                        objectName: "request-notes"
                                        text: view.form ? view.fields.notes || "" : ""
                                        readOnly: view.form === null || view.form.locked
                                        wrapMode: TextEdit.Wrap
                                        font.pixelSize: 16
                                        topPadding: 12
                                        bottomPadding: 12
                                        leftPadding: 16
                                        rightPadding: 16
                                        Accessible.name: view.form ? view.texts.notes || "" : ""
                                        // Tab leaves the notes as it leaves every other field.
                                        Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                                        Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                                        onTextChanged: {
                                            if (view.form && activeFocus && text !== (view.fields.notes || ""))
                                                view.form.edit("notes", text)
                                        }
                                        background: Rectangle {
                                            radius: Theme.radius
                                            color: Theme.surface
                                            border.width: notes.activeFocus ? 2 : 1
                                            border.color: notes.activeFocus ? Theme.primary : Theme.fieldOutline
                                        }
                                    }
                                }
                                Label {
                                    objectName: "request-notes-error"
                                    visible: text.length > 0
                                    text: view.form ? view.errors.notes || "" : ""
                                    color: Theme.errorText
                                    font.pixelSize: 12
                                    wrapMode: Text.Wrap
                                    Layout.fillWidth: true
                                }
                            }
                        }

                        Label {
                            objectName: "request-message"
                            visible: text.length > 0
                            text: view.form ? view.form.message : ""
                            color: view.form && (view.form.saved) ? Theme.primary : Theme.errorText
                            font.weight: Font.Medium
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }

                        Flow {
                            visible: view.form !== null && !view.form.readOnly
                            spacing: 12
                            Layout.fillWidth: true
                            AppButton {
                                id: draftButton
                                objectName: "request-draft"
                                outlined: true
                                iconName: "save"
                                text: view.form ? view.texts.draft || "" : ""
                                enabled: view.form !== null && view.form.buttonsEnabled
                                Accessible.name: text
                                onClicked: view.form.save(false)
                                Keys.onReturnPressed: clicked()
                                Keys.onEnterPressed: clicked()
                            }
                            AppButton {
                                id: sendButton
                                objectName: "request-send"
                                iconName: "send"
                                text: view.form ? view.texts.confirmRequest || "" : ""
                                busy: view.form !== null && view.form.saving
                                enabled: view.form !== null && view.form.buttonsEnabled
                                Accessible.name: text
                                onClicked: view.form.save(true)
                                Keys.onReturnPressed: clicked()
                                Keys.onEnterPressed: clicked()
                            }
                        }
                    }
                }

                ConfirmDialog {
                    confirmation: view.form ? view.form.confirmation : null
                    identity: "request-confirm"
                }

                DateDialog {
                    id: datePicker
                    property bool forLoading: true
                    identity: "request-date-dialog"
                    language: view.form ? view.form.language : "PT"
                    localeName: view.form ? view.form.localeName : "pt_PT"
                    onPicked: date => view.form.pickDate(forLoading, date)
                }
                Connections {
                    target: view.form
                    function onDatePickerRequested(loading, day, first, last) {
                        datePicker.forLoading = loading
                        datePicker.minimumDate = first
                        datePicker.maximumDate = last
                        datePicker.openOn(day)
                    }
                }
            }
        }
    }
}
