#pragma once
// Date and stamp texts of the program's records and lists.
#include <QDate>
#include <QString>

// "YYYYMMDD"; an invalid date gives an empty text.
QString DateToYmdText(const QDate &date);

// Eight characters "YYYYMMDD" become "YYYY/MM/DD"; any other length is
// returned unchanged.
QString FormatYmd(const QString &text);

// Twelve characters "yymmddhhnnss" become "20yy/mm/dd hh:nn" (minutes) or
// "20yy/mm/dd hh:nn:ss" (seconds); any other length is returned unchanged.
QString FormatStampMinutes(const QString &text);
QString FormatStampSeconds(const QString &text);

// Milliseconds since boot modulo 2^32 as eight upper-case hexadecimal digits,
// used as a file-name suffix. A value not above the last one returned in this
// process (same millisecond, or the count wrapped) is replaced by the last + 1,
// so that no text repeats within a process. Safe from any thread.
QString GetTickCountHex();
