#include "OrunController.h"

#include "BrixoCustomForm.h"
#include "BrixoRWFile.h"
#include "Clock.h"

namespace {
QPointer<TOrunController> lastInstance;
}

TOrunController *LastOrunController()
{
    return lastInstance.data();
}

TOrunController::TOrunController(TOrunContext context, TOrunView &view, TOrunWorkLink &work, const QString &code,
                                 const QString &inputParts_, const QString &stackPanel_, const QString &position_,
                                 QObject *parent)
    : QObject(parent), ctx_(std::move(context)), view_(view), work_(work)
{
    Code = code;
    inputParts = inputParts_;
    stackPanel = stackPanel_;
    position = position_;
    form_ = &view_.Form();
    session_ = std::make_unique<TFlashSession>(view_.PageHost(), *this, 0, ProgramFolder(), true, this);
    lastInstance = this;
}

TOrunController::~TOrunController() = default;

void TOrunController::FormCreate() {}
void TOrunController::FormShow() {}
QString TOrunController::DesignPageFile() const { return QString(); }
bool TOrunController::ReadPartFile(brixo::TOrunFILE &, const QString &) { return false; }
void TOrunController::OrunBrowserTitleChange(const QString &) {}
bool TOrunController::OrunBrowserBeforeNavigate2(const QString &) { return false; }
bool TOrunController::HandlePageMessage(const QString &) { return false; }
void TOrunController::EnableResultButtons(bool) {}
void TOrunController::Timer1Timer() {}
void TOrunController::ResetPanelColors() {}
void TOrunController::btnSaveNewClick() {}
QString TOrunController::IssueShortCode() { return QString(); }
int TOrunController::QueueOfflineShortCodeRequest(const brixo::TOrunParts &) { return 0; }
void TOrunController::WriteWebLog(const QString &) {}
bool TOrunController::IsKapa1Allowed(const QString &) const { return false; }
void TOrunController::FillDrawingTitle(TQexPrintData &) {}
void TOrunController::StoreTitleFields(brixo::TOrunParts &) const {}
void TOrunController::ShowTitleFields(const brixo::TOrunParts &, bool) {}
void TOrunController::SetTitleFieldsEditable(bool) {}
bool TOrunController::NeedsShortCode(const QString &, int) { return false; }
bool TOrunController::IsQuantityText(const QString &) { return true; }
QString TOrunController::ProposedFileName(const QString &, const QString &) { return QString(); }
bool TOrunController::FormCloseQuery() { return true; }
void TOrunController::sbtnCloseClick() {}
void TOrunController::pmClear(const QString &) {}
QStringList TOrunController::RecentFiles() const { return {}; }
void TOrunController::AddRecentFile(const QString &) {}
std::unique_ptr<TOrunXML> TOrunController::NewHandler() { return nullptr; }
std::shared_ptr<void> TOrunController::BeginBusy() { return nullptr; }
void TOrunController::MarkModified() {}
std::unique_ptr<TFlashXML> TOrunController::CreateHandler() { return nullptr; }
platform::UserInterface &TOrunController::Ui() const { return platform::UserInterface::current(); }
const TClock &TOrunController::Clock() const { return TClock::system(); }
TWorkStatus *TOrunController::Status() const { return nullptr; }
platform::IniFile *TOrunController::Ini() const { return nullptr; }
platform::IniFile *TOrunController::NaviTanIni() const { return nullptr; }
QString TOrunController::ProgramFolder() const { return ctx_.ProgramFolder; }
brixo::PartFileEnv TOrunController::PartFiles() const { return {}; }
bool TOrunController::CheckInternet() { return false; }
bool TOrunController::Login() { return false; }
std::unique_ptr<IOrunDBMan> TOrunController::NewDBMan() { return nullptr; }
bool TOrunController::OpenPdfViewer() const { return false; }
QString TOrunController::ControlPageUrl() const { return QString(); }
platform::MessageAnswer TOrunController::Tell(platform::MessageKind, const QString &, platform::MessageButtons,
                                              std::optional<platform::MessageAnswer>) const
{
    return platform::MessageAnswer::Ok;
}
bool TOrunController::Wait(int) { return Alive(); }
bool TOrunController::Alive() const { return !form_.isNull(); }
void TOrunController::OpenDrawing(const QString &) {}
void TOrunController::applyEffects(TOrunXML &, const QString &) {}
void TOrunController::callPelt(const QString &) {}
void TOrunController::resetDesign() {}
void TOrunController::saveSteps() {}
