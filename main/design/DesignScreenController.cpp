/*
 * Implements the controller behind a design screen. It owns a TFlashSession built on the view's
 * page host and passes browser navigation and page messages into it. Errors and messages go
 * through the user-interface seam with the screen's caption. Each service (user interface, clock,
 * status, settings, program folder, internet check, debug flag, document opening) takes the
 * override in DesignContext() when one is set and a default otherwise. The form is held by a
 * guarded pointer, so once the form is gone Alive() is false and the Modified setters do nothing.
 * StartSession must run before any navigation, message or blanking, since these use session_
 * without a check.
 */
#include "main/design/DesignScreenController.h"

#include "platform/IniFile.h"
#include "shared/status/CommData.h"
#include "shared/status/ErrorReport.h"
#include "shared/status/ScreenContext.h"
#include "shared/status/SettingsKeys.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CommSystem.h"
#include "shared/text/CommWait.h"
#include "shared/widgets/BusyMark.h"

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

// True only when the profile's trimmed customer code is one of the comma-separated
// MaintenanceCustomers entries: for entries A1, B2 and the code B2, the trimmed entry B2 matches.
// A missing status, an empty code or no settings file gives false.
bool IsMaintenanceCustomer(const TWorkStatus *status, const platform::IniFile *control)
{
    if (!status)
        return false;
    const QString customer = status->UserInfo.ProfileBlock.text(TProfileBlock::Field::CustomerCode).trimmed();
    if (customer.isEmpty())
        return false;
    // Without a given file, the shared control settings are used when CommDataM exists.
    if (!control && CommDataM)
        control = CommDataM->Ctrliniini.get();
    if (!control)
        return false;
    for (const QString &code : settings::read(*control, settings::MaintenanceCustomers).split(u','))
        if (code.trimmed() == customer)
            return true;
    return false;
}

TDesignScreenController::TDesignScreenController(TDesignView &view, TDesignWorkLink &work, QString caption,
                                                 QObject *parent)
    : QObject(parent), view_(view), work_(work), caption_(std::move(caption)), form_(&view.Form())
{
}

TDesignScreenController::~TDesignScreenController() = default;

void TDesignScreenController::StartSession(int handlerRange, bool acceptsPieces)
{
    session_ =
        std::make_unique<TFlashSession>(view_.PageHost(), *this, handlerRange, ProgramFolder(), acceptsPieces, this);
    // The session reads time from the controller's clock, so a clock override reaches it too.
    session_->SetClock(&Clock());
}

platform::UserInterface &TDesignScreenController::Ui() const
{
    return screencontext::UiOr(DesignContext().Ui);
}

const TClock &TDesignScreenController::Clock() const
{
    return screencontext::ClockOr(DesignContext().Clock);
}

TWorkStatus *TDesignScreenController::Status() const
{
    return screencontext::StatusOr(DesignContext().Status);
}

platform::IniFile *TDesignScreenController::Ini() const
{
    return screencontext::BrixoWIniOr(DesignContext().Ini);
}

QString TDesignScreenController::ProgramFolder() const
{
    return screencontext::ProgramFolderOr(DesignContext().ProgramFolder, Status());
}

bool TDesignScreenController::CheckInternet()
{
    return screencontext::CheckInternetOr(DesignContext().CheckInternet, Status());
}

bool TDesignScreenController::DebugMode() const
{
    // A DebugMode callback in the context takes precedence over the shared debug flag.
    if (DesignContext().DebugMode)
        return DesignContext().DebugMode();
    return CommDataM && CommDataM->DebugMode;
}

MessageAnswer TDesignScreenController::Tell(MessageKind kind, const QString &text, MessageButtons buttons,
                                            std::optional<MessageAnswer> focused) const
{
    platform::MessageRequest request;
    request.kind = kind;
    request.caption = caption_;
    request.text = text;
    request.buttons = buttons;
    request.defaultAnswer = focused;
    return Ui().showMessage(request);
}

bool TDesignScreenController::Alive() const
{
    return !form_.isNull();
}

bool TDesignScreenController::Wait(int ms)
{
    // WaitWithMessages runs a nested loop in which the controller or its form may be destroyed;
    // true means both survived.
    QPointer<TDesignScreenController> self(this);
    WaitWithMessages(ms);
    return self && self->Alive();
}

void TDesignScreenController::OpenDocument(const QString &fileOrUrl) const
{
    const auto &open = DesignContext().OpenDocument;
    // A context opener replaces the platform opener; a failed start is reported and a successful
    // one is silent.
    const platform::StartResult result = open ? open(fileOrUrl) : platform::openDocument(fileOrUrl);
    if (!result.started)
        Tell(MessageKind::Error, FailedStartText(fileOrUrl, result));
}

void TDesignScreenController::BrowserTitleChange(const QString &title)
{
    view_.SetCaption(title);
    work_.SetTabCaption(title);
}

bool TDesignScreenController::BrowserBeforeNavigate2(const QString &address)
{
    try {
        // A thrown error is shown and the navigation refused.
        return session_->Navigate(address);
    } catch (const std::exception &e) {
        Tell(MessageKind::Error, ErrorMessageOf(e));
        return false;
    }
}

bool TDesignScreenController::HandlePageMessage(const QString &text)
{
    // Only text that TFlashData parses reaches the session; false leaves the message to the
    // caller.
    TFlashData probe(ProgramFolder());
    if (!probe.Parse(text))
        return false;
    session_->HandleMessage(text);
    return true;
}

void TDesignScreenController::sbtnCloseClick()
{
    // Closing is deferred to the work tab rather than done inside this click.
    work_.CloseTabLater();
}

void TDesignScreenController::ReportError(const QString &page, const QString &code)
{
    try {
        brixo::TErrorReportContext report;
        report.CheckInternet = [this] { return CheckInternet(); };
        report.Inform = [this](const QString &text) { Tell(MessageKind::Information, text); };
        report.Open = [this](const QString &target) { OpenDocument(target); };
        report.ProgramFolder = ProgramFolder();
        brixo::ReportError(report, page, code);
    } catch (const std::exception &e) {
        Tell(MessageKind::Error, ErrorMessageOf(e));
    }
}

bool TDesignScreenController::BlankAndWait(int ms)
{
    QPointer<TDesignScreenController> self(this);
    // The session's stack is released before the page is blanked; false when the wait outlived the
    // controller or its form.
    session_->Stack().Release();
    view_.BlankDesignPage();
    return Wait(ms) && self;
}

std::shared_ptr<void> TDesignScreenController::BeginBusy()
{
    // Without a form no busy mark is made, and the null handle ends nothing.
    if (!form_)
        return nullptr;
    return std::make_shared<TBrixoBusyMark>(*form_, Ui());
}

void TDesignScreenController::PageInput()
{
    userInput_ = true;
}

void TDesignScreenController::PageTyped()
{
    PageInput();
    UserChanged();
}

void TDesignScreenController::UserChanged()
{
    if (form_)
        form_->Modified = true;
}

void TDesignScreenController::MarkModified()
{
    // Page-driven changes set Modified only after PageInput or PageTyped has marked user input;
    // until then this does nothing.
    if (userInput_ && form_)
        form_->Modified = true;
}

void TDesignScreenController::ClearModified()
{
    if (form_)
        form_->Modified = false;
}
