import QtQuick
import QtQuick.Controls
import Balimor

// A country's flag (20×14, then a gap of 7) before a label; the code in small text stands in for a
// missing flag, and nothing stands before the label when there is no code. As narrow as its content: in a
// row it shrinks and elides its label rather than widen the row (give it Layout.fillWidth and
// Layout.maximumWidth: implicitWidth in a layout). With maximumLineCount above 1 the label wraps onto that
// many lines before it elides, the flag standing beside its first line.
Item {
    id: root
    property string code
    property string text
    property alias font: label.font
    property alias color: label.color
    property int maximumLineCount: 1

    readonly property string flag: CountryFlags.flagSource(code)
    readonly property string shownCode: CountryFlags.shownCode(code)
    readonly property real leadWidth: shownCode.length === 0 ? 0 : (flag.length > 0 ? 20 : codeText.implicitWidth) + 7

    implicitWidth: leadWidth + label.implicitWidth
    implicitHeight: Math.max(14, label.implicitHeight)
    // The middle of the label's first line, where the flag or the code stands.
    readonly property real firstLineMiddle: label.y + label.implicitHeight / Math.max(1, label.lineCount) / 2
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
        y: Math.round(root.firstLineMiddle - height / 2)
    }
    Label {
        id: codeText
        objectName: "country-code"
        visible: root.flag.length === 0 && root.shownCode.length > 0
        text: root.shownCode
        font.pixelSize: 11
        color: Theme.textSecondary
        y: Math.round(root.firstLineMiddle - height / 2)
    }
    Label {
        id: label
        objectName: "country-text"
        x: root.leadWidth
        width: Math.max(0, root.width - x)
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        wrapMode: root.maximumLineCount > 1 ? Text.Wrap : Text.NoWrap
        maximumLineCount: root.maximumLineCount
        elide: Text.ElideRight
        color: Theme.primary
        font.weight: Font.Medium
    }
}
