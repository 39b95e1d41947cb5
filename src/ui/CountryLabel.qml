import QtQuick
import QtQuick.Controls
import Balimor

// A country's flag (20×14, then a gap of 7) before a label; the code in small text stands in for a
// missing flag, and nothing stands before the label when there is no code. As narrow as its content: in a
// row it shrinks and elides its label rather than widen the row (give it Layout.fillWidth and
// Layout.maximumWidth: implicitWidth in a layout).
Item {
    id: root
    property string code
    property string text
    property alias font: label.font
    property alias color: label.color

    readonly property string flag: CountryFlags.flagSource(code)
    readonly property string shownCode: CountryFlags.shownCode(code)
    readonly property real leadWidth: shownCode.length === 0 ? 0 : (flag.length > 0 ? 20 : codeText.implicitWidth) + 7

    implicitWidth: leadWidth + label.implicitWidth
    implicitHeight: Math.max(14, label.implicitHeight)
    Accessible.role: Accessible.StaticText
    Accessible.name: shownCode.length > 0 ? shownCode + " " + text : text

    Image {
        objectName: "country-flag"
        visible: root.flag.length > 0
        source: root.flag
        width: 20
        height: 14
        fillMode: Image.Stretch
        smooth: true
        anchors.verticalCenter: parent.verticalCenter
    }
    Label {
        id: codeText
        objectName: "country-code"
        visible: root.flag.length === 0 && root.shownCode.length > 0
        text: root.shownCode
        font.pixelSize: 11
        color: Theme.textSecondary
        anchors.verticalCenter: parent.verticalCenter
    }
    Label {
        id: label
        objectName: "country-text"
        x: root.leadWidth
        width: Math.max(0, root.width - x)
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        elide: Text.ElideRight
        color: Theme.primary
        font.weight: Font.Medium
    }
}
