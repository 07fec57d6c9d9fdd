#pragma once
// The rows of the saved-parts lists: one per part file, holding its first
// part as texts (a caption and 63 sub-items, the first eleven shown in the
// columns after the status column), its colour and the one comparison the
// lists sort by.
#include "shared/records/BrixoRWFile.h"
#include "shared/records/OrunParts.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace savedparts {

// Sub-items of a row that the screens read by name.
enum SubItem : int {
    kOrderCode = 0,     // the short code when there is one, else the order code
    kCodeLength = 1,
    kNaviCode = 2,
    kPartName = 3,
    kUserCode = 4,
    kUserName = 5,
    kPriced = 6,        // "済" once the part has an estimate number, else "未"
    kCreated = 7,       // "20yy/mm/dd hh:nn:ss"
    kUpdated = 8,
    kCatalogCode = 9,
    kMemo = 10,
    kFirstTier = 14,    // tier i+1: 14 + 5i .. 18 + 5i (i = 0..4)
    kErrorText = 39,
    kFirstTierCost = 40, // tier i+1: 40 + 3i .. 42 + 3i (i = 0..4)
    kPath = 55,
    kPriceText = 56,
    kStatus = 57,
    kShortCode = 58,
    kMemoAgain = 59,
    kCatalogAgain = 60,
    kStock = 61,
    kNbkFlag = 62,
    kSubItemCount = 63,
};

// The status column and the eleven sub-item columns.
inline constexpr int kColumnCount = 12;

struct TColumnSpec {
    const char *Caption;
    int Width;
    enum Align { Left, Right, Center } Alignment;
};
const std::array<TColumnSpec, kColumnCount> &Columns();
std::vector<int> DefaultColumnWidths();

// "未", "内", "外" or "？" by the part's check status.
QString StatusCaption(char checkstatus);

// The row's background: status "2" yellow, "4" aqua, caption "未" red, "？"
// gray; none for the others.
std::optional<QColor> RowColor(char checkstatus, const QString &caption);

struct TSavedPartRow {
    QString Caption;
    QStringList SubItems; // kSubItemCount texts

    QString Path() const { return SubItems.value(kPath); }
    char Status() const;
    // The text of a column: the caption for 0, else sub-item column - 1.
    QString ColumnText(int column) const;
};

// The row of a part read from path.
TSavedPartRow MakePartRow(const QString &path, const brixo::OrunPartsRecord &part);

// The part's price tiers as the screens show them: one line per tier of the
// first five whose lower quantity is not 0, after a heading; empty when none.
QString MakePriceText(const brixo::OrunPartsRecord &part);

// The lists' comparison of two rows by a column: the captions for column 0,
// else the column's sub-item, as text with ASCII letters in either case
// equal; negative, zero or positive.
int CompareRows(const TSavedPartRow &a, const TSavedPartRow &b, int column);
// Sorts by the column, descending when not ascending; rows that compare
// equal keep their order.
void SortRows(std::vector<TSavedPartRow> &rows, int column, bool ascending);

// A column caption without sort marks, then with "▲" (ascending) or "▼" in
// front when it is the sorted column.
QString SortMarkedCaption(const QString &caption, bool sorted, bool ascending);

// The part files of a folder ("*.nvf" in any case, no sub-folders) in name
// order.
QStringList PartFilesOf(const QString &folder);

// Reads a part file for a list as TBrixoNVF::LoadFromFile reads it: only an
// existing ".nvf" file (in any case); image is left as it was unless the
// file reads with a part. A file that cannot be read gives false, and the
// reader's error text in errorText when there is one.
bool ReadPartImage(const brixo::PartFileEnv &env, const QString &path, brixo::TOrunFILE &image,
                   QString *errorText = nullptr);

struct TPartListing {
    std::vector<TSavedPartRow> Rows; // the files that read, unsorted
    int Found = 0;                   // files found, those that did not read included
};

// The rows of a folder's part files; what each file keeps beyond its first
// part (its drawing, further parts) is dropped as soon as its row is made.
TPartListing ReadPartRows(const brixo::PartFileEnv &env, const QString &folder);

} // namespace savedparts
