pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// The partner shell: the menu (beside the page on wide windows, in a drawer on narrow ones), the top bar
// and the current page; screens pushed by the shell or its pages open on top. The back arrow of a pushed
// screen, Escape and the mouse's back button pop it.
StackView {
    id: view
    objectName: "partner-shell-view"
    required property App app
    // The shell's state, for the window's status line and its new sign-in.
    readonly property PartnerShell shell: screen
    focus: true

    PartnerShell {
        id: screen
        objectName: "partner-shell"
        app: view.app
        width: view.width
        onDrawerCloseRequested: drawer.close()
        onPushRequested: (source, properties, owned) => {
            const item = view.push(source, properties)
            screen.adopt(item, owned)
            if (item)
                item.forceActiveFocus()
        }
        onPopRequested: view.pop()
    }
    onDepthChanged: screen.setDepth(Math.max(0, depth - 1))

    // The menu is as wide as its longest entry needs (within sane bounds); an entry longer still takes two
    // lines rather than be cut.
    FontMetrics {
        id: entryMetrics
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }
    readonly property real menuWidth: {
        let longest = 0
        for (const entry of screen.menu) {
            if (entry.kind !== "heading")
                longest = Math.max(longest, entryMetrics.advanceWidth(entry.text))
        }
        // Left padding, icon, gap, the text, the selection's inset and a little air.
        return Math.round(Math.min(320, Math.max(Theme.menuWidth, 20 + 22 + 14 + longest + 16 + 12)))
    }

    Keys.onEscapePressed: event => {
        event.accepted = view.depth > 1
        if (event.accepted)
            screen.pop()
    }
    Connections {
        target: view.app
        function onBackRequested() { screen.pop() }
    }

    // The menu: the name on top, then the headings and entries of the shell's menu.
    component Menu: Rectangle {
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
            header: Qt.createComponent("../ui/ListSlot.qml", Component.PreferSynchronous, menuList)
            footer: Qt.createComponent("../ui/ListSlot.qml", Component.PreferSynchronous, menuList)
            // An entry is a heading or an item of the menu, made after its kind.
            delegate: Item {
                id: menuRow
                required property var modelData
                width: menuList.width
                height: childrenRect.height
                Repeater {
                    model: [menuRow.modelData]
                    delegate: menuRow.modelData.kind === "heading" ? headingDelegate : entryDelegate
                }
            }

            Item {
                parent: menuList.headerItem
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
            Item {
                parent: menuList.footerItem
                width: 1
                height: 12
            }
        }
    }

    Component {
        id: headingDelegate
        Label {
            required property var modelData
            readonly property var entry: modelData
            objectName: entry.identity
            width: parent ? parent.width : 0
            text: entry.text
            wrapMode: Text.WordWrap
            rightPadding: 12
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
            required property var modelData
            readonly property var entry: modelData
            readonly property bool selected: entry.number === screen.page
            objectName: entry.identity
            width: parent ? parent.width : 0
            text: entry.text // drawn by contentItem; named for screen readers
            ToolTip.text: entry.tip || ""
            ToolTip.visible: hovered && ToolTip.text.length > 0
            ToolTip.delay: 600
            height: Math.max(44, implicitContentHeight + 12)
            leftPadding: 20
            highlighted: selected
            background: Rectangle {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                radius: Theme.radius
                color: entryItem.selected ? Theme.menuSelected
                     : entryItem.hovered ? Theme.menuHover : "transparent"
                Behavior on color { ColorAnimation { duration: Theme.colourAnimation } }
            }
            contentItem: RowLayout {
                spacing: 14
                Icon {
                    name: entryItem.entry.icon
                    color: "white"
                    size: 22
                }
                Label {
                    objectName: "partner-menu-text"
                    text: entryItem.entry.text
                    color: "white"
                    font.pixelSize: 14
                    font.weight: entryItem.selected ? Font.DemiBold : Font.Normal
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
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
        // Ctrl+1 ... Ctrl+9 open the menu's pages in order, F1 the help; only while the page itself is shown
        // (a pushed screen, a form or a detail, keeps the keyboard until it goes back).
        Repeater {
            model: 9
            delegate: Item {
                id: slot
                required property int index
                Shortcut {
                    sequence: "Ctrl+" + (slot.index + 1)
                    enabled: screen.depth === 0
                    onActivated: screen.openByShortcut(slot.index + 1)
                }
            }
        }
        Shortcut {
            sequence: screen.helpShortcut
            enabled: screen.depth === 0
            onActivated: screen.openHelp()
        }

        // The menus are made while they are shown (Repeaters of one rather than Loaders: Qt 6.4's Loader does
        // not make components bound to their file).
        Repeater {
            model: screen.wide ? 1 : 0
            delegate: Menu {
                width: view.menuWidth
                height: parent ? parent.height : 0
            }
        }

        Drawer {
            id: drawer
            objectName: "partner-drawer"
            width: Math.min(view.width - 40, view.menuWidth + 60)
            height: view.height
            interactive: !screen.wide
            modal: true
            background: Rectangle { color: Theme.menuBackground }
            Repeater {
                model: screen.wide ? 0 : 1
                delegate: Menu {
                    anchors.fill: parent
                }
            }
        }

        Page {
            anchors.fill: parent
            anchors.leftMargin: screen.wide ? view.menuWidth : 0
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

            // The current page: its view from the shell's table, or the empty page while it is not built.
            // A new identity starts the page afresh.
            Loader {
                id: pageLoader
                anchors.fill: parent
                focus: true
                property string identity: screen.pageIdentity
                // The identity now loaded: the first page's identity arrives both as a change and on
                // completion, and is loaded once.
                property string loadedIdentity
                function load() {
                    if (identity === loadedIdentity)
                        return
                    loadedIdentity = identity
                    const source = String(screen.pageSource)
                    if (source.length === 0)
                        setSource("ShellEmptyPage.qml", { shell: screen, drawer: drawer })
                    else
                        setSource(source, Object.assign({ shell: screen }, screen.pageSetup))
                }
                onIdentityChanged: load()
                Component.onCompleted: load()
                onLoaded: {
                    item.objectName = identity
                    screen.pageMade(item)
                }
            }
        }
    }
}
