#include "shared/widgets/ScreenCursors.h"

#include <QHash>
#include <QString>

namespace {

QHash<int, QCursor> &table()
{
    static QHash<int, QCursor> cursors{
        {crDefault, QCursor(Qt::ArrowCursor)},
        {crDrag, QCursor(Qt::DragMoveCursor)},
        {crNoDrop, QCursor(Qt::ForbiddenCursor)},
        {crCopy, LoadCursorResource(QStringLiteral("CURCOPY"))},
    };
    return cursors;
}

} // namespace

QCursor LoadCursorResource(const QString &name)
{
    // The copy cursor is the desktop's own drag-and-copy shape, so it looks
    // as every other program's copy drag does.
    if (name == QLatin1String("CURCOPY"))
        return QCursor(Qt::DragCopyCursor);
    // The drawing viewer's hands: the desktop's own grab shapes.
    if (name == QLatin1String("HANDOPENEDCURSOR"))
        return QCursor(Qt::OpenHandCursor);
    if (name == QLatin1String("HANDCLOSEDCURSOR"))
        return QCursor(Qt::ClosedHandCursor);
    if (name == QLatin1String("HANDCURSOR"))
        return QCursor(Qt::PointingHandCursor);
    return QCursor(Qt::ArrowCursor);
}

QCursor ScreenCursor(int id)
{
    return table().value(id, QCursor(Qt::ArrowCursor));
}

void SetScreenCursor(int id, const QCursor &cursor)
{
    table().insert(id, cursor);
}
