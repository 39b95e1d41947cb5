pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// The drawing of a month grid, shared by the date dialogs and the month calendar: the month title (a
// button that opens the list of years), arrows to the previous and next month, the day names and the
// days; or, while the year list is open, the years of the bounds. The rules are the model's.
FocusScope {
    id: panel
    readonly property MonthGridModel grid: model
    property alias localeName: model.localeName
    property alias language: model.language
    property alias minimumDate: model.minimumDate
    property alias maximumDate: model.maximumDate
    property alias markedDates: model.markedDates
    readonly property bool yearsShown: yearList.visible
    // Cell sizes follow the given width and height, within sane bounds.
    readonly property real cellWidth: width / 7
    readonly property real cellHeight: Math.max(32, Math.min(48, (height - header.height - names.height) / 6))
    readonly property real diameter: Math.max(28, Math.min(40, cellWidth - 4, cellHeight - 4))

    function showDays() {
        yearList.visible = false
        days.forceActiveFocus()
    }
    function showYears() {
        yearList.visible = true
        yearList.currentIndex = panel.grid.year - panel.grid.firstYear
        yearList.positionViewAtIndex(yearList.currentIndex, GridView.Center)
        yearList.forceActiveFocus()
    }

    implicitWidth: 7 * 44
    implicitHeight: header.height + names.height + 6 * 40

    MonthGridModel {
        id: model
    }

    RowLayout {
        id: header
        width: parent.width
        height: 48
        spacing: 0

        ToolButton {
            id: yearButton
            objectName: "month-grid-year"
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            focusPolicy: Qt.TabFocus
            Accessible.name: panel.grid.title
            onClicked: panel.yearsShown ? panel.showDays() : panel.showYears()
            contentItem: RowLayout {
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: panel.grid.title
                    elide: Text.ElideRight
                    font.pixelSize: 15
                    font.weight: Font.Medium
                    color: Theme.textPrimary
                }
                Icon {
                    name: panel.yearsShown ? "arrow_drop_up" : "arrow_drop_down"
                    color: Theme.textSecondary
                }
            }
        }
        Item {
            Layout.fillWidth: true
        }
        IconButton {
            objectName: "month-grid-previous"
            iconName: "chevron_left"
            tip: panel.grid.previousTitle
            Accessible.name: panel.grid.previousTitle
            focusPolicy: Qt.TabFocus
            visible: !panel.yearsShown
            enabled: panel.grid.canGoPrevious
            onClicked: panel.grid.previousMonth()
        }
        IconButton {
            objectName: "month-grid-next"
            iconName: "chevron_right"
            tip: panel.grid.nextTitle
            Accessible.name: panel.grid.nextTitle
            focusPolicy: Qt.TabFocus
            visible: !panel.yearsShown
            enabled: panel.grid.canGoNext
            onClicked: panel.grid.nextMonth()
        }
    }

    Row {
        id: names
        anchors.top: header.bottom
        height: 32
        visible: !panel.yearsShown
        Repeater {
            model: panel.grid.dayNames
            Label {
                required property string modelData
                required property int index
                width: panel.cellWidth
                height: names.height
                text: modelData
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 12
                color: Theme.textSecondary
                Accessible.name: panel.grid.dayLongNames[index]
            }
        }
    }

    // The days; this item holds the keyboard's focus while the days are shown.
    Item {
        id: days
        objectName: "month-grid-days"
        anchors.top: names.bottom
        width: parent.width
        height: 6 * panel.cellHeight
        visible: !panel.yearsShown
        focus: true
        activeFocusOnTab: true
        Accessible.role: Accessible.Table
        Accessible.name: panel.grid.title
        Keys.onPressed: event => event.accepted = panel.grid.key(event.key, event.modifiers)

        Repeater {
            model: panel.grid
            delegate: AbstractButton {
                id: cell
                required property int index
                required property string date
                required property int day
                required property bool inMonth
                required property bool dayEnabled
                required property bool today
                required property bool selected
                required property bool inRange
                required property bool rangeStart
                required property bool rangeEnd
                required property bool marked
                required property bool current
                required property string label

                objectName: inMonth ? "month-grid-day-" + date : ""
                // Whole pixels, so that the band of a range has no seams.
                readonly property int column: index % 7
                readonly property int row: Math.floor(index / 7)
                x: Math.round(column * panel.cellWidth)
                y: Math.round(row * panel.cellHeight)
                width: Math.round((column + 1) * panel.cellWidth) - x
                height: Math.round((row + 1) * panel.cellHeight) - y
                visible: inMonth
                enabled: dayEnabled
                focusPolicy: Qt.NoFocus
                Accessible.name: label
                Accessible.selected: selected
                onClicked: {
                    panel.grid.choose(date)
                    days.forceActiveFocus()
                }

                background: Item {
                    // The band of a range: from the middle of an end to the middle of the other.
                    Rectangle {
                        visible: cell.inRange && !(cell.rangeStart && cell.rangeEnd)
                        x: cell.rangeStart ? parent.width / 2 : 0
                        width: cell.rangeStart || cell.rangeEnd ? parent.width / 2 : parent.width
                        height: panel.diameter
                        anchors.verticalCenter: parent.verticalCenter
                        color: Theme.rangeBand
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: panel.diameter
                        height: panel.diameter
                        radius: width / 2
                        color: cell.selected ? Theme.primary
                             : cell.hovered ? Theme.primaryShade : "transparent"
                        border.width: cell.today && !cell.selected ? 1 : 0
                        border.color: Theme.primary
                    }
                    // The keyboard's day.
                    Rectangle {
                        anchors.centerIn: parent
                        width: panel.diameter + 4
                        height: panel.diameter + 4
                        radius: width / 2
                        visible: cell.current && days.activeFocus
                        color: "transparent"
                        border.width: 2
                        border.color: Theme.secondary
                    }
                }
                contentItem: Item {
                    Label {
                        anchors.centerIn: parent
                        text: cell.day
                        font.pixelSize: 14
                        font.weight: cell.today || cell.selected ? Font.DemiBold : Font.Normal
                        color: cell.selected ? "white" : !cell.enabled ? Theme.disabledDay : Theme.textPrimary
                    }
                    Rectangle {
                        visible: cell.marked
                        width: 4
                        height: 4
                        radius: 2
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: parent.height / 2 + panel.diameter / 2 - 8
                        color: cell.selected ? "white" : Theme.secondary
                    }
                }
            }
        }
    }

    GridView {
        id: yearList
        objectName: "month-grid-years"
        anchors.top: header.bottom
        anchors.bottom: days.bottom
        width: parent.width
        visible: false
        clip: true
        cellWidth: width / 3
        cellHeight: 48
        keyNavigationEnabled: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        model: panel.grid.lastYear - panel.grid.firstYear + 1
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                panel.grid.jumpToYear(panel.grid.firstYear + currentIndex)
                panel.showDays()
                event.accepted = true
            } else if (event.key === Qt.Key_Escape) {
                panel.showDays()
                event.accepted = true
            }
        }
        delegate: AbstractButton {
            id: yearCell
            required property int index
            readonly property int year: panel.grid.firstYear + index
            readonly property bool shown: year === panel.grid.year

            objectName: "month-grid-year-" + year
            width: yearList.cellWidth
            height: yearList.cellHeight
            focusPolicy: Qt.NoFocus
            Accessible.name: String(year)
            onClicked: {
                panel.grid.jumpToYear(year)
                panel.showDays()
            }
            background: Rectangle {
                anchors.centerIn: parent
                width: Math.min(parent.width - 8, 80)
                height: 36
                radius: 18
                color: yearCell.shown ? Theme.primary : yearCell.hovered ? Theme.primaryShade : "transparent"
                border.width: yearCell.GridView.isCurrentItem && yearList.activeFocus ? 2 : 0
                border.color: Theme.secondary
            }
            contentItem: Label {
                text: yearCell.year
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 15
                color: yearCell.shown ? "white" : Theme.textPrimary
            }
        }
    }
}
