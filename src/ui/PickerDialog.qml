import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// The frame of the date dialogs: the chosen date(s) on top, the month grid, and cancel and confirm.
// Escape, a click outside and cancel close it without an answer; confirm and Enter on the grid accept.
Dialog {
    id: dialog
    // The identity the dialog's buttons are named after ("date-dialog" gives "date-dialog-ok").
    property string identity
    property string minimumDate: "1900-01-01"
    property string maximumDate: "2100-01-01"
    property string language: "PT"
    // The locale of the month and day names; empty for the application's.
    property string localeName
    // Whether the grid holds a whole answer (confirm is offered only then).
    property bool answerReady: false
    readonly property MonthGridModel grid: panel.grid

    // Opens the dialog showing the days, with the keyboard on the grid.
    function openGrid() {
        panel.showDays()
        open()
    }

    objectName: identity
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(360, parent ? parent.width - 16 : 360)
    height: Math.min(implicitHeight, parent ? parent.height - 16 : implicitHeight)
    modal: true
    focus: true
    padding: 12
    topPadding: 4
    bottomPadding: 4

    // Drawn without an effect layer, so that it shows on every renderer.
    background: Rectangle {
        color: Theme.surface
        radius: Theme.cardRadius
        border.color: Theme.cardOutline
    }

    Connections {
        target: dialog.grid
        function onConfirmed() {
            dialog.accept()
        }
    }

    header: Label {
        objectName: dialog.identity + "-selection"
        text: dialog.grid.selectionText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        leftPadding: 20
        rightPadding: 20
        topPadding: 18
        bottomPadding: 8
        font.pixelSize: 20
        color: Theme.textPrimary
    }

    // The grid is the dialog's one content child (not its content item, so that it is there, with its name,
    // from the start): the dialog takes its size.
    MonthGridPanel {
        id: panel
        anchors.fill: parent
        focus: true
        localeName: dialog.localeName
        language: dialog.language
        minimumDate: dialog.minimumDate
        maximumDate: dialog.maximumDate
    }

    footer: RowLayout {
        spacing: 8
        Item {
            Layout.fillWidth: true
        }
        AppButton {
            objectName: dialog.identity + "-cancel"
            outlined: true
            text: dialog.grid.cancelText
            Accessible.name: text
            Layout.bottomMargin: 16
            onClicked: dialog.reject()
        }
        AppButton {
            objectName: dialog.identity + "-ok"
            text: dialog.grid.confirmText
            Accessible.name: text
            enabled: dialog.answerReady
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            onClicked: dialog.accept()
        }
    }
}
