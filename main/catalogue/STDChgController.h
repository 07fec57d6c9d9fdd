#pragma once
// The standard-code conversion screen "標準部品型式からブリクソ類似商品を検索"
// without its widgets: an old order code typed by the user is converted
// ("型式置換" into a parts design code, "10標準変換" into today's standard
// code) and a parts design screen opens on the result; hidden batch buttons
// convert every line of a CSV file into "CNV_" + its name, one line per turn
// of the event loop so that STOP is heard.
#include "shared/records/FileDialogs.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {
class Registry;
class UserInterface;
} // namespace platform

// One conversion as the screen needs it.
struct TStdConvOutcome {
    bool Ok = false;
    QString Code;   // the converted code
    QString Parsed; // the source code as parsed (upper case)
    QString Error;
};

class IStdCodeConverter {
public:
    virtual ~IStdCodeConverter() = default;
    virtual TStdConvOutcome Convert(const QString &code) = 0;
};

// The program's converters over the catalogue folder (empty: the installed
// one): TBrixoConvert, or (tenStd) TBrixoConvertEx with one item of mode "1"
// and no boxes of its own.
std::unique_ptr<IStdCodeConverter> NewStdCodeConverter(bool tenStd, const QString &brixodbDir = QString());

class TSTDChgView {
public:
    virtual ~TSTDChgView() = default;
    virtual QString TypeText() const = 0;
    virtual void SetTypeText(const QString &text) = 0;
    virtual void SetRecentEntries(const QStringList &entries) = 0;
    // sbtnIkkatu, lbCnt, sbtnStop, sbtn10Std and sbtnIkkatuSTD.
    virtual void SetBatchVisible(bool visible) = 0;
    virtual void SetStopEnabled(bool enabled) = 0;
    virtual void SetCountText(const QString &text) = 0;
    // The screen cannot close while busy.
    virtual void SetBusy(bool busy) = 0;
};

// What the screen asks of the work window.
class TSTDChgWork {
public:
    virtual ~TSTDChgWork() = default;
    virtual void SetTabCaption(const QString &caption) = 0;
    virtual void CloseTabLater() = 0;
    // A new parts design screen on the code, which is no order code.
    virtual void OpenOrunForm(const QString &code) = 0;
    // The navigator and its similar-product window.
    virtual void OpenSimilarSearch() = 0;
};

struct TSTDChgContext {
    platform::UserInterface *Ui = nullptr;  // none: the current one
    platform::Registry *MruStore = nullptr; // none: the data module's
    brixo::IFileDialogs *Dialogs = nullptr;
    // Unset: NewStdCodeConverter.
    std::function<std::unique_ptr<IStdCodeConverter>(bool tenStd)> NewConverter;
    // Runs the callable at a later turn of the event loop; unset: a zero timer.
    std::function<void(std::function<void()>)> Later;
};

class TSTDChgController {
public:
    static constexpr const char *kCaption = "標準部品型式からブリクソ類似商品を検索";
    static constexpr const char *kMruSection = "frmStdChg.MRUList_Conv";
    static constexpr const char *kDone = "おわったよ";
    static constexpr int kMruMax = 8;

    TSTDChgController(TSTDChgContext context, TSTDChgView &view, TSTDChgWork &work);
    ~TSTDChgController();

    void FormShow();
    void FormActivate();
    void sbtnConvClick();
    void sbtn10StdClick();
    // Enter in the edit.
    void edtTypeCDEnter();
    void sbtnClearClick();
    void RecentEntryChoose(const QString &entry);
    void sbtnCloseClick();
    void sbtnOpenRuijiClick();
    void sbtnIkkatuClick();
    void sbtnIkkatuSTDClick();
    void sbtnStopClick();
    // A mouse press on the picture: Shift, Ctrl and Alt with the left button
    // show or hide the batch buttons.
    void Image4MouseDown(bool shift, bool ctrl, bool alt, bool leftButton);

    bool BatchVisible() const { return batchVisible_; }
    bool BatchRunning() const { return bool(batch_); }
    QStringList RecentEntries() const;

private:
    struct Batch;
    void convertSingle(bool tenStd);
    void startBatch(bool tenStd);
    void batchStep();
    void endBatch(const QString &failure);
    void message(const QString &text, bool error) const;
    platform::Registry *mruStore() const;

    TSTDChgContext ctx_;
    TSTDChgView &view_;
    TSTDChgWork &work_;
    bool batchVisible_ = false;
    bool stop_ = false;
    std::unique_ptr<Batch> batch_;
    std::shared_ptr<bool> alive_;
};
