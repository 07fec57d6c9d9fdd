/*
 * Builds the program's error and warning boxes, each with a single OK button, and hands them to
 * the current user-interface implementation. Each box is captioned with the application's display
 * title. The file also composes the text shown when something failed to start.
 */
#include "shared/text/CommMessages.h"

#include "platform/UserInterface.h"

#include <QCoreApplication>
#include <QVariant>

namespace {

// The title the program set (QGuiApplication's display name, which falls
// back to the application's name), read without linking the window system.
QString applicationTitle()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // Without an application object, or when no display name was set, the variant is invalid and
    // the plain application name is used instead.
    const QVariant title = app ? app->property("applicationDisplayName") : QVariant();
    return title.isValid() ? title.toString() : QCoreApplication::applicationName();
}

void show(platform::MessageKind kind, const QString &text)
{
    platform::MessageRequest request;
    request.kind = kind;
    request.caption = applicationTitle();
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

QString FailedStartText(const QString &target, const QString &reason)
{
    QString text = QStringLiteral("起動に失敗しました：") + target;
    // An empty reason adds nothing, so the text stays on one line; otherwise the reason follows a
    // CR LF.
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n") + reason;
    return text;
}
