// Updraft: waits until the main program is gone, downloads the installer of
// the new version, checks its signature and starts it.
#include "companions/updraft/UpdraftMain.h"
#include "companions/updraft/UpdraftSettings.h"
#include "platform/Folders.h"
#include "platform/ProgramLanguage.h"
#include "platform/SingleInstance.h"
#include "platform/WidgetUserInterface.h"
#include "shared/text/CommHttp.h"
#include "shared/text/CommWait.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Japanese in what Qt draws, before any window.
    const platform::ProgramLanguage language;
    QApplication::setApplicationName(QStringLiteral("Updraft"));
    QApplication::setApplicationDisplayName(QStringLiteral("Updraft"));
    platform::WidgetUserInterface::install();

    TUpdraftContext context;
    context.Arguments = QCoreApplication::arguments().mid(1);
    context.DownloadRoot = platform::folders::perUserFolder(platform::Product::Updraft);
    context.Settings = ReadUpdraftSettings(platform::folders::perUserFolder(platform::Product::BrixoW));
    context.SystemProxy = [](QString &host, int &port) { return GetSystemProxy(host, port); };
    context.WindowClassExists = platform::windowClassExists;
    context.StartProgram = [](const QString &program) { return platform::startProgram(program, {}); };
    context.Wait = [](int milliseconds) { WaitWithMessages(milliseconds); };

    TfrmMain form(std::move(context));
    // A tool window does not end the run by itself when it closes.
    QObject::connect(&form, &TfrmMain::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    form.show();
    return app.exec();
}
