pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Balimor

// The maker's block: version line, privacy link and contact link, centred; the links wrap when narrow.
ColumnLayout {
    id: root
    property alias language: footer.language
    objectName: "app-footer"
    spacing: 6

    AppFooter {
        id: footer
    }

    Label {
        objectName: "footer-version"
        text: footer.versionLine
        color: Theme.textSecondary
        font.pixelSize: 12
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }

    // The two links side by side when they fit, joined by a dot; else one under the other, without the dot
    // (which would start the second line alone). Decided on the texts' own widths, never on the layout.
    TextMetrics {
        id: joined
        font.pixelSize: 13
        text: footer.privacyText + "  " + footer.contactText
    }
    GridLayout {
        id: links
        readonly property bool oneLine: Math.ceil(joined.advanceWidth) + 8 <= root.width
        columns: oneLine ? 2 : 1
        columnSpacing: 6
        rowSpacing: 0
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: root.width

        LinkButton {
            id: privacy
            objectName: "footer-privacy"
            text: footer.privacyText
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: root.width
            onClicked: footer.openPrivacy()
        }
        LinkButton {
            id: contact
            objectName: "footer-contact"
            text: links.oneLine ? footer.contactText : footer.contactAddress
            underline: false
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: root.width
            onClicked: footer.openContact()
        }
    }

    component LinkButton: AbstractButton {
        id: link
        property bool underline: true
        implicitWidth: Math.min(implicitContentWidth, root.width)
        implicitHeight: Math.max(28, implicitContentHeight)
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Link
        Accessible.name: text
        hoverEnabled: true
        contentItem: Label {
            text: link.text
            font.pixelSize: 13
            font.underline: link.underline || link.hovered || link.activeFocus
            color: Theme.secondary
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
        }
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        Keys.onSpacePressed: clicked()
    }
}
