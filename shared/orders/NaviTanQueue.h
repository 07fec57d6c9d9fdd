#pragma once
// The short-code request file "NaviTan_Data.ini": a part whose order code
// needs a short code while the server cannot be reached is queued as one row;
// the FAX request window prints the rows, takes the short codes the maker
// faxes back and makes a part file for each. Every operation that changes the
// file writes it once, with all its rows or none.
//
//   [SETTING] SEQ        sequence counter
//   [DATA]    CNT        rows, keyed "1" .. CNT
//             MISHORI    rows of status "1" or "2"
//             "1" ..     one row each: 16 fields, each in double quotes
//   [NAVITAN_CODE] code  path of the part file made for that short code
#include "shared/records/BrixoRWFile.h"
#include "shared/records/OrunParts.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform {
class IniFile;
}

namespace navitan {

inline constexpr int kRowFields = 16;

// Field 0 of a row.
inline const QString kStatusNew = QStringLiteral("1");
inline const QString kStatusPrinted = QStringLiteral("2");
inline const QString kStatusIssued = QStringLiteral("4");
inline const QString kStatusWithdrawn = QStringLiteral("8");

// "未", "印刷済", "発行済", "削除"; empty for any other status.
QString StatusName(const QString &status);

// The rows a mode lists: 0 new and printed, 1 printed, 2 issued.
int ModeMask(int mode);

// A row's fields with the comma-text rules (quotes removed, commas and blanks
// inside quotes kept). 16 fields as they stand; 15 (a row without its
// updated stamp) with field 14 repeated; none for any other count.
std::optional<QStringList> ParseRow(const QString &text);

// The part's fields of a row after the status: short code .. updated stamp.
QStringList PartFields(const brixo::TOrunParts &part);
// The row of a part with its status and short code: 16 quoted fields.
// Double quotes inside a field become "＂" so that the field count holds.
QString RowOfPart(const QString &status, const brixo::TOrunParts &part);
// The row of a new request: status "1" and no short code.
QString ShortCodeQueueRow(const brixo::TOrunParts &part);
// The row with field 0 replaced; a row missing its outer quotes gets them.
// None when the row cannot be read.
std::optional<QString> RowWithStatus(const QString &text, const QString &status);

// The part a loaded row stands for (quantity: a non-number is 0).
brixo::TOrunParts PartOfRow(const QStringList &fields);

struct TQueuedRow {
    QString Key;
    QStringList Fields; // 16
};

struct TLoadedRows {
    int Count = 0; // [DATA] CNT; 0: nothing was read
    std::vector<TQueuedRow> Rows;
};

// The rows "1" .. CNT whose status number (not a number: 1) shares a bit with
// mask, in key order. A row that cannot be read is left out.
TLoadedRows LoadRows(const platform::IniFile &ini, int mask);

struct TRecount {
    int Rows = 0;
    int Unprocessed = 0;
    int Seq = 0;
};

// The counters as the rows stand: every [DATA] key but CNT and MISHORI is a
// row (one that cannot be read too); rows of status "1" or "2" are
// unprocessed; SEQ is the larger of the row count and the last row key.
// Nothing is written.
TRecount CountRows(const platform::IniFile &ini);

// The file's [NAVITAN_CODE] path of a short code; empty when none.
QString IssuedPath(const platform::IniFile &ini, const QString &shortCode);

// Why a row was not queued; the texts are the ones the user is shown.
enum class TShortCodeQueueResult { Queued, BadSeq, BadCnt, WriteFailed };

struct TShortCodeQueueOutcome {
    TShortCodeQueueResult Result = TShortCodeQueueResult::WriteFailed;
    QString Message; // empty when queued
};

// Raises [SETTING] SEQ, appends the part's row as [DATA] CNT+1 and raises CNT
// and MISHORI.
TShortCodeQueueOutcome QueueShortCodeRequest(platform::IniFile &ini, const brixo::TOrunParts &part);

// The operations below throw platform::IniFileError when the file cannot be
// written, and then leave it as it was.

// Writes the counters of CountRows and gives them.
TRecount RecountRequests(platform::IniFile &ini);
// Replaces the rows (key, row text), then recounts.
TRecount RewriteRows(platform::IniFile &ini, const std::vector<std::pair<QString, QString>> &rows);
// Records the short code's part file and replaces the row, then recounts.
TRecount RecordIssuedCode(platform::IniFile &ini, const QString &key, const QString &row, const QString &shortCode,
                          const QString &path);
// Erases [DATA] and [NAVITAN_CODE]; MISHORI, CNT and SEQ become 0.
void ResetRequests(platform::IniFile &ini);

// Writes the part file of a row of 15 fields (short code, order code,
// catalogue code, design code, part name, drawing number, part number,
// quantity, checker, designer, drafter, comment, company, created stamp,
// updated stamp) at path. False when the row has another count or the file
// cannot be written.
bool MakePartFileFromRow(const QStringList &fields, const QString &path, const brixo::PartFileEnv &env);

} // namespace navitan
