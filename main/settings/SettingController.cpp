/*
 * Drives the settings dialog through the abstract TSettingView, moving values between the view and
 * the shared run-time status and switch objects. FormShow fills every page while loading_ is set,
 * so the change notifications the view raises during filling do not enable apply buttons; it then
 * disables all six apply buttons. A user edit enables its group's button through setApply, which
 * keeps changed_ and the view's button in step, and each group's apply handler validates, writes
 * back and disables the button again. btnCloseClick walks the groups still marked changed, asks
 * about each and applies it, keeping the dialog open on the first refusal. The member check and
 * the registration wizard refresh the profile page and the top window's member button.
 */
#include "main/settings/SettingController.h"

#include "BuildConfig.h"
#include "main/core/BrixoScreens.h"
#include "platform/AnsiQt.h"
#include "platform/IniFile.h"
#include "shared/status/CommData.h"
#include "shared/status/SettingsKeys.h"
#include "shared/status/VersionInfo.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CommHttp.h"
#include "shared/text/CommMessages.h"
#include "shared/text/CommText.h"

#include <QDialog>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;
using Field = TProfileBlock::Field;

// The close questions, one a group in the groups' order.
const char *const kCloseQuestions[kSettingGroups] = {
    "「プロフィール設定」の更新を保存しますか？",
    "「部品保存時の設定」の更新を保存しますか？",
    "「図面出力時の設定」の更新を保存しますか？",
    "「部品設計、ブラクソの同時オープン制限数の設定」の更新を保存しますか？",
    "「その他の動作設定」の設定の更新を保存しますか？",
    "「その他設定」タグの「プロキシサーバー」設定の更新を保存しますか？",
};

// Maps a group to the page holding its controls, so that a refused apply on close can show it.
// Profile goes to the profile page and Proxy to the other page; Keta, Zumen, OpenSet and Etc go to
// the initial page.
TSettingPage pageOfGroup(TSettingGroup group)
{
    switch (group) {
    case TSettingGroup::Profile:
        return TSettingPage::Profile;
    case TSettingGroup::Proxy:
        return TSettingPage::Other;
    default:
        return TSettingPage::Initial;
    }
}

// Reads the change history from the program folder and converts it from the ANSI code page; a
// missing or unreadable file gives an empty string.
QString historyText(const QString &programFolder)
{
    QFile file(QDir(programFolder).filePath(QStringLiteral("改変履歴.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return platform::ansi::toUnicode(file.readAll());
}

} // namespace

bool IsCustomerCode(const QString &text)
{
    // Length counts UTF-16 units, so "12345" and "1234567" both fail. A six-character text still
    // fails if any character is not an ASCII digit.
    return text.size() == 6 && IsAsciiDigits(text);
}

TProxyFault CheckProxy(const QString &address, const QString &port)
{
    // Any whitespace or control character, or an empty address, gives Address. This runs before
    // the port check, so a blank address with a bad port still reports Address.
    if (address.isEmpty() || std::any_of(address.begin(), address.end(),
                                         [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }))
        return TProxyFault::Address;
    bool ok = false;
    const int number = port.toInt(&ok);
    // Besides the digit check, the parse must succeed and land in 1 to 65535. "8080" passes, "0"
    // and "70000" give Port, and an empty port fails the parse.
    if (!IsAsciiDigits(port) || !ok || number < 1 || number > 65535)
        return TProxyFault::Port;
    return TProxyFault::None;
}

// prompts_ is built in the initialiser list from ctx_'s Ui and OpenDocument, which relies on ctx_
// being declared ahead of it. The prompter fills its own defaults for those two, while the body
// below fills the others.
TSettingController::TSettingController(TSettingContext context, TSettingView &view)
    : ctx_(std::move(context)), view_(view), prompts_(kCaption, ctx_.Ui, ctx_.OpenDocument)
{
    if (!ctx_.Status)
        ctx_.Status = WorkStatus;
    if (!ctx_.Settings)
        ctx_.Settings = CommDataM;
    if (!ctx_.SystemProxy)
        ctx_.SystemProxy = [](QString &host, int &port) { return GetSystemProxy(host, port); };
    // Checked after the fallbacks because status() and switches() dereference these pointers
    // unchecked, so a controller is never built without both.
    if (!ctx_.Status || !ctx_.Settings)
        throw TBrixoError("the settings form needs the run-time status and the data module");
}

void TSettingController::setApply(TSettingGroup group, bool enabled)
{
    // Keeps the changed_ flag, which btnCloseClick and ApplyEnabled read, in the same state as the
    // view's apply button.
    changed_[std::size_t(group)] = enabled;
    view_.SetApplyEnabled(group, enabled);
}

void TSettingController::Changed(TSettingGroup group)
{
    // While loading_ is set, notifications raised by the controller's own view setters are
    // dropped, so filling the form never looks like a user edit.
    if (!loading_)
        setApply(group, true);
}

// Loading ----------------------------------------------------------------------

void TSettingController::FormShow(TSettingPage page)
{
    // loading_ guards the view setters in loadValues and loadProfile. If either throws, the flag
    // is reset before rethrowing, so later edits still enable apply buttons.
    loading_ = true;
    try {
        loadValues();
        loadProfile();
    } catch (...) {
        loading_ = false;
        throw;
    }
    loading_ = false;
    // Every apply button starts disabled once the stored values are shown, whatever its earlier
    // state.
    for (int g = 0; g < kSettingGroups; ++g)
        setApply(TSettingGroup(g), false);
    view_.ShowPage(page);
    // Member types 0 and 1 get the login ID field; any other type gets the registration button.
    if (page == TSettingPage::Profile) {
        const quint8 type = status().UserInfo.MemberType;
        view_.Focus(type == 0 || type == 1 ? TSettingFocus::LoginID : TSettingFocus::Touroku);
    }
}

void TSettingController::loadValues()
{
    const TBrixoSetInfo &set = status().SetInfo;
    TCommDataM &sw = switches();
    TSettingInitial initial;
    initial.Keta = set.NaviTanKeta;
    // The default maker name is shown as an empty company field.
    initial.Company = set.MakerName == QString::fromUtf8(TWorkStatus::kDefaultMakerName) ? QString() : set.MakerName;
    initial.Kenzu = set.Kenzu;
    initial.Sekkei = set.Sekkei;
    initial.Seizu = set.Seizu;
    initial.OpenOrun = set.OrunOpenNum;
    initial.OpenPelt = set.PeltOpenNum;
    initial.VerCheck = sw.VerCheck;
    initial.OnlineCheck = sw.OnlineCheck;
    initial.OffLine = sw.OFFLine;
    view_.SetInitial(initial);
    view_.SetSwitchChecksEnabled(!sw.OFFLine);
    view_.SetOpenPdfViewer(sw.OpenPDFViewer);

    TSettingProxy proxy;
    proxy.UseProxy = sw.UseProxy;
    // With a manual proxy the stored values are shown, and a stored port of 0 or less appears as
    // an empty field. Otherwise the system proxy, when ctx_.SystemProxy reports one, supplies
    // address and port together with the stored user name and password; if it reports none, the
    // fields stay empty.
    if (sw.UseProxy) {
        proxy.Address = sw.ProxyAddress;
        proxy.Port = sw.ProxyPort > 0 ? QString::number(sw.ProxyPort) : QString();
        proxy.UserName = sw.ProxyUserName;
        proxy.PassWord = sw.ProxyPassWord;
    } else {
        QString host;
        int port = 0;
        if (ctx_.SystemProxy(host, port)) {
            proxy.Address = host;
            proxy.Port = QString::number(port);
            proxy.UserName = sw.ProxyUserName;
            proxy.PassWord = sw.ProxyPassWord;
        }
    }
    view_.SetProxy(proxy);
    // The proxy fields are editable only while the manual proxy is on; cbxUseProxyClick toggles
    // the same state.
    view_.SetProxyReadOnly(!proxy.UseProxy);

    const platform::IniFile &browser = *sw.BrowserIniCtrl;
    TSettingVersion version;
    // Only the low 16 bits of the system version number are formatted.
    version.Version = VersionNumberText(status().GetSysVersionNo() & 0xFFFF);
    version.ExeVersion = QLatin1String(buildconfig::kVersion);
    version.History = historyText(status().ExeDir);
    version.DeskName = settings::read(browser, settings::SupportName);
    version.DeskTel = settings::read(browser, settings::SupportTel);
    version.DeskFax = settings::read(browser, settings::SupportFax);
    version.DeskMail = settings::read(browser, settings::SupportMail);
    // The support home page falls back to the maker site's root address when the browser ini has
    // no entry; lbHomePageClick uses the same fallback.
    version.DeskHp = settings::read(browser, settings::SupportHp, settings::makerUrl(QStringLiteral("/")));
    view_.ShowVersion(version);
}

void TSettingController::loadProfile()
{
    const TNowUserInfo &user = status().UserInfo;
    // The profile fields and user code are cleared before the stored profile is written in, so a
    // user code shown by an earlier member check does not remain.
    view_.SetProfile(TSettingProfile());
    view_.SetUserCode(QString());
    TSettingProfile profile;
    profile.TokuCd = user.ProfileBlock.text(Field::CustomerCode);
    profile.TokuName = user.TokuName;
    profile.Tel = user.TEL;
    profile.Fax = user.FAX;
    profile.Koujou = user.Koujou;
    profile.Busho = user.BukaName;
    profile.Tantou = user.TantouName;
    profile.EMail = user.EMail;
    view_.SetProfile(profile);
    view_.SetQ12(true);
    // Only member types 0 and 1 get their login ID filled; for other types the field keeps its
    // content.
    if (user.MemberType == 0 || user.MemberType == 1)
        view_.SetLoginID(user.LoginID);
    showMemberState();
}

void TSettingController::showMemberState()
{
    const quint8 type = status().UserInfo.MemberType;
    TMemberDisplay d;
    // Types 1 and 0 differ only in the status text and in TokuCdEditable; any other type counts as
    // unregistered.
    if (type == 0 || type == 1) {
        d.Status = type == 1 ? QStringLiteral("ZOR会員で登録済みです。")
                             : QStringLiteral("ECサービスメンバーで登録済みです。");
        d.Setumei = QStringLiteral("他の認証IDに変更する場合、ﾛｸﾞｲﾝID,ﾊﾟｽﾜｰﾄﾞを入力して[認証ﾁｪｯｸ]してください");
        d.CheckPanelLeft = true;
        d.FieldsReadOnly = true;
        // A member without a customer code may still type the code.
        d.TokuCdEditable = type == 0 || view_.Profile().TokuCd.trimmed().isEmpty();
    } else {
        d.Status = QStringLiteral("ブリクソクラブ会員　未登録です。");
        d.StatusRed = true;
        d.Setumei = QStringLiteral("下のボタンをクリックして「ブリクソクラブ会員登録」をお願いします");
        // The registration button appears only when a screen provider is given and it can show the
        // registration wizard.
        d.TourokuVisible = ctx_.Screens && ctx_.Screens->canShow(TBrixoScreen::KaiinTouroku);
        d.LinkVisible = false;
        d.CheckPanelVisible = false;
        d.Q12Visible = false;
    }
    view_.ShowMember(d);
}

// Apply buttons ----------------------------------------------------------------

bool TSettingController::Apply(TSettingGroup group)
{
    // Zumen, OpenSet and Etc cannot refuse, so they report true. A value outside the enum reaches
    // the final false.
    switch (group) {
    case TSettingGroup::Profile:
        return sbtnApplyClick();
    case TSettingGroup::Keta:
        return sbtnKetaClick();
    case TSettingGroup::Zumen:
        sbtnZumenClick();
        return true;
    case TSettingGroup::OpenSet:
        sbtnOpenSetClick();
        return true;
    case TSettingGroup::Etc:
        sbtnEtcClick();
        return true;
    case TSettingGroup::Proxy:
        return sbtnProxyClick();
    }
    return false;
}

bool TSettingController::sbtnApplyClick()
{
    const TSettingProfile p = view_.Profile();
    // A refusal leaves UserInfo untouched and the apply button enabled. The code is checked as
    // typed: "123456" passes, but "12345" and "12345a" do not.
    if (!IsCustomerCode(p.TokuCd)) {
        prompts_.tell(MessageKind::Error, QStringLiteral("お客様コードは数字6桁です"));
        view_.Focus(TSettingFocus::TokuCd);
        return false;
    }
    TNowUserInfo &user = status().UserInfo;
    user.ProfileBlock.setText(Field::CustomerCode, p.TokuCd);
    user.TokuName = p.TokuName;
    user.Koujou = p.Koujou;
    user.TantouName = p.Tantou;
    user.BukaName = p.Busho;
    user.TEL = p.Tel;
    user.FAX = p.Fax;
    user.EMail = p.EMail;
    // The user fields are written first; then ProfileIntoBlock and WriteUserIni are called, in
    // that order.
    status().ProfileIntoBlock();
    status().WriteUserIni();
    setApply(TSettingGroup::Profile, false);
    return true;
}

bool TSettingController::sbtnKetaClick()
{
    const int digits = view_.Initial().Keta;
    // Values below 17 are refused and values above 74 are cut down: 80 is stored as 74, and 17
    // stays 17.
    if (digits < kMinKeta) {
        prompts_.tell(MessageKind::Error, QStringLiteral("設定できる桁数は17以上です"));
        view_.Focus(TSettingFocus::Keta);
        return false;
    }
    status().SetInfo.NaviTanKeta = std::min(digits, kMaxKeta);
    setApply(TSettingGroup::Keta, false);
    return true;
}

void TSettingController::sbtnZumenClick()
{
    const TSettingInitial v = view_.Initial();
    TBrixoSetInfo &set = status().SetInfo;
    set.MakerName = v.Company;
    set.Kenzu = v.Kenzu;
    set.Sekkei = v.Sekkei;
    set.Seizu = v.Seizu;
    setApply(TSettingGroup::Zumen, false);
}

void TSettingController::sbtnOpenSetClick()
{
    const TSettingInitial v = view_.Initial();
    // Open limits are clamped to 1 to 10 rather than refused: 0 becomes 1 and 12 becomes 10.
    status().SetInfo.OrunOpenNum = std::clamp(v.OpenOrun, 1, 10);
    status().SetInfo.PeltOpenNum = std::clamp(v.OpenPelt, 1, 10);
    setApply(TSettingGroup::OpenSet, false);
}

void TSettingController::sbtnEtcClick()
{
    const TSettingInitial v = view_.Initial();
    TCommDataM &sw = switches();
    sw.VerCheck = v.VerCheck;
    sw.OnlineCheck = v.OnlineCheck;
    sw.OFFLine = v.OffLine;
    setApply(TSettingGroup::Etc, false);
    // When a top window is given, it rebuilds its caption after the switches change.
    if (ctx_.Top)
        ctx_.Top->RebuildCaption();
}

bool TSettingController::sbtnProxyClick()
{
    const TSettingProxy p = view_.Proxy();
    TCommDataM &sw = switches();
    if (p.UseProxy) {
        // Address and port are trimmed before both the check and the store, so " 8080 " is saved
        // as 8080.
        const QString address = p.Address.trimmed();
        const QString port = p.Port.trimmed();
        switch (CheckProxy(address, port)) {
        case TProxyFault::Address:
            prompts_.tell(MessageKind::Error, QStringLiteral("アドレスが不正です"));
            view_.Focus(TSettingFocus::Address);
            return false;
        case TProxyFault::Port:
            prompts_.tell(MessageKind::Error, QStringLiteral("ポート値が不正です"));
            view_.Focus(TSettingFocus::Port);
            return false;
        case TProxyFault::None:
            break;
        }
        sw.UseProxy = true;
        sw.ProxyAddress = address;
        sw.ProxyPort = port.toInt();
        sw.ProxyUserName = p.UserName;
        sw.ProxyPassWord = p.PassWord;
    } else {
        // Turning the proxy off erases the stored address, port, user name and password, so the
        // next load offers the system proxy instead.
        sw.UseProxy = false;
        sw.ProxyAddress.clear();
        sw.ProxyPort = 0;
        sw.ProxyUserName.clear();
        sw.ProxyPassWord.clear();
    }
    setApply(TSettingGroup::Proxy, false);
    prompts_.tell(MessageKind::Information, QStringLiteral("＊設定変更した値は、次回ブリクソ起動時に反映されます。"));
    return true;
}

// Boxes ------------------------------------------------------------------------

void TSettingController::cbxOFFLineClick(bool ticked)
{
    // Ticking offline disables the version and online check boxes at once, before the Etc group is
    // applied.
    view_.SetSwitchChecksEnabled(!ticked);
    Changed(TSettingGroup::Etc);
}

void TSettingController::cbxUseProxyClick(bool ticked)
{
    view_.SetProxyReadOnly(!ticked);
    Changed(TSettingGroup::Proxy);
}

void TSettingController::cbxOpenPDFViewerClick(bool ticked)
{
    // The PDF viewer switch has no apply button and is written as soon as the box changes. The
    // exception is during loading, when SetOpenPdfViewer would otherwise write the stored value
    // back.
    if (!loading_)
        switches().OpenPDFViewer = ticked;
}

// Member check and registration ------------------------------------------------

void TSettingController::sbtnCheckClick()
{
    // The check button stays disabled for the whole check and is re-enabled at the end, also after
    // a caught exception. The busy scope ends the hourglass on any exit.
    view_.SetCheckEnabled(false);
    TSettingsBusy busy(prompts_);
    try {
        const QString id = view_.LoginID().trimmed();
        const QString password = view_.PassWord();
        // The checks run in order: an empty ID, a blank password, no internet connection, then a
        // failed login. The first one that applies is told to the user and ends the check.
        if (id.isEmpty()) {
            prompts_.tell(MessageKind::Error, QStringLiteral("IDを入力してください"));
            view_.Focus(TSettingFocus::LoginID);
        } else if (password.trimmed().isEmpty()) {
            prompts_.tell(MessageKind::Error, QStringLiteral("パスワードを入力してください"));
            view_.Focus(TSettingFocus::PW);
        } else if (!status().CheckInternet()) {
            prompts_.tell(MessageKind::Error, QStringLiteral("認証チェックで、インターネットに接続できませんでした"));
        } else if (!status().CheckLogin(id, password)) {
            prompts_.tell(MessageKind::Error,
                          QStringLiteral("認証に失敗しました。ＩＤ、パスワードを再度ご確認ください。"));
        } else {
            TNowUserInfo &user = status().UserInfo;
            user.AutoLogin = true;
            TSettingProfile p;
            // The profile is rebuilt from UserInfo as it stands after CheckLogin.
            p.TokuCd = user.ProfileBlock.text(Field::CustomerCode).trimmed();
            p.TokuName = user.TokuName;
            p.Tel = user.TEL;
            p.Fax = user.FAX;
            p.Tantou = user.TantouName;
            p.Busho = user.BukaName;
            p.EMail = user.EMail;
            // loading_ wraps the view updates so they do not enable the profile apply button. The
            // button is then disabled outright, since the shown values are the stored ones.
            loading_ = true;
            view_.SetProfile(p);
            view_.SetUserCode(QStringLiteral("(") + user.CST_NO + QStringLiteral(")"));
            showMemberState();
            loading_ = false;
            setApply(TSettingGroup::Profile, false);
            // The Q12 box is stored as "1" or "0" before InsertUserRegistration runs; its result
            // selects the information or the warning message.
            status().AnsQ12 = view_.Q12() ? QStringLiteral("1") : QStringLiteral("0");
            if (status().InsertUserRegistration())
                prompts_.tell(MessageKind::Information, QStringLiteral("認証チェックが正常に終わりました。"));
            else
                prompts_.tell(MessageKind::Warning,
                              QStringLiteral("認証チェックが正常に終わりましたが、再登録に失敗しました"));
        }
    } catch (const std::exception &e) {
        // Only std::exception is caught. The flag is reset because the exception may arrive
        // between setting and clearing it.
        loading_ = false;
        prompts_.tell(MessageKind::Error, ErrorMessageOf(e));
    }
    view_.SetCheckEnabled(true);
}

void TSettingController::btnTourokuClick()
{
    // Without a screen provider that can show the wizard, the click does nothing, not even close
    // the dialog.
    if (!ctx_.Screens || !ctx_.Screens->canShow(TBrixoScreen::KaiinTouroku))
        return;
    // The dialog stays beneath the wizard: hiding a modal dialog would end
    // its modal run.
    try {
        TNowUserInfo &user = status().UserInfo;
        TBrixoDialogArgs args;
        // The wizard opens on page 0 when the internet check succeeds and on page 3 otherwise.
        args.Page = status().CheckInternet() ? 0 : 3;
        args.LoginId = user.LoginID;
        args.PassWord = user.LoginPW;
        // If the wizard is accepted, the top window's member button is turned on. If not, it is
        // turned off only for member type 2.
        if (ctx_.Screens->ShowModal(TBrixoScreen::KaiinTouroku, view_.WizardParent(), args) == QDialog::Accepted) {
            if (ctx_.Top)
                ctx_.Top->SetMemberButton(true);
            // The wizard wrote the profile: the fields shown here are older.
            changed_[std::size_t(TSettingGroup::Profile)] = false;
        } else if (user.MemberType == 2 && ctx_.Top) {
            ctx_.Top->SetMemberButton(false);
        }
    } catch (const std::exception &e) {
        prompts_.tell(MessageKind::Error, ErrorMessageOf(e));
    }
    // Every path past the first check, including a caught exception, goes on to the close
    // questions, so the settings dialog ends unless an apply is refused.
    btnCloseClick();
}

// Reset, links, close ----------------------------------------------------------

void TSettingController::btnResetClick()
{
    // Cancel leaves both the stored values and the view untouched.
    if (!prompts_.ask(QStringLiteral("初期値にリセットします。よろしいですか？"), MessageButtons::OkCancel,
                      MessageAnswer::Ok))
        return;
    status().SetDefaultSetInfo();
    // Only the initial page's values were reset; the other pages keep what
    // the user typed.
    loading_ = true;
    // The current view values are the base, so fields not listed here keep what was typed. The
    // company is cleared to match how loadValues shows the default maker name.
    TSettingInitial initial = view_.Initial();
    const TBrixoSetInfo &set = status().SetInfo;
    initial.Keta = set.NaviTanKeta;
    initial.Company.clear();
    initial.Kenzu = set.Kenzu;
    initial.Sekkei = set.Sekkei;
    initial.Seizu = set.Seizu;
    initial.OpenOrun = set.OrunOpenNum;
    initial.OpenPelt = set.PeltOpenNum;
    // The three switches are shown as they are currently stored.
    initial.VerCheck = switches().VerCheck;
    initial.OnlineCheck = switches().OnlineCheck;
    initial.OffLine = switches().OFFLine;
    view_.SetInitial(initial);
    view_.SetSwitchChecksEnabled(!initial.OffLine);
    loading_ = false;
    // Only the four initial-page groups lose their pending state; pending Profile and Proxy
    // changes still get their close questions.
    for (TSettingGroup g : {TSettingGroup::Keta, TSettingGroup::Zumen, TSettingGroup::OpenSet, TSettingGroup::Etc})
        setApply(g, false);
}

QString TSettingController::MemberPageUrl() const
{
    // The member page address comes from the browser ini, with kUrlMyPagePath as the fallback.
    return settings::readUrl(*switches().BrowserIniCtrl, settings::UrlMyPage, settings::kUrlMyPagePath);
}

void TSettingController::lbLinkClick()
{
    prompts_.open(MemberPageUrl());
}

void TSettingController::lbHomePageClick()
{
    prompts_.open(
        settings::read(*switches().BrowserIniCtrl, settings::SupportHp, settings::makerUrl(QStringLiteral("/"))));
}

bool TSettingController::btnCloseClick()
{
    // Groups are asked in enum order, matching kCloseQuestions. Answering No skips a group and
    // leaves its changes unsaved.
    for (int g = 0; g < kSettingGroups; ++g) {
        const auto group = TSettingGroup(g);
        if (!ApplyEnabled(group))
            continue;
        if (!prompts_.ask(QString::fromUtf8(kCloseQuestions[g]), MessageButtons::YesNo, MessageAnswer::Yes))
            continue;
        // A refused apply shows its page and stops the loop, leaving the dialog open, while groups
        // applied earlier stay applied. For example, if Profile is applied and then Keta at 10 is
        // refused, the initial page is shown and Proxy is never asked.
        if (!Apply(group)) {
            view_.ShowPage(pageOfGroup(group));
            return false;
        }
    }
    view_.CloseDialog();
    return true;
}
