pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Balimor

// The five-step help, pushed on top of the shell: progress, a step selector, the step's menu entries and
// text, and previous / next (finish on the last step, which closes the help).
Page {
    id: view
    objectName: "help-view"
    required property PartnerShell shell
    required property string language
    required property var labels

    HelpPage {
        id: screen
        objectName: "help-page"
        language: view.language
        labels: view.labels
        onFinished: view.shell.pop()
    }

    background: Rectangle { color: Theme.pageBackground }
    header: TopBar {
        title: screen.title
        leading: IconButton {
            objectName: "help-back"
            iconName: "arrow_back"
            tip: NavigationTexts.back(view.language)
            onClicked: view.shell.pop()
        }
    }

    ColumnLayout {
        id: column
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: 16
        anchors.bottomMargin: 16
        width: Math.min(760, view.width - 32)
        spacing: 14

        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            ProgressBar {
                value: screen.progress
                Layout.fillWidth: true
                Accessible.name: screen.progressText
            }
            Label {
                objectName: "help-progress"
                text: screen.progressText
                color: Theme.textSecondary
                font.pixelSize: 14
            }
        }

        ChoiceField {
            objectName: "help-section"
            model: screen.sections
            currentIndex: screen.step
            onActivated: index => screen.jump(index)
            Layout.fillWidth: true
        }

        Flickable {
            id: flick
            objectName: "help-step-" + screen.step
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: content.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { }

            ColumnLayout {
                id: content
                width: flick.width
                spacing: 12

                Repeater {
                    model: screen.features
                    delegate: RowLayout {
                        id: feature
                        required property var modelData
                        spacing: 14
                        Layout.fillWidth: true
                        Icon {
                            name: feature.modelData.icon
                            size: 28
                        }
                        Label {
                            objectName: "help-feature-" + feature.modelData.key
                            text: feature.modelData.label
                            font.pixelSize: 20
                            font.weight: Font.Bold
                            color: Theme.primary
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                    }
                }

                Card {
                    objectName: "help-body"
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    ColumnLayout {
                        width: parent.width
                        spacing: 12
                        Label {
                            text: screen.heading
                            font.pixelSize: 17
                            font.weight: Font.DemiBold
                            color: Theme.textPrimary
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                        Repeater {
                            model: screen.paragraphs
                            delegate: Label {
                                required property string modelData
                                text: modelData
                                font.pixelSize: 15
                                lineHeight: 1.2
                                color: Theme.textPrimary
                                wrapMode: Text.Wrap
                                Layout.fillWidth: true
                            }
                        }
                    }
                }

                // The last step: the keys of the window.
                Card {
                    objectName: "help-shortcuts"
                    visible: screen.shortcuts.length > 0
                    Layout.fillWidth: true
                    ColumnLayout {
                        width: parent.width
                        spacing: 8
                        Label {
                            text: screen.shortcutsHeading
                            font.pixelSize: 17
                            font.weight: Font.DemiBold
                            color: Theme.textPrimary
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                        GridLayout {
                            columns: 2
                            columnSpacing: 16
                            rowSpacing: 6
                            Layout.fillWidth: true
                            // Two cells a shortcut: its keys, then what they do.
                            Repeater {
                                model: screen.shortcuts.length * 2
                                delegate: Label {
                                    required property int index
                                    readonly property var shortcut: screen.shortcuts[Math.floor(index / 2)]
                                    readonly property bool keys: index % 2 === 0
                                    objectName: "help-shortcut-" + (keys ? "keys-" : "text-") + Math.floor(index / 2)
                                    // (A step left behind empties the list before its labels go.)
                                    text: shortcut ? (keys ? shortcut.keys : shortcut.text) : ""
                                    font.pixelSize: 15
                                    font.weight: keys ? Font.DemiBold : Font.Normal
                                    color: Theme.textPrimary
                                    wrapMode: Text.Wrap
                                    Layout.fillWidth: !keys
                                }
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            Item {
                // Steps 1 to 4 go back; step 0 keeps the place empty.
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: Theme.buttonHeight
                AppButton {
                    objectName: "help-previous"
                    anchors.fill: parent
                    visible: screen.step > 0
                    outlined: true
                    text: screen.previousText
                    onClicked: screen.previous()
                }
            }
            AppButton {
                objectName: "help-next"
                text: screen.nextText
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: screen.next()
            }
        }
    }

    Keys.onLeftPressed: screen.previous()
    Keys.onRightPressed: screen.next()
}
