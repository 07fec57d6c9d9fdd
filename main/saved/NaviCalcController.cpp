/*
 * Rules and controller for the saved-parts page that shows a selected part's stock and price text,
 * issues or resets short codes, calculates prices and writes a parts list. The free functions are
 * pure: NaviCalcCommandsOf decides which part commands a row allows, screen splits the marked rows
 * into those kept and those removed, and PartsListCsv builds the CSV bytes. TNaviCalcController
 * builds on TFileMenteController. Selecting a row fills info_ and sets the command buttons. The
 * server commands run in order: confirm, check offline mode, the connection and the login, screen
 * the rows, then call the manager's web operations and list the folder again. Any question, login
 * or server call may close the tab, so Alive() or a QPointer is checked after each, and rows are
 * found again by their file path because the list may be re-sorted meanwhile.
 */
#include "main/saved/NaviCalcController.h"

#include "shared/orders/StokPrice.h"
#include "shared/orders/ZorDBManInterface.h"
#include "shared/pdf/BrixoMakePDF.h"
#include "shared/pdf/MakerContacts.h"
#include "shared/records/BrixoNVF.h"
#include "shared/records/FileDialogs.h"
#include "shared/status/CommData.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/Clock.h"
#include "shared/text/CsvCodec.h"
#include "shared/widgets/BrixoCustomForm.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace navicalc {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

// kAfterBulkPrice fills the stock text of a standard row and any empty price text; kAfterPrice
// fills the price text when no row is selected.
const char *const kAfterBulkPrice = "(「一括価格算出」をすると表示されます)";
const char *const kAfterPrice = "(価格計算をすると表示されます)";
const char *const kRemovedHeading = "■チェックを解除した部品";
const char *const kNoConnection = "インターネットに接続できませんでした。";
const char *const kOffLine =
    "現在「ネット非接続モード」になっていますので、インターネットに接続できません\r\n"
    "設定を解除するには、メンテナンス＞プロフィール設定・初期設定＞初期設定画面より\r\n"
    "□オフライン仕様に設定する（ネット非接続）のチェックを解除します";
const char *const kNotInsideOrIssued =
    "上記の部品は「規格内」の部品ではないか、ナビ短コード発行済みなので、チェックを解除しました";
const char *const kNotInside = "上記の部品は「規格内」の部品ではないので、チェックを解除しました";
const char *const kEnd = "エンド：-----------------------------";
// sbtnResetNaviTanClick refuses an order code longer than this many QString characters.
constexpr int kLongestResettableCode = 74;

// The constants above are UTF-8 char literals, so each use goes through this to become a QString.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Only the exact caption "内" counts as a standard row.
bool isInside(const savedparts::TSavedPartRow &row)
{
    return row.Caption == QStringLiteral("内");
}

QString codeOf(const savedparts::TSavedPartRow &row)
{
    // A row without this column gives an empty code.
    return row.SubItems.value(savedparts::kOrderCode);
}

// Precondition: every index in marked is a valid index into rows. Order is kept. For prices a row
// stays only if it is standard; for short codes, its code must also not start "B1-" or "K1-". For
// example, marked {2,5} where row 5 is "外" gives Kept {2}, Removed {5}, and Text = heading +
// "\r\n" + row 5's code.
TNaviCalcScreening screen(const std::vector<savedparts::TSavedPartRow> &rows, const std::vector<int> &marked,
                          bool shortCodes)
{
    TNaviCalcScreening s;
    s.Text = u8(kRemovedHeading);
    for (const int r : marked) {
        const savedparts::TSavedPartRow &row = rows[std::size_t(r)];
        const QString code = codeOf(row);
        const bool keep = isInside(row) && (!shortCodes || (!code.startsWith(QStringLiteral("B1-")) &&
                                                            !code.startsWith(QStringLiteral("K1-"))));
        if (keep) {
            s.Kept.push_back(r);
        } else {
            s.Removed.push_back(r);
            s.Text += QStringLiteral("\r\n") + code;
        }
    }
    return s;
}

} // namespace navicalc

// "B1-" and "K1-" codes never allow Issue. "外" drops Issue and allows PriceSheet only for "T1-".
// "未" turns off Preview, Dxf, Issue and PriceSheet. "？" turns off Issue and PriceSheet. So code
// "K1-X" with caption "外" gets neither Issue nor PriceSheet.
TNaviCalcCommands NaviCalcCommandsOf(const QString &code, const QString &caption)
{
    TNaviCalcCommands c{true, true, true, code.startsWith(QStringLiteral("B1-")), true};
    if (code.startsWith(QStringLiteral("B1-")) || code.startsWith(QStringLiteral("K1-")))
        c.Issue = false;
    if (caption == QStringLiteral("外")) {
        c.Issue = false;
        c.PriceSheet = code.startsWith(QStringLiteral("T1-")); // its estimate sheet
    } else if (caption == QStringLiteral("未")) {
        c.Preview = c.Dxf = c.Issue = c.PriceSheet = false;
    } else if (caption == QStringLiteral("？")) {
        c.Issue = c.PriceSheet = false;
    }
    return c;
}

void FillSpecialEstimate(const brixo::TOrunParts &part, brixo::TBrixoMitumori &record)
{
    // Cleared first, so every field not set below starts empty.
    record.Clear();
    record.ERKANRI_KEY = part.ERNO.text();
    record.SINACD = part.sinacd.text();
    record.CATALOGCODE = part.catalogcd.text();
    record.SINANM = part.partsname.text();
    for (std::size_t i = 0; i < std::size_t(brixo::kMitumoriRanges); ++i) {
        const brixo::TPriceTier &tier = part.PriceTiers[i];
        brixo::TMitumoriRange &range = record.Ranges[i];
        range.MIN = tier.NUMMIN.get();
        range.MAX = tier.NUMMAX.get();
        range.URI = tier.URI.get();
        range.SIRE = tier.SITANKA.get();
        // The lead time is forced into 16 bits: -5 gives 0 and 70000 gives 65535.
        range.NOKI = quint16(std::clamp<qint32>(tier.NOUKI.get(), 0, 65535));
        range.MEMO = tier.TierMemo.text();
    }
}

TNaviCalcScreening ScreenForShortCodes(const std::vector<savedparts::TSavedPartRow> &rows,
                                       const std::vector<int> &marked)
{
    return navicalc::screen(rows, marked, true);
}

TNaviCalcScreening ScreenForPrices(const std::vector<savedparts::TSavedPartRow> &rows, const std::vector<int> &marked)
{
    return navicalc::screen(rows, marked, false);
}

// One header line, then one line per row in the given order. A missing column writes an empty
// cell.
QByteArray PartsListCsv(const std::vector<savedparts::TSavedPartRow> &rows)
{
    using namespace savedparts;
    QList<QStringList> lines;
    lines << QStringList{QStringLiteral("ノヴァリ商品名"), QStringLiteral("ノヴァリ発注型式"), QStringLiteral("お客様図番"),
                         QStringLiteral("お客様部品名称"), QStringLiteral("更新日時")};
    for (const TSavedPartRow &row : rows)
        lines << QStringList{row.SubItems.value(kPartName), row.SubItems.value(kOrderCode),
                             row.SubItems.value(kUserCode), row.SubItems.value(kUserName),
                             row.SubItems.value(kUpdated)};
    return brixo::csv::WriteRows(lines);
}

// ---------------------------------------------------------------- screen

TNaviCalcController::TNaviCalcController(TNaviCalcContext context, TFileMenteView &baseView, TNaviCalcView &view,
                                         TFileMenteWorkLink &work, QObject *parent)
    : TFileMenteController(std::move(context.Base), baseView, work, 2, parent), view_(view),
      pdfFolder_(context.PdfFolder), offLine_(std::move(context.OffLine)),
      showEstimateSheet_(std::move(context.ShowEstimateSheet))
{
}

void TNaviCalcController::FormCreate()
{
    // Set before the base's FormCreate runs. ClearInfo comes after it, so the commands start from
    // the rows the base has.
    ReportPage = 2;
    TFileMenteController::FormCreate();
    ClearInfo();
}

bool TNaviCalcController::offLine() const
{
    // An injected check wins. Without one, a missing CommDataM counts as online.
    if (offLine_)
        return offLine_();
    return CommDataM && CommDataM->OFFLine;
}

std::vector<savedparts::TSavedPartRow> TNaviCalcController::rows() const
{
    std::vector<savedparts::TSavedPartRow> all;
    // The rows are copied, because the screening functions take a vector.
    for (int r = 0; r < RowCount(); ++r)
        all.push_back(Row(r));
    return all;
}

void TNaviCalcController::ClearInfo()
{
    info_ = {};
    // Part commands are always off here; the list-wide commands are on only while the list has
    // rows.
    for (const TNaviCalcCommand c : {TNaviCalcCommand::Preview, TNaviCalcCommand::Dxf, TNaviCalcCommand::GetNaviTan,
                                     TNaviCalcCommand::ResetNaviTan, TNaviCalcCommand::KakakuPrev})
        view_.SetNaviCommandEnabled(c, false);
    const bool any = RowCount() > 0;
    for (const TNaviCalcCommand c : {TNaviCalcCommand::NaviTan, TNaviCalcCommand::CalcPrice, TNaviCalcCommand::ListExp})
        view_.SetNaviCommandEnabled(c, any);
    showInfo();
}

void TNaviCalcController::showInfo()
{
    view_.ShowInfo(info_);
}

void TNaviCalcController::setPartCommands(const TNaviCalcCommands &c)
{
    view_.SetNaviCommandEnabled(TNaviCalcCommand::Preview, c.Preview);
    view_.SetNaviCommandEnabled(TNaviCalcCommand::Dxf, c.Dxf);
    view_.SetNaviCommandEnabled(TNaviCalcCommand::GetNaviTan, c.Issue);
    view_.SetNaviCommandEnabled(TNaviCalcCommand::ResetNaviTan, c.Reset);
    view_.SetNaviCommandEnabled(TNaviCalcCommand::KakakuPrev, c.PriceSheet);
}

void TNaviCalcController::RowSelected(int row, bool loaded)
{
    using namespace navicalc;
    try {
        if (!Closing)
            PreviewTag = CurrentPart().checkstatus.ch() == '4' ? 100 : 0;
        info_ = {};
        if (!loaded) {
            // A file gone or unreadable leaves no part to act on; a user's
            // own click on its row is told why.
            ClearInfo();
            brixo::TOrunFILE image;
            // During reselect the read is skipped, because the command that reselects has already
            // told of the failure; otherwise ReadPartFresh tells the user.
            if (!reselecting_)
                ReadPartFresh(Row(row).Path(), image);
            return;
        }
        const savedparts::TSavedPartRow &r = Row(row);
        setPartCommands(NaviCalcCommandsOf(codeOf(r), r.Caption));
        const QString stock = r.SubItems.value(savedparts::kStock);
        if (!stock.isEmpty()) {
            // Stock text that cannot be parsed is shown as an error, and the rest of the info is
            // still filled.
            try {
                const brixo::StokPriceView v = brixo::stokPriceView(stock);
                info_.Stok = v.text;
                info_.StokItems = v.items;
                info_.StokSelected = v.selected;
            } catch (const std::exception &e) {
                ShowError(e);
            }
        }
        // A standard row without stock text gets the bulk-price hint.
        if (info_.Stok.isEmpty() && isInside(r))
            info_.Stok = u8(kAfterBulkPrice);
        info_.Sinacd = codeOf(r);
        info_.CatalogCode = r.SubItems.value(savedparts::kCatalogCode);
        info_.SlideKakaku = r.SubItems.value(savedparts::kPriceText);
        if (info_.SlideKakaku.isEmpty())
            info_.SlideKakaku = u8(kAfterBulkPrice);
        const bool any = RowCount() > 0;
        for (const TNaviCalcCommand c :
             {TNaviCalcCommand::NaviTan, TNaviCalcCommand::CalcPrice, TNaviCalcCommand::ListExp})
            view_.SetNaviCommandEnabled(c, any);
        showInfo();
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

void TNaviCalcController::NoRowSelected()
{
    ClearInfo();
    info_.SlideKakaku = QString::fromUtf8(navicalc::kAfterPrice);
    const int current = CurrentRow();
    // The stock hint is added only when the current row is standard.
    if (current >= 0 && navicalc::isInside(Row(current)))
        info_.Stok = QString::fromUtf8(navicalc::kAfterBulkPrice);
    showInfo();
}

void TNaviCalcController::reselect(const QString &path)
{
    // The row may have moved or gone since the path was taken; a missing row or a closed tab does
    // nothing.
    const int row = RowOfPath(path);
    if (!Alive() || row < 0)
        return;
    Selection().setCurrentIndex(Model().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    View().ScrollToRow(row);
    // The command that reselects has told of a file it could not read.
    const QPointer<TNaviCalcController> self(this);
    // The flag is cleared only when the controller survived RunSelectHandler, since the handler
    // may have deleted it.
    reselecting_ = true;
    RunSelectHandler();
    if (self)
        reselecting_ = false;
}

// ------------------------------------------------------------ the part shown

void TNaviCalcController::sbtnPreviewClick()
{
    if (PreviewTag != 0)
        ShowStoredDrawing();
    else
        ShowPartDrawingOrDxf(TDrawingOutput::Drawing);
}

void TNaviCalcController::sbtnDxfClick()
{
    ShowPartDrawingOrDxf(TDrawingOutput::Dxf);
}

// ------------------------------------------------------------- short codes

bool TNaviCalcController::readyForServer(bool login)
{
    using namespace navicalc;
    // Checked in order: offline mode (a warning), the connection (an error, told only if the tab
    // is still alive), then the login only when asked. Alive() follows each step that can wait.
    if (offLine()) {
        Tell(MessageKind::Warning, u8(kOffLine));
        return false;
    }
    if (!CheckInternet()) {
        if (Alive())
            Tell(MessageKind::Error, u8(kNoConnection));
        return false;
    }
    return Alive() && (!login || (Login() && Alive()));
}

void TNaviCalcController::sbntGetNavitanClick()
{
    const int row = RowOfPath(PartPath());
    if (row < 0)
        return;
    // Turned off before the request, so a second click cannot start another.
    view_.SetNaviCommandEnabled(TNaviCalcCommand::GetNaviTan, false);
    RequestShortCodes(row);
}

void TNaviCalcController::sbtnNaviTanClick()
{
    view_.SetNaviCommandEnabled(TNaviCalcCommand::NaviTan, false);
    RequestShortCodes(-1);
    if (Alive())
        view_.SetNaviCommandEnabled(TNaviCalcCommand::NaviTan, RowCount() > 0);
}

void TNaviCalcController::RequestShortCodes(int index)
{
    using namespace navicalc;
    // The rows are kept by their files: the list may be re-sorted while a
    // question or the login waits.
    const int currentRow = CurrentRow() >= 0 ? CurrentRow() : SelectedRow();
    // The current row is taken by its file, so the same part can be reselected at the end.
    const QString current = currentRow >= 0 ? Row(currentRow).Path() : QString();
    const QString path = index >= 0 && index < RowCount() ? Row(index).Path() : QString();
    if (index >= 0) {
        if (path.isEmpty())
            return;
        // NoUpdate makes the row current without changing the selection.
        Selection().setCurrentIndex(Model().index(index, 0), QItemSelectionModel::NoUpdate);
        const savedparts::TSavedPartRow &row = Row(index);
        const QString code = codeOf(row);
        QString refusal;
        if (!isInside(row))
            refusal = QStringLiteral("この部品は、「規格内」で無いため「ナビ短コード」の発行はできません。");
        else if (code.startsWith(QStringLiteral("B1-")))
            refusal = QStringLiteral("この部品は、「ナビ短コード」発行済みです。");
        else if (code.startsWith(QStringLiteral("K1-")))
            refusal = QStringLiteral("この部品は、「カパワン」は「ナビ短コード」を発行できません。");
        // A refused part is told why and reselected; no question is asked.
        if (!refusal.isEmpty()) {
            Tell(MessageKind::Warning, refusal);
            reselect(path);
            return;
        }
        if (Tell(MessageKind::Confirmation,
                 QStringLiteral("この部品の「ナビ短コード」の発行を行います。\r\n「ナビ短コード」の発行は、インターネットに接続"
                                "する必要があります。\r\nよろしいですか？"),
                 MessageButtons::OkCancel) != MessageAnswer::Ok ||
            !readyForServer(true)) {
            reselect(path);
            return;
        }
        // The row is found again after the question and login; a file no longer listed ends the
        // request.
        index = RowOfPath(path);
        if (index < 0)
            return;
    } else {
        // 1. Nothing marked: every standard part without a short code.
        if (MarkedRows().empty())
            for (int r = 0; r < RowCount(); ++r)
                if (isInside(Row(r)) && !codeOf(Row(r)).startsWith(QStringLiteral("B1-")))
                    CheckBoxClicked(r, true);
        if (Tell(MessageKind::Confirmation,
                 QStringLiteral("選択チェックした部品のナビ短コードの発行を行います。\r\nナビ短コードの発行は、インターネットに接続"
                                "する必要があります。\r\nよろしいですか？"),
                 MessageButtons::OkCancel) != MessageAnswer::Ok ||
            !readyForServer(true))
            return;
        // Screening runs after the confirmation, and each removed row is unchecked.
        const TNaviCalcScreening s = ScreenForShortCodes(rows(), MarkedRows());
        for (const int r : s.Removed)
            CheckBoxClicked(r, false);
        if (s.Kept.empty()) {
            Tell(MessageKind::Warning, s.Text + QStringLiteral("\r\n") + u8(kNotInsideOrIssued) +
                                           QStringLiteral("\r\n処理を終了します"));
            return;
        }
        // The question is asked only when some rows were removed; cancelling stops before any
        // server call.
        if (!s.Removed.empty() &&
            Tell(MessageKind::Confirmation,
                 s.Text + QStringLiteral("\r\n") + u8(kNotInsideOrIssued) + QStringLiteral("\r\n処理を続行しますか？"),
                 MessageButtons::OkCancel) != MessageAnswer::Ok)
            return;
    }
    if (!Alive())
        return;
    View().Form().Modified = true;
    const bool ok = IssueShortCodes(index);
    if (!Alive())
        return;
    if (!ok) {
        Tell(MessageKind::Error, QStringLiteral("ナビ短コード発行処理でエラーが発生しました"));
        if (!Alive())
            return;
        // The files written before the failure hold their codes, and a file
        // refused holds another part: the list shows them as they are.
        if (index < 0)
            ListFolder(CurrentFolder());
    }
    // The single row asked for, or the row current before a bulk request.
    reselect(index >= 0 ? path : current);
}

bool TNaviCalcController::IssueShortCodes(int index)
{
    using namespace navicalc;
    const QPointer<TNaviCalcController> self(this);
    std::vector<int> targets;
    // index < 0 sends every marked row, otherwise the one row.
    if (index < 0)
        targets = MarkedRows();
    else
        targets.push_back(index);

    const QString onePath = index >= 0 && index < RowCount() ? Row(index).Path() : QString();
    brixo::TOrunFILERec files;
    QStringList leftOut;
    TWorkStatus *status = Status();
    // Without a status, version 0 is stamped.
    const int version = status ? status->GetSysVersionNo() : 0;
    // Twelve digits: a two-digit year, then month, day, hour, minute and second.
    const QString now = Clock().now().toString(QStringLiteral("yyMMddHHmmss"));
    for (const int r : targets) {
        // A copy, since UpdatePartRow below may change the list.
        const savedparts::TSavedPartRow row = Row(r);
        const QString path = row.Path();
        brixo::TOrunFILE file;
        // A file gone meanwhile, or holding another part than the row the
        // user chose, is left out of the request and named after it.
        QString why;
        if (!ReadPartNow(path, file, why)) {
            leftOut << (why.isEmpty() ? brixo::fileMissingText(QDir::toNativeSeparators(path)) : why);
            continue;
        }
        const savedparts::TSavedPartRow fresh = savedparts::MakePartRow(path, file.Parts.front());
        // The file is checked against the row by order code and catalogue code. When either
        // differs, the row is updated to show the saved part and the file is left out.
        if (codeOf(fresh) != codeOf(row) ||
            fresh.SubItems.value(savedparts::kCatalogCode) != row.SubItems.value(savedparts::kCatalogCode)) {
            leftOut << QStringLiteral("一覧を表示した後に別の部品（") + codeOf(fresh) +
                           QStringLiteral("）が保存されています：") + QDir::toNativeSeparators(path);
            UpdatePartRow(path, r, file);
            continue;
        }
        brixo::TOrunParts &p = file.Parts.front();
        p.UpdatedStamp.setText(now);
        p.SysVersionNo.set(version);
        // Each file keeps its source path, so the manager can write it back.
        file.setSourcePath(path);
        files.push_back(std::move(file));
    }

    bool ok = true;
    if (!files.empty()) {
        // The busy scope, the cursor and the disabled sheet last for the server call.
        const TBrixoBusyScope busy(View().Form());
        const platform::BusyCursor cursor;
        view_.SetSheetEnabled(false);
        QString msg;
        int result = -1;
        try {
            const std::unique_ptr<IZorDBMan> manager = StartDBMan();
            result = manager->NaviTanAtWeb(files, msg);
            // The end line goes to the log only while the controller exists.
            if (self)
                manager->WriteLog(u8(kEnd));
        } catch (const std::exception &e) {
            msg = ErrorMessageOf(e);
        }
        // If the controller was destroyed during the call, it returns without touching any member.
        if (!self)
            return false;
        view_.SetSheetEnabled(true);
        // Any nonzero result is a failure told with the manager's message. On success a bulk
        // request relists the folder, and a single one refreshes only its row, if it is still
        // listed.
        if (result != 0) {
            Tell(MessageKind::Warning, msg);
            ok = false;
        } else if (index < 0) {
            ListFolder(CurrentFolder());
        } else if (const int row = RowOfPath(onePath); row >= 0) {
            UpdatePartRow(onePath, row, files.front());
        }
    }
    // The files left out are told whether or not the request succeeded.
    if (!leftOut.isEmpty() && self)
        Tell(MessageKind::Warning, QStringLiteral("次の部品ファイルにはナビ短コードを発行しませんでした。\r\n") +
                                       leftOut.join(QStringLiteral("\r\n")));
    return ok && self;
}

void TNaviCalcController::sbtnResetNaviTanClick()
{
    using namespace navicalc;
    // The selected part's file as it is now: another tab may have written it
    // since it was selected, and only the short code's own fields change.
    const QString path = PartPath();
    brixo::TOrunFILE image;
    if (path.isEmpty() || !ReadPartFresh(path, image) || !Alive())
        return;
    const brixo::TOrunParts &asked = image.Parts.front();
    const QString shortCode = asked.NaviTanCode.text();
    // Longer codes are refused before any question.
    if (asked.sinacd.text().size() > kLongestResettableCode) {
        Tell(MessageKind::Warning, shortCode + QStringLiteral("\r\nナビ短コードを発行前に戻すことが出来るのは、発行前の発注型式の桁数が"
                                                             "７４桁以内の場合だけです"));
        return;
    }
    if (Tell(MessageKind::Confirmation, shortCode + QStringLiteral("\r\nを発行前のコードに戻します。よろしいですか？"),
             MessageButtons::OkCancel) != MessageAnswer::Ok ||
        !Alive())
        return;
    // Read again: the question may have waited while another tab wrote it.
    if (!ReadPartFresh(path, image) || !Alive())
        return;
    view_.SetSheetEnabled(false);
    brixo::TOrunParts &p = image.Parts.front();
    // Resetting clears the flag to '0', each NBK price tier, and the short code, and stamps the
    // update time; every other field is kept.
    p.NBK_FLG.setCh('0');
    for (brixo::TPriceTier &tier : p.NbkPriceTiers)
        tier = brixo::TPriceTier{};
    p.NaviTanCode.setText(QString());
    p.UpdatedStamp.setText(Clock().now().toString(QStringLiteral("yyMMddHHmmss")));
    // The sheet is re-enabled whatever the result, but the row is reselected only after a
    // successful save.
    const bool saved = SavePartFile(image, path);
    if (!Alive())
        return;
    view_.SetSheetEnabled(true);
    if (saved)
        reselect(path);
}

// ------------------------------------------------------------------ prices

void TNaviCalcController::sbtnCalcPriceClick()
{
    using namespace navicalc;
    view_.SetNaviCommandEnabled(TNaviCalcCommand::CalcPrice, false);
    // Restores the button only while the tab is alive and has rows; every early exit below calls
    // it, except a closed tab.
    const auto enableAgain = [this] {
        if (Alive())
            view_.SetNaviCommandEnabled(TNaviCalcCommand::CalcPrice, RowCount() > 0);
    };
    // With nothing marked, every standard row not yet "済" is checked.
    if (MarkedRows().empty())
        for (int r = 0; r < RowCount(); ++r)
            if (isInside(Row(r)) && Row(r).SubItems.value(savedparts::kPriced) != QStringLiteral("済"))
                CheckBoxClicked(r, true);
    if (Tell(MessageKind::Confirmation,
             QStringLiteral("選択チェックした部品の単価算出を行います。\r\n単価算出は、インターネットに接続する必要があります。"
                            "\r\nよろしいですか？"),
             MessageButtons::OkCancel) != MessageAnswer::Ok ||
        !readyForServer(true))
        return enableAgain();
    // Only standard rows are kept; the removed rows are unchecked.
    const TNaviCalcScreening s = ScreenForPrices(rows(), MarkedRows());
    for (const int r : s.Removed)
        CheckBoxClicked(r, false);
    if (s.Kept.empty()) {
        Tell(MessageKind::Warning, s.Text + QStringLiteral("\r\n") + u8(kNotInside) + QStringLiteral("\r\n処理を終了します"));
        return enableAgain();
    }
    if (!s.Removed.empty() &&
        Tell(MessageKind::Confirmation, s.Text + QStringLiteral("\r\n") + u8(kNotInside) + QStringLiteral("\r\n処理を続行しますか？"),
             MessageButtons::OkCancel) != MessageAnswer::Ok)
        return enableAgain();
    if (!Alive())
        return;
    View().Form().Modified = true;
    const bool ok = CalcCheckedPrices(10);
    if (!Alive())
        return;
    // Also after a failure: the files written before it hold their prices.
    ListFolder(CurrentFolder());
    if (ok)
        Tell(MessageKind::Information, QStringLiteral("一括価格算出が終了しました"));
    else
        Tell(MessageKind::Error, QStringLiteral("一括価格算出でエラーが発生しました"));
    enableAgain();
}

void TNaviCalcController::sbtnKakakuPrevClick()
{
    const QString path = PartPath();
    if (RowOfPath(path) < 0)
        return;
    // The file as it is at the click: another tab may have saved another part
    // under its name since the row was read. A file gone clears the part.
    brixo::TOrunFILE image;
    if (!ReadPartFresh(path, image) || !Alive()) {
        reselect(path);
        return;
    }
    const int row = RowOfPath(path);
    FileImage = std::move(image);
    UpdatePartRow(path, row, FileImage);
    // RowSelected runs on the fresh row, so the commands and info match the file just read.
    RowSelected(row, true);
    const savedparts::TSavedPartRow r = Row(row);
    // The price-sheet rule is checked again on the fresh row, since another part may now be saved
    // there.
    if (!NaviCalcCommandsOf(navicalc::codeOf(r), r.Caption).PriceSheet)
        return;
    view_.SetNaviCommandEnabled(TNaviCalcCommand::KakakuPrev, false);
    // The catalogue code is taken from kCatalogAgain, and the stamp from the row's update time.
    ShowPriceSheet(navicalc::codeOf(r), r.SubItems.value(savedparts::kCatalogAgain), row,
                   RowStamp(r.SubItems.value(savedparts::kUpdated)));
    if (!Alive())
        return;
    // The file now holds the prices: the row is read again.
    reselect(path);
}

bool TNaviCalcController::ShowPriceSheet(const QString &code, const QString &catalogCode, int index,
                                         const QString &stamp)
{
    using namespace navicalc;
    if (index < 0 || index >= RowCount())
        return false;
    // The file, not the row: the login below may wait while the list changes.
    const QString path = Row(index).Path();
    // "T1-" codes show the special estimate from the part already loaded, with no connection or
    // login.
    if (code.startsWith(QStringLiteral("T1-"))) {
        const TBrixoBusyScope busy(View().Form());
        view_.SetSheetEnabled(false);
        const bool shown = ShowSpecialEstimateSheet();
        if (Alive())
            view_.SetSheetEnabled(true);
        return shown;
    }
    if (!CheckInternet()) {
        if (Alive())
            Tell(MessageKind::Error, u8(kNoConnection) +
                                         QStringLiteral("\r\nこの機能をご利用になるには、インターネットに接続する必要があります。"));
        return false;
    }
    if (!Alive() || !Login() || !Alive())
        return false;
    const TBrixoBusyScope busy(View().Form());
    view_.SetSheetEnabled(false);
    QString msg;
    const int result = MakePriceSheet(code, catalogCode, msg, path, stamp);
    if (!Alive())
        return false;
    view_.SetSheetEnabled(true);
    // A failure with an empty message has been told elsewhere or not at all; only a nonempty
    // message is shown here.
    if (result != 0 && !msg.isEmpty())
        Tell(MessageKind::Warning, msg);
    return result == 0;
}

int TNaviCalcController::MakePriceSheet(const QString &code, const QString &catalogCode, QString &msg,
                                        const QString &path, const QString &stamp)
{
    using namespace navicalc;
    msg.clear();
    // An empty catalogue code fails with -1 and makes no server call.
    if (catalogCode.isEmpty())
        return -1;
    const QPointer<TNaviCalcController> self(this);
    // A one-part request holding only the code, the catalogue code, the stamp and the source path.
    brixo::TOrunFILERec files(1);
    brixo::TOrunFILE &file = files.front();
    file.PartCount.set(1);
    file.Parts.resize(1);
    file.setSourcePath(path);
    brixo::TOrunParts &asked = file.Parts.front();
    asked.sinacd.setText(code);
    asked.catalogcd.setText(catalogCode);
    asked.UpdatedStamp.setText(stamp);

    const platform::BusyCursor cursor;
    int result = -1;
    try {
        const std::unique_ptr<IZorDBMan> manager = StartDBMan();
        if (manager->CalcPriceAtWeb(1, files, msg) == 0 && self) {
            brixo::TMakePdfContext pdf;
            // With no folder given, the sheet goes to "pdfs" under UserFolder().
            pdf.PdfFolder = pdfFolder_.isEmpty() ? UserFolder() + QStringLiteral("/pdfs") : pdfFolder_;
            pdf.ProgramFolder = ProgramFolder();
            TWorkStatus *status = Status();
            pdf.SysVersionNo = status ? status->GetSysVersionNo() : 0;
            pdf.Clock = &Clock();
            pdf.OpenDocument = Context().OpenDocument;
            brixo::TKakakuPDF sheet(files.front().Parts.front(), pdf);
            sheet.PriceRemark = manager->PriceRemark();
            sheet.EstimateMessage = manager->EstimateMessage();
            // A sheet that was not written or did not show has been told; the
            // prices still go into the file.
            const bool shown = sheet.Build();
            // The result is 0 only when the price calculation, FileUpdate and the sheet all
            // succeed.
            if (self && manager->FileUpdate(files, msg) == 0 && shown)
                result = 0;
        }
        if (self)
            manager->WriteLog(u8(kEnd));
    } catch (const std::exception &e) {
        msg = ErrorMessageOf(e);
        result = -1;
    }
    return result;
}

bool TNaviCalcController::FillSpecialEstimate(brixo::TBrixoMitumori &record) const
{
    ::FillSpecialEstimate(CurrentPart(), record);
    // The record is always filled from CurrentPart(), so this always returns true.
    return true;
}

bool TNaviCalcController::ShowSpecialEstimateSheet()
{
    brixo::TBrixoMitumori record;
    FillSpecialEstimate(record);
    TWorkStatus *status = Status();
    // Without a status, a default profile and version 0 are used.
    const TProfileBlock customer = status ? status->UserInfo.ProfileBlock : TProfileBlock();
    QString error;
    // Without a callback no sheet shows, and nothing is told.
    const bool shown = showEstimateSheet_ &&
                       showEstimateSheet_(record, customer, QString::fromUtf8(contacts::kEstimateValidityText),
                                          status ? status->GetSysVersionNo() : 0, &error);
    if (!shown && !error.isEmpty() && Alive())
        Tell(platform::MessageKind::Error, error);
    return shown;
}

// ------------------------------------------------------------- parts list

void TNaviCalcController::sbtnListExpClick()
{
    // Nothing happens with an empty list or with no dialogs.
    if (RowCount() == 0 || !Context().Dialogs)
        return;
    // With nothing marked, sbtnSelAllClick runs before the dialog.
    if (MarkedRows().empty())
        sbtnSelAllClick();
    brixo::FileDialogOptions options;
    options.filter = QStringLiteral("(カンマ区切)CSVファイル|*.CSV|すべてのファイル|*.*");
    options.defaultSuffix = QStringLiteral("CSV");
    options.proposedName = QStringLiteral("部品リスト.CSV");
    options.startDir = CurrentFolder();
    const QString fileName = Context().Dialogs->saveFile(options);
    if (fileName.isEmpty() || !Alive())
        return;
    View().Form().Modified = true;
    WritePartsListCsv(fileName);
}

void TNaviCalcController::WritePartsListCsv(const QString &fileName)
{
    std::vector<savedparts::TSavedPartRow> marked;
    // The marked rows are copied before writing, and their count is what the message reports.
    for (const int r : MarkedRows())
        marked.push_back(Row(r));
    try {
        {
            const platform::BusyCursor cursor;
            // Written beside and renamed over: a failure leaves the old file.
            brixo::writeFileSafely(fileName, PartsListCsv(marked));
        }
        // The count is told only after the file was written; an exception is shown instead.
        Tell(platform::MessageKind::Information, QString::number(marked.size()) + QStringLiteral("件を出力しました。"));
    } catch (const std::exception &e) {
        ShowError(e);
    }
}
