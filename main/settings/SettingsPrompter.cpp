/*
 * Wraps message boxes, confirmations and the opening of documents, using a caption, an interface
 * object and an opener function, each with a default when not given.
 */
#include "main/settings/SettingsPrompter.h"

#include "shared/text/CommMessages.h"
#include "shared/text/CommSystem.h"

TSettingsPrompter::TSettingsPrompter(const char *caption, platform::UserInterface *ui, TDocumentOpener opener)
    : caption_(QString::fromUtf8(caption)), ui_(ui ? ui : &platform::UserInterface::current()),
      opener_(std::move(opener))
{
    // An unset opener falls back to platform::openDocument.
    if (!opener_)
        opener_ = [](const QString &target) { return platform::openDocument(target); };
}

platform::MessageAnswer TSettingsPrompter::show(platform::MessageKind kind, const QString &text,
                                                platform::MessageButtons buttons) const
{
    platform::MessageRequest request;
    request.kind = kind;
    request.caption = caption_;
    request.text = text;
    request.buttons = buttons;
    return ui_->showMessage(request);
}

bool TSettingsPrompter::ask(const QString &text, platform::MessageButtons buttons, platform::MessageAnswer yes) const
{
    // Any answer other than yes counts as false.
    return show(platform::MessageKind::Confirmation, text, buttons) == yes;
}

void TSettingsPrompter::open(const QString &target) const
{
    const platform::StartResult result = opener_(target);
    // A failed start is shown as an error box under the same caption.
    if (!result.started)
        tell(platform::MessageKind::Error, FailedStartText(target, result));
}
