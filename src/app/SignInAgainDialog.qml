import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// Signs in again after the service ended the session: the account stays (its user name is shown, not
// edited), the password is typed, filled from the credential store, or given by the biometric check.
// Success replaces the session and the page underneath reads again as it stands.
Dialog {
    id: dialog
    objectName: "sign-in-again-dialog"
    required property PartnerShell shell
    readonly property var texts: state.texts

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(460, (parent ? parent.width : 460) - 32)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    title: texts.title

    SignInAgain {
        id: state
        shell: dialog.shell
        onDone: dialog.close()
    }

    onAboutToShow: state.prepare()
    onOpened: {
        if (state.test)
            goButton.forceActiveFocus()
        else
            passwordField.forceActiveFocus()
    }
    // Closed in any way: nothing of the password stays, in the field or behind it.
    onClosed: {
        state.forget()
        passwordField.clear()
    }

    ColumnLayout {
        anchors.left: parent ? parent.left : undefined
        anchors.right: parent ? parent.right : undefined
        spacing: 12

        Label {
            objectName: "sign-in-again-text"
            text: dialog.texts.text
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.pixelSize: 15
            Layout.fillWidth: true
        }

        Label {
            objectName: "sign-in-again-user"
            text: dialog.texts.userName + ": " + state.userName
            wrapMode: Text.WrapAnywhere
            color: Theme.textSecondary
            font.pixelSize: 14
            Layout.fillWidth: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        OutlinedField {
            id: passwordField
            objectName: "sign-in-again-password"
            visible: !state.test
            label: dialog.texts.password
            leadingIcon: "lock_outline"
            text: state.password
            onTextEdited: state.password = text
            // Never shown in clear: the field may hold the saved password.
            echoMode: TextInput.Password
            passwordCharacter: "•"
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            enabled: !state.busy
            Layout.fillWidth: true
            onAccepted: state.go()
        }

        Label {
            objectName: "sign-in-again-error"
            text: state.errorText
            visible: text.length > 0
            color: Theme.errorText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            Layout.fillWidth: true
        }

        AppButton {
            id: goButton
            objectName: "sign-in-again-go"
            text: dialog.texts.signIn
            busy: state.busy
            enabled: !state.busy
            Layout.fillWidth: true
            Accessible.name: text
            onClicked: state.go()
            Keys.onReturnPressed: state.go()
            Keys.onEnterPressed: state.go()
        }
        AppButton {
            objectName: "sign-in-again-biometric"
            outlined: true
            visible: state.biometricAvailable
            iconName: "fingerprint"
            text: dialog.texts.biometric
            enabled: !state.busy
            Layout.fillWidth: true
            Accessible.name: text
            onClicked: state.biometricLogin()
        }
        AppButton {
            objectName: "sign-in-again-cancel"
            outlined: true
            text: dialog.texts.cancel
            Layout.fillWidth: true
            Accessible.name: text
            onClicked: dialog.close()
        }
    }
}
