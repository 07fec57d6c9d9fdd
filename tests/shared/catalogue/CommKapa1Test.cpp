/*
 * Checks FindKapa1OptionPos against small scrambled catalogue folders. catalogueWith writes each
 * line through ScrambleLine with the build key into TB_TYPE_INFO.ini, and each test compares the
 * position reported for a product code. The expected result is the 1-based position of the "-"
 * before the first option listed under [K1_OPT], or 0 when no option matches. Each folder keeps
 * its own option list.
 */
#include "shared/catalogue/CommKapa1.h"

#include "BuildConfig.h"
#include "platform/AnsiQt.h"
#include "shared/catalogue/EncIniFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each line is ended with CR LF, and each call uses a new "brixodb" folder, so separate calls
// never share options.
QString catalogueWith(const QStringList &lines)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("brixodb"));
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += ScrambleLine(platform::ansi::fromUnicode(line), buildconfig::kScrambleKey) + "\r\n";
    testsupport::writeFile(dir + QStringLiteral("/TB_TYPE_INFO.ini"), bytes);
    return dir;
}

struct OptionCase {
    const char *code;
    int expected;
};

class Kapa1OptionPos : public ::testing::TestWithParam<OptionCase> {};

TEST_P(Kapa1OptionPos, FindsTheFirstOption)
{
    // The folder is static, so it is built once and shared by every instance of the parameterised
    // test.
    static const QString dir =
        catalogueWith({"[DATA]", "KX=not an option", "[K1_OPT]", "KC=キー溝", "KT=タップ", "lonely"});
    EXPECT_EQ(FindKapa1OptionPos(QString::fromUtf8(GetParam().code), dir), GetParam().expected);
}

// For "SFA-S45C-D20-L150-KC" the "-" before KC is the 18th character, so the result is 18. With
// "-KT-KC" the first listed option wins, so it is still 18. KX is only under [DATA], and lowercase
// "kc" matches nothing, so both give 0.
INSTANTIATE_TEST_SUITE_P(Codes, Kapa1OptionPos,
                         ::testing::Values(OptionCase{"", 0}, OptionCase{"SFA-S45C-D20-L150", 0},
                                           OptionCase{"SFA-S45C-D20-L150-KC", 18},
                                           OptionCase{"SFA-S45C-D20-L150-KT-KC", 18},
                                           OptionCase{"SFA-S45C-D20-L150-KX", 0}, OptionCase{"-KT", 1},
                                           OptionCase{"SFA-kc", 0}));

TEST(Kapa1Option, EachCatalogueFolderHasItsOwnOptions)
{
    const QString first = catalogueWith({"[K1_OPT]", "KC=1"});
    const QString second = catalogueWith({"[K1_OPT]", "KT=1"});
    EXPECT_EQ(FindKapa1OptionPos(QStringLiteral("A-KC"), first), 2);
    EXPECT_EQ(FindKapa1OptionPos(QStringLiteral("A-KC"), second), 0);
    EXPECT_EQ(FindKapa1OptionPos(QStringLiteral("A-KT"), second), 2);
    // A folder without the file gives 0.
    EXPECT_EQ(FindKapa1OptionPos(QStringLiteral("A-KT"), testsupport::freshFolder()), 0);
}

} // namespace
