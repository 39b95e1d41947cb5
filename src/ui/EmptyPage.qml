import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Balimor

// A page that is not built yet: its title and nothing else. With ownHeader it carries its own top bar
// (for pages shown without the shell's), with an optional menu button.
Page {
    id: page
    property string heading
    property bool ownHeader: false
    property bool menuButton: false
    signal menuRequested()

    title: heading
    background: Rectangle { color: Theme.pageBackground }
    header: ownHeader ? ownBar : null

    TopBar {
        id: ownBar
        visible: page.ownHeader
        title: page.heading
        leading: IconButton {
            visible: page.menuButton
            iconName: "menu"
            onClicked: page.menuRequested()
        }
    }
}
