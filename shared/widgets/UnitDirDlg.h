#pragma once
// The folder picker "フォルダーの選択": a modal folder tree whose choice the
// caller reads from SelectedFolder after the result OK. A folder of the
// system or of the program (platform::IsSystemFolder) is refused.
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class TShellFolderTree;

class TfrmDirDlg : public QDialog {
    Q_OBJECT
public:
    // programFolder: the folder the refusal covers besides the system's;
    // empty: the running program's.
    explicit TfrmDirDlg(QWidget *owner = nullptr, const QString &programFolder = QString());

    void SetTitle(const QString &text);
    // Selects the folder in the tree when it exists.
    void SetFolder(const QString &path);
    QString SelectedFolder() const { return selectedFolder_; }

    // OK (also a double click in the tree): refused for a system folder.
    void btnOKClick();
    // "フォルダー作成": a new folder under the selected one, named in place.
    void sbtnMakeFolderClick();

    TShellFolderTree *PTShellTree = nullptr;
    QLabel *lbPath = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *sbtnMakeFolder = nullptr;

private:
    void PTShellTreeChange(const QString &path);

    QString programFolder_;
    QString selectedFolder_;
};
