// The category tree built from index rows: one node per level and name
// under the parent its prefix finds, hidden rows adding nothing, and the
// absolute indexes of the sample catalogue.
#include "main/catalogue/CategoryTree.h"
#include "shared/catalogue/PartsTables.h"
#include "tests/main/catalogue/GuideFixture.h"
#include "SampleCatalogue.h"

namespace guidetest {
namespace {

// One set of index rows and the nodes expected, each written as its depth and text, with 0 for the
// root.
struct TreeCase {
    const char *name;
    QStringList rows; // of [BUNRUI_INDEX]; none: no file
    QStringList nodes; // "depth text" in pre-order, the root first
};

class CategoryTreeRows : public ::testing::TestWithParam<TreeCase> {};

TEST_P(CategoryTreeRows, BuildTheNodes)
{
    const TreeCase &c = GetParam();
    const QString folder = testsupport::freshFolder(QStringLiteral("tree"));
    // Without rows no file is written, so the table does not exist and the default tree is built,
    // which still holds the root.
    if (!c.rows.isEmpty())
        writeTable(folder, QStringLiteral("PARTS_INDEX_TBL.ini"), QStringList{"[BUNRUI_INDEX]"} + c.rows);
    const partstables::TPartsIndexTable table(folder + QStringLiteral("/PARTS_INDEX_TBL.ini"));
    const TCategoryTree tree = table.Exists ? TCategoryTree(table) : TCategoryTree();
    QStringList nodes;
    for (const TCategoryNode &n : tree.Nodes())
        nodes << QString::number(n.IsRoot() ? 0 : n.Data.Level) + u' ' + n.Text;
    EXPECT_EQ(nodes, c.nodes);
}

// A hidden level-one row adds no node for its level two either; rows sharing a name and prefix
// share a node while another prefix gives a new one; an empty name ends a row's path at the level
// above it; an empty value is skipped; a later row's child goes under its earlier parent, not at
// the end.
INSTANTIATE_TEST_SUITE_P(
    CategoryTree, CategoryTreeRows,
    ::testing::Values(
        TreeCase{"NoFile", {}, {"0 取扱商品一覧"}},
        TreeCase{"HiddenLevelOneHidesItsLevelTwo", {"01100-0=軸,直,,,1,,1,", "02100-0=板,平,,,2,,0,"},
                 {"0 取扱商品一覧", "1 板", "2 平"}},
        TreeCase{"SameNameAndPrefixGivesOneNode", {"01100-0=軸,直,,,1,,0,", "01200-0=軸,段,,,2,,0,"},
                 {"0 取扱商品一覧", "1 軸", "2 直", "2 段"}},
        TreeCase{"SameNameOtherPrefixGivesTwo", {"01100-0=軸,直,,,1,,0,", "02100-0=軸,直,,,2,,0,"},
                 {"0 取扱商品一覧", "1 軸", "2 直", "1 軸", "2 直"}},
        TreeCase{"MissingParentSkipsTheLevel", {"01100-0=,直,細,,1,,0,", "02100-0=板,,薄,,2,,0,"},
                 {"0 取扱商品一覧", "1 板"}},
        TreeCase{"EmptyValueIsSkipped", {"01100-0=", "02101-1=板,平,薄,穴,2,,0,"},
                 {"0 取扱商品一覧", "1 板", "2 平", "3 薄", "4 穴"}},
        TreeCase{"LaterChildrenFollowTheirParent", {"01100-0=軸,直,,,1,,0,", "02100-0=板,平,,,2,,0,",
                                                    "01101-0=軸,直,溝,,3,,0,"},
                 {"0 取扱商品一覧", "1 軸", "2 直", "3 溝", "1 板", "2 平"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Checks the built sample catalogue against absolute indexes that count the root as 0, and a few
// node fields: a level, the code of a level-one node and an online key.
TEST(CategoryTree, SampleCatalogueNodesHaveTheIndexesItsReadmeLists)
{
    const partstables::TPartsIndexTable table(QString::fromUtf8(samplecatalogue::kBuiltDir) +
                                              QStringLiteral("/PARTS_INDEX_TBL.ini"));
    ASSERT_TRUE(table.Exists);
    const TCategoryTree tree(table);
    ASSERT_EQ(tree.Count(), 17);
    const std::pair<int, const char *> known[] = {{3, "01101-0"}, {7, "02100-1"}, {11, "03101-1"},
                                                  {13, "04100-0"}, {16, "05200-0"}};
    for (const auto &[index, code] : known)
        EXPECT_EQ(tree.FindByCode(QString::fromUtf8(code)), index) << code;
    EXPECT_EQ(tree.Node(11).Data.Level, 4);
    EXPECT_EQ(tree.Node(1).Data.Code, QStringLiteral("01"));
    EXPECT_EQ(tree.Node(16).Data.OnlineKey, QStringLiteral("bearing_unit.html"));
}

} // namespace
} // namespace guidetest
