pragma Singleton
import QtQuick

// The colours and measures of the freight theme, shared by every view.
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
    readonly property color menuHeading: "#9FB8CF"
    readonly property color errorText: "#B3261E"
    readonly property color textPrimary: "#1B2733"
    readonly property color textSecondary: "#52667A"
    readonly property color cardOutline: "#DCE6EE"
    readonly property color snackBackground: "#2B3A47"
    readonly property color bannerBackground: "#B71C1C"
    readonly property int radius: 8
    readonly property int cardRadius: 12
    readonly property int buttonHeight: 44
    readonly property int colourAnimation: 200
    readonly property int menuWidth: 220
    readonly property string iconFont: "Material Icons"
}
