/*
 * Parses and writes the ";"-separated column layout text. A layout is accepted only when it names
 * each of the columnCount columns exactly once.
 */
#include "shared/text/ListColumns.h"

#include <QStringList>

std::optional<std::vector<TListColumn>> ParseListColumns(const QString &text, int columnCount)
{
    QStringList parts = text.split(u';');
    // The writers of old ended each position with ";".
    if (!parts.isEmpty() && parts.last().trimmed().isEmpty())
        parts.removeLast();
    if (columnCount <= 0 || parts.size() != columnCount)
        return std::nullopt;
    std::vector<TListColumn> columns;
    std::vector<bool> named(size_t(columnCount), false);
    for (const QString &part : parts) {
        const QStringList fields = part.split(u',');
        bool ok = false;
        const int index = fields.value(0).trimmed().toInt(&ok);
        // A missing, non-numeric, out-of-range or repeated index rejects the whole layout.
        if (!ok || index < 0 || index >= columnCount || named[size_t(index)])
            return std::nullopt;
        named[size_t(index)] = true;
        const int width = fields.value(1).trimmed().toInt(&ok);
        // A negative or unreadable width falls back to the default, e.g. "1,abc" gives {1, 50}.
        columns.push_back({index, ok && width >= 0 ? width : kListColumnDefaultWidth});
    }
    return columns;
}

QString ListColumnsText(const std::vector<TListColumn> &columns)
{
    QStringList parts;
    for (const TListColumn &c : columns)
        parts << QStringLiteral("%1,%2").arg(c.Index).arg(c.Width);
    // Written without a trailing ";", e.g. {{2,60},{0,80}} → "2,60;0,80".
    return parts.join(u';');
}
