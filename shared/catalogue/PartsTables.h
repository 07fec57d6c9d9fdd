#pragma once
// The catalogue navigator's plain tables in "brixodb": the category index,
// the pages, the navi codes, the groups and the matrices. Each file is parsed
// once and shared while it stays unchanged (OpenSharedTable); keys keep their
// file order, values are kept as stored and split as comma text
// (pageanswers::SplitCommaText). A missing file gives an empty table whose
// Exists is false.
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace partstables {

inline constexpr const char *kIndexTable = "PARTS_INDEX_TBL.ini";
inline constexpr const char *kPageTable = "PARTS_PAGE_TBL.ini";
inline constexpr const char *kNaviTable = "PARTS_NAVICODE_TBL.ini";
inline constexpr const char *kGroupTable = "PARTS_GROUP_TBL.ini";
inline constexpr const char *kMatrixTable = "PARTS_MATRIX_TBL.ini";

// One key of a section: its name, its value as stored and the value's items.
struct TTableRow {
    QString Key;
    QString Value;
    QStringList Columns;
    QString Column(int i) const { return Columns.value(i); }
};

// A section's keys in file order. A key that stands twice is listed twice
// with the later value, as a reader of the key list sees it; lookups ignore
// letter case, as the INI reader's do.
class TKeyedRows {
public:
    std::vector<TTableRow> Rows;
    // The row of the key; none when the key is missing.
    const TTableRow *Find(const QString &key) const;
    // Reads the section of the file.
    void Load(const QString &fileName, const QString &section);

private:
    QHash<QString, qsizetype> index_;
};

// A row count "CNT" and rows 1 to CNT (a missing row reads as empty).
struct TCountedRows {
    std::vector<TTableRow> Rows;
    void Load(const QString &fileName, const QString &section);
};

// [BUNRUI_INDEX]: category code = names of levels 1 to 4, number, online
// key, hide, extra.
struct TPartsIndexTable {
    explicit TPartsIndexTable(const QString &fileName);
    bool Exists = false;
    TKeyedRows Index;
};

// [PAGE_NAME] rows 1 to CNT. The first three fields are also taken by
// splitting at the first comma in turn, double quotes kept.
struct TPageRow {
    TTableRow Row;
    QString Page;     // "0101" with its quotes
    QString Category; // with its quotes
    QString Name;     // with its quotes
};
struct TPartsPageTable {
    explicit TPartsPageTable(const QString &fileName);
    bool Exists = false;
    std::vector<TPageRow> Pages;
    // The first row whose page field equals the page in double quotes.
    const TPageRow *FindPage(const QString &page) const;
    // Every row whose page field equals quotedPage (a page with its double
    // quotes), in file order.
    const std::vector<qsizetype> &RowsOfQuotedPage(const QString &quotedPage) const;

private:
    QHash<QString, std::vector<qsizetype>> byPage_;
};

// [NAVICODE]: navi code = page, ..., see PartsDisp. The rows of one page
// follow each other; Run gives them.
struct TPartsNaviTable {
    explicit TPartsNaviTable(const QString &fileName);
    bool Exists = false;
    TKeyedRows Navi;
    // The rows from the page's first row up to the first row of another page
    // after it, as the page reader stops there: first index and count.
    std::pair<qsizetype, qsizetype> Run(const QString &page) const;

private:
    QHash<QString, std::pair<qsizetype, qsizetype>> runs_;
};

// [GROUP]: group id = page, number, name, text, number, number, position.
struct TPartsGroupTable {
    explicit TPartsGroupTable(const QString &fileName);
    bool Exists = false;
    TKeyedRows Groups;
};

// [MATRIX] rows 1 to CNT: matrix id, axis, -, label. The rows of one matrix
// follow each other; Run gives them.
struct TPartsMatrixTable {
    explicit TPartsMatrixTable(const QString &fileName);
    bool Exists = false;
    TCountedRows Labels;
    std::pair<qsizetype, qsizetype> Run(const QString &matrixId) const;

private:
    QHash<QString, std::pair<qsizetype, qsizetype>> runs_;
};

// The five tables of one data folder, each the shared copy of its file.
struct TPartsTables {
    std::shared_ptr<const TPartsIndexTable> Index;
    std::shared_ptr<const TPartsPageTable> Pages;
    std::shared_ptr<const TPartsNaviTable> Navi;
    std::shared_ptr<const TPartsGroupTable> Groups;
    std::shared_ptr<const TPartsMatrixTable> Matrix;
};
TPartsTables OpenPartsTables(const QString &brixodbFolder);

} // namespace partstables
