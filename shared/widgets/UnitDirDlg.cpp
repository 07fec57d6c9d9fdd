/*
 * Builds the folder picker in code: the shell folder tree above a path label, with make-folder, OK
 * and cancel buttons below. The tree's folderChanged keeps selectedFolder_ and the label in step.
 * A double click takes the same check as OK. The dialog accepts only a non-empty folder that
 * platform::IsSystemFolder does not count against programFolder_.
 */
#include "shared/widgets/UnitDirDlg.h"

#include "platform/ShellFileOps.h"
#include "shared/text/CommMessages.h"
#include "shared/widgets/DialogKeys.h"
#include "shared/widgets/ShellFolderTree.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kPathCaption = QStringLiteral("フォルダー名：");

} // namespace

TfrmDirDlg::TfrmDirDlg(QWidget *owner, const QString &programFolder)
    : QDialog(owner),
      programFolder_(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
{
    setObjectName(QStringLiteral("frmDirDlg"));
    setWindowTitle(QStringLiteral("フォルダーの選択"));
    setModal(true);
    resize(420, 480);

    auto *column = new QVBoxLayout(this);
    PTShellTree = new TShellFolderTree(this);
    PTShellTree->SetProgramFolder(programFolder_);
    // Stretch 1 gives the tree all extra height, so the label and buttons keep their size when the
    // dialog is resized.
    column->addWidget(PTShellTree, 1);
    lbPath = new QLabel(this);
    lbPath->setObjectName(QStringLiteral("lbPath"));
    lbPath->setWordWrap(true);
    column->addWidget(lbPath);
    auto *buttons = new QHBoxLayout;
    sbtnMakeFolder = new QPushButton(QStringLiteral("フォルダー作成"), this);
    sbtnMakeFolder->setObjectName(QStringLiteral("sbtnMakeFolder"));
    buttons->addWidget(sbtnMakeFolder);
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    buttons->addWidget(btnOK);
    btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);

    connect(PTShellTree, &TShellFolderTree::folderChanged, this, &TfrmDirDlg::PTShellTreeChange);
    // The lambda drops the path that folderActivated carries; btnOKClick reads selectedFolder_
    // instead.
    connect(PTShellTree, &TShellFolderTree::folderActivated, this, [this] { btnOKClick(); });
    connect(btnOK, &QPushButton::clicked, this, &TfrmDirDlg::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbtnMakeFolder, &QPushButton::clicked, this, &TfrmDirDlg::sbtnMakeFolderClick);
    NoAutoDefaultButtons(*this);
}

void TfrmDirDlg::SetTitle(const QString &text)
{
    setWindowTitle(text);
}

void TfrmDirDlg::SetFolder(const QString &path)
{
    PTShellTree->SetFolder(path);
}

void TfrmDirDlg::PTShellTreeChange(const QString &path)
{
    // The label shows the caption followed by the full path.
    selectedFolder_ = path;
    lbPath->setText(kPathCaption + path);
}

void TfrmDirDlg::btnOKClick()
{
    // With nothing selected, OK does nothing and the dialog stays open.
    if (selectedFolder_.isEmpty())
        return;
    // The check runs at OK and not on selection, so a system folder can still be browsed through.
    if (platform::IsSystemFolder(selectedFolder_, programFolder_)) {
        ShowErrorMessage(QStringLiteral("安全のため、Windows以下のフォルダーは選択できません"));
        return;
    }
    accept();
}

void TfrmDirDlg::sbtnMakeFolderClick()
{
    // With no folder selected the button does nothing.
    if (PTShellTree->CurrentFolder().isEmpty())
        return;
    // The message names the current folder; MakeFolder moves the selection only when a folder was
    // made.
    if (PTShellTree->MakeFolder().isEmpty())
        ShowErrorMessage(QStringLiteral("フォルダーを作成できませんでした：") + PTShellTree->CurrentFolder());
}
