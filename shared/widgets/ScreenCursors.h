#pragma once
// The screen's cursor table: the standard cursors and the program's own by
// their numbers (TCursorId). The copy cursor "CURCOPY" is entry 1 from the
// start.
#include "shared/widgets/CustomDragObj.h"

#include <QCursor>

class QString;

// The cursor of a table entry; the arrow for an entry that holds none.
QCursor ScreenCursor(int id);
// Puts a cursor into the table (an existing entry is replaced).
void SetScreenCursor(int id, const QCursor &cursor);
// A cursor resource of the program by its name; the arrow for an unknown one.
QCursor LoadCursorResource(const QString &name);
