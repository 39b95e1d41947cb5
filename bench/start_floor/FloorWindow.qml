import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// A sign-in form as plain as Qt Quick Controls make it: a logo, a title, two fields, a switch, two
// buttons and a footer line, on a page with a tool bar.
ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    title: "Start floor"
    Material.theme: Material.Light
    Material.primary: "#123F66"
    Material.accent: "#078B8D"

    header: ToolBar {
        Material.background: "#F1F6F9"
        Material.elevation: 0
        RowLayout {
            anchors.fill: parent
            Item { Layout.fillWidth: true }
            ToolButton { text: "\u2699" }
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(form.implicitHeight + 64, height)
        ColumnLayout {
            id: form
            width: Math.min(440, parent.width - 32)
            anchors.centerIn: parent
            spacing: 16
            Image {
                source: "qrc:/StartFloor/balimor.png"
                sourceSize.width: 164
                sourceSize.height: 164
                Layout.preferredWidth: 82
                Layout.preferredHeight: 82
                Layout.alignment: Qt.AlignHCenter
                fillMode: Image.PreserveAspectFit
                mipmap: true
            }
            Label {
                text: "Sign in"
                font.pixelSize: 32
                font.bold: true
                Layout.alignment: Qt.AlignHCenter
            }
            Pane {
                Material.elevation: 1
                padding: 24
                Layout.fillWidth: true
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 16
                    TextField {
                        placeholderText: "User name"
                        Layout.fillWidth: true
                    }
                    TextField {
                        placeholderText: "Password"
                        echoMode: TextInput.Password
                        focus: true
                        Layout.fillWidth: true
                    }
                    Switch {
                        text: "Remember me"
                    }
                    Button {
                        text: "Sign in"
                        highlighted: true
                        Layout.fillWidth: true
                    }
                    Button {
                        text: "Test"
                        flat: true
                        Layout.fillWidth: true
                    }
                }
            }
            Label {
                text: "example.com \u00b7 v1.0.0"
                font.pixelSize: 12
                Layout.alignment: Qt.AlignHCenter
            }
        }
    }
}
