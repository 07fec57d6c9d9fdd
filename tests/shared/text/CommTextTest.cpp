/*
 * Tests the shared text helpers: splitting at a separator or between letters and digits, trimming,
 * converting between half- and full-width forms, hiragana to katakana, and filtering keys for
 * number, code and mail-address fields. Most groups are table-driven. Round-trip tests walk whole
 * Unicode ranges. One test checks the 255-byte cap on full-width conversion, measured in CP932
 * with platform::ansi::ansiLength.
 */
#include "shared/text/CommText.h"

#include "platform/AnsiQt.h"

#include <gtest/gtest.h>

namespace {

// Lets table entries be written as UTF-8 literals and compared as QString.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// ---- SplitFirst -------------------------------------------------------------

struct SplitCase {
    // text is split in place: afterwards it holds what follows the first separator, and head holds
    // what came before it.
    const char *text;
    const char *sep;
    const char *head;
    const char *rest;
};

class SplitFirstTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFirstTable, SplitsAtTheFirstSeparator)
{
    const auto &c = GetParam();
    QString rest = u8(c.text);
    // head starts non-empty to show that SplitFirst always overwrites it.
    QString head = QStringLiteral("stale");
    SplitFirst(rest, u8(c.sep), head);
    EXPECT_EQ(head, u8(c.head));
    EXPECT_EQ(rest, u8(c.rest));
}

// When the separator is not found, or is empty, the whole text goes to head and rest becomes
// empty. A two-character separator such as :: is removed whole.
INSTANTIATE_TEST_SUITE_P(Cases, SplitFirstTable,
                         ::testing::Values(SplitCase{"A,B,C", ",", "A", "B,C"}, SplitCase{"ABC", ",", "ABC", ""},
                                           SplitCase{"proxy:8080:x", ":", "proxy", "8080:x"},
                                           SplitCase{"A::B", "::", "A", "B"}, SplitCase{",X", ",", "", "X"},
                                           SplitCase{"A,", ",", "A", ""}, SplitCase{"", ",", "", ""},
                                           SplitCase{"ABC", "", "ABC", ""},
                                           SplitCase{"部品、規格", "、", "部品", "規格"}));

// ---- TrimBlanks ---------------------------------------------------------------

TEST(TrimBlanks, CutsOnlyBlanksAndControlCharacters)
{
    // Only ASCII blanks and control characters are cut from the ends; the no-break space U+00A0
    // survives like the ideographic space.
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {" \tA B\r\n", "A B"}, {"\x01x\x1f", "x"}, {"   ", ""}, {"", ""},
        {"\u3000全角\u3000", "\u3000全角\u3000"}, // the ideographic space is text here
        {"\u00a0a", "\u00a0a"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TrimBlanks(u8(c.text)).toString(), u8(c.expected)) << c.text;
}

// ---- SplitAlphaNumber --------------------------------------------------------

struct AlphaNumberCase {
    const char *text;
    const char *alpha;
    const char *number;
    // bad says whether error must carry the invalid-number message; SplitAlphaNumber still returns
    // true and splits in those cases.
    bool bad;
};

class SplitAlphaNumberTable : public ::testing::TestWithParam<AlphaNumberCase> {};

TEST_P(SplitAlphaNumberTable, SplitsLettersFromTheNumber)
{
    const auto &c = GetParam();
    QString alpha, number;
    // error starts filled, to show that a clean split resets it to empty.
    QString error = QStringLiteral("left over from an earlier call");
    EXPECT_TRUE(SplitAlphaNumber(u8(c.text), alpha, number, error));
    EXPECT_EQ(alpha, u8(c.alpha));
    EXPECT_EQ(number, u8(c.number));
    EXPECT_EQ(error, c.bad ? QStringLiteral("数値が不正です") : QString());
}

// Leading ASCII letters go upper-cased into alpha, and everything after them goes to number
// unchanged. Example: abd12x gives ABD and 12x, with the error set because 12x is not all digits.
// A sign or a decimal point is flagged the same way.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitAlphaNumberTable,
    ::testing::Values(AlphaNumberCase{"TFMB0100", "TFMB", "0100", false}, AlphaNumberCase{"abd12x", "ABD", "12x", true},
                      AlphaNumberCase{"12", "", "12", false}, AlphaNumberCase{"abc", "ABC", "", false},
                      AlphaNumberCase{"", "", "", false}, AlphaNumberCase{"A-10", "A", "-10", true},
                      AlphaNumberCase{"A1.5", "A", "1.5", true},
                      AlphaNumberCase{"ａｂ12", "", "ａｂ12", true}, // full-width letters are not letters here
                      AlphaNumberCase{"A１２", "A", "１２", true},   // nor full-width digits digits
                      // long letter and number parts are kept whole
                      AlphaNumberCase{"ABCDEFGHIJKLMNOPQRST12345678901234567890", "ABCDEFGHIJKLMNOPQRST",
                                      "12345678901234567890", false}));

// ---- width and kana folding --------------------------------------------------

struct FoldCase {
    const char *text;
    const char *expected;
};

class FullWidthTable : public ::testing::TestWithParam<FoldCase> {};
class HalfWidthTable : public ::testing::TestWithParam<FoldCase> {};
class KatakanaTable : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FullWidthTable, Folds)
{
    EXPECT_EQ(ToFullWidth(u8(GetParam().text)), u8(GetParam().expected)) << GetParam().text;
}

TEST_P(HalfWidthTable, Folds)
{
    EXPECT_EQ(ToHalfWidth(u8(GetParam().text)), u8(GetParam().expected)) << GetParam().text;
}

TEST_P(KatakanaTable, Folds)
{
    EXPECT_EQ(ToKatakana(u8(GetParam().text)), u8(GetParam().expected)) << GetParam().text;
}

// A half-width letter followed by a voicing mark joins into one full-width letter only where that
// voiced form exists (ｶﾞ to ガ). Otherwise the mark becomes a separate full-width mark (ｱﾞ to ア゛).
// ASCII, space, backslash and the yen sign widen too. Hiragana, kanji and letters that are already
// full-width pass through.
INSTANTIATE_TEST_SUITE_P(Cases, FullWidthTable,
                         ::testing::Values(FoldCase{"ｶﾞ", "ガ"}, FoldCase{"ﾊﾟ", "パ"}, FoldCase{"ｳﾞ", "ヴ"},
                                           FoldCase{"ｰ", "ー"}, FoldCase{"ｶﾞｲﾄﾞ", "ガイド"},
                                           FoldCase{"ﾊﾞﾋﾟﾌﾞﾍﾟﾎﾞ", "バピブペボ"}, FoldCase{"ｱﾞ", "ア゛"},
                                           FoldCase{"ｶﾟ", "カ゜"}, FoldCase{"ﾞﾟ", "゛゜"}, // marks that cannot join
                                           FoldCase{"カﾞ", "カ゛"}, // only half-width letters join
                                           FoldCase{"ｯｸﾘﾌﾟ｡｢ｧ｣､･ｦ", "ックリプ。「ァ」、・ヲ"},
                                           FoldCase{"ABC１２３", "ＡＢＣ１２３"}, FoldCase{"a b", "ａ　ｂ"},
                                           FoldCase{"!~", "！～"}, FoldCase{"\\", "＼"}, FoldCase{"¥100", "￥１００"},
                                           FoldCase{"あいう漢字ガ", "あいう漢字ガ"}, FoldCase{"", ""}));

// The reverse splits voiced katakana into a letter plus a mark. Small katakana with no half-width
// form (ヵヶヮヰヱ) and non-katakana stay as they are.
INSTANTIATE_TEST_SUITE_P(Cases, HalfWidthTable,
                         ::testing::Values(FoldCase{"ガ", "ｶﾞ"}, FoldCase{"パ", "ﾊﾟ"}, FoldCase{"ヴ", "ｳﾞ"},
                                           FoldCase{"ー", "ｰ"}, FoldCase{"ガイド", "ｶﾞｲﾄﾞ"},
                                           FoldCase{"ＡＢＣ１２３", "ABC123"}, FoldCase{"ABC１２３", "ABC123"},
                                           FoldCase{"　", " "}, FoldCase{"＼～！", "\\~!"},
                                           FoldCase{"「テスト」。", "｢ﾃｽﾄ｣｡"}, FoldCase{"゛゜", "ﾞﾟ"},
                                           FoldCase{"￥", "¥"}, FoldCase{"ヵヶヮヰヱ", "ヵヶヮヰヱ"},
                                           FoldCase{"あ漢", "あ漢"}));

// Only hiragana changes, including small and iteration forms; ASCII, katakana of either width,
// kanji and the long-vowel mark stay.
INSTANTIATE_TEST_SUITE_P(Cases, KatakanaTable,
                         ::testing::Values(FoldCase{"ひらがな", "ヒラガナ"}, FoldCase{"ぁゖゝゞゔ", "ァヶヽヾヴ"},
                                           FoldCase{"abcアｱ漢ー", "abcアｱ漢ー"}, FoldCase{"", ""}));

TEST(WidthFolding, EveryHalfWidthKanaComesBack)
{
    // Every code point from U+FF61 to U+FF9F must widen to something different and narrow back to
    // itself.
    for (char16_t c = 0xFF61; c <= 0xFF9F; ++c) {
        const QString half(QChar{c});
        const QString full = ToFullWidth(half);
        EXPECT_NE(full, half);
        EXPECT_EQ(ToHalfWidth(full), half) << int(c);
    }
}

TEST(WidthFolding, EveryKatakanaWithAHalfFormComesBackWhole)
{
    int folded = 0;
    // Katakana that ToHalfWidth leaves alone are skipped. Each one that changes must become only
    // single-byte CP932 characters and widen back to the same single letter.
    for (char16_t c = 0x30A1; c <= 0x30FE; ++c) {
        const QString full(QChar{c});
        const QString half = ToHalfWidth(full);
        if (half == full)
            continue;
        ++folded;
        EXPECT_EQ(platform::ansi::ansiLength(half), half.size()) << int(c); // single-byte in CP932
        EXPECT_EQ(ToFullWidth(half), full) << int(c);
    }
    EXPECT_EQ(folded, 83); // 57 plain, 21 voiced, 5 semi-voiced
}

TEST(WidthFolding, FullWidthStopsAt255BytesOnACharacterBoundary)
{
    // 200 letters become 400 bytes; the 128th would take bytes 255 and 256.
    const QString full = ToFullWidth(QString(200, u'A'));
    EXPECT_EQ(full, QString(127, QChar(0xFF21)));
    // Half-width katakana becomes double-byte too; a single-byte character first makes 255 fit exactly.
    const QString withKana = ToFullWidth(QStringLiteral("ｱ") + QString(200, u'A'));
    // ｱ widens to 2 bytes, and 126 letters add 252, giving 254; a 127th letter would reach 256, so
    // it stops one byte short.
    EXPECT_EQ(platform::ansi::ansiLength(withKana), 254);
    const QString odd = ToFullWidth(QStringLiteral("é") + QString(200, u'A')); // é has no CP932 form: one byte
    EXPECT_EQ(platform::ansi::ansiLength(odd), 255);
    // é counts 1 byte, and 127 two-byte letters bring the total to exactly 255, which makes 128
    // characters.
    EXPECT_EQ(odd.size(), 128);
    // The other foldings keep everything.
    EXPECT_EQ(ToHalfWidth(QString(300, QChar(0xFF21))), QString(300, u'A'));
    EXPECT_EQ(ToKatakana(QString(300, QChar(0x3042))), QString(300, QChar(0x30A2)));
}

// ---- key filters ------------------------------------------------------------

struct KeyCase {
    // A key and whether each of the three filters should let it through.
    char16_t key;
    bool number;
    bool code;
    bool mail;
};

class KeyFilterTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyFilterTable, PassesOrNulls)
{
    const auto &c = GetParam();
    const QChar key(c.key);
    // A filter returns the key unchanged when it is allowed, and a null QChar when it is refused.
    EXPECT_EQ(IsNumberKey(key), c.number ? key : QChar()) << int(c.key);
    EXPECT_EQ(IsCodeChar(key), c.code ? key : QChar()) << int(c.key);
    EXPECT_EQ(IsMailAddressChar(key), c.mail ? key : QChar()) << int(c.key);
}

// Digits pass all three filters. Backspace, tab, CR and LF pass only the number filter. Letters, -
// and . pass code and mail. Some punctuation, such as @, _ and !, passes only mail. Space, ~, the
// apostrophe, =, (, DEL, full-width and katakana characters pass none.
INSTANTIATE_TEST_SUITE_P(Keys, KeyFilterTable,
                         ::testing::Values(KeyCase{u'0', true, true, true}, KeyCase{u'9', true, true, true},
                                           KeyCase{u'a', false, true, true}, KeyCase{u'Z', false, true, true},
                                           KeyCase{u'-', false, true, true}, KeyCase{u'.', false, true, true},
                                           KeyCase{u'\b', true, false, false}, KeyCase{u'\t', true, false, false},
                                           KeyCase{u'\r', true, false, false}, KeyCase{u'\n', true, false, false},
                                           KeyCase{u'@', false, false, true}, KeyCase{u'_', false, false, true},
                                           KeyCase{u'`', false, false, true}, KeyCase{u'{', false, false, true},
                                           KeyCase{u'}', false, false, true}, KeyCase{u'!', false, false, true},
                                           KeyCase{u'/', false, false, true}, KeyCase{u'^', false, false, true},
                                           KeyCase{u' ', false, false, false}, KeyCase{u'~', false, false, false},
                                           KeyCase{u'\'', false, false, false}, KeyCase{u'=', false, false, false},
                                           KeyCase{u'(', false, false, false}, KeyCase{0x7F, false, false, false},
                                           KeyCase{0xFF10, false, false, false}, // full-width 0
                                           KeyCase{0x30A2, false, false, false}));

TEST(KeyFilter, FindInvalidCodeCharReportsTheFirstRefused)
{
    // Gives a null QChar when nothing is refused, including for empty text. Otherwise it returns
    // the first refused character in order, e.g. the space in AB C_ before the underscore.
    EXPECT_TRUE(FindInvalidCodeChar(QStringLiteral("TFMB-10.5")).isNull());
    EXPECT_TRUE(FindInvalidCodeChar(QString()).isNull());
    EXPECT_EQ(FindInvalidCodeChar(QStringLiteral("AB C_")), QChar(u' '));
    EXPECT_EQ(FindInvalidCodeChar(QStringLiteral("AB\tC")), QChar(u'\t')); // pasted control characters
    EXPECT_EQ(FindInvalidCodeChar(QStringLiteral("AB\bC")), QChar(u'\b'));
    EXPECT_EQ(FindInvalidCodeChar(u8("ＡB")), QChar(0xFF21));
}

} // namespace
