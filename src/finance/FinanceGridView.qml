pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Balimor

// The finance table: headings and lines that scroll sideways together when the table is wider than the
// grid, and beside them the copy column, which stays in place sideways but scrolls with the lines. The
// money columns stay in place too: only the dates and the description scroll sideways. Only the lines in
// view have items.
Item {
    id: gridView
    required property FinanceGrid grid
    // How far the table is scrolled sideways.
    property real offsetX: 0

    // Measures of the table (the same as the grid's widths assume).
    readonly property real headingHeight: 44
    readonly property real rowHeight: 56
    readonly property real columnGap: 12
    readonly property real sideMargin: 8
    readonly property real copyColumn: 48
    readonly property real copyReserve: 64
    readonly property real viewportWidth: Math.max(0, width - copyReserve)
    // The part of the viewport left of the money columns, where the other columns scroll.
    readonly property real scrollingWidth: Math.max(0, viewportWidth - grid.moneyWidth)
    readonly property real maxOffset: Math.max(0, grid.tableWidth - viewportWidth)
    onMaxOffsetChanged: offsetX = Math.min(offsetX, maxOffset)

    function scrollSideways(delta) {
        offsetX = Math.max(0, Math.min(maxOffset, offsetX + delta))
    }

    Binding {
        target: gridView.grid
        property: "availableWidth"
        value: gridView.width
    }

    // One line of cells: the columns before the money ones, scrolled and clipped to their part of the
    // view, then the money columns in place.
    component CellRow: Item {
        id: cellRow
        property var texts: []
        property bool heading: false
        property bool bold: false
        width: gridView.viewportWidth
        CellPart {
            width: gridView.scrollingWidth
            height: parent.height
            money: false
            texts: cellRow.texts
            heading: cellRow.heading
            bold: cellRow.bold
        }
        CellPart {
            x: gridView.scrollingWidth
            width: gridView.grid.moneyWidth
            height: parent.height
            money: true
            texts: cellRow.texts
            heading: cellRow.heading
            bold: cellRow.bold
        }
    }

    component CellPart: Item {
        id: cellRow
        property var texts: []
        property bool heading: false
        property bool bold: false
        property bool money: false
        clip: true
        Row {
            x: cellRow.money ? gridView.columnGap : gridView.sideMargin - gridView.offsetX
            height: parent.height
            spacing: gridView.columnGap
            Repeater {
                model: gridView.grid.columns
                delegate: Label {
                    required property var modelData
                    required property int index
                    // A Row leaves no room for a cell it does not show.
                    visible: modelData.numeric === cellRow.money
                    width: modelData.width
                    height: cellRow.height
                    text: cellRow.texts[index] !== undefined ? cellRow.texts[index] : ""
                    horizontalAlignment: modelData.numeric ? Text.AlignRight : Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: cellRow.heading ? 13 : 14
                    font.weight: cellRow.heading || cellRow.bold ? Font.Bold : Font.Normal
                    color: cellRow.heading ? Theme.textSecondary : Theme.textPrimary
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "finance-rows"
        anchors.fill: parent
        anchors.bottomMargin: sideBar.visible ? sideBar.height : 0
        model: gridView.grid
        clip: true
        focus: true
        activeFocusOnTab: true
        boundsBehavior: Flickable.StopAtBounds
        headerPositioning: ListView.OverlayHeader
        ScrollBar.vertical: ScrollBar { }
        Accessible.role: Accessible.Table
        Accessible.name: Array.from(gridView.grid.columns, c => c.heading).join(", ")

        header: Qt.createComponent("../ui/ListSlot.qml", Component.PreferSynchronous, list)
        // The column headings, over the lines.
        Binding {
            target: list.headerItem
            when: list.headerItem !== null
            property: "z"
            value: 2
        }
        Rectangle {
            parent: list.headerItem
            width: list.width
            height: gridView.headingHeight
            color: Theme.surface
            CellRow {
                objectName: "finance-table"
                height: parent.height
                heading: true
                texts: Array.from(gridView.grid.columns, c => c.heading)
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.cardOutline
            }
        }

        delegate: Rectangle {
            id: line
            required property int index
            required property var cells
            required property bool system
            required property bool shaded
            required property bool canPrint
            required property string document
            objectName: "finance-line-" + index
            width: list.width
            height: gridView.rowHeight
            color: shaded ? Theme.pageBackground : Theme.surface

            CellRow {
                height: parent.height
                texts: line.cells
                bold: line.system
            }

            Item {
                x: parent.width - gridView.copyColumn
                width: gridView.copyColumn
                height: parent.height
                IconButton {
                    objectName: "finance-copy-" + line.document
                    anchors.centerIn: parent
                    visible: line.canPrint && gridView.grid.printingRow !== line.index
                    enabled: !gridView.grid.printing
                    iconName: "description"
                    tip: gridView.grid.copyText
                    Accessible.name: gridView.grid.copyText + " " + line.cells[gridView.grid.debt ? 2 : 1]
                    onClicked: gridView.grid.print(line.index)
                }
                BusyIndicator {
                    objectName: "finance-copy-progress"
                    anchors.centerIn: parent
                    width: 28
                    height: 28
                    visible: running
                    running: gridView.grid.printingRow === line.index
                }
            }
        }

        Keys.onLeftPressed: gridView.scrollSideways(-40)
        Keys.onRightPressed: gridView.scrollSideways(40)
    }

    // The sideways scroll bar of the table; the wheel's sideways turns (or Shift with the wheel) move it too.
    ScrollBar {
        id: sideBar
        objectName: "finance-sideways"
        anchors.bottom: parent.bottom
        width: gridView.scrollingWidth
        orientation: Qt.Horizontal
        policy: ScrollBar.AlwaysOn
        visible: gridView.maxOffset > 0
        readonly property real scrolledWidth: gridView.grid.tableWidth - gridView.grid.moneyWidth
        size: scrolledWidth > 0 ? gridView.scrollingWidth / scrolledWidth : 1
        position: scrolledWidth > 0 ? gridView.offsetX / scrolledWidth : 0
        onPositionChanged: {
            if (pressed || active)
                gridView.offsetX = Math.max(0, Math.min(gridView.maxOffset, position * scrolledWidth))
        }
    }

    WheelHandler {
        acceptedModifiers: Qt.ShiftModifier
        onWheel: event => gridView.scrollSideways(-(event.angleDelta.y !== 0 ? event.angleDelta.y : event.angleDelta.x) / 2)
    }
    WheelHandler {
        acceptedModifiers: Qt.NoModifier
        orientation: Qt.Horizontal
        onWheel: event => gridView.scrollSideways(-event.angleDelta.x / 2)
    }
}
