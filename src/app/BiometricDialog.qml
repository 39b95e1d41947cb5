import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// The dialog shown while the biometric check of the login screen runs; Cancel ends the check.
Dialog {
    id: dialog
    required property Login screen
    readonly property var texts: screen.texts

    objectName: "biometric-dialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    visible: dialog.screen.verifying
    closePolicy: Popup.NoAutoClose
    width: Math.min(380, (parent ? parent.width : 412) - 32)
    onRejected: dialog.screen.cancelBiometric()
    // Cancel in the screen's language: Qt's own catalogues lack several of the fifteen.
    footer: DialogButtonBox {
        Button {
            objectName: "biometric-cancel"
            text: dialog.screen.cancelText
            flat: true
            Accessible.name: text
            DialogButtonBox.buttonRole: Dialog.RejectRole
        }
    }
    contentItem: ColumnLayout {
        spacing: 16
        Icon {
            name: "fingerprint"
            size: 56
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
        }
        Label {
            text: dialog.texts.biometricPrompt
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 16
            Layout.fillWidth: true
        }
    }
}
