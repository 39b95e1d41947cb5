pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// The login screen: logo, user name and password, sign-in, biometric and test buttons; the gear opens
// the settings on top.
StackView {
    id: view
    objectName: "login-view"
    required property App app
    readonly property var texts: screen.texts

    Login {
        id: screen
        objectName: "login"
        app: view.app
        onPasswordFocusRequested: passwordField.forceActiveFocus()
        onVerifyingChanged: {
            if (verifying)
                biometricDialog.active = true
        }
        onUserNameFocusRequested: {
            if (passwordField.activeFocus && passwordField.text.length === 0)
                userField.forceActiveFocus()
        }
    }

    initialItem: Page {
        background: Rectangle { color: Theme.pageBackground }

        header: TopBar {
            flat: true
            IconButton {
                objectName: "login-settings"
                iconName: "settings"
                tip: screen.settingsTooltip
                // Made from its file on first use: the login screen's start does not wait for the settings.
                onClicked: view.push(Qt.resolvedUrl("SettingsView.qml"), { app: view.app })
            }
        }

        Flickable {
            id: flick
            anchors.fill: parent
            contentWidth: width
            contentHeight: Math.max(column.implicitHeight + 64, height)
            clip: true
            ScrollBar.vertical: ScrollBar { }

            ColumnLayout {
                id: column
                width: Math.min(440, flick.width - 32)
                x: (flick.width - width) / 2
                y: Math.max(32, (flick.contentHeight - implicitHeight) / 2)
                spacing: 0

                Image {
                    source: "qrc:/assets/balimor.png"
                    sourceSize.width: 164
                    sourceSize.height: 164
                    Layout.preferredWidth: 82
                    Layout.preferredHeight: 82
                    Layout.alignment: Qt.AlignHCenter
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                }
                Label {
                    text: "Balimor"
                    font.pixelSize: 32
                    font.weight: Font.Bold
                    color: Theme.primary
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 12
                }
                Label {
                    objectName: "login-subtitle"
                    text: view.texts.subtitle
                    font.pixelSize: 15
                    color: Theme.textSecondary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    Layout.bottomMargin: 24
                }

                Card {
                    Layout.fillWidth: true
                    padding: 24

                    ColumnLayout {
                        anchors.fill: parent
                        spacing: 20

                        OutlinedField {
                            id: userField
                            objectName: "login-user"
                            label: view.texts.userName
                            leadingIcon: "person_outline"
                            text: screen.userName
                            onTextEdited: screen.userName = text
                            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                            EnterKey.type: Qt.EnterKeyNext
                            Layout.fillWidth: true
                            Layout.topMargin: 8
                            onAccepted: screen.userNameSubmitted()
                        }

                        OutlinedField {
                            id: passwordField
                            objectName: "login-password"
                            label: view.texts.password
                            leadingIcon: "lock_outline"
                            text: screen.password
                            onTextEdited: screen.password = text
                            echoMode: screen.passwordHidden ? TextInput.Password : TextInput.Normal
                            passwordCharacter: "•"
                            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                            EnterKey.type: Qt.EnterKeyDone
                            focus: true
                            Layout.fillWidth: true
                            onAccepted: screen.go()
                            trailing: IconButton {
                                objectName: "login-eye"
                                iconName: screen.passwordHidden ? "visibility" : "visibility_off"
                                iconColor: Theme.fieldLabel
                                tip: screen.eyeTooltip
                                focusPolicy: Qt.NoFocus
                                onClicked: screen.togglePasswordHidden()
                            }
                            Component.onCompleted: forceActiveFocus()
                        }

                        Label {
                            objectName: "login-error"
                            text: screen.errorText
                            visible: text.length > 0
                            color: Theme.errorText
                            wrapMode: Text.Wrap
                            font.pixelSize: 14
                            Layout.fillWidth: true
                        }

                        AppButton {
                            objectName: "login-go"
                            text: view.texts.signIn
                            busy: screen.busy
                            enabled: !screen.busy
                            implicitHeight: 50
                            Layout.fillWidth: true
                            onClicked: screen.go()
                        }

                        ColumnLayout {
                            spacing: 12
                            Layout.fillWidth: true

                            AppButton {
                                objectName: "login-biometric"
                                outlined: true
                                visible: screen.biometricAvailable
                                iconName: "fingerprint"
                                text: view.texts.biometricSignIn
                                enabled: !screen.busy
                                implicitHeight: 48
                                Layout.fillWidth: true
                                onClicked: screen.biometricLogin()
                            }
                            AppButton {
                                objectName: "test-login"
                                outlined: true
                                text: screen.testLabel
                                enabled: !screen.busy
                                Layout.fillWidth: true
                                onClicked: screen.startTest()
                            }
                        }
                    }
                }

                Label {
                    objectName: "login-maker"
                    text: screen.makerLine
                    color: Theme.fieldLabel
                    font.pixelSize: 12
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 20
                }
            }
        }

        // The biometric check's dialog, made from its file the first time a check starts (and kept, so that
        // it closes as a dialog does).
        Loader {
            id: biometricDialog
            active: false
            Component.onCompleted: setSource("BiometricDialog.qml", { screen: screen })
        }
    }
}
