/*
 * Tests brixo::ReadMaterialNames, which finds the row for a product code in TB_NAME_MATERIAL_M.ini
 * and fills a TMaterialNames from its items. It also tests GetKapa1Type, which reads the [KAPA1]
 * section of QEX_TYPE_CHECK.ini. The material table is written as plain CP932 lines, while the
 * type table is scrambled line by line, and each reader loads its own form.
 */
#include "shared/catalogue/MaterialNames.h"

#include "BuildConfig.h"
#include "platform/AnsiQt.h"
#include "shared/catalogue/CommKapa1.h"
#include "shared/catalogue/EncIniFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

QString materialTable()
{
    // The static lambda builds the folder once, and every parameterised case shares it.
    static const QString dir = [] {
        const QString folder = testsupport::freshFolder(QStringLiteral("brixodb"));
        const QStringList lines{
            "[DATA]",
            "SFA-S45C=S45C,無処理,高周波焼入れ,表面処理,熱処理,機械構造用炭素鋼,7.85,B",
            "SFB-SUS304=SUS304,電解研磨,無処理,仕上げ,焼き,\"ステンレス鋼 SUS304\",7.93,×",
            "PLA-=A5052",
            "GRA-POM=POM,,,,,ポリアセタール,1.41",
        };
        testsupport::writeFile(folder + QStringLiteral("/TB_NAME_MATERIAL_M.ini"),
                               platform::ansi::fromUnicode(lines.join(QStringLiteral("\r\n"))));
        return folder;
    }();
    return dir;
}

struct MaterialCase {
    const char *code;
    brixo::TMaterialNames names;
};

class MaterialNames : public ::testing::TestWithParam<MaterialCase> {};

TEST_P(MaterialNames, ReadsTheRowOfTheCodesFirstTwoItems)
{
    EXPECT_EQ(brixo::ReadMaterialNames(materialTable(), QString::fromUtf8(GetParam().code)), GetParam().names);
}

QString text8(const char *s)
{
    return QString::fromUtf8(s);
}

// For "SFA-S45C-D20-L150" the key is "SFA-S45C". The expected names take item 1, the last item,
// then items 5, 4, 3 and 2 in that order, so the row gives S45C, B, 熱処理, 表面処理, 高周波焼入れ, 無処理. An
// unknown prefix or an empty code finds no row.
INSTANTIATE_TEST_SUITE_P(
    Codes, MaterialNames,
    ::testing::Values(
        MaterialCase{"SFA-S45C-D20-L150", {text8("S45C"), text8("B"), text8("熱処理"), text8("表面処理"), text8("高周波焼入れ"), text8("無処理")}},
        // "×" is no stock class; the row's own labels.
        MaterialCase{"SFB-SUS304", {text8("SUS304"), {}, text8("焼き"), text8("仕上げ"), text8("無処理"), text8("電解研磨")}},
        // A code without "-" looks up the code and "-".
        MaterialCase{"PLA", {text8("A5052"), {}, text8("熱処理"), text8("表面処理"), {}, {}}},
        // Empty items keep the labels' defaults.
        MaterialCase{"GRA-POM-M1", {text8("POM"), {}, text8("熱処理"), text8("表面処理"), {}, {}}},
        // No row: everything empty.
        MaterialCase{"ZZZ-S45C", {}}, MaterialCase{"", {}}));

TEST(MaterialNamesTable, AMissingTableGivesEverythingEmpty)
{
    // A folder without the table gives a default TMaterialNames.
    EXPECT_EQ(brixo::ReadMaterialNames(testsupport::freshFolder(), QStringLiteral("SFA-S45C")), brixo::TMaterialNames());
}

TEST(Kapa1Type, IsTheKapa1EntryOfTheCodesType)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("brixodb"));
    QByteArray bytes;
    for (const QString &line : {QStringLiteral("[KAPA1]"), QStringLiteral("SFA=1"), QStringLiteral("BKB=2")})
        bytes += ScrambleLine(platform::ansi::fromUnicode(line), buildconfig::kScrambleKey) + "\r\n";
    testsupport::writeFile(dir + QStringLiteral("/QEX_TYPE_CHECK.ini"), bytes);
    // The lookup key is the part of the code before the first "-". A code without "-", such as
    // "SFA", is used whole.
    EXPECT_EQ(GetKapa1Type(QStringLiteral("SFA-S45C-D20"), dir), QStringLiteral("1"));
    EXPECT_EQ(GetKapa1Type(QStringLiteral("BKB-SS400"), dir), QStringLiteral("2"));
    // A type missing from [KAPA1] and a folder without the file both give an empty string.
    EXPECT_EQ(GetKapa1Type(QStringLiteral("PLA-SS400"), dir), QString());
    EXPECT_EQ(GetKapa1Type(QStringLiteral("SFA"), dir), QStringLiteral("1"));
    EXPECT_EQ(GetKapa1Type(QStringLiteral("SFA-S45C"), testsupport::freshFolder()), QString());
}

} // namespace
