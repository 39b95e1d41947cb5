pragma ComponentBehavior: Bound

import QtQuick

// A plain page frame around content that another page builds: the content is made anew each time the
// frame is made, and fills it. (A Repeater of one makes it rather than a Loader: Qt 6.4's Loader does not
// make a component bound to the file it is written in.)
Item {
    id: frame
    property Component content

    objectName: "confirmed-history-page"

    FocusScope {
        anchors.fill: parent
        focus: true
        Repeater {
            model: 1
            delegate: frame.content
        }
    }
}
