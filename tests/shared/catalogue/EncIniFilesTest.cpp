/*
 * Tests TEncMemIniFile, the in-memory reader and writer for scrambled table files, together with
 * the line-scrambling helpers and the OpenSharedEncTable cache. scrambledFile and writeTable build
 * a file on disk the way the program stores it, so each test can state its table as readable UTF-8
 * text. The parameterised suites cover parsing and integer conversion. The plain tests cover
 * missing files, listings, typed conversions, hex binary data, saving and reloading, and the
 * shared copy being replaced only after the file changes.
 */
#include "shared/catalogue/EncIniFiles.h"

#include "BuildConfig.h"
#include "platform/AnsiQt.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Tests scramble with the same key the program is built with, so the tables they write load like
// real ones.
constexpr unsigned char kKey = buildconfig::kScrambleKey;

// A table file made from UTF-8 text: each line in CP932 and scrambled, the
// line ends kept as written. "<NUL>" stands for a raw zero byte in the file.
QByteArray scrambledFile(const QByteArray &utf8)
{
    QByteArray out;
    QByteArray text = utf8;
    const QByteArray nulMark = "<NUL>";
    qsizetype pos = 0;
    // The text is walked line by line, and a line ends at the first CR or LF.
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        QByteArray line = text.mid(pos, end - pos);
        // Only the first marker is split out. The parts on each side are scrambled separately so
        // the zero byte itself is stored raw.
        const qsizetype nul = line.indexOf(nulMark);
        const QByteArray head = nul < 0 ? line : line.left(nul);
        out += ScrambleLine(platform::ansi::fromUnicode(QString::fromUtf8(head)), kKey);
        if (nul >= 0) {
            out += '\0';
            out += ScrambleLine(platform::ansi::fromUnicode(QString::fromUtf8(line.mid(nul + nulMark.size()))), kKey);
        }
        // Runs of CR and LF are copied unscrambled and as written, so the CR-only and CR LF cases
        // reach the reader unchanged. Empty lines inside such a run produce no ScrambleLine call.
        pos = end;
        while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n'))
            out += text[pos++];
    }
    return out;
}

// Each call gets a fresh "enc" folder, so cases never read each other's files.
QString writeTable(const QByteArray &utf8)
{
    const QString path = testsupport::freshFolder(QStringLiteral("enc")) + QStringLiteral("/table.ini");
    testsupport::writeFile(path, scrambledFile(utf8));
    return path;
}

// name becomes the test name through the lambda given to INSTANTIATE_TEST_SUITE_P.
struct ReadCase {
    const char *name;
    QByteArray text;
    const char *section;
    const char *ident;
    const char *expected; // nullptr: the default
};

class EncTableRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(EncTableRead, FindsTheStoredValue)
{
    const ReadCase &c = GetParam();
    const TEncMemIniFile table(writeTable(c.text));
    // The "<default>" marker separates a missing key from a stored empty value, which is what
    // EmptyValueIsNotTheDefault relies on.
    const QString got =
        table.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.ident), QStringLiteral("<default>"));
    EXPECT_EQ(got.toStdString(), c.expected ? std::string(c.expected) : std::string("<default>"));
}

// Section and key names match ignoring case ("sec" and "NAME"). A repeated section replaces the
// earlier one whole, including keys only the earlier one had. A repeated key keeps its last line.
// Lines starting with ";" and lines before the first header are skipped. The value is everything
// after the first "=".
INSTANTIATE_TEST_SUITE_P(
    Loading, EncTableRead,
    ::testing::Values(ReadCase{"BlanksAroundEqualsAreDropped", "[Sec]\n  Name  =  a value  \n", "sec", "NAME",
                               "a value"},
                      ReadCase{"ControlCharactersAtTheEndsAreTrimmed", "[S]\n\t k=v\t\x01\n", "S", "k", "v"},
                      ReadCase{"DuplicateSectionReadsTheLaterOne", "[A]\nk=1\n[B]\nk=2\n[a]\nk=3\n", "A", "k", "3"},
                      ReadCase{"DuplicateSectionHidesTheEarlierKeys", "[A]\nonly=1\n[A]\nk=2\n", "A", "only", nullptr},
                      ReadCase{"DuplicateNameReadsTheLastLine", "[S]\nk=1\nK=2\n", "S", "k", "2"},
                      ReadCase{"BlanksInsideTheBracketsAreDropped", "[ name ]\nk=v\n", "name", "k", "v"},
                      ReadCase{"SemicolonLinesAreIgnored", "[S]\n;k=1\n", "S", ";k", nullptr},
                      ReadCase{"LinesBeforeTheFirstSectionAreIgnored", "k=0\n[S]\nx=1\n", "S", "k", nullptr},
                      ReadCase{"EmptyValueIsNotTheDefault", "[S]\nname=\n", "S", "name", ""},
                      ReadCase{"NulCutsTheLine", "[S]\nk=abc<NUL>def\n", "S", "k", "abc"},
                      ReadCase{"CrEndsALine", "[S]\ra=1\rb=2", "S", "b", "2"},
                      ReadCase{"LfEndsALine", "[S]\na=1\nb=2", "S", "a", "1"},
                      ReadCase{"CrLfEndsALine", "[S]\r\na=1\r\nb=2\r\n", "S", "b", "2"},
                      ReadCase{"ValueKeepsLaterEquals", "[S]\nf=a=b\n", "S", "f", "a=b"},
                      ReadCase{"JapaneseTextReadsBack", "[種類]\n名前=ストレートシャフト ①\n", "種類", "名前",
                               "ストレートシャフト ①"},
                      ReadCase{"MissingSection", "[S]\nk=1\n", "T", "k", nullptr},
                      ReadCase{"LineWithoutEqualsIsNoKey", "[S]\nlonely\n", "S", "lonely", nullptr},
                      ReadCase{"UnclosedBracketLineIsAKey", "[S]\n[k=v\n", "S", "[k", "v"},
                      // The last byte is the "]" of a two-byte character: no header.
                      ReadCase{"BracketInATwoByteCharacterClosesNothing", "[S]\n[k=‐\n", "S", "[k", "‐"},
                      ReadCase{"BracketAfterATwoByteCharacterClosesTheHeader", "[表]\nk=v\n", "表", "k", "v"}),
    [](const auto &info) { return std::string(info.param.name); });

struct IntegerCase {
    const char *name;
    const char *text;
    int expected;
};

class EncTableInteger : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(EncTableInteger, ReadsHexadecimalOrDecimal)
{
    const IntegerCase &c = GetParam();
    // The case text becomes the value of k in "[S]\nk=<text>\n".
    const TEncMemIniFile table(writeTable(QByteArray("[S]\nk=") + c.text + "\n"));
    EXPECT_EQ(table.ReadInteger(QStringLiteral("S"), QStringLiteral("k"), -7), c.expected);
}

// -7 is the default, so cases expecting -7 are rejections. These are digits followed by letters, a
// bare prefix, bad hex digits, empty text, and 2147483648, which is one past the int maximum. Hex
// is taken as 32 bits, so 0xFFFFFFFF comes back as -1.
INSTANTIATE_TEST_SUITE_P(Conversions, EncTableInteger,
                         ::testing::Values(IntegerCase{"HexPrefix", "0x1F", 31},
                                           IntegerCase{"HexPrefixUpper", "0X1f", 31},
                                           IntegerCase{"HexWraps", "0xFFFFFFFF", -1},
                                           IntegerCase{"Decimal", "-12", -12},
                                           IntegerCase{"DigitsThenLetters", "12ab", -7},
                                           IntegerCase{"PrefixAlone", "0x", -7}, IntegerCase{"BadHex", "0xZZ", -7},
                                           IntegerCase{"Empty", "", -7}, IntegerCase{"TooLarge", "2147483648", -7}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(EncTable, MissingOrUnnamedFileGivesAnEmptyTable)
{
    // An empty name and a path that does not exist both give an empty table.
    for (const QString &name : {QString(), testsupport::freshFolder() + QStringLiteral("/none.ini")}) {
        const TEncMemIniFile table(name);
        QStringList sections{QStringLiteral("stale")};
        // ReadSections clears the list first, so the "stale" entry must disappear.
        table.ReadSections(sections);
        EXPECT_TRUE(sections.isEmpty());
        EXPECT_EQ(table.ReadString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    }
}

TEST(EncTable, UnreadableFileThrows)
{
    // A folder exists but cannot be read as a file, so the constructor throws instead of giving an
    // empty table.
    EXPECT_THROW(TEncMemIniFile{testsupport::freshFolder()}, std::runtime_error);
}

TEST(EncTable, ListsSectionsNamesAndLinesInFileOrder)
{
    const TEncMemIniFile table(writeTable("[A]\nb = 2\nlonely\na=1\n[B]\n[a]\nz=9\n"));
    QStringList list;
    table.ReadSections(list);
    // The listing keeps every header as written and in file order, so "A" and "a" both appear even
    // though they name the same section.
    EXPECT_EQ(list, (QStringList{"A", "B", "a"}));
    table.ReadSection(QStringLiteral("b"), list);
    // Asking for a section that is not there empties the list.
    EXPECT_TRUE(list.isEmpty());
    // "A" is the later section of that name now.
    table.ReadSection(QStringLiteral("A"), list);
    EXPECT_EQ(list, (QStringList{"z"}));

    const TEncMemIniFile single(writeTable("[A]\nb = 2\nlonely\na=1\n"));
    single.ReadSection(QStringLiteral("a"), list);
    // ReadSection gives key names, and a line without "=" adds an empty name.
    EXPECT_EQ(list, (QStringList{"b", "", "a"}));
    single.ReadSectionValues(QStringLiteral("A"), list);
    // ReadSectionValues gives whole lines with the blanks around "=" removed. "lonely" is kept as
    // it stands.
    EXPECT_EQ(list, (QStringList{"b=2", "lonely", "a=1"}));
}

TEST(EncTable, DecodingCutsAtTheFirstNul)
{
    // The stored line is two scrambled halves joined by a raw zero, and decoding stops at that
    // zero, so "cd" never appears.
    const QByteArray stored = ScrambleLine("ab", kKey) + '\0' + ScrambleLine("cd", kKey);
    EXPECT_EQ(DecodeScrambledLine(stored, kKey), QByteArray("ab"));
    EXPECT_EQ(DecodeScrambledLine(ScrambleLine("k=v", kKey), kKey), QByteArray("k=v"));
}

TEST(EncTable, ConversionsUseTheFixedFormats)
{
    // An empty file name gives a table held in memory only, which these tests fill through
    // WriteString.
    TEncMemIniFile table(QString{});
    const QString s = QStringLiteral("S");
    table.WriteString(s, QStringLiteral("f"), QStringLiteral("1.5"));
    table.WriteString(s, QStringLiteral("bad"), QStringLiteral("1,5"));
    table.WriteString(s, QStringLiteral("d"), QStringLiteral("2024/03/05"));
    table.WriteString(s, QStringLiteral("dt"), QStringLiteral("2024/03/05 07:08:09"));
    table.WriteString(s, QStringLiteral("t"), QStringLiteral("7:08"));
    table.WriteString(s, QStringLiteral("b"), QStringLiteral("0x0"));
    EXPECT_DOUBLE_EQ(table.ReadFloat(s, QStringLiteral("f"), 0), 1.5);
    // A comma is not accepted as the decimal separator, so "1,5" falls back to 9.
    EXPECT_DOUBLE_EQ(table.ReadFloat(s, QStringLiteral("bad"), 9), 9);
    EXPECT_EQ(table.ReadDate(s, QStringLiteral("d"), {}), QDate(2024, 3, 5));
    EXPECT_EQ(table.ReadDate(s, QStringLiteral("f"), QDate(2000, 1, 1)), QDate(2000, 1, 1));
    EXPECT_EQ(table.ReadDateTime(s, QStringLiteral("dt"), {}), QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
    // A date-only value reads as a date-time at midnight.
    EXPECT_EQ(table.ReadDateTime(s, QStringLiteral("d"), {}), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(table.ReadTime(s, QStringLiteral("t"), {}), QTime(7, 8));
    // The hex form of zero reads as false, overriding the default of true.
    EXPECT_FALSE(table.ReadBool(s, QStringLiteral("b"), true));
    EXPECT_TRUE(table.ReadBool(s, QStringLiteral("missing"), true));

    table.WriteDateTime(s, QStringLiteral("w"), QDateTime(QDate(2024, 12, 1), QTime(0, 0)));
    // A date-time at midnight is written as the date alone.
    EXPECT_EQ(table.ReadString(s, QStringLiteral("w"), {}), QStringLiteral("2024/12/01"));
    table.WriteFloat(s, QStringLiteral("w"), 0.1);
    // WriteFloat writes 0.1 in its shortest form, not padded to fixed digits.
    EXPECT_EQ(table.ReadString(s, QStringLiteral("w"), {}), QStringLiteral("0.1"));
}

TEST(EncTable, DatesLoseOnlyBlanksAndControlCharactersAtTheEnds)
{
    TEncMemIniFile table(QString{});
    const QString s = QStringLiteral("S");
    // A control character and blank at the front and a tab at the end are trimmed, so the date
    // still parses.
    table.WriteString(s, QStringLiteral("cut"), QStringLiteral("\x01 2024/03/05\t"));
    table.WriteString(s, QStringLiteral("wide"), QStringLiteral("2024/03/05\u3000"));
    table.WriteString(s, QStringLiteral("short"), QStringLiteral("24/3/5 7:08"));
    const QDate fallback(2000, 1, 1);
    EXPECT_EQ(table.ReadDate(s, QStringLiteral("cut"), fallback), QDate(2024, 3, 5));
    // U+3000 is not trimmed, so both the date and the time fall back to their defaults.
    EXPECT_EQ(table.ReadDate(s, QStringLiteral("wide"), fallback), fallback);
    EXPECT_EQ(table.ReadTime(s, QStringLiteral("wide"), QTime(1, 2)), QTime(1, 2));
    // The program's reader: a two-digit year lies within 50 years of today.
    EXPECT_EQ(table.ReadDateTime(s, QStringLiteral("short"), {}), QDateTime(QDate(2024, 3, 5), QTime(7, 8)));
}

TEST(EncTable, BinaryDataGoesAsHexPairs)
{
    TEncMemIniFile table(QString{});
    // The length is given explicitly because the data starts with a zero byte and would otherwise
    // be taken as empty.
    QByteArray data("\x00\x1f\xff", 3);
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    // Each byte becomes two uppercase hex digits: 00, 1F and FF give "001FFF".
    table.WriteBinaryStream(QStringLiteral("S"), QStringLiteral("bin"), in);
    EXPECT_EQ(table.ReadString(QStringLiteral("S"), QStringLiteral("bin"), {}), QStringLiteral("001FFF"));

    table.WriteString(QStringLiteral("S"), QStringLiteral("part"), QStringLiteral("0a1bZZ44"));
    QByteArray got;
    QBuffer out(&got);
    out.open(QIODevice::WriteOnly);
    // Reading stops at the first bad pair "ZZ", so only 0x0a and 0x1b are written and the "44"
    // after it is dropped. The return value counts bytes.
    EXPECT_EQ(table.ReadBinaryStream(QStringLiteral("S"), QStringLiteral("part"), out), 2);
    EXPECT_EQ(got, QByteArray("\x0a\x1b"));
    // A missing key writes nothing and returns 0.
    EXPECT_EQ(table.ReadBinaryStream(QStringLiteral("S"), QStringLiteral("none"), out), 0);
}

TEST(EncTable, ChangesAreSavedScrambledAndLoadAgain)
{
    const QString path = writeTable("[A]\nk=1\nx=2\n[B]\ny=3\n");
    {
        TEncMemIniFile table(path);
        // "a" and "K" match the existing "[A]" and "k" ignoring case, so this replaces k=1. The
        // name is then stored as "K".
        table.WriteString(QStringLiteral("a"), QStringLiteral("K"), QStringLiteral("新しい値"));
        table.WriteInteger(QStringLiteral("C"), QStringLiteral("n"), 42);
        table.DeleteKey(QStringLiteral("A"), QStringLiteral("x"));
        table.EraseSection(QStringLiteral("B"));
        // The inner scope ends this table's life before the file is loaded again.
        table.UpdateFile();
    }
    // The saved file is scrambled, so the plain header bytes do not appear in it.
    EXPECT_FALSE(testsupport::readFile(path).contains("[A]"));
    const TEncMemIniFile again(path);
    QStringList list;
    again.ReadSections(list);
    // B is gone, and the new section C comes after A.
    EXPECT_EQ(list, (QStringList{"A", "C"}));
    again.ReadSectionValues(QStringLiteral("A"), list);
    EXPECT_EQ(list, (QStringList{"K=新しい値"}));
    EXPECT_EQ(again.ReadInteger(QStringLiteral("C"), QStringLiteral("n"), 0), 42);
}

// Readers share one copy of a table until its file changes in any way, also
// by an edit that keeps the size and puts the modification time back.
TEST(EncTableShared, ReadsTheFileAgainOnlyAfterAChange)
{
    const QString path = writeTable("[A]\nk=1\n");
    const auto first = OpenSharedEncTable(path);
    // A second open of an unchanged file returns the same shared table.
    EXPECT_EQ(OpenSharedEncTable(path), first);
    EXPECT_EQ(first->ReadString(QStringLiteral("A"), QStringLiteral("k"), {}), QStringLiteral("1"));

    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    // "k=1" becomes "k=2", which keeps the size the same. The stored access and modification times
    // are then put back, so only the content differs.
    testsupport::writeFile(path, scrambledFile("[A]\nk=2\n"));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);

    const auto second = OpenSharedEncTable(path);
    EXPECT_EQ(second->ReadString(QStringLiteral("A"), QStringLiteral("k"), {}), QStringLiteral("2"));
    // The table from the first load is left as it was; a reload builds a new copy instead of
    // changing it.
    EXPECT_EQ(first->ReadString(QStringLiteral("A"), QStringLiteral("k"), {}), QStringLiteral("1"));
    // After the reload, later opens share the new copy.
    EXPECT_EQ(OpenSharedEncTable(path), second);
}

TEST(EncTableShared, AMissingFileCountsOnceItIsThere)
{
    const QString path = testsupport::freshFolder(QStringLiteral("enc")) + QStringLiteral("/later.ini");
    // A missing file gives an empty table at first. The missing state is not kept once the file
    // appears.
    EXPECT_EQ(OpenSharedEncTable(path)->ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("none")),
              QStringLiteral("none"));
    testsupport::writeFile(path, scrambledFile("[A]\nk=here\n"));
    EXPECT_EQ(OpenSharedEncTable(path)->ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("none")),
              QStringLiteral("here"));
    // A folder path throws, as the constructor does.
    EXPECT_THROW(OpenSharedEncTable(testsupport::freshFolder()), std::runtime_error);
}

} // namespace
