pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// The transports of a period: the period view (date buttons and the filter panel) or the month view (a
// month calendar), above the table (700 wide or more) or the cards. Its owner makes and configures the
// screen and embeds this view; `active` tells whether the view is the one on screen (its keys act only
// then).
Item {
    id: view
    required property TransportHistoryPage screen
    property bool active: true
    readonly property var texts: screen.texts
    readonly property var tableTexts: screen.table.texts
    // A control of the owner's at the start of the filters' line on a wide window (its item sets
    // Layout.row 0 and Layout.column 0); the owner shows it elsewhere when the filters do not fit one line.
    property Component lead: null
    readonly property bool filtersInOneLine: width >= 932
    readonly property bool keysOn: active && visible

    objectName: "transport-history"

    Shortcut {
        sequence: "F5"
        enabled: view.keysOn
        onActivated: view.screen.reload()
    }

    BusyIndicator {
        objectName: "history-progress"
        anchors.centerIn: parent
        running: view.screen.loadState === Loading.Pending
        visible: running
    }

    ColumnLayout {
        objectName: "history-failure"
        anchors.centerIn: parent
        visible: view.screen.loadState === Loading.Failed
        spacing: 8
        Label {
            objectName: "history-read-error"
            Layout.alignment: Qt.AlignHCenter
            text: view.texts.readError
            color: Theme.textSecondary
            font.pixelSize: 16
        }
        Button {
            objectName: "history-retry"
            Layout.alignment: Qt.AlignHCenter
            flat: true
            text: view.texts.retry
            Accessible.name: text
            onClicked: view.screen.reload()
        }
    }

    // The layout of the loaded list, made with the first rows read and kept, hidden, while a later read
    // runs or after it failed: a reload does not build the filters and the table again (Repeaters of one
    // rather than a Loader: Qt 6.4's Loader does not make components bound to their file).
    FocusScope {
        id: content
        anchors.fill: parent
        readonly property bool loaded: view.screen.loadState === Loading.Loaded
        property bool made: loaded
        visible: loaded
        onLoadedChanged: if (loaded) made = true
        Repeater {
            model: content.made && !view.screen.monthView ? 1 : 0
            delegate: periodLayout
        }
        Repeater {
            model: content.made && view.screen.monthView ? 1 : 0
            delegate: monthLayout
        }
    }

    DateDialog {
        id: dateDialog
        // What the answer sets: "start", "end" or "month" (the small month layout's day).
        property string target
        minimumDate: "2000-01-01"
        maximumDate: "2100-01-01"
        language: view.screen.language
        localeName: view.screen.localeName
        onPicked: date => {
            if (target === "month")
                view.screen.pickMonthDay(date)
            else
                view.screen.pick(target === "start", date)
        }
        function ask(what, initial) {
            target = what
            openOn(initial)
        }
    }

    // ---- period view ----
    Component {
        id: periodLayout
        ColumnLayout {
            anchors.fill: parent
            spacing: 12

            // Find goes to the search field (the month view has none), while the rows are shown.
            Shortcut {
                sequence: "Ctrl+F"
                enabled: view.keysOn && content.loaded
                onActivated: searchField.forceActiveFocus()
            }

            Card {
                id: filters
                objectName: "history-filters"
                // On a wide window the filters fold into one line above the table: the period, the search
                // and its buttons; "more filters" shows the number, the document and the state under it.
                readonly property bool oneLine: view.filtersInOneLine
                // The columns the owner's control takes first in the line.
                readonly property int lead: oneLine && view.lead !== null ? 1 : 0
                property bool expanded: false
                readonly property bool folded: oneLine && !expanded
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: oneLine ? 12 : 16
                padding: oneLine ? 8 : 12

                GridLayout {
                    width: parent.width
                    columns: filters.oneLine ? filters.lead + 7 : 2
                    columnSpacing: 12
                    rowSpacing: filters.oneLine ? 8 : 12

                    AppButton {
                        objectName: "history-start"
                        outlined: true
                        Layout.row: 0
                        Layout.column: filters.lead
                        Layout.fillWidth: !filters.oneLine
                        Layout.preferredWidth: filters.oneLine ? implicitWidth : 1
                        implicitHeight: 56
                        text: view.texts.start + "\n" + view.screen.firstDay
                        Accessible.name: view.texts.start + " " + view.screen.firstDay
                        onClicked: dateDialog.ask("start", view.screen.firstDay)
                    }
                    AppButton {
                        objectName: "history-end"
                        outlined: true
                        Layout.row: 0
                        Layout.column: filters.lead + 1
                        Layout.fillWidth: !filters.oneLine
                        Layout.preferredWidth: filters.oneLine ? implicitWidth : 1
                        implicitHeight: 56
                        text: view.texts.end + "\n" + view.screen.lastDay
                        Accessible.name: view.texts.end + " " + view.screen.lastDay
                        onClicked: dateDialog.ask("end", view.screen.lastDay)
                    }
                    OutlinedField {
                        objectName: "history-os"
                        visible: !filters.folded
                        Layout.row: 1
                        Layout.column: filters.lead
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: "OS"
                        Accessible.name: label
                        text: view.screen.numberText
                        onTextEdited: view.screen.numberText = text
                        onAccepted: view.screen.search()
                    }
                    OutlinedField {
                        objectName: "history-guide"
                        visible: !filters.folded
                        Layout.row: 1
                        Layout.column: filters.lead + 1
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: view.texts.guide
                        Accessible.name: label
                        text: view.screen.documentText
                        onTextEdited: view.screen.documentText = text
                        onAccepted: view.screen.search()
                    }
                    ChoiceField {
                        objectName: view.screen.statusIdentity
                        visible: !filters.folded
                        Layout.row: filters.oneLine ? 1 : 2
                        Layout.column: filters.oneLine ? filters.lead + 2 : 0
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: view.texts.status
                        model: view.screen.statusTexts
                        currentIndex: view.screen.statusIndex
                        onActivated: index => view.screen.chooseStatus(index)
                    }
                    OutlinedField {
                        id: searchField
                        objectName: "history-search"
                        Layout.row: filters.oneLine ? 0 : 2
                        Layout.column: filters.oneLine ? filters.lead + 2 : 1
                        Layout.fillWidth: true
                        Layout.preferredWidth: filters.oneLine ? 2 : 1
                        label: view.texts.search
                        leadingIcon: "search"
                        Accessible.name: label
                        text: view.screen.searchText
                        onTextEdited: view.screen.searchText = text
                        onAccepted: view.screen.search()
                    }
                    RowLayout {
                        Layout.row: filters.oneLine ? 0 : 3
                        Layout.column: filters.oneLine ? filters.lead + 3 : 1
                        Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                        spacing: 8
                        Button {
                            objectName: "history-clear"
                            flat: true
                            text: view.texts.clear
                            Accessible.name: text
                            onClicked: view.screen.clear()
                        }
                        AppButton {
                            objectName: "history-search-button"
                            text: view.texts.search
                            Accessible.name: text
                            onClicked: {
                                forceActiveFocus()
                                view.screen.search()
                            }
                        }
                    }
                    Repeater {
                        model: filters.lead
                        delegate: view.lead
                    }
                    IconButton {
                        objectName: "history-more-filters"
                        visible: filters.oneLine
                        Layout.row: 0
                        Layout.column: filters.lead + 4
                        iconName: filters.expanded ? "unfold_less" : "unfold_more"
                        tip: view.tableTexts.moreFilters
                        checkable: true
                        checked: filters.expanded
                        Accessible.checkable: true
                        Accessible.checked: checked
                        onClicked: filters.expanded = !filters.expanded
                    }
                    IconButton {
                        objectName: "history-density"
                        visible: filters.oneLine
                        Layout.row: 0
                        Layout.column: filters.lead + 5
                        iconName: view.screen.table.compact ? "view_agenda" : "view_headline"
                        tip: view.screen.table.compact ? view.tableTexts.comfortable
                                                       : view.tableTexts.compact
                        onClicked: view.screen.table.compact = !view.screen.table.compact
                    }
                    // Last in the line on a wide window, beside the buttons below the fields on a narrow one.
                    ExportButton {
                        Layout.row: filters.oneLine ? 0 : 3
                        Layout.column: filters.oneLine ? filters.lead + 6 : 0
                        Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
                        name: "history"
                        table: view.screen.table
                        keysOn: view.keysOn
                    }
                }
            }

            TransportRowList {
                Layout.fillWidth: true
                Layout.fillHeight: true
                screen: view.screen
            }
        }
    }

    // ---- month view ----
    Component {
        id: monthLayout
        Item {
            id: month
            anchors.fill: parent
            readonly property bool beside: width >= 780
            readonly property bool above: !beside && height >= 520

            Card {
                id: calendarCard
                objectName: "history-calendar-card"
                visible: month.beside || month.above
                x: 16
                y: 16
                width: month.beside ? 320 : month.width - 32
                height: month.beside ? Math.min(implicitHeight, month.height - 32) : 400
                padding: 8
                MonthCalendar {
                    objectName: "history-calendar"
                    anchors.fill: parent
                    year: view.screen.calendarYear
                    month: view.screen.calendarMonth
                    selectedDate: view.screen.selectedDay
                    markedDates: view.screen.markedDates
                    localeName: view.screen.localeName
                    minimumDate: "2000-01-01"
                    maximumDate: "2100-01-01"
                    onMonthMoved: (year, month) => view.screen.showMonth(year, month)
                    onDayChosen: date => view.screen.selectDay(date)
                }
            }

            ColumnLayout {
                x: month.beside ? calendarCard.width + 32 : 0
                y: month.beside ? 0 : (month.above ? calendarCard.height + 16 : 0)
                width: month.width - x
                height: month.height - y
                spacing: 4

                AppButton {
                    objectName: "history-month-button"
                    visible: !month.beside && !month.above
                    outlined: true
                    iconName: "calendar_today"
                    Layout.leftMargin: 16
                    Layout.topMargin: 16
                    text: view.screen.rangeText
                    Accessible.name: text
                    onClicked: dateDialog.ask("month", view.screen.selectedDay.length > 0
                                              ? view.screen.selectedDay : view.screen.firstDay)
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.topMargin: month.beside ? 16 : 0
                    Label {
                        objectName: "history-period"
                        Layout.fillWidth: true
                        text: view.screen.periodText
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        color: Theme.textPrimary
                        elide: Text.ElideRight
                    }
                    Button {
                        objectName: "history-all"
                        flat: true
                        text: view.texts.all
                        Accessible.name: text
                        onClicked: view.screen.clearDay()
                    }
                    IconButton {
                        objectName: "history-density"
                        visible: month.width - (month.beside ? calendarCard.width + 32 : 0) >= 700
                        iconName: view.screen.table.compact ? "view_agenda" : "view_headline"
                        tip: view.screen.table.compact ? view.tableTexts.comfortable
                                                       : view.tableTexts.compact
                        onClicked: view.screen.table.compact = !view.screen.table.compact
                    }
                    ExportButton {
                        name: "history"
                        table: view.screen.table
                        keysOn: view.keysOn
                    }
                }
                TransportRowList {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    screen: view.screen
                }
            }
        }
    }
}
