#pragma once
// One parsed copy of a table file per path, shared by every reader while the
// file stays as it was: the copy is kept with the file's stamp (size,
// modification time and the like) and loaded anew when the stamp differs, so
// that a changed table counts from the next open. User-interface thread only.
#include "platform/FileStamp.h"

#include <QFile>
#include <QHash>
#include <QString>

#include <memory>

// Table: constructible from the file's name; its copies are read-only.
template <class Table> std::shared_ptr<const Table> OpenSharedTable(const QString &fileName)
{
    struct Kept {
        platform::FileStamp stamp;
        std::shared_ptr<const Table> table;
    };
    // A handful of tables in one catalogue folder; the bound only keeps a run
    // that walks many folders from holding them all.
    constexpr qsizetype kMaxKept = 64;
    static QHash<QString, Kept> kept;

    const platform::FileStamp stamp = platform::stampOf(QFile::encodeName(fileName));
    if (const auto it = kept.constFind(fileName); it != kept.constEnd() && it->stamp == stamp)
        return it->table;
    auto table = std::make_shared<const Table>(fileName);
    // A file that changed while it was read is not kept: the next open reads it again.
    if (platform::stampOf(QFile::encodeName(fileName)) == stamp) {
        if (kept.size() >= kMaxKept)
            kept.clear();
        kept.insert(fileName, Kept{stamp, table});
    } else {
        kept.remove(fileName);
    }
    return table;
}
