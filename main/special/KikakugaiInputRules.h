#pragma once
// The rules of the special-order request dialog that need no window: the
// input checks of a request, the default quantity ranges of the catalogue,
// the status line, and what the answer page shows of an answered request.
#include "shared/orders/BrixoMitumori.h"

#include <QString>

#include <array>

namespace kikakugai {

using brixo::kMitumoriRanges;

// The request page's inputs as the checks see them.
struct TRequestInput {
    bool Fax = false;
    bool Online = false;
    std::array<QString, kMitumoriRanges> Min;
    std::array<QString, kMitumoriRanges> Max;
    bool MailChecked = false;
    QString Mail;
    int DefRangeCnt = 0;
};

struct TRequestCheck {
    QString Message; // the first failing check's message; empty: passed
    // The bounds with a lone minimum or maximum copied to its partner, and
    // the mail address trimmed of blanks and line breaks (when examined).
    std::array<QString, kMitumoriRanges> Min;
    std::array<QString, kMitumoriRanges> Max;
    QString Mail;
};

TRequestCheck CheckInput(const TRequestInput &input);

// The table's key of a code: its first two "-"-separated items.
QString DefaultRangeKey(const QString &code);
// The ranges of the code from the table [DATA] of PARTS_SLIDE_DATA.ini into
// request (ranges, DEF_RANGE_CNT, SIIRECD with a ninth item). False, and
// request unchanged, when the key is missing or its value no list of
// numbers.
bool LoadDefaultRanges(const QString &tableFile, const QString &code, brixo::TBrixoMitumori &request);

enum class TInputMode { NewRequest = 0, Change = 1, Answer = 2, Confirmation = 3 };

// The status line: "新規依頼(", "条件変更(" or "見積回答(" with the status
// name and ")", an empty "()" dropped; empty in confirmation mode.
QString StatusText(TInputMode mode, const QString &statusName);

// A bound as its edit shows it: 0 or less empty.
QString BoundText(qint32 value);

// The shipping text of an answered range.
QString ShippingText(const brixo::TMitumoriRange &range);

// The answer page as an answered request fills it.
struct TAnswerRow {
    QString Min, Max, Tanka, Nouki, Scd, Bikou;
    bool operator==(const TAnswerRow &) const = default;
};
enum class TAnswerChoice { None, Miokuri, Henkou, PartsSave };
struct TAnswerSetUp {
    bool CanMake = true; // MUKOU "0"; else the cannot-make page
    QString Caption;     // the dialog's caption for a cannot-make answer; empty: kept
    QString Ans1Caption; // empty: kept
    QString Kaitou = QStringLiteral("回答");
    QString Bikou = QStringLiteral("備考：");
    QString KanriKey, Hakkouday, YukouKigen, KGCD;
    bool TaxShown = true;
    bool Ans2Shown = true;
    std::array<TAnswerRow, kMitumoriRanges> Rows;
    TAnswerChoice Checked = TAnswerChoice::None; // checked, and its button disabled
    QString NvrMemo;
    bool MemoRed = false;
};
TAnswerSetUp AnswerSetUp(const brixo::TBrixoMitumori &request, const QString &validityText);

// The discard's reason: 0 none chosen, 1 "値段が高い", 2 "納期が長い",
// 3 "その他" with the comment.
struct TDiscardReason {
    QString Reason;  // empty when refused
    QString Warning; // why it was refused
};
inline constexpr char kCommentPlaceholder[] = "コメントをお願いします";
TDiscardReason DiscardReason(int choice, const QString &comment);

// Line breaks of a memo as the server stores them (byte 1), and back.
QString ToStoredBreaks(const QString &text);
// What the notes edit takes of the user's typing (BIKOU, a break one byte);
// a longer stored note is shown and sent back whole.
inline constexpr int kNotesBytes = 500;
inline constexpr int kNotesChars = 320;
QString FromStoredBreaks(const QString &text);

} // namespace kikakugai
