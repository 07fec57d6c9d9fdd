#pragma once
// What the settings form "環境設定" does, without its widgets: the member's
// profile and account check, the per-user set-up (short-code digits, drawing
// frame, open limits), the program's switches and proxy, the version page,
// the reset of the initial values and the questions when it closes. Every
// group of controls has its apply button; a change in the group enables it,
// an apply or a load disables it again.
#include "main/settings/SettingsPrompter.h"

#include <QString>

#include <array>
#include <functional>

class QWidget;
class TBrixoScreens;
class TBrixoTopLink;
class TCommDataM;
class TWorkStatus;

enum class TSettingPage { Profile = 0, Initial = 1, Other = 2, Version = 3 };

// The groups with an apply button, in the order the close questions take.
enum class TSettingGroup { Profile, Keta, Zumen, OpenSet, Etc, Proxy };
inline constexpr int kSettingGroups = 6;

// Controls the controller puts the focus on.
enum class TSettingFocus { LoginID, PW, TokuCd, Touroku, Keta, Address, Port };

struct TSettingProfile {
    QString TokuCd;
    QString TokuName;
    QString Tel;
    QString Fax;
    QString Koujou;
    QString Busho;
    QString Tantou;
    QString EMail;
};

struct TSettingInitial {
    int Keta = 74;
    QString Company;
    QString Kenzu;
    QString Sekkei;
    QString Seizu;
    int OpenOrun = 3;
    int OpenPelt = 3;
    bool VerCheck = true;
    bool OnlineCheck = true;
    bool OffLine = false;
};

struct TSettingProxy {
    bool UseProxy = false;
    QString Address;
    QString Port;
    QString UserName;
    QString PassWord;
};

// How the profile page shows the member state.
struct TMemberDisplay {
    QString Status;
    bool StatusRed = false;
    QString Setumei;
    bool TourokuVisible = false; // the registration button
    bool LinkVisible = true;     // the member page link
    bool CheckPanelVisible = true;
    bool CheckPanelLeft = false; // moved to the left edge
    bool Q12Visible = true;
    bool FieldsReadOnly = false;
    bool TokuCdEditable = true;
};

struct TSettingVersion {
    QString Version; // "0.00#" of the installed version / 1000
    QString ExeVersion;
    QString History; // 改変履歴.txt
    QString DeskName;
    QString DeskTel;
    QString DeskFax;
    QString DeskMail;
    QString DeskHp;
};

// What the controller asks of its form.
class TSettingView {
public:
    virtual ~TSettingView() = default;
    virtual void ShowPage(TSettingPage page) = 0;
    virtual TSettingPage Page() const = 0;

    virtual TSettingProfile Profile() const = 0;
    virtual void SetProfile(const TSettingProfile &profile) = 0;
    virtual void ShowMember(const TMemberDisplay &display) = 0;
    virtual void SetUserCode(const QString &text) = 0;
    virtual QString LoginID() const = 0;
    virtual QString PassWord() const = 0;
    virtual void SetLoginID(const QString &id) = 0;
    virtual bool Q12() const = 0;
    virtual void SetQ12(bool ticked) = 0;
    virtual void SetCheckEnabled(bool enabled) = 0;

    virtual TSettingInitial Initial() const = 0;
    virtual void SetInitial(const TSettingInitial &values) = 0;
    // The version-check and online-check boxes (off in offline mode).
    virtual void SetSwitchChecksEnabled(bool enabled) = 0;

    virtual TSettingProxy Proxy() const = 0;
    virtual void SetProxy(const TSettingProxy &proxy) = 0;
    virtual void SetProxyReadOnly(bool readOnly) = 0;
    virtual void SetOpenPdfViewer(bool ticked) = 0;

    virtual void ShowVersion(const TSettingVersion &version) = 0;
    virtual void SetApplyEnabled(TSettingGroup group, bool enabled) = 0;
    virtual void Focus(TSettingFocus control) = 0;

    // The registration wizard's parent (the dialog), and the dialog's end.
    virtual QWidget *WizardParent() = 0;
    virtual void CloseDialog() = 0;
};

// What the controller works with; left empty, the program's own.
struct TSettingContext {
    TWorkStatus *Status = nullptr;         // none: WorkStatus
    TCommDataM *Settings = nullptr;        // none: CommDataM
    platform::UserInterface *Ui = nullptr; // none: the current one
    // Opens a file or an address with its associated program; unset: the
    // system's.
    TDocumentOpener OpenDocument;
    // The system's proxy; unset: GetSystemProxy.
    std::function<bool(QString &host, int &port)> SystemProxy;
    TBrixoScreens *Screens = nullptr; // the registration wizard; none: not offered
    TBrixoTopLink *Top = nullptr;     // the member button and the caption; none: nothing to tell
};

class TSettingController {
public:
    static constexpr const char *kCaption = "環境設定";
    static constexpr int kMinKeta = 17;
    static constexpr int kMaxKeta = 74;

    TSettingController(TSettingContext context, TSettingView &view);

    // The values into the controls and the member state (FormShow); the
    // form shows the caller's page.
    void FormShow(TSettingPage page);
    // A control of the group changed (ignored while the controller fills
    // the controls).
    void Changed(TSettingGroup group);
    bool ApplyEnabled(TSettingGroup group) const { return changed_[std::size_t(group)]; }

    // The apply buttons; false when the values were refused (nothing
    // changed, the button stays enabled).
    bool Apply(TSettingGroup group);
    bool sbtnApplyClick();
    bool sbtnKetaClick();
    void sbtnZumenClick();
    void sbtnOpenSetClick();
    void sbtnEtcClick();
    bool sbtnProxyClick();

    void cbxOFFLineClick(bool ticked);
    void cbxUseProxyClick(bool ticked);
    // Applies at once.
    void cbxOpenPDFViewerClick(bool ticked);

    void sbtnCheckClick();
    void btnTourokuClick();
    void btnResetClick();
    void lbLinkClick();
    void lbHomePageClick();
    // "閉じる", the close box and Escape: the questions for the groups with
    // changes, then the end; false while the dialog stays open (an apply
    // was refused: its page is shown).
    bool btnCloseClick();

    // The member page's address.
    QString MemberPageUrl() const;

private:
    void loadValues();
    void loadProfile();
    void showMemberState();
    void setApply(TSettingGroup group, bool enabled);
    TWorkStatus &status() const { return *ctx_.Status; }
    TCommDataM &switches() const { return *ctx_.Settings; }

    TSettingContext ctx_;
    TSettingView &view_;
    TSettingsPrompter prompts_;
    std::array<bool, kSettingGroups> changed_{};
    bool loading_ = false;
};

// Whether a text is a customer code: exactly six ASCII digits.
bool IsCustomerCode(const QString &text);

// The manual proxy as the settings take it: an address without blanks or
// control characters, a port of 1 to 65535.
enum class TProxyFault { None, Address, Port };
TProxyFault CheckProxy(const QString &address, const QString &port);
