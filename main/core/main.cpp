// BrixoW: one copy per user. A second start brings the first to the front
// and ends; its command line is not handed over.
#include "main/core/BrixoApplication.h"
#include "main/core/BrixoDummyMain.h"
#include "main/core/BrixoProgram.h"
#include "main/core/BrixowMain.h"
#include "platform/ProgramLanguage.h"
#include "platform/SingleInstance.h"
#include "platform/StopSignals.h"
#include "shared/sql/Remdb0Inf.h"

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

    std::unique_ptr<TBrixoProgram> program =
        TBrixoProgram::Create(TBrixoProgram::InstalledOptions(QCoreApplication::arguments()));
    if (!program)
        return 1;
    QObject::connect(&guard, &platform::SingleInstance::activationRequested, &program->MainForm(),
                     &TfrmBrixowMain::BringToFront);
    QObject::connect(program.get(), &TBrixoProgram::closed, &dummyMain, [&] { dummyMain.close(); });
    QObject::connect(&stop, &StopSignals::stopRequested, program.get(), &TBrixoProgram::RequestStop);
    program->Show();

    const int result = program->Closed() ? 0 : app.exec();
    program.reset(); // writes the settings back
    return result;
}
