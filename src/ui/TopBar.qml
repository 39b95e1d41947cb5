import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// The bar at the top of a page: an optional leading button, the title, and the actions at its end.
ToolBar {
    id: bar
    property string title
    property alias leading: leadingSlot.data
    // A flat bar takes the page's colour and has no line below.
    property bool flat: false
    default property alias actions: actionSlot.data
    // During a test session the TEST ribbon covers the top end corner; the actions move clear of it.
    // The window is read untyped: the shared controls know the application's window only by its `app`.
    readonly property var appWindow: ApplicationWindow.window
    readonly property bool ribbonShown: appWindow !== null && appWindow.app !== undefined
                                        && appWindow.app.bannerText.length > 0

    Material.background: Theme.surface
    Material.foreground: Theme.primary
    Material.elevation: 0
    implicitHeight: 60

    background: Rectangle {
        color: bar.flat ? Theme.pageBackground : Theme.surface
        Rectangle {
            visible: !bar.flat
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.cardOutline
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: leadingSlot.children.length > 0 ? 4 : 20
        anchors.rightMargin: bar.ribbonShown ? 64 : 8
        spacing: 4
        Row {
            id: leadingSlot
            Layout.alignment: Qt.AlignVCenter
        }
        Label {
            objectName: "top-bar-title"
            text: bar.title
            elide: Text.ElideRight
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Theme.primary
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
        }
        Row {
            id: actionSlot
            spacing: 4
            Layout.alignment: Qt.AlignVCenter
        }
    }
}
