// The redesign screen and the short code and price screen as tabs of one
// work window, offscreen, on one folder of part files, driven through their
// controls: which file a command writes after a column click, what it writes
// after the other tab rewrote the file, what it writes with no row selected,
// what a row whose file went offers on either tab; and a new folder of the saved-parts tree
// named in place.
#include "shared/widgets/ElidedLabel.h"
#include "shared/widgets/ShellFolderTree.h"
#include "tests/main/saved/SavedTabsFixture.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

namespace savedtabstest {

using platform::MessageAnswer;
using savedfixture::part;
using savedfixture::readPart;
using savedfixture::u8;
using savedfixture::writePart;

using savedtabsfixture::SavedTabs;

// ---------------------------------------------------------- a column click

TEST_F(SavedTabs, AfterAColumnClickTheResetTurnsBackTheSelectedFileAndNoOther)
{
    writePart(parts + "/a.nvf", shortCoded("SFA-A", "B1-0001"));
    writePart(parts + "/b.nvf", shortCoded("SFA-B", "B1-0002"));
    writePart(parts + "/c.nvf", shortCoded("SFA-C", "B1-0003"));
    TfrmNaviCalcExp *form = naviCalcTab();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(rowOf(*form, "a.nvf"), 0);
    clickRowOf(*form, "a.nvf");
    // The code column again: the list turns round and a.nvf goes last.
    clickHeader(*form, 1);
    ASSERT_EQ(rowOf(*form, "a.nvf"), 2);
    const QByteArray b = testsupport::readFile(parts + "/b.nvf");
    const QByteArray c = testsupport::readFile(parts + "/c.nvf");

    QPushButton *reset = form->Button(TNaviCalcCommand::ResetNaviTan);
    ASSERT_TRUE(reset->isEnabled());
    ui.queueAnswer(MessageAnswer::Ok);
    reset->click();
    EXPECT_EQ(messageTexts(), QStringList{u8("B1-0001\r\nを発行前のコードに戻します。よろしいですか？")});
    const brixo::TOrunParts a = readPart(parts + "/a.nvf");
    EXPECT_EQ(a.NaviTanCode.text(), QString());
    EXPECT_EQ(a.NBK_FLG.ch(), '0');
    EXPECT_EQ(a.sinacd.text(), QStringLiteral("SFA-A"));
    EXPECT_EQ(testsupport::readFile(parts + "/b.nvf"), b);
    EXPECT_EQ(testsupport::readFile(parts + "/c.nvf"), c);
    // The row shows the part turned back, where the sort put it.
    EXPECT_EQ(form->Controller().Row(2).SubItems[savedparts::kOrderCode], QStringLiteral("SFA-A"));
    EXPECT_EQ(form->edtSinacd->text(), QStringLiteral("SFA-A"));
}

// ------------------------------------------------------ the other tab wrote

// Each command writes its own fields into the file as it is now: the
// redesign's update keeps the reset's codes, the reset keeps the redesign's
// comment, though each tab read the file before the other wrote it.
TEST_F(SavedTabs, EachTabsCommandKeepsWhatTheOtherTabWroteSinceItsSelection)
{
    writePart(parts + "/a.nvf", shortCoded("SFA-A", "B1-0001"));
    TfrmNaviCalcExp *navi = naviCalcTab();
    ASSERT_NE(navi, nullptr);
    ASSERT_EQ(navi->edtSinacd->text(), QStringLiteral("B1-0001"));

    TfrmReDesignKapa1 *redesign = redesignTab();
    ASSERT_NE(redesign, nullptr);
    ASSERT_EQ(child<QLineEdit>(*redesign, "edtNavitancd")->text(), QStringLiteral("B1-0001"));
    type(*redesign, "memZuBikou", QStringLiteral("new memo"));
    child<QPushButton>(*redesign, "sbtnZuKousin")->click();
    ASSERT_EQ(readPart(parts + "/a.nvf").MEMO.text(), QStringLiteral("new memo"));

    activate(navi);
    ui.queueAnswer(MessageAnswer::Ok);
    navi->Button(TNaviCalcCommand::ResetNaviTan)->click();
    brixo::TOrunParts a = readPart(parts + "/a.nvf");
    EXPECT_EQ(a.NaviTanCode.text(), QString());
    EXPECT_EQ(a.MEMO.text(), QStringLiteral("new memo"));

    activate(redesign);
    type(*redesign, "edtUserSinaname", QStringLiteral("Shaft"));
    child<QPushButton>(*redesign, "sbtnZuKousin")->click();
    a = readPart(parts + "/a.nvf");
    EXPECT_EQ(a.USER_SINANM.text(), QStringLiteral("Shaft"));
    EXPECT_EQ(a.MEMO.text(), QStringLiteral("new memo"));
    EXPECT_EQ(a.NaviTanCode.text(), QString());
    EXPECT_EQ(a.NBK_FLG.ch(), '0');
    EXPECT_EQ(a.NbkPriceTiers[0].URI.get(), 0);
    EXPECT_EQ(messageTexts().size(), 1) << messageTexts().join(u'|').toStdString();
}

// -------------------------------------------------------- no row selected

TEST_F(SavedTabs, WithNoRowSelectedTheDrawingInformationTakesNoEditAndNothingIsWritten)
{
    brixo::TOrunParts p = part("SFA-A");
    p.USER_SINANM.setText(QStringLiteral("Shaft"));
    p.AMOUNT.set(3);
    writePart(parts + "/a.nvf", p);
    const QByteArray before = testsupport::readFile(parts + "/a.nvf");
    TfrmReDesignKapa1 *form = redesignTab();
    ASSERT_NE(form, nullptr);
    QLineEdit *name = child<QLineEdit>(*form, "edtUserSinaname");
    ASSERT_EQ(name->text(), QStringLiteral("Shaft"));
    ASSERT_FALSE(name->isReadOnly());

    form->lvPartsList->setFocus();
    QTest::keyClick(form->lvPartsList, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(form->lvPartsList->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(name->text(), QString());
    for (QLineEdit *edit : form->FieldEdits())
        EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString();
    QTest::keyClicks(name, QStringLiteral("x"));
    QAbstractButton *update = child<QAbstractButton>(*form, "sbtnZuKousin");
    EXPECT_FALSE(update->isEnabled());
    // Nor does the update itself write anything.
    form->Controller().sbtnZuKousinClick();
    EXPECT_EQ(testsupport::readFile(parts + "/a.nvf"), before);
    EXPECT_FALSE(form->Modified);
}

TEST_F(SavedTabs, AnUpdateOfAFileThatVanishedIsToldAndWritesNothing)
{
    writePart(parts + "/a.nvf", part("SFA-A"));
    TfrmReDesignKapa1 *form = redesignTab();
    ASSERT_NE(form, nullptr);
    type(*form, "edtUserSinaname", QStringLiteral("Shaft"));
    ASSERT_TRUE(QFile::remove(parts + "/a.nvf"));
    child<QPushButton>(*form, "sbtnZuKousin")->click();
    EXPECT_EQ(messageTexts(), QStringList{u8("ファイルが見つかりません：") + parts + "/a.nvf"});
    EXPECT_FALSE(QFileInfo::exists(parts + "/a.nvf"));
    EXPECT_TRUE(form->Modified); // the edit is kept
}

// A row whose file went since the list was read offers nothing: the part
// shown before is cleared, and neither its drawing nor its redesign runs.
TEST_F(SavedTabs, ARowWhoseFileWentClearsThePartShownAndItsCommands)
{
    writePart(parts + "/a.nvf", part("SFA-A"));
    writePart(parts + "/b.nvf", part("SFA-B"));
    TfrmReDesignKapa1 *form = redesignTab();
    ASSERT_NE(form, nullptr);
    clickRowOf(*form, "b.nvf");
    ASSERT_EQ(child<QLineEdit>(*form, "edtSinacd")->text(), QStringLiteral("SFA-B"));
    ASSERT_TRUE(child<QPushButton>(*form, "sbtnPreview")->isEnabled());
    ASSERT_TRUE(QFile::remove(parts + "/a.nvf"));

    clickRowOf(*form, "a.nvf");
    EXPECT_EQ(messageTexts(), QStringList{u8("ファイルが見つかりません：") + parts + "/a.nvf"});
    EXPECT_EQ(child<QLineEdit>(*form, "edtSinacd")->text(), QString());
    EXPECT_EQ(child<QLineEdit>(*form, "edtUserSinaname")->text(), QString());
    for (const char *name : {"sbtnReDesign", "sbtnKapa1", "sbtnPreview", "sbtnGetName", "sbtnZuKousin"})
        EXPECT_FALSE(child<QPushButton>(*form, name)->isEnabled()) << name;
    // Neither the command itself nor a double click reaches the part shown
    // before.
    const int tabs = window->TabSet()->Count();
    form->Controller().sbtnPreviewClick();
    form->Controller().sbtnKapa1Click();
    form->Controller().lvPartsListDblClick();
    EXPECT_TRUE(qex.runs.isEmpty()) << qex.runs.join(u'|').toStdString();
    EXPECT_TRUE(started.isEmpty()) << started.join(u'|').toStdString();
    EXPECT_EQ(window->TabSet()->Count(), tabs);
    EXPECT_EQ(messageTexts().size(), 1) << messageTexts().join(u'|').toStdString();
}

// The same on the short code and price tab: the box names the file, the
// part commands go off, and a command still run writes no file and starts
// nothing.
TEST_F(SavedTabs, AShortCodeRowWhoseFileWentNamesItAndOffersNothing)
{
    writePart(parts + "/a.nvf", part("SFA-A"));
    writePart(parts + "/b.nvf", part("SFA-B"));
    TfrmNaviCalcExp *form = naviCalcTab();
    ASSERT_NE(form, nullptr);
    clickRowOf(*form, "b.nvf");
    ASSERT_EQ(form->edtSinacd->text(), QStringLiteral("SFA-B"));
    ASSERT_TRUE(form->Button(TNaviCalcCommand::KakakuPrev)->isEnabled());
    ASSERT_TRUE(QFile::remove(parts + "/a.nvf"));
    const QByteArray b = testsupport::readFile(parts + "/b.nvf");

    clickRowOf(*form, "a.nvf");
    EXPECT_EQ(messageTexts(), QStringList{u8("ファイルが見つかりません：") + parts + "/a.nvf"});
    EXPECT_EQ(form->edtSinacd->text(), QString());
    for (const TNaviCalcCommand c : {TNaviCalcCommand::Preview, TNaviCalcCommand::Dxf, TNaviCalcCommand::GetNaviTan,
                                     TNaviCalcCommand::ResetNaviTan, TNaviCalcCommand::KakakuPrev})
        EXPECT_FALSE(form->Button(c)->isEnabled()) << int(c);
    form->Controller().sbntGetNavitanClick();
    form->Controller().sbtnResetNaviTanClick();
    form->Controller().sbtnKakakuPrevClick();
    EXPECT_EQ(messageTexts().size(), 1) << messageTexts().join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(parts + "/a.nvf"));
    EXPECT_EQ(testsupport::readFile(parts + "/b.nvf"), b);
    EXPECT_TRUE(opened.isEmpty());

    // A file that goes while its row is shown: each command names it once.
    online = true;
    const QString gone = u8("ファイルが見つかりません：") + parts + "/b.nvf";
    for (const TNaviCalcCommand c : {TNaviCalcCommand::KakakuPrev, TNaviCalcCommand::GetNaviTan}) {
        SCOPED_TRACE(int(c));
        writePart(parts + "/b.nvf", part("SFA-B"));
        clickRowOf(*form, "a.nvf");
        clickRowOf(*form, "b.nvf");
        ASSERT_TRUE(form->Button(c)->isEnabled());
        ASSERT_TRUE(QFile::remove(parts + "/b.nvf"));
        ui.clear();
        if (c == TNaviCalcCommand::GetNaviTan)
            ui.queueAnswer(MessageAnswer::Ok);
        form->Button(c)->click();
        QStringList told = messageTexts();
        if (c == TNaviCalcCommand::GetNaviTan && !told.isEmpty())
            told.removeFirst(); // the confirmation
        EXPECT_EQ(told, QStringList{c == TNaviCalcCommand::GetNaviTan
                                        ? u8("次の部品ファイルにはナビ短コードを発行しませんでした。\r\n") + gone
                                        : gone});
        EXPECT_FALSE(QFileInfo::exists(parts + "/b.nvf"));
        EXPECT_TRUE(opened.isEmpty());
    }
}

// --------------------------------------------------------- a new folder

class SavedTree : public SavedTabs {
protected:
    // The name editor the tree opened, once it is there.
    static QLineEdit *editorOf(TShellFolderTree *tree)
    {
        QLineEdit *editor = nullptr;
        EXPECT_TRUE(testsupport::waitUntil([&] { return (editor = tree->viewport()->findChild<QLineEdit *>()) != nullptr; },
                                    5000));
        return editor;
    }
    static void rename(TShellFolderTree *tree, const QString &name)
    {
        QLineEdit *editor = editorOf(tree);
        ASSERT_NE(editor, nullptr);
        // Key by key, as an input method hands in what is typed.
        for (const QChar c : name)
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static QAction *makeFolder(TfrmReDesignKapa1 &form)
    {
        for (QAction *action : form.ToolBar1->actions())
            if (action->objectName() == QLatin1String("tlbMakeFolder"))
                return action;
        return nullptr;
    }
};

TEST_F(SavedTree, ANewFolderIsNamedAsTypedAndTheListFollows)
{
    writePart(parts + "/a.nvf", part("SFA-A"));
    TfrmReDesignKapa1 *form = redesignTab();
    ASSERT_NE(form, nullptr);
    QAction *make = makeFolder(*form);
    ASSERT_NE(make, nullptr);
    make->trigger();
    ASSERT_TRUE(QFileInfo(parts + u8("/新しいフォルダー")).isDir());
    rename(form->PTShellTree, u8("図面A"));
    const QString named = parts + u8("/図面A");
    EXPECT_TRUE(testsupport::waitUntil([&] { return child<TElidedLabel>(*form, "lbFilePath")->FullText() == named; }, 5000))
        << child<TElidedLabel>(*form, "lbFilePath")->FullText().toStdString();
    EXPECT_TRUE(QFileInfo(named).isDir());
    EXPECT_FALSE(QFileInfo::exists(parts + u8("/新しいフォルダー")));
    EXPECT_EQ(form->Controller().CurrentFolder(), named);
    EXPECT_EQ(form->PTShellTree->CurrentFolder(), named);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'|').toStdString();

    // A file moved in shows in the list of the folder under its new name.
    writePart(named + "/b.nvf", part("SFA-B"));
    child<QPushButton>(*form, "sbtnUpdate")->click();
    ASSERT_EQ(form->Controller().RowCount(), 1);
    EXPECT_EQ(form->Controller().Row(0).Path(), named + "/b.nvf");
}

TEST_F(SavedTree, TheShownFolderRenamedWithF2KeepsTheSelectedPart)
{
    const QString sub = parts + "/sub";
    writePart(sub + "/a.nvf", part("SFA-A"));
    writePart(sub + "/b.nvf", part("SFA-B"));
    TfrmReDesignKapa1 *form = redesignTab();
    ASSERT_NE(form, nullptr);
    form->Controller().SetFolder(sub);
    clickRowOf(*form, "b.nvf");
    form->PTShellTree->setFocus();
    QTest::keyClick(form->PTShellTree, Qt::Key_F2);
    rename(form->PTShellTree, QStringLiteral("renamed"));
    const QString renamed = parts + "/renamed";
    EXPECT_TRUE(testsupport::waitUntil([&] { return form->Controller().CurrentFolder() == renamed; }, 5000));
    EXPECT_EQ(form->Controller().PartPath(), renamed + "/b.nvf");
    EXPECT_EQ(child<QLineEdit>(*form, "edtSinacd")->text(), QStringLiteral("SFA-B"));
}

struct RefusedNameCase {
    const char *name;
    const char *typed;   // the name typed; empty: the program folder is renamed
    const char *told;    // the start of the box's text
};

class RefusedNames : public SavedTree, public ::testing::WithParamInterface<RefusedNameCase> {};

TEST_P(RefusedNames, AreToldAndRenameNothing)
{
    QDir().mkpath(parts + u8("/既存"));
    TfrmReDesignKapa1 *form = redesignTab();
    ASSERT_NE(form, nullptr);
    QString folder;
    QString typed = u8(GetParam().typed);
    if (typed.isEmpty()) {
        // The program's own folder counts as a system folder.
        folder = program;
        typed = QStringLiteral("moved");
        ASSERT_TRUE(form->PTShellTree->SetFolder(folder));
        form->PTShellTree->setFocus();
        QTest::keyClick(form->PTShellTree, Qt::Key_F2);
    } else {
        folder = parts + u8("/新しいフォルダー");
        makeFolder(*form)->trigger();
    }
    ASSERT_TRUE(QFileInfo(folder).isDir());
    rename(form->PTShellTree, typed);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !ui.messages().isEmpty(); }, 5000));
    ASSERT_EQ(messageTexts().size(), 1) << messageTexts().join(u'|').toStdString();
    EXPECT_TRUE(messageTexts().front().startsWith(u8(GetParam().told))) << messageTexts().front().toStdString();
    EXPECT_EQ(ui.messages().front().kind, platform::MessageKind::Error);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QFileInfo(parts + u8("/既存")).isDir());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(folder).dir().filePath(QStringLiteral("moved"))));
}

INSTANTIATE_TEST_SUITE_P(
    Tree, RefusedNames,
    ::testing::Values(RefusedNameCase{"Taken", "既存", "同じ名前のフォルダーかファイルがあります：既存"},
                      RefusedNameCase{"Slash", "a/b", "この名前はフォルダー名にできません：a/b"},
                      RefusedNameCase{"DotDot", "..", "この名前はフォルダー名にできません：.."},
                      RefusedNameCase{"SystemFolder", "", "システムのフォルダーは名前を変更できません。"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace savedtabstest
