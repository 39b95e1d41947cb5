pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// The home page (page 0): the period, the partner's freight as supplier and as customer, and its requests,
// each with how fresh the figures are. The freight boxes and buttons open the role's list; the last button
// the confirmed requests. The page scrolls; a control reached with Tab is scrolled into view.
Item {
    id: view
    required property PartnerShell shell
    readonly property var texts: screen.texts
    readonly property var requestFigures: screen.requests

    PartnerDashboard {
        id: screen
        objectName: "partner-dashboard"
        shell: view.shell
        onPickRequested: (first, last) => rangeDialog.openOn(first, last)
    }

    DateRangeDialog {
        id: rangeDialog
        identity: "dashboard-range-dialog"
        minimumDate: "2000-01-01"
        maximumDate: "2100-12-31"
        language: screen.language
        localeName: screen.localeName
        onPicked: (first, last) => screen.setPeriod(first, last)
    }

    Shortcut {
        sequence: "F5"
        enabled: view.visible && view.shell.depth === 0 && !screen.busy
        onActivated: screen.refresh()
    }

    // Scrolls the page so that an item that took the keyboard focus is seen whole.
    function reveal(item) {
        const top = item.mapToItem(flick.contentItem, 0, 0).y
        if (top < flick.contentY)
            flick.contentY = Math.max(0, top - 12)
        else if (top + item.height > flick.contentY + flick.height)
            flick.contentY = Math.min(flick.contentHeight - flick.height, top + item.height - flick.height + 12)
    }

    // One figure: the number (or "—") above its text. A box that opens something is a button.
    component Metric: AbstractButton {
        id: box
        property string value
        property string label
        property color colour: Theme.primary
        property bool large: false
        property bool interactive: false
        signal activated()

        focusPolicy: interactive ? Qt.StrongFocus : Qt.NoFocus
        hoverEnabled: interactive
        padding: large ? 16 : 12
        Accessible.role: interactive ? Accessible.Button : Accessible.StaticText
        Accessible.name: label + ": " + value
        onClicked: if (interactive) activated()
        Keys.onReturnPressed: activated()
        Keys.onEnterPressed: activated()
        onActiveFocusChanged: if (activeFocus) view.reveal(box)

        background: Rectangle {
            radius: Theme.cardRadius
            color: box.interactive && (box.hovered || box.down) ? Theme.boxHover : Theme.surface
            border.color: box.visualFocus ? Theme.secondary : Theme.cardOutline
            border.width: box.visualFocus ? 2 : 1
        }
        contentItem: ColumnLayout {
            spacing: 2
            Label {
                objectName: box.objectName + "-value"
                text: box.value
                color: box.colour
                font.pixelSize: box.large ? 40 : 30
                font.weight: Font.Bold
                Layout.fillWidth: true
                elide: Text.ElideRight
            }
            Label {
                objectName: box.objectName + "-label"
                text: box.label
                color: Theme.textSecondary
                font.pixelSize: 14
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }

    // A line under a section; hidden while it has no text.
    component InfoLine: Label {
        visible: text.length > 0
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: Theme.textSecondary
        Layout.fillWidth: true
    }

    // The warning of a section whose last read failed, with the way to read again.
    component WarningLine: RowLayout {
        id: warning
        property alias text: warningText.text
        property alias identity: warningText.objectName
        visible: text.length > 0
        spacing: 6
        Layout.fillWidth: true
        Icon {
            name: "warning"
            size: 18
            color: Theme.warning
            Layout.alignment: Qt.AlignVCenter
        }
        Label {
            id: warningText
            color: Theme.warning
            font.pixelSize: 14
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
        }
        AppButton {
            objectName: warning.identity + "-retry"
            outlined: true
            text: view.texts.retry || ""
            enabled: !screen.busy
            Accessible.name: text
            Layout.alignment: Qt.AlignVCenter
            onClicked: screen.refresh()
        }
    }

    component Divider: Rectangle {
        color: Theme.cardOutline
        implicitHeight: 1
        Layout.fillWidth: true
        Layout.topMargin: 12
        Layout.bottomMargin: 12
    }

    // The freight of one role: heading, the pending and completed boxes, the cancelled and unknown
    // counts, the freshness lines and the button to the role's list.
    component FreightSection: ColumnLayout {
        id: section
        property string role
        property var figures: ({})
        readonly property bool supplier: role === "F"
        readonly property string prefix: "dashboard-" + role
        spacing: 8
        Layout.fillWidth: true

        Label {
            objectName: section.prefix + "-heading"
            text: section.supplier ? view.texts.supplier : view.texts.customer
            color: Theme.primary
            font.pixelSize: section.supplier ? 22 : 18
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            id: boxes
            spacing: 10
            Layout.fillWidth: true
            Metric {
                objectName: section.prefix + "-pending"
                Layout.fillWidth: true
                Layout.preferredWidth: 1 // equal shares of the line
                Layout.fillHeight: true
                interactive: true
                large: section.supplier
                value: section.figures.pending || ""
                label: view.texts.pending
                colour: Theme.primary
                onActivated: screen.history(section.role, "")
            }
            Metric {
                objectName: section.prefix + "-completed"
                Layout.fillWidth: true
                Layout.preferredWidth: 1 // equal shares of the line
                Layout.fillHeight: true
                interactive: true
                large: section.supplier
                value: section.figures.completed || ""
                label: view.texts.completed
                colour: Theme.completed
                onActivated: screen.history(section.role, "F")
            }
        }
        InfoLine {
            objectName: section.prefix + "-cancelled"
            text: section.figures.cancelled || ""
        }
        InfoLine {
            objectName: section.prefix + "-unknown"
            text: section.figures.unknown || ""
        }
        WarningLine {
            identity: section.prefix + "-warning"
            text: section.figures.warning || ""
        }
        InfoLine {
            objectName: section.prefix + "-updated"
            text: section.figures.updated || ""
            font.pixelSize: 13
        }
        AppButton {
            id: viewButton
            objectName: section.prefix + "-view"
            outlined: true
            iconName: "arrow_forward"
            text: section.supplier ? view.texts.viewSupplier : view.texts.viewCustomer
            Accessible.name: text
            Layout.maximumWidth: section.width
            onClicked: screen.history(section.role, "")
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onActiveFocusChanged: if (activeFocus) view.reveal(viewButton)
        }
    }

    Flickable {
        id: flick
        objectName: "dashboard-scroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { }

        ColumnLayout {
            id: content
            width: Math.min(flick.width - 48, 1040)
            x: Math.max(24, (flick.width - width) / 2)
            y: 20
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Label {
                    objectName: "dashboard-title"
                    text: view.texts.title
                    color: Theme.textPrimary
                    font.pixelSize: 24
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                }
                IconButton {
                    id: refreshButton
                    objectName: "dashboard-refresh"
                    iconName: "refresh"
                    tip: view.texts.refresh
                    enabled: !screen.busy
                    Layout.alignment: Qt.AlignVCenter
                    onClicked: screen.refresh()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onActiveFocusChanged: if (activeFocus) view.reveal(refreshButton)
                }
            }
            InfoLine {
                objectName: "dashboard-name"
                text: screen.name
                font.pixelSize: 16
            }
            AppButton {
                id: periodButton
                objectName: "dashboard-period"
                outlined: true
                iconName: "date_range"
                text: screen.periodText
                Accessible.name: view.texts.period + ": " + screen.periodText
                Layout.topMargin: 8
                onClicked: screen.pick()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onActiveFocusChanged: if (activeFocus) view.reveal(periodButton)
            }
            InfoLine {
                objectName: "dashboard-period-note"
                text: view.texts.period
                font.pixelSize: 12
            }
            ProgressBar {
                objectName: "dashboard-progress"
                indeterminate: true
                visible: screen.busy
                Layout.fillWidth: true
            }

            FreightSection {
                role: "F"
                figures: screen.supplier
                Layout.topMargin: 12
            }
            Divider { }
            FreightSection {
                role: "C"
                figures: screen.customer
            }
            Divider { }

            Label {
                objectName: "dashboard-requests-heading"
                text: view.texts.requests
                color: Theme.primary
                font.pixelSize: 18
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            InfoLine {
                objectName: "dashboard-requests-note"
                text: view.texts.allRequests
                font.pixelSize: 12
            }
            GridLayout {
                id: requestBoxes
                // One line of three equal boxes from the one-line width on, else one box per line.
                readonly property bool oneLine: width >= screen.oneLineWidth
                columns: oneLine ? 3 : 1
                columnSpacing: 10
                rowSpacing: 10
                Layout.fillWidth: true
                Layout.topMargin: 4
                Metric {
                    objectName: "dashboard-requests-waiting"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.fillHeight: true
                    value: view.requestFigures.waiting || ""
                    label: view.texts.waiting
                    colour: Theme.secondary
                }
                Metric {
                    objectName: "dashboard-requests-registered"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.fillHeight: true
                    value: view.requestFigures.registered || ""
                    label: view.texts.registered
                    colour: Theme.completed
                }
                Metric {
                    objectName: "dashboard-requests-rejected"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.fillHeight: true
                    value: view.requestFigures.rejected || ""
                    label: view.texts.rejected
                    colour: Theme.errorText
                }
            }
            WarningLine {
                identity: "dashboard-requests-warning"
                text: view.requestFigures.warning || ""
                Layout.topMargin: 4
            }
            InfoLine {
                objectName: "dashboard-requests-updated"
                text: view.requestFigures.updated || ""
                font.pixelSize: 13
            }
            AppButton {
                id: confirmedButton
                objectName: "dashboard-confirmed"
                iconName: "playlist_add_check"
                text: view.texts.confirmed
                Accessible.name: text
                Layout.topMargin: 12
                Layout.maximumWidth: content.width
                onClicked: screen.openConfirmed()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onActiveFocusChanged: if (activeFocus) view.reveal(confirmedButton)
            }
        }
    }
}
