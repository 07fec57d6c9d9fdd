/*
 * Lays out the one-page estimate request sheet that is sent with a drawing. Helpers draw the head,
 * the customer block, the request blocks and the maker's corner with named empty boxes, and Layout
 * fills them from the customer profile and the request. Both QR codes are made before any box is
 * filled, from the texts RequestQrText1 and RequestQrText2 build. If either code fails, the layout
 * ends with an empty document and the reason. All quantity ranges are written, with 0 bounds left
 * blank.
 */
#include "main/special/UnitERRep.h"

#include "main/special/KikakugaiQrText.h"
#include "main/special/QrCodeImage.h"
#include "main/special/SpecialSheetText.h"
#include "platform/Formats.h"
#include "shared/orders/BrixoMitumori.h"
#include "shared/pdf/MakerContacts.h"
#include "shared/status/ProfileBlock.h"

using brixo::sheet::TSheetPage;
using specialsheet::SheetFont;

namespace errep {

constexpr double kLeft = 10;
constexpr double kRight = 200;
// Label column of the request blocks, so values start at kLeft + kLabelW = 40 mm.
constexpr double kLabelW = 30; // the label column of the request block
constexpr double kRow = 7;
constexpr double kCustomerTop = 60;
constexpr double kRangesTop = 128;
constexpr double kRangeRow = 6;
// The two QR boxes are 50 mm squares from y 226 to 276, with left edges at 14 and 74 mm, clear of
// the maker's corner at x 140.
constexpr double kQrTop = 226;
constexpr double kQrSize = 50; // mm
constexpr double kQrLeft[] = {14, 74};

constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kLeftMid = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRightMid = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kLeftTop = Qt::AlignLeft | Qt::AlignTop;

const QString kGothic = QStringLiteral("ＭＳ ゴシック");

// A 9-point label and, to its right, an empty value box named for Layout, both one 7 mm row high.
// Callers vary only the value's font size.
void labelled(TSheetPage &page, double x, double y, double labelW, double valueW, const QString &label,
              const QString &name, double points = 10)
{
    page.AddText(QString(), QRectF(x, y, labelW, kRow), label, SheetFont(9), kLeftMid);
    page.AddText(name, QRectF(x + labelW, y, valueW, kRow), QString(), SheetFont(points), kLeftMid);
}

void drawHead(TSheetPage &page)
{
    page.AddText(QString(), QRectF(kLeft, 8, 190, 10), QStringLiteral("【ブリクソ特注見積依頼書】"), SheetFont(16, true),
                 kCentre);
    page.AddText(QString(), QRectF(kLeft, 19, 190, 6), QStringLiteral("＊必ず図面と一緒にFAXして下さい"),
                 SheetFont(10, true), kCentre);
    // Frame of the addressee block. Unlike the other named boxes, its text is set here from the
    // contacts list, one entry per line, not in Layout.
    page.AddFrame(QRectF(kLeft, 28, 96, 26), specialsheet::TagPenWidth(8));
    page.AddText(QStringLiteral("qrlAddressee"), QRectF(kLeft + 3, 29, 78, 24),
                 contacts::SpecialOrderAddressee().join(QLatin1Char('\n')), SheetFont(11, true), kLeftMid);
    page.AddText(QString(), QRectF(kLeft + 82, 46, 13, 7), QStringLiteral("行き"), SheetFont(12, true), kLeftMid);

    // Right-hand column of the head: drawing attached, pages sent and creation date, each under a
    // 24 mm label.
    constexpr double x = 112;
    page.AddText(QString(), QRectF(x, 28, 24, kRow), QStringLiteral("図面添付："), SheetFont(9), kCentre, true);
    page.AddText(QString(), QRectF(x + 26, 28, 8, kRow), QStringLiteral("有"), SheetFont(11), kCentre);
    page.AddText(QString(), QRectF(x + 34, 28, 6, kRow), QStringLiteral("／"), SheetFont(11), kCentre);
    page.AddText(QString(), QRectF(x + 40, 28, 8, kRow), QStringLiteral("無"), SheetFont(11), kCentre);
    page.AddText(QString(), QRectF(x, 35, kRight - x, 6), QStringLiteral("←チェック!!　ブリクソ図面の添付をお忘れ無く！"),
                 SheetFont(8, true), kLeftMid);
    // Page number and page count boxes; Layout sets them to 1 and 2.
    page.AddText(QString(), QRectF(x, 42, 24, kRow), QStringLiteral("送信枚数"), SheetFont(9), kCentre, true);
    page.AddText(QStringLiteral("qrlPage"), QRectF(x + 26, 42, 10, kRow), QString(), SheetFont(11), kCentre);
    page.AddText(QString(), QRectF(x + 36, 42, 6, kRow), QStringLiteral("／"), SheetFont(11), kCentre);
    page.AddText(QStringLiteral("qrlPageCnt"), QRectF(x + 42, 42, 10, kRow), QString(), SheetFont(11), kCentre);
    page.AddText(QString(), QRectF(x, 50, 24, kRow), QStringLiteral("見積作成日"), SheetFont(9), kCentre, true);
    page.AddText(QStringLiteral("qrlDate"), QRectF(x + 26, 50, 40, kRow), QString(), SheetFont(11), kLeftMid);
}

void drawCustomer(TSheetPage &page)
{
    const double pen = specialsheet::TagPenWidth(5);
    // Four 7 mm rows from 60 to 88 mm, divided by lines at 67, 74 and 81 mm.
    page.AddFrame(QRectF(kLeft, kCustomerTop, kRight - kLeft, 4 * kRow), specialsheet::TagPenWidth(8));
    for (int row = 1; row < 4; ++row)
        page.AddLine({kLeft, kCustomerTop + row * kRow}, {kRight, kCustomerTop + row * kRow}, pen);
    const double y0 = kCustomerTop;
    labelled(page, kLeft + 2, y0, 26, 68, QStringLiteral("EC-ID/ZOR-ID"), QStringLiteral("qrlLoginID"));
    labelled(page, 108, y0, 26, 64, QStringLiteral("お客様ｺｰﾄﾞNo"), QStringLiteral("qrlTokucd"));
    labelled(page, kLeft + 2, y0 + kRow, 26, 160, QStringLiteral("会社名："), QStringLiteral("qrlCompany"), 11);
    labelled(page, kLeft + 2, y0 + 2 * kRow, 26, 68, QStringLiteral("TEL："), QStringLiteral("qrlTEL"));
    labelled(page, 108, y0 + 2 * kRow, 26, 64, QStringLiteral("FAX："), QStringLiteral("qrlFax"));
    labelled(page, kLeft + 2, y0 + 3 * kRow, 26, 68, QStringLiteral("部課名："), QStringLiteral("qrlNoubuka"));
    labelled(page, 108, y0 + 3 * kRow, 26, 64, QStringLiteral("氏名："), QStringLiteral("qrlNouName"));
    // The middle divider at x 106 is drawn for rows 1, 3 and 4 only, because row 2 holds the
    // company name across the full width.
    page.AddLine({106, y0}, {106, y0 + kRow}, pen);
    page.AddLine({106, y0 + 2 * kRow}, {106, y0 + 4 * kRow}, pen);
}

// The request: its number, the product, the five ranges and the two notes.
void drawRequest(TSheetPage &page)
{
    const double pen = specialsheet::TagPenWidth(5);
    const double valueX = kLeft + kLabelW;
    struct Block {
        double top, height;
        const char *label;
    };
    // Each block gets a thick frame, a thin divider at the label column and a centred label. The
    // quantity block is 5 × 6 + 4 = 34 mm high, from 126 to 160 mm.
    const Block blocks[] = {
        {94, kRow, "お問合せ番号"}, {103, 16, "商品コード"},      {119, kRow, "商 品 名"},
        {kRangesTop - 2, 5 * kRangeRow + 4, "数 量"}, {162, 22, "備 考"}, {186, 36, "特記事項"},
    };
    for (const Block &b : blocks) {
        page.AddFrame(QRectF(kLeft, b.top, kRight - kLeft, b.height), specialsheet::TagPenWidth(8));
        page.AddLine({valueX, b.top}, {valueX, b.top + b.height}, pen);
        page.AddText(QString(), QRectF(kLeft, b.top, kLabelW, b.height), QString::fromUtf8(b.label), SheetFont(10),
                     kCentre);
    }
    page.AddText(QStringLiteral("qrlQueNo"), QRectF(valueX + 2, 94, 80, kRow), QString(), SheetFont(11, false, kGothic),
                 kLeftMid);
    // The product code box is 14 mm tall and top-aligned, giving the code room for more than one
    // line.
    page.AddText(QStringLiteral("qrmSinacd"), QRectF(valueX + 2, 104, kRight - valueX - 4, 14), QString(),
                 SheetFont(10, false, kGothic), kLeftTop);
    page.AddText(QStringLiteral("qrlSinaNm"), QRectF(valueX + 2, 119, kRight - valueX - 4, kRow), QString(),
                 SheetFont(10), kLeftMid);
    // Each range line reads "n(min)個 ～ (max)個", with min and max as named boxes; for example,
    // qrlSuryoMin3 sits at y 140.
    for (int i = 0; i < brixo::kMitumoriRanges; ++i) {
        const double y = kRangesTop + i * kRangeRow;
        const QString n = QString::number(i + 1);
        page.AddText(QString(), QRectF(valueX + 4, y, 8, kRangeRow), n + QStringLiteral("("), SheetFont(10), kLeftMid);
        page.AddText(QStringLiteral("qrlSuryoMin") + n, QRectF(valueX + 12, y, 24, kRangeRow), QString(),
                     SheetFont(10, false, kGothic), kRightMid);
        page.AddText(QString(), QRectF(valueX + 36, y, 20, kRangeRow), QStringLiteral(")個 ～ ("), SheetFont(10),
                     kCentre);
        page.AddText(QStringLiteral("qrlSuryoMax") + n, QRectF(valueX + 56, y, 24, kRangeRow), QString(),
                     SheetFont(10, false, kGothic), kRightMid);
        page.AddText(QString(), QRectF(valueX + 80, y, 10, kRangeRow), QStringLiteral(")個"), SheetFont(10), kLeftMid);
    }
    page.AddText(QStringLiteral("qrmBikou"), QRectF(valueX + 2, 163, kRight - valueX - 4, 20), QString(), SheetFont(8),
                 kLeftTop)
        .Wrap = true;
    page.AddText(QStringLiteral("qrmTokki"), QRectF(valueX + 2, 187, kRight - valueX - 4, 34), QString(), SheetFont(8),
                 kLeftTop)
        .Wrap = true;
}

// The maker's corner: the two codes and the boxes its staff tick.
void drawMakerCorner(TSheetPage &page)
{
    constexpr double x = 140;
    page.AddText(QString(), QRectF(x, kQrTop, 60, 6), QStringLiteral("（ノヴァリ使用欄）"), SheetFont(9), kLeftMid);
    page.AddText(QString(), QRectF(x, kQrTop + 7, 30, 6), QStringLiteral("入力"), SheetFont(9), kCentre, true);
    page.AddText(QString(), QRectF(x + 30, kQrTop + 7, 30, 6), QStringLiteral("受付"), SheetFont(9), kCentre, true);
    // Two empty frames under 入力 and 受付, left blank on the printed sheet.
    page.AddFrame(QRectF(x, kQrTop + 13, 30, 22), specialsheet::TagPenWidth(5));
    page.AddFrame(QRectF(x + 30, kQrTop + 13, 30, 22), specialsheet::TagPenWidth(5));
    page.AddText(QString(), QRectF(150, 284, 25, 6), QStringLiteral("ブリクソ"), SheetFont(9, true), kRightMid);
    page.AddText(QStringLiteral("qrlVersion"), QRectF(176, 284, 24, 6), QString(), SheetFont(8), kLeftMid);
}

// A bound of 0 prints nothing, so an unused range shows empty parentheses rather than 0.
QString boundText(qint32 n)
{
    return n == 0 ? QString() : platform::FormatFloat(QStringLiteral(",#"), n);
}

} // namespace errep

// Stores references to customer and request, which must outlive every call to Layout. The today
// value is printed as the creation date.
TfrmERRep::TfrmERRep(const TProfileBlock &customer, const brixo::TBrixoMitumori &request, int sysVersionNo,
                     QDate today)
    : customer_(customer), request_(request), sysVersionNo_(sysVersionNo), today_(today)
{
}

// A value of 2 selects the right-hand box; any other value selects the left one.
QRectF TfrmERRep::QrBox(int which)
{
    return QRectF(errep::kQrLeft[which == 2 ? 1 : 0], errep::kQrTop, errep::kQrSize, errep::kQrSize);
}

brixo::sheet::TSheetDocument TfrmERRep::Layout(QString *error) const
{
    using specialsheet::SetSheetText;
    using F = TProfileBlock::Field;
    brixo::sheet::TSheetDocument document;
    document.Title = QStringLiteral("見積依頼書");
    TSheetPage page;
    errep::drawHead(page);
    errep::drawCustomer(page);
    errep::drawRequest(page);
    errep::drawMakerCorner(page);

    // Before printing: the page of the two sent and the version.
    SetSheetText(page, QStringLiteral("qrlPage"), QStringLiteral("1"));
    // Fixed count: this sheet is page 1 of the 2 faxed together with the drawing.
    SetSheetText(page, QStringLiteral("qrlPageCnt"), QStringLiteral("2"));
    SetSheetText(page, QStringLiteral("qrlVersion"), specialsheet::VersionLabel(sysVersionNo_));

    // The codes first; a code that cannot be made stops the sheet.
    const QByteArray texts[] = {brixo::RequestQrText1(customer_, request_), brixo::RequestQrText2(request_)};
    // If either text fails to encode, or its symbol has more modules than kQrSide pixels, Layout
    // returns an empty document with that reason, and no customer or request box is filled.
    for (int i = 0; i < 2; ++i) {
        QString why;
        const QImage code = brixo::QrCodeImage(texts[i], kQrSide, &why);
        if (code.isNull()) {
            if (error)
                *error = why;
            return {};
        }
        // Named qriQR1 and qriQR2, placed in the left and right box.
        page.AddImage(QStringLiteral("qriQR%1").arg(i + 1), QrBox(i + 1), code, false);
    }

    SetSheetText(page, QStringLiteral("qrlDate"), today_.toString(QStringLiteral("yyyy/MM/dd")));
    SetSheetText(page, QStringLiteral("qrlLoginID"), customer_.text(F::LoginId));
    SetSheetText(page, QStringLiteral("qrlTokucd"), customer_.text(F::CustomerCode));
    SetSheetText(page, QStringLiteral("qrlCompany"), customer_.text(F::Company));
    SetSheetText(page, QStringLiteral("qrlTEL"), customer_.text(F::Tel));
    SetSheetText(page, QStringLiteral("qrlFax"), customer_.text(F::Fax));
    SetSheetText(page, QStringLiteral("qrlNoubuka"), customer_.text(F::OrderDept));
    SetSheetText(page, QStringLiteral("qrlNouName"), customer_.text(F::OrderPerson));
    SetSheetText(page, QStringLiteral("qrlQueNo"), request_.QUENO);
    // This sheet puts the catalogue code in the product code box, through WrapOrderCode with 80;
    // the estimate sheet uses SINACD with 70.
    SetSheetText(page, QStringLiteral("qrmSinacd"), brixo::WrapOrderCode(request_.CATALOGCODE, 80));
    SetSheetText(page, QStringLiteral("qrlSinaNm"), request_.SINANM);
    // Every range is written, unlike on the estimate sheet; boundText turns zero bounds into empty
    // text.
    for (int i = 0; i < brixo::kMitumoriRanges; ++i) {
        const brixo::TMitumoriRange &range = request_.Ranges[std::size_t(i)];
        SetSheetText(page, QStringLiteral("qrlSuryoMin%1").arg(i + 1), errep::boundText(range.MIN));
        SetSheetText(page, QStringLiteral("qrlSuryoMax%1").arg(i + 1), errep::boundText(range.MAX));
    }
    // The maker's memo NVR_MEMO goes into the 備考 block and BIKOU into the 特記事項 block, both with
    // byte 1 turned into line breaks.
    SetSheetText(page, QStringLiteral("qrmBikou"), specialsheet::MemoText(request_.NVR_MEMO));
    SetSheetText(page, QStringLiteral("qrmTokki"), specialsheet::MemoText(request_.BIKOU));
    document.Pages.push_back(std::move(page));
    return document;
}
