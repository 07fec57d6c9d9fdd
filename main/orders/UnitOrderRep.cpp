/*
 * Lays out the FAX order sheet as one header page of fixed texts, frames and named boxes, plus one
 * page for each band of ten order lines. Layout draws the head, the customer block, the line grid
 * and the foot into the document header. beforePrint then fills the header's named boxes from the
 * settings and the user's details, and only after that is each band filled with named boxes for
 * its ten rows. Boxes are looked up by name through TSheetPage::Find, so a box has to be added
 * before any setText on it. Preview and Print each run Layout again, which starts LineIndex over.
 */
#include "main/orders/UnitOrderRep.h"

#include "platform/Formats.h"
#include "shared/pdf/BrixoMakePDF.h"
#include "shared/pdf/MakerContacts.h"
#include "shared/status/ProfileBlock.h"
#include "shared/widgets/SheetPrinting.h"

#include <QPainter>

using brixo::sheet::TSheetFont;
using brixo::sheet::TSheetPage;

namespace orderrep {

// The sheet's content spans x 10 to 200; the version line at y 284 is the lowest item.
constexpr double kLeft = 10;
constexpr double kRight = 200;
constexpr double kLabelX = 19;  // after the side labels of the customer block
constexpr double kValueX = 50;  // values after their labels
constexpr double kMidX = 112;   // the second label of a row
constexpr double kMidValueX = 134;
// Customer rows start at 34 and are 6.5 high, so row 9 starts at 92.5 and the ten-row block ends
// at 99, above the line grid at 104.
constexpr double kCustomerTop = 34;
constexpr double kCustomerRow = 6.5;
// The first line row starts at 104 + 10 = 114, and ten rows of 13 end the grid at 244.
constexpr double kLinesTop = 104;
constexpr double kLineHeaderHeight = 10;
constexpr double kLineHeight = 13;
// The line grid's columns: No, codes, quantity, stock, month, day, remarks.
constexpr double kColumnX[] = {10, 17, 135, 151, 164, 175, 186, 200};
// fillBand cuts each order number to this many characters before printing it.
constexpr int kMaxOrderNoChars = 55;

// The fixed-pitch face is used for the character boxes and the line cells; font() defaults to the
// proportional face.
const QString kGothic = QStringLiteral("ＭＳ ゴシック");

TSheetFont font(double points, bool bold = false, const QString &name = QStringLiteral("ＭＳ Ｐゴシック"))
{
    return TSheetFont{name, points, bold};
}

constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kLeftMid = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRightMid = Qt::AlignRight | Qt::AlignVCenter;

// Row 4, for example, starts at 34 + 4 × 6.5 = 60.
double rowTop(int row)
{
    return kCustomerTop + row * kCustomerRow;
}

// A full-height cell of one customer row, between two x positions.
QRectF rowBox(int row, double from, double to)
{
    return QRectF(from, rowTop(row), to - from, kCustomerRow);
}

// Labels are unnamed 9-point texts, left aligned and vertically centred.
void label(TSheetPage &page, int row, double from, double to, const QString &text)
{
    page.AddText(QString(), rowBox(row, from, to), text, font(9), kLeftMid);
}

// Adds an empty named box inset 1 on each side; beforePrint fills some of these by name, and the
// rest stay blank for handwriting.
void value(TSheetPage &page, const QString &name, int row, double from, double to)
{
    page.AddText(name, rowBox(row, from, to).adjusted(1, 0, -1, 0), QString(), font(10), kLeftMid);
}

// n one-character boxes named prefix1 .. prefixn.
void charBoxes(TSheetPage &page, const QString &prefix, int row, double from, int n, double width = 6)
{
    // Each box sits 0.5 below the row top and is 1 shorter than the row, framed by the trailing
    // true, as drawFoot's frame flag shows. Six boxes from 50 at width 6 start at 50, 56, …, 80
    // and end at 86.
    for (int i = 0; i < n; ++i)
        page.AddText(prefix + QString::number(i + 1), QRectF(from + i * width, rowTop(row) + 0.5, width, kCustomerRow - 1),
                     QString(), font(11, false, kGothic), kCentre, true);
}

// The fixed texts and frames above the lines.
void drawHead(TSheetPage &page, const TOrderRepSettings &s)
{
    // An empty setting falls back to the contacts default, separately for the addressee and for
    // the FAX number.
    const QString addressee = s.Addressee.isEmpty() ? contacts::OrderFaxAddressee() : s.Addressee;
    const QString fax = s.OrderFax.isEmpty() ? contacts::OrderFaxNumber() : s.OrderFax;
    page.AddText(QStringLiteral("qrlAddressee"), QRectF(kLeft, 8, 60, 9), addressee, font(14, true), kLeftMid);
    page.AddText(QString(), QRectF(76, 7, 66, 11), QStringLiteral("【 発　注　書 】"), font(18, true), kCentre);
    page.AddText(QString(), QRectF(kLeft, 18, 62, 7), QStringLiteral("★★ご注文専用ＦＡＸフリーダイアル"), font(10, true),
                 kLeftMid);
    page.AddText(QStringLiteral("qrlOrderFax"), QRectF(72, 18, 50, 7), fax, font(13, true), kLeftMid);
    page.AddText(QString(), QRectF(146, 8, 20, 8), QStringLiteral("送信枚数"), font(9), kCentre, true);
    // The send-pages box is named but left empty, and beforePrint does not fill it.
    page.AddText(QStringLiteral("qrlSendPages"), QRectF(166, 8, 34, 8), QString(), font(10), kCentre, true);
    page.AddText(QString(), QRectF(146, 16, 20, 8), QStringLiteral("送　信　日"), font(9), kCentre, true);
    page.AddText(QString(), QRectF(166, 16, 34, 8), QStringLiteral("年　　月　　日"), font(9), kRightMid, true);
    page.AddText(QString(), QRectF(kLeft, 26, 190, 6),
                 QStringLiteral("※複数回送信されますとご注文が重複してしまう恐れがございます。ご注意下さい。"),
                 font(9, true), kLeftMid);
}

// The customer block: the orderer with the ship-to rows, then the purchaser.
void drawCustomerBlock(TSheetPage &page)
{
    // Rows 0 to 8 hold the orderer and the ship-to, and row 9 the purchaser; bottom = rowTop(10) =
    // 99.
    constexpr int kOrderRows = 9;
    constexpr int kRows = 10;
    const double bottom = rowTop(kRows);
    page.AddFrame(QRectF(kLeft, kCustomerTop, kRight - kLeft, bottom - kCustomerTop), 0.4);
    page.AddLine({kLabelX, kCustomerTop}, {kLabelX, bottom});
    // The 0.4 rule above row 9 sets the purchaser apart, and the 0.3 rule above row 4 divides the
    // orderer from the ship-to. The loop skips those two rows so that thin rules do not overdraw
    // them.
    page.AddLine({kLeft, rowTop(kOrderRows)}, {kRight, rowTop(kOrderRows)}, 0.4);
    page.AddLine({kLabelX, rowTop(4)}, {kRight, rowTop(4)}, 0.3);
    for (int row = 1; row < kRows; ++row)
        if (row != 4 && row != kOrderRows)
            page.AddLine({kLabelX, rowTop(row)}, {kRight, rowTop(row)}, 0.1);
    // A thin rule 2 before kValueX separates the labels from the values.
    page.AddLine({kValueX - 2, kCustomerTop}, {kValueX - 2, bottom}, 0.1);
    // The side caption spans rows 0 to 8, with one character per line.
    page.AddText(QString(), QRectF(kLeft, kCustomerTop, kLabelX - kLeft, rowTop(kOrderRows) - kCustomerTop),
                 QStringLiteral("ご\n発\n注"), font(11, true), kCentre);
    page.AddText(QString(), QRectF(kLeft, rowTop(kOrderRows), kLabelX - kLeft, kCustomerRow),
                 QStringLiteral("ご 購 入"), font(7, true), kCentre);

    // The code boxes are numbered from 1, such as qrlTokucd1 to qrlTokucd6 and qrlMC1 to qrlMC2;
    // beforePrint fills them one character each by these names.
    label(page, 0, kLabelX + 1, kValueX, QStringLiteral("お客様コードNo."));
    charBoxes(page, QStringLiteral("qrlTokucd"), 0, kValueX, 6);
    label(page, 0, 96, 104, QStringLiteral("MC"));
    charBoxes(page, QStringLiteral("qrlMC"), 0, 104, 2);
    label(page, 4, kLabelX + 1, kValueX, QStringLiteral("直送先コードNo."));
    charBoxes(page, QStringLiteral("qrlChokucd"), 4, kValueX, 6);
    label(page, 6, kLabelX + 1, kValueX, QStringLiteral("直送先住所"));
    label(page, 6, kValueX, kValueX + 6, QStringLiteral("〒"));
    value(page, QStringLiteral("qrlChokuAddr"), 6, kValueX + 6, kRight);
    // The rows of a label and its value: across the row, or in its left or
    // right half.
    enum Place { Whole, Left, Right };
    // Whole puts the value from kValueX to kRight, and Left from kValueX to kMidX. Right puts its
    // label from kMidX + 1 and its value from kMidValueX to kRight. On row 3, for example, the TEL
    // value spans 50 to 112 and the FAX value spans 134 to 200.
    const struct {
        int row;
        Place place;
        const char *label;
        const char *name;
    } fields[] = {
        {1, Whole, "会 社 名", "qlbTokuName"},       {2, Left, "部 課 名", "qrlChubuka"},
        {2, Right, "お名前", "qrlChuName"},          {3, Left, "ＴＥＬ", "qrlTel1"},
        {3, Right, "ＦＡＸ", "qrlFax1"},             {5, Whole, "直送先会社名", "qrlChokuName"},
        {7, Left, "部 課 名", "qrlChokubuka"},       {7, Right, "お名前", "qrlChokuName2"},
        {8, Left, "ＴＥＬ", "qrlTel2"},              {8, Right, "ＦＡＸ", "qrlFax2"},
        {9, Left, "ご購入部課名", "qrlNoubuka"},     {9, Right, "お名前", "qrlNouName"},
    };
    for (const auto &f : fields) {
        const bool right = f.place == Right;
        label(page, f.row, (right ? kMidX : kLabelX) + 1, right ? kMidValueX : kValueX, QString::fromUtf8(f.label));
        // The box names are ASCII, hence fromLatin1, while the labels are Japanese and need
        // fromUtf8.
        value(page, QString::fromLatin1(f.name), f.row, right ? kMidValueX : kValueX, f.place == Left ? kMidX : kRight);
    }
}

// Returns a line-grid cell inset 1 on each side; lower gives the bottom half of the row. Row 2,
// column 1 has top 114 + 26 = 140, x 18, width 135 − 17 − 2 = 116 and height 13. With lower set,
// the top is 146.5 and the height 6.5.
QRectF lineCell(int row, int column, bool lower = false)
{
    const double top = kLinesTop + kLineHeaderHeight + row * kLineHeight;
    const double half = kLineHeight / 2;
    return QRectF(kColumnX[column] + 1, lower ? top + half : top, kColumnX[column + 1] - kColumnX[column] - 2,
                  lower ? half : kLineHeight);
}

// The line grid with its header and row numbers.
void drawLineGrid(TSheetPage &page)
{
    // From the boundaries the widths are {7, 118, 16, 13, 11, 11, 14}.
    std::vector<double> widths;
    for (std::size_t i = 0; i + 1 < std::size(kColumnX); ++i)
        widths.push_back(kColumnX[i + 1] - kColumnX[i]);
    // The ship day's month and day share one header cell.
    std::vector<double> headWidths = widths;
    // Folding width 5 into width 4 gives the header {7, 118, 16, 13, 22, 14}: six cells over the
    // seven line columns.
    headWidths[4] += headWidths[5];
    headWidths.erase(headWidths.begin() + 5);
    page.AddGrid({kLeft, kLinesTop}, headWidths, 1, kLineHeaderHeight, 0.4);
    page.AddGrid({kLeft, kLinesTop + kLineHeaderHeight}, widths, TfrmOrderRep::kLinesPerPage, kLineHeight, 0.3);
    const double headTop = kLinesTop;
    // Centres a caption across the columns from..to, so head(4, 6, …) covers both date columns.
    const auto head = [&page, headTop](int from, int to, const QString &text, double points = 8) {
        page.AddText(QString(), QRectF(kColumnX[from], headTop, kColumnX[to] - kColumnX[from], kLineHeaderHeight), text,
                     font(points), kCentre);
    };
    head(0, 1, QStringLiteral("No"));
    head(1, 2, QStringLiteral("（上段）　　　ご注文番号　　　／　　　　（下段）　　　　カタログＮｏ．　　　　サイズ"));
    head(2, 3, QStringLiteral("数量"), 9);
    head(3, 4, QStringLiteral("ストーク"));
    head(4, 6, QStringLiteral("出荷日"), 9);
    head(6, 7, QStringLiteral("備　考"));
    for (int row = 0; row < TfrmOrderRep::kLinesPerPage; ++row) {
        const double top = kLinesTop + kLineHeaderHeight + row * kLineHeight;
        page.AddText(QString(), QRectF(kColumnX[0], top, kColumnX[1] - kColumnX[0], kLineHeight),
                     QString::number(row + 1), font(10), kCentre);
        // The dotted middle of the codes cell between its two texts.
        page.AddLine({kColumnX[1] + 1, top + kLineHeight / 2}, {kColumnX[2] - 1, top + kLineHeight / 2}, 0.05);
        // The month and day units sit at the bottom right of their cells, leaving room for the
        // handwritten numbers to their left.
        page.AddText(QString(), lineCell(row, 4), QStringLiteral("月"), font(7), Qt::AlignRight | Qt::AlignBottom);
        page.AddText(QString(), lineCell(row, 5), QStringLiteral("日"), font(7), Qt::AlignRight | Qt::AlignBottom);
    }
}

void drawFoot(TSheetPage &page)
{
    // 114 + 130 + 3 = 247, so the foot's last text at 282 stays above the version line at 284.
    const double top = kLinesTop + kLineHeaderHeight + TfrmOrderRep::kLinesPerPage * kLineHeight + 3;
    // Framed texts are centred and unframed ones left aligned; each text is 6 high.
    const auto text = [&page](double x, double y, double w, const QString &t, double points = 9, bool bold = false,
                              bool frame = false) {
        page.AddText(QString(), QRectF(x, y, w, 6), t, font(points, bold), frame ? kCentre : kLeftMid, frame);
    };
    text(kLeft, top, 120, QStringLiteral("■一括出荷日をご希望の場合は○でお囲み下さい。"), 9, true);
    text(kLeft + 4, top + 7, 36, QStringLiteral("ノヴァリ実動3日目"), 9, false, true);
    text(kLeft + 40, top + 7, 18, QStringLiteral("一括出荷"), 9, false, true);
    text(kLeft + 64, top + 7, 36, QStringLiteral("ノヴァリ実動5日目"), 9, false, true);
    text(kLeft + 100, top + 7, 18, QStringLiteral("一括出荷"), 9, false, true);
    text(kLeft + 4, top + 14, 150, QStringLiteral("○でお囲みいただければ出荷日のご記入は不要です。"));
    text(kLeft + 4, top + 20, 150, QStringLiteral("上記以外の出荷日をご希望の場合は出荷日欄にご記入下さい。"));
    text(kLeft, top + 27, 52, QStringLiteral("■ＦＡＸによる出荷日回答→"), 9, true);
    text(kLeft + 52, top + 27, 10, QStringLiteral("要"), 10, true, true);
    text(kLeft, top + 35, 190,
         QStringLiteral("※クレジットカード・代金引換ご利用のお客様は、ＦＡＸでのご注文はお受けいたしかねます。"), 9, true);
    page.AddText(QString(), QRectF(150, 284, 22, 5), QStringLiteral("ブリクソVer."), font(8), kRightMid);
    page.AddText(QStringLiteral("qrlVersion"), QRectF(172, 284, 28, 5), QString(), font(8), kLeftMid);
}

// A name that is not on the page is ignored, so filling a missing box does nothing.
void setText(TSheetPage &page, const QString &name, const QString &text)
{
    if (brixo::sheet::TSheetText *box = page.Find(name))
        box->Text = text;
}

} // namespace orderrep

TfrmOrderRep::TfrmOrderRep(TOrderRepSettings settings) : settings_(std::move(settings)) {}

// Codes of up to 55 characters get 12 points, 56 to 65 characters get 10, and longer codes get 9;
// a 60-character code, for example, prints at 10. fillBand also sets the box's Fit flag.
double TfrmOrderRep::CodePoints(const QString &code)
{
    if (code.size() <= 55)
        return 12;
    if (code.size() <= 65)
        return 10;
    return 9;
}

void TfrmOrderRep::beforePrint(TSheetPage &fixed)
{
    using orderrep::setText;
    // Layout calls this at the start of each run, so every run begins at the first line.
    LineIndex = 0;
    setText(fixed, QStringLiteral("qrlVersion"), brixo::VersionText(settings_.SysVersionNo));
    if (PrintCustomer) {
        const TNowUserInfo &user = PrintInfo.UserInfo;
        // Each of the two MC boxes gets one character; a shorter MC leaves the remaining box
        // empty, because mid past the end yields an empty string.
        for (int i = 0; i < 2; ++i)
            setText(fixed, QStringLiteral("qrlMC%1").arg(i + 1), user.MC.mid(i, 1));
        const QString customer = user.ProfileBlock.text(TProfileBlock::Field::CustomerCode);
        // The code is spread over the six boxes only when it has at least six characters.
        // Characters after the sixth are dropped, and a shorter code leaves all six boxes empty.
        if (customer.size() > 5)
            for (int i = 0; i < 6; ++i)
                setText(fixed, QStringLiteral("qrlTokucd%1").arg(i + 1), customer.mid(i, 1));
        setText(fixed, QStringLiteral("qlbTokuName"), user.TokuName);
        setText(fixed, QStringLiteral("qrlTel1"), user.TEL);
        setText(fixed, QStringLiteral("qrlFax1"), user.FAX);
        setText(fixed, QStringLiteral("qrlChubuka"), user.BukaName);
        setText(fixed, QStringLiteral("qrlChuName"), user.TantouName);
    }
    const std::size_t count = PrintInfo.Parts.size();
    // Rounds up: 23 lines give 2 + 1 = 3 pages, and exactly 20 lines give 2.
    PageCount = int(count / kLinesPerPage) + (count % kLinesPerPage ? 1 : 0);
}

// Adds ten rows of boxes named with suffixes 1 to 10 for the lines starting at first. Rows past
// the last line get the same boxes with empty text, so every page carries the same set of names.
void TfrmOrderRep::fillBand(TSheetPage &page, std::size_t first)
{
    const std::size_t count = PrintInfo.Parts.size();
    for (int row = 0; row < kLinesPerPage; ++row) {
        const std::size_t index = first + std::size_t(row);
        const brixo::TOderParts *line = index < count ? &PrintInfo.Parts[index] : nullptr;
        const QString n = QString::number(row + 1);
        page.AddText(QStringLiteral("qrlChuNo") + n, orderrep::lineCell(row, 1),
                     line ? line->CHUNO.left(orderrep::kMaxOrderNoChars) : QString(),
                     orderrep::font(11, false, orderrep::kGothic), Qt::AlignLeft | Qt::AlignTop);
        const QString code = line ? line->SINACD : QString();
        // A code too long for its size wraps and shrinks: every character
        // has to reach the paper, clear of the rules above and below.
        page.AddText(QStringLiteral("qrlSinacd") + n, orderrep::lineCell(row, 1, true).adjusted(0, 0.3, 0, -0.3), code,
                     orderrep::font(CodePoints(code), false, orderrep::kGothic), Qt::AlignLeft | Qt::AlignVCenter)
            .Fit = true;
        // A zero quantity prints blank rather than 0.
        const QString quantity =
            line && line->SURYO != 0 ? platform::FormatFloat(QStringLiteral(",#"), line->SURYO) : QString();
        page.AddText(QStringLiteral("qrlSuryo") + n, orderrep::lineCell(row, 2), quantity, orderrep::font(11),
                     orderrep::kRightMid);
        page.AddText(QStringLiteral("qrlStok") + n, orderrep::lineCell(row, 3),
                     line && !line->StokClass.isNull() ? QString(line->StokClass) : QString(), orderrep::font(11),
                     orderrep::kCentre);
        // The month and day boxes are always empty, because ship dates are written by hand.
        page.AddText(QStringLiteral("qrlMon") + n, orderrep::lineCell(row, 4), QString(), orderrep::font(10),
                     orderrep::kCentre);
        page.AddText(QStringLiteral("qrlDay") + n, orderrep::lineCell(row, 5), QString(), orderrep::font(10),
                     orderrep::kCentre);
    }
}

brixo::sheet::TSheetDocument TfrmOrderRep::Layout()
{
    brixo::sheet::TSheetDocument document;
    document.Title = QStringLiteral("FAX発注書");
    orderrep::drawHead(document.Header, settings_);
    orderrep::drawCustomerBlock(document.Header);
    orderrep::drawLineGrid(document.Header);
    orderrep::drawFoot(document.Header);
    // Has to come after the drawing calls, since it fills their boxes by name, and before the
    // bands, since it resets LineIndex.
    beforePrint(document.Header);
    const std::size_t count = PrintInfo.Parts.size();
    // Every band of ten lines is a page; a sheet without lines still has
    // its one empty page.
    do {
        // With 23 lines the bands start at 0, 10 and 20; LineIndex then reaches 30 and the loop
        // stops.
        fillBand(document.Pages.emplace_back(), std::size_t(LineIndex));
        LineIndex += kLinesPerPage;
    } while (std::size_t(LineIndex) < count);
    // Clamps LineIndex to the line count, so it ends at 23 after 23 lines and at 0 when there are
    // none.
    LineIndex = int(std::min<std::size_t>(std::size_t(LineIndex), count));
    return document;
}

void TfrmOrderRep::Preview(QWidget *parent)
{
    // Layout runs afresh on each call, so the pages reflect PrintInfo as it is at that moment.
    const brixo::sheet::TSheetDocument document = Layout();
    PreviewPages(parent, PaintedSheetPages(document));
}

bool TfrmOrderRep::Print(QString &error)
{
    const brixo::sheet::TSheetDocument document = Layout();
    return PrintPages(PaintedSheetPages(document), error);
}
