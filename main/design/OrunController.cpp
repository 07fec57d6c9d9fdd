/*
 * Runs the parts design screen: makes the page-request handlers, reads part files, sets buttons
 * and panels after the page's check, and hands over to the bracket screen. The page's requests
 * reach TOrunScreenXML, which runs the base handler, sends its answer and only then calls
 * applyEffects. FormCreate resets buttons and state, and FormShow loads a part file or fills
 * default title fields. FormCloseQuery stops the blink, blanks the page and writes FSaveClick.
 * CurrentPart, SavedPart, PricedCodes and Code form the design state that resetDesign clears
 * together. Settings sources come from the context first, then the status or data module.
 */
#include "main/design/OrunController.h"

#include "platform/IniFile.h"
#include "shared/drawing/DrawingWindow.h"
#include "shared/drawing/QexInterface.h"
#include "shared/orders/ZorDBMan.h"
#include "shared/pages/PageAnswers.h"
#include "shared/records/BrixoNVF.h"
#include "shared/status/CommData.h"
#include "shared/status/ScreenContext.h"
#include "shared/status/SettingsKeys.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/Clock.h"
#include "shared/text/CommSystem.h"
#include "shared/text/CommWait.h"
#include "shared/widgets/BrixoCustomForm.h"
#include "shared/widgets/OrunPrompt.h"

#include <QDir>
#include <QFileInfo>

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

namespace {

// A QPointer, so LastOrunController gives null once the controller is destroyed; each new
// controller replaces it.
QPointer<TOrunController> lastInstance;

// The page functions whose success changes the screen.
constexpr int kMakeDrawing = 53;
constexpr int kOwnerReset = 54;
constexpr int kGetTypeInfo = 60;
constexpr int kCallPelt = 66;

} // namespace

// The handler of the page's own requests: after its answer went out, the
// screen follows what the request did.
class TOrunScreenXML : public TOrunXML {
public:
    // Held as a QPointer, so a handler that outlives its screen skips every screen step.
    explicit TOrunScreenXML(TOrunController &screen) : screen_(&screen) {}

protected:
    bool RunFunction(int functionNo) override
    {
        // The make-drawing request takes the one-shot SkipFirstCheck and clears it, disables
        // Kikakugai until the result decides, and fills the print data's title; every other
        // request runs with SkipDrawing false.
        if (screen_ && functionNo == kMakeDrawing) {
            SkipDrawing = screen_->SkipFirstCheck;
            screen_->SkipFirstCheck = false;
            screen_->view_.SetButtonEnabled(TOrunButton::Kikakugai, false);
            screen_->FillDrawingTitle(PrintData);
        } else {
            SkipDrawing = false;
        }
        // A failed run returns with no answer and no effects.
        if (!TOrunXML::RunFunction(functionNo))
            return false;
        // The answer goes out here unless the base already answered; answered_ then makes
        // AnsweredItself report true.
        const bool ok = TOrunXML::AnsweredItself() || SendResult(ResultXml);
        answered_ = true;
        // Effects follow only a successful answer.
        if (ok && screen_)
            screen_->applyEffects(*this, functionNo);
        // Effects can show message boxes during which the screen may go, so Alive is checked
        // before the title fields are unlocked.
        if (screen_ && screen_->Alive())
            screen_->SetTitleFieldsEditable(true);
        return ok;
    }
    bool AnsweredItself() const override { return answered_ || TOrunXML::AnsweredItself(); }

private:
    QPointer<TOrunController> screen_;
    bool answered_ = false;
};

TOrunController *LastOrunController()
{
    return lastInstance.data();
}

TOrunController::TOrunController(TOrunContext context, TOrunView &view, TOrunWorkLink &work, const QString &code,
                                 const QString &inputParts_, const QString &stackPanel_, const QString &position_,
                                 QObject *parent)
    : TDesignScreenController(view, work, QStringLiteral("部品設計"), parent), ctx_(std::move(context)), view_(view),
      work_(work)
{
    Code = code;
    inputParts = inputParts_;
    stackPanel = stackPanel_;
    position = position_;
    // callPelt reads this form's Modified flag.
    form_ = &view_.Form();
    // The session starts only here, after ctx_ is set, because DesignContext returns ctx_.
    StartSession(0, true);
    // The blink timer is only configured; it starts after a drawing result.
    timer1_.setInterval(kBlinkMs);
    connect(&timer1_, &QTimer::timeout, this, &TOrunController::Timer1Timer);
    // FileImage always keeps exactly one part.
    FileImage.Parts.resize(1);
    lastInstance = this;
}

TOrunController::~TOrunController()
{
    timer1_.stop();
}

// ---------------------------------------------------------------- settings

platform::IniFile *TOrunController::NaviTanIni() const
{
    if (ctx_.NaviTanIni)
        return ctx_.NaviTanIni;
    return CommDataM ? CommDataM->NaviTanIniCtrl.get() : nullptr;
}

brixo::PartFileEnv TOrunController::PartFiles() const
{
    if (ctx_.PartFiles)
        return ctx_.PartFiles();
    // The screen's part files ask through the program's dialogs.
    brixo::PartFileEnv env = PartFileEnvOf(Status(), ProgramFolder());
    // The context's dialogs replace the env's; when null, every dialog counts as cancelled.
    env.dialogs = ctx_.FileDialogs;
    return env;
}

bool TOrunController::Login()
{
    if (ctx_.Login)
        return ctx_.Login();
    TWorkStatus *status = Status();
    if (!status)
        return false;
    // The login needs the calculation browser object placed on the status first.
    status->CalcBrowser = view_.CalcBrowserObject();
    return status->Login(QString());
}

std::unique_ptr<IZorDBMan> TOrunController::NewDBMan()
{
    if (ctx_.NewDBMan)
        return ctx_.NewDBMan();
    TZorDBManContext context;
    TWorkStatus *status = Status();
    // The SQL comes from the context, else the status, else null.
    context.Sql = ctx_.Sql ? ctx_.Sql : (status ? status->context().Sql : nullptr);
    context.Clock = &Clock();
    context.User = status ? &status->UserInfo : nullptr;
    context.PartFiles = PartFiles();
    return NewZorDBMan(context);
}

bool TOrunController::OpenPdfViewer() const
{
    if (ctx_.OpenPdfViewer)
        return ctx_.OpenPdfViewer();
    return CommDataM && CommDataM->OpenPDFViewer;
}

QString TOrunController::ControlPageUrl() const
{
    TWorkStatus *status = Status();
    return status ? status->Ini.ControlPageUrl : QString();
}

int TOrunController::naviTanKeta() const
{
    TWorkStatus *status = Status();
    // Without a status the setting's fallback digit count is used.
    return status ? status->SetInfo.NaviTanKeta : settings::NaviTanKeta.fallback;
}

// ------------------------------------------------------ creation and display

void TOrunController::FormCreate()
{
    FSaveClick = false;
    DebugShown = false;
    // The Log button shows only in debug mode; Kapa1 starts both hidden and disabled.
    view_.SetButtonVisible(TOrunButton::Log, DebugMode());
    for (TOrunButton hidden : {TOrunButton::DebugInput, TOrunButton::WeightCalc, TOrunButton::DebugPrice,
                               TOrunButton::Kapa1})
        view_.SetButtonVisible(hidden, false);
    for (TOrunButton off : {TOrunButton::SaveNew, TOrunButton::CalcPrice, TOrunButton::DXF, TOrunButton::Print,
                            TOrunButton::OpenOrder, TOrunButton::Kapa1, TOrunButton::Kikakugai})
        view_.SetButtonEnabled(off, false);
    view_.SetShortCodeVisible(false);
    FileImage = brixo::TOrunFILE();
    FileImage.Parts.resize(1);
    ResetPanelColors();
    if (platform::IniFile *ini = Ini())
        FSaveClick = settings::read(*ini, settings::OrunFSaveClick);
    if (CheckInternet()) {
        // Online only: the calculation browser loads the control page, followed by a 100 ms wait
        // with events running.
        view_.NavigateCalcBrowser(ControlPageUrl());
        Wait(100);
    }
}

void TOrunController::FormShow()
{
    const QString path = view_.FilePath();
    // A missing or nonexistent path falls through to the default title fields.
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        // On a failed read the error is told and PartLoaded stays false.
        if (!ReadPartFile(FileImage, path)) {
            Tell(MessageKind::Error, QStringLiteral("部品ファイル情報の取得に失敗しました\r\n") + path);
            return;
        }
        CurrentPart = FileImage.Parts.front();
        // The saved part starts equal to the read part, and its prices count as got for the read
        // codes.
        SavedPart = CurrentPart;
        PricedCodes = orunprices::CodesOf(CurrentPart);
        ShowTitleFields(CurrentPart, true);
        const QString shortCode = CurrentPart.NaviTanCode.text();
        ShowShortCode(shortCode);
        PartLoaded = true;
        return;
    }
    // A new part keeps the current edits and takes company, checker, designer and drafter from the
    // status's settings.
    TOrunTitleFields fields = view_.TitleFields();
    if (TWorkStatus *status = Status()) {
        fields.Company = status->SetInfo.MakerName;
        fields.Checker = status->SetInfo.Kenzu;
        fields.Designer = status->SetInfo.Sekkei;
        fields.Drafter = status->SetInfo.Seizu;
    }
    view_.ShowTitleFields(fields);
}

QString TOrunController::DesignPageFile() const
{
    return ProgramFolder() + QStringLiteral("/orun/ORUN.html");
}

bool TOrunController::ReadPartFile(brixo::TOrunFILE &image, const QString &path)
{
    // Only a ".nvf" suffix, in any case, is read.
    if (QFileInfo(path).suffix().toLower() != QLatin1String("nvf"))
        return false;
    brixo::TBrixoNVF nvf(PartFiles());
    if (!nvf.LoadFromFile(path))
        return false;
    nvf.GetFileData(image);
    // Keeps the one-part rule even for a file with no parts.
    if (image.Parts.empty())
        image.Parts.resize(1);
    return true;
}

void TOrunController::configure(TOrunXML &handler)
{
    Session().Connect(handler);
    handler.OwnerForm = this;
    // The prompt and drawing driver are made once and shared by every handler; the context's own
    // take priority.
    if (!ctx_.Prompt && !ownPrompt_)
        ownPrompt_ = std::make_unique<TOrunMessagePrompt>();
    handler.Prompt = ctx_.Prompt ? ctx_.Prompt : ownPrompt_.get();
    if (!ctx_.Qex && !ownQex_) {
        // The drawing programs of the program folder the screen works in.
        TQexContext qex;
        qex.ProgramFolder = ProgramFolder();
        qex.BrixodbDir = QDir(qex.ProgramFolder).filePath(QStringLiteral("brixodb"));
        ownQex_ = std::make_unique<TQexInterMan>(qex);
    }
    handler.Qex = ctx_.Qex ? ctx_.Qex : ownQex_.get();
    // The system version is set only when there is a status.
    if (TWorkStatus *status = Status())
        handler.SystemVersion = status->GetSysVersionNo();
}

std::unique_ptr<TOrunXML> TOrunController::NewHandler()
{
    // A plain handler: requests it runs cause no screen effects.
    auto handler = std::make_unique<TOrunXML>();
    configure(*handler);
    return handler;
}

std::unique_ptr<TFlashXML> TOrunController::CreateHandler()
{
    auto handler = std::make_unique<TOrunScreenXML>(*this);
    configure(*handler);
    return handler;
}

void TOrunController::applyEffects(TOrunXML &handler, int functionNo)
{
    switch (functionNo) {
    case kGetTypeInfo: {
        // The flag and the button follow IsKapa1Allowed here; the flag is set once more below from
        // the handler's own Kapa1Flag.
        const bool allowed = IsKapa1Allowed(handler.ResultCode);
        CurrentPart.Kapa1Flag.set(allowed ? 1 : 0);
        view_.SetButtonVisible(TOrunButton::Kapa1, allowed);
        break;
    }
    case kOwnerReset:
        // Returning skips the drawing and every later step.
        resetDesign();
        return;
    case kMakeDrawing: {
        EnableResultButtons(true);
        const int result = handler.CheckResult;
        const bool passed = result == 0;
        if (passed)
            SetTitleFieldsEditable(true);
        // CheckResult 0 passes; Kikakugai is enabled for a failed result that is not -1 and at
        // most 100, e.g. 5 enables it, while -1, 0 and 150 leave it off.
        view_.SetButtonEnabled(TOrunButton::Kikakugai, !passed && result != -1 && result <= 100);
        for (TOrunButton button : {TOrunButton::SaveNew, TOrunButton::CalcPrice, TOrunButton::DXF,
                                   TOrunButton::OpenOrder, TOrunButton::Kapa1})
            view_.SetButtonEnabled(button, passed);
        // Starts the blinking that Timer1Timer chooses a panel for.
        timer1_.start();
        // ResultCode is emptied once a drawing was made, yet the part in hand
        // is the one checked either way (the special estimate compares it
        // with the page's code).
        if (!handler.CheckedCode.isEmpty())
            CurrentPart.sinacd.setText(handler.CheckedCode);
        // An open drawing window covers the button the hint points at.
        if (passed && !FSaveClick && !brixo::DrawingWindowOpen())
            view_.ShowHint(TOrunHintTarget::SaveButton,
                           QStringLiteral("この部品を保存する場合はここをクリックします\r\n"
                                          "保存する前に「名称」「図番」等を入力可能です"));
        break;
    }
    default:
        break;
    }
    // The drawing is of the code the page asked for, not of the code the
    // screen was opened with.
    if (!handler.DrawingFile.isEmpty())
        OpenDrawing(handler.DrawingFile, handler.CheckedCode);
    // OpenDrawing may show a message box during which the screen goes.
    if (!Alive())
        return;
    if (functionNo == kGetTypeInfo) {
        CurrentPart.Kapa1Flag.set(handler.Kapa1Flag ? 1 : 0);
        // Only exactly three items set the name, e.g. "a,b,c" gives "c".
        const QStringList items = pageanswers::SplitCommaText(handler.TypeInfo);
        if (items.size() == 3)
            view_.SetPartNameLabel(items.at(2));
    }
    if (functionNo == kCallPelt)
        callPelt(handler.PeltInput);
}

void TOrunController::resetDesign()
{
    // Stopping before resetting the colours leaves neither panel yellow.
    timer1_.stop();
    ResetPanelColors();
    EnableResultButtons(false);
    view_.SetFilePath(QString());
    CurrentPart = brixo::TOrunParts();
    SavedPart = brixo::TOrunParts();
    PricedCodes.reset();
    // An empty Code makes StartCode empty too.
    Code.clear();
    view_.SetButtonVisible(TOrunButton::Kapa1, false);
    view_.SetShortCodeVisible(false);
    view_.SetShortCode(QString());
}

void TOrunController::callPelt(const QString &peltInput)
{
    // Without the bracket screen there is nothing to ask about: the user
    // hears so once and the design stays in this tab.
    if (!work_.CanOpenPelt()) {
        Tell(MessageKind::Information, QStringLiteral("ブラケット設計はこのバージョンではご利用いただけません。"));
        return;
    }
    // Each message box runs the event loop, so self and Alive are checked after each.
    QPointer<TOrunController> self(this);
    const MessageAnswer where =
        Tell(MessageKind::Confirmation, QStringLiteral("別の画面で開きますか？"), MessageButtons::YesNo);
    if (!self || !Alive())
        return;
    if (where == MessageAnswer::Yes) {
        // The other-screen choice keeps this design whether or not the tab opens.
        work_.OpenPeltForm(peltInput);
        return;
    }
    // The design is given up only for a bracket tab that really opened.
    if (form_->Modified) {
        // Asked only for a modified form, with No focused.
        const MessageAnswer discard =
            Tell(MessageKind::Warning, QStringLiteral("設計中のデータは破棄されます。\r\nよろしいですか？"),
                 MessageButtons::YesNo, MessageAnswer::No);
        if (!self || !Alive() || discard != MessageAnswer::Yes)
            return;
    }
    if (!work_.OpenPeltForm(peltInput) || !self || !Alive())
        return;
    // The tab closes without the modified question, which was already answered.
    work_.SetSkipConfirm(true);
    work_.CloseTabLater();
}

void TOrunController::BlankDrawWindow()
{
    brixo::BlankDrawingWindow();
}

void TOrunController::OpenDrawing(const QString &file, const QString &orderCode)
{
    const platform::StartResult result =
        brixo::ShowDrawingPdf(file, orderCode, {ctx_.OpenDocument, [this] { return OpenPdfViewer(); }});
    if (result.started)
        return;
    Tell(MessageKind::Error, FailedStartText(file, result));
}

// ------------------------------------------------------------ button states

void TOrunController::EnableResultButtons(bool enable)
{
    // A part counts as standard when its checkstatus is '1'; Print and DXF follow enable alone,
    // the other four also need a standard part.
    const bool standard = CurrentPart.checkstatus.ch() == '1';
    view_.SetButtonEnabled(TOrunButton::Print, enable);
    view_.SetButtonEnabled(TOrunButton::DXF, enable);
    view_.SetButtonEnabled(TOrunButton::Kapa1, enable && standard);
    for (TOrunButton button : {TOrunButton::SaveNew, TOrunButton::CalcPrice, TOrunButton::OpenOrder})
        view_.SetButtonEnabled(button, enable && standard);
}

void TOrunController::ShowShortCode(const QString &code)
{
    view_.SetShortCode(code);
    // The panel hides for an empty code.
    view_.SetShortCodeVisible(!code.isEmpty());
}

void TOrunController::ResetPanelColors()
{
    view_.SetPanelColor(TOrunPanel::Save, kLightBlue);
    view_.SetPanelColor(TOrunPanel::Toku, kLightBlue);
}

void TOrunController::Timer1Timer()
{
    // A tick arriving after the stop resets the colours.
    if (!timer1_.isActive()) {
        ResetPanelColors();
        return;
    }
    TOrunPanel steady;
    TOrunPanel blinking;
    // SaveNew enabled makes the save panel blink, else Kikakugai enabled makes the
    // special-estimate panel blink; with neither, colours stay.
    if (view_.ButtonEnabled(TOrunButton::SaveNew)) {
        steady = TOrunPanel::Toku;
        blinking = TOrunPanel::Save;
    } else if (view_.ButtonEnabled(TOrunButton::Kikakugai)) {
        steady = TOrunPanel::Save;
        blinking = TOrunPanel::Toku;
    } else {
        return;
    }
    // Toggled each tick, so the blinking panel is yellow for one interval and light blue for the
    // next.
    blinkOn_ = !blinkOn_;
    view_.SetPanelColor(steady, kLightBlue);
    view_.SetPanelColor(blinking, blinkOn_ ? kYellow : kLightBlue);
}

// ------------------------------------------------------------------ closing

bool TOrunController::FormCloseQuery()
{
    QPointer<TOrunController> self(this);
    timer1_.stop();
    // The drawing window closes before the page is blanked.
    brixo::CloseDrawingWindow();
    // A screen gone during the wait closes without writing settings.
    if (!BlankAndWait(300) || !self)
        return true;
    if (platform::IniFile *ini = Ini()) {
        // A failed write is told, and closing still goes ahead; the result is always true.
        try {
            settings::write(*ini, settings::OrunFSaveClick, FSaveClick);
        } catch (const std::exception &e) {
            Tell(MessageKind::Error, ErrorMessageOf(e));
        }
    }
    return true;
}
