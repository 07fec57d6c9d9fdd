/*
 * Tests the text form of a column layout: "column,width" entries joined by ";" in display order.
 * It checks the lenient reader, which always gives back one entry per column, the order and width
 * helpers, and the strict reader, which returns nothing unless every column appears exactly once.
 */
#include "shared/text/ColumnLayout.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using brixo::TColumnEntry;

TEST(ColumnLayout, TextRoundTripsOrderAndWidths)
{
    const std::vector<int> order{2, 0, 3, 1};
    const std::vector<int> widths{40, 200, 38, 60};
    const QString text = brixo::ColumnLayoutText(order, widths);
    // Each display position lists its column with that column's own width: 2 with widths[2] = 38,
    // 0 with 40, 3 with 60 and 1 with 200.
    EXPECT_EQ(text, QStringLiteral("2,38;0,40;3,60;1,200"));

    const std::vector<TColumnEntry> entries = brixo::ReadColumnLayout(text, 4);
    EXPECT_EQ(brixo::ColumnOrderOf(entries, 4), order);
    // Every default 0 is replaced, because every column is named.
    EXPECT_EQ(brixo::ColumnWidthsOf(entries, {0, 0, 0, 0}), widths);
}

struct MalformedCase {
    const char *text;
    std::vector<TColumnEntry> entries; // for three columns
    std::vector<int> order;
};

class ColumnLayoutMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(ColumnLayoutMalformed, GivesTheDefaultsAndAnOrderTheListTakes)
{
    const MalformedCase &c = GetParam();
    // In every row the lenient reader returns exactly three entries; missing ones are filled with
    // {0, 50} and extras are dropped.
    const std::vector<TColumnEntry> entries = brixo::ReadColumnLayout(QString::fromUtf8(c.text), 3);
    EXPECT_EQ(entries, c.entries);
    EXPECT_EQ(brixo::ColumnOrderOf(entries, 3), c.order);
}

// In "1,10;1,11;7,12", column 1 is taken once, 7 is out of range, and the unnamed columns 0 and 2
// follow, giving 1, 0, 2.
INSTANTIATE_TEST_SUITE_P(
    Texts, ColumnLayoutMalformed,
    ::testing::Values(
        // No number gives index 0 and width 50.
        MalformedCase{"x,y;1,20;2,30", {{0, 50}, {1, 20}, {2, 30}}, {0, 1, 2}},
        // A missing width, a missing entry.
        MalformedCase{"2;1,20", {{2, 50}, {1, 20}, {0, 50}}, {2, 1, 0}},
        // A column named twice or out of range is left out of the order and
        // the columns not named follow in their own order.
        MalformedCase{"1,10;1,11;7,12", {{1, 10}, {1, 11}, {7, 12}}, {1, 0, 2}},
        MalformedCase{"-1,5", {{-1, 5}, {0, 50}, {0, 50}}, {0, 1, 2}},
        // Extra entries are not read; blanks before a number are allowed.
        MalformedCase{" 2, 7;0,8;1,9;0,1", {{2, 7}, {0, 8}, {1, 9}}, {2, 0, 1}}));

TEST(ColumnLayout, WidthsOfColumnsOutOfRangeAreLeftAlone)
{
    const std::vector<TColumnEntry> entries{{5, 99}, {1, 70}, {1, 80}};
    // Index 5 is ignored and the later entry for column 1 wins: 80, not 70.
    EXPECT_EQ(brixo::ColumnWidthsOf(entries, {10, 20, 30}), (std::vector<int>{10, 80, 30}));
}

struct ExactLayoutCase {
    const char *name;
    const char *text;
    std::optional<std::vector<TColumnEntry>> columns;
};

class ExactColumnLayout : public ::testing::TestWithParam<ExactLayoutCase> {};

TEST_P(ExactColumnLayout, NamesEachColumnOnceWithFiftyForAMissingWidth)
{
    // Empty, too short, too long, repeated or out-of-range text gives nullopt; a trailing ";" is
    // allowed, and a width that is missing or not a number becomes 50.
    EXPECT_EQ(brixo::ReadExactColumnLayout(QString::fromUtf8(GetParam().text), 3), GetParam().columns);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExactColumnLayout,
    ::testing::Values(
        ExactLayoutCase{"InOrder", "0,80;1,150;2,60", std::vector<TColumnEntry>{{0, 80}, {1, 150}, {2, 60}}},
        ExactLayoutCase{"Moved", "2,60;0,80;1,150", std::vector<TColumnEntry>{{2, 60}, {0, 80}, {1, 150}}},
        ExactLayoutCase{"TrailingSemicolon", "2,60;0,80;1,150;", std::vector<TColumnEntry>{{2, 60}, {0, 80}, {1, 150}}},
        ExactLayoutCase{"MissingWidth", "0;1,;2,x", std::vector<TColumnEntry>{{0, 50}, {1, 50}, {2, 50}}},
        ExactLayoutCase{"Empty", "", std::nullopt}, ExactLayoutCase{"TooFew", "0,80;1,150", std::nullopt},
        ExactLayoutCase{"TooMany", "0,80;1,150;2,60;0,1", std::nullopt},
        ExactLayoutCase{"Twice", "0,80;0,150;2,60", std::nullopt},
        ExactLayoutCase{"OutOfRange", "0,80;1,150;3,60", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ColumnLayout, EntriesTextReadsBackExactly)
{
    const std::vector<TColumnEntry> layout{{2, 60}, {0, 80}, {1, 150}};
    // The entry-list form of ColumnLayoutText writes entries in the order they are given.
    EXPECT_EQ(brixo::ColumnLayoutText(layout), QStringLiteral("2,60;0,80;1,150"));
    EXPECT_EQ(brixo::ReadExactColumnLayout(brixo::ColumnLayoutText(layout), 3), layout);
}

} // namespace
