import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Balimor

// The dialog of a screen's question (a Confirmation): two buttons; only the yes button says yes, every
// other way of closing it (the no button, Escape, a click outside) counts as no.
Dialog {
    id: dialog
    property Confirmation confirmation
    // A prefix for the objectNames of the buttons ("<prefix>-yes", "<prefix>-no").
    property string identity: "confirm"
    property bool saidYes: false

    objectName: identity + "-dialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(440, (parent ? parent.width : 440) - 32)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: confirmation ? confirmation.title : ""

    function follow() {
        if (confirmation && confirmation.asking)
            open()
        else if (visible)
            close()
    }
    Connections {
        target: dialog.confirmation
        function onChanged() { dialog.follow() }
    }
    onConfirmationChanged: follow()

    onAboutToShow: saidYes = false
    onOpened: yesButton.forceActiveFocus()
    onClosed: {
        if (confirmation && confirmation.asking)
            confirmation.answer(saidYes)
    }

    contentItem: Label {
        text: dialog.confirmation ? dialog.confirmation.text : ""
        wrapMode: Text.Wrap
        color: Theme.textPrimary
        font.pixelSize: 15
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        Button {
            objectName: dialog.identity + "-no"
            text: dialog.confirmation ? dialog.confirmation.noText : ""
            flat: true
            Accessible.name: text
            onClicked: dialog.close()
        }
        Button {
            id: yesButton
            objectName: dialog.identity + "-yes"
            text: dialog.confirmation ? dialog.confirmation.yesText : ""
            flat: true
            highlighted: true
            focus: true
            Accessible.name: text
            onClicked: {
                dialog.saidYes = true
                dialog.close()
            }
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
        }
    }
}
