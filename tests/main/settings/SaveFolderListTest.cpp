// The favourites editor: the folder rules and moves of its list, and the
// form over a saved-parts screen's menu with a test owner.
#include "main/settings/SaveFolderList.h"
#include "main/settings/UnitSetSaveFolder.h"

#include "platform/ScriptedUserInterface.h"
#include "shared/widgets/ShellFolderTree.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using platform::MessageAnswer;

// Folders of a test's own, one of them named like a system tree.
struct FolderRig {
    // Each rig builds its own tree of real folders: "usrdata" is an ordinary folder, "program/sub"
    // lies inside the program folder named in the rules, and "mounted" is a mount point only
    // because the IsMountPoint callback says so, so no real mount is needed.
    FolderRig()
    {
        root = testsupport::freshFolder("folders");
        for (const char *name : {"a", "b", "usrdata", "program/sub", "mounted"})
            QDir().mkpath(root + "/" + name);
        // The first link points into a system tree and the second at a sibling folder; the
        // LinkIntoASystemTree and DuplicateThroughALink cases expect the list to follow links
        // before it judges a folder.
        QFile::link("/usr/share", root + "/to-usr");
        QFile::link(root + "/a", root + "/to-a");
        rules.ProgramFolder = root + "/program";
        // The callback compares the exact string, so only this spelling of the path counts as a
        // mount point.
        rules.IsMountPoint = [this](const QString &path) { return path == root + "/mounted"; };
    }
    QString root;
    TSaveFolderRules rules;
};

// One case of the add rules; name becomes the test-name suffix through the generator lambda at the
// end of the instantiation.
struct RuleCase {
    const char *name;
    const char *path; // "@" stands for the rig's folder
    TFolderAddResult result;
};

// The fixture adds nothing; each case's data comes from GetParam().
class FolderRules : public ::testing::TestWithParam<RuleCase> {};

// The list is preloaded with the rig's "a" folder so the duplicate cases have something to match,
// and every refusal must leave that single row alone.
TEST_P(FolderRules, DecideWhatMayBeAdded)
{
    FolderRig rig;
    TSaveFolderList list;
    list.Load({rig.root + "/a"});
    // The "@" is replaced with the rig's root; the empty path and "/" have no "@" and pass through
    // unchanged.
    QString path = QString::fromUtf8(GetParam().path);
    path.replace("@", rig.root);
    // The resolved path is streamed so a failure names the folder that was judged.
    EXPECT_EQ(list.Add(path, rig.rules), GetParam().result) << path.toStdString();
    // Only an Added result may grow the list, from one row to two.
    EXPECT_EQ(list.Rows().size(), GetParam().result == TFolderAddResult::Added ? 2 : 1);
}

// The "@/b/../a/" case expects ".." and the trailing slash to be resolved before the duplicate
// check, and both "/" and the rig's mount point give DriveRoot rather than SystemFolder.
INSTANTIATE_TEST_SUITE_P(
    Favourites, FolderRules,
    ::testing::Values(RuleCase{"Plain", "@/b", TFolderAddResult::Added},
                      RuleCase{"LikeASystemTree", "@/usrdata", TFolderAddResult::Added},
                      RuleCase{"Missing", "@/none", TFolderAddResult::NotAFolder},
                      RuleCase{"Empty", "", TFolderAddResult::NotAFolder},
                      RuleCase{"Root", "/", TFolderAddResult::DriveRoot},
                      RuleCase{"MountPoint", "@/mounted", TFolderAddResult::DriveRoot},
                      RuleCase{"SystemTree", "/usr", TFolderAddResult::SystemFolder},
                      RuleCase{"InsideASystemTree", "/usr/share", TFolderAddResult::SystemFolder},
                      RuleCase{"LinkIntoASystemTree", "@/to-usr", TFolderAddResult::SystemFolder},
                      RuleCase{"ProgramFolder", "@/program/sub", TFolderAddResult::SystemFolder},
                      RuleCase{"Duplicate", "@/a", TFolderAddResult::Duplicate},
                      RuleCase{"DuplicateSpelledOtherwise", "@/b/../a/", TFolderAddResult::Duplicate},
                      RuleCase{"DuplicateThroughALink", "@/to-a", TFolderAddResult::Duplicate}),
    [](const auto &info) { return std::string(info.param.name); });

// Joins each row's path and order key as "Path:Key" in row order, so one comparison checks both
// the order and the numbering.
QStringList paths(const TSaveFolderList &list)
{
    QStringList out;
    for (const TSaveFolderRow &row : list.Rows())
        out << row.Path + ":" + row.Key;
    return out;
}

// row is the selected index (-1 for none), movedTo is the index Move must return, and order is the
// paths expected afterwards.
struct MoveCase {
    const char *name;
    int row;
    TFolderMove move;
    int movedTo;
    QStringList order;
};

class FolderMoves : public ::testing::TestWithParam<MoveCase> {};

// Load numbers the rows in steps of ten with four digits; after a move the keys are expected to
// run again from FolderOrderKey(1).
TEST_P(FolderMoves, SortByKeyAndRenumber)
{
    TSaveFolderList list;
    list.Load({"A", "B", "C", "D"});
    // Taken together with the check at the end of this test, the no-op cases show that
    // FolderOrderKey(1) through FolderOrderKey(4) must give "0010" through "0040".
    EXPECT_EQ(paths(list), (QStringList{"A:0010", "B:0020", "C:0030", "D:0040"}));
    EXPECT_EQ(list.Move(GetParam().row, GetParam().move), GetParam().movedTo);
    QStringList expected;
    for (int i = 0; i < GetParam().order.size(); ++i)
        expected << GetParam().order[i] + ":" + FolderOrderKey(i + 1);
    EXPECT_EQ(paths(list), expected);
}

// The last four cases move nothing: a first row can't go up or to the top, a last row can't go
// down, and -1 is returned unchanged with no row touched.
INSTANTIATE_TEST_SUITE_P(
    Favourites, FolderMoves,
    ::testing::Values(MoveCase{"SecondUp", 1, TFolderMove::Up, 0, {"B", "A", "C", "D"}},
                      MoveCase{"ThirdDown", 2, TFolderMove::Down, 3, {"A", "B", "D", "C"}},
                      MoveCase{"SecondDown", 1, TFolderMove::Down, 2, {"A", "C", "B", "D"}},
                      MoveCase{"LastToTop", 3, TFolderMove::Top, 0, {"D", "A", "B", "C"}},
                      MoveCase{"FirstToBottom", 0, TFolderMove::Bottom, 3, {"B", "C", "D", "A"}},
                      MoveCase{"FirstUp", 0, TFolderMove::Up, 0, {"A", "B", "C", "D"}},
                      MoveCase{"FirstToTop", 0, TFolderMove::Top, 0, {"A", "B", "C", "D"}},
                      MoveCase{"LastDown", 3, TFolderMove::Down, 3, {"A", "B", "C", "D"}},
                      MoveCase{"NoSelection", -1, TFolderMove::Up, -1, {"A", "B", "C", "D"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Only row 0 carries FirstRow after Load.
TEST(FavouriteFolders, MarksToggleAndTheFirstRowIsKept)
{
    TSaveFolderList list;
    list.Load({"A", "B", "C"});
    EXPECT_TRUE(list.Rows()[0].FirstRow);
    EXPECT_FALSE(list.Rows()[1].FirstRow);
    // Toggling row 1 marks "B" as removed: it stays in Rows() but RegisteredCount and
    // RegisteredFolders leave it out.
    list.Toggle(1);
    EXPECT_EQ(list.RegisteredCount(), 2);
    EXPECT_EQ(list.RegisteredFolders(), (QStringList{"A", "C"}));
    // The second toggle unmarks "B"; then "A" is marked, and DropRemoved deletes it and renumbers,
    // so "B" moves from "0020" to "0010".
    list.Toggle(1);
    list.Toggle(0);
    list.DropRemoved();
    EXPECT_EQ(paths(list), (QStringList{"B:0010", "C:0020"}));
}

// A saved-parts screen's menu: three fixed items, then its folders; the
// owner keeps each folder in its item's data and shows "&" as it is.
class TestOwner : public TSaveFolderOwner {
public:
    // The shown text doubles each "&" so the menu does not take it as a shortcut mark; the item's
    // data is the caption with its first and last characters cut off, so "<r/R&D>" stores "r/R&D".
    void AddFavoriteItem(QMenu *menu, const QString &caption) override
    {
        QString shown = caption;
        shown.replace("&", "&&");
        QAction *item = menu->addAction(shown);
        item->setData(caption.mid(1, caption.size() - 2));
        added << caption;
    }
    // Counts the calls, so a test can tell whether an apply reached the owner.
    void SaveSettings() override { ++saved; }
    QStringList added;
    int saved = 0;
};

class FavouritesEditor : public ::testing::Test {
protected:
    // The "R&D" folder exercises the ampersand handling; the two actions and the separator fill
    // the fixed head of the menu, which the later counts take to be kFavoriteFixedItems long.
    void SetUp() override
    {
        root = testsupport::freshFolder("favourites");
        for (const char *name : {"a", "R&D", "new"})
            QDir().mkpath(root + "/" + name);
        menu.addAction("現在の場所を「お気に入り」に登録");
        menu.addAction("「お気に入り」の整理");
        menu.addSeparator();
        owner.AddFavoriteItem(&menu, "<" + root + "/a>");
        // This bracketless item is not listed by the editor and disappears when an apply rebuilds
        // the menu.
        menu.addAction("古い項目"); // no brackets: not a folder
        owner.AddFavoriteItem(&menu, "<" + root + "/R&D>");
        // Cleared so that added records only what the editor's apply passes to the owner.
        owner.added.clear();
    }
    // The program folder given to the form is not created by this fixture.
    std::unique_ptr<TfrmSetSaveFolder> open()
    {
        return std::make_unique<TfrmSetSaveFolder>(nullptr, owner, &menu, root + "/program");
    }
    // Reads the folder back from each item after the fixed head, which is how an editor opened
    // again sees the menu.
    QStringList menuFolders() const
    {
        QStringList folders;
        const QList<QAction *> items = menu.actions();
        for (int i = kFavoriteFixedItems; i < items.size(); ++i)
            folders << FavoriteFolderOf(*items[i]);
        return folders;
    }
    // Column 0 holds the row's mark, "○" for a registered row, and column 1 its path; the two are
    // joined into one string per row.
    QStringList rowTexts(const TfrmSetSaveFolder &form) const
    {
        QStringList rows;
        for (int i = 0; i < form.lvFolderList->topLevelItemCount(); ++i)
            rows << form.lvFolderList->topLevelItem(i)->text(0) + form.lvFolderList->topLevelItem(i)->text(1);
        return rows;
    }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto &m : ui.messages())
            texts << m.text;
        return texts;
    }

    QString root;
    QMenu menu;
    TestOwner owner;
    // The scope is declared after ui, so it is built after it and, as members are destroyed in
    // reverse order, is gone before ui is.
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope{ui};
};

// Opening lists only the bracketed items, counts them in the label and points the shell tree at
// the first folder.
TEST_F(FavouritesEditor, ListsTheMenusFoldersAndShowsTheFirstInTheTree)
{
    auto form = open();
    EXPECT_EQ(rowTexts(*form), (QStringList{"○" + root + "/a", "○" + root + "/R&D"}));
    EXPECT_EQ(form->lbCnt->text(), "2件");
    EXPECT_EQ(form->PTShellTree->CurrentFolder(), root + "/a");
    EXPECT_TRUE(form->btnDelete->isEnabled());
}

// The new folder is appended as row 2; marking row 0 switches the delete button to its restore
// label, selecting an unmarked row switches it back, and Top moves the new folder above the rest.
TEST_F(FavouritesEditor, AnApplyRebuildsTheMenuKeepingAmpersandsAndDroppingOtherItems)
{
    auto form = open();
    form->PTShellTree->SetFolder(root + "/new");
    form->btnAdd->click();
    form->lvFolderList->setCurrentItem(form->lvFolderList->topLevelItem(0));
    form->btnDelete->click();
    EXPECT_EQ(form->btnDelete->text(), "登録復活");
    form->lvFolderList->setCurrentItem(form->lvFolderList->topLevelItem(2));
    EXPECT_EQ(form->btnDelete->text(), "登録削除");
    form->sbtnTop->click();

    ui.queueAnswer(MessageAnswer::Yes);
    // The question counts two folders because the marked row is left out; after Yes comes the
    // confirmation, one SaveSettings call and a menu of the fixed head plus the two folders in
    // list order.
    form->btnAply->click();
    EXPECT_EQ(messageTexts(), (QStringList{"2個の保存先フォルダーを登録します\r\nよろしいですか？", "適用しました"}));
    EXPECT_EQ(owner.added, (QStringList{"<" + root + "/new>", "<" + root + "/R&D>"}));
    EXPECT_EQ(owner.saved, 1);
    EXPECT_EQ(menu.actions().size(), kFavoriteFixedItems + 2);
    EXPECT_EQ(menuFolders(), (QStringList{root + "/new", root + "/R&D"}));
    // The removed row went; the rest are numbered again.
    EXPECT_EQ(rowTexts(*form), (QStringList{"○" + root + "/new", "○" + root + "/R&D"}));

    // Opened again, the editor reads the folders back as they were.
    auto again = open();
    // The second editor reads the rebuilt menu's item data, so the ampersand survives the round
    // trip.
    EXPECT_EQ(rowTexts(*again), (QStringList{"○" + root + "/new", "○" + root + "/R&D"}));
}

// With both rows marked, apply-and-close shows only the refusal: no question is asked, the menu
// keeps its three items, nothing is saved and the dialog's result stays 0.
TEST_F(FavouritesEditor, NothingToRegisterLeavesTheMenuAlone)
{
    auto form = open();
    for (int row = 0; row < 2; ++row) {
        form->lvFolderList->setCurrentItem(form->lvFolderList->topLevelItem(row));
        form->btnDelete->click();
    }
    form->btnAplyClose->click();
    EXPECT_EQ(messageTexts(), QStringList{"登録するフォルダーがありません"});
    EXPECT_EQ(menu.actions().size(), kFavoriteFixedItems + 3);
    EXPECT_EQ(owner.saved, 0);
    EXPECT_EQ(form->result(), 0);
}

// A Cancel answer applies nothing and leaves the dialog unaccepted; the same button answered with
// Yes saves once and accepts.
TEST_F(FavouritesEditor, ACancelledQuestionAppliesNothingAndKeepsTheEditorOpen)
{
    auto form = open();
    ui.queueAnswer(MessageAnswer::Cancel);
    form->btnAplyClose->click();
    EXPECT_EQ(owner.saved, 0);
    EXPECT_EQ(menu.actions().size(), kFavoriteFixedItems + 3);
    EXPECT_NE(form->result(), QDialog::Accepted);

    ui.queueAnswer(MessageAnswer::Yes);
    form->btnAplyClose->click();
    EXPECT_EQ(owner.saved, 1);
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

// Each refusal (a duplicate, a folder inside a system tree, the root) gets its own warning and
// leaves the count at two.
TEST_F(FavouritesEditor, AddingTellsWhyAFolderIsRefused)
{
    auto form = open();
    form->PTShellTree->SetFolder(root + "/a");
    form->btnAdd->click();
    form->PTShellTree->SetFolder("/usr/share");
    form->btnAdd->click();
    form->PTShellTree->SetFolder("/");
    form->btnAdd->click();
    EXPECT_EQ(messageTexts(), (QStringList{"既に登録済です", "Windowsﾌｫﾙﾀﾞｰ以下は登録できません",
                                           "ルートドライブは登録できません"}));
    for (const auto &m : ui.messages())
        EXPECT_EQ(m.kind, platform::MessageKind::Warning);
    EXPECT_EQ(form->lbCnt->text(), "2件");
}

// A menu holding only the fixed head gives an empty list, so deletion and every move button start
// disabled.
TEST_F(FavouritesEditor, AnEmptyMenuLeavesTheListButtonsOff)
{
    QMenu bare;
    bare.addAction("1");
    bare.addAction("2");
    bare.addSeparator();
    TfrmSetSaveFolder form(nullptr, owner, &bare, root + "/program");
    EXPECT_EQ(form.lbCnt->text(), "0件");
    for (QPushButton *button : {form.btnDelete, form.sbtnTop, form.sbtnUp, form.sbtnDown, form.sbtnBottom})
        EXPECT_FALSE(button->isEnabled());
}

} // namespace
