import QtQuick
import Balimor

// An outline icon of the Material icon font, named as in the font's own list.
Text {
    id: icon
    property string name
    property int size: 24

    text: Theme.iconCodes[name] !== undefined ? String.fromCharCode(Theme.iconCodes[name]) : ""
    font.family: Theme.iconFont
    font.pixelSize: size
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    color: Theme.primary
}
