#pragma once
// The parts design screen without its widgets: the page's requests and their
// effects on the screen, the button states that follow the page's check, the
// save with its short-code rule, the title fields, the server log and the
// screen's settings. The form (TOrunView) shows what it is told and forwards
// its clicks; the work window is reached through TOrunWorkLink.
#include "main/design/DesignScreenController.h"
#include "main/design/OrunPrices.h"
#include "shared/orders/ZorDBManInterface.h"
#include "shared/pages/OrunXML.h"
#include "shared/records/OrunParts.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class TBrixoCustomForm;
class TClock;
class TRemoteSql;
class TWorkStatus;
struct TNowUserInfo;

namespace brixo {
class IFileDialogs;
struct PartFileEnv;
}
namespace platform {
class IniFile;
class Registry;
} // namespace platform

// The controls whose state the controller sets.
enum class TOrunButton {
    SaveNew,      // "部品保存"
    CalcPrice,    // "価格を確認"
    Print,        // "図面表示"
    DXF,          // "DXF出力"
    Kapa1,        // "追加工カパワン" (with its arrow)
    Kikakugai,    // "特注見積"
    OpenOrder,    // "見積・発注画面を開く"
    ReadParts,    // "部品読込"
    Settei,       // "初期設定"
    ErrOrun,      // "エラーを報告"
    Close,        // both close buttons
    Clear,        // "クリア"
    DebugInput,   // "デバッグ(直接入力）"
    WeightCalc,   // "重量計算"
    DebugPrice,   // "価格計算" of the maintenance tools
    Log,          // "Debug Log"
};

// The two blinking panels around the save and special-estimate buttons.
enum class TOrunPanel { Save, Toku };

// Where a balloon hint points.
enum class TOrunHintTarget { SaveButton, FilePath };

// The nine title fields as the form's edits hold them (the quantity as its
// text).
struct TOrunTitleFields {
    QString UserPartName; // "名称：" 60
    QString UserPartCode; // "図番：" 74, upper case
    QString PartNo;       // "部番：" 4
    QString Quantity;     // "数量：" 5 digits, at most 65535
    QString Company;      // "社名：" 30
    QString Checker;      // "検図：" 10
    QString Designer;     // "設計：" 10
    QString Drafter;      // "製図：" 10
    QString Comment;      // "備考：" 200, no line breaks

    bool operator==(const TOrunTitleFields &) const = default;
};

// The limits of the title edits: the CP932 bytes of the part's fields, the
// quantity's digits.
struct TOrunTitleLimits {
    static constexpr int UserPartName = 60;
    static constexpr int UserPartCode = 74;
    static constexpr int PartNo = 4;
    static constexpr int Quantity = 5;
    static constexpr int Company = 30;
    static constexpr int Checker = 10;
    static constexpr int Designer = 10;
    static constexpr int Drafter = 10;
    static constexpr int Comment = 200;
    static constexpr int MaxQuantity = 65535; // the record holds 16 bits
};

// What the controller tells its form.
class TOrunView : public TDesignView {
public:
    // The hidden calculation browser: the manager's web calls and the login
    // run on it; none when the form has none.
    virtual IBrowserHost *CalcBrowser() = 0;
    // The object the login takes as its browser slot.
    virtual QObject *CalcBrowserObject() = 0;
    virtual void NavigateCalcBrowser(const QString &url) = 0;

    virtual void SetButtonEnabled(TOrunButton button, bool enabled) = 0;
    virtual bool ButtonEnabled(TOrunButton button) const = 0;
    virtual void SetButtonVisible(TOrunButton button, bool visible) = 0;
    virtual void SetPanelColor(TOrunPanel panel, const QColor &color) = 0;

    virtual TOrunTitleFields TitleFields() const = 0;
    virtual void ShowTitleFields(const TOrunTitleFields &fields) = 0;
    // Read-only with the button face colour, or editable on white.
    virtual void SetTitleFieldsEditable(bool editable) = 0;

    virtual QString FilePath() const = 0; // lbFilePath
    virtual void SetFilePath(const QString &path) = 0;
    // The short-code panel and its read-only edit.
    virtual void SetShortCodeVisible(bool visible) = 0;
    virtual void SetShortCode(const QString &code) = 0;
    // The part name of the type information (a hidden label).
    virtual QString PartNameLabel() const = 0;
    virtual void SetPartNameLabel(const QString &name) = 0;
    virtual void ShowHint(TOrunHintTarget target, const QString &text) = 0;
    // The whole form, while a server call runs.
    virtual void SetFormEnabled(bool enabled) = 0;

    // The server log ("Web連携ログ"); the bridge log is the session's.
    virtual ILogSink &ServerLog() = 0;
};

// What the screen asks of the work window.
class TOrunWorkLink : public TDesignWorkLink {
public:
    // A new bracket design tab with the given input parts; true when one
    // opened (the work window refuses one beyond its limit).
    virtual bool OpenPeltForm(const QString &inputParts) = 0;
    // The special-estimate list with a new request for the part.
    virtual void OpenKikakugaiList(const QString &catalogCode, const QString &partName,
                                   const brixo::TOrunParts &part) = 0;
    // The estimate and order screen on a saved part file.
    virtual void OpenEsteOrder(const QString &folder, const QString &fileName) = 0;
    // Whether the screens these open exist in this program.
    virtual bool CanOpenPelt() const = 0;
};

// What the controller works with; the program passes its own, tests fakes.
struct TOrunContext : TDesignContext {
    platform::IniFile *NaviTanIni = nullptr; // NaviTan_Data.ini; none: the data module's
    platform::Registry *MruStore = nullptr;  // recent entries; none: the data module's
    TRemoteSql *Sql = nullptr;               // for the default order database manager
    // The part files' folders and dialogs; unset: the program's.
    std::function<brixo::PartFileEnv()> PartFiles;
    // The open and save dialogs of the program's part files (without
    // PartFiles); none: every dialog counts as cancelled.
    brixo::IFileDialogs *FileDialogs = nullptr;
    // Unset: the status's login on the calculation browser.
    std::function<bool()> Login;
    // A new order database manager for one operation; unset: the real one.
    std::function<std::unique_ptr<IZorDBMan>()> NewDBMan;
    // The drawing programs; none: the handlers make their own.
    IQexDriver *Qex = nullptr;
    // The page handlers' questions; none: the message box.
    IUserPrompt *Prompt = nullptr;
    // The PDF-viewer switch; unset: the program's.
    std::function<bool()> OpenPdfViewer;
};

// The screen's BrixoW.ini section (its FSaveClick key is
// settings::OrunFSaveClick) and the recent files' key below the data
// module's recent-entries store.
inline constexpr const char *kOrunSection = "frmORUN";
inline constexpr const char *kOrunMruSection = "frmOrun.MRUList";

class TOrunController : public TDesignScreenController, public IOrunOwner {
    Q_OBJECT
public:
    static constexpr int kMaxLogLines = 5000;
    static constexpr int kBlinkMs = 1000;
    static constexpr std::uint16_t kFileVersion = 150;
    static inline const QColor kLightBlue{202, 231, 255};
    static inline const QColor kYellow{255, 255, 0};

    // The start texts the opener hands over.
    TOrunController(TOrunContext context, TOrunView &view, TOrunWorkLink &work, const QString &code,
                    const QString &inputParts, const QString &stackPanel, const QString &position,
                    QObject *parent = nullptr);
    ~TOrunController() override;

    // Fields of the screen.
    brixo::TOrunParts CurrentPart;
    brixo::TOrunFILE FileImage; // always one part
    bool FSaveClick = false;
    bool PartLoaded = false;
    bool DebugShown = false;
    QString PendingFilePath;
    bool isOrderCode = false; // IsOrderCode
    bool SkipFirstCheck = false;
    IZorDBMan *ShortCodeManager = nullptr; // while a short code is issued
    brixo::TOrunParts SavedPart;
    // The codes the prices of CurrentPart were got for (by a price, or with
    // the file it was read from or saved to); none: it holds none of its own.
    std::optional<orunprices::TPricedCodes> PricedCodes;
    QString Code;
    QString inputParts; // InputParts
    QString stackPanel; // StackPanel
    QString position;   // Position

    QTimer &Timer1() { return timer1_; }
    TOrunView &View() { return view_; }
    TOrunWorkLink &Work() { return work_; }
    const TOrunContext &Context() const { return ctx_; }

    // Creation and display.
    void FormCreate();
    void FormShow();
    // The page file the tab loads when first shown.
    QString DesignPageFile() const;
    bool ReadPartFile(brixo::TOrunFILE &image, const QString &path);
    void OrunBrowserTitleChange(const QString &title) { BrowserTitleChange(title); }

    // A navigation of the design page; true when it is a bridge address the
    // view cancels.
    bool OrunBrowserBeforeNavigate2(const QString &address) { return BrowserBeforeNavigate2(address); }

    void EnableResultButtons(bool enable);
    void Timer1Timer();
    void ResetPanelColors();
    // The short code panel shows the code, and only while there is one.
    void ShowShortCode(const QString &code);

    void btnSaveNewClick();
    // The short code of CurrentPart from the server; empty when none came.
    QString IssueShortCode();
    // 1 when the row was queued, 0 when not (the reason was shown).
    int QueueOfflineShortCodeRequest(const brixo::TOrunParts &part);
    void WriteWebLog(const QString &text);
    bool IsKapa1Allowed(const QString &orderCode) const;
    void FillDrawingTitle(TQexPrintData &printData);
    void StoreTitleFields(brixo::TOrunParts &part) const;
    void ShowTitleFields(const brixo::TOrunParts &part, bool companyDefault);
    void SetTitleFieldsEditable(bool editable);

    // Whether an order code gets a short code, by the digit setting.
    static bool NeedsShortCode(const QString &orderCode, int naviTanKeta);
    // Whether the part in hand still has the order and catalogue codes of
    // the part last saved or read.
    bool HasSavedCodes() const;
    // Whether the quantity edit may hold the text: up to five digits, at
    // most 65535 (empty is allowed).
    static bool IsQuantityText(const QString &text);
    // The file name proposed for a part saved under the code.
    static QString ProposedFileName(const QString &code, const QString &suffix);

    // Closing: the work window checks Busy and Modified; this never refuses.
    bool FormCloseQuery();
    // "全て" (empty field name) or one field's label ("名称", "図番", ...).
    void pmClear(const QString &item);

    // The recent files of the read button.
    QStringList RecentFiles() const;
    void AddRecentFile(const QString &path);

    // A connected handler for the program's own requests to the page (no
    // screen effects follow them).
    std::unique_ptr<TOrunXML> NewHandler();

    // IFlashOwner
    std::unique_ptr<TFlashXML> CreateHandler() override;

    // IOrunOwner
    QString StartCode() const override { return Code; }
    bool IsOrderCode() const override { return isOrderCode; }
    QString InputParts() const override { return inputParts; }
    QString StackPanel() const override { return stackPanel; }
    QString Position() const override { return position; }
    void BlankDrawWindow() override;

    // Helpers the operations share.
    platform::IniFile *NaviTanIni() const;
    brixo::PartFileEnv PartFiles() const;
    bool Login();
    std::unique_ptr<IZorDBMan> NewDBMan();
    bool OpenPdfViewer() const;
    QString ControlPageUrl() const;
    // Shows a made drawing of the order code: with its associated program by
    // the user's switch, else in the drawing window under that code.
    void OpenDrawing(const QString &file, const QString &orderCode);

signals:
    // The title edits' state changed (tests and the view may follow it).
    void stateChanged();

protected:
    const TDesignContext &DesignContext() const override { return ctx_; }

private:
    // The screen's effects of a page request that its handler ran.
    void applyEffects(TOrunXML &handler, int functionNo);
    void callPelt(const QString &inputParts);
    void resetDesign();
    void saveSteps();
    void configure(TOrunXML &handler);
    int naviTanKeta() const;

    TOrunContext ctx_;
    TOrunView &view_;
    TOrunWorkLink &work_;
    QPointer<TBrixoCustomForm> form_;
    QTimer timer1_;
    bool blinkOn_ = false;
    std::unique_ptr<IQexDriver> ownQex_;
    std::unique_ptr<IUserPrompt> ownPrompt_;

    friend class TOrunScreenXML;
};

// The last parts design screen made; none once it is gone.
TOrunController *LastOrunController();
