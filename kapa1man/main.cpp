// Kapa1Man: the add-on machining manager, started by BrixoW with four
// arguments. One copy per user: a second start brings the first to the
// front and ends; its command line is not handed over.
#include "kapa1man/Kapa1Designer.h"
#include "kapa1man/Kapa1ManSettings.h"
#include "kapa1man/UnitKapa1ManMain.h"
#include "platform/Folders.h"
#include "platform/ProgramLanguage.h"
#include "platform/SingleInstance.h"
#include "platform/StopSignals.h"
#include "platform/WidgetUserInterface.h"
#include "shared/sql/RemdbSql.h"
#include "shared/status/CommData.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/CommMessages.h"
#include "shared/web/WebProfile.h"

#include <QApplication>

#include <memory>

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Japanese in what Qt draws and in what pages are told, before any window
    // and the first browser object.
    const platform::ProgramLanguage language;
    QApplication::setApplicationName(QStringLiteral("Kapa1Man"));
    QApplication::setApplicationDisplayName(QStringLiteral("追加工カパワン"));
    platform::WidgetUserInterface::install();

    platform::SingleInstance guard;
    if (!guard.tryAcquire(QString::fromUtf8(TKapa1ManController::kMutexText)))
        return guard.activateFirst() ? 0 : 1;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!TKapa1ManController::ParseArguments(arguments))
        return 1;

    StopSignals stop;
    TRemdbSql sql; // outlives the data module, which releases it
    TCommDataOptions options;
    options.Sql = &sql;
    options.ProgramFolder = platform::folders::programFolder();
    options.UserFolder = platform::folders::perUserFolder(platform::Product::Kapa1Man);
    options.DocumentsFolder = platform::folders::documentsFolder();
    // The designer keeps its own session: two programs cannot share one
    // browser storage.
    SetApplicationWebStorage(QStringLiteral("Kapa1Man"), options.UserFolder + QStringLiteral("/WebEngine-Kapa1Man"));
    std::unique_ptr<TCommDataM> dataModule;
    try {
        dataModule = std::make_unique<TCommDataM>(options);
    } catch (const std::exception &e) {
        ShowErrorMessage(QStringLiteral("DM:") + QString::fromUtf8(e.what()));
        return 1;
    }

    int result = 0;
    {
        TKapa1Designer designer;
        TfrmKapa1ManMain form(Kapa1ManContextOf(*dataModule, *WorkStatus, sql, arguments, designer));
        QObject::connect(&guard, &platform::SingleInstance::activationRequested, &form,
                         &TfrmKapa1ManMain::BringToFront);
        // The end of the session closes both windows whatever waits.
        QObject::connect(&stop, &StopSignals::stopRequested, &form, [&] {
            designer.Close();
            form.ForceClose();
        });
        // The program ends with its last window: the designer's window may
        // stay open after this one when the user keeps it.
        form.show();
        result = app.exec();
    }
    dataModule.reset(); // writes the settings back
    return result;
}
