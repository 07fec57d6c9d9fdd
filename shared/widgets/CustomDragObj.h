#pragma once
// The drag object of the saved-parts lists: which screen cursor a drag shows.
// Cursors are numbered as the screen's cursor table numbers them
// (ScreenCursors holds the table).

// Standard cursors and the program's own, by their numbers in the table.
enum TCursorId : int {
    crDefault = 0,
    crCopy = 1, // the copy cursor "CURCOPY"
    crDrag = -12,
    crNoDrop = -13,
};

class TCustomDragObj {
public:
    explicit TCustomDragObj(int dragCursor = crDrag) : DragCursor(dragCursor) {}

    // Not accepted: the no-drop cursor; Ctrl held: the copy cursor;
    // otherwise the drag cursor.
    int GetDragCursor(bool accepted, bool ctrlHeld) const
    {
        if (!accepted)
            return crNoDrop;
        return ctrlHeld ? int(crCopy) : DragCursor;
    }

    int DragCursor;
};
