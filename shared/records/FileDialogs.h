#pragma once
// Open and save dialogs behind an interface, so that the file classes run
// without a window in tests; QtFileDialogs.h holds the programs' form.
#include <QString>

namespace brixo {

struct FileDialogOptions {
    QString title;
    // Pairs of caption and patterns, "caption|*.a;*.b|caption|*.*".
    QString filter;
    QString startDir;
    QString proposedName; // a file name or a full path
    QString defaultSuffix;
    // The save dialog's own question before an existing file is replaced;
    // off for callers that ask their own.
    bool confirmOverwrite = true;
};

class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    // The chosen file, or empty when the user cancels.
    virtual QString openFile(const FileDialogOptions &options) = 0;
    // Asks before an existing file is overwritten (unless the options say
    // not to); empty when cancelled.
    virtual QString saveFile(const FileDialogOptions &options) = 0;
    // A folder (options' title and start folder); empty when cancelled.
    virtual QString chooseFolder(const FileDialogOptions &options) = 0;
};

} // namespace brixo
