pragma Singleton
import QtQuick

// The colours and measures of the freight theme, shared by every view.
QtObject {
    readonly property color seed: "#078B8D"
    readonly property color primary: "#123F66"
    readonly property color secondary: "#078B8D"
    // The ring around the control that has keyboard focus.
    readonly property color focusRing: "#078B8D"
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
    // Figures and states: completed freight and registered requests, and the warning of a failed read.
    readonly property color completed: "#2E7D32"
    readonly property color registered: "#1E7D32"
    readonly property color warning: "#8A4B00"
    // Hover and selection shades: the menu's entries, the home page's boxes, the rows of the lists.
    readonly property color menuHover: "#1AFFFFFF"
    readonly property color boxHover: "#EAF2F7"
    readonly property color rowCurrent: "#E3EEF5"
    readonly property color rowHover: "#F5F9FB"
    // The primary colour at 12 %: the pressed and hovered shade on light ground; and white at 20 % on the
    // primary colour.
    readonly property color primaryShade: "#1F123F66"
    readonly property color rippleOnPrimary: "#33FFFFFF"
    // Controls that are off.
    readonly property color disabledText: "#8A9AA8"
    readonly property color disabledFill: "#D5DEE6"
    readonly property color disabledOutline: "#E1E8EE"
    readonly property color disabledDay: "#A0AEBB"
    // The band between the ends of a chosen period in the month grid.
    readonly property color rangeBand: "#D3ECEC"

    // The light ground of a chip tinted with colour.
    function chipBackground(colour: color): color {
        return Qt.rgba(colour.r, colour.g, colour.b, 0.12)
    }
    readonly property int radius: 8
    readonly property int cardRadius: 12
    readonly property int buttonHeight: 44
    readonly property int colourAnimation: 200
    readonly property int menuWidth: 220
    readonly property string iconFont: "Material Icons"

    // The code points of the icons the screens use, by their names in the icon font.
    readonly property var iconCodes: ({
        "home": 0xe88a, "local_shipping": 0xe558, "add_circle_outline": 0xe148, "description": 0xe873,
        "calendar_month": 0xebcc, "history": 0xe889, "settings": 0xe8b8, "account_balance_wallet": 0xe850,
        "receipt_long": 0xef6e, "help_outline": 0xe8fd, "playlist_add_check": 0xe065, "logout": 0xe9ba,
        "person_outline": 0xe7ff, "lock_outline": 0xe899, "visibility": 0xe8f4, "visibility_off": 0xe8f5,
        "fingerprint": 0xe90d, "contact_page": 0xf22e, "chevron_right": 0xe5cc, "language": 0xe894,
        "login": 0xea77, "system_update": 0xe62a, "menu": 0xe5d2, "close": 0xe5cd, "arrow_back": 0xe5c4,
        "check": 0xe5ca, "error_outline": 0xe001, "search": 0xe8b6, "refresh": 0xe5d5, "edit": 0xe3c9,
        "delete": 0xe872, "delete_outline": 0xe92e, "event": 0xe878, "calendar_today": 0xe935,
        "date_range": 0xe916, "today": 0xe8df, "receipt": 0xe8b0, "attach_file": 0xe226, "print": 0xe8ad,
        "fact_check": 0xf0c5, "filter_list": 0xe152, "filter_alt": 0xef4f, "expand_more": 0xe5cf,
        "expand_less": 0xe5ce, "chevron_left": 0xe5cb, "first_page": 0xe5dc, "last_page": 0xe5dd,
        "keyboard_double_arrow_left": 0xeac3, "keyboard_double_arrow_right": 0xeac9, "place": 0xe55f,
        "location_on": 0xe0c8, "arrow_forward": 0xe5c8, "person": 0xe7fd, "phone": 0xe0cd, "email": 0xe0be,
        "mail_outline": 0xe0e1, "business": 0xe0af, "info": 0xe88e, "warning": 0xe002, "clear": 0xe14c,
        "add": 0xe145, "cloud_off": 0xe2c1, "schedule": 0xe8b5, "check_circle": 0xe86c, "cancel": 0xe5c9,
        "error": 0xe000, "inventory_2": 0xe1a1, "send": 0xe163, "save": 0xe161, "open_in_new": 0xe89e,
        "more_vert": 0xe5d4, "tune": 0xe429, "hourglass_empty": 0xe88b, "pending": 0xef64, "done_all": 0xe877,
        "badge": 0xea67, "contact_phone": 0xe0cf, "euro": 0xea15, "payments": 0xef63, "edit_note": 0xe745,
        "sync": 0xe627, "update": 0xe923, "event_note": 0xe616, "flag": 0xe153, "scale": 0xeb5f,
        "picture_as_pdf": 0xe415, "download": 0xf090, "arrow_drop_down": 0xe5c5, "call": 0xe0b0,
        "alternate_email": 0xe0e6, "home_work": 0xea09, "apartment": 0xea40, "task_alt": 0xe2e6, "block": 0xe14b,
        "edit_calendar": 0xe742, "format_list_bulleted": 0xe241, "view_list": 0xe8ef, "search_off": 0xea76,
        "inbox": 0xe156, "arrow_right_alt": 0xe941, "local_offer": 0xe54e, "straighten": 0xe41c, "tag": 0xe9ef,
        "arrow_drop_up": 0xe5c7, "arrow_upward": 0xe5d8, "arrow_downward": 0xe5db, "view_headline": 0xe8ee,
        "view_agenda": 0xe8e9, "unfold_more": 0xe5d7, "unfold_less": 0xe5d6, "save_alt": 0xe171
    })
}
