#include "CommMessages.h"

#include "UserInterface.h"

#include <QGuiApplication>

namespace {

void show(platform::MessageKind kind, const QString &text)
{
    platform::MessageRequest request;
    request.kind = kind;
    request.caption = QGuiApplication::applicationDisplayName();
    request.text = text;
    request.buttons = platform::MessageButtons::Ok;
    platform::UserInterface::current().showMessage(request);
}

} // namespace

void ShowErrorMessage(const QString &Text)
{
    show(platform::MessageKind::Error, Text);
}

void ShowWarningMessage(const QString &Text)
{
    show(platform::MessageKind::Warning, Text);
}
