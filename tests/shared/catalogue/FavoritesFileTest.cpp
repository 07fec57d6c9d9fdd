// The favourites file: depth in tabs, CP932, CR LF; a line too deep stops
// the reading, and what was read before it is kept.
#include "shared/catalogue/FavoritesFile.h"
#include "platform/AnsiQt.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using favorites::TFavoriteLine;

// Two-byte text, half-width kana and brackets must survive parsing and formatting unchanged.
TEST(FavoritesFile, LinesRoundTripToTheSameBytes)
{
    const QByteArray bytes =
        platform::ansi::fromUnicode(QStringLiteral("お気に入り\r\n\t治具\r\n\t\tSFA-1: 軸 [SFA ｼｬﾌﾄ]\r\n"));
    const favorites::TFavoritesParse parse = favorites::ParseFavorites(bytes);
    // BadLine 0 means no line was rejected.
    EXPECT_EQ(parse.BadLine, 0);
    EXPECT_EQ(parse.Lines, (std::vector<TFavoriteLine>{{0, "お気に入り"}, {1, "治具"}, {2, "SFA-1: 軸 [SFA ｼｬﾌﾄ]"}}));
    EXPECT_EQ(favorites::FormatFavorites(parse.Lines), bytes);
}

TEST(FavoritesFile, BlanksCountAsDepthAndATooDeepLineStopsTheReading)
{
    const favorites::TFavoritesParse parse =
        favorites::ParseFavorites(QByteArray("a\n b\r\n \tc\r\r\n\n\t\t\t\te\nf\n"));
    EXPECT_EQ(parse.Lines, (std::vector<TFavoriteLine>{{0, "a"}, {1, "b"}, {2, "c"}}));
    EXPECT_EQ(parse.BadLine, 6);
}

TEST(FavoritesFile, SavingWritesTheBackupToo)
{
    const QString folder = testsupport::freshFolder(QStringLiteral("favorites"));
    // Saving writes the .dat file and a .bak copy with the same bytes.
    favorites::SaveFavoritesFile(folder + QStringLiteral("/BRIXOW_Tree.dat"), {{0, "お気に入り"}, {1, "治具"}});
    const QByteArray bytes = platform::ansi::fromUnicode(QStringLiteral("お気に入り\r\n\t治具\r\n"));
    EXPECT_EQ(testsupport::readFile(folder + QStringLiteral("/BRIXOW_Tree.dat")), bytes);
    EXPECT_EQ(testsupport::readFile(folder + QStringLiteral("/BRIXOW_Tree.bak")), bytes);
    // A folder that does not exist makes saving throw.
    EXPECT_THROW(favorites::SaveFavoritesFile(folder + QStringLiteral("/missing/BRIXOW_Tree.dat"), {}), std::exception);
}

} // namespace
