import QtQuick
import QtQuick.Controls
import Balimor

// The shell's page that is not built yet: the empty page under the shell's title, with its own bar when
// the shell shows none, and the menu button on narrow windows.
EmptyPage {
    required property PartnerShell shell
    required property Drawer drawer

    heading: shell.title
    ownHeader: !shell.topBar
    menuButton: !shell.wide
    onMenuRequested: drawer.open()
}
