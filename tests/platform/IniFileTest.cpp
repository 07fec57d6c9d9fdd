/*
 * Tests for platform::IniFile, which reads and writes INI text held as ANSI-code-page bytes. The
 * helper sj turns UTF-8 literals into those bytes, and table loads bytes into an IniFile that has
 * no file name. Parameterized suites check line parsing, integers, floats and dates. Fixed tests
 * then check section listing, the layout text() writes after edits, refusal of text that would
 * break a line, and disk behaviour: CP932 round trips, failures that leave the old file in place,
 * links and modes, and WriteThrough mode. In WriteThrough mode every write saves at once and reads
 * see other writers. Each disk test works in its own testsupport::freshFolder directory.
 */
#include "platform/IniFile.h"
#include "platform/AnsiQt.h"
#include "platform/IniText.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::IniFile;
using platform::IniFileError;

namespace {

// Converts through platform::ansi::fromUnicode, so the bytes are whatever the ANSI codec yields.
// The read cases state that this is CP932.
QByteArray sj(const char *utf8)
{
    return platform::ansi::fromUnicode(QString::fromUtf8(utf8));
}

// The table has no file name, so it can be read and edited but not saved: NoFileNameCannotBeSaved
// shows updateFile throws.
IniFile table(const QByteArray &bytes)
{
    IniFile ini;
    ini.setText(bytes);
    return ini;
}

// Passed as the default to readString, so a missing key can be told apart from an empty value. For
// example, "k=" gives "" and not this text.
const QString kMissing = QStringLiteral("<default>");

// ---- reading lines ------------------------------------------------------------

struct ReadCase {
    // Also used as the generated test name in INSTANTIATE_TEST_SUITE_P, so each label must be
    // unique and a valid gtest name.
    const char *label;
    const char *file; // UTF-8, stored as CP932 unless raw
    // Raw bytes are measured with strlen, so a raw case cannot hold a NUL. NulEndsOnlyItsLine
    // builds its bytes with an explicit length for that reason.
    bool raw;         // the bytes as they stand (damaged Shift-JIS)
    const char *section;
    const char *key;
    // nullptr means the lookup must fall back to kMissing, that is, the key must count as absent.
    const char *expected; // nullptr: the default
};

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, ReadsAsWindows)
{
    const ReadCase &c = GetParam();
    // Non-raw text goes through sj, so the expected UTF-8 strings compare against decoded CP932.
    // Raw text reaches setText unchanged, which lets the damaged cases feed invalid byte
    // sequences.
    const QByteArray bytes = c.raw ? QByteArray(c.file, qsizetype(std::strlen(c.file))) : sj(c.file);
    const IniFile ini = table(bytes);
    const QString got = ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), kMissing);
    EXPECT_EQ(got, c.expected ? QString::fromUtf8(c.expected) : kMissing);
}

// Worked cases: "[S]\na=1\n[S]\nb=2" gives the default for a, because only the later [S] answers.
// In TrailByteLooksLikeBracket, the bytes \x83\x5D form one double-byte character, so "[x\x83\x5D"
// has no closing bracket and is a plain line, and k stays under S. Invalid bytes read back as
// U+FFFD, which is EF BF BD in the expected UTF-8.
const ReadCase kReadCases[] = {
    // line ends
    {"Lf", "[S]\nk=v\nj=w\n", false, "S", "j", "w"},
    {"CrLf", "[S]\r\nk=v\r\nj=w\r\n", false, "S", "j", "w"},
    {"CrOnly", "[S]\rk=v\rj=w", false, "S", "j", "w"},
    {"MixedAndNoFinalEnd", "[S]\r\nk=v\nj=w\rz=last", false, "S", "z", "last"},
    {"BlankLinesBetween", "\r\n\r\n[S]\r\n\r\n\r\nk=v\r\n", false, "S", "k", "v"},
    // letter case
    {"SectionAndKeyIgnoreCase", "[Setting]\nUseProxy=1", false, "SETTING", "useproxy", "1"},
    {"FullWidthLettersIgnoreCase", "[ＳＥＣ]\nＫＥＹ=x", false, "ｓｅｃ", "ｋｅｙ", "x"},
    {"GreekIgnoresCase", "[ΑΒΓ]\nΔ=x", false, "αβγ", "δ", "x"},
    {"JapaneseNames", "[設定]\n名前=部品ファイル", false, "設定", "名前", "部品ファイル"},
    // blanks
    {"BlanksAroundKeyAndEquals", "[S]\n  key \t=  value  \t\n", false, "S", "key", "value"},
    {"BlanksInsideBrackets", "[  S 1 ]\nk=v", false, "S 1", "k", "v"},
    {"InnerBlanksKept", "[S]\nk=a  b", false, "S", "k", "a  b"},
    {"FullWidthBlankNotTrimmed", "[S]\nk=　v　", false, "S", "k", "　v　"},
    // values as written
    {"BackslashesQuotesCommas", "[S]\nk=\"C:\\dir\\\",a,b;c", false, "S", "k", "\"C:\\dir\\\",a,b;c"},
    {"EqualsInValue", "[S]\nk=a=b", false, "S", "k", "a=b"},
    {"EmptyValueIsNotDefault", "[S]\nk=", false, "S", "k", ""},
    {"TrailingCommentIsValue", "[S]\nk=v ;note", false, "S", "k", "v ;note"},
    // comments and lines outside sections
    {"CommentLine", "[S]\n;k=v", false, "S", "k", nullptr},
    {"IndentedComment", "[S]\n   ;k=v", false, "S", "k", nullptr},
    {"HashIsNoComment", "[S]\n#k=v", false, "S", "#k", "v"},
    {"LinesBeforeFirstSection", "k=v\n[S]\nj=w", false, "S", "k", nullptr},
    {"LinesBeforeFirstSectionUnnamed", "k=v\n[S]\nj=w", false, "", "k", nullptr},
    {"MissingSection", "[S]\nk=v", false, "T", "k", nullptr},
    {"EmptySectionName", "[]\nk=v", false, "", "k", "v"},
    // duplicates: the later one wins
    {"DuplicateKeyLaterWins", "[S]\nk=1\nK=2", false, "S", "k", "2"},
    {"DuplicateSectionLaterWins", "[S]\nk=1\n[T]\nx=0\n[s]\nk=2", false, "S", "k", "2"},
    {"DuplicateSectionHidesEarlierKeys", "[S]\na=1\n[S]\nb=2", false, "S", "a", nullptr},
    // damaged lines
    {"LineWithoutEquals", "[S]\ngarbage\nk=v", false, "S", "k", "v"},
    {"LineWithoutEqualsIsNoKey", "[S]\ngarbage", false, "S", "garbage", nullptr},
    {"UnclosedBracketIsALine", "[S]\n[T\nk=v", false, "S", "k", "v"},
    {"TextAfterBracketIsALine", "[S]\n[T] x\nk=v", false, "S", "k", "v"},
    {"ControlBytesInside",
     "[S]\nk=a\x01"
     "b\x7F",
     true, "S", "k",
     "a\x01"
     "b\x7F"},
    {"ControlBytesTrimmed", "[S]\nk=\x01v\x02\x1F", true, "S", "k", "v"},
    {"InvalidTrailByte", "[S]\nk=\x81 x", true, "S", "k", "\xEF\xBF\xBD x"},
    {"LoneLeadByteAtEnd", "[S]\nk=a\x81", true, "S", "k", "a\xEF\xBF\xBD"},
    {"UndefinedSingleByte", "[S]\nk=\xA0z", true, "S", "k", "\xEF\xBF\xBDz"},
    {"TrailByteLooksLikeBracket", "[S]\n[x\x83\x5D\nk=v", true, "S", "k", "v"},
    {"TrailByteBeforeClosingBracket", "[\x83\x5D]\nk=v", true, "ゾ", "k", "v"},
    {"TrailByteLooksLikeBackslash", "[S]\nk=\x95\x5C", true, "S", "k", "表"},
};

// The name generator returns the case label, so a failure reports as
// Lines/IniRead.ReadsAsWindows/<label>.
INSTANTIATE_TEST_SUITE_P(Lines, IniRead, ::testing::ValuesIn(kReadCases),
                         [](const auto &info) { return std::string(info.param.label); });

// ---- numbers ----------------------------------------------------------------------

struct IntCase {
    const char *text;
    // The default 7 doubles as the "rejected" marker, except for "007", which really parses to 7.
    // Hex wraps into 32 bits ("$FFFFFFFF" gives -1) but may not exceed 32 bits ("0x123456789" is
    // rejected). Decimal past the int range, "2147483648", is rejected.
    int expected; // with the default 7
};

class IniInteger : public ::testing::TestWithParam<IntCase> {};

TEST_P(IniInteger, ReadsAsStrToIntDef)
{
    // The text is appended after "k=", so an empty text yields the line "k=" and exercises the
    // empty-value path.
    const IniFile ini = table(QByteArray("[S]\nk=") + GetParam().text);
    EXPECT_EQ(ini.readInteger("S", "k", 7), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, IniInteger,
                         ::testing::Values(IntCase{"42", 42}, IntCase{"-5", -5}, IntCase{"+5", 5}, IntCase{"007", 7},
                                           IntCase{"0x1F", 31}, IntCase{"0X1f", 31}, IntCase{"$FF", 255},
                                           IntCase{"x10", 16}, IntCase{"-$10", -16}, IntCase{"$FFFFFFFF", -1},
                                           IntCase{"$00000000FF", 255}, IntCase{"2147483647", 2147483647},
                                           IntCase{"-2147483648", -2147483647 - 1}, IntCase{"2147483648", 7},
                                           IntCase{"99999999999999999999", 7}, IntCase{"0x123456789", 7},
                                           IntCase{"12abc", 7}, IntCase{"abc", 7}, IntCase{"", 7}, IntCase{"0x", 7},
                                           IntCase{"$", 7}, IntCase{"1.5", 7}, IntCase{"1 2", 7}, IntCase{"-", 7},
                                           IntCase{"１２", 7}));

// readBool reads the value as an integer and is true for any nonzero number, so 2 and -1 are true.
// Text that is not a number gives the default.
TEST(IniNumbers, BoolIsIntegerNotZero)
{
    const IniFile ini = table("[S]\none=1\nzero=0\ntwo=2\nneg=-1\nword=true\nempty=\n");
    EXPECT_TRUE(ini.readBool("S", "one", false));
    EXPECT_FALSE(ini.readBool("S", "zero", true));
    EXPECT_TRUE(ini.readBool("S", "two", false));
    EXPECT_TRUE(ini.readBool("S", "neg", false));
    // Not numbers: the default, as on Windows.
    EXPECT_FALSE(ini.readBool("S", "word", false));
    // An empty value gives the default here, even though readString returns "" for the same line.
    EXPECT_TRUE(ini.readBool("S", "empty", true));
    EXPECT_TRUE(ini.readBool("S", "missing", true));
    EXPECT_EQ(ini.readInteger("S", "missing", -3), -3);
}

struct IniFileFloatCase {
    const char *text;
    // -99 marks rejection. "1,5" is rejected, so the decimal separator is a point only. "1e400"
    // overflows and is rejected, and hex is not accepted.
    double expected; // with the default -99
};

class IniFloat : public ::testing::TestWithParam<IniFileFloatCase> {};

TEST_P(IniFloat, ReadsWithPointDecimal)
{
    const IniFile ini = table(QByteArray("[S]\nk=") + GetParam().text);
    EXPECT_DOUBLE_EQ(ini.readFloat("S", "k", -99), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IniFloat,
    ::testing::Values(IniFileFloatCase{"1.5", 1.5}, IniFileFloatCase{"-0.25", -0.25}, IniFileFloatCase{"+2", 2},
                      IniFileFloatCase{"1e3", 1000}, IniFileFloatCase{"1E-2", 0.01}, IniFileFloatCase{"5.", 5},
                      IniFileFloatCase{".5", 0.5}, IniFileFloatCase{"1,5", -99}, IniFileFloatCase{"1.2.3", -99},
                      IniFileFloatCase{".", -99}, IniFileFloatCase{"1e", -99}, IniFileFloatCase{"abc", -99},
                      IniFileFloatCase{"", -99}, IniFileFloatCase{"1e400", -99}, IniFileFloatCase{"0x10", -99}));

struct FloatFormatCase {
    double value;
    const char *text;
};

class IniFloatWrite : public ::testing::TestWithParam<FloatFormatCase> {};

// The writeFloat cases show 15 significant digits and an uppercase E with no plus sign or padded
// exponent. Fixed form is kept for 0.0001 (exponent -4) and 123456789012345 (15 digits). Exponent
// form is used for 0.000015 (1.5E-5) and 1e15 (1E15).
TEST_P(IniFloatWrite, WritesGeneralFormAndReadsBack)
{
    IniFile ini;
    ini.writeFloat("S", "k", GetParam().value);
    EXPECT_EQ(ini.readString("S", "k", {}), QString::fromLatin1(GetParam().text));
    // 15 digits come back within the last digit.
    EXPECT_NEAR(ini.readFloat("S", "k", -99), GetParam().value, std::fabs(GetParam().value) * 1e-14);
}

INSTANTIATE_TEST_SUITE_P(Values, IniFloatWrite,
                         ::testing::Values(FloatFormatCase{0, "0"}, FloatFormatCase{0.1, "0.1"},
                                           FloatFormatCase{-2, "-2"}, FloatFormatCase{123.456, "123.456"},
                                           FloatFormatCase{1.0 / 3, "0.333333333333333"},
                                           FloatFormatCase{0.0001, "0.0001"}, FloatFormatCase{0.000015, "1.5E-5"},
                                           FloatFormatCase{123456789012345.0, "123456789012345"},
                                           FloatFormatCase{1e15, "1E15"}, FloatFormatCase{1e20, "1E20"},
                                           FloatFormatCase{-1.25e-10, "-1.25E-10"}));

// ---- dates and times ------------------------------------------------------------------

struct DateCase {
    const char *text;
    // An invalid QDate, written {}, means the text must be refused (nullopt) rather than parsed.
    QDate expected; // invalid: no date
};

class IniDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(IniDate, ReadsFixedFormat)
{
    // 2026 is the year used when the text gives none, so "01/05" becomes 2026-01-05. With it,
    // two-digit years map "24" to 2024 and "80" to 1980.
    const auto got = platform::initext::parseDate(QString::fromLatin1(GetParam().text), 2026);
    if (GetParam().expected.isValid()) {
        ASSERT_TRUE(got.has_value()) << GetParam().text;
        EXPECT_EQ(*got, GetParam().expected);
    } else {
        EXPECT_FALSE(got.has_value()) << GetParam().text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IniDate,
    ::testing::Values(DateCase{"2024/01/05", QDate(2024, 1, 5)}, DateCase{"2024/1/5", QDate(2024, 1, 5)},
                      DateCase{"24/01/05", QDate(2024, 1, 5)}, DateCase{"80/01/05", QDate(1980, 1, 5)},
                      DateCase{"01/05", QDate(2026, 1, 5)}, DateCase{"2024/02/29", QDate(2024, 2, 29)},
                      DateCase{"2023/02/29", {}}, DateCase{"2024/13/01", {}}, DateCase{"2024-01-05", {}},
                      DateCase{"2024/01/05 10:00", {}}, DateCase{"20240105", {}}, DateCase{"2024/01/", {}},
                      DateCase{"", {}}));

TEST(IniDates, TimesAndDateTimes)
{
    using namespace platform::initext;
    EXPECT_EQ(parseTime(u"10:20:30"), QTime(10, 20, 30));
    EXPECT_EQ(parseTime(u"7:05"), QTime(7, 5));
    EXPECT_EQ(parseTime(u"10:20:30.125"), QTime(10, 20, 30, 125));
    // Rejected texts include hour 24, minute 60, a lone hour, a dangling colon, an AM/PM suffix
    // and the empty string.
    for (const char16_t *bad : {u"24:00:00", u"10:60", u"10", u"10:20:", u"10:20 PM", u""})
        EXPECT_FALSE(parseTime(bad).has_value()) << QString::fromUtf16(bad).toStdString();

    EXPECT_EQ(parseDateTime(u"2024/01/05 10:20:30", 2026), QDateTime(QDate(2024, 1, 5), QTime(10, 20, 30)));
    EXPECT_EQ(parseDateTime(u"2024/01/05", 2026), QDateTime(QDate(2024, 1, 5), QTime(0, 0)));
    // A time with no date is placed on 1899-12-30.
    EXPECT_EQ(parseDateTime(u"10:20", 2026), QDateTime(QDate(1899, 12, 30), QTime(10, 20)));
    EXPECT_FALSE(parseDateTime(u"2024/01/05 25:00", 2026).has_value());
}

// Writes use fixed forms: yyyy/MM/dd, and HH:mm:ss with zero padding, so 9:05 becomes "09:05:00".
// A date-time at midnight is written as the date alone.
TEST(IniDates, WritesFixedFormatsAndBadTextGivesDefault)
{
    IniFile ini;
    ini.writeDate("S", "d", QDate(2024, 1, 5));
    ini.writeTime("S", "t", QTime(9, 5));
    ini.writeDateTime("S", "dt", QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)));
    ini.writeDateTime("S", "midnight", QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
    ini.writeString("S", "bad", "2024/02/30");
    EXPECT_EQ(ini.readString("S", "d", {}), "2024/01/05");
    EXPECT_EQ(ini.readString("S", "t", {}), "09:05:00");
    EXPECT_EQ(ini.readString("S", "dt", {}), "2024/12/31 23:59:58");
    EXPECT_EQ(ini.readString("S", "midnight", {}), "2024/12/31");
    EXPECT_EQ(ini.readDate("S", "d", {}), QDate(2024, 1, 5));
    EXPECT_EQ(ini.readTime("S", "t", {}), QTime(9, 5));
    EXPECT_EQ(ini.readDateTime("S", "dt", {}), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)));
    EXPECT_EQ(ini.readDateTime("S", "midnight", {}), QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
    const QDate fallback(2000, 1, 1);
    EXPECT_EQ(ini.readDate("S", "bad", fallback), fallback);
    // Text stored by writeTime is not a date, so the fallback comes back. Likewise "2024/02/30" is
    // refused as an impossible day.
    EXPECT_EQ(ini.readDate("S", "t", fallback), fallback);
    EXPECT_EQ(ini.readTime("S", "d", QTime(1, 2)), QTime(1, 2));
    EXPECT_EQ(ini.readDate("S", "missing", fallback), fallback);
}

// ---- sections and writing ---------------------------------------------------------------

TEST(IniRead, NulEndsOnlyItsLine)
{
    // The explicit length 15 keeps the NUL inside the bytes. The NUL cuts the k value to "ab", and
    // "cd" is dropped, but parsing resumes at the next line, so j is still read.
    const IniFile ini = table(QByteArray("[S]\nk=ab\0cd\nj=w", 15));
    EXPECT_EQ(ini.readString("S", "k", {}), "ab");
    EXPECT_EQ(ini.readString("S", "j", {}), "w");
}

TEST(IniSections, ListsInOrderWithDuplicatesAndBareLines)
{
    // readSections lists every header in file order, including "b", which repeats "B" in another
    // case, and the empty ones. The later [b] hides the earlier [B] body, so z is not found in B.
    // Neither [A], which is followed straight by [b], nor [Empty] has a line.
    const IniFile ini = table("[B]\nz = 1\n;note\nbare\ny=2\n[A]\n[b]\nx=3\n[Empty]\n");
    EXPECT_EQ(ini.readSections(), QStringList({"B", "A", "b", "Empty"}));
    // The later "[b]" answers for "B".
    EXPECT_EQ(ini.readSection("B"), QStringList({"x"}));
    EXPECT_EQ(ini.readSectionValues("b"), QStringList({"x=3"}));
    EXPECT_TRUE(ini.sectionExists("b"));
    EXPECT_FALSE(ini.sectionExists("Empty")); // a header alone holds no line
    EXPECT_FALSE(ini.sectionExists("A"));
    EXPECT_FALSE(ini.sectionExists("None"));
    EXPECT_TRUE(ini.valueExists("B", "X"));
    EXPECT_FALSE(ini.valueExists("B", "z"));

    const IniFile single = table("[S]\nz = 1\n;note\nbare\ny=2\n");
    // In a single section, readSection gives "" for the bare line and skips the comment line.
    // readSectionValues trims "z = 1" to "z=1" and returns the bare line as written.
    EXPECT_EQ(single.readSection("S"), QStringList({"z", "", "y"}));
    EXPECT_EQ(single.readSectionValues("S"), QStringList({"z=1", "bare", "y=2"}));
}

TEST(IniWrite, ReplacesInPlaceAppendsAndWritesWindowsLayout)
{
    // Expected result: the replaced key takes the name as now written, "b", and is written without
    // blanks. Comment lines are kept, and each section ends with an empty CRLF line. writeBool
    // stores 1 or 0. A section not found is appended at the end.
    IniFile ini = table(";head\r\n[Setting]\r\nA=1\r\n;keep me\r\nB = 2\r\n[Other]\r\nX=y\r\n");
    ini.writeString("SETTING", "b", "two"); // in place, name as written now
    ini.writeString("setting", "C", "3");   // appended to the section
    ini.writeInteger("New", "N", -12);      // new section at the end
    ini.writeBool("New", "On", true);
    ini.writeBool("New", "Off", false);
    EXPECT_EQ(ini.text(), QByteArray(";head\r\n"
                                     "[Setting]\r\nA=1\r\n;keep me\r\nb=two\r\nC=3\r\n\r\n"
                                     "[Other]\r\nX=y\r\n\r\n"
                                     "[New]\r\nN=-12\r\nOn=1\r\nOff=0\r\n\r\n"));
    ini.deleteKey("Setting", "A");
    ini.eraseSection("OTHER");
    // Deleting from or erasing a section that does not exist changes nothing, as the second
    // comparison of text() shows.
    ini.deleteKey("None", "A");
    ini.eraseSection("None");
    EXPECT_EQ(ini.text(), QByteArray(";head\r\n"
                                     "[Setting]\r\n;keep me\r\nb=two\r\nC=3\r\n\r\n"
                                     "[New]\r\nN=-12\r\nOn=1\r\nOff=0\r\n\r\n"));
}

TEST(IniWrite, RemovingTheLaterDuplicateShowsTheEarlierOne)
{
    // Trace: the write goes to the later [S], which answers lookups, so it holds k=4. Erasing S
    // removes only that later section, and the earlier [S] now answers with its last duplicate,
    // k=2. Deleting k then removes that line, which leaves k=1. The sections are then S and T.
    IniFile ini = table("[S]\nk=1\nk=2\n[T]\nx=1\n[S]\nk=3\n");
    ini.writeString("S", "k", "4");
    EXPECT_EQ(ini.readSectionValues("S"), QStringList({"k=4"}));
    ini.eraseSection("S");
    EXPECT_EQ(ini.readString("S", "k", {}), "2");
    ini.deleteKey("S", "k");
    EXPECT_EQ(ini.readString("S", "k", {}), "1");
    EXPECT_EQ(ini.readSections(), QStringList({"S", "T"}));
}

// Each refused write throws IniFileError before changing anything, so text() stays byte for byte
// the same.
TEST(IniWrite, TextThatBreaksALineIsRefused)
{
    IniFile ini = table("[S]\nk=v\n");
    const QByteArray before = ini.text();
    EXPECT_THROW(ini.writeString("S", "k", "a\r\n[Evil]\r\nx=1"), IniFileError);
    EXPECT_THROW(ini.writeString("S", "k", QString("a") + QChar(0) + "b"), IniFileError);
    // The refused names cover a line break in a section name, '=' in a key, a key that trims to a
    // ';' comment, and a key that would read as a header.
    EXPECT_THROW(ini.writeString("S\n[T]", "k", "v"), IniFileError);
    EXPECT_THROW(ini.writeString("S", "a=b", "v"), IniFileError);
    EXPECT_THROW(ini.writeString("S", " ;k", "v"), IniFileError);
    EXPECT_THROW(ini.writeString("S", "[T]", "v"), IniFileError);
    EXPECT_EQ(ini.text(), before);
}

TEST(IniWrite, UntouchedLinesKeepTheirBytes)
{
    // A damaged Shift-JIS byte elsewhere must not become "?" when another key is written.
    IniFile ini = table(QByteArray("[S]\r\nold=a\x81\r\n;\xFF\r\n", 17));
    ini.writeString("S", "new", "b");
    EXPECT_EQ(ini.text(), QByteArray("[S]\r\nold=a\x81\r\n;\xFF\r\nnew=b\r\n\r\n", 26));
}

TEST(IniWrite, SectionNameEndingInALoneLeadByteStaysASection)
{
    // Written back as it stood, the lead byte would take the "]" with it;
    // written in the replacing form it is a "?".
    const IniFile ini = table("[ab\x81 ]\r\nk=v\r\n");
    // ini is never written, yet text() re-emits the header so that its name becomes "ab?" after a
    // round trip. Lookups must then use that name.
    const IniFile again = table(ini.text());
    EXPECT_EQ(again.readSections(), QStringList({"ab?"}));
    EXPECT_EQ(again.readString("ab?", "k", {}), "v");
}

// ---- files ----------------------------------------------------------------------------

TEST(IniFiles, Cp932RoundTrip)
{
    // The file is written as CP932 bytes via sj, and its contents after saving must equal sj of
    // the expected text.
    const QString path = testsupport::freshFolder("ini") + "/BrixoW.ini";
    testsupport::writeFile(path, sj("[設定]\r\n会社名=株式会社ノヴァリ\r\n"));
    {
        IniFile ini(path);
        EXPECT_EQ(ini.readString("設定", "会社名", {}), "株式会社ノヴァリ");
        ini.writeString("設定", "部品", "ｶﾞｲﾄﾞ～①纊￢表");
        // A character that CP932 cannot hold is stored as "?", on disk and on reading back.
        ini.writeString("設定", "絵文字", QString::fromUtf8("A\xF0\x9F\x98\x80"));
        ini.updateFile();
    }
    EXPECT_EQ(testsupport::readFile(path), sj("[設定]\r\n会社名=株式会社ノヴァリ\r\n部品=ｶﾞｲﾄﾞ～①纊￢表\r\n"
                                              "絵文字=A?\r\n\r\n"));
    const IniFile again(path);
    EXPECT_EQ(again.readString("設定", "部品", {}), "ｶﾞｲﾄﾞ～①纊￢表");
    EXPECT_EQ(again.readString("設定", "絵文字", {}), "A?");
}

TEST(IniFiles, MissingFileIsEmptyAndUnreadableOneThrows)
{
    const QString dir = testsupport::freshFolder("ini");
    // A path that does not exist gives an empty table, and saving it creates the file with the
    // usual CRLF layout.
    IniFile missing(dir + "/None.ini");
    EXPECT_EQ(missing.readString("S", "k", "d"), "d");
    EXPECT_TRUE(missing.readSections().isEmpty());
    missing.writeString("S", "k", "v");
    missing.updateFile();
    EXPECT_EQ(testsupport::readFile(dir + "/None.ini"), QByteArray("[S]\r\nk=v\r\n\r\n"));

    QDir().mkpath(dir + "/Folder.ini");
    // A directory or a FIFO at the path makes the constructor throw IniFileError.
    EXPECT_THROW(IniFile(dir + "/Folder.ini"), IniFileError);
    const QByteArray fifo = QFile::encodeName(dir + "/Fifo.ini");
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    EXPECT_THROW(IniFile(dir + "/Fifo.ini"), IniFileError); // and does not wait for a writer
}

TEST(IniFiles, FailedWriteThrowsAndCreatesNothing)
{
    // A parent that is a file: fails for root as well.
    const QString dir = testsupport::freshFolder("ini");
    testsupport::writeFile(dir + "/plain", "x");
    // The parent is a regular file, so the save cannot create anything, whatever the privileges.
    IniFile ini(dir + "/plain/Settings.ini");
    ini.writeString("S", "k", "v");
    try {
        ini.updateFile();
        FAIL() << "no error";
    } catch (const IniFileError &e) {
        // The error message must contain the failing path.
        EXPECT_NE(std::string(e.what()).find("plain/Settings.ini"), std::string::npos) << e.what();
    }
    // The listing includes hidden entries, so a leftover temporary file would fail this check.
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"plain"}));
}

TEST(IniFiles, WriteFailingHalfwayLeavesTheOldFile)
{
    const QString dir = testsupport::freshFolder("ini");
    const QString path = dir + "/Settings.ini";
    const QByteArray original("[S]\r\nk=old\r\n\r\n");
    testsupport::writeFile(path, original);
    IniFile ini(path);
    ini.writeString("S", "big", QString(100000, u'x'));

    // The file-size limit holds for root too: the write stops after 4 KB.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        ini.updateFile();
    } catch (const IniFileError &) {
        threw = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(testsupport::readFile(path), original);
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Settings.ini"}));
    // After the failure the pending change is still in memory, and with the limit lifted it saves
    // all 100000 characters.
    ini.updateFile(); // the change is still there to be saved
    EXPECT_EQ(IniFile(path).readString("S", "big", {}).size(), 100000);
}

TEST(IniFiles, SaveKeepsModeAndLink)
{
    const QString dir = testsupport::freshFolder("ini");
    testsupport::writeFile(dir + "/real.ini", "[S]\r\nk=1\r\n");
    // Mode 0640: owner read/write, group read. Saving through link.ini must update the target,
    // keep the link and keep the mode.
    ASSERT_TRUE(QFile::setPermissions(dir + "/real.ini", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(QFile::link(dir + "/real.ini", dir + "/link.ini"));
    IniFile ini(dir + "/link.ini");
    ini.writeString("S", "k", "2");
    ini.updateFile();
    EXPECT_TRUE(QFileInfo(dir + "/link.ini").isSymLink());
    EXPECT_EQ(IniFile(dir + "/real.ini").readString("S", "k", {}), "2");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(dir + "/real.ini").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// ---- the two modes -------------------------------------------------------------------

TEST(IniModes, WriteThroughSavesAtOnceAndSeesOtherWriters)
{
    const QString path = testsupport::freshFolder("ini") + "/Control.ini";
    // Two WriteThrough objects share one file. memory uses the default mode and loads the
    // still-missing file at construction.
    IniFile a(path, IniFile::Mode::WriteThrough);
    IniFile b(path, IniFile::Mode::WriteThrough);
    IniFile memory(path);
    a.writeBool("SETTING", "DEBUGMODE", true);
    EXPECT_EQ(testsupport::readFile(path), QByteArray("[SETTING]\r\nDEBUGMODE=1\r\n\r\n"));
    EXPECT_TRUE(b.readBool("SETTING", "DEBUGMODE", false));
    b.writeString("SETTING", "IP", "127.0.0.1");
    EXPECT_EQ(a.readSection("SETTING"), QStringList({"DEBUGMODE", "IP"}));
    // The in-memory table keeps what it loaded until it is saved.
    EXPECT_FALSE(memory.valueExists("SETTING", "DEBUGMODE"));

    // An edit in place of the same size by another program is seen too (in
    // a later tick of the file system's clock).
    QThread::msleep(20);
    // The edit keeps the file size the same (DEBUGMODE=1 becomes =0), so the pause lets the
    // modification time differ. a must still read the new value.
    testsupport::writeFile(path, "[SETTING]\r\nDEBUGMODE=0\r\nIP=127.0.0.1\r\n\r\n");
    EXPECT_FALSE(a.readBool("SETTING", "DEBUGMODE", true));
    a.deleteKey("SETTING", "IP");
    EXPECT_FALSE(b.valueExists("SETTING", "IP"));
}

TEST(IniModes, FailedWriteThroughThrowsAndDropsTheChange)
{
    const QString dir = testsupport::freshFolder("ini");
    testsupport::writeFile(dir + "/plain", "x");
    IniFile ini(dir + "/plain/Control.ini", IniFile::Mode::WriteThrough);
    // A failed write-through throws, and the change is not kept in memory, so the read gives the
    // default. A later updateFile throws again.
    EXPECT_THROW(ini.writeString("S", "k", "v"), IniFileError);
    EXPECT_EQ(ini.readString("S", "k", "none"), "none");
    EXPECT_THROW(ini.updateFile(), IniFileError);
}

TEST(IniModes, NoFileNameCannotBeSaved)
{
    // The table has no path, so updateFile has nowhere to save and throws.
    IniFile ini;
    ini.writeString("S", "k", "v");
    EXPECT_THROW(ini.updateFile(), IniFileError);
}

} // namespace
