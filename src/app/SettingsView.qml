pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// The settings screen: profile entry (with a session), language, biometric and update switches; Save in
// the top bar.
Page {
    id: view
    objectName: "settings-view"
    required property App app
    property string language
    property bool withSession: false
    readonly property var texts: screen.texts
    signal closed()

    Settings {
        id: screen
        objectName: "settings"
        app: view.app
        language: view.language
        withSession: view.withSession
        onCloseRequested: view.leave()
    }

    // Leaves the screen: the opener is told, and a screen pushed on a stack pops itself.
    function leave() {
        screen.close()
        view.closed()
        if (view.StackView.view)
            view.StackView.view.pop()
    }

    Component.onDestruction: screen.close()
    background: Rectangle { color: Theme.pageBackground }

    header: TopBar {
        title: screen.title
        leading: IconButton {
            objectName: "settings-back"
            iconName: "arrow_back"
            tip: NavigationTexts.back(screen.languageTag)
            onClicked: view.leave()
        }
        AppButton {
            objectName: "settings-save"
            text: view.texts.save
            busy: screen.saving
            enabled: !screen.saving
            implicitHeight: 40
            leftPadding: 20
            rightPadding: 20
            onClicked: screen.save()
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        clip: true
        ScrollBar.vertical: ScrollBar { }

        ColumnLayout {
            id: column
            x: 20
            y: 20
            width: Math.min(720, flick.width - 40)
            spacing: 16

            Card {
                objectName: "settings-profile"
                visible: screen.withSession
                padding: 0
                Layout.fillWidth: true
                ItemDelegate {
                    objectName: "settings-profile-open"
                    Accessible.name: screen.profileTitle
                    anchors.fill: parent
                    implicitHeight: 64
                    text: screen.profileTitle // drawn by contentItem; named for screen readers
                    onClicked: view.StackView.view.push(profilePage)
                    contentItem: RowLayout {
                        spacing: 16
                        Icon { name: "contact_page" }
                        Label {
                            text: screen.profileTitle
                            font.pixelSize: 16
                            color: Theme.textPrimary
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                        Icon { name: "chevron_right"; color: Theme.fieldLabel }
                    }
                }
                implicitHeight: 64
                Component {
                    id: profilePage
                    EntityProfilePageView {
                        app: view.app
                        language: screen.languageTag
                        backText: screen.title
                    }
                }
            }

            Label {
                text: view.texts.language
                font.pixelSize: 15
                font.weight: Font.Bold
                color: Theme.primary
                Layout.topMargin: 4
            }

            ChoiceField {
                id: languageBox
                objectName: "settings-language"
                // The heading above names the list: the field carries no label of its own.
                Accessible.name: view.texts.language + ": " + languageBox.displayText
                leadingIcon: "language"
                model: screen.languageNames
                identities: Array.from(screen.languageTags, tag => "language-" + tag)
                currentIndex: screen.languageIndex
                onActivated: index => screen.pickLanguage(index)
                Layout.fillWidth: true
            }

            Card {
                padding: 0
                Layout.fillWidth: true
                Layout.topMargin: 8
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0
                    SwitchRow {
                        objectName: "settings-biometric"
                        iconName: "fingerprint"
                        title: view.texts.biometric
                        subtitle: view.texts.biometricHint
                        checked: screen.biometric
                        onToggled: screen.biometric = checked
                        Layout.fillWidth: true
                    }
                    Rectangle {
                        visible: screen.biometric
                        color: Theme.cardOutline
                        implicitHeight: 1
                        Layout.fillWidth: true
                        Layout.leftMargin: 56
                    }
                    SwitchRow {
                        objectName: "settings-biometric-automatic"
                        visible: screen.biometric
                        iconName: "login"
                        title: view.texts.biometricAutomatic
                        subtitle: view.texts.biometricAutomaticHint
                        checked: screen.biometricAutomatic
                        onToggled: screen.biometricAutomatic = checked
                        Layout.fillWidth: true
                    }
                }
            }

            Card {
                padding: 0
                Layout.fillWidth: true
                SwitchRow {
                    objectName: "settings-updates"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    iconName: "system_update"
                    title: view.texts.updates
                    subtitle: view.texts.updatesHint
                    checked: screen.updates
                    onToggled: screen.updates = checked
                }
            }

            // The maker's block closes the screen: on the desktop it is the way to the privacy page and the
            // contact address.
            AppFooterView {
                language: screen.languageTag
                Layout.fillWidth: true
                Layout.topMargin: 12
            }
        }
    }
}
