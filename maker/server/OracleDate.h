#pragma once
// Oracle DATE values as the stand-in stores them: Julian day numbers (REAL),
// local time, whole seconds. Patterns are Oracle's: YYYY, YY, MM, DD, HH24,
// HH/HH12, MI, SS; other letters are refused, other characters and "quoted"
// text stand for themselves.
#include <optional>
#include <string>
#include <string_view>

namespace maker {

struct CivilTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

double julianFromCivil(const CivilTime &t);
CivilTime civilFromJulian(double jd);
double julianNow(); // local time, whole seconds

// Both throw std::invalid_argument with a text naming the problem.
std::string formatOracleDate(double jd, std::string_view pattern);
double parseOracleDate(std::string_view text, std::string_view pattern);

// A date written as text ("YYYY/MM/DD[ HH24:MI:SS]", "-" also as separator).
std::optional<double> parseDateText(std::string_view text);

// The one text form of DATE columns on the wire: "YYYY/MM/DD HH24:MI:SS".
std::string wireDateText(double jd);

} // namespace maker
