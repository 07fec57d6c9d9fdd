#pragma once
// The HTML cells of the catalogue pages and their hidden state. A cell's
// state lies beside its HTML (TGridCell); "<Z>" + state + "</Z>" + HTML is
// only its text form. States: a group cell holds its group id; a product
// cell "selected;count;code;icon,code;icon..." (a single code "0;1;code;icon").
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

struct TGridCell {
    int Row = 0, Col = 0;
    QString Html;
    QString State;
    bool operator==(const TGridCell &) const = default;
};

namespace partscells {

inline constexpr const char *kToggleAnchor = "クリックして写真／図形の切り替え";
inline constexpr const char *kSelectAnchor = "クリックして選択";

// The cell's text form and back.
QString CellText(const TGridCell &cell);
// The text between the fourth character and the first "</Z>".
QString GetHiddenState(const QString &cellText);

struct TProductState {
    int Selected = 0;
    std::vector<std::pair<QString, QString>> Entries; // code, event icon
    bool operator==(const TProductState &) const = default;
};
QString EncodeProductState(const TProductState &state);
// Fields parsed whole (an icon of any length); none for a text that is no
// product state.
std::optional<TProductState> ParseProductState(const QString &state);
// The selected entry's code; empty when there is none.
QString SelectedCode(const QString &state);

} // namespace partscells

// Where the pictures lie: the document folder (absolute, with a trailing
// "/") and whether drawings are shown in place of photos.
struct TCellPaths {
    QString DocFolder;
    bool Drawing = false;
    // "file://" and the folder, then the relative path percent-encoded.
    QString Url(const QString &relative) const;
    // A product's photo or drawing (a drawing missing: its photo), a group's
    // picture; "no_data.jpg" when missing or when the name makes no path.
    QString ProductPicture(const QString &code) const;
    QString GroupPicture(const QString &groupId) const;
    QString EventIcon(const QString &icon) const; // empty for "0" or none

    // Whether the document folder holds the file (folder "photo/", name).
    bool Exists(const QString &folder, const QString &name) const;

private:
    mutable QString folderUrl_; // of DocFolder, made once
    mutable QStringList checked_; // folders whose listing this object has checked
};

// Whether a name from the tables may become part of a path.
bool IsSafeFileName(const QString &name);

struct TCellEntry {
    QString Code, Icon, Note, Sort;
};

// One product cell: a single code, or the codes sharing it in their order.
struct TProductCell {
    int Row = 0, Col = 0;
    bool Multi = false;
    QString Title;
    QString PictureCode; // the first code of the cell
    std::vector<TCellEntry> Entries;
    int Selected = 0;
};

TGridCell ProductCell(const TProductCell &cell, const TCellPaths &paths);

// The pieces of the cells' HTML, texts escaped where they need it.
namespace cellhtml {
QString esc(const QString &text);
// A picture, size by size when size is given; extra: more attributes.
QString img(const QString &url, int size = 0, const char *extra = "");
// A link; its title is the link's hint.
QString anchor(const QString &href, const QString &inner, const QString &title = QString());
QString centred(const QString &inner);
} // namespace cellhtml
// A group of the strip: its mark (" ● " or " ○ "), name and picture.
TGridCell GroupCell(int col, const QString &groupId, const QString &name, bool marked, const TCellPaths &paths);
