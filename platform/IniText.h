#pragma once
// Text forms of INI values as the Windows program reads and writes them:
// integers as Delphi's StrToIntDef (decimal, "$"/"0x" hexadecimal), floats
// with "." whatever the Linux locale says, dates and times in the program's
// fixed formats "yyyy/mm/dd" and "hh:nn:ss". A text that does not convert
// gives no value; the callers then use their default.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <optional>

namespace platform::initext {

// Leading blanks, an optional sign, then decimal digits or "$", "x", "0x"
// followed by at most eight hexadecimal digits (read as 32 bits, so "$FFFFFFFF"
// is -1). Nothing may follow. Decimal values outside 32 bits fail.
std::optional<int> parseInteger(QStringView text);

// Blanks around, sign, digits with an optional "." fraction and exponent.
std::optional<double> parseFloat(QStringView text);
// The shortest general form with 15 significant digits: "0.1", "1E20", "-1.5E-5".
QString formatFloat(double value);

// "yyyy/mm/dd" as the program reads it: year/month/day, or month/day of the
// current year; a year of one or two digits lies within 50 years of today.
std::optional<QDate> parseDate(QStringView text, int currentYear = QDate::currentDate().year());
// "hh:nn" with optional ":ss" and ".zzz", 24-hour clock.
std::optional<QTime> parseTime(QStringView text);
// A date, a date and a time separated by blanks, or a time alone (on the day
// the Windows date count starts, 1899/12/30).
std::optional<QDateTime> parseDateTime(QStringView text, int currentYear = QDate::currentDate().year());

QString formatDate(const QDate &date); // "" for an invalid date
QString formatTime(const QTime &time); // "" for an invalid time
// Date and time; the time is left out at exactly midnight, as Windows does.
QString formatDateTime(const QDateTime &dateTime);

} // namespace platform::initext
