pragma Singleton
import QtQuick

// The colours of the freight theme.
QtObject {
    readonly property color seed: "#078B8D"
    readonly property color primary: "#123F66"
    readonly property color secondary: "#078B8D"
    readonly property color surface: "#FFFFFF"
    readonly property color pageBackground: "#F1F6F9"
    readonly property color fieldOutline: "#C8D9E5"
    readonly property color fieldLabel: "#60788E"
    readonly property color menuBackground: "#123F66"
    readonly property color menuSelected: "#087E9A"
    readonly property int radius: 8
    readonly property int buttonHeight: 44
    readonly property int colourAnimation: 200
}
