#pragma once
// The short codes the maker faxes back: "B1-" + the type + "-" + eight digits,
// the first two the year of issue.
#include <QDateTime>
#include <QString>

namespace navitancheck {

// The first two "-"-separated items of a short code, each followed by "-"
// ("B1-SFA-"); empty for an empty code.
QString PrefixOfCode(const QString &shortCode);
// What follows that prefix.
QString DigitsOfCode(const QString &shortCode);
// "B1-" + the order code's text before its first "-" + "-"; empty for an
// empty order code.
QString PrefixOfOrderCode(const QString &orderCode);

// The user's message when the digits are no short code at the time now:
// eight digits whose first two lie, as text, between "08" and the two-digit
// year a year from now. Empty when they are.
QString CheckDigits(const QString &digits, const QDateTime &now);

} // namespace navitancheck
