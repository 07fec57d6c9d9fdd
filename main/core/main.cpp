// BrixoW: one copy per user. A second start brings the first to the front
// and ends; its command line is not handed over.
#include "main/core/BrixoApplication.h"
#include "main/core/BrixoDummyMain.h"
#include "main/core/BrixoProgramScreens.h"
#include "main/core/BrixoStop.h"
#include "main/core/BrixowMain.h"
#include "main/core/ZorLogin.h"
#include "main/design/UnitDispDoc.h"
#include "main/design/UnitDispDraw.h"
#include "main/special/UnitKikakugaiInput.h"
#include "platform/Folders.h"
#include "platform/ProgramLanguage.h"
#include "platform/SingleInstance.h"
#include "platform/StopSignals.h"
#include "platform/UserInterface.h"
#include "platform/WidgetUserInterface.h"
#include "shared/sql/Remdb0Inf.h"
#include "shared/sql/RemdbSql.h"
#include "shared/status/CommData.h"
#include "shared/text/CommMessages.h"
#include "shared/web/WebProfile.h"

#include <memory>

int main(int argc, char **argv)
{
    // The embedded web pages share one GL context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TBrixoApplication app(argc, argv);
    // Japanese in what Qt draws and in what pages are told, before any window
    // and the first browser object.
    const platform::ProgramLanguage language;

    platform::SingleInstance guard;
    if (!guard.tryAcquire(QStringLiteral("ブリクソ（配布版）")))
        return guard.activateFirst() ? 0 : 1;

    // From here on a stop signal waits for the event loop, which closes the
    // top window; a server call that holds the loop is cancelled at once.
    StopSignals stop;
    StopSignals::setSignalAction(&Remdb0CancelFromSignal);
    QApplication::setApplicationDisplayName(QStringLiteral("アプリ版ブリクソ"));
    // The hidden main form ends the run, not the last window.
    QApplication::setQuitOnLastWindowClosed(false);
    TfrmBrixoDummyMain dummyMain;

    TRemdbSql sql; // outlives the data module, which releases it
    TCommDataOptions options;
    options.Sql = &sql;
    options.ProgramFolder = platform::folders::programFolder();
    options.UserFolder = platform::folders::perUserFolder(platform::Product::BrixoW);
    options.DocumentsFolder = platform::folders::documentsFolder();
    options.LoginDialog = ShowZorLoginDialog;
    // Every browser view of the program shares one session, kept with the
    // user's files.
    SetApplicationWebStorage(QStringLiteral("BrixoW"), options.UserFolder + QStringLiteral("/WebEngine"));
    std::unique_ptr<TCommDataM> dataModule;
    try {
        dataModule = std::make_unique<TCommDataM>(options);
    } catch (const std::exception &e) {
        ShowErrorMessage(QStringLiteral("DM:") + QString::fromUtf8(e.what()));
        return 1;
    }

    // Every screen's drawings show in the one drawing window; a document
    // that no program opens shows in a document window of its own.
    TDrawingWindowHost drawingWindow;
    brixo::SetDrawingWindow(&drawingWindow);
    TDocumentWindowHost documentWindows;
    brixo::SetDocumentWindow(&documentWindows);

    TBrixoProgramScreens screens;
    // The special-estimate list opens its requests in the request dialog.
    SetKikakugaiDialog(&KikakugaiInputDialog());
    TBrixoMainContext context;
    context.Screens = &screens;
    context.Sql = options.Sql;
    context.Arguments = QCoreApplication::arguments();
    auto mainForm = std::make_unique<TfrmBrixowMain>(std::move(context));
    QObject::connect(&guard, &platform::SingleInstance::activationRequested, mainForm.get(),
                     &TfrmBrixowMain::BringToFront);
    // The window may close before the event loop runs: the start-up work runs
    // within show() and its boxes wait in loops of their own.
    bool closed = false;
    QObject::connect(mainForm.get(), &TfrmBrixowMain::closed, &dummyMain, [&] {
        closed = true;
        dummyMain.close();
    });
    // A stop closes the program whatever waits: the boxes and dialogs end
    // with their close answers, the waits end, and the window closes as its
    // close box does once nothing holds it.
    TBrixoStop stopping(*mainForm);
    QObject::connect(&stop, &StopSignals::stopRequested, &stopping, &TBrixoStop::Request);
    mainForm->show();

    const int result = closed ? 0 : app.exec();
    mainForm.reset();   // keeps its place in the settings
    drawingWindow.Close();
    brixo::SetDrawingWindow(nullptr);
    documentWindows.CloseAll();
    brixo::SetDocumentWindow(nullptr);
    SetKikakugaiDialog(nullptr);
    dataModule.reset(); // writes the settings back
    return result;
}
