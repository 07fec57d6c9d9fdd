/*
 * Runs the estimate and order page of the saved-parts list. It builds order lines from marked
 * saved rows and lets the grid edit them. The checked lines are then sent to the server for a web
 * estimate (mode 2, then a PDF), sent to the ZOR cart (mode 20), or printed as a FAX order sheet.
 * lines_ is the shared state, and every change to it ends in showLines so that the grid, the count
 * and the form's Modified flag follow it. Server work goes through SendOrderList, which validates
 * and checks the offline switch, the internet and the login before calling sendToServer; after
 * each wait the code checks Alive() before telling the user anything.
 */
#include "main/orders/EsteOrderController.h"

#include "main/orders/UnitOrderRep.h"
#include "shared/pdf/BrixoMakePDF.h"
#include "shared/status/CommData.h"
#include "shared/status/ScreenContext.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/Clock.h"
#include "shared/widgets/BrixoCustomForm.h"

#include <QPointer>

using esteorder::TEsteOrderLine;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

namespace esteordertexts {

const QString kEmptyList = QStringLiteral("発注リストが空です。部品を追加してください。");
const QString kNothingToDelete = QStringLiteral("削除する部品を選択チェックしてください");
const QString kSpecialParts =
    QStringLiteral("特注部品（T1-****）の見積書は作成できません。選択を解除しました。");
const QString kNoInternet = QStringLiteral("インターネットに接続できませんでした。");
const QString kEstimateFailed = QStringLiteral("見積書発行処理でエラーが発生しました");
const QString kCartNote = QStringLiteral(
    "＊＊ブリクソ(CD版)の仕様変更のお知らせ＊＊\r\n「お客様注文番号」は、\r\n【ショッピングカート】には引き継がれませんので、"
    "\r\nZORの注文画面にて直接入力してください。");
const QString kCartFailed = QStringLiteral("ZORの注文カートへ投入処理でエラーが発生しました");
const QString kCartDone = QStringLiteral("ZORの注文カートへ投入処理が終了しました");
const QString kNotSingleByte = QStringLiteral("お客様注文番号に全角文字が含まれています。（半角英数・ｶﾅのみ）");
const QString kBadQuantity = QStringLiteral("数量が空か大きすぎます。（数量：1～99999）");
const QString kOffline = QStringLiteral(
    "現在「ネット非接続モード」になっていますので、インターネットに接続できません\r\n設定を解除するには、メンテナンス＞"
    "プロフィール設定・初期設定＞初期設定画面より\r\n□オフライン仕様に設定する（ネット非接続）のチェックを解除します");
const QString kCartConfirm = QStringLiteral(
    "選択チェックした部品をZORのショッピングカートへ投入します。\r\nこの操作で注文はされません。インターネットに接続する"
    "必要があります。\r\nよろしいですか？");
const QString kEcMember = QStringLiteral("ECサービスメンバーの方は、ご利用頂けません。");
const QString kNoZorId = QStringLiteral("ZORメンバーの情報が不正です。ZORへ再ログインしてください");
const QString kLogStart = QStringLiteral("スタート：-----------------------------");
const QString kLogEnd = QStringLiteral("エンド：-----------------------------");

// Lines whose order code starts with "T1-" are special orders; the estimate takes them out of the
// selection.
bool isSpecial(const TEsteOrderLine &line)
{
    return line.Code.startsWith(QLatin1String("T1-"));
}

int checkedCount(const std::vector<TEsteOrderLine> &lines)
{
    int n = 0;
    for (const TEsteOrderLine &line : lines)
        n += line.Checked ? 1 : 0;
    return n;
}

// The order sheet enabled again, however the job ends.
class SheetDisabled {
public:
    // The sheet is disabled on construction and enabled again in the destructor, so every return
    // path of SendOrderList, early errors included, leaves it enabled.
    explicit SheetDisabled(TEsteOrderView &view) : view_(view) { view_.SetOrderSheetEnabled(false); }
    ~SheetDisabled() { view_.SetOrderSheetEnabled(true); }
    SheetDisabled(const SheetDisabled &) = delete;
    SheetDisabled &operator=(const SheetDisabled &) = delete;

private:
    TEsteOrderView &view_;
};

} // namespace esteordertexts

TEsteOrderController::TEsteOrderController(TEsteOrderContext context, TFileMenteView &baseView, TEsteOrderView &view,
                                           TFileMenteWorkLink &work, QObject *parent)
    : TFileMenteController(context, baseView, work, 3, parent), view_(view), newDBMan_(std::move(context.NewDBMan)),
      sql_(context.Sql), offline_(std::move(context.Offline)), pdfFolder_(std::move(context.PdfFolder))
{
}

void TEsteOrderController::FormCreate()
{
    // ReportPage is set before the base FormCreate runs, so the base sees it; the list then starts
    // empty, and showLines clears Modified.
    ReportPage = 3;
    TFileMenteController::FormCreate();
    lines_.clear();
    showLines();
}

void TEsteOrderController::SheetEntered()
{
    // With no lines, focus goes to the saved-parts list; otherwise it goes to the first line's
    // customer order number cell.
    if (lines_.empty())
        View().FocusList();
    else
        view_.FocusOrderCell(0, esteorder::kChuNoColumn);
}

void TEsteOrderController::showLines()
{
    view_.ShowOrderLines(lines_);
    view_.SetOrderCount(QString::number(lines_.size()) + QStringLiteral("点"));
    // Modified follows whether the list has lines, so an emptied list counts as unchanged.
    View().Form().Modified = !lines_.empty();
}

const TNowUserInfo &TEsteOrderController::user() const
{
    // Without a work status a static empty user info is returned, so callers can always read
    // fields through the reference.
    static const TNowUserInfo none;
    const TWorkStatus *status = Status();
    return status ? status->UserInfo : none;
}

// ------------------------------------------------------------------- lines

void TEsteOrderController::sbtnCheckSelClick()
{
    // When nothing is marked, every row is selected first, so the button adds the whole list.
    if (MarkedRows().empty())
        sbtnSelAllClick();
    for (const int row : MarkedRows()) {
        const savedparts::TSavedPartRow &part = Row(row);
        const QString code = part.SubItems.value(savedparts::kOrderCode);
        // Only rows captioned "内" or with a T1- order code are taken, and other rows are skipped
        // without a message. Lines are appended, so pressing the button twice adds the same part
        // twice.
        if (part.Caption != QStringLiteral("内") && !code.startsWith(QLatin1String("T1-")))
            continue;
        TEsteOrderLine line;
        line.Code = code;
        line.Catalog = part.SubItems.value(savedparts::kCatalogCode);
        const QString stok = part.SubItems.value(savedparts::kStock);
        // The stock class comes from the row's own stock column; the catalog code's material is
        // looked up only when that column is empty.
        line.Offered = esteorder::StockClassOf(stok, stok.isEmpty() ? ReadMaterialNames(line.Catalog).StockClass
                                                                    : QString());
        lines_.push_back(line);
    }
    showLines();
    // Focus goes to the last line's order number cell, which is an existing line when nothing new
    // was added.
    if (!lines_.empty())
        view_.FocusOrderCell(int(lines_.size()) - 1, esteorder::kChuNoColumn);
}

void TEsteOrderController::sbtnSellAll2Click()
{
    if (lines_.empty())
        return;
    // The toggle follows the first line: if it is checked, all lines become unchecked; otherwise
    // all become checked, whatever the other lines were.
    const bool checked = !lines_.front().Checked;
    for (TEsteOrderLine &line : lines_)
        line.Checked = checked;
    showLines();
}

void TEsteOrderController::sbtnOrderDeleteClick()
{
    if (esteordertexts::checkedCount(lines_) == 0) {
        Tell(MessageKind::Warning, esteordertexts::kNothingToDelete);
        return;
    }
    std::erase_if(lines_, [](const TEsteOrderLine &line) { return line.Checked; });
    showLines();
    View().FocusList();
}

void TEsteOrderController::SetLineChecked(int row, bool checked)
{
    // An out-of-range row is ignored without a message.
    if (row >= 0 && row < int(lines_.size()))
        lines_[std::size_t(row)].Checked = checked;
}

void TEsteOrderController::SetLineText(int row, int column, const QString &text)
{
    if (row < 0 || row >= int(lines_.size()))
        return;
    TEsteOrderLine &line = lines_[std::size_t(row)];
    switch (column) {
    case esteorder::kChuNoColumn:
        line.ChuNo = text;
        break;
    case esteorder::kQuantityColumn:
        line.Quantity = text;
        break;
    case esteorder::kStockColumn:
        line.Stock = text;
        break;
    default:
        break; // the code and the hidden columns are the program's
    }
}

QStringList TEsteOrderController::StockChoices(int row) const
{
    // The first choice is a single blank so the stock can be cleared; the line's offered class is
    // added only when it has one.
    QStringList choices{QStringLiteral(" ")};
    if (row >= 0 && row < int(lines_.size()) && !lines_[std::size_t(row)].Offered.isEmpty())
        choices << lines_[std::size_t(row)].Offered;
    return choices;
}

bool TEsteOrderController::GridKey(int key, Qt::KeyboardModifiers modifiers, int row, int column)
{
    // GridKeyMove picks the target cell; false tells the caller that the key was not used here.
    const auto to = esteorder::GridKeyMove(key, modifiers, {row, column}, int(lines_.size()));
    if (!to)
        return false;
    view_.FocusOrderCell(to->Row, to->Column);
    return true;
}

bool TEsteOrderController::checkAllWhenNoneChecked()
{
    // Returns true only when it checked everything because no line was checked.
    if (esteordertexts::checkedCount(lines_) > 0)
        return false;
    for (TEsteOrderLine &line : lines_)
        line.Checked = true;
    showLines();
    return true;
}

// ----------------------------------------------------------------- commands

void TEsteOrderController::sbtnMitumoriClick()
{
    using namespace esteordertexts;
    if (lines_.empty()) {
        Tell(MessageKind::Warning, kEmptyList);
        return;
    }
    // Checked T1- lines are unchecked first. If nothing is left checked and no line was unchecked,
    // every non-T1 line is checked. For example, unchecked lines [T1-a, B1-b] leave b checked with
    // no warning. A list of only [T1-a] leaves nothing checked, shows the warning and returns.
    bool unchecked = false;
    for (TEsteOrderLine &line : lines_)
        if (isSpecial(line) && line.Checked) {
            line.Checked = false;
            unchecked = true;
        }
    if (checkedCount(lines_) == 0 && !unchecked) {
        // Special parts stay out even when every line is taken.
        for (TEsteOrderLine &line : lines_)
            line.Checked = !isSpecial(line);
        unchecked = checkedCount(lines_) == 0;
    }
    showLines();
    if (unchecked)
        Tell(MessageKind::Warning, kSpecialParts);
    if (checkedCount(lines_) == 0)
        return;
    // The internet is checked here, and SendOrderList checks it again after its own validation and
    // offline test.
    if (!CheckInternet()) {
        Tell(MessageKind::Error, kNoInternet);
        return;
    }
    // Only negative results are reported. A result of 0 means a step has already told the user,
    // the user cancelled, or no estimate was built; 1 means an estimate was built. The form may be
    // gone after the server wait, hence Alive().
    if (SendOrderList(2) < 0 && Alive())
        Tell(MessageKind::Error, kEstimateFailed);
}

void TEsteOrderController::sbtnZOROrderClick()
{
    using namespace esteordertexts;
    if (lines_.empty()) {
        Tell(MessageKind::Warning, kEmptyList);
        return;
    }
    checkAllWhenNoneChecked();
    // This looks at every line, checked or not, for an order number, to show the notice that the
    // number is not carried to the cart.
    const bool numbered = std::any_of(lines_.begin(), lines_.end(),
                                      [](const TEsteOrderLine &line) { return !line.ChuNo.trimmed().isEmpty(); });
    if (numbered)
        Tell(MessageKind::Information, kCartNote);
    const int result = SendOrderList(20);
    if (!Alive())
        return;
    if (result < 0)
        Tell(MessageKind::Error, kCartFailed);
    else if (result == 1) {
        Tell(MessageKind::Information, kCartDone);
        // A window manager raises the screen with its box, over the order
        // page the cart opened; the user goes on there.
        if (Alive())
            TZorDBMan::BringOrderWindowToFront(View().Browser());
    }
}

void TEsteOrderController::sbtnFAXClick()
{
    if (lines_.empty()) {
        Tell(MessageKind::Warning, esteordertexts::kEmptyList);
        return;
    }
    checkAllWhenNoneChecked();
    brixo::TOrderFILE order;
    if (!BuildOrderFile(order))
        return;
    TOrderRepSettings settings;
    // Without a work status the report gets version 0.
    settings.SysVersionNo = Status() ? Status()->GetSysVersionNo() : 0;
    TfrmOrderRep report(settings);
    report.PrintInfo.Parts = order.Parts;
    report.PrintInfo.UserInfo = user();
    report.PrintCustomer = view_.PrintCustomerChecked();
    QString error;
    if (!view_.ShowOrderSheet(report, view_.PreviewChecked(), error) && Alive())
        Tell(MessageKind::Error, error);
}

bool TEsteOrderController::BuildOrderFile(brixo::TOrderFILE &order)
{
    if (lines_.empty())
        return false;
    int bad = -1;
    const int version = Status() ? Status()->GetSysVersionNo() : 0;
    // bad holds the index of the line whose order number is not single-byte; it stays -1 for other
    // failures, which are not reported here.
    if (esteorder::BuildOrderFile(lines_, version, Clock().now(), order, bad))
        return true;
    if (bad >= 0) {
        Tell(MessageKind::Error, esteordertexts::kNotSingleByte);
        view_.FocusOrderCell(bad, esteorder::kChuNoColumn);
    }
    return false;
}

// ------------------------------------------------------------------ server

int TEsteOrderController::SendOrderList(int mode)
{
    using namespace esteordertexts;
    const SheetDisabled disabled(view_);
    brixo::TOrderFILERec orders;
    // Validation runs before any network step. The first bad line gets focus, on its order number
    // cell for non-single-byte text and otherwise on its quantity cell.
    if (const auto error = esteorder::BuildServerOrders(lines_, user(), orders)) {
        const bool chuNo = error->What == esteorder::TOrderLineError::NotSingleByte;
        Tell(MessageKind::Error, chuNo ? kNotSingleByte : kBadQuantity);
        view_.FocusOrderCell(error->Line, chuNo ? esteorder::kChuNoColumn : esteorder::kQuantityColumn);
        return 0;
    }
    // When validation yields no orders, the function returns 0 without a message.
    if (orders.empty())
        return 0;
    if (offline()) {
        Tell(MessageKind::Warning, kOffline);
        return 0;
    }
    // Only the cart asks for confirmation; the estimate goes ahead without asking.
    if (mode == 20 &&
        Tell(MessageKind::Confirmation, kCartConfirm, MessageButtons::OkCancel, MessageAnswer::Ok) != MessageAnswer::Ok)
        return 0;
    if (!CheckInternet()) {
        Tell(MessageKind::Error, kNoInternet);
        // The negative results are -3 for no internet, -4 for a failed login, -5 for an EC member
        // and -6 for a missing ZOR id.
        return -3;
    }
    {
        // The busy state lasts only over navigation and login. A failed login returns -4 while the
        // form is alive and 0 otherwise, so callers stay silent on a closed form.
        const TBrixoBusyScope busy(View().Form());
        View().NavigateBrowser(ControlPageUrl());
        if (!Login())
            return Alive() ? -4 : 0;
    }
    if (!Alive())
        return 0;
    const TNowUserInfo &now = user();
    if (mode == 20) {
        // MemberType 0 is refused with the EC-member message, and an empty ZORID is refused next;
        // both checks apply only to the cart.
        if (now.MemberType == 0) {
            Tell(MessageKind::Error, kEcMember);
            return -5;
        }
        if (now.ZORID.isEmpty()) {
            Tell(MessageKind::Error, kNoZorId);
            return -6;
        }
    }
    // The login may have just filled the user's data: the documents carry it
    // as it stands now.
    esteorder::BuildServerOrders(lines_, now, orders);
    return sendToServer(mode, orders);
}

int TEsteOrderController::sendToServer(int mode, brixo::TOrderFILERec &orders)
{
    using namespace esteordertexts;
    const TBrixoBusyScope busy(View().Form());
    // A new manager is made for each send and bound to the view's browser, and its log is
    // bracketed by start and end markers.
    const std::unique_ptr<IZorDBMan> manager = newDBMan();
    manager->BindBrowser(View().Browser());
    manager->SetLogMemo(nullptr);
    manager->WriteLog(kLogStart);
    QString msg;
    int result = 0;
    if (mode == 20) {
        // The server calls return 0 on success, and only then can result become 1.
        if (manager->ZOROrder(20, orders, msg) == 0)
            result = 1;
    } else if (manager->MitumoriAtWeb(2, orders, msg) == 0) {
        brixo::TMakePdfContext pdf;
        pdf.PdfFolder = pdfFolder();
        pdf.ProgramFolder = ProgramFolder();
        pdf.SysVersionNo = Status() ? Status()->GetSysVersionNo() : 0;
        pdf.Clock = &Clock();
        pdf.OpenDocument = Context().OpenDocument;
        brixo::TMitumoriPDF estimate(orders, pdf);
        estimate.PriceRemark = manager->PriceRemark();
        estimate.EstimateMessage = manager->EstimateMessage();
        // An estimate that did not show has been told.
        result = estimate.Build() ? 1 : 0;
    }
    // The server's message is shown only when the job failed and the form is still alive.
    if (result == 0 && Alive() && !msg.isEmpty())
        Tell(MessageKind::Warning, msg);
    manager->WriteLog(kLogEnd);
    return result;
}

std::unique_ptr<IZorDBMan> TEsteOrderController::newDBMan()
{
    // A factory from the context wins. Otherwise the real manager is built, with the controller's
    // own Sql taking precedence over the work status's.
    if (newDBMan_)
        return newDBMan_();
    TZorDBManContext context;
    TWorkStatus *status = Status();
    context.Sql = sql_ ? sql_ : (status ? status->context().Sql : nullptr);
    context.Clock = &Clock();
    context.User = status ? &status->UserInfo : nullptr;
    context.PartFiles = PartFiles();
    return NewZorDBMan(context);
}

bool TEsteOrderController::offline() const
{
    // A context-supplied offline test wins over the data module's OFFLine flag; with neither, the
    // page counts as online.
    if (offline_)
        return offline_();
    return CommDataM && CommDataM->OFFLine;
}

QString TEsteOrderController::pdfFolder() const
{
    return screencontext::PdfFolderOr(pdfFolder_);
}
