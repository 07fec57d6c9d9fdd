#pragma once
// The saved order-code check "B1・K1型式内容確認" without its widgets: up to
// five short ("B1-") or add-on machining ("K1-") codes are looked up on the
// maker's server, their full codes checked by the drawing programs, and a
// found code priced, drawn, written as DXF or saved as a part file. The form
// shows the rows it is told and forwards its clicks with the row's index.
#include "main/orders/B1K1CheckRules.h"
#include "main/orders/OrderScreenContext.h"
#include "platform/ProgramStarter.h"
#include "platform/UserInterface.h"
#include "shared/drawing/QexDriver.h"
#include "shared/drawing/QexJobs.h"
#include "shared/records/OrunParts.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class IBrowserHost;
class IZorDBMan;
class TBrixoCustomForm;
class TClock;
class TRemoteSql;
class TWorkStatus;

// How a row's result reads: red for errors, green while it is looked up,
// blue when found and within the standard.
enum class TB1K1Tone { Plain, Error, Busy, Done };

// One of the five rows.
struct TB1K1Row {
    QString Code;   // edtSinacdN
    QString Name;   // edtSinaNameN
    QString Result; // edtResultN
    TB1K1Tone Tone = TB1K1Tone::Plain;
    QString ShortForm; // edtCatalogCodeN
    QString FullCode;  // lbCatalogCodeN
    bool CheckEnabled = false;
    // Price, drawing, DXF and save: only after a check that passed.
    bool ActionsEnabled = false;
    brixo::TOrunFILE File; // its one part: the found code
};

class TB1K1CheckView {
public:
    virtual ~TB1K1CheckView() = default;
    virtual TBrixoCustomForm &Form() = 0;
    // The row's controls as the row stands (its code edit only when it
    // differs, so that editing is not disturbed).
    virtual void ShowRow(int index, const TB1K1Row &row) = 0;
    virtual void SetIkkatuEnabled(bool enabled) = 0;
    virtual void FocusCode(int index) = 0;
    virtual QString ClipboardText() const = 0;
    // The hidden browser the price manager is bound to.
    virtual IBrowserHost *Browser() = 0;
};

class TB1K1CheckWorkLink {
public:
    virtual ~TB1K1CheckWorkLink() = default;
    virtual void SetTabCaption(const QString &caption) = 0;
    virtual void CloseTabLater() = 0;
};

struct TB1K1CheckContext : TOrderScreenContext {
    QString PdfFolder; // empty: the per-user "pdfs"
    // The check of a full code; unset: the program's drawing programs.
    std::function<std::unique_ptr<IQexDriver>()> NewCheckDriver;
    // The drawing and DXF jobs; unset: the program's drawing programs with
    // PartFiles' folders and dialogs.
    std::function<brixo::TDrawingJobContext()> DrawingJobs;
    // A price manager for one job; unset: the real one over Sql.
    std::function<std::unique_ptr<IZorDBMan>()> NewDBMan;
    // The part files' folders and save dialog; unset: the status's folders
    // and no dialogs.
    std::function<brixo::PartFileEnv()> PartFiles;
    // "図面表示方法切替"; unset: the data module's question.
    std::function<void()> AskPdfViewer;
    int TimerIntervalMs = 1000; // the progress dots
};

class TB1K1CheckController : public QObject {
    Q_OBJECT
public:
    TB1K1CheckController(TB1K1CheckContext context, TB1K1CheckView &view, TB1K1CheckWorkLink &work);
    ~TB1K1CheckController() override;

    bool Working = false;
    bool Closing = false;
    int CheckingRow = -1;

    const TB1K1Row &Row(int index) const { return rows_.at(std::size_t(index)); }
    const QTimer &ProgressTimer() const { return timer_; }

    void FormCreate();
    void FormShow();
    void FormActivate();
    void CloseRequested();

    void CodeChanged(int index, const QString &text);
    void btnClearClick(bool byUser = true);
    void sbtnPasteClick();
    void btnCheckClick(int index);
    void sbtnIkkatuClick();
    void btnKakakuClick(int index);
    void btnZumenClick(int index, bool asDxf);
    void btnSaveClick(int index);
    void lbChageDispClick();
    void sbtnErrOrunClick();
    void sbtnCloseClick();
    void TimerTick();

private:
    void ClearRow(int index, bool withCode);
    void checkRow(int index, const QString &code);
    // A price, drawing or DXF job of a row: not while another runs or the
    // form closes; the row's buttons off meanwhile.
    void runRowAction(int index, const std::function<void(TB1K1Row &)> &action);
    // The row's part from the server; false when the code is not found.
    bool lookupCode(int index, const QString &code, b1k1check::TShortCodeRow &found);
    void show(int index);
    void showAll();
    void updateCheckButtons();
    std::unique_ptr<IZorDBMan> newDBMan() const;
    brixo::PartFileEnv partFiles() const;
    QString pdfFolder() const;

    TB1K1CheckContext ctx_;
    TOrderScreenSeams seams_;
    TB1K1CheckView &view_;
    TB1K1CheckWorkLink &work_;
    QPointer<TBrixoCustomForm> form_;
    std::array<TB1K1Row, b1k1check::kRowCount> rows_;
    QTimer timer_;
};
