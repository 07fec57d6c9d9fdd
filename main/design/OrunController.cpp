#include "OrunController.h"

#include "BrixoCustomForm.h"
#include "BrixoError.h"
#include "BrixoNVF.h"
#include "Clock.h"
#include "CommData.h"
#include "CommWait.h"
#include "EncIniFiles.h"
#include "Formats.h"
#include "IniFile.h"
#include "OrunPrompt.h"
#include "OrunShortCodeQueue.h"
#include "PageAnswers.h"
#include "QexInterface.h"
#include "Registry.h"
#include "SettingsKeys.h"
#include "WorkStatus.h"
#include "ZorDBMan.h"

#include <QFileInfo>

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

namespace {

QPointer<TOrunController> lastInstance;

// The page functions whose success changes the screen.
constexpr int kMakeDrawing = 53;
constexpr int kOwnerReset = 54;
constexpr int kGetTypeInfo = 60;
constexpr int kCallPelt = 66;

constexpr int kMaxRecentFiles = 10;

const QString kPartInfoFailed = QStringLiteral("設計情報の取得に失敗しました");
const QString kShortCodeFailed = QStringLiteral(
    "ノヴァリ発注桁数上限の７４桁、または\r\nプロフィールで設定された自動短縮桁数を超えました。\r\n\r\n"
    "ナビ短コード（短縮型式）の発行のためサーバーに接続しましたが、\r\n"
    "接続またはログインに失敗したか、キャンセル操作が行われました。\r\n"
    "接続環境をお確かめの上、再度保存操作をお願いいたします。\r\n\r\n"
    "＊ファイルの保存先の指定や発注などの操作は、\r\n　ナビ短コードの発行後に行う事が出来るようになります。");
const QString kShortCodeQueued = QStringLiteral(
    "ノヴァリ発注桁数上限の７４桁、または\r\nプロフィールで設定された自動短縮桁数を超えましたが、\r\n"
    "Ｗｅｂ非接続のためナビ短コード（短縮型式）の発行が出来ませんでしたので\r\n"
    "この部品はシステム内に仮保存されました。\r\n\r\n"
    "メインメニューの「ナビ短コードＦＡＸ依頼」より依頼用紙を出力し\r\n"
    "ＦＡＸにてノヴァリ受付デスクへご依頼ください。\r\n\r\n"
    "＊ファイルの保存先の指定や発注などの操作は、\r\n　ナビ短コードの発行後に行う事が出来るようになります。");
const QString kDefaultCompany = QStringLiteral("株式会社ノヴァリ");

bool sameCodes(const brixo::TOrunParts &a, const brixo::TOrunParts &b)
{
    return a.sinacd.text() == b.sinacd.text() && a.catalogcd.text() == b.catalogcd.text();
}

// The busy mark of one page message or operation: the form's count and the
// hourglass.
class TOrunBusyMark {
public:
    TOrunBusyMark(TBrixoCustomForm &form, platform::UserInterface &ui) : scope_(form), ui_(ui) { ui_.beginBusy(); }
    ~TOrunBusyMark() { ui_.endBusy(); }
    TOrunBusyMark(const TOrunBusyMark &) = delete;
    TOrunBusyMark &operator=(const TOrunBusyMark &) = delete;

private:
    TBrixoBusyScope scope_;
    platform::UserInterface &ui_;
};

// The real order database manager over the remote SQL interface.
class TOrunZorDBMan : public IOrunDBMan {
public:
    explicit TOrunZorDBMan(const TZorDBManContext &context) : man_(context) {}
    void BindBrowser(IBrowserHost *browser) override { man_.BindBrowser(browser); }
    void SetLogMemo(ILogSink *log) override { man_.LogMemo = log; }
    void WriteLog(const QString &text) override { man_.WriteLog(text); }
    int NaviTanAtWeb(brixo::TOrunFILERec &files, QString &msg) override { return man_.NaviTanAtWeb(files, msg); }
    int CalcPriceAtWeb(int mode, brixo::TOrunFILERec &files, QString &msg) override
    {
        return man_.CalcPriceAtWeb(mode, files, msg);
    }
    QString PriceRemark() const override { return man_.PriceRemark; }
    QString EstimateMessage() const override { return man_.EstimateMessage; }

private:
    TZorDBMan man_;
};

} // namespace

// The handler of the page's own requests: after its answer went out, the
// screen follows what the request did.
class TOrunScreenXML : public TOrunXML {
public:
    explicit TOrunScreenXML(TOrunController &screen) : screen_(&screen) {}

protected:
    bool RunFunction(int functionNo) override
    {
        if (screen_ && functionNo == kMakeDrawing) {
            SkipDrawing = screen_->SkipFirstCheck;
            screen_->SkipFirstCheck = false;
            screen_->view_.SetButtonEnabled(TOrunButton::Kikakugai, false);
            screen_->FillDrawingTitle(PrintData);
        } else {
            SkipDrawing = false;
        }
        if (!TOrunXML::RunFunction(functionNo))
            return false;
        const bool ok = TOrunXML::AnsweredItself() || SendResult(ResultXml);
        answered_ = true;
        if (ok && screen_)
            screen_->applyEffects(*this, functionNo);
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
    : QObject(parent), ctx_(std::move(context)), view_(view), work_(work)
{
    Code = code;
    inputParts = inputParts_;
    stackPanel = stackPanel_;
    position = position_;
    form_ = &view_.Form();
    session_ = std::make_unique<TFlashSession>(view_.PageHost(), *this, 0, ProgramFolder(), true, this);
    session_->SetClock(&Clock());
    timer1_.setInterval(kBlinkMs);
    connect(&timer1_, &QTimer::timeout, this, &TOrunController::Timer1Timer);
    FileImage.Parts.resize(1);
    lastInstance = this;
}

TOrunController::~TOrunController()
{
    timer1_.stop();
}

// ---------------------------------------------------------------- settings

platform::UserInterface &TOrunController::Ui() const
{
    return ctx_.Ui ? *ctx_.Ui : platform::UserInterface::current();
}

const TClock &TOrunController::Clock() const
{
    return ctx_.Clock ? *ctx_.Clock : TClock::system();
}

TWorkStatus *TOrunController::Status() const
{
    return ctx_.Status ? ctx_.Status : WorkStatus;
}

platform::IniFile *TOrunController::Ini() const
{
    if (ctx_.Ini)
        return ctx_.Ini;
    return CommDataM ? CommDataM->IniCtrl.get() : nullptr;
}

platform::IniFile *TOrunController::NaviTanIni() const
{
    if (ctx_.NaviTanIni)
        return ctx_.NaviTanIni;
    return CommDataM ? CommDataM->NaviTanIniCtrl.get() : nullptr;
}

QString TOrunController::ProgramFolder() const
{
    QString folder = ctx_.ProgramFolder;
    if (folder.isEmpty() && Status())
        folder = Status()->ExeDir;
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

brixo::PartFileEnv TOrunController::PartFiles() const
{
    if (ctx_.PartFiles)
        return ctx_.PartFiles();
    brixo::PartFileEnv env;
    env.programDir = ProgramFolder();
    if (TWorkStatus *status = Status()) {
        env.partDir = status->Ini.PartFolder;
        env.dxfDir = status->Ini.DxfFolder;
        env.bracketDir = status->Ini.BracketFolder;
        env.sysVersionNo = std::uint16_t(status->GetSysVersionNo());
    }
    return env;
}

bool TOrunController::CheckInternet()
{
    if (ctx_.CheckInternet)
        return ctx_.CheckInternet();
    TWorkStatus *status = Status();
    return status && status->CheckInternet();
}

bool TOrunController::Login()
{
    if (ctx_.Login)
        return ctx_.Login();
    TWorkStatus *status = Status();
    if (!status)
        return false;
    status->CalcBrowser = view_.CalcBrowserObject();
    return status->Login(QString());
}

std::unique_ptr<IOrunDBMan> TOrunController::NewDBMan()
{
    if (ctx_.NewDBMan)
        return ctx_.NewDBMan();
    TZorDBManContext context;
    TWorkStatus *status = Status();
    context.Sql = ctx_.Sql ? ctx_.Sql : (status ? status->context().Sql : nullptr);
    context.Clock = &Clock();
    context.User = status ? &status->UserInfo : nullptr;
    context.PartFiles = PartFiles();
    return std::make_unique<TOrunZorDBMan>(context);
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
    return status ? status->SetInfo.NaviTanKeta : settings::NaviTanKeta.fallback;
}

MessageAnswer TOrunController::Tell(MessageKind kind, const QString &text, MessageButtons buttons,
                                    std::optional<MessageAnswer> focused) const
{
    platform::MessageRequest request;
    request.kind = kind;
    request.caption = QStringLiteral("部品設計");
    request.text = text;
    request.buttons = buttons;
    request.defaultAnswer = focused;
    return Ui().showMessage(request);
}

bool TOrunController::Alive() const
{
    return !form_.isNull();
}

bool TOrunController::Wait(int ms)
{
    QPointer<TOrunController> self(this);
    WaitWithMessages(ms);
    return self && self->Alive();
}

// ------------------------------------------------------ creation and display

void TOrunController::FormCreate()
{
    FSaveClick = false;
    DebugShown = false;
    const bool debug = ctx_.DebugMode ? ctx_.DebugMode() : (CommDataM && CommDataM->DebugMode);
    view_.SetButtonVisible(TOrunButton::Log, debug);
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
        view_.NavigateCalcBrowser(ControlPageUrl());
        Wait(100);
    }
}

void TOrunController::FormShow()
{
    const QString path = view_.FilePath();
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        if (!ReadPartFile(FileImage, path)) {
            Tell(MessageKind::Error, QStringLiteral("部品ファイル情報の取得に失敗しました\r\n") + path);
            return;
        }
        CurrentPart = FileImage.Parts.front();
        SavedPart = CurrentPart;
        ShowTitleFields(CurrentPart, true);
        const QString shortCode = CurrentPart.NaviTanCode.text();
        view_.SetShortCode(shortCode);
        view_.SetShortCodeVisible(!shortCode.isEmpty());
        PartLoaded = true;
        return;
    }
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
    if (QFileInfo(path).suffix().toLower() != QLatin1String("nvf"))
        return false;
    brixo::TBrixoNVF nvf(PartFiles());
    if (!nvf.LoadFromFile(path))
        return false;
    nvf.GetFileData(image);
    if (image.Parts.empty())
        image.Parts.resize(1);
    return true;
}

void TOrunController::OrunBrowserTitleChange(const QString &title)
{
    view_.SetCaption(title);
    work_.SetTabCaption(title);
}

// ------------------------------------------------------------ page messages

bool TOrunController::OrunBrowserBeforeNavigate2(const QString &address)
{
    try {
        return session_->Navigate(address);
    } catch (const std::exception &e) {
        Tell(MessageKind::Error, ErrorMessageOf(e));
        return false;
    }
}

bool TOrunController::HandlePageMessage(const QString &text)
{
    TFlashData probe(ProgramFolder());
    if (!probe.Parse(text))
        return false;
    session_->HandleMessage(text);
    return true;
}

std::shared_ptr<void> TOrunController::BeginBusy()
{
    if (!form_)
        return nullptr;
    return std::make_shared<TOrunBusyMark>(*form_, Ui());
}

void TOrunController::MarkModified()
{
    if (form_)
        form_->Modified = true;
}

void TOrunController::configure(TOrunXML &handler)
{
    session_->Connect(handler);
    handler.OwnerForm = this;
    if (!ctx_.Prompt && !ownPrompt_)
        ownPrompt_ = std::make_unique<TOrunMessagePrompt>();
    handler.Prompt = ctx_.Prompt ? ctx_.Prompt : ownPrompt_.get();
    if (!ctx_.Qex && !ownQex_)
        ownQex_ = std::make_unique<TQexInterMan>();
    handler.Qex = ctx_.Qex ? ctx_.Qex : ownQex_.get();
    if (TWorkStatus *status = Status())
        handler.SystemVersion = status->GetSysVersionNo();
}

std::unique_ptr<TOrunXML> TOrunController::NewHandler()
{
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
        const bool allowed = IsKapa1Allowed(handler.ResultCode);
        CurrentPart.Kapa1Flag.set(allowed ? 1 : 0);
        view_.SetButtonVisible(TOrunButton::Kapa1, allowed);
        break;
    }
    case kOwnerReset:
        resetDesign();
        return;
    case kMakeDrawing: {
        EnableResultButtons(true);
        const int result = handler.CheckResult;
        const bool passed = result == 0;
        if (passed)
            SetTitleFieldsEditable(true);
        view_.SetButtonEnabled(TOrunButton::Kikakugai, !passed && result != -1 && result <= 100);
        for (TOrunButton button : {TOrunButton::SaveNew, TOrunButton::CalcPrice, TOrunButton::DXF,
                                   TOrunButton::OpenOrder, TOrunButton::Kapa1})
            view_.SetButtonEnabled(button, passed);
        timer1_.start();
        if (!handler.ResultCode.isEmpty())
            CurrentPart.sinacd.setText(handler.ResultCode);
        // No drawing window exists in this program, so the hint always shows.
        if (passed && !FSaveClick)
            view_.ShowHint(TOrunHintTarget::SaveButton,
                           QStringLiteral("この部品を保存する場合はここをクリックします\r\n"
                                          "保存する前に「名称」「図番」等を入力可能です"));
        break;
    }
    default:
        break;
    }
    if (!handler.DrawingFile.isEmpty())
        OpenDrawing(handler.DrawingFile);
    if (!Alive())
        return;
    if (functionNo == kGetTypeInfo) {
        CurrentPart.Kapa1Flag.set(handler.Kapa1Flag ? 1 : 0);
        const QStringList items = pageanswers::SplitCommaText(handler.TypeInfo);
        if (items.size() == 3)
            view_.SetPartNameLabel(items.at(2));
    }
    if (functionNo == kCallPelt)
        callPelt(handler.PeltInput);
}

void TOrunController::resetDesign()
{
    timer1_.stop();
    ResetPanelColors();
    EnableResultButtons(false);
    view_.SetFilePath(QString());
    CurrentPart = brixo::TOrunParts();
    SavedPart = brixo::TOrunParts();
    Code.clear();
    view_.SetButtonVisible(TOrunButton::Kapa1, false);
    view_.SetShortCodeVisible(false);
    view_.SetShortCode(QString());
}

void TOrunController::callPelt(const QString &peltInput)
{
    QPointer<TOrunController> self(this);
    const MessageAnswer where =
        Tell(MessageKind::Confirmation, QStringLiteral("別の画面で開きますか？"), MessageButtons::YesNo);
    if (!self || !Alive())
        return;
    if (where == MessageAnswer::Yes) {
        work_.OpenPeltForm(peltInput);
        return;
    }
    if (form_->Modified) {
        const MessageAnswer discard =
            Tell(MessageKind::Warning, QStringLiteral("設計中のデータは破棄されます。\r\nよろしいですか？"),
                 MessageButtons::YesNo, MessageAnswer::No);
        if (!self || !Alive() || discard != MessageAnswer::Yes)
            return;
    }
    work_.OpenPeltForm(peltInput);
    // Replacing this tab needs the bracket screen to replace it with.
    if (!work_.CanOpenPelt())
        return;
    work_.SetSkipConfirm(true);
    work_.CloseTabLater();
}

void TOrunController::OpenDrawing(const QString &file)
{
    // Until the program has its drawing window, every drawing opens with its
    // associated program, whatever the viewer switch says.
    const platform::StartResult result = ctx_.OpenDocument ? ctx_.OpenDocument(file) : platform::openDocument(file);
    if (result.started)
        return;
    QString text = QStringLiteral("起動に失敗しました：") + file;
    if (!result.error.isEmpty())
        text += QStringLiteral("\r\n") + result.error;
    Tell(MessageKind::Error, text);
}

// ------------------------------------------------------------ button states

void TOrunController::EnableResultButtons(bool enable)
{
    const bool standard = CurrentPart.checkstatus.ch() == '1';
    view_.SetButtonEnabled(TOrunButton::Print, enable);
    view_.SetButtonEnabled(TOrunButton::DXF, enable);
    view_.SetButtonEnabled(TOrunButton::Kapa1, enable && standard);
    for (TOrunButton button : {TOrunButton::SaveNew, TOrunButton::CalcPrice, TOrunButton::OpenOrder})
        view_.SetButtonEnabled(button, enable && standard);
}

void TOrunController::ResetPanelColors()
{
    view_.SetPanelColor(TOrunPanel::Save, kLightBlue);
    view_.SetPanelColor(TOrunPanel::Toku, kLightBlue);
}

void TOrunController::Timer1Timer()
{
    if (!timer1_.isActive()) {
        ResetPanelColors();
        return;
    }
    TOrunPanel steady;
    TOrunPanel blinking;
    if (view_.ButtonEnabled(TOrunButton::SaveNew)) {
        steady = TOrunPanel::Toku;
        blinking = TOrunPanel::Save;
    } else if (view_.ButtonEnabled(TOrunButton::Kikakugai)) {
        steady = TOrunPanel::Save;
        blinking = TOrunPanel::Toku;
    } else {
        return;
    }
    blinkOn_ = !blinkOn_;
    view_.SetPanelColor(steady, kLightBlue);
    view_.SetPanelColor(blinking, blinkOn_ ? kYellow : kLightBlue);
}

// ------------------------------------------------------------------- saving

bool TOrunController::NeedsShortCode(const QString &orderCode, int naviTanKeta)
{
    return orderCode.size() > 74 || orderCode.size() > naviTanKeta;
}

QString TOrunController::ProposedFileName(const QString &code, const QString &suffix)
{
    // A "/" would make the name a path below the chosen folder.
    QString name = code;
    name.replace(u'/', QChar(0xFF0F));
    return name + suffix;
}

bool TOrunController::IsQuantityText(const QString &text)
{
    if (text.isEmpty())
        return true;
    if (text.size() > TOrunTitleLimits::Quantity)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return text.toInt() <= TOrunTitleLimits::MaxQuantity;
}

void TOrunController::btnSaveNewClick()
{
    QPointer<TOrunController> self(this);
    FSaveClick = true;
    EnableResultButtons(false);
    {
        const std::shared_ptr<void> busy = BeginBusy();
        try {
            saveSteps();
        } catch (const std::exception &e) {
            if (self && Alive())
                Tell(MessageKind::Error, ErrorMessageOf(e));
        }
    }
    if (!self || !Alive())
        return;
    EnableResultButtons(true);
    timer1_.stop();
    ResetPanelColors();
}

void TOrunController::saveSteps()
{
    QPointer<TOrunController> self(this);
    const auto gone = [&] { return !self || !Alive(); };
    const std::unique_ptr<TOrunXML> handler = NewHandler();
    QString response;

    brixo::TOrunParts p = CurrentPart;
    std::optional<char> addOnStatus;
    if (IsKapa1Allowed(p.sinacd.text()) && handler->RequestPartsInfo(p, QStringLiteral("1"), response) == 0)
        addOnStatus = p.checkstatus.ch();
    if (gone())
        return;
    p = CurrentPart;
    const int got = handler->RequestPartsInfo(p, QStringLiteral("4"), response);
    if (gone())
        return;
    if (got != 0) {
        Tell(MessageKind::Error, kPartInfoFailed);
        return;
    }
    p.Kapa1Flag.set(IsKapa1Allowed(p.sinacd.text()) ? 1 : 0);
    if (addOnStatus)
        p.checkstatus.setCh(*addOnStatus);

    if (p.checkstatus.ch() == '0') {
        Tell(MessageKind::Warning, QStringLiteral("保存する前に、[チェック実行]ボタンをクリックしてください"));
        return;
    }
    if (p.checkstatus.ch() == '2') {
        const MessageAnswer answer =
            Tell(MessageKind::Warning,
                 QStringLiteral("設計中の商品は、現在「規格外」となっています。このまま保存しますか？"),
                 MessageButtons::YesCancel);
        if (gone() || answer != MessageAnswer::Yes)
            return;
    }

    StoreTitleFields(p);
    FileImage.Version.set(kFileVersion);

    const bool needs = NeedsShortCode(p.sinacd.text(), naviTanKeta());
    const bool hadShortCode = !p.NaviTanCode.empty();
    CurrentPart = p;
    if (hadShortCode && needs) {
        if (!sameCodes(p, SavedPart)) {
            Tell(MessageKind::Information, QStringLiteral("ナビ短コード発行済みの部品ですが、違う商品コードに変更されました。"
                                                          "\r\n新しいナビ短コードを発行します"));
            if (gone())
                return;
            view_.SetShortCode(QString());
            const QString code = IssueShortCode();
            if (gone())
                return;
            if (code.isEmpty()) {
                CurrentPart.NaviTanCode.setText(QString());
                CurrentPart.checkstatus.setCh('0');
                view_.SetShortCodeVisible(false);
                Tell(MessageKind::Warning, kShortCodeFailed);
                return;
            }
            CurrentPart.NaviTanCode.setText(code);
            view_.SetShortCode(code);
            view_.SetShortCodeVisible(true);
        }
    } else if (hadShortCode) {
        if (!sameCodes(p, SavedPart)) {
            CurrentPart.NaviTanCode.setText(QString());
            view_.SetShortCode(QString());
            view_.SetShortCodeVisible(false);
        }
    } else if (needs) {
        if (!CheckInternet()) {
            if (gone())
                return;
            view_.SetShortCodeVisible(false);
            // The user hears that the part was kept only when its row is in
            // the queue.
            if (QueueOfflineShortCodeRequest(CurrentPart) == 1 && !gone())
                Tell(MessageKind::Warning, kShortCodeQueued);
            return;
        }
        const QString code = IssueShortCode();
        if (gone())
            return;
        if (code.isEmpty()) {
            Tell(MessageKind::Warning, kShortCodeFailed);
            return;
        }
        CurrentPart.NaviTanCode.setText(code);
        view_.SetShortCode(code);
        view_.SetShortCodeVisible(true);
    }

    FileImage.PartCount.set(1);
    FileImage.Parts.assign(1, CurrentPart);
    brixo::TBrixoNVF nvf(PartFiles());
    nvf.SetFileData(FileImage);
    const QString shortCode = CurrentPart.NaviTanCode.text();
    const QString name =
        ProposedFileName(shortCode.isEmpty() ? CurrentPart.sinacd.text() : shortCode, QStringLiteral(".nvf"));
    QString savedPath;
    const bool saved = nvf.SaveWithDialog(name, savedPath, true);
    if (gone())
        return;
    if (!saved) {
        PartLoaded = false;
        if (!nvf.ErrorText.isEmpty())
            Tell(MessageKind::Error, nvf.ErrorText);
        return;
    }
    view_.SetFilePath(savedPath);
    view_.ShowHint(TOrunHintTarget::FilePath, QStringLiteral("部品をこの場所に保存しました"));
    form_->Modified = false;
    PartLoaded = true;
    SavedPart = CurrentPart;
}

QString TOrunController::IssueShortCode()
{
    QPointer<TOrunController> self(this);
    const auto gone = [&] { return !self || !Alive(); };
    QString shortCode;
    const bool online = CheckInternet();
    if (gone())
        return shortCode;
    if (!online) {
        Tell(MessageKind::Error, QStringLiteral("「ナビ短コード発行」でインターネットに接続できませんでした。"));
        return shortCode;
    }
    view_.NavigateCalcBrowser(ControlPageUrl());
    if (!Wait(200))
        return shortCode;
    const bool loggedIn = Login();
    if (gone() || !loggedIn)
        return shortCode;

    brixo::TOrunFILERec files(1);
    files.front().PartCount.set(1);
    files.front().Parts.assign(1, CurrentPart);
    files.front().Parts.front().CreatedStamp.setText(Clock().now().toString(QStringLiteral("yyMMddHHmmss")));

    view_.SetFormEnabled(false);
    std::unique_ptr<IOrunDBMan> manager;
    QString msg;
    int result = -1;
    {
        const platform::BusyCursor cursor;
        manager = NewDBMan();
        ShortCodeManager = manager.get();
        manager->BindBrowser(view_.CalcBrowser());
        manager->SetLogMemo(&view_.ServerLog());
        manager->WriteLog(QStringLiteral("スタート：-----------------------------"));
        try {
            result = manager->NaviTanAtWeb(files, msg);
        } catch (const std::exception &e) {
            msg = ErrorMessageOf(e);
        }
    }
    if (gone())
        return QString();
    if (result != 0) {
        Tell(MessageKind::Warning, msg);
    } else {
        shortCode = files.front().Parts.front().NaviTanCode.text();
        CurrentPart = files.front().Parts.front();
    }
    if (gone())
        return QString();
    manager->WriteLog(QStringLiteral("エンド：-----------------------------"));
    ShortCodeManager = nullptr;
    manager.reset();
    view_.SetFormEnabled(true);
    return shortCode;
}

int TOrunController::QueueOfflineShortCodeRequest(const brixo::TOrunParts &part)
{
    const platform::BusyCursor cursor;
    platform::IniFile *ini = NaviTanIni();
    if (!ini) {
        Tell(MessageKind::Error, QStringLiteral("シーケンスデータSEQが不正です"));
        return 0;
    }
    const TShortCodeQueueOutcome outcome = QueueShortCodeRequest(*ini, part);
    if (outcome.Result == TShortCodeQueueResult::Queued)
        return 1;
    Tell(MessageKind::Error, outcome.Message);
    return 0;
}

void TOrunController::WriteWebLog(const QString &text)
{
    ILogSink &log = view_.ServerLog();
    if (log.lineCount() > kMaxLogLines)
        log.clear();
    if (text.isEmpty()) {
        log.appendLine(QString());
        return;
    }
    log.appendLine(u'[' + Clock().now().toString(QStringLiteral("yy/MM/dd HH:mm:ss")) + u']' + text);
}

bool TOrunController::IsKapa1Allowed(const QString &orderCode) const
{
    const QString path = ProgramFolder() + QStringLiteral("/brixodb/QEX_TYPE_CHECK.ini");
    if (!QFileInfo::exists(path))
        return false;
    const QString naviCode = orderCode.section(u'-', 0, 0);
    const QString value = OpenSharedEncTable(path)->ReadString(QStringLiteral("KAPA1"), naviCode, QString());
    if (value == u"1")
        return true;
    return value == u"2" && Code.startsWith(QLatin1String("PELT-"));
}

// ------------------------------------------------------------- title fields

void TOrunController::FillDrawingTitle(TQexPrintData &printData)
{
    const TOrunTitleFields fields = view_.TitleFields();
    const int version = Status() ? Status()->GetSysVersionNo() : 0;
    printData.VER = platform::FormatFloat(QStringLiteral("0.00#"), version / 1000.0).left(15);
    printData.SINANAME = view_.PartNameLabel().left(160);
    printData.USER_SINANM = fields.UserPartName.left(80);
    printData.USER_SINACD = fields.UserPartCode.left(74);
    printData.TOKUNAME = fields.Company.left(30);
    printData.DRAFT = fields.Drafter.left(10);
    printData.DESIGN = fields.Designer.left(10);
    printData.CHECK = fields.Checker.left(10);
    printData.SURYO = fields.Quantity.left(5);
    printData.BUBAN = fields.PartNo.left(4);
    printData.COMMENT = fields.Comment.left(200);
}

void TOrunController::StoreTitleFields(brixo::TOrunParts &part) const
{
    const TOrunTitleFields fields = view_.TitleFields();
    part.USER_SINANM.setText(fields.UserPartName.left(TOrunTitleLimits::UserPartName));
    part.USER_SINACD.setText(fields.UserPartCode.toUpper().left(TOrunTitleLimits::UserPartCode));
    part.DRAW_PART_NO.setText(fields.PartNo);
    bool number = false;
    const int quantity = fields.Quantity.trimmed().toInt(&number);
    if (!number || !part.AMOUNT.trySet(quantity))
        part.AMOUNT.set(0);
    part.COMPANY_NAME.setText(fields.Company);
    part.DRAWING_CHECK.setText(fields.Checker);
    part.DESIGN.setText(fields.Designer);
    part.DRAFTING.setText(fields.Drafter);
    QString comment = fields.Comment;
    comment.remove(u'\r');
    comment.remove(u'\n');
    part.MEMO.setText(comment);
}

void TOrunController::ShowTitleFields(const brixo::TOrunParts &part, bool companyDefault)
{
    TOrunTitleFields fields;
    fields.UserPartName = part.USER_SINANM.text();
    fields.UserPartCode = part.USER_SINACD.text();
    fields.PartNo = part.DRAW_PART_NO.text();
    const int quantity = part.AMOUNT.get();
    fields.Quantity = quantity == 0 ? QString() : QString::number(quantity);
    fields.Company = part.COMPANY_NAME.text();
    if (companyDefault && fields.Company.isEmpty())
        fields.Company = kDefaultCompany;
    fields.Checker = part.DRAWING_CHECK.text();
    fields.Designer = part.DESIGN.text();
    fields.Drafter = part.DRAFTING.text();
    fields.Comment = part.MEMO.text();
    view_.ShowTitleFields(fields);
}

void TOrunController::SetTitleFieldsEditable(bool editable)
{
    view_.SetTitleFieldsEditable(editable);
}

void TOrunController::pmClear(const QString &item)
{
    TOrunTitleFields fields = view_.TitleFields();
    const bool all = item.isEmpty() || item == u"全て";
    const std::pair<const char16_t *, QString *> named[] = {
        {u"名称", &fields.UserPartName}, {u"図番", &fields.UserPartCode}, {u"部番", &fields.PartNo},
        {u"数量", &fields.Quantity},     {u"社名", &fields.Company},      {u"検図", &fields.Checker},
        {u"設計", &fields.Designer},     {u"製図", &fields.Drafter},      {u"備考", &fields.Comment},
    };
    for (const auto &[label, field] : named)
        if (all || item == QStringView(label))
            field->clear();
    view_.ShowTitleFields(fields);
}

// ------------------------------------------------------------------ closing

bool TOrunController::FormCloseQuery()
{
    QPointer<TOrunController> self(this);
    timer1_.stop();
    session_->Stack().Release();
    view_.BlankDesignPage();
    if (!Wait(300) || !self)
        return true;
    if (platform::IniFile *ini = Ini()) {
        try {
            settings::write(*ini, settings::OrunFSaveClick, FSaveClick);
        } catch (const std::exception &e) {
            Tell(MessageKind::Error, ErrorMessageOf(e));
        }
    }
    return true;
}

void TOrunController::sbtnCloseClick()
{
    work_.CloseTabLater();
}

// ------------------------------------------------------------- recent files

namespace {

platform::Registry *mruStore(platform::Registry *given)
{
    if (given)
        return given;
    return CommDataM ? CommDataM->MRUListReg.get() : nullptr;
}

QString mruKey()
{
    return QString::fromLatin1(TCommDataM::kMruListKey) + u'\\' + QLatin1String(kOrunMruSection);
}

} // namespace

QStringList TOrunController::RecentFiles() const
{
    QStringList files;
    platform::Registry *store = mruStore(ctx_.MruStore);
    if (!store || !store->openKeyReadOnly(mruKey()))
        return files;
    for (int i = 0; i < kMaxRecentFiles; ++i) {
        const QString name = QString::number(i);
        if (store->valueExists(name))
            files << store->readString(name);
    }
    store->closeKey();
    files.removeAll(QString());
    return files;
}

void TOrunController::AddRecentFile(const QString &path)
{
    if (path.isEmpty())
        return;
    QStringList files = RecentFiles();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kMaxRecentFiles)
        files.removeLast();
    platform::Registry *store = mruStore(ctx_.MruStore);
    if (!store || !store->openKey(mruKey(), true))
        return;
    for (int i = 0; i < kMaxRecentFiles; ++i) {
        const QString name = QString::number(i);
        if (i < files.size())
            store->writeString(name, files.at(i));
        else
            store->deleteValue(name);
    }
    store->closeKey();
}
