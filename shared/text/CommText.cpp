/*
 * Converts text between half-width and full-width forms and from hiragana to katakana, and
 * supplies trimming, splitting and key filters. The half-to-full direction reads FullKana directly
 * and composes a following voiced or semi-voiced mark with its letter. The full-to-half direction
 * uses a 256-entry reverse table built once from the same table and the same voicing rules, which
 * keeps the two directions consistent. The key filters return the character itself or the null
 * QChar.
 */
#include "shared/text/CommText.h"

#include "platform/AnsiQt.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr char16_t HalfVoiced = 0xFF9E;     // ﾞ
constexpr char16_t HalfSemiVoiced = 0xFF9F; // ﾟ

// Full-width forms of the half-width katakana block U+FF61-U+FF9F.
constexpr std::array<char16_t, 63> FullKana = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, // ｡｢｣､･ｦｧｨ
    0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, // ｩｪｫｬｭｮｯｰ
    0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, // ｱｲｳｴｵｶｷｸ
    0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, // ｹｺｻｼｽｾｿﾀ
    0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, // ﾁﾂﾃﾄﾅﾆﾇﾈ
    0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, // ﾉﾊﾋﾌﾍﾎﾏﾐ
    0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9, 0x30EA, // ﾑﾒﾓﾔﾕﾖﾗﾘ
    0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,         // ﾙﾚﾛﾜﾝﾞﾟ
};

// Latin-1 signs and their full-width forms U+FFE0-U+FFE5.
constexpr std::array<char16_t, 6> NarrowSigns = {0x00A2, 0x00A3, 0x00AC, 0x00AF, 0x00A6, 0x00A5};

// Full-width katakana that take the voiced mark: カ-ト and ハ-ホ (one code
// point on, the voiced form) and ウ (ヴ).
bool takesVoiced(char16_t full)
{
    // From カ to チ every second code point counts from カ (カ, キ, ... チ, each followed by its voiced
    // form). The small ッ at 0x30C3 shifts the step, so ツ, テ and ト are named one by one.
    if (full >= 0x30AB && full <= 0x30C8) // カ..ト: the unvoiced ones sit on odd steps
        return full == 0x30C4 || full == 0x30C6 || full == 0x30C8 || (full <= 0x30C1 && (full - 0x30AB) % 2 == 0);
    // The ハ row steps by three (ハ バ パ), so ハ, ヒ, フ, ヘ and ホ sit at multiples of three from 0x30CF;
    // ウ is the only other letter accepted.
    return (full >= 0x30CF && full <= 0x30DB && (full - 0x30CF) % 3 == 0) || full == 0x30A6;
}

bool takesSemiVoiced(char16_t full)
{
    // The semi-voiced form lies two code points on, e.g. ハ 0x30CF → パ 0x30D1, which ToFullWidth
    // and halfForms both rely on.
    return full >= 0x30CF && full <= 0x30DB && (full - 0x30CF) % 3 == 0; // ハヒフヘホ
}

char16_t voicedForm(char16_t full)
{
    // ヴ (0x30F4) is not next to ウ, so ウ is handled apart; every other voiced form is the next code
    // point, e.g. カ 0x30AB → ガ 0x30AC.
    return full == 0x30A6 ? char16_t(0x30F4) : char16_t(full + 1);
}

struct HalfForm {
    char16_t base = 0; // half-width letter, 0 when the character has none
    char16_t mark = 0; // ﾞ or ﾟ to follow it, or 0
};

// Half-width forms of U+3000-U+30FF, built once from the table above.
const std::array<HalfForm, 256> &halfForms()
{
    // A function-local static, so the table is built on the first call only.
    static const std::array<HalfForm, 256> forms = [] {
        std::array<HalfForm, 256> f{};
        for (std::size_t i = 0; i < FullKana.size(); ++i) {
            const char16_t half = char16_t(0xFF61 + i);
            const char16_t full = FullKana[i];
            // Every FullKana value lies in U+3000-U+30FF, so full - 0x3000 always indexes inside
            // the table.
            f[full - 0x3000].base = half;
            if (takesVoiced(full))
                f[voicedForm(full) - 0x3000] = {half, HalfVoiced};
            if (takesSemiVoiced(full))
                f[full + 2 - 0x3000] = {half, HalfSemiVoiced};
        }
        // Index 0 is U+3000, the full-width blank, which folds back to an ASCII blank.
        f[0] = {u' ', 0};
        return f;
    }();
    return forms;
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QStringView TrimBlanks(QStringView text)
{
    qsizetype b = 0, e = text.size();
    // An all-blank text leaves b equal to e and yields an empty view.
    while (b < e && text[b].unicode() <= u' ')
        ++b;
    while (e > b && text[e - 1].unicode() <= u' ')
        --e;
    return text.sliced(b, e - b);
}

bool IsAsciiDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isAsciiDigit);
}

void SplitFirst(QString &rest, const QString &sep, QString &head)
{
    // An empty sep is taken as not found, so the whole text goes to head; e.g. rest "a,b,c" with
    // sep "," gives head "a" and rest "b,c".
    const qsizetype at = sep.isEmpty() ? -1 : rest.indexOf(sep);
    if (at < 0) {
        head = rest;
        rest.clear();
        return;
    }
    head = rest.left(at);
    rest = rest.mid(at + sep.size());
}

bool SplitAlphaNumber(const QString &text, QString &alpha, QString &number, QString &errorText)
{
    qsizetype i = 0;
    while (i < text.size() && isAsciiLetter(text[i]))
        ++i;
    alpha = text.left(i).toUpper();
    number = text.mid(i);
    errorText.clear();
    // The scan stops at the first non-digit; e.g. "ab12" gives alpha "AB", number "12" and no
    // error, while "ab1x" sets the error text.
    for (QChar c : std::as_const(number)) {
        if (!isAsciiDigit(c)) {
            errorText = QStringLiteral("数値が不正です");
            break;
        }
    }
    return true;
}

QString ToFullWidth(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A fixed offset maps "!"-"~" onto U+FF01-U+FF5E, e.g. "A" 0x41 → 0xFF21.
        if (c >= 0x21 && c <= 0x7E) {
            out += QChar(char16_t(c - 0x21 + 0xFF01));
        } else if (c == 0x20) {
            out += QChar(0x3000);
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
            // c - 0xFF61 runs from 0 to 62, matching the 63 entries of FullKana.
            const char16_t full = FullKana[c - 0xFF61];
            // At the end of the text next is 0, which matches neither mark, so the letter is
            // emitted alone.
            const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
            if (next == HalfVoiced && takesVoiced(full)) {
                out += QChar(voicedForm(full));
                // The mark is consumed together with its letter.
                ++i;
            } else if (next == HalfSemiVoiced && takesSemiVoiced(full)) {
                out += QChar(char16_t(full + 2));
                ++i;
            } else {
                // A mark the letter cannot take is left for the next iteration, which folds it
                // through the table on its own.
                out += QChar(full);
            }
        } else if (const auto *sign = std::find(NarrowSigns.begin(), NarrowSigns.end(), c); sign != NarrowSigns.end()) {
            // The sign's position in NarrowSigns is its offset from U+FFE0, e.g. ¥ at index 5 →
            // U+FFE5.
            out += QChar(char16_t(0xFFE0 + (sign - NarrowSigns.begin())));
        } else {
            out += text[i];
        }
    }
    // The cut comes after folding, because full-width characters take two bytes each in CP932.
    return platform::ansi::cutToAnsiWidth(out, 255);
}

QString ToHalfWidth(const QString &text)
{
    const auto &forms = halfForms();
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= 0xFF01 && c <= 0xFF5E) {
            out += QChar(char16_t(c - 0xFF01 + 0x21));
        } else if (c >= 0x3000 && c <= 0x30FF && forms[c - 0x3000].base != 0) {
            out += QChar(forms[c - 0x3000].base);
            if (forms[c - 0x3000].mark != 0)
                out += QChar(forms[c - 0x3000].mark);
        } else if (c >= 0xFFE0 && c <= 0xFFE5) {
            out += QChar(NarrowSigns[c - 0xFFE0]);
        } else {
            out += ch;
        }
    }
    return out;
}

QString ToKatakana(const QString &text)
{
    QString out = text;
    for (QChar &ch : out) {
        const char16_t c = ch.unicode();
        // ぁ-ゖ and ゝゞ lie 0x60 below their katakana, e.g. あ 0x3042 → ア 0x30A2.
        if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E)
            ch = QChar(char16_t(c + 0x60));
    }
    return out;
}

QChar IsNumberKey(QChar key)
{
    // Backspace, Tab, LF and CR pass alongside the digits; every other key becomes null.
    if (isAsciiDigit(key) || key == u'\b' || key == u'\t' || key == u'\n' || key == u'\r')
        return key;
    return QChar();
}

QChar IsCodeChar(QChar key)
{
    if (isAsciiDigit(key) || isAsciiLetter(key) || key == u'-' || key == u'.')
        return key;
    return QChar();
}

QChar IsMailAddressChar(QChar key)
{
    static const QString extra = QStringLiteral("`!#$%&*+-./@^_{}");
    if (isAsciiDigit(key) || isAsciiLetter(key) || extra.contains(key))
        return key;
    return QChar();
}

QChar FindInvalidCodeChar(const QString &text)
{
    for (QChar c : text) {
        // An empty text gives the null character.
        if (IsCodeChar(c).isNull())
            return c;
    }
    return QChar();
}
