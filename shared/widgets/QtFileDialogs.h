#pragma once
// The programs' open and save dialogs.
#include "shared/records/FileDialogs.h"

class QWidget;

namespace brixo {

// The filter in the form QFileDialog takes ("caption (*.a *.b);;...").
QString toQtNameFilter(const QString &filter);

// Qt's own QFileDialog, resizable, through the user-interface seam; Qt's
// dialogs have no read-only box to hide.
class QtFileDialogs : public IFileDialogs {
public:
    explicit QtFileDialogs(QWidget *parent = nullptr) : parent_(parent) {}
    QString openFile(const FileDialogOptions &options) override;
    QString saveFile(const FileDialogOptions &options) override;
    // The program's folder picker (TfrmDirDlg), through the user-interface
    // seam; it starts at the home folder when the options name none.
    QString chooseFolder(const FileDialogOptions &options) override;

private:
    QString run(const FileDialogOptions &options, bool save);
    QWidget *parent_;
};

} // namespace brixo
