pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Balimor

// The window: the login screen while signed out, the partner shell while signed in, and the TEST banner
// over either during a test session.
ApplicationWindow {
    id: window
    objectName: "balimor-window"
    readonly property App app: root

    width: 1280
    height: 800
    minimumWidth: 360
    minimumHeight: 480
    // Shown by the program once its stored size and position are applied (window_placement.h).
    title: "Balimor"

    Material.theme: Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.secondary
    Material.background: Theme.pageBackground
    Material.foreground: Theme.textPrimary
    color: Theme.pageBackground
    Behavior on color { ColorAnimation { duration: Theme.colourAnimation } }

    App {
        id: root
        objectName: "app"
    }
    // The window's locale, which Qt's own controls follow, is the application's.
    Binding {
        target: window
        property: "locale"
        value: Qt.locale(root.localeName)
    }

    // A new login screen for every login identity (the address and the test attempt): its state starts
    // afresh, and a test start signs in on the new one.
    // The screen is made from its file by a Loader, whose going takes the screen's bindings along at once.
    Repeater {
        model: root.signedIn ? [] : [root.loginIdentity]
        delegate: Loader {
            width: window.contentItem.width
            height: window.contentItem.height
            Component.onCompleted: setSource("LoginView.qml", { app: root })
        }
    }

    // The partner shell while signed in. The Loader makes it from its file (Qt 6.4's Loader does not make
    // components bound to the file they are written in).
    Loader {
        id: shellLoader
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: statusSlot.top
        active: root.signedIn
        Component.onCompleted: setSource("PartnerShellView.qml", { app: root })
        // The shell's state once it is made (null while signed out).
        readonly property PartnerShell shell: item ? (item as PartnerShellView).shell : null
    }

    // The status line under everything the shell shows, pushed screens included; with it the notice of a
    // session the service ended and the dialog that signs in again. Made with the shell, gone with it, and
    // made from its file, so that the login screen's start does not wait for it.
    Item {
        id: statusSlot
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: childrenRect.height
        Repeater {
            model: shellLoader.shell ? [shellLoader.shell] : []
            delegate: Loader {
                required property PartnerShell modelData
                width: statusSlot.width
                Component.onCompleted: setSource("ShellStatusFrame.qml", { shell: modelData })
            }
        }
    }

    // Ctrl+Q closes the window as its close button does (its size and place are kept).
    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: window.close()
    }

    // The window's one notification: it outlives page switches and pops. Made on the first notification.
    property var snackBar: null
    function notify(text: string) {
        if (!snackBar)
            snackBar = Qt.createComponent("../ui/SnackBar.qml").createObject(window)
        snackBar.show(text)
    }
    Connections {
        target: root
        function onNotified(text) { window.notify(text) }
    }

    CornerBanner {
        objectName: "test-banner"
        parent: window.contentItem
        text: root.bannerText
    }
}
