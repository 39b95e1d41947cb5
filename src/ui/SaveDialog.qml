import QtQuick
import QtQuick.Dialogs

// The desktop's save dialog for one kind of file: it opens on a proposed file (a folder and a name) and
// hands back the file the partner chose. An existing file is confirmed by the dialog before it is chosen.
FileDialog {
    id: dialog
    // The file's kind: its suffix ("pdf") and the name of its filter ("PDF files").
    property string suffix: "pdf"
    property string kindName
    signal chosen(url file)

    fileMode: FileDialog.SaveFile
    defaultSuffix: suffix
    nameFilters: [kindName + " (*." + suffix + ")"]

    // Opens on the proposal, a file URL such as file:///home/ana/Documents/conta-corrente-….pdf.
    function ask(proposal) {
        const text = String(proposal)
        const slash = text.lastIndexOf("/")
        if (slash > 0)
            currentFolder = text.substring(0, slash)
        selectedFile = proposal
        open()
    }

    onAccepted: chosen(selectedFile)
}
