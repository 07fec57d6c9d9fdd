/*
 * Drives the standard-code conversion screen. For a single code, convertSingle checks the typed
 * text, converts it with a new converter, opens a parts design screen on the result and records
 * the parsed code in the recent list. A batch begins in startBatch, which opens the chosen CSV
 * file and a new output file, keeps both in batch_ and schedules batchStep through ctx_.Later.
 * Each step converts one line, writes one row and schedules the next step, until the end of the
 * file, STOP or a failure, where endBatch closes the files and reports. alive_ lets scheduled
 * steps notice that the controller is gone.
 */
#include "main/catalogue/STDChgController.h"

#include "main/shell/PopDesignController.h"
#include "platform/AnsiQt.h"
#include "platform/UserInterface.h"
#include "shared/catalogue/BrixoConvert.h"
#include "shared/status/CommData.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CsvCodec.h"
#include "shared/text/MruList.h"
#include "shared/text/NewFileNames.h"

#include <QFileInfo>
#include <QTimer>

namespace {

class TPlainStdConverter : public IStdCodeConverter {
public:
    explicit TPlainStdConverter(const QString &brixodbDir) : conv_(brixodbDir) {}
    TStdConvOutcome Convert(const QString &code) override
    {
        // The converter is cleared before each code, so state left by the previous code cannot
        // reach this outcome.
        conv_.Clear();
        conv_.SetCatalogCode(code);
        TStdConvOutcome out;
        out.Ok = conv_.Convert();
        out.Code = conv_.ConvertedCode;
        out.Parsed = conv_.CodeRec.Code;
        out.Error = conv_.ErrorText;
        return out;
    }

private:
    TBrixoConvert conv_;
};

class TTenStdConverter : public IStdCodeConverter {
public:
    // ShowErrors is off, so failures come back in the item's ErrorText, which becomes the
    // outcome's Error.
    explicit TTenStdConverter(const QString &brixodbDir) : conv_(brixodbDir) { conv_.ShowErrors = false; }
    TStdConvOutcome Convert(const QString &code) override
    {
        conv_.Clear();
        conv_.ClearItems();
        TConvList item;
        item.SourceCode = code;
        item.Mode = QStringLiteral("1");
        // Exactly one item is added, and front() below reads back its result.
        conv_.AddItem(item);
        TStdConvOutcome out;
        out.Ok = conv_.ConvertAll();
        out.Code = conv_.Items.front().ConvertedCode;
        out.Parsed = conv_.CodeRec.Code;
        out.Error = conv_.Items.front().ErrorText;
        return out;
    }

private:
    TBrixoConvertEx conv_;
};

QString stdChgCount(int lines)
{
    // For example, 3 lines gives "3件".
    return QString::number(lines) + QStringLiteral("件");
}

} // namespace

std::unique_ptr<IStdCodeConverter> NewStdCodeConverter(bool tenStd, const QString &brixodbDir)
{
    if (tenStd)
        return std::make_unique<TTenStdConverter>(brixodbDir);
    return std::make_unique<TPlainStdConverter>(brixodbDir);
}

struct TSTDChgController::Batch {
    bool TenStd = false;
    std::unique_ptr<IStdCodeConverter> Converter;
    QFile In;
    QFile Out;
    int Lines = 0;
};

TSTDChgController::TSTDChgController(TSTDChgContext context, TSTDChgView &view, TSTDChgWork &work)
    : ctx_(std::move(context)), view_(view), work_(work), alive_(std::make_shared<bool>(true))
{
    // Unset hooks are filled here, so later calls use them without checking.
    if (!ctx_.NewConverter)
        ctx_.NewConverter = [](bool tenStd) { return NewStdCodeConverter(tenStd); };
    if (!ctx_.Later)
        ctx_.Later = [](std::function<void()> f) { QTimer::singleShot(0, std::move(f)); };
}

TSTDChgController::~TSTDChgController() = default;

platform::Registry *TSTDChgController::mruStore() const
{
    // The context's store wins, then the data module's registry; when neither exists, the store is
    // null.
    return ctx_.MruStore ? ctx_.MruStore : (CommDataM ? CommDataM->MRUListReg.get() : nullptr);
}

QStringList TSTDChgController::RecentEntries() const
{
    return TMruList(mruStore(), MruListKey(QLatin1String(kMruSection)), kMruMax).Items();
}

void TSTDChgController::message(const QString &text, bool error) const
{
    platform::MessageRequest request;
    request.kind = error ? platform::MessageKind::Error : platform::MessageKind::Information;
    request.text = text;
    (ctx_.Ui ? *ctx_.Ui : platform::UserInterface::current()).showMessage(request);
}

void TSTDChgController::FormShow()
{
    // Each showing hides the batch buttons again and resets the toggle that Image4MouseDown flips.
    batchVisible_ = false;
    view_.SetBatchVisible(false);
    view_.SetStopEnabled(false);
    view_.SetCountText(stdChgCount(0));
    view_.SetRecentEntries(RecentEntries());
}

void TSTDChgController::FormActivate()
{
    work_.SetTabCaption(QString::fromUtf8(kCaption));
}

void TSTDChgController::convertSingle(bool tenStd)
{
    // No single conversion runs while a batch is running.
    if (batch_)
        return;
    const TDesignCodeCheck check = CheckDesignCode(view_.TypeText());
    // The checked text is written back even when it is then found empty or refused.
    view_.SetTypeText(check.Code);
    if (check.Outcome == TDesignCodeOutcome::Empty)
        return;
    if (check.Outcome == TDesignCodeOutcome::Refused) {
        message(check.Error, true);
        return;
    }
    const TStdConvOutcome out = ctx_.NewConverter(tenStd)->Convert(check.Code);
    if (!out.Ok) {
        // A failed conversion is shown as information, not as an error.
        message(out.Error, false);
        return;
    }
    work_.OpenOrunForm(out.Code);
    // The recent list records the parsed source code, not the converted one, so choosing the entry
    // again converts it again.
    TMruList(mruStore(), MruListKey(QLatin1String(kMruSection)), kMruMax).Add(out.Parsed);
    view_.SetRecentEntries(RecentEntries());
}

void TSTDChgController::sbtnConvClick()
{
    convertSingle(false);
}

void TSTDChgController::sbtn10StdClick()
{
    convertSingle(true);
}

void TSTDChgController::edtTypeCDEnter()
{
    convertSingle(false);
}

void TSTDChgController::sbtnClearClick()
{
    view_.SetTypeText(QString());
}

void TSTDChgController::RecentEntryChoose(const QString &entry)
{
    view_.SetTypeText(entry);
}

void TSTDChgController::sbtnCloseClick()
{
    if (!batch_)
        work_.CloseTabLater();
}

void TSTDChgController::sbtnOpenRuijiClick()
{
    work_.OpenSimilarSearch();
}

void TSTDChgController::Image4MouseDown(bool shift, bool ctrl, bool alt, bool leftButton)
{
    // The toggle needs all three modifiers together with the left button; any other press is
    // ignored.
    if (!(shift && ctrl && alt && leftButton))
        return;
    batchVisible_ = !batchVisible_;
    view_.SetBatchVisible(batchVisible_);
}

void TSTDChgController::sbtnIkkatuClick()
{
    startBatch(false);
}

void TSTDChgController::sbtnIkkatuSTDClick()
{
    startBatch(true);
}

void TSTDChgController::sbtnStopClick()
{
    // Only a flag is set: batchStep reads it after writing its current row, so that row is still
    // written.
    if (batch_)
        stop_ = true;
}

void TSTDChgController::startBatch(bool tenStd)
{
    if (batch_ || !ctx_.Dialogs)
        return;
    brixo::FileDialogOptions options;
    options.filter = QStringLiteral("csvファイル|*.csv");
    const QString path = ctx_.Dialogs->openFile(options);
    if (path.isEmpty())
        return;
    auto batch = std::make_unique<Batch>();
    batch->TenStd = tenStd;
    batch->In.setFileName(path);
    if (!batch->In.open(QIODevice::ReadOnly)) {
        // batch is still local here, so returning frees it and closes the input.
        message(QStringLiteral("ファイルを開けませんでした：") + path + QStringLiteral("\r\n") + batch->In.errorString(), true);
        return;
    }
    const QFileInfo info(path);
    QString outPath;
    try {
        outPath = brixo::FreeFilePath(info.absolutePath(), QStringLiteral("CNV_") + info.fileName());
    } catch (const std::exception &e) {
        message(ErrorMessageOf(e), true);
        return;
    }
    batch->Out.setFileName(outPath);
    // NewOnly makes the open fail instead of overwriting a file already at that path.
    if (!batch->Out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        message(QStringLiteral("ファイルを作成できませんでした：") + outPath + QStringLiteral("\r\n") +
                    batch->Out.errorString(),
                true);
        return;
    }
    batch->Converter = ctx_.NewConverter(tenStd);
    // batch_ is set only once both files are open, so BatchRunning is true only with open files.
    batch_ = std::move(batch);
    stop_ = false;
    view_.SetBusy(true);
    view_.SetStopEnabled(true);
    view_.SetCountText(stdChgCount(0));
    // The step holds a weak pointer to alive_; after the controller is destroyed, lock fails and
    // the step does nothing instead of using this.
    ctx_.Later([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock())
            batchStep();
    });
}

void TSTDChgController::batchStep()
{
    if (!batch_)
        return;
    Batch &b = *batch_;
    if (b.In.atEnd()) {
        endBatch(QString());
        return;
    }
    QByteArray raw = b.In.readLine();
    // An empty read with an error set counts as a read failure; a blank line still carries its
    // line end and is converted.
    if (raw.isEmpty() && b.In.error() != QFileDevice::NoError) {
        endBatch(QStringLiteral("ファイルを読めませんでした：") + b.In.fileName() + QStringLiteral("\r\n") + b.In.errorString());
        return;
    }
    while (raw.endsWith('\n') || raw.endsWith('\r'))
        raw.chop(1);
    // The stripped bytes are decoded with the platform's ANSI code page.
    const QString line = platform::ansi::toUnicode(raw);
    QStringList fields;
    QString source;
    if (b.TenStd) {
        source = line;
        fields << line;
    } else {
        // Plain mode splits at the first comma and removes quotes from both parts. For example,
        // "K1","AB-12" gives K1 and AB-12; a line without a comma converts an empty source.
        const qsizetype comma = line.indexOf(u',');
        QString first = comma < 0 ? line : line.left(comma);
        source = comma < 0 ? QString() : line.mid(comma + 1);
        first.remove(u'"');
        source.remove(u'"');
        fields << first << source;
    }
    const TStdConvOutcome out = b.Converter->Convert(source);
    // Line breaks in an error become spaces, so each output row stays on one line.
    fields << (out.Ok ? out.Code : QString(out.Error).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    ++b.Lines;
    try {
        const QByteArray row = brixo::csv::WriteRow(fields, b.Lines);
        // A short write is turned into an exception and is caught with any thrown by WriteRow, so
        // both end the batch the same way.
        if (b.Out.write(row) != row.size())
            throw TBrixoError(b.Out.errorString());
    } catch (const std::exception &e) {
        endBatch(QStringLiteral("ファイルに書き込めませんでした：") + b.Out.fileName() + QStringLiteral("\r\n") +
                 ErrorMessageOf(e));
        return;
    }
    view_.SetCountText(stdChgCount(b.Lines));
    // STOP is honoured only after the row is written and the count is shown.
    if (stop_) {
        stop_ = false;
        endBatch(QString());
        return;
    }
    ctx_.Later([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock())
            batchStep();
    });
}

void TSTDChgController::endBatch(const QString &failure)
{
    QString error = failure;
    if (batch_) {
        batch_->In.close();
        // A flush failure is reported only when no earlier failure is pending, so the first error
        // is the one shown.
        if (!batch_->Out.flush() && error.isEmpty())
            error = QStringLiteral("ファイルに書き込めませんでした：") + batch_->Out.fileName() + QStringLiteral("\r\n") +
                    batch_->Out.errorString();
        batch_->Out.close();
        batch_.reset();
    }
    // The screen is reset even when no batch was open.
    stop_ = false;
    view_.SetStopEnabled(false);
    view_.SetBusy(false);
    if (error.isEmpty())
        message(QString::fromUtf8(kDone), false);
    else
        message(error, true);
}
