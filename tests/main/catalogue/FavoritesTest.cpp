// The favourites: the tree's rules (loading, folder names, moves and the move
// dialog's messages) and the navigator's commands over its file.
#include "main/catalogue/FavoritesTree.h"
#include "shared/catalogue/FavoritesFile.h"
#include "tests/main/catalogue/GuideFixture.h"

#include <QFile>

namespace guidetest {
namespace {

using favorites::TFavoriteLine;

// Builds a tree from file lines the way loading does, for tests of the tree alone.
TFavoritesTree treeOf(const std::vector<TFavoriteLine> &lines)
{
    TFavoritesTree tree;
    tree.Load(lines);
    return tree;
}

// Loading drops a leaf's text after the colon up to and including " － "; a line with a colon
// becomes a leaf, one without a folder, and folders start expanded.
TEST(FavoritesTree, LoadingDropsTheDashPartAndTellsLeavesByTheirColon)
{
    const TFavoritesTree tree =
        treeOf({{0, "お気に入り"}, {1, "軸"}, {2, "SFA-1: シャフト － 溝付き [SFA 軸]"}, {1, "PLA-1: 板"}});
    const std::vector<TFavoriteLine> lines = tree.Lines();
    EXPECT_EQ(lines[2].Text, QStringLiteral("SFA-1: 溝付き [SFA 軸]"));
    // Ordered lists node ids in pre-order; AtIndex and AbsoluteIndex map between that position and
    // an id.
    const std::vector<int> order = tree.Ordered();
    EXPECT_EQ(tree.Node(order[0])->Kind, TFavoriteKind::Root);
    EXPECT_EQ(tree.Node(order[1])->Kind, TFavoriteKind::Folder);
    EXPECT_TRUE(tree.Node(order[1])->Expanded);
    EXPECT_EQ(tree.Node(order[3])->Kind, TFavoriteKind::Leaf);
    EXPECT_EQ(tree.FindLeaf(QStringLiteral("PLA-1")), order[3]);
    EXPECT_EQ(tree.AbsoluteIndex(order[2]), 2);
    EXPECT_EQ(tree.AtIndex(3), order[3]);
    // An empty load still yields the root line.
    EXPECT_EQ(treeOf({}).Lines(), (std::vector<TFavoriteLine>{{0, "お気に入り"}}));
}

struct NameCase {
    QStringList folders;
    const char *expected;
};

class NewFolderNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(NewFolderNames, TakeTheFirstFreeNumber)
{
    TFavoritesTree tree;
    for (const QString &name : GetParam().folders)
        tree.AddChild(tree.Top(), name, TFavoriteKind::Folder);
    // The leaf's text fits the folder name pattern, yet the expected names show it is not counted.
    tree.AddChild(tree.Top(), QStringLiteral("New Folder5: leaf"), TFavoriteKind::Leaf);
    EXPECT_EQ(tree.NewFolderName(tree.Top()), QString::fromUtf8(GetParam().expected));
}

// The bare name comes first, then the lowest free number from 1: with 1 taken 2, with only 2 taken
// 1.
INSTANTIATE_TEST_SUITE_P(FavoritesTree, NewFolderNames,
                         ::testing::Values(NameCase{{}, "New Folder"},
                                           NameCase{{"New Folder", "New Folder1"}, "New Folder2"},
                                           NameCase{{"New Folder", "New Folder2"}, "New Folder1"}));

TEST(FavoritesTree, NamesAreCleanedOfWhatTheFileCannotHold)
{
    bool colon = false;
    // The colon, tab, CR, LF and outer blanks are removed and the flag reports the colon; the next
    // call sets it back to false.
    EXPECT_EQ(CleanFolderName(QStringLiteral(" 部品:A\tB\r\n "), &colon), QStringLiteral("部品AB"));
    EXPECT_TRUE(colon);
    EXPECT_EQ(CleanFolderName(QStringLiteral("治具😀"), &colon), QStringLiteral("治具"));
    EXPECT_FALSE(colon);
    // A name of only blanks and a colon cleans to empty.
    EXPECT_EQ(CleanFolderName(QStringLiteral(" : ")), QString());
    // A leaf keeps its colon; its tabs and line breaks become single spaces.
    EXPECT_EQ(CleanLeafText(QStringLiteral("A-1: a\tb\nc")), QStringLiteral("A-1: a b c"));
}

struct MoveCase {
    const char *name;
    int moving, target; // absolute indexes below
    bool drop;
    const char *message; // of the move dialog; empty: moves
};

// 0 お気に入り, 1 A, 2 A1, 3 X-1: leaf, 4 B, 5 Y-1: leaf
class MoveRules : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveRules, AllowOrRefuseAsTheDragAndTheDialogDo)
{
    const MoveCase &c = GetParam();
    TFavoritesTree tree = treeOf({{0, "お気に入り"}, {1, "A"}, {2, "A1"}, {2, "X-1: x"}, {1, "B"}, {2, "Y-1: y"}});
    const int moving = tree.AtIndex(c.moving), target = tree.AtIndex(c.target);
    EXPECT_EQ(tree.CanDrop(moving, target), c.drop);
    // A target of -1 asks the dialog's message for making no choice.
    EXPECT_EQ(tree.MoveTargetError(moving, c.target < 0 ? -1 : target), QString::fromUtf8(c.message));
}

// A node onto itself or its own parent is the same place; into its own subtree, or the top node
// anywhere, is refused as going below; a leaf target is accepted.
INSTANTIATE_TEST_SUITE_P(
    FavoritesTree, MoveRules,
    ::testing::Values(MoveCase{"IntoAnotherFolder", 1, 4, true, ""},
                      MoveCase{"OntoItself", 1, 1, false, "移動先が同じです。他を選択してください"},
                      MoveCase{"OntoItsParent", 2, 1, false, "移動先が同じです。他を選択してください"},
                      MoveCase{"IntoItsOwnSubtree", 1, 2, false, "下位へは移動できません。他を選択してください"},
                      MoveCase{"TheTopNode", 0, 4, false, "下位へは移動できません。他を選択してください"},
                      MoveCase{"NoChoice", 3, -1, false, "移動先を選択してください"},
                      MoveCase{"OntoALeaf", 3, 5, true, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Dropping folder A on the leaf Y-1 moves it into B, the leaf's parent, after Y-1, with A1 and X-1
// one level deeper.
TEST(FavoritesTree, AMoveCopiesTheFolderWithItsContentAndALeafTargetGivesItsParent)
{
    TFavoritesTree tree = treeOf({{0, "お気に入り"}, {1, "A"}, {2, "A1"}, {2, "X-1: x"}, {1, "B"}, {2, "Y-1: y"}});
    tree.Move(tree.AtIndex(1), tree.AtIndex(5));
    EXPECT_EQ(tree.Lines(), (std::vector<TFavoriteLine>{
                                {0, "お気に入り"}, {1, "B"}, {2, "Y-1: y"}, {2, "A"}, {3, "A1"}, {3, "X-1: x"}}));
}

class GuideFavorites : public GuideFixture {
protected:
    QString dat() const { return folder + QStringLiteral("/BRIXOW_Tree.dat"); }
};

// A tab-indented CR LF file read at start and written at close comes back byte for byte, and the
// close leaves a .bak file with the same bytes.
TEST_F(GuideFavorites, AFileReadAndWrittenKeepsItsBytes)
{
    const QByteArray bytes = platform::ansi::fromUnicode(
        QStringLiteral("お気に入り\r\n\t治具\r\n\t\tSFA-1: シャフト [SFA 軸]\r\n\tPLA-1: プレート [PLA 板(注)]\r\n"));
    testsupport::writeFile(dat(), bytes);
    start();
    guide->FormClose();
    EXPECT_EQ(testsupport::readFile(dat()), bytes);
    EXPECT_EQ(testsupport::readFile(folder + QStringLiteral("/BRIXOW_Tree.bak")), bytes);
}

TEST_F(GuideFavorites, BlanksCountAsDepthAndATooDeepLineIsKeptInTheErrCopy)
{
    const QByteArray bytes = platform::ansi::fromUnicode(QStringLiteral("お気に入り\n 治具\n\t\t\tX-1: x\n\tY-1: y\n"));
    testsupport::writeFile(dat(), bytes);
    start();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("3行目"))) << messages()[0].toStdString();
    EXPECT_TRUE(messages()[0].contains(folder + QStringLiteral("/BRIXOW_Tree.err")));
    EXPECT_EQ(testsupport::readFile(folder + QStringLiteral("/BRIXOW_Tree.err")), bytes);
    EXPECT_EQ(view.favoriteLines, (std::vector<TFavoriteLine>{{0, "お気に入り"}, {1, "治具"}}));
}

TEST_F(GuideFavorites, AnUnwritableFolderIsToldAndTheCloseGoesOn)
{
    start();
    // A folder in the file's place makes the save fail; the close still finishes, with one
    // message.
    QFile::remove(dat());
    QDir().mkpath(dat());
    guide->FormClose();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("ファイルを保存できませんでした："))) << messages()[0].toStdString();
}

TEST_F(GuideFavorites, NewFolderRenameAndDeleteAll)
{
    start();
    guide->sbtnNewFolderClick();
    EXPECT_EQ(view.editing, guide->SelectedFavorite());
    // The colon is stripped from the edited name and a message tells why.
    guide->tvFavoriteEdited(view.editing, QStringLiteral("治具:一"));
    EXPECT_EQ(view.favoriteLines.back().Text, QStringLiteral("治具一"));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("フォルダー名に':'コロン記号を使用することはできません。")));
    EXPECT_EQ(view.actions, (std::vector<bool>{true, true, true, true}));
    // The confirmation defaults to No, so the scripted Yes lets the delete go on; the file is
    // rewritten with the root line alone.
    ui.queueAnswer(platform::MessageAnswer::Yes);
    guide->sbtnAllDeleteClick();
    EXPECT_EQ(ui.messages().last().defaultAnswer, platform::MessageAnswer::No);
    EXPECT_EQ(view.favoriteLines, (std::vector<TFavoriteLine>{{0, "お気に入り"}}));
    EXPECT_EQ(testsupport::readFile(dat()), platform::ansi::fromUnicode(QStringLiteral("お気に入り\r\n")));
}

TEST_F(GuideFavorites, AProductJoinsWithItsTextAndADuplicateWarns)
{
    start();
    // An empty page with a code shows that code's page.
    ASSERT_TRUE(guide->Pages().ShowPageOrCode(QString(), QStringLiteral("SFC-1")));
    guide->Pages().sgdDetailAnchorClick(1, 1, QStringLiteral("FV:SFC-1"));
    guide->Pages().sgdDetailAnchorClick(1, 2, QStringLiteral("FV:SFC-2"));
    ASSERT_EQ(view.favoriteLines.size(), 3u);
    // A leaf's text joins the page name with the row's series, product name and note in
    // parentheses; SFC-2's row has no series or note.
    EXPECT_EQ(view.favoriteLines[1].Text, QStringLiteral("SFC-1: シャフト [SFC めねじ(注記)]"));
    // A leaf selected: the next one joins its folder.
    EXPECT_EQ(view.favoriteLines[2], (TFavoriteLine{1, QStringLiteral("SFC-2: シャフト [めねじ]")}));
    const int second = guide->SelectedFavorite();
    // With the top selected, adding SFC-1 again warns and adds no line.
    guide->tvFavoriteSelect(guide->Favorites().Top());
    page.cell = {1, 1};
    guide->Pages().AddSelectedToFavorites();
    EXPECT_EQ(messages(), QStringList{"SFC-1は登録済みです"});
    EXPECT_NE(guide->SelectedFavorite(), second);
    EXPECT_EQ(view.favoriteLines.size(), 3u);
    // Opening a leaf shows its page.
    guide->tvFavoriteSelect(second);
    page.cell = {0, 0};
    guide->tvFavoriteClick();
    EXPECT_EQ(page.cell, std::make_pair(1, 2));
}

TEST_F(GuideFavorites, TheMoveDialogWarnsUntilATargetIsFine)
{
    testsupport::writeFile(dat(), platform::ansi::fromUnicode(QStringLiteral("お気に入り\r\n\tA\r\n\t\tA1\r\n\tB\r\n")));
    start();
    const TFavoritesTree &tree = guide->Favorites();
    guide->tvFavoriteSelect(tree.AtIndex(1));
    // The dialog is offered no target, then A1 inside A, then B; the first two give their messages
    // and B is taken, moving A with A1 under B.
    view.selNodeChoices = {-1, tree.AtIndex(2), tree.AtIndex(3)};
    guide->sbtnMoveClick();
    EXPECT_TRUE(view.selNodeClosed);
    EXPECT_EQ(messages(), (QStringList{"移動先を選択してください", "下位へは移動できません。他を選択してください"}));
    EXPECT_EQ(view.favoriteLines,
              (std::vector<TFavoriteLine>{{0, "お気に入り"}, {1, "B"}, {2, "A"}, {3, "A1"}}));
}

} // namespace
} // namespace guidetest
