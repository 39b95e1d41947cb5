import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// The partner shell: the menu (beside the page on wide windows, in a drawer on narrow ones), the top bar
// and the current page; settings and help open on top.
StackView {
    id: view
    objectName: "partner-shell-view"
    required property App app

    PartnerShell {
        id: screen
        objectName: "partner-shell"
        app: view.app
        width: view.width
        onDrawerCloseRequested: drawer.close()
        onSettingsRequested: withSession => view.push(settingsPage, { withSession: withSession,
                                                                    language: withSession ? screen.language : "" })
        onHelpRequested: view.push(helpPage)
    }

    Component {
        id: menuComponent
        Rectangle {
            color: Theme.menuBackground
            Behavior on color { ColorAnimation { duration: Theme.colourAnimation } }

            ListView {
                id: menuList
                objectName: "partner-menu-list"
                anchors.fill: parent
                clip: true
                model: screen.menu
                boundsBehavior: Flickable.StopAtBounds
                ScrollIndicator.vertical: ScrollIndicator { }
                header: Item {
                    width: menuList.width
                    height: 76
                    Label {
                        text: "Balimor"
                        color: "white"
                        font.pointSize: 20
                        font.bold: true
                        anchors.left: parent.left
                        anchors.leftMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                footer: Item { width: 1; height: 12 }
                delegate: Loader {
                    required property var modelData
                    width: menuList.width
                    sourceComponent: modelData.kind === "heading" ? headingDelegate : entryDelegate
                    onLoaded: {
                        item.entry = modelData
                        item.objectName = modelData.identity
                    }
                }
            }
        }
    }

    Component {
        id: headingDelegate
        Label {
            property var entry
            text: entry ? entry.text : ""
            color: Theme.menuHeading
            font.pointSize: 11
            font.bold: true
            font.letterSpacing: 0.8
            leftPadding: 20
            topPadding: 18
            bottomPadding: 6
        }
    }

    Component {
        id: entryDelegate
        ItemDelegate {
            id: entryItem
            property var entry
            readonly property bool selected: entry && entry.number === screen.page
            text: entry ? entry.text : "" // drawn by contentItem; named for screen readers
            height: 44
            leftPadding: 20
            highlighted: selected
            background: Rectangle {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                radius: Theme.radius
                color: entryItem.selected ? Theme.menuSelected
                     : entryItem.hovered ? "#1AFFFFFF" : "transparent"
                Behavior on color { ColorAnimation { duration: Theme.colourAnimation } }
            }
            contentItem: RowLayout {
                spacing: 14
                Icon {
                    name: entryItem.entry ? entryItem.entry.icon : ""
                    color: "white"
                    size: 22
                }
                Label {
                    text: entryItem.entry ? entryItem.entry.text : ""
                    color: "white"
                    font.pixelSize: 14
                    font.weight: entryItem.selected ? Font.DemiBold : Font.Normal
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
            onClicked: {
                if (entry.kind === "logout")
                    screen.signOut()
                else
                    screen.choose(entry.number)
            }
        }
    }

    initialItem: Item {
        Loader {
            id: permanentMenu
            active: screen.wide
            width: Theme.menuWidth
            height: parent.height
            sourceComponent: menuComponent
        }

        Drawer {
            id: drawer
            objectName: "partner-drawer"
            width: Theme.menuWidth + 60
            height: view.height
            interactive: !screen.wide
            modal: true
            background: Rectangle { color: Theme.menuBackground }
            Loader {
                anchors.fill: parent
                active: !screen.wide
                sourceComponent: menuComponent
            }
        }

        Page {
            anchors.fill: parent
            anchors.leftMargin: screen.wide ? Theme.menuWidth : 0
            background: Rectangle { color: Theme.pageBackground }

            header: TopBar {
                objectName: "partner-top-bar"
                visible: screen.topBar
                height: visible ? implicitHeight : 0
                title: screen.title
                leading: IconButton {
                    objectName: "partner-menu-button"
                    visible: !screen.wide
                    iconName: "menu"
                    tip: NavigationTexts.menu(screen.language)
                    onClicked: drawer.open()
                }
                IconButton {
                    objectName: "partner-settings"
                    iconName: "settings"
                    tip: screen.settingsTooltip
                    onClicked: screen.openSettingsFromTopBar()
                }
            }

            // The pages come with their own issues; until then each shows its title only.
            Loader {
                id: pageLoader
                anchors.fill: parent
                property string identity: screen.pageIdentity
                onIdentityChanged: {
                    active = false
                    active = true
                }
                sourceComponent: EmptyPage {
                    objectName: screen.pageIdentity
                    heading: screen.title
                    ownHeader: !screen.topBar
                    menuButton: !screen.wide
                    onMenuRequested: drawer.open()
                }
            }
        }
    }

    Component {
        id: settingsPage
        SettingsView {
            app: view.app
            onClosed: view.pop()
        }
    }

    Component {
        id: helpPage
        Page {
            objectName: "help-view"
            background: Rectangle { color: Theme.pageBackground }
            header: TopBar {
                title: screen.helpTitle
                leading: IconButton {
                    objectName: "help-back"
                    iconName: "arrow_back"
                    tip: NavigationTexts.back(screen.language)
                    onClicked: view.pop()
                }
            }
        }
    }
}
