#pragma once
// The saved order-code check's rules without widgets or server: a typed or
// pasted code, the part a found short code becomes, and the texts of a
// checked row.
#include "shared/records/OrunParts.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace b1k1check {

inline constexpr int kRowCount = 5;

// Trimmed, without CR and LF, upper case.
QString NormalizeCode(const QString &text);
// "B1-" or "K1-": the codes this screen looks up.
bool IsCheckableCode(const QString &code);
// The pasted text's codes: comma text (commas, blanks and line breaks
// separate, double quotes group), each normalised; at most kRowCount.
QStringList PasteCodes(const QString &clipboard);

// The newest server row of a code.
struct TShortCodeRow {
    QString SINACD;   // the short code
    QString SCATALOG; // the full order code
    QString SINANM;   // the product name
};

// The part of a found code. brixodbDir: for the add-on options' start;
// sysVersionNo: the program's version.
void FillPart(brixo::TOrunParts &part, const QString &code, const TShortCodeRow &row, const QDateTime &now,
              const QString &brixodbDir, std::uint16_t sysVersionNo);

// The name field: name + "  (" + page + "ページ)", the web-only page "999"
// shown as "HP掲載品" without "ページ"; a missing name as "該当データ無し".
QString NameText(const QString &name, const QString &page);
// The short-form field: for a "B1-" code the full code, three blanks and its
// length in bytes ("(40桁)"); empty for other codes.
QString ShortFormText(const QString &code, const QString &fullCode);

} // namespace b1k1check
