#pragma once
// Text routines used all over the program: splitting, character filters for
// code and address fields, and width and kana folding.
#include <QChar>
#include <QString>
#include <QStringView>

// The text without the blanks and control characters (up to U+0020) at its
// ends, as the tables and codes were always trimmed; QString::trimmed would
// also take U+3000 and the like.
QStringView TrimBlanks(QStringView text);

// True when the text is not empty and holds only the ASCII digits "0"-"9".
bool IsAsciiDigits(QStringView text);

// Head := the text before the first sep, rest := the text after it; without
// sep (or with an empty sep) head := the whole text and rest := empty.
void SplitFirst(QString &rest, const QString &sep, QString &head);

// alpha := the leading ASCII letters, upper-cased; number := the rest, of any
// length. When number is neither empty nor all ASCII digits, errorText :=
// "数値が不正です", otherwise errorText is cleared. Always true.
bool SplitAlphaNumber(const QString &text, QString &alpha, QString &number, QString &errorText);

// Folds to full width: ASCII "!"-"~" to U+FF01-U+FF5E (so "\" becomes "＼" and
// "~" becomes "～"), the blank to U+3000, the Latin-1 signs ¢ £ ¬ ¯ ¦ ¥ to
// their full-width forms (¥ to "￥"), and half-width katakana to full width,
// a following "ﾞ" or "ﾟ" composed with its letter (ｶﾞ → ガ, ｳﾞ → ヴ, ﾊﾟ → パ;
// a mark its letter cannot take becomes "゛" or "゜"). The result is cut to at
// most 255 bytes in CP932, never inside a double-byte character.
QString ToFullWidth(const QString &text);

// The reverse of ToFullWidth without a length limit: composed katakana split
// back (ガ → ｶﾞ), "￥" to "¥" (which the CP932 codec writes as 0x5C).
// Katakana without a half-width form (ヮ ヰ ヱ ヵ ヶ) and hiragana stay.
QString ToHalfWidth(const QString &text);

// Hiragana to katakana (ぁ-ゖ → ァ-ヶ, ゝゞ → ヽヾ); everything else stays.
QString ToKatakana(const QString &text);

// Key filters: the key itself when it may be typed, else the null character.
// Number: "0"-"9", Backspace, Tab, line feed and carriage return.
QChar IsNumberKey(QChar key);
// Code: "0"-"9", "A"-"Z", "a"-"z", "-" and ".".
QChar IsCodeChar(QChar key);
// E-mail address: ASCII letters and digits, "`" and ! # $ % & * + - . / @ ^ _ { }.
QChar IsMailAddressChar(QChar key);

// The first character IsCodeChar refuses (control characters included), or the
// null character when there is none.
QChar FindInvalidCodeChar(const QString &text);
