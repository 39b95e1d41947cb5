pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// The list area of the transport history: the rows that pass the filter in the shared table (700 wide or
// more) or as cards. Enter on the focused row opens it, as does a click.
Item {
    id: area
    required property TransportHistoryPage screen
    readonly property var texts: screen.texts
    readonly property bool monthView: screen.monthView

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

    DataTable {
        id: rows
        anchors.fill: parent
        name: "history"
        accessibleName: area.texts.transport
        table: area.screen.table
        model: area.screen.rows
        card: card
        onActivated: index => area.screen.open(index)
    }
    // Other rows shown (a new read, filter or order): back to the first of them, as after a reset.
    Connections {
        target: area.screen.rows
        function onReplaced() {
            rows.list.currentIndex = rows.list.count > 0 ? 0 : -1
            rows.list.positionViewAtBeginning()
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
            width: rows.list.width
            padding: 14
            focusPolicy: Qt.NoFocus
            highlighted: ListView.isCurrentItem && rows.list.activeFocus
            Accessible.name: "#" + agenda + " " + status
            onClicked: rows.choose(index)
            // The right button opens the row menu (and is not taken as a click of the card).
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                onClicked: mouse => rows.openMenu(cardRow.index, cardRow, mouse.x, mouse.y)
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
                        onClicked: rows.choose(cardRow.index)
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
