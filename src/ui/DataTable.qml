pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Balimor

// A list's rows as a table (700 wide or more) or as the screen's cards. The table's columns, order and
// density are its TableColumns; the model gives each row its cells (the `cells` role, in the columns'
// order) and whether it opens (`canOpen`). Items exist only for the rows in view. A screen whose rows do
// more than open gives its own buttons for the action column (`actions`).
//
// A click on a heading, or Enter on a focused heading, sorts by it (ascending, descending, the service's
// order); dragging a heading's edge widens the column, a double click on the edge fits it to its content.
// A right click or the Menu key on a row offers to open it and to copy its number or the whole row. Enter
// or a click opens a row.
Item {
    id: view
    required property TableColumns table
    required property var model
    // The prefix of the items' names: <name>-list, <name>-row-<n>, <name>-view-<n>.
    property string name
    // The role whose value names a row (<name>-row-<value>); its index when empty.
    property string rowKey
    // The buttons of a row's action column instead of the one that opens it: made with the row's model
    // data (`required property var modelData`, its roles by name), placed in the column's cell.
    property Component actions
    property string accessibleName
    // A row below 700 px, made by the screen (its required properties are the model's roles).
    property Component card
    // Rows 0, 2, 4 ... shaded, the others plain (a model's `strong` role sets a row in bold).
    property bool shaded: false
    // What the row menu's "open" says, when opening a row is something more particular.
    property string openText
    readonly property bool wide: width >= 700
    readonly property alias list: list
    readonly property var texts: table.texts
    // The columns, read from the table once each time they change and shared by the headings and every
    // row (each reading makes new script objects).
    readonly property var columns: table.columns
    // The headings and each row's cells are made once for each column and follow a change of the columns
    // (a width, the order, the language) in place: a model of new column objects would make every cell of
    // every row in view again, which held the window for a second on a change of language.
    readonly property int columnCount: columns.length
    // What a heading or cell reads in the moment between fewer columns and the going of its item.
    readonly property var noColumn: ({ key: "", title: "", width: 0, alignRight: false, sortable: false,
                                       flag: false, strong: false, action: false, sorted: "",
                                       pinned: false, note: "" })
    readonly property bool compact: table.compact
    // How far the pinned columns at the right end are moved left to stay in view while the table is
    // scrolled sideways (0 when it is not, or when it fits).
    readonly property real pinShift: -Math.max(0, table.tableWidth - list.contentX - list.width)

    // A row was opened (click, Enter, the menu).
    signal activated(int index)

    // Makes the row current and opens it (the cards call it too).
    function choose(index: int) {
        list.currentIndex = index
        view.activated(index)
    }

    // Whether a row's item (a table row, a screen's card) opens; a card that does not say does.
    function opens(item: var): bool {
        return item.canOpen !== false
    }

    function openMenu(index: int, item: Item, x: real, y: real) {
        list.currentIndex = index
        rowMenu.row = index
        // A row that does not open (a card may not say) offers only its copies; a row without a number
        // offers no number to copy.
        rowMenu.canOpen = view.opens(item)
        rowMenu.hasNumber = view.table.numberText(index).length > 0
        const at = item.mapToItem(view, x, y)
        rowMenu.x = at.x
        rowMenu.y = at.y
        rowMenu.open()
    }

    // One tooltip for the whole table, shown over the cell pointed at: a tooltip in every cell would
    // make hundreds of popups for the rows in view.
    function showTip(cell: Item, text: string) {
        cellTip.parent = cell
        cellTip.text = text
        cellTip.owner = cell
    }
    function hideTip(cell: Item) {
        if (cellTip.owner === cell)
            cellTip.owner = null
    }
    ToolTip {
        id: cellTip
        objectName: "cell-tip"
        // The cell it stands over; null (also when the cell goes) hides it.
        property Item owner: null
        delay: 600
        visible: owner !== null
    }

    Binding {
        target: view.table
        property: "availableWidth"
        value: list.width
    }

    ListView {
        id: list
        objectName: view.name + "-list"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        visible: count > 0
        clip: true
        model: view.model
        // A new read or filter resets the model: the rows' items are used again rather than made anew.
        reuseItems: true
        activeFocusOnTab: true
        keyNavigationEnabled: true
        spacing: view.wide ? 0 : 8
        contentWidth: view.wide ? Math.max(view.table.tableWidth, width) : width
        flickableDirection: view.wide ? Flickable.AutoFlickIfNeeded : Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        headerPositioning: ListView.OverlayHeader
        // The current row is kept below the headings, which lie over the rows' top.
        highlightRangeMode: ListView.ApplyRange
        preferredHighlightBegin: view.wide ? 44 : 0
        preferredHighlightEnd: height
        // One frame's component for the list's life: a binding that made it anew each time the list turned
        // wide would keep one more component in the list at every resize across the table's width.
        readonly property Component slot: Qt.createComponent("ListSlot.qml", Component.PreferSynchronous, list)
        header: view.wide ? slot : null
        footer: slot
        ScrollBar.vertical: ScrollBar { }
        ScrollBar.horizontal: ScrollBar { visible: view.wide && list.contentWidth > list.width }
        Accessible.role: view.wide ? Accessible.Table : Accessible.List
        Accessible.name: view.accessibleName
        Keys.onReturnPressed: view.choose(currentIndex)
        Keys.onEnterPressed: view.choose(currentIndex)
        // The Menu key, or Shift+F10 where the keyboard has none, opens the current row's menu.
        Keys.onPressed: event => {
            const menuKey = event.key === Qt.Key_Menu
                || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))
            if (menuKey && currentItem) {
                view.openMenu(currentIndex, currentItem, 24, currentItem.height / 2)
                event.accepted = true
            }
        }
        delegate: view.wide ? tableRow : view.card

        Binding {
            target: list.headerItem
            when: list.headerItem !== null
            property: "z"
            value: 2
        }
        Item {
            parent: list.footerItem
            width: 1
            height: 16
        }

        // The headings, over the rows: one focus stop, Left and Right move between the headings.
        FocusScope {
            id: headings
            objectName: view.name + "-headings"
            parent: list.headerItem
            visible: view.wide
            width: list.contentWidth
            height: 44
            activeFocusOnTab: view.wide
            Accessible.role: Accessible.Row
            Accessible.name: view.accessibleName
            property int current: 0
            Keys.onLeftPressed: current = Math.max(0, current - 1)
            Keys.onRightPressed: current = Math.min(view.columns.length - 1, current + 1)
            Rectangle {
                anchors.fill: parent
                color: Theme.pageBackground
            }
            Row {
                id: headingRow
                height: parent.height
                Repeater {
                    model: view.columnCount
                    delegate: headingCell
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.cardOutline
            }
        }
    }

    Component {
        id: headingCell
        Item {
            id: heading
            required property int index
            readonly property var column: view.columns[index] ?? view.noColumn
            readonly property bool sorted: column.sorted.length > 0
            // The width while the edge is dragged, else the column's.
            property real dragged: -1
            objectName: view.name + "-heading-" + column.key
            width: dragged > 0 ? dragged : column.width
            // Each heading over the next one: the edge that reaches into the next heading stays on top;
            // the pinned ones over those they cover.
            z: (column.pinned ? view.columns.length : 0) + view.columns.length - index
            height: headingRow.height
            transform: Translate { x: heading.column.pinned ? view.pinShift : 0 }
            focus: headings.current === index
            activeFocusOnTab: false
            Accessible.role: Accessible.ColumnHeader
            Accessible.name: column.title + (column.sortable
                ? ", " + (sorted ? view.texts[column.sorted] : view.texts.unsorted) : "")
            // Why a heading does not sort, where the table says.
            Accessible.description: column.note
            Accessible.focusable: true
            Accessible.onPressAction: view.table.sortBy(index)
            Keys.onReturnPressed: view.table.sortBy(index)
            Keys.onEnterPressed: view.table.sortBy(index)
            Keys.onSpacePressed: view.table.sortBy(index)

            // A pinned heading hides those it lies over.
            Rectangle {
                visible: heading.column.pinned && view.pinShift < 0
                width: parent.width
                height: parent.height - 1
                color: Theme.pageBackground
            }
            Rectangle {
                anchors.fill: parent
                color: headingArea.containsMouse && heading.column.sortable ? Theme.rowHover : "transparent"
            }
            Rectangle {
                visible: heading.activeFocus
                anchors.fill: parent
                anchors.margins: 2
                color: "transparent"
                border.width: 2
                border.color: Theme.focusRing
                radius: 4
            }
            Row {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                layoutDirection: heading.column.alignRight ? Qt.RightToLeft : Qt.LeftToRight
                spacing: 2
                Label {
                    id: title
                    width: Math.min(implicitWidth, parent.width - (arrow.visible ? arrow.width + 2 : 0))
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: heading.column.alignRight ? Text.AlignRight : Text.AlignLeft
                    text: heading.column.action ? "" : heading.column.title
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    lineHeight: 0.9
                    color: heading.sorted ? Theme.primary : Theme.textSecondary
                    // A long heading takes a second line; a column is never narrower than its longest word.
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Icon {
                    id: arrow
                    objectName: "sort-arrow"
                    visible: heading.sorted
                    anchors.verticalCenter: parent.verticalCenter
                    size: 16
                    name: heading.column.sorted === "descending" ? "arrow_downward" : "arrow_upward"
                    color: Theme.primary
                }
            }
            ToolTip {
                objectName: "heading-tip"
                text: title.truncated
                    ? heading.column.title + (heading.column.note.length > 0 ? "\n" + heading.column.note : "")
                    : heading.column.note
                delay: 600
                visible: (title.truncated || heading.column.note.length > 0) && headingArea.containsMouse
            }
            MouseArea {
                id: headingArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: heading.column.sortable ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: {
                    headings.current = heading.index
                    view.table.sortBy(heading.index)
                }
            }
            // The edge: dragged to widen, double clicked to fit.
            MouseArea {
                objectName: view.name + "-edge-" + heading.column.key
                visible: !heading.column.action
                x: parent.width - width / 2
                width: 10
                height: parent.height
                z: 1
                cursorShape: Qt.SplitHCursor
                preventStealing: true
                property real startX
                property real startWidth
                onPressed: mouse => {
                    startX = mapToItem(headingRow, mouse.x, 0).x
                    startWidth = heading.width
                }
                onPositionChanged: mouse => {
                    if (pressed)
                        heading.dragged = Math.max(48,
                                                   startWidth + mapToItem(headingRow, mouse.x, 0).x - startX)
                }
                onReleased: {
                    if (heading.dragged > 0)
                        view.table.resize(heading.index, heading.dragged)
                    heading.dragged = -1
                }
                onDoubleClicked: view.table.fit(heading.index, title.font)
            }
        }
    }

    Component {
        id: tableRow
        ItemDelegate {
            id: row
            required property int index
            required property var cells
            required property bool canOpen
            required property var model
            // A line of its own weight (the model's `strong` role, where it has one).
            readonly property bool strong: model.strong === true

            objectName: view.name + "-row-" + (view.rowKey.length > 0 ? model[view.rowKey] : index)
            width: list.contentWidth
            // Cells hold one line (compact) or two, never wrapped: the rows' height is fixed.
            height: view.compact ? 36 : 54
            padding: 0
            highlighted: ListView.isCurrentItem && list.activeFocus
            focusPolicy: Qt.NoFocus
            // What a screen reader says of the row: its cells in order.
            Accessible.name: {
                let parts = []
                for (let i = 0; i < cells.length; ++i) {
                    const cell = cells[i]
                    if (cell.text.length > 0)
                        parts.push(cell.text)
                }
                return parts.join(", ")
            }
            onClicked: view.choose(index)
            readonly property color fill: highlighted ? Theme.rowCurrent
                : hovered ? Theme.rowHover
                : view.shaded && index % 2 === 0 ? Theme.pageBackground : Theme.surface
            background: Rectangle {
                color: row.fill
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.cardOutline
                }
            }
            contentItem: Item { }
            // The cells: children of the row rather than its content item, whose assignment is deferred.
            Row {
                height: parent.height
                Repeater {
                    model: view.columnCount
                    Item {
                        id: cell
                        // A cell shows what fits and its whole text in a tooltip.
                        objectName: "table-cell"
                        required property int index
                        readonly property var column: view.columns[index] ?? view.noColumn
                        // Changes only with the column's kind, so that the screen's buttons are made once.
                        readonly property bool hasActions: column.action && view.actions !== null
                        readonly property var value: row.cells[index] ?? ({ text: "", detail: "", flag: "" })
                        readonly property bool cut: (column.flag ? place.truncated : main.truncated)
                            || (second.count > 0 && second.truncated) || (view.compact && value.detail.length > 0)
                        width: column.width
                        height: row.height
                        z: column.pinned ? 1 : 0
                        transform: Translate { x: cell.column.pinned ? view.pinShift : 0 }

                        // What only some kinds of column show is made only in their cells (Repeaters of one):
                        // a page of rows makes every cell at once, and the buttons and flags of every cell
                        // were most of the time a page took to open or to change its language.
                        // A pinned cell hides those it lies over, with a line where they pass under it.
                        Repeater {
                            model: cell.column.pinned ? 1 : 0
                            Rectangle {
                                visible: view.pinShift < 0
                                width: cell.width
                                height: cell.height - 1
                                color: row.fill
                                Rectangle {
                                    visible: cell.index > 0 && !view.columns[cell.index - 1].pinned
                                    width: 1
                                    height: parent.height
                                    color: Theme.cardOutline
                                }
                            }
                        }

                        Column {
                            id: lines
                            visible: !cell.column.action
                            x: 8
                            width: parent.width - 16
                            anchors.verticalCenter: parent.verticalCenter
                            Repeater {
                                id: place
                                model: cell.column.flag ? 1 : 0
                                // Whether the flag column's label is cut short.
                                property bool truncated: false
                                CountryLabel {
                                    id: placeLabel
                                    width: lines.width
                                    code: cell.value.flag
                                    text: cell.value.text
                                    font.weight: cell.column.strong || row.strong ? Font.Bold : Font.Normal
                                    font.pixelSize: 14
                                    color: Theme.textPrimary
                                    Binding {
                                        target: place
                                        property: "truncated"
                                        value: placeLabel.implicitWidth > placeLabel.width
                                    }
                                }
                            }
                            Label {
                                id: main
                                visible: !cell.column.flag
                                width: parent.width
                                horizontalAlignment: cell.column.alignRight ? Text.AlignRight : Text.AlignLeft
                                text: cell.value.text
                                font.weight: cell.column.strong || row.strong ? Font.Bold : Font.Normal
                                font.pixelSize: 14
                                color: Theme.textPrimary
                                elide: Text.ElideRight
                            }
                            // The second line, in the cells that have one.
                            Repeater {
                                id: second
                                model: !view.compact && cell.value.detail.length > 0 ? 1 : 0
                                // Whether the second line is cut short.
                                property bool truncated: false
                                Label {
                                    id: secondLine
                                    width: lines.width
                                    horizontalAlignment: cell.column.alignRight ? Text.AlignRight : Text.AlignLeft
                                    text: cell.value.detail
                                    font.pixelSize: 12
                                    color: Theme.textSecondary
                                    elide: Text.ElideRight
                                    Binding {
                                        target: second
                                        property: "truncated"
                                        value: secondLine.truncated
                                    }
                                }
                            }
                        }
                        // A cell cut short, or a compact row's second line, shows whole in the table's tooltip.
                        HoverHandler {
                            enabled: !cell.column.action
                            onHoveredChanged: {
                                if (hovered && cell.cut)
                                    view.showTip(cell, cell.value.text
                                                 + (cell.value.detail.length > 0 ? "\n" + cell.value.detail : ""))
                                else if (!hovered && view)
                                    view.hideTip(cell) // (the table may be going first)
                            }
                        }
                        Repeater {
                            model: cell.column.action && !view.actions ? 1 : 0
                            IconButton {
                                objectName: view.name + "-view-" + row.index
                                visible: row.canOpen
                                anchors.centerIn: parent
                                implicitWidth: view.compact ? 34 : 44
                                implicitHeight: view.compact ? 34 : 44
                                iconName: "visibility"
                                tip: cell.column.title
                                Accessible.name: cell.column.title + " " + (row.cells[0] ? row.cells[0].text : "")
                                onClicked: view.choose(row.index)
                            }
                        }
                        // The screen's own buttons (a Repeater of one: Qt 6.4's Loader does not make
                        // components bound to their file).
                        Repeater {
                            model: cell.hasActions ? [row.model] : []
                            delegate: view.actions
                        }
                    }
                }
            }
            // The right button opens the row menu; it takes the press, so the row is not clicked (a
            // delegate would take a right click as its own click). The left button goes on to the row
            // and to the cells' buttons.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                onClicked: mouse => view.openMenu(row.index, row, mouse.x, mouse.y)
            }
        }
    }

    Menu {
        id: rowMenu
        objectName: view.name + "-menu"
        property int row: -1
        property bool canOpen: true
        property bool hasNumber: true
        MenuItem {
            objectName: "table-menu-open"
            text: view.openText.length > 0 ? view.openText : view.texts.open
            enabled: rowMenu.canOpen
            onTriggered: view.choose(rowMenu.row)
        }
        MenuItem {
            objectName: "table-menu-copy-number"
            enabled: rowMenu.hasNumber
            text: view.texts.copyNumber
            onTriggered: view.table.copyNumber(rowMenu.row)
        }
        MenuItem {
            objectName: "table-menu-copy-row"
            text: view.texts.copyRow
            onTriggered: view.table.copyRow(rowMenu.row)
        }
    }
}
