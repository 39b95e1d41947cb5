import QtQuick
import Balimor

// An outline icon of the Material icon font, named as in the font's own list.
Text {
    id: icon
    property string name
    property int size: 24

    readonly property var codepoints: ({
        "home": 0xe88a, "local_shipping": 0xe558, "add_circle_outline": 0xe148, "description": 0xe873,
        "calendar_month": 0xebcc, "history": 0xe889, "settings": 0xe8b8, "account_balance_wallet": 0xe850,
        "receipt_long": 0xef6e, "help_outline": 0xe8fd, "playlist_add_check": 0xe065, "logout": 0xe9ba,
        "person_outline": 0xe7ff, "lock_outline": 0xe899, "visibility": 0xe8f4, "visibility_off": 0xe8f5,
        "fingerprint": 0xe90d, "contact_page": 0xf22e, "chevron_right": 0xe5cc, "language": 0xe894,
        "login": 0xea77, "system_update": 0xe62a, "menu": 0xe5d2, "close": 0xe5cd, "arrow_back": 0xe5c4,
        "check": 0xe5ca, "error_outline": 0xe001,
        "chevron_left": 0xe5cb, "arrow_drop_down": 0xe5c5, "arrow_drop_up": 0xe5c7
    })

    text: codepoints[name] !== undefined ? String.fromCharCode(codepoints[name]) : ""
    font.family: Theme.iconFont
    font.pixelSize: size
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    color: Theme.primary
}
