#pragma once
// Where a document the program made is shown (the price sheet, the rough
// estimate, a drawing to print). Every "open this document" goes through
// ShowDocument: the program associated with the file first; when none is
// associated or it fails, however late, a document window of the program's
// own; when that cannot show it either, the user is told which file did not
// open.
#include "platform/ProgramStarter.h"

#include <QString>

#include <functional>

namespace platform {
class UserInterface;
}

class IDocumentWindow {
public:
    virtual ~IDocumentWindow() = default;
    // Shows the document in a window captioned with its file name; false
    // when it cannot.
    virtual bool ShowDocument(const QString &path) = 0;
};

namespace brixo {

// The program installs its windows once it can show them (none:
// uninstalled); tests install their own.
void SetDocumentWindow(IDocumentWindow *window);

struct TDocumentShow {
    // Opens the file with its associated program; unset: the system's (see
    // OpenOrShowDocument).
    std::function<platform::StartResult(const QString &)> OpenDocument;
    platform::UserInterface *Ui = nullptr; // where a failure is told; none: the current one
};

// The associated program, else the document window; started false with the
// program's reason when neither shows it (the caller tells the user). The
// system's opener is not started when no program is associated with the
// file's type; when it fails later, the document window still shows the
// file, once, or the current user interface is told when it cannot.
platform::StartResult OpenOrShowDocument(const QString &path,
                                         const std::function<platform::StartResult(const QString &)> &open);

// True when the document shows; false when the user has been told that it
// did not.
bool ShowDocument(const QString &path, const TDocumentShow &how = {});

} // namespace brixo
