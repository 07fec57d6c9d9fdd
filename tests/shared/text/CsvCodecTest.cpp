/*
 * Tests the CSV codec. The writer quotes every field, encodes it in CP932, doubles inner quotes
 * and ends rows with CRLF. ReadRows decodes everything back, while TCsvReader reads row by row and
 * reports each row's error and starting line. A character with no CP932 form makes the writer
 * throw TBrixoError naming the 1-based row. ReadRows throws on the first bad row, whereas
 * TCsvReader goes on to later rows.
 */
#include "shared/text/CsvCodec.h"

#include "platform/AnsiQt.h"
#include "shared/text/BrixoError.h"

#include <gtest/gtest.h>

namespace {

using brixo::csv::TCsvReader;

// Builds the expected CP932 bytes for a UTF-8 literal.
QByteArray sjis(const char *utf8) { return platform::ansi::fromUnicodeStrict(QString::fromUtf8(utf8)); }

TEST(CsvCodec, WritesQuotedCp932FieldsWithDoubledQuotesAndCrLf)
{
    const QByteArray row = brixo::csv::WriteRow({QStringLiteral("SFA-S45C"), QString::fromUtf8("軸 \"φ20\""),
                                                 QString(), QStringLiteral("a,b")},
                                                1);
    EXPECT_EQ(row, "\"SFA-S45C\"," + sjis("\"軸 \"\"φ20\"\"\"") + ",\"\",\"a,b\"\r\n");
}

TEST(CsvCodec, RefusesACharacterWithoutACp932FormNamingTheRow)
{
    try {
        // The emoji sits in the second row, so the message must start with the row-2 prefix and
        // quote the character.
        brixo::csv::WriteRows({{QStringLiteral("ok")}, {QStringLiteral("x"), QString::fromUtf8("a😀b")}});
        FAIL() << "written";
    } catch (const TBrixoError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("2行目"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8("😀"))) << e.message().toStdString();
    }
}

// Whatever the writer writes comes back field for field.
TEST(CsvCodec, ReadsBackWhatItWrites)
{
    // The rows cover embedded quotes, CRLF inside a field, a row with only an empty field, and
    // half-width kana and symbols that CP932 can encode.
    const QList<QStringList> rows{
        {QStringLiteral("A"), QString::fromUtf8("ブリクソ\"部品\""), QString()},
        {QStringLiteral("line\r\nbreak"), QStringLiteral("\"\""), QStringLiteral(",")},
        {QString()},
        {QString::fromUtf8("ｱｲｳ①㈱"), QStringLiteral(" lead and trail ")},
    };
    EXPECT_EQ(brixo::csv::ReadRows(brixo::csv::WriteRows(rows)), rows);
}

struct ReadCase {
    const char *name;
    QByteArray text;
    QList<QStringList> rows; // fields of each row read
    QList<int> badRows;      // indexes of rows that come with an error
    QList<int> lines;        // the line each row began on
};

class CsvReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CsvReading, RowsErrorsAndLines)
{
    const ReadCase &c = GetParam();
    // ReadRow fills fields and returns false at the end. RowError and RowLine describe the row
    // just read, so they are checked before the next call.
    TCsvReader reader(c.text);
    QList<QStringList> rows;
    QList<int> bad;
    QList<int> lines;
    QStringList fields;
    while (reader.ReadRow(fields)) {
        if (!reader.RowError().isEmpty())
            bad << int(rows.size());
        lines << reader.RowLine();
        rows << fields;
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(bad, c.badRows);
    EXPECT_EQ(lines, c.lines);
}

// Blank lines give no row but still count toward line numbers. Text after a closing quote is
// dropped and the row is flagged. An unclosed quote takes the rest of the input as the field. An
// undecodable byte becomes U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Table, CsvReading,
    ::testing::Values(
        ReadCase{"UnquotedAndLf", "a,b\nc,\"d\"\n", {{"a", "b"}, {"c", "d"}}, {}, {1, 2}},
        ReadCase{"EmptyLinesSkipped", "\r\n\"a\"\r\n\r\n\"b\"", {{"a"}, {"b"}}, {}, {2, 4}},
        ReadCase{"BreakInsideQuotes", "\"a\nb\",c\r\n\"d\"\r\n", {{"a\nb", "c"}, {"d"}}, {}, {1, 3}},
        ReadCase{"TextAfterClosingQuote", "\"a\"x,b\r\n\"c\"\r\n", {{"a"}, {"c"}}, {0}, {1, 2}},
        ReadCase{"QuoteLeftOpen", "\"a\",\"b\r\n", {{"a", "b\r\n"}}, {0}, {1}},
        ReadCase{"NoCp932", "\"\x81\"\r\n\"ok\"\r\n", {{QString(QChar(0xFFFD))}, {"ok"}}, {0}, {1, 2}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CsvCodec, ReadRowsRefusesTheFirstBadRowByItsLine)
{
    try {
        brixo::csv::ReadRows("\"a\"\r\n\"b\"c\r\n");
        FAIL() << "read";
    } catch (const TBrixoError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("2行目"))) << e.message().toStdString();
    }
}

} // namespace
