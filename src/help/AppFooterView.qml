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
    // Placed by hand rather than by a grid: the two sizes are known from the texts, and a grid of
    // wrapping texts could settle on another arrangement than the one measured.
    Item {
        id: links
        readonly property bool oneLine: Math.ceil(joined.advanceWidth) + 8 <= root.width
        // Where the two links start when they stand side by side, centred together.
        readonly property real rowStart: (width - privacy.width - 6 - contact.width) / 2
        Layout.fillWidth: true
        implicitHeight: oneLine ? Math.max(privacy.height, contact.height) : privacy.height + contact.height

        LinkButton {
            id: privacy
            objectName: "footer-privacy"
            x: links.oneLine ? links.rowStart : (links.width - width) / 2
            text: footer.privacyText
            wraps: !links.oneLine
            onClicked: footer.openPrivacy()
        }
        LinkButton {
            id: contact
            objectName: "footer-contact"
            x: links.oneLine ? links.rowStart + privacy.width + 6 : (links.width - width) / 2
            y: links.oneLine ? 0 : privacy.height
            text: links.oneLine ? footer.contactText : footer.contactAddress
            underline: false
            wraps: !links.oneLine
            onClicked: footer.openContact()
        }
    }

    component LinkButton: AbstractButton {
        id: link
        property bool underline: true
        // Only a link that stands alone on its line wraps: side by side, both were measured to fit, and a
        // wrapping text could settle on a narrower width than the one measured.
        property bool wraps: true
        width: Math.min(implicitContentWidth, root.width)
        implicitHeight: Math.max(28, implicitContentHeight)
        height: implicitHeight
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Link
        Accessible.name: text
        hoverEnabled: true
        contentItem: Label {
            text: link.text
            font.pixelSize: 13
            font.underline: link.underline || link.hovered || link.activeFocus
            color: Theme.secondary
            wrapMode: link.wraps ? Text.Wrap : Text.NoWrap
            verticalAlignment: Text.AlignVCenter
        }
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        Keys.onSpacePressed: clicked()
    }
}
