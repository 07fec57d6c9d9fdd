// The saved-parts file and folder commands in a folder of the test's own,
// whose desktop trash lies on the same file system: what arrives where, what
// goes to the trash, what stays, and what the user is told.
#include "tests/main/saved/SavedPartsFixture.h"

#include "tests/support/ScopedEnv.h"

#include <QDirIterator>

#include <unistd.h>

namespace filecommandstest {

using platform::MessageAnswer;
using savedfixture::part;
using savedfixture::u8;
using savedfixture::writePart;

// Points HOME and XDG_DATA_HOME inside the test's root, so the desktop trash is root/data/Trash on
// the same file system. The three parts a, b and c are written into the part folder, beside an
// empty folder "other". The steps are static and take the fixture, so the case table can hold them
// as plain function pointers.
class FileCommandsFixture : public savedfixture::SavedParts {
public:
    // The steps of the table's cases.
    static void cutPasteElsewhere(FileCommandsFixture &s);
    static void secondOfThreeFails(FileCommandsFixture &s);
    static void copyPasteElsewhere(FileCommandsFixture &s);
    static void pasteIntoTheSameFolder(FileCommandsFixture &s);
    static void cutPasteThroughALink(FileCommandsFixture &s);
    static void cutPasteOntoItsHardLink(FileCommandsFixture &s);
    static void overwriteNo(FileCommandsFixture &s);
    static void overwriteCancel(FileCommandsFixture &s);
    static void overwriteYes(FileCommandsFixture &s);
    static void deleteToTheTrash(FileCommandsFixture &s);
    static void deleteAnsweredNo(FileCommandsFixture &s);
    static void deleteRefusedByTheTrash(FileCommandsFixture &s);
    static void cutPasteTrashRefuses(FileCommandsFixture &s);
    static void moveFailsHalfWay(FileCommandsFixture &s);
    static void moveCancelled(FileCommandsFixture &s);
    static void dropOnTheShownFolder(FileCommandsFixture &s);
    static void dropWithCtrl(FileCommandsFixture &s);
    static void dropWithoutCtrl(FileCommandsFixture &s);
    static void keysCopyAndPaste(FileCommandsFixture &s);

protected:
    // The environment members are set in the initializer list, before the body writes files and
    // redesign() builds the screen; root comes from the base fixture, which is fully constructed
    // by then.
    FileCommandsFixture()
        : home("HOME", root.toStdString()), data("XDG_DATA_HOME", (root + QStringLiteral("/data")).toStdString())
    {
        other = root + QStringLiteral("/other");
        QDir().mkpath(other);
        QDir().mkpath(root + QStringLiteral("/data"));
        // Each part's sinacd is "SFA-" plus its name, which is how overwriteYes tells the copied a
        // from the old one.
        for (const char *name : {"a", "b", "c"})
            writePart(parts + u'/' + QString::fromLatin1(name) + QStringLiteral(".nvf"),
                      part(QStringLiteral("SFA-") + QString::fromLatin1(name)));
        // Builds the screen over the part folder, so the list shows a, b and c in that order.
        redesign();
        // The list selects its first row when shown: nothing is marked yet.
        screen->Selection().clearSelection();
    }

    // Lists files and folders sorted by name, without "." and ".."; a folder that does not exist
    // gives an empty list, which is how the table expresses "nothing there".
    static QStringList names(const QString &folder)
    {
        QStringList list = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        return list;
    }
    // Lists the files folder of the trash kept under XDG_DATA_HOME, where trashed entries arrive
    // under their own names.
    QStringList trashed() const { return names(root + QStringLiteral("/data/Trash/files")); }
    // With nothing marked, the select-all button marks every row; when the first row is already
    // marked it unmarks instead, so it is only used after a cleared selection.
    void markAll() { screen->sbtnSelAllClick(); }
    // Clears the selection, then ticks the box of every row whose file name matches exactly.
    void markOnly(const QString &fileName)
    {
        screen->Selection().clearSelection();
        for (int row = 0; row < screen->RowCount(); ++row)
            if (QFileInfo(screen->Row(row).Path()).fileName() == fileName)
                screen->CheckBoxClicked(row, true);
    }
    // Something other than a part file in the way of a target.
    void folderInTheWay(const QString &path) { QDir().mkpath(path); }
    // Rebuilds Trash with a plain file where its files folder belongs, so nothing can be moved
    // into the trash. trashed() then lists nothing.
    void refusingTrash()
    {
        QDir(root + QStringLiteral("/data/Trash")).removeRecursively();
        QDir().mkpath(root + QStringLiteral("/data/Trash"));
        QFile f(root + QStringLiteral("/data/Trash/files"));
        // An ASSERT in a void helper returns only from this helper, not from the test that called
        // it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    testsupport::ScopedEnv home;
    testsupport::ScopedEnv data;
    // A second folder in the same root, used as the paste, drop and move target.
    QString other;
};

// One command in one situation, and where the files are afterwards.
struct FileCommandCase {
    const char *name;
    // The step run on the fixture before the outcome is checked; it may add its own EXPECTs along
    // the way.
    void (*act)(FileCommandsFixture &f);
    QStringList inParts;
    QStringList inOther;
    QStringList inTrash;
    // The number of entries left on the file clipboard once the step is done.
    int clipboard;
    const char *told; // a text one of the messages holds; empty: none shown
};

// Joins the fixture with the parameter interface, so each TEST_P gets the fixture's folders, files
// and environment.
class FileCommands : public FileCommandsFixture, public ::testing::WithParamInterface<FileCommandCase> {};

// Paste becomes enabled by the cut and disabled once the cut is pasted. The table shows the
// sources in the trash afterwards, not deleted outright, and an empty clipboard.
void FileCommandsFixture::cutPasteElsewhere(FileCommandsFixture &s)
{
    s.markAll();
    s.screen->sbtnCutClick();
    EXPECT_TRUE(s.view.pasteEnabled);
    s.screen->ListFolder(s.other);
    s.screen->sbtnPasteClick();
    EXPECT_FALSE(s.view.pasteEnabled);
    EXPECT_EQ(s.screen->RowCount(), 3); // the folder shown lists what arrived
}

// A copy leaves its source and the clipboard in place, so the table expects one clipboard entry
// and all three sources still in parts.
void FileCommandsFixture::copyPasteElsewhere(FileCommandsFixture &s)
{
    s.markOnly(QStringLiteral("a.nvf"));
    s.screen->sbtnCopyClick();
    s.screen->ListFolder(s.other);
    s.screen->sbtnPasteClick();
    EXPECT_TRUE(s.view.pasteEnabled); // a copy can be pasted again
}

// A folder named b.nvf in other blocks b. Since other ends with only a and b, c is never tried:
// the paste stops at the first failure.
void FileCommandsFixture::secondOfThreeFails(FileCommandsFixture &s)
{
    s.folderInTheWay(s.other + QStringLiteral("/b.nvf"));
    s.markAll();
    s.screen->sbtnCutClick();
    s.screen->ListFolder(s.other);
    s.screen->sbtnPasteClick();
    EXPECT_TRUE(s.view.pasteEnabled);
}

// Pasting a cut into the folder it came from is refused before anything is copied, so the three
// clipboard entries remain.
void FileCommandsFixture::pasteIntoTheSameFolder(FileCommandsFixture &s)
{
    s.markAll();
    s.screen->sbtnCutClick();
    s.screen->sbtnPasteClick();
}

// other/link leads to parts: the folder shown is the source's own.
void FileCommandsFixture::cutPasteThroughALink(FileCommandsFixture &s)
{
    // The symbolic link lets the paste target reach parts under another path; the refusal shows
    // that paths are compared after resolving links.
    ASSERT_TRUE(QFile::link(s.parts, s.other + QStringLiteral("/link")));
    s.markOnly(QStringLiteral("a.nvf"));
    s.screen->sbtnCutClick();
    s.screen->ListFolder(s.other + QStringLiteral("/link"));
    s.screen->sbtnPasteClick();
    // Removing the link is why the table expects other to be empty.
    QFile::remove(s.other + QStringLiteral("/link"));
}

// other/a.nvf is a hard link of parts/a.nvf: the target is the source itself,
// refused before the overwrite question.
void FileCommandsFixture::cutPasteOntoItsHardLink(FileCommandsFixture &s)
{
    // A POSIX hard link returning 0 on success: both names share one file. The single message
    // shows the same-file refusal comes before any overwrite question, and the link itself is why
    // other lists a.nvf.
    ASSERT_EQ(::link(QFile::encodeName(s.parts + QStringLiteral("/a.nvf")).constData(),
                     QFile::encodeName(s.other + QStringLiteral("/a.nvf")).constData()),
              0);
    s.markOnly(QStringLiteral("a.nvf"));
    s.screen->sbtnCutClick();
    s.screen->ListFolder(s.other);
    s.screen->sbtnPasteClick();
    EXPECT_EQ(s.ui.messages().size(), 1u);
}

// Only b conflicts, so only one answer is queued. Answering No keeps the old b and leaves only b's
// source on the clipboard, while a and c move and their sources go to the trash.
void FileCommandsFixture::overwriteNo(FileCommandsFixture &s)
{
    writePart(s.other + QStringLiteral("/b.nvf"), part(QStringLiteral("OLD-B")));
    s.ui.queueAnswer(MessageAnswer::No);
    s.markAll();
    s.screen->sbtnCutClick();
    s.screen->ListFolder(s.other);
    s.screen->sbtnPasteClick();
    EXPECT_EQ(savedfixture::readPart(s.other + QStringLiteral("/b.nvf")).sinacd.text(), QStringLiteral("OLD-B"));
    EXPECT_EQ(s.screen->Clipboard, QStringList{s.parts + QStringLiteral("/b.nvf")});
}

// Cancel at the first conflict, a, ends the whole paste: nothing is copied, nothing is trashed,
// and the three clipboard entries stay.
void FileCommandsFixture::overwriteCancel(FileCommandsFixture &s)
{
    writePart(s.other + QStringLiteral("/a.nvf"), part(QStringLiteral("OLD-A")));
    s.ui.queueAnswer(MessageAnswer::Cancel);
    s.markAll();
    s.screen->sbtnCutClick();
    s.screen->ListFolder(s.other);
    s.screen->sbtnPasteClick();
    EXPECT_EQ(savedfixture::readPart(s.other + QStringLiteral("/a.nvf")).sinacd.text(), QStringLiteral("OLD-A"));
}

// Yes lets the copy replace the existing a, which readPart confirms by the sinacd "SFA-a".
void FileCommandsFixture::overwriteYes(FileCommandsFixture &s)
{
    writePart(s.other + QStringLiteral("/a.nvf"), part(QStringLiteral("OLD-A")));
    s.ui.queueAnswer(MessageAnswer::Yes);
    s.markOnly(QStringLiteral("a.nvf"));
    s.screen->sbtnCopyClick();
    s.screen->ListFolder(s.other);
    s.screen->sbtnPasteClick();
    EXPECT_EQ(savedfixture::readPart(s.other + QStringLiteral("/a.nvf")).sinacd.text(), QStringLiteral("SFA-a"));
}

// The question is counted ("1 file") and defaults to No. Yes moves b to the trash and the list
// drops to two rows. The clipboard that held b is empty afterwards (the table expects 0).
void FileCommandsFixture::deleteToTheTrash(FileCommandsFixture &s)
{
    s.ui.queueAnswer(MessageAnswer::Yes);
    s.markOnly(QStringLiteral("b.nvf"));
    s.screen->sbtnCopyClick();
    s.screen->sbtnDeleteClick();
    EXPECT_EQ(s.ui.messages().back().text, QStringLiteral("1個のファイルをゴミ箱に移しますか？"));
    EXPECT_EQ(s.ui.messages().back().defaultAnswer, MessageAnswer::No);
    EXPECT_EQ(s.screen->RowCount(), 2);
}

// Answering No to the question about all three leaves every file where it was.
void FileCommandsFixture::deleteAnsweredNo(FileCommandsFixture &s)
{
    s.ui.queueAnswer(MessageAnswer::No);
    s.markAll();
    s.screen->sbtnDeleteClick();
}

// With the trash refusing, the files stay and the user gets a single error naming each file kept.
void FileCommandsFixture::deleteRefusedByTheTrash(FileCommandsFixture &s)
{
    s.refusingTrash();
    s.ui.queueAnswer(MessageAnswer::Yes);
    s.markAll();
    s.screen->sbtnDeleteClick();
    // One error after the command names every file kept.
    const QString last = s.ui.messages().back().text;
    for (const char *name : {"a.nvf", "b.nvf", "c.nvf"})
        EXPECT_TRUE(last.contains(QString::fromLatin1(name))) << last.toStdString();
}

// The copy into other succeeds, but the trash refuses the source c, so c stays in parts while the
// clipboard is still emptied.
void FileCommandsFixture::cutPasteTrashRefuses(FileCommandsFixture &s)
{
    s.refusingTrash();
    s.markOnly(QStringLiteral("c.nvf"));
    s.screen->sbtnCutClick();
    s.screen->ListFolder(s.other);
    s.screen->sbtnPasteClick();
}

// The fake dialog returns other. a moves, the folder blocking b stops the command, and c is never
// tried, so parts keeps b and c.
void FileCommandsFixture::moveFailsHalfWay(FileCommandsFixture &s)
{
    s.folderInTheWay(s.other + QStringLiteral("/b.nvf"));
    s.dialogs.chosenFolder = s.other;
    s.markAll();
    s.screen->sbtnMoveClick();
    EXPECT_EQ(s.dialogs.folderTitles, QStringList{u8("移動先のフォルダーを選択してください")});
}

// With no folder chosen in the dialog, the move does nothing and shows no message.
void FileCommandsFixture::moveCancelled(FileCommandsFixture &s)
{
    s.markAll();
    s.screen->sbtnMoveClick();
}

// Dragging over the shown folder is allowed, but the drop itself is refused with the same-place
// message.
void FileCommandsFixture::dropOnTheShownFolder(FileCommandsFixture &s)
{
    s.markAll();
    EXPECT_TRUE(s.screen->CanDropOn(s.parts));
    s.screen->DropOn(s.parts, false);
}

// A Ctrl drop copies a into other, empties the file clipboard that held a, and lists the target.
void FileCommandsFixture::dropWithCtrl(FileCommandsFixture &s)
{
    s.markOnly(QStringLiteral("a.nvf"));
    s.screen->sbtnCopyClick();
    s.screen->DropOn(s.other, true);
    EXPECT_TRUE(s.screen->Clipboard.isEmpty());
    EXPECT_EQ(s.screen->CurrentFolder(), s.other); // the target is shown
}

// A drop without Ctrl moves a into other, and the source does not pass through the trash, unlike a
// cut and paste.
void FileCommandsFixture::dropWithoutCtrl(FileCommandsFixture &s)
{
    s.markOnly(QStringLiteral("a.nvf"));
    s.screen->DropOn(s.other, false);
}

// Ctrl+X cuts and Ctrl+V pastes, so c ends in other and its source in the trash; ListKeyPress
// returns true for a key it handled.
void FileCommandsFixture::keysCopyAndPaste(FileCommandsFixture &s)
{
    s.markOnly(QStringLiteral("c.nvf"));
    EXPECT_TRUE(s.screen->ListKeyPress(Qt::Key_X, Qt::ControlModifier));
    s.screen->ListFolder(s.other);
    EXPECT_TRUE(s.screen->ListKeyPress(Qt::Key_V, Qt::ControlModifier));
}

// Runs the case's step, then checks the three folders, the clipboard size, and the messages shown.
TEST_P(FileCommands, LeaveEveryFileWhereTheRulesSay)
{
    const FileCommandCase &c = GetParam();
    c.act(*this);
    EXPECT_EQ(names(parts), c.inParts);
    EXPECT_EQ(names(other), c.inOther);
    EXPECT_EQ(trashed(), c.inTrash);
    EXPECT_EQ(screen->Clipboard.size(), c.clipboard);
    const QStringList texts = messageTexts();
    // Tests for an empty C string: no message may have been shown at all; otherwise one of the
    // joined texts must hold the expected one.
    if (*c.told == 0)
        EXPECT_TRUE(texts.isEmpty()) << texts.join(u'|').toStdString();
    else
        EXPECT_TRUE(texts.join(u'|').contains(u8(c.told))) << texts.join(u'|').toStdString();
}

// Expected listings, in the same name order that names() returns.
const QStringList kAll{QStringLiteral("a.nvf"), QStringLiteral("b.nvf"), QStringLiteral("c.nvf")};
const QStringList kNone{};
const QStringList kA{QStringLiteral("a.nvf")};
const QStringList kB{QStringLiteral("b.nvf")};
const QStringList kC{QStringLiteral("c.nvf")};
const QStringList kAB{QStringLiteral("a.nvf"), QStringLiteral("b.nvf")};
const QStringList kAC{QStringLiteral("a.nvf"), QStringLiteral("c.nvf")};
const QStringList kBC{QStringLiteral("b.nvf"), QStringLiteral("c.nvf")};

// The last argument turns each case's name into its test name, so failures read by situation
// rather than by index.
INSTANTIATE_TEST_SUITE_P(
    Situations, FileCommands,
    ::testing::Values(
        FileCommandCase{"CutPasteElsewhere", &FileCommandsFixture::cutPasteElsewhere, kNone, kAll, kAll, 0, ""},
        FileCommandCase{"CopyPasteElsewhere", &FileCommandsFixture::copyPasteElsewhere, kAll, kA, kNone, 1, ""},
        // a arrived, b failed: nothing goes to the trash and the clipboard stays.
        FileCommandCase{"SecondOfThreeFails", &FileCommandsFixture::secondOfThreeFails, kAll, kAB, kNone, 3,
                        "ファイルのコピーに失敗しました。"},
        FileCommandCase{"PasteIntoTheSameFolder", &FileCommandsFixture::pasteIntoTheSameFolder, kAll, kNone, kNone, 3,
                        "同じ場所にはコピーできません"},
        FileCommandCase{"CutPasteThroughALink", &FileCommandsFixture::cutPasteThroughALink, kAll, kNone, kNone, 1,
                        "同じ場所にはコピーできません"},
        FileCommandCase{"CutPasteOntoItsHardLink", &FileCommandsFixture::cutPasteOntoItsHardLink, kAll, kA, kNone, 1,
                        "同じ場所にはコピーできません"},
        FileCommandCase{"OverwriteNo", &FileCommandsFixture::overwriteNo, kB, kAll, kAC, 1,
                        "同じ名前のファイルがあります。上書きしますか？"},
        FileCommandCase{"OverwriteCancel", &FileCommandsFixture::overwriteCancel, kAll, kA, kNone, 3,
                        "同じ名前のファイルがあります。上書きしますか？"},
        FileCommandCase{"OverwriteYes", &FileCommandsFixture::overwriteYes, kAll, kA, kNone, 1,
                        "同じ名前のファイルがあります。上書きしますか？"},
        FileCommandCase{"DeleteToTheTrash", &FileCommandsFixture::deleteToTheTrash, kAC, kNone, kB, 0,
                        "個のファイルをゴミ箱に移しますか？"},
        FileCommandCase{"DeleteAnsweredNo", &FileCommandsFixture::deleteAnsweredNo, kAll, kNone, kNone, 0,
                        "3個のファイルをゴミ箱に移しますか？"},
        FileCommandCase{"DeleteRefusedByTheTrash", &FileCommandsFixture::deleteRefusedByTheTrash, kAll, kNone, kNone, 0,
                        "次のファイルをゴミ箱に移せませんでした。"},
        // The copy arrived; the source the trash refused stays, named.
        FileCommandCase{"CutPasteTrashRefuses", &FileCommandsFixture::cutPasteTrashRefuses, kAll, kC, kNone, 0,
                        "次のファイルをゴミ箱に移せませんでした。"},
        // a moved, b failed and ends the command: b and c at their source.
        FileCommandCase{"MoveFailsHalfWay", &FileCommandsFixture::moveFailsHalfWay, kBC, kAB, kNone, 0,
                        "ファイルの移動に失敗しました。"},
        FileCommandCase{"MoveCancelled", &FileCommandsFixture::moveCancelled, kAll, kNone, kNone, 0, ""},
        FileCommandCase{"DropOnTheShownFolder", &FileCommandsFixture::dropOnTheShownFolder, kAll, kNone, kNone, 0,
                        "同じ場所にはコピーできません"},
        FileCommandCase{"DropWithCtrl", &FileCommandsFixture::dropWithCtrl, kAll, kA, kNone, 0, ""},
        FileCommandCase{"DropWithoutCtrl", &FileCommandsFixture::dropWithoutCtrl, kBC, kA, kNone, 0, ""},
        FileCommandCase{"KeysCutAndPaste", &FileCommandsFixture::keysCopyAndPaste, kAB, kC, kC, 0, ""}),
    [](const ::testing::TestParamInfo<FileCommandCase> &info) { return std::string(info.param.name); });

// The constructor cleared the selection, so each command only tells the user to mark something;
// the move opens no folder dialog and no file moves.
TEST_F(FileCommandsFixture, NothingMarkedIsToldAndChangesNothing)
{
    screen->sbtnMoveClick();
    screen->sbtnDeleteClick();
    EXPECT_EQ(messageTexts(), (QStringList{u8("移動するファイルを選択してください"), u8("削除する部品をチェックしてください")}));
    EXPECT_TRUE(dialogs.folderTitles.isEmpty());
    EXPECT_EQ(names(parts), kAll);
}

// Drags over a system folder, the file system root, the program's folder, a missing folder or an
// empty path are refused. A drop on such a target changes nothing, even with every row marked.
TEST_F(FileCommandsFixture, DropsAreRefusedWhileDraggingOverSystemAndMissingFolders)
{
    EXPECT_TRUE(screen->CanDropOn(other));
    EXPECT_FALSE(screen->CanDropOn(QStringLiteral("/usr/share")));
    EXPECT_FALSE(screen->CanDropOn(QStringLiteral("/")));
    EXPECT_FALSE(screen->CanDropOn(program)); // the program's own folder
    EXPECT_FALSE(screen->CanDropOn(root + QStringLiteral("/missing")));
    EXPECT_FALSE(screen->CanDropOn(QString()));
    screen->sbtnSelAllClick();
    screen->DropOn(QStringLiteral("/usr/share"), true);
    EXPECT_EQ(names(parts), kAll);
}

// The folder commands act on the shown folder. Copying parts and pasting it into its own sub is
// refused, and so are both moves into sub, the dialog one and the one given a folder. Nothing is
// created inside sub.
TEST_F(FileCommandsFixture, AFolderIsNeverPastedOrMovedIntoItself)
{
    QDir().mkpath(parts + QStringLiteral("/sub"));
    screen->tlbCopyFolderClick();
    screen->ListFolder(parts + QStringLiteral("/sub"));
    screen->tlbPasteFolderClick();
    screen->ListFolder(parts);
    dialogs.chosenFolder = parts + QStringLiteral("/sub");
    screen->tlbMoveFolderClick();
    screen->tlbMoveFolderClick(parts);
    EXPECT_EQ(messageTexts(), (QStringList{u8("フォルダーをそのフォルダー自身の中には貼り付けできません。"),
                                           u8("フォルダーをそのフォルダー自身の中には移動できません。"),
                                           u8("フォルダーをそのフォルダー自身の中には移動できません。")}));
    EXPECT_EQ(names(parts), (QStringList{QStringLiteral("a.nvf"), QStringLiteral("b.nvf"), QStringLiteral("c.nvf"),
                                         QStringLiteral("sub")}));
    EXPECT_EQ(names(parts + QStringLiteral("/sub")), kNone);
}

// A pasted copy of the folder appears as other/parts with all three files and is then shown, while
// parts itself keeps its files.
TEST_F(FileCommandsFixture, FolderCopyCutPasteAndMoveCarryTheFolderWithItsFiles)
{
    screen->tlbCopyFolderClick();
    screen->ListFolder(other);
    screen->tlbPasteFolderClick();
    EXPECT_EQ(names(other + QStringLiteral("/parts")), kAll);
    EXPECT_EQ(screen->CurrentFolder(), other + QStringLiteral("/parts"));
    EXPECT_EQ(names(parts), kAll); // a copy

    // A cut folder moves; the folder clipboard is then empty.
    screen->tlbCutFolderClick();
    // The cut folder is other/parts, the one shown at the cut; listing other folders before the
    // paste does not change it.
    screen->ListFolder(root);
    QDir().mkpath(root + QStringLiteral("/third"));
    screen->ListFolder(root + QStringLiteral("/third"));
    screen->tlbPasteFolderClick();
    EXPECT_EQ(names(root + QStringLiteral("/third/parts")), kAll);
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral("/parts")));
    EXPECT_TRUE(screen->FolderClipboard.isEmpty());
    // The clipboard of files is not the folder clipboard's.
    EXPECT_TRUE(screen->Clipboard.isEmpty());

    // Move through the folder dialog, starting at the folder itself.
    dialogs.chosenFolder = other;
    // The shown folder moves into the chosen other and stays shown at its new place, without any
    // message.
    screen->tlbMoveFolderClick();
    EXPECT_EQ(names(other + QStringLiteral("/parts")), kAll);
    EXPECT_EQ(screen->CurrentFolder(), other + QStringLiteral("/parts"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'|').toStdString();
}

// CanDropFolderOn takes the dragged folder first and the target second.
TEST_F(FileCommandsFixture, AFolderDraggedInTheTreeMovesIntoTheFolderItIsDroppedOn)
{
    const QString sub = parts + QStringLiteral("/sub");
    QDir().mkpath(sub + QStringLiteral("/deeper"));
    // Where the drag is refused while it moves over the tree.
    EXPECT_FALSE(screen->CanDropFolderOn(parts, parts));                            // itself
    EXPECT_FALSE(screen->CanDropFolderOn(parts, sub + QStringLiteral("/deeper"))); // below itself
    EXPECT_FALSE(screen->CanDropFolderOn(parts, root));                             // already there
    EXPECT_FALSE(screen->CanDropFolderOn(parts, QStringLiteral("/usr/share")));     // a system folder
    EXPECT_FALSE(screen->CanDropFolderOn(program, other));                          // the program's own
    EXPECT_FALSE(screen->CanDropFolderOn(QString(), other));
    EXPECT_TRUE(screen->CanDropFolderOn(parts, other));
    EXPECT_TRUE(screen->CanDropFolderOn(sub, other));

    // A drop below the dragged folder itself is ignored without a message (the final check finds
    // none), so sub/deeper stays.
    screen->DropFolderOn(parts, sub);
    EXPECT_TRUE(QFileInfo::exists(sub + QStringLiteral("/deeper")));

    // The pressed folder is the shown one: it moves with its files.
    screen->ListFolder(sub);
    // Moving the shown folder takes its subfolders along, and the list follows it to its new
    // place.
    screen->DropFolderOn(sub, other);
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/sub/deeper")));
    EXPECT_FALSE(QFileInfo::exists(sub));
    EXPECT_EQ(screen->CurrentFolder(), other + QStringLiteral("/sub"));
    screen->ListFolder(parts);
    screen->DropFolderOn(parts, other);
    EXPECT_EQ(names(other + QStringLiteral("/parts")), kAll);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'|').toStdString();
}

// The first answer, No, leaves the folder; the second, Yes, trashes it under its own name and
// shows its parent.
TEST_F(FileCommandsFixture, FolderDeleteAsksWithNoFocusedAndTrashesOnYes)
{
    const QString doomed = parts + QStringLiteral("/old");
    writePart(doomed + QStringLiteral("/x.nvf"), part(QStringLiteral("SFA-x")));
    screen->ListFolder(doomed);
    // Answers are queued before the click that asks, one per question.
    ui.queueAnswer(MessageAnswer::No);
    screen->tlbDeleteFolderClick();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages().front().text, u8("フォルダー「old」をゴミ箱に移しますか？"));
    EXPECT_EQ(ui.messages().front().defaultAnswer, MessageAnswer::No);
    EXPECT_TRUE(QFileInfo::exists(doomed + QStringLiteral("/x.nvf")));

    ui.queueAnswer(MessageAnswer::Yes);
    screen->tlbDeleteFolderClick();
    EXPECT_FALSE(QFileInfo::exists(doomed));
    EXPECT_EQ(trashed(), QStringList{QStringLiteral("old")});
    EXPECT_EQ(screen->CurrentFolder(), parts); // its parent is shown
}

TEST_F(FileCommandsFixture, ANewFolderGetsAFreeNameAndIsShown)
{
    // The new folder is shown, so the list goes back to parts before the second click; otherwise
    // the second folder would be made inside the first rather than beside it with " (2)".
    screen->tlbMakeFolderClick();
    screen->ListFolder(parts);
    screen->tlbMakeFolderClick();
    EXPECT_TRUE(QFileInfo(parts + u8("/新しいフォルダー")).isDir());
    EXPECT_TRUE(QFileInfo(parts + u8("/新しいフォルダー (2)")).isDir());
    EXPECT_EQ(screen->CurrentFolder(), parts + u8("/新しいフォルダー (2)"));
}

} // namespace filecommandstest
