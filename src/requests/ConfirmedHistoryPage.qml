import QtQuick
import Balimor

// A plain page frame around content that another page builds: the content is made anew each time the
// frame is made, and fills it.
Item {
    id: frame
    property Component content

    objectName: "confirmed-history-page"

    Loader {
        anchors.fill: parent
        focus: true
        sourceComponent: frame.content
    }
}
