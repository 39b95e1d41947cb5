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

    Flow {
        id: links
        spacing: 6
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: root.width
        Layout.preferredWidth: Math.min(root.width, Math.ceil(privacy.implicitWidth + contact.implicitWidth + spacing) + 2)

        LinkButton {
            id: privacy
            objectName: "footer-privacy"
            text: footer.privacyText
            onClicked: footer.openPrivacy()
        }
        LinkButton {
            id: contact
            objectName: "footer-contact"
            text: footer.contactText
            underline: false
            onClicked: footer.openContact()
        }
    }

    component LinkButton: AbstractButton {
        id: link
        property bool underline: true
        implicitWidth: Math.min(linkText.implicitWidth, root.width)
        implicitHeight: Math.max(28, linkText.implicitHeight)
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Link
        Accessible.name: text
        hoverEnabled: true
        contentItem: Label {
            id: linkText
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
