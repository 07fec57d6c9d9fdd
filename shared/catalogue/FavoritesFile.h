#pragma once
// The favourites tree file "BRIXOW_Tree.dat" of the per-user folder: CP932
// text, one line per node in tree order (each node followed by its subtree),
// the node's depth (the top nodes 0) in tabs before its text, CR LF. On
// reading, leading blanks and tabs both count as depth, empty lines are
// passed over, and a line may be at most one level deeper than the line
// before it.
#include <QByteArray>
#include <QString>

#include <vector>

namespace favorites {

struct TFavoriteLine {
    int Depth = 0;
    QString Text;
    bool operator==(const TFavoriteLine &) const = default;
};

struct TFavoritesParse {
    std::vector<TFavoriteLine> Lines; // the lines read before a fault
    int BadLine = 0;                  // 1-based line of a too-deep line; 0: none
};

TFavoritesParse ParseFavorites(const QByteArray &bytes);
QByteArray FormatFavorites(const std::vector<TFavoriteLine> &lines);

struct TFavoritesLoad {
    bool Missing = false;
    std::vector<TFavoriteLine> Lines;
    // Why the file was not read whole (the text the user sees); empty: read.
    QString Error;
};

// Reads the file. One that cannot be read or stops at a too-deep line is
// first copied to the same name with ".err" (ErrorCopyPath), which the
// error names; the lines read before the fault are kept.
TFavoritesLoad LoadFavoritesFile(const QString &path);
QString ErrorCopyPath(const QString &path);

// Writes the file and the same content to its ".bak", each replaced
// atomically. Throws TBrixoError with the text shown.
void SaveFavoritesFile(const QString &path, const std::vector<TFavoriteLine> &lines);

} // namespace favorites
