import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// A row of a settings card: icon, title, subtitle and a switch at its end.
SwitchDelegate {
    id: row
    property string iconName
    property string subtitle

    implicitHeight: Math.max(72, implicitContentHeight + 24)
    leftPadding: 16
    rightPadding: 16
    Material.accent: Theme.secondary

    contentItem: RowLayout {
        spacing: 16
        Icon {
            name: row.iconName
            Layout.alignment: Qt.AlignVCenter
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Layout.rightMargin: row.indicator.width + 8
            Label {
                text: row.text
                font.pixelSize: 16
                color: Theme.textPrimary
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Label {
                text: row.subtitle
                font.pixelSize: 13
                color: Theme.textSecondary
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }
    property alias title: row.text
}
