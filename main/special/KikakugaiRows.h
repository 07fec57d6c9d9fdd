#pragma once
// The rows of the special-estimate list: what a search record shows in the
// fourteen visible columns and keeps beside them, the shown texts of the
// answer day, the quantity ranges, the notes and the version, the row colour
// and the buttons each status allows, and the columns with their captions
// and widths.
#include <QColor>
#include <QString>

#include <optional>
#include <vector>

struct TSqlRecordSet;

namespace kikakugai {

// One request as a row: the visible texts first (after the check-box
// column), then what the list keeps of it.
struct TListRow {
    QString StatusName;  // "見積状況"
    QString CATALOGCODE; // "特注の商品コード"
    QString SINANM;      // "特注の商品名"
    QString IRAI_DAY;    // "依頼日"
    QString ERKANRI_KEY; // "見積管理キー"
    QString AnsDay;      // "回答予定日", as AnsDayText shows it
    QString SINACD;      // "発注型式"
    QString Ranges;      // "見積数量", as RangeText shows them
    QString Bikou;       // "特記事項", byte 1 as a blank
    QString VER;         // "Ver", "0" as empty
    QString QUENO;       // "お問合せ番号"
    QString TOKUNM;      // "会社名"
    QString BUSHO;       // "部署名"
    QString TANTOUNM;    // "ご担当者名"

    QString LOGINID, TOKUCD, TIMELIMIT, IS_NOUKI, CST_CD, MC, YAKU, TANTOUCD, TEL, FAX, EMAIL, BAITAI_KBN,
        SERVICEID;
    QString SEQ;    // the current detail row's key
    QString UKE_NO; // the inquiry number
    QString FAXFLG, DRAW_KIND, MUKOU, DRAW_ATTRIBUTE, EMAIL2;
    QString STATUS; // the status code

    // The text of a list column: 0 the check-box column (empty), 1 to 14
    // the visible texts above.
    QString ColumnText(int column) const;
    // The version as a number's text: "0" when the row shows none.
    QString VersionNumber() const { return VER.isEmpty() ? QStringLiteral("0") : VER; }

    bool operator==(const TListRow &) const = default;
};

// The list's columns: the check-box column, then the fourteen visible ones.
constexpr int kColumnCount = 15;
struct TColumnSpec {
    const char *Caption;
    int Width;
};
const std::vector<TColumnSpec> &Columns();

TListRow RowFromRecord(const TSqlRecordSet &set, int row, bool isAdmin);

// "2000/01/01 00:00" (never answered) shows empty; otherwise the first
// "00:00" shows as "AM", else the first "12:00" as "PM".
QString AnsDayText(const QString &ansDay);
// Range 1 as "min～max" (the minimum alone when both are equal), then
// ranges 2 to 5 after ", " up to the first whose minimum is "0" or empty.
QString RangeText(const QStringList &minimums, const QStringList &maximums);
// Byte 1 (the stored line break) shows as a blank.
QString BikouText(const QString &bikou);
// Version "0" shows empty.
QString VerText(const QString &ver);

// The whole row's background; none: the window's colour.
std::optional<QColor> RowColor(const QString &status);

// What a selected row allows.
struct TRowButtons {
    bool Preview = false;  // "特注図面表示" and its pop-up item, "商品コード変更"
    bool ERChg = false;    // "依頼内容を確認する" and its pop-up item
    bool Cancel = false;   // "依頼取消"
    bool ERAns = false;    // "見積結果確認" and its pop-up item
    bool Save = false;     // "部品保存"
    bool Sasikae = false;  // "図面差し替え"
    bool operator==(const TRowButtons &) const = default;
};
TRowButtons ButtonsFor(const QString &status);

// The rows sorted by the texts of a column, letter case ignored; equal
// texts keep their order.
void SortRows(std::vector<TListRow> &rows, int column, bool ascending);

} // namespace kikakugai
