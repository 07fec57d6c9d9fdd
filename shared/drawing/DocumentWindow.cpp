/*
 * Opens a document with an opener (the system's by default), falls back to the installed document
 * window when the opener does not start, and shows an error message when neither shows the file.
 * The window pointer is read both on the immediate path and by the system opener's late-failure
 * callback.
 */
#include "shared/drawing/DocumentWindow.h"

#include "platform/FileAssociations.h"
#include "platform/UserInterface.h"
#include "shared/status/ScreenContext.h"
#include "shared/text/CommSystem.h"

#include <QFileInfo>

namespace brixo {

namespace {

// Not owned; SetDocumentWindow replaces it, and nullptr uninstalls it.
IDocumentWindow *installedDocumentWindow = nullptr;

bool showInWindow(const QString &path)
{
    return installedDocumentWindow && installedDocumentWindow->ShowDocument(path);
}

void tellNotShown(const QString &path, const platform::StartResult &opened, platform::UserInterface *ui)
{
    platform::MessageRequest request;
    request.kind = platform::MessageKind::Error;
    request.text = FailedStartText(path, opened);
    screencontext::UiOr(ui).showMessage(request);
}

// The system's opener, asked only when a program is associated with the
// file's type. Its late failure reads nothing of the caller, which may be
// gone by then.
platform::StartResult openWithSystem(const QString &path)
{
    // Only an existing file with no associated program is refused up front, with code 0; a missing
    // file still goes to the system opener.
    if (QFileInfo::exists(path) && platform::FileAssociations().defaultApplicationOfFile(path).isEmpty())
        return {false, QStringLiteral("関連付けされたプログラムがありません"), 0};
    // The callback captures only the path and reads the installed window when it runs, so a window
    // installed or removed in the meantime is the one used.
    return platform::openDocument(path, [path](const platform::StartResult &failure) {
        if (!showInWindow(path))
            tellNotShown(path, failure, nullptr);
    });
}

} // namespace

void SetDocumentWindow(IDocumentWindow *window)
{
    installedDocumentWindow = window;
}

platform::StartResult OpenOrShowDocument(const QString &path,
                                         const std::function<platform::StartResult(const QString &)> &open)
{
    const platform::StartResult opened = open ? open(path) : openWithSystem(path);
    // When the opener did not start but the window shows the file, the opener's reason is dropped
    // and started becomes true.
    if (opened.started || !showInWindow(path))
        return opened;
    return {true, QString(), 0};
}

bool ShowDocument(const QString &path, const TDocumentShow &how)
{
    const platform::StartResult shown = OpenOrShowDocument(path, how.OpenDocument);
    if (!shown.started)
        tellNotShown(path, shown, how.Ui);
    return shown.started;
}

} // namespace brixo
