#pragma once
// Open and save dialogs behind an interface, so that the file classes run
// without a window in tests.
#include <QString>

class QWidget;

namespace brixo {

struct FileDialogOptions {
    QString title;
    // Pairs of caption and patterns, "caption|*.a;*.b|caption|*.*".
    QString filter;
    QString startDir;
    QString proposedName; // a file name or a full path
    QString defaultSuffix;
};

class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    // The chosen file, or empty when the user cancels.
    virtual QString openFile(const FileDialogOptions &options) = 0;
    // Asks before an existing file is overwritten; empty when cancelled.
    virtual QString saveFile(const FileDialogOptions &options) = 0;
};

// The filter in the form QFileDialog takes ("caption (*.a *.b);;...").
QString toQtNameFilter(const QString &filter);

// QFileDialog, resizable; Qt's dialogs have no read-only box to hide.
class QtFileDialogs : public IFileDialogs {
public:
    explicit QtFileDialogs(QWidget *parent = nullptr) : parent_(parent) {}
    QString openFile(const FileDialogOptions &options) override;
    QString saveFile(const FileDialogOptions &options) override;

private:
    QString run(const FileDialogOptions &options, bool save);
    QWidget *parent_;
};

} // namespace brixo
