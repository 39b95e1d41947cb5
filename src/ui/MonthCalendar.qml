import QtQuick
import QtQuick.Controls
import Balimor

// An inline month calendar. year and month (1..12) show a month; the user's moves (arrows, keys, the
// year list) show another and report it with monthMoved, and a chosen day is reported with dayChosen.
// Both are shown at once; the owner's year, month and selectedDate are only read when they change.
Control {
    id: calendar
    property int year: panel.grid.year
    property int month: panel.grid.month
    property string selectedDate: ""
    property var markedDates: []
    // The locale of the month and day names; empty for the application's.
    property string localeName
    property string minimumDate: "1900-01-01"
    property string maximumDate: "2100-01-01"
    readonly property MonthGridModel grid: panel.grid

    signal monthMoved(int year, int month)
    signal dayChosen(string date)

    objectName: "month-calendar"
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Table
    Accessible.name: grid.title
    // Focus given to the calendar goes to its days, where the keys act.
    onActiveFocusChanged: {
        if (activeFocus)
            panel.showDays()
    }
    padding: 8
    implicitWidth: panel.implicitWidth + leftPadding + rightPadding
    implicitHeight: panel.implicitHeight + topPadding + bottomPadding

    // An owner sets year and month one after the other: the grid follows once both are set.
    function showGivenMonth() {
        if (year !== grid.year || month !== grid.month)
            grid.showMonth(year, month)
    }
    onYearChanged: givenMonthTimer.restart()
    onMonthChanged: givenMonthTimer.restart()
    Timer {
        id: givenMonthTimer
        interval: 0
        onTriggered: calendar.showGivenMonth()
    }
    onSelectedDateChanged: grid.selectedDate = selectedDate
    Component.onCompleted: {
        showGivenMonth()
        grid.selectedDate = selectedDate
    }

    Connections {
        target: calendar.grid
        function onMonthMoved(year, month) {
            calendar.monthMoved(year, month)
        }
        function onChosen(date) {
            calendar.dayChosen(date)
        }
    }

    // The grid stands in the padded area (a child of the calendar rather than its content item, so that it
    // is there, with its name, from the start).
    MonthGridPanel {
        id: panel
        x: calendar.leftPadding
        y: calendar.topPadding
        width: calendar.availableWidth
        height: calendar.availableHeight
        focus: true
        localeName: calendar.localeName
        minimumDate: calendar.minimumDate
        maximumDate: calendar.maximumDate
        markedDates: calendar.markedDates
    }
}
