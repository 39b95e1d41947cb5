import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Balimor

// One choice of the request form (cargo type, country, district, town) with its check's message below.
ColumnLayout {
    id: root
    required property string key
    property string label
    property var model: []
    property int currentIndex: -1
    property string error
    property bool locked: false
    signal chosen(int index)

    spacing: 2

    ChoiceField {
        objectName: "request-" + root.key
        Layout.fillWidth: true
        label: root.label
        model: root.model
        currentIndex: root.currentIndex
        enabled: !root.locked
        onActivated: index => root.chosen(index)
    }
    Label {
        objectName: "request-" + root.key + "-error"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        visible: text.length > 0
        text: root.error
        color: Theme.errorText
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}
