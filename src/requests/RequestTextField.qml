import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Balimor

// One text field of the request form with its check's message below it. The form holds the text: an
// edit it refuses (past the limit) puts the held text back. Enter moves on to the next field.
ColumnLayout {
    id: root
    required property PartnerRequestForm form
    required property string key
    property string label
    readonly property alias field: input

    spacing: 2

    OutlinedField {
        id: input
        objectName: "request-" + root.key
        Layout.fillWidth: true
        label: root.label
        text: root.form.fields[root.key] || ""
        readOnly: root.form.locked
        Accessible.name: root.label
        onTextEdited: root.form.edit(root.key, text)
        // A long text shows its start, not its end, unless the field is being edited: the field scrolls
        // only while it has the focus.
        autoScroll: activeFocus
        onTextChanged: if (!activeFocus) cursorPosition = 0
        onAccepted: nextItemInFocusChain().forceActiveFocus(Qt.TabFocusReason)
    }
    Label {
        objectName: "request-" + root.key + "-error"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        visible: text.length > 0
        text: root.form.errors[root.key] || ""
        color: Theme.errorText
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}
