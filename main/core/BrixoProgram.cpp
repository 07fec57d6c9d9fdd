#include "main/core/BrixoProgram.h"

#include "main/core/BrixoProgramScreens.h"
#include "main/core/BrixoStop.h"
#include "main/core/BrixowMain.h"
#include "main/core/ZorLogin.h"
#include "main/design/UnitDispDoc.h"
#include "main/design/UnitDispDraw.h"
#include "main/shell/BrixoWork.h"
#include "main/special/UnitKikakugaiInput.h"
#include "platform/Folders.h"
#include "shared/drawing/DocumentWindow.h"
#include "shared/drawing/DrawingWindow.h"
#include "shared/sql/RemdbSql.h"
#include "shared/text/CommMessages.h"
#include "shared/web/WebProfile.h"

#include <QCoreApplication>

TBrixoProgramOptions TBrixoProgram::InstalledOptions(const QStringList &arguments)
{
    TBrixoProgramOptions options;
    options.Data.ProgramFolder = platform::folders::programFolder();
    options.Data.UserFolder = platform::folders::perUserFolder(platform::Product::BrixoW);
    options.Data.DocumentsFolder = platform::folders::documentsFolder();
    options.Arguments = arguments;
    return options;
}

std::unique_ptr<TBrixoProgram> TBrixoProgram::Create(TBrixoProgramOptions options)
{
    std::unique_ptr<TBrixoProgram> program(new TBrixoProgram);
    program->sql_ = std::make_unique<TRemdbSql>();
    options.Data.Sql = program->sql_.get();
    options.Data.LoginDialog = ShowZorLoginDialog;
    // Every browser view of the program shares one session, kept with the
    // user's files.
    SetApplicationWebStorage(QStringLiteral("BrixoW"), options.Data.UserFolder + QStringLiteral("/WebEngine"));
    try {
        program->dataModule_ = std::make_unique<TCommDataM>(options.Data);
    } catch (const std::exception &e) {
        ShowErrorMessage(QStringLiteral("DM:") + QString::fromUtf8(e.what()));
        return nullptr;
    }

    // Every screen's drawings show in the one drawing window; a document
    // that no program opens shows in a document window of its own.
    program->drawingWindow_ = std::make_unique<TDrawingWindowHost>();
    brixo::SetDrawingWindow(program->drawingWindow_.get());
    program->documentWindows_ = std::make_unique<TDocumentWindowHost>();
    brixo::SetDocumentWindow(program->documentWindows_.get());

    program->screens_ = std::make_unique<TBrixoProgramScreens>();
    // The special-estimate list opens its requests in the request dialog.
    SetKikakugaiDialog(&KikakugaiInputDialog());
    TBrixoMainContext context;
    context.Screens = program->screens_.get();
    context.Sql = program->sql_.get();
    context.Arguments = options.Arguments;
    program->mainForm_ = std::make_unique<TfrmBrixowMain>(std::move(context));
    TBrixoProgram *self = program.get();
    connect(program->mainForm_.get(), &TfrmBrixowMain::closed, self, [self] {
        self->closed_ = true;
        emit self->closed();
    });
    // A stop closes the program whatever waits: the boxes and dialogs end
    // with their close answers, the waits end, and the window closes as its
    // close box does once nothing holds it.
    program->stopping_ = std::make_unique<TBrixoStop>(*program->mainForm_);
    return program;
}

TBrixoProgram::~TBrixoProgram()
{
    stopping_.reset();
    // A work window that never closed goes with the program, and one that
    // closed is freed now, while the top window it tells still exists.
    delete BrixoWorkWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mainForm_.reset(); // keeps its place in the settings
    // A data module that could not start left the rest unmade.
    if (drawingWindow_) {
        drawingWindow_->Close();
        brixo::SetDrawingWindow(nullptr);
        documentWindows_->CloseAll();
        brixo::SetDocumentWindow(nullptr);
        SetKikakugaiDialog(nullptr);
    }
    dataModule_.reset(); // writes the settings back
}

void TBrixoProgram::Show()
{
    mainForm_->show();
}

void TBrixoProgram::RequestStop()
{
    stopping_->Request();
}
