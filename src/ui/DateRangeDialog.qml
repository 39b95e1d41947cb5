import QtQuick
import Balimor

// A modal dialog that picks a period within [minimumDate, maximumDate]: the first click on the grid
// chooses one end, the second the other, in either order. openOn(first, last) opens it on that period
// moved into the bounds; picked(first, last) gives first <= last, both within the bounds.
PickerDialog {
    id: dialog
    identity: "date-range-dialog"
    answerReady: grid.rangeComplete

    signal picked(string first, string last)

    function openOn(firstIso, lastIso) {
        grid.openOnRange(firstIso, lastIso)
        openGrid()
    }

    onAccepted: {
        if (grid.rangeComplete)
            picked(grid.rangeFirst, grid.rangeLast)
    }
}
