pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// The company profile as a form: one panel per address and per contact, the send button at the end.
// Opened from the settings, on the stack the settings live on; it pops itself with its back button.
Page {
    id: view
    objectName: "profile-view"
    property App app
    // The language chosen in the settings.
    property string language
    // The name of the screen the back button returns to.
    property string backText
    readonly property var texts: screen.texts

    EntityProfilePage {
        id: screen
        app: view.app
        language: view.language
    }

    function leave() {
        if (view.StackView.view)
            view.StackView.view.pop()
    }

    background: Rectangle { color: Theme.pageBackground }

    header: TopBar {
        title: view.texts.title ?? ""
        leading: IconButton {
            objectName: "profile-back"
            iconName: "arrow_back"
            tip: view.backText
            Accessible.name: view.backText
            onClicked: view.leave()
        }
        IconButton {
            objectName: "profile-refresh"
            iconName: "refresh"
            tip: screen.refreshTip
            Accessible.name: screen.refreshTip
            enabled: !screen.busy
            onClicked: screen.load()
        }
    }

    Shortcut {
        sequence: "F5"
        enabled: view.StackView.status === StackView.Active && !screen.busy
        onActivated: screen.load()
    }

    BusyIndicator {
        objectName: "profile-progress"
        anchors.centerIn: parent
        visible: screen.loadState === Loading.Pending
        running: visible
    }

    ListView {
        id: form
        objectName: "profile-form"
        anchors.fill: parent
        visible: screen.loadState !== Loading.Pending
        clip: true
        spacing: 16
        // The form column: up to 760 wide, centred, with 20 on either side.
        readonly property real columnWidth: Math.min(760, width - 40)
        readonly property real columnX: (width - columnWidth) / 2
        model: screen.loadState === Loading.Loaded ? screen.panels : null
        activeFocusOnTab: false
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        // Panels beyond the window are kept ready, so Tab can move on into them.
        cacheBuffer: 1600
        ScrollBar.vertical: ScrollBar { }

        // A list does not move its content when its header grows (a message or the pending line appears)
        // or the panels are made again: the form goes back to its top, where those lines are.
        Connections {
            target: screen.panels
            function onModelReset() { form.positionViewAtBeginning() }
        }

        header: Qt.createComponent("../ui/ListSlot.qml", Component.PreferSynchronous, form)
        footer: Qt.createComponent("../ui/ListSlot.qml", Component.PreferSynchronous, form)

        // What the list shows above the panels.
        Item {
            parent: form.headerItem
            width: form.width
            height: headerColumn.implicitHeight + 36
            onHeightChanged: form.positionViewAtBeginning()
            ColumnLayout {
                id: headerColumn
                x: form.columnX
                y: 20
                width: form.columnWidth
                spacing: 10
                Label {
                    objectName: "profile-explain"
                    text: view.texts.explain ?? ""
                    wrapMode: Text.Wrap
                    color: Theme.textSecondary
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "profile-message"
                    visible: screen.message.length > 0
                    text: screen.message
                    wrapMode: Text.Wrap
                    color: Theme.errorText
                    font.weight: Font.DemiBold
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "profile-name"
                    visible: screen.loadState === Loading.Loaded
                    text: screen.name
                    wrapMode: Text.Wrap
                    font.pixelSize: 24
                    font.weight: Font.DemiBold
                    color: Theme.primary
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                }
                Label {
                    objectName: "profile-pending"
                    visible: screen.loadState === Loading.Loaded && screen.pending
                    text: view.texts.pending ?? ""
                    wrapMode: Text.Wrap
                    color: Theme.primary
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "profile-read-only"
                    visible: screen.loadState === Loading.Loaded && !screen.profileEditable
                    text: view.texts.readOnly ?? ""
                    wrapMode: Text.Wrap
                    color: Theme.textSecondary
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "profile-empty"
                    visible: screen.loadState === Loading.Loaded && screen.empty
                    text: view.texts.empty ?? ""
                    wrapMode: Text.Wrap
                    color: Theme.textSecondary
                    Layout.fillWidth: true
                }
            }
        }

        delegate: Item {
            id: panelItem
            required property int index
            required property string titleKey
            required property bool shared
            required property var inputs
            width: form.width
            height: card.implicitHeight

            Card {
                id: card
                objectName: "profile-panel-" + panelItem.index
                x: form.columnX
                width: form.columnWidth
                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 14
                    Label {
                        text: view.texts[panelItem.titleKey] ?? ""
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                        color: Theme.primary
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                    }
                    Label {
                        objectName: "profile-shared-" + panelItem.index
                        visible: panelItem.shared
                        text: view.texts.shared ?? ""
                        wrapMode: Text.Wrap
                        color: Theme.textSecondary
                        Layout.fillWidth: true
                    }
                    // An item's inputs: a handful per panel, made with the panel.
                    Repeater {
                        model: panelItem.inputs
                        ColumnLayout {
                            id: entry
                            required property var modelData
                            readonly property string error: screen.errors[modelData.key] ?? ""
                            spacing: 4
                            Layout.fillWidth: true
                            OutlinedField {
                                objectName: entry.modelData.key
                                label: view.texts[entry.modelData.labelKey] ?? ""
                                Accessible.name: label
                                text: entry.modelData.text
                                // Typing stops at the longest allowed length. A stored text that is longer is
                                // shown whole (its check fails); it can only be shortened.
                                property int allowed: Math.max(entry.modelData.longest, entry.modelData.text.length)
                                maximumLength: allowed
                                readOnly: !(entry.modelData.itemEditable && screen.editable)
                                inputMethodHints: entry.modelData.keyboard === "email"
                                                  ? Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                                                  : entry.modelData.keyboard === "phone"
                                                    ? Qt.ImhDialableCharactersOnly : Qt.ImhNone
                                color: readOnly ? Theme.textSecondary : Theme.textPrimary
                                Layout.fillWidth: true
                                onTextEdited: {
                                    allowed = Math.max(entry.modelData.longest, length)
                                    screen.setInput(entry.modelData.key, text)
                                }
                                onActiveFocusChanged: {
                                    if (activeFocus)
                                        form.positionViewAtIndex(panelItem.index, ListView.Contain)
                                }
                                onAccepted: screen.send()
                            }
                            Label {
                                objectName: entry.modelData.key + ":error"
                                visible: entry.error.length > 0
                                text: entry.error
                                color: Theme.errorText
                                font.pixelSize: 12
                                wrapMode: Text.Wrap
                                leftPadding: 16
                                Layout.fillWidth: true
                            }
                        }
                    }
                }
            }
        }

        // The send button below the panels.
        Item {
            parent: form.footerItem
            width: form.width
            height: sendButton.visible ? sendButton.implicitHeight + 40 : 20
            AppButton {
                id: sendButton
                objectName: "profile-send"
                visible: screen.loadState === Loading.Loaded && screen.profileEditable && !screen.pending
                enabled: screen.editable
                busy: screen.busy
                text: view.texts.send ?? ""
                Accessible.name: text
                x: form.columnX + form.columnWidth - width
                y: 20
                onClicked: screen.send()
            }
        }
    }
}
