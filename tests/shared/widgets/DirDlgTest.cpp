// The folder picker offscreen over a test's own folders, and the file
// dialogs' folder choice that shows it.
#include "platform/ScriptedUserInterface.h"
#include "shared/widgets/QtFileDialogs.h"
#include "shared/widgets/ShellFolderTree.h"
#include "shared/widgets/UnitDirDlg.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class DirDlg : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = testsupport::freshFolder("dirdlg");
        QDir().mkpath(root + "/parts/2024");
        QDir().mkpath(root + "/program");
    }
    // Makes a new folder under "parts" in the dialog's tree and types its
    // name into the editor, ending with Enter.
    static ::testing::AssertionResult nameNewFolder(TfrmDirDlg &dialog, const QString &parts, const char *name)
    {
        dialog.SetFolder(parts);
        dialog.sbtnMakeFolder->click();
        QLineEdit *editor = dialog.PTShellTree->viewport()->findChild<QLineEdit *>();
        if (!editor)
            return ::testing::AssertionFailure() << "no name editor";
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        return ::testing::AssertionSuccess();
    }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto &m : ui.messages())
            texts << m.text;
        return texts;
    }

    QString root;
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope{ui};
};

TEST_F(DirDlg, TheSelectedFolderIsShownAndChosen)
{
    TfrmDirDlg dialog(nullptr, root + "/program");
    EXPECT_EQ(dialog.windowTitle(), "フォルダーの選択");
    EXPECT_TRUE(dialog.lbPath->text().isEmpty());
    dialog.SetTitle("移動先のフォルダーを選択してください");
    EXPECT_EQ(dialog.windowTitle(), "移動先のフォルダーを選択してください");
    dialog.SetFolder(root + "/parts/2024");
    EXPECT_EQ(dialog.SelectedFolder(), root + "/parts/2024");
    EXPECT_EQ(dialog.lbPath->text(), "フォルダー名：" + root + "/parts/2024");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(DirDlg, SystemAndProgramFoldersAreRefused)
{
    for (const QString &folder : {QStringLiteral("/usr/share"), QStringLiteral("/"), root + "/program"}) {
        TfrmDirDlg dialog(nullptr, root + "/program");
        dialog.SetFolder(folder);
        ASSERT_EQ(dialog.SelectedFolder(), folder);
        dialog.btnOK->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << folder.toStdString();
    }
    EXPECT_EQ(messageTexts(), QStringList(3, "安全のため、Windows以下のフォルダーは選択できません"));
}

TEST_F(DirDlg, ANewFolderIsMadeUnderTheSelectedOneWithAFreeName)
{
    TfrmDirDlg dialog(nullptr, root + "/program");
    dialog.SetFolder(root + "/parts");
    dialog.sbtnMakeFolder->click();
    EXPECT_TRUE(QFileInfo(root + "/parts/新しいフォルダー").isDir());
    EXPECT_EQ(dialog.SelectedFolder(), root + "/parts/新しいフォルダー");
    dialog.SetFolder(root + "/parts");
    dialog.sbtnMakeFolder->click();
    EXPECT_TRUE(QFileInfo(root + "/parts/新しいフォルダー (2)").isDir());
    EXPECT_TRUE(ui.messages().isEmpty());
}

// A new folder named in its editor is the folder chosen under its new name.
TEST_F(DirDlg, ANewFolderNamedInPlaceIsChosenUnderItsName)
{
    TfrmDirDlg dialog(nullptr, root + "/program");
    dialog.show();
    ASSERT_TRUE(nameNewFolder(dialog, root + "/parts", "2025"));
    // The editor hands its name in after the key.
    EXPECT_TRUE(testsupport::waitUntil([&] { return QFileInfo(root + "/parts/2025").isDir(); }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return dialog.SelectedFolder() == root + "/parts/2025"; }))
        << dialog.SelectedFolder().toStdString();
    EXPECT_EQ(dialog.lbPath->text(), "フォルダー名：" + root + "/parts/2025");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(ui.messages().isEmpty());
}

// A name starting with ":" is a legal folder name, not a resource path: the
// folder is renamed where it is, never moved into the working folder.
TEST_F(DirDlg, AFolderNamedWithALeadingColonStaysInItsParent)
{
    const QString working = testsupport::freshFolder("dirdlg-working");
    struct RestoreCurrent {
        QString path = QDir::currentPath();
        ~RestoreCurrent() { QDir::setCurrent(path); }
    } restore;
    ASSERT_TRUE(QDir::setCurrent(working));
    TfrmDirDlg dialog(nullptr, root + "/program");
    dialog.show();
    ASSERT_TRUE(nameNewFolder(dialog, root + "/parts", ":x"));
    const QString renamed = root + "/parts/:x";
    EXPECT_TRUE(testsupport::waitUntil([&] { return QFileInfo(renamed).isDir(); }));
    EXPECT_FALSE(QFileInfo::exists(root + "/parts/新しいフォルダー"));
    EXPECT_TRUE(QDir(working).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // The tree follows the rename once its model has read the folder again.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return dialog.SelectedFolder() == renamed && dialog.PTShellTree->CurrentFolder() == renamed; }))
        << dialog.SelectedFolder().toStdString() << " " << dialog.PTShellTree->CurrentFolder().toStdString();
    // The tree lists the folder under its new name only.
    const QModelIndex parts = dialog.PTShellTree->Model()->index(root + "/parts");
    const auto listed = [&] {
        QStringList names;
        for (int row = 0; row < dialog.PTShellTree->Model()->rowCount(parts); ++row)
            names << dialog.PTShellTree->Model()->index(row, 0, parts).data().toString();
        names.sort();
        return names;
    };
    EXPECT_TRUE(testsupport::waitUntil([&] { return listed() == QStringList{"2024", ":x"}; }))
        << listed().join('|').toStdString();
    EXPECT_TRUE(ui.messages().isEmpty());
}

// The picker's tree renames in place, but never the program's own folder.
TEST_F(DirDlg, ThePickersProgramFolderCannotBeRenamed)
{
    TfrmDirDlg dialog(nullptr, root + "/program");
    dialog.show();
    dialog.SetFolder(root + "/program");
    dialog.PTShellTree->setFocus();
    QTest::keyClick(dialog.PTShellTree, Qt::Key_F2);
    QLineEdit *editor = dialog.PTShellTree->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "moved");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !ui.messages().isEmpty(); }, 5000));
    EXPECT_TRUE(messageTexts().value(0).startsWith("システムのフォルダーは名前を変更できません。"))
        << messageTexts().join('|').toStdString();
    EXPECT_TRUE(QFileInfo(root + "/program").isDir());
    EXPECT_FALSE(QFileInfo::exists(root + "/moved"));
}

// The program's dialogs answer a folder choice with the picker.
TEST_F(DirDlg, TheFileDialogsChooseFoldersWithThePicker)
{
    brixo::QtFileDialogs dialogs;
    brixo::FileDialogOptions options;
    options.title = "エクスポート先のフォルダーを選択してください";
    options.startDir = root + "/parts";
    QString caption;
    ui.queueDialogAnswer([&](QDialog &d) {
        auto &picker = dynamic_cast<TfrmDirDlg &>(d);
        caption = picker.windowTitle();
        EXPECT_EQ(picker.SelectedFolder(), root + "/parts");
        picker.SetFolder(root + "/parts/2024");
        picker.btnOK->click();
    });
    EXPECT_EQ(dialogs.chooseFolder(options), root + "/parts/2024");
    EXPECT_EQ(caption, options.title);
    ui.queueDialogClick("キャンセル");
    EXPECT_TRUE(dialogs.chooseFolder(options).isEmpty());
}

} // namespace
