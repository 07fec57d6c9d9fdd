#include "shared/drawing/DocumentWindow.h"

#include "platform/UserInterface.h"
#include "shared/status/ScreenContext.h"
#include "shared/text/CommSystem.h"

namespace brixo {

namespace {
IDocumentWindow *installedDocumentWindow = nullptr;
}

void SetDocumentWindow(IDocumentWindow *window)
{
    installedDocumentWindow = window;
}

bool ShowDocument(const QString &path, const TDocumentShow &how)
{
    const platform::StartResult opened = how.OpenDocument ? how.OpenDocument(path) : platform::openDocument(path);
    if (opened.started)
        return true;
    if (installedDocumentWindow && installedDocumentWindow->ShowDocument(path))
        return true;
    platform::MessageRequest request;
    request.kind = platform::MessageKind::Error;
    request.text = FailedStartText(path, opened);
    screencontext::UiOr(how.Ui).showMessage(request);
    return false;
}

} // namespace brixo
