#pragma once
// The operations of the parts design screen on the part in hand: the price
// sheet, the drawing view, the DXF file, the add-on machining manager, the
// special-estimate request, the estimate and order screen, reading a saved
// part back into the page, the error report, the settings and the hidden
// maintenance tools. They work on the screen's controller through its public
// interface; what they need of the view beyond the controller's view is
// TOrunOperationsView. Operations whose screen or program this build does not
// have say so through Offered, and the view hides their buttons.
#include "main/design/OrunController.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
class IniFile;
}

// What the price window is opened with.
struct TPriceWindowRequest {
    QString Code;         // the order code
    QString InternalCode; // the second code handed to the server: the same order code
    // The materials of the code's type, for the all-materials and the
    // per-material runs; none for the code alone.
    std::optional<QStringList> Materials;
    bool PerMaterialMode = false;
};

// What the operations ask of the screen's view beyond the controller's view.
class TOrunOperationsView {
public:
    virtual ~TOrunOperationsView() = default;

    // A one-line input box; nothing when it was cancelled.
    virtual std::optional<QString> InputBox(const QString &caption, const QString &prompt) = 0;

    // The maintenance tabs ("ログ", "Web連携ログ" and the page sheet) shown
    // or hidden (the tools' buttons go through the controller's view).
    virtual void ShowMaintenanceTabs(bool shown) = 0;

    // The price window, modal; HasPriceWindow false when the program has none.
    virtual bool HasPriceWindow() const = 0;
    virtual void ShowPriceWindow(const TPriceWindowRequest &request) = 0;

    // The log viewer, modal, with the lines of the server log ("Web連携ログ").
    virtual bool HasLogViewer() const = 0;
    virtual void ShowLogViewer() = 0;

    // The settings form on a page, modal; true when it asks for the program
    // to close. HasSettingsForm false when the program has none.
    virtual bool HasSettingsForm() const = 0;
    virtual bool ShowSettingsForm(int page) = 0;
    // Closes the top window, and with it the program.
    virtual void CloseTopWindow() = 0;

    // The top window's member registration.
    virtual void OpenMemberRegistration() = 0;

    // Whether the work window has the special-estimate list and the estimate
    // and order screen.
    virtual bool CanOpenKikakugaiList() const = 0;
    virtual bool CanOpenEsteOrder() const = 0;
};

// What the operations work with beyond the controller's context.
struct TOrunOperationsContext {
    // Starts a program by its path with an argument list; unset: the
    // system's (never through a shell, never elevated).
    std::function<platform::StartResult(const QString &program, const QStringList &arguments)> StartProgram;
    // What the add-on machining manager is told this program is; 0: this
    // process's id.
    qint64 WindowId = 0;
    // Where price sheets are written; empty: "pdfs" in the per-user folder.
    QString PdfFolder;
    // Control.ini, which lists the maintenance customers; none: the data
    // module's.
    platform::IniFile *ControlIni = nullptr;
    // The choice of how drawings are shown; unset: the data module's question.
    std::function<void()> AskPdfViewer;
    // The wait for the control page before a price.
    int ControlPageWaitMs = 1000;
};

class TOrunOperations {
public:
    enum class PriceCalcItem {
        CodeAlone,    // "価格計算（本体＋OPT＋FREE = 合計）"
        AllMaterials, // "全材質で価格計算（本体＋OPT＋FREE = 合計）"
        PerMaterial,  // "材質別１個単価"
    };

    TOrunOperations(TOrunController &screen, TOrunOperationsView &view, TOrunOperationsContext context = {});

    // Whether the button's operation can run in this program; false for the
    // buttons whose screen, window or program is missing. The view shows a
    // button only while it is offered and the controller shows it.
    bool Offered(TOrunButton button) const;

    // "価格を確認"
    void btnCalcPriceClick();
    // 1 when the price sheet was made.
    int KakakuSho(const QString &code);
    // 0 when the code was priced and its sheet built, -1 otherwise (msg: why).
    int CalcAndDispKakaku(const QString &code, QString &msg);
    // "図面表示"
    void btnPrintClick();
    // "DXF出力"
    void btnDXFClick();
    // "追加工カパワン"
    void btnKapa1Click();
    // "特注見積"
    void btnKikakugaiClick();
    // "見積・発注画面を開く"
    void btnOpenOrderClick();
    // "部品読込", and a file of its recent-file list.
    void sbtnReadPartsClick();
    void ReadRecentFile(const QString &path);
    // "エラーを報告"
    void sbtnErrOrunClick();
    // "初期設定"
    void sbtnSetteiClick();
    // "切替"
    void lbChageDispClick();
    // A double click on "図面情報：".
    void Label5DblClick();

    // The maintenance tools: a left click with Shift, Alt and Ctrl on the
    // input panel by a maintenance customer toggles them.
    void plInputMouseDown(bool leftButton, Qt::KeyboardModifiers modifiers);
    // Whether the page tabs may change.
    bool PageControlChanging() const;
    void btnDebugInputClick();
    void sbtnWeightCalcClick();
    void popCalcPrice(PriceCalcItem item);
    void sbtnLogClick();
    void btnClearMemoClick();

    // Whether the logged-in user's customer code is one of the maintenance
    // customers.
    bool IsMaintenanceCustomer() const;

private:
    TOrunController &screen() const { return *screen_; }
    bool alive() const { return screen_ && screen_->Alive(); }
    platform::MessageAnswer tell(platform::MessageKind kind, const QString &text,
                                 platform::MessageButtons buttons = platform::MessageButtons::Ok) const;
    void showError(const std::exception &e) const;
    QString brixodbDir() const;
    // Asks the page for its part data into part; true when the whole answer
    // came (part is left as it was otherwise).
    bool partsInfo(brixo::TOrunParts &part, const QString &typeId) const;
    // The DXF of the part in hand, made by the handler and saved where the
    // user chooses.
    void makeDxf();

    QPointer<TOrunController> screen_;
    TOrunOperationsView &view_;
    TOrunOperationsContext ctx_;
};
