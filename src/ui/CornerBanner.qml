import QtQuick
import Balimor

// A diagonal ribbon across the top end corner of its parent, above everything else.
Item {
    id: banner
    property string text
    property color color: Theme.bannerBackground

    anchors.top: parent.top
    anchors.right: parent.right
    width: 96
    height: 96
    clip: true
    z: 1000
    visible: text.length > 0

    Rectangle {
        width: 136
        height: 20
        x: banner.width - 28 - width / 2
        y: 28 - height / 2
        rotation: 45
        antialiasing: true
        color: banner.color
        opacity: 0.9

        Text {
            objectName: "corner-banner-text"
            anchors.centerIn: parent
            text: banner.text
            color: "white"
            font.pointSize: 10.2
            font.weight: Font.Black
        }
    }
}
