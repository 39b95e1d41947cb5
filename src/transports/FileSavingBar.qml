import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// The saving of an attachment once it takes longer than a moment: what is coming, how much of it has
// arrived, and a way to stop it. Shown in the attachments sheet and under the detail's body.
RowLayout {
    id: bar
    required property TransportDetailPage page
    readonly property var texts: page.fileTexts
    visible: page.savingShown
    spacing: 12
    Label {
        objectName: bar.objectName + "-text"
        text: bar.page.savingText
        color: Theme.textPrimary
        elide: Text.ElideMiddle
        Layout.fillWidth: true
    }
    ProgressBar {
        from: 0
        to: 1
        value: Math.max(0, bar.page.savingProgress)
        indeterminate: bar.page.savingProgress < 0
        Layout.preferredWidth: 180
        Accessible.name: bar.page.savingText
    }
    Button {
        objectName: bar.objectName + "-cancel"
        flat: true
        font.capitalization: Font.MixedCase
        Material.foreground: Theme.primary
        text: bar.texts.cancel
        Accessible.name: text
        onClicked: bar.page.cancelSave()
    }
}
