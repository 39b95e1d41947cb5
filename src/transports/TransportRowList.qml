pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// The list area of the transport history: the rows that pass the filter as a table (700 wide or more) or
// as cards. Items exist only for the rows in view. Enter on the focused row opens it, as does a click.
Item {
    id: area
    required property TransportHistoryPage screen
    readonly property var texts: screen.texts
    readonly property bool table: width >= 700
    readonly property bool monthView: screen.monthView
    // The table's columns: at least this wide, wider windows share out the rest.
    readonly property real tableWidth: Math.max(width - 32, 980)
    readonly property var columns: [0.15 * tableWidth, 0.18 * tableWidth, 0.18 * tableWidth, 0.15 * tableWidth,
        0.11 * tableWidth, 0.17 * tableWidth, 0.06 * tableWidth]

    // Nothing to show: either the period holds no freight, or the filters hide every row read (then the
    // filters can be cleared from here).
    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, Math.max(emptyText.implicitWidth, emptyClear.implicitWidth))
        spacing: 12
        visible: area.screen.rows.count === 0
        Label {
            id: emptyText
            objectName: "history-empty"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: area.screen.filtersHideRows ? area.texts.noResults : area.texts.empty
            color: Theme.textSecondary
            font.pixelSize: 16
        }
        AppButton {
            id: emptyClear
            objectName: "history-empty-clear"
            outlined: true
            anchors.horizontalCenter: parent.horizontalCenter
            visible: area.screen.filtersHideRows
            text: area.texts.clear
            onClicked: area.screen.clear()
        }
    }

    ListView {
        id: list
        objectName: "history-list"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        visible: count > 0
        clip: true
        model: area.screen.rows
        activeFocusOnTab: true
        keyNavigationEnabled: true
        spacing: area.table ? 0 : 8
        contentWidth: area.table ? area.tableWidth : width
        flickableDirection: area.table ? Flickable.AutoFlickIfNeeded : Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        headerPositioning: ListView.OverlayHeader
        header: area.table ? Qt.createComponent("../ui/ListSlot.qml", Component.PreferSynchronous, list) : null
        footer: Qt.createComponent("../ui/ListSlot.qml", Component.PreferSynchronous, list)
        ScrollBar.vertical: ScrollBar { }
        ScrollBar.horizontal: ScrollBar { visible: area.table && list.contentWidth > list.width }
        Accessible.role: Accessible.List
        Accessible.name: area.texts.transport
        Keys.onReturnPressed: area.screen.open(currentIndex)
        Keys.onEnterPressed: area.screen.open(currentIndex)
        delegate: area.table ? tableRow : card

        // The table's column titles (seven fixed columns, not rows of data), over the rows.
        Binding {
            target: list.headerItem
            when: list.headerItem !== null
            property: "z"
            value: 2
        }
        Rectangle {
            parent: list.headerItem
            visible: area.table
            width: area.tableWidth
            height: 44
            color: Theme.pageBackground
            Row {
                id: titles
                anchors.fill: parent
                Repeater {
                    model: [area.texts.transport, area.texts.origin, area.texts.destination, area.texts.cargo,
                        area.texts.quantity, area.texts.vehicleTrailers, ""]
                    Label {
                        required property string modelData
                        required property int index
                        // The last column has no title: the one before may run into it.
                        width: index === 5 ? area.columns[5] + area.columns[6] : index === 6 ? 0 : area.columns[index]
                        visible: width > 0
                        height: titles.height
                        leftPadding: 8
                        rightPadding: 8
                        verticalAlignment: Text.AlignVCenter
                        text: modelData
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: Theme.textSecondary
                        elide: Text.ElideRight
                    }
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.cardOutline
            }
        }
        Item {
            parent: list.footerItem
            width: 1
            height: 16
        }
    }

    // ---- the place block: city (with its flag in the period view), name, date; long town and company
    // names take a second line rather than lose their end ----
    // A positioner rather than a layout: each line's height follows the width it is given, so a name that
    // takes a second line pushes what follows down instead of running into it.
    component PlaceBlock: Column {
        id: place
        property string country
        property string city
        property string name
        property string date
        property bool month
        spacing: 1
        CountryLabel {
            visible: !place.month
            width: place.width
            maximumLineCount: 2
            code: place.country
            text: place.city
            font.weight: Font.Bold
            font.pixelSize: 14
            color: Theme.textPrimary
        }
        Label {
            visible: place.month
            width: place.width
            text: place.city
            font.weight: Font.Bold
            font.pixelSize: 14
            color: Theme.textPrimary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Label {
            width: place.width
            text: place.name
            font.pixelSize: 12
            color: Theme.textSecondary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Label {
            width: place.width
            text: place.date
            font.pixelSize: 12
            color: Theme.textPrimary
            elide: Text.ElideRight
        }
    }

    Component {
        id: tableRow
        ItemDelegate {
            id: row
            required property int index
            required property string agenda
            required property string status
            required property string guide
            required property string originCountry
            required property string originCity
            required property string originName
            required property string originDate
            required property string destinationCountry
            required property string destinationCity
            required property string destinationName
            required property string destinationDate
            required property string cargo
            required property string quantity
            required property string vehicle
            required property string trailers
            required property bool canOpen

            objectName: "history-row-" + index
            width: area.tableWidth
            height: Math.max(90, Math.min(110, implicitContentHeight + 16))
            padding: 0
            highlighted: ListView.isCurrentItem && list.activeFocus
            focusPolicy: Qt.NoFocus
            Accessible.name: "#" + agenda + " " + status
            onClicked: {
                list.currentIndex = index
                area.screen.open(index)
            }
            background: Rectangle {
                color: row.highlighted ? Theme.rowCurrent : (row.hovered ? Theme.rowHover : Theme.surface)
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.cardOutline
                }
            }
            contentItem: Row {
                Column {
                    width: area.columns[0]
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 8
                    rightPadding: 8
                    Label {
                        width: parent.width - 16
                        text: "#" + row.agenda
                        font.weight: Font.Bold
                        font.pixelSize: 15
                        color: Theme.textPrimary
                        elide: Text.ElideRight
                    }
                    Label {
                        width: parent.width - 16
                        text: row.status
                        font.pixelSize: 13
                        color: Theme.secondary
                        elide: Text.ElideRight
                    }
                    Label {
                        width: parent.width - 16
                        text: row.guide
                        font.pixelSize: 12
                        color: Theme.textSecondary
                        elide: Text.ElideRight
                    }
                }
                Item { width: 8; height: 1 }
                PlaceBlock {
                    width: area.columns[1] - 16
                    anchors.verticalCenter: parent.verticalCenter
                    month: area.monthView
                    country: row.originCountry
                    city: row.originCity
                    name: row.originName
                    date: row.originDate
                }
                Item { width: 16; height: 1 }
                PlaceBlock {
                    width: area.columns[2] - 16
                    anchors.verticalCenter: parent.verticalCenter
                    month: area.monthView
                    country: row.destinationCountry
                    city: row.destinationCity
                    name: row.destinationName
                    date: row.destinationDate
                }
                Item { width: 8; height: 1 }
                Label {
                    width: area.columns[3] - 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.cargo
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                }
                Label {
                    width: area.columns[4]
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 8
                    text: row.quantity
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                }
                Label {
                    width: area.columns[5]
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 8
                    rightPadding: 8
                    text: row.vehicle + "\n" + row.trailers
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                }
                IconButton {
                    objectName: "history-view-" + row.index
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.canOpen
                    iconName: "visibility"
                    tip: area.texts.view
                    Accessible.name: area.texts.view + " #" + row.agenda
                    onClicked: area.screen.open(row.index)
                }
            }
        }
    }

    Component {
        id: card
        ItemDelegate {
            id: cardRow
            required property int index
            required property string agenda
            required property string status
            required property string guide
            required property string originCountry
            required property string originCity
            required property string originName
            required property string originDate
            required property string destinationCountry
            required property string destinationCity
            required property string destinationName
            required property string destinationDate
            required property string cargo
            required property string quantity
            required property string vehicle
            required property string trailers
            required property bool canOpen

            // Two texts joined by a dot; an empty one is left out.
            function joined(first: string, second: string): string {
                return first + (first.length > 0 && second.length > 0 ? " · " : "") + second
            }

            objectName: "history-row-" + index
            width: list.width
            padding: 14
            focusPolicy: Qt.NoFocus
            highlighted: ListView.isCurrentItem && list.activeFocus
            Accessible.name: "#" + agenda + " " + status
            onClicked: {
                list.currentIndex = index
                area.screen.open(index)
            }
            background: Rectangle {
                radius: Theme.cardRadius
                color: cardRow.highlighted ? Theme.rowCurrent : Theme.surface
                border.color: Theme.cardOutline
                border.width: 1
            }
            contentItem: ColumnLayout {
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: "#" + cardRow.agenda
                            font.pixelSize: 20
                            font.weight: Font.Bold
                            color: Theme.textPrimary
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            text: cardRow.status
                            font.weight: Font.Bold
                            color: Theme.secondary
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            visible: cardRow.guide.length > 0
                            text: cardRow.guide
                            font.pixelSize: 12
                            color: Theme.textSecondary
                            elide: Text.ElideRight
                        }
                    }
                    IconButton {
                        objectName: "history-view-" + cardRow.index
                        visible: cardRow.canOpen
                        iconName: "chevron_right"
                        tip: area.texts.view
                        Accessible.name: area.texts.view + " #" + cardRow.agenda
                        onClicked: area.screen.open(cardRow.index)
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    height: 1
                    color: Theme.cardOutline
                }
                // Both places start at the top, whatever the number of lines of either.
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    PlaceBlock {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        month: area.monthView
                        country: cardRow.originCountry
                        city: cardRow.originCity
                        name: cardRow.originName
                        date: cardRow.originDate
                    }
                    Icon {
                        Layout.alignment: Qt.AlignTop
                        name: "arrow_forward"
                        color: Theme.textSecondary
                    }
                    PlaceBlock {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        month: area.monthView
                        country: cardRow.destinationCountry
                        city: cardRow.destinationCity
                        name: cardRow.destinationName
                        date: cardRow.destinationDate
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: cardRow.joined(cardRow.cargo, cardRow.quantity)
                    wrapMode: Text.Wrap
                    color: Theme.textPrimary
                }
                Label {
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: cardRow.joined(cardRow.vehicle, cardRow.trailers)
                    wrapMode: Text.Wrap
                    color: Theme.textSecondary
                }
            }
        }
    }
}
