// The drag cursor of the saved-parts lists and the screen's cursor table.
#include "shared/widgets/CustomDragObj.h"
#include "shared/widgets/ScreenCursors.h"

#include <gtest/gtest.h>

namespace {

// A drop that is not accepted shows the no-drop cursor whatever Ctrl says; an accepted drop shows
// the drag cursor, or the copy cursor with Ctrl. A cursor given to the constructor replaces the
// one for an accepted drop without Ctrl.
TEST(CustomDragObj, CursorByAcceptanceAndCtrl)
{
    const TCustomDragObj drag;
    struct Case {
        bool accepted, ctrl;
        int cursor;
    };
    for (const Case c : {Case{false, false, crNoDrop}, Case{false, true, crNoDrop}, Case{true, false, crDrag},
                         Case{true, true, crCopy}})
        EXPECT_EQ(drag.GetDragCursor(c.accepted, c.ctrl), c.cursor) << c.accepted << c.ctrl;
    EXPECT_EQ(TCustomDragObj(crDefault).GetDragCursor(true, false), crDefault);
}

TEST(ScreenCursors, TheCopyCursorIsEntryOne)
{
    EXPECT_EQ(ScreenCursor(crCopy).shape(), Qt::DragCopyCursor);
    EXPECT_EQ(ScreenCursor(crNoDrop).shape(), Qt::ForbiddenCursor);
    EXPECT_EQ(ScreenCursor(crDrag).shape(), Qt::DragMoveCursor);
    // An index with no entry gives the arrow cursor until SetScreenCursor fills it.
    EXPECT_EQ(ScreenCursor(42).shape(), Qt::ArrowCursor);
    SetScreenCursor(42, QCursor(Qt::WaitCursor));
    EXPECT_EQ(ScreenCursor(42).shape(), Qt::WaitCursor);
    EXPECT_EQ(LoadCursorResource("CURCOPY").shape(), Qt::DragCopyCursor);
}

} // namespace
