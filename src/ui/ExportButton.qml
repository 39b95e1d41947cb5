import QtQuick
import QtQuick.Dialogs
import Balimor

// The export of a table's shown rows to a spreadsheet file: a toolbar button and Ctrl+E open the desktop's
// save dialog, which proposes the list's name and period in the folder of the last export; the table writes
// the file and the window's notification says how it went. `keysOn` says whether Ctrl+E is this list's
// (the page in view).
IconButton {
    id: control
    required property TableColumns table
    // The prefix of the button's name: <name>-export.
    property string name
    property bool keysOn: true
    // The list has been read (before that there is nothing to export).
    property bool ready: true
    readonly property var texts: table.texts

    objectName: name + "-export"
    iconName: "save_alt"
    tip: texts.exportTip
    enabled: ready && !table.exporting
    onClicked: choose()

    // Opens the save dialog.
    function choose() {
        const format = control.table.exportFormat()
        dialog.selectedNameFilter.index = format
        dialog.selectedFile = control.table.proposedFile(format)
        dialog.currentFolder = control.table.exportFolder()
        dialog.open()
    }
    // Writes the file at this path or file URL without the dialog (tests call it).
    function exportTo(file: string) {
        control.table.exportTo(file, -1)
    }

    Shortcut {
        sequence: "Ctrl+E"
        enabled: control.keysOn && control.enabled
        onActivated: control.choose()
    }

    FileDialog {
        id: dialog
        objectName: control.name + "-export-dialog"
        title: control.texts.title
        fileMode: FileDialog.SaveFile
        nameFilters: [control.texts.csvFilter, control.texts.xlsxFilter]
        defaultSuffix: selectedNameFilter.index === 1 ? "xlsx" : "csv"
        onAccepted: control.table.exportToUrl(selectedFile, selectedNameFilter.index)
    }
}
