import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Balimor

// A page that is not built yet: its title and nothing else. With ownHeader it carries its own top bar
// (for pages shown without the shell's or on top of it), with a menu or a back button.
Page {
    id: page
    property string heading
    property bool ownHeader: false
    property bool menuButton: false
    property bool backButton: false
    property string leadingName // objectName of the menu or back button
    // The window is read untyped: the shared controls know the application's window only by its `app`.
    readonly property var appWindow: ApplicationWindow.window
    readonly property string language: appWindow && appWindow.app ? appWindow.app.localeTag : ""
    signal menuRequested()
    signal backRequested()

    title: heading
    background: Rectangle { color: Theme.pageBackground }
    header: ownHeader ? ownBar : null

    TopBar {
        id: ownBar
        visible: page.ownHeader
        title: page.heading
        leading: IconButton {
            objectName: page.leadingName
            visible: page.menuButton || page.backButton
            iconName: page.backButton ? "arrow_back" : "menu"
            tip: page.backButton ? NavigationTexts.back(page.language) : NavigationTexts.menu(page.language)
            onClicked: page.backButton ? page.backRequested() : page.menuRequested()
        }
    }
}
