import QtQuick
import Balimor

// A modal dialog that picks one date within [minimumDate, maximumDate] (ISO texts). openOn(date) opens it
// on that date moved into the bounds (an empty or unreadable text: today, moved into them), so opening
// never fails; picked(date) gives the chosen day, always within the bounds.
PickerDialog {
    id: dialog
    identity: "date-dialog"
    answerReady: grid.selectedDate.length > 0

    signal picked(string date)

    function openOn(initialIso) {
        grid.openOn(initialIso)
        openGrid()
    }

    onAccepted: {
        if (grid.selectedDate.length > 0)
            picked(grid.selectedDate)
    }
}
