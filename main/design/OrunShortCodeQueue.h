#pragma once
// The offline short-code queue "NaviTan_Data.ini": a part whose order code
// needs a short code while the server cannot be reached is written as one
// row, which the FAX request window prints and completes later.
#include "shared/records/OrunParts.h"

#include <QString>

namespace platform {
class IniFile;
}

// Why a row was not queued; the texts are the ones the user is shown.
enum class TShortCodeQueueResult { Queued, BadSeq, BadCnt, WriteFailed };

struct TShortCodeQueueOutcome {
    TShortCodeQueueResult Result = TShortCodeQueueResult::WriteFailed;
    QString Message; // empty when queued
};

// The row of the part: 16 fields, each in double quotes, comma-separated.
// Double quotes inside a field become "＂" so that the field count holds.
QString ShortCodeQueueRow(const brixo::TOrunParts &part);

// Raises [SETTING] SEQ, appends the part's row as [DATA] CNT+1 and raises CNT
// and MISHORI, then writes the file. Nothing is changed on disk unless the
// whole row was written.
TShortCodeQueueOutcome QueueShortCodeRequest(platform::IniFile &ini, const brixo::TOrunParts &part);
