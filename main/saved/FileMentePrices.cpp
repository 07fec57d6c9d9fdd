// The saved-parts screens' batch price call: the marked rows' files, read at
// the click, priced on the maker's server, the prices written back into the
// files that still hold the parts priced.
#include "main/saved/FileMenteController.h"

#include "shared/orders/ZorDBManInterface.h"
#include "shared/status/WorkStatus.h"
#include "shared/widgets/BrixoCustomForm.h"

std::unique_ptr<IZorDBMan> TFileMenteController::NewDBMan() const
{
    if (ctx_.NewDBMan)
        return ctx_.NewDBMan();
    TZorDBManContext context;
    TWorkStatus *status = Status();
    context.Sql = status ? status->context().Sql : nullptr;
    context.Clock = &Clock();
    context.User = status ? &status->UserInfo : nullptr;
    context.PartFiles = PartFiles();
    return NewZorDBMan(context);
}

std::unique_ptr<IZorDBMan> TFileMenteController::StartDBMan() const
{
    std::unique_ptr<IZorDBMan> manager = NewDBMan();
    manager->BindBrowser(view_.Browser());
    manager->SetLogMemo(nullptr);
    manager->WriteLog(QStringLiteral("スタート：-----------------------------"));
    return manager;
}

QString TFileMenteController::RowStamp(const QString &updated)
{
    QString digits = updated;
    digits.remove(u' ').remove(u'/').remove(u':');
    return digits.mid(2, 12);
}

brixo::TOrunFILERec TFileMenteController::CheckedPriceEntries(const QStringList &paths, QStringList &unread)
{
    TWorkStatus *status = Status();
    const int version = status ? status->GetSysVersionNo() : 0;
    brixo::TOrunFILERec files;
    for (const QString &path : paths) {
        brixo::TOrunFILE image;
        QString why;
        if (!ReadPartNow(path, image, why)) {
            unread << why;
            continue;
        }
        if (const int row = RowOfPath(path); row >= 0)
            UpdatePartRow(path, row, image);
        // The texts its row now shows: the part goes out as the row shows it.
        const savedparts::TSavedPartRow r = savedparts::MakePartRow(path, image.Parts.front());
        brixo::TOrunFILE file;
        file.PartCount.set(1);
        file.Parts.resize(1);
        file.setSourcePath(path);
        brixo::TOrunParts &p = file.Parts.front();
        p.SysVersionNo.set(version);
        p.sinacd.setText(r.SubItems.value(savedparts::kOrderCode));
        // A short-coded part goes out as one, as from the design screen.
        p.NaviTanCode.setText(r.SubItems.value(savedparts::kShortCode));
        p.catalogcd.setText(r.SubItems.value(savedparts::kCatalogAgain));
        // The registration day is the part's: the server reads it from the
        // update stamp.
        const QString stamp = RowStamp(r.SubItems.value(savedparts::kUpdated));
        p.CreatedStamp.setText(stamp);
        p.UpdatedStamp.setText(stamp);
        files.push_back(std::move(file));
    }
    return files;
}

bool TFileMenteController::CalcCheckedPrices(int mode)
{
    const QPointer<TFileMenteController> self(this);
    const TBrixoBusyScope busy(view_.Form());
    const platform::BusyCursor cursor;
    view_.SetFormEnabled(false);
    bool ok = false;
    try {
        QStringList unread;
        brixo::TOrunFILERec files = CheckedPriceEntries(MarkedPaths(), unread);
        // One warning for every file that got no prices, whatever the step.
        QStringList told;
        if (!unread.isEmpty())
            told << QStringLiteral("次の部品ファイルは読み込めないため、価格を算出しませんでした。\r\n") +
                        unread.join(QStringLiteral("\r\n"));
        if (!files.empty()) {
            const std::unique_ptr<IZorDBMan> manager = StartDBMan();
            QString msg;
            const int result = manager->CalcPriceAtWeb(mode, files, msg);
            if (!self)
                return false;
            if (result != 0 && !msg.isEmpty())
                told << msg;
            ok = result == 0 && unread.isEmpty();
            manager->WriteLog(QStringLiteral("エンド：-----------------------------"));
        }
        if (!told.isEmpty())
            Tell(platform::MessageKind::Warning, told.join(QStringLiteral("\r\n\r\n")));
    } catch (const std::exception &e) {
        if (self)
            ShowError(e);
    }
    if (self)
        view_.SetFormEnabled(true);
    return ok;
}
