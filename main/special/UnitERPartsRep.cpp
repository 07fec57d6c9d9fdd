/*
 * Lays out the one-page estimate sheet as texts, lines, grids and an image placed in millimetres.
 * Three helpers draw the fixed head, the range grid and the foot, leaving named boxes empty, and
 * Layout then fills those boxes by name from the customer profile and the request. Every grid cell
 * except the row number is first set to a dash, and only the rows EstimateRowsShown counts are
 * overwritten. The head picture is painted at run time with QPainter.
 */
#include "main/special/UnitERPartsRep.h"

#include "main/special/SpecialSheetText.h"
#include "platform/Formats.h"
#include "platform/QuickPdf.h"
#include "shared/orders/BrixoMitumori.h"
#include "shared/status/ProfileBlock.h"

#include <QPainter>
#include <QPainterPath>

using brixo::sheet::TSheetPage;
using specialsheet::SheetFont;

namespace erpartsrep {

// Margins in millimetres: the head, grid and memo frame span kRight - kLeft = 190.
constexpr double kLeft = 10;
constexpr double kRight = 200;
constexpr double kGridTop = 112;
constexpr double kHeadHeight = 10;
// Each range row is 9 mm high. The column widths that follow sum to 12 + 48 + 30 + 36 + 64 = 190,
// so the grid fills the width between the margins exactly.
constexpr double kRowHeight = 9;
// Row number, quantity, unit price, shipping, note.
constexpr double kColumnWidths[] = {12, 48, 30, 36, 64};
// Stays in every grid cell the request leaves unfilled.
const QString kDash = QStringLiteral("－");

constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kLeftMid = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRightMid = Qt::AlignRight | Qt::AlignVCenter;

// Whole number with thousands separators, e.g. 12500 prints as 12,500.
QString count(qint32 n)
{
    return platform::FormatFloat(QStringLiteral("#,"), n);
}

// Named boxes start empty and are filled by Layout through SetSheetText, which finds them by name
// and skips a name it cannot find. Renaming a box here without changing Layout leaves it blank.
// Unnamed boxes carry fixed text.
void drawHead(TSheetPage &page)
{
    page.AddText(QStringLiteral("qlbDate"), QRectF(140, 8, 60, 5), QString(), SheetFont(8), kRightMid);
    page.AddText(QString(), QRectF(kLeft, 14, 190, 11), QStringLiteral("ブリクソ特注登録部品 お見積書"),
                 SheetFont(16, true), kCentre);
    // The title's underline uses the thicker pen of tag 8: 0.8 pt, about 0.28 mm.
    page.AddLine({50, 25.5}, {160, 25.5}, specialsheet::TagPenWidth(8));
    page.AddText(QStringLiteral("qrlTokuCD"), QRectF(kLeft, 32, 110, 6), QString(), SheetFont(9), kLeftMid);
    page.AddText(QStringLiteral("qrlTokuname"), QRectF(kLeft, 38, 110, 8), QString(), SheetFont(13, true), kLeftMid);
    page.AddText(QStringLiteral("qrlBusho"), QRectF(kLeft, 46, 110, 6), QString(), SheetFont(10), kLeftMid);
    page.AddText(QStringLiteral("qrlTantouName"), QRectF(kLeft, 52, 110, 7), QString(), SheetFont(11), kLeftMid);
    page.AddLine({kLeft, 59.5}, {120, 59.5}, specialsheet::TagPenWidth(5));
    page.AddText(QStringLiteral("qrlTELFAX"), QRectF(kLeft, 60, 110, 6), QString(), SheetFont(9), kLeftMid);
    // The 64 × 40 mm box has the same 8:5 shape as the 640 × 400 pixel picture.
    page.AddImage(QStringLiteral("imgSheet"), QRectF(136, 30, 64, 40), EstimateSheetPicture());

    page.AddText(QString(), QRectF(kLeft, 74, 34, 7), QStringLiteral("■見積有効期限："), SheetFont(10, true), kLeftMid);
    page.AddText(QStringLiteral("qlbYukokigen"), QRectF(kLeft + 34, 74, 60, 7), QString(), SheetFont(11, true),
                 kLeftMid);
    page.AddText(QString(), QRectF(kLeft, 81, 120, 6), QStringLiteral("■表示価格に消費税は含まれておりません。"),
                 SheetFont(9), kLeftMid);
    page.AddText(QString(), QRectF(kLeft, 89, 36, 7), QStringLiteral("ノヴァリ発注型式："), SheetFont(10),
                 Qt::AlignLeft | Qt::AlignTop);
    // A 12 mm box, top-aligned, so the order code has room for more than one line.
    page.AddText(QStringLiteral("qlbSinacd"), QRectF(kLeft + 36, 89, kRight - kLeft - 36, 12), QString(),
                 SheetFont(10, true, QStringLiteral("ＭＳ ゴシック")), Qt::AlignLeft | Qt::AlignTop);
    page.AddText(QString(), QRectF(kLeft, 104, 120, 7), QStringLiteral("■数量レンジ別単価 及び 実働出荷日"),
                 SheetFont(10, true), kLeftMid);
}

// Text rectangle of a body cell, inset 1 mm from the grid lines on each side. For example, cell(2,
// 3) starts at x = 10 + 12 + 48 + 30 + 1 = 101 and y = 112 + 10 + 2 × 9 = 140, and measures 34 × 9
// mm.
QRectF cell(int row, int column)
{
    double x = kLeft;
    for (int c = 0; c < column; ++c)
        x += kColumnWidths[c];
    return QRectF(x + 1, kGridTop + kHeadHeight + row * kRowHeight, kColumnWidths[column] - 2, kRowHeight);
}

void drawGrid(TSheetPage &page)
{
    const std::vector<double> widths(std::begin(kColumnWidths), std::end(kColumnWidths));
    const double pen = specialsheet::TagPenWidth(5);
    // One header row with the tag 8 pen, then one body row per quantity range directly beneath it
    // with the thinner tag 5 pen.
    page.AddGrid({kLeft, kGridTop}, widths, 1, kHeadHeight, specialsheet::TagPenWidth(8));
    page.AddGrid({kLeft, kGridTop + kHeadHeight}, widths, brixo::kMitumoriRanges, kRowHeight, pen);
    const char *heads[] = {"", "数　量\nﾚﾝｼﾞ", "単　価", "実働納期", "備　考"};
    double x = kLeft;
    for (std::size_t c = 0; c < std::size(heads); ++c) {
        page.AddText(QString(), QRectF(x, kGridTop, kColumnWidths[c], kHeadHeight), QString::fromUtf8(heads[c]),
                     SheetFont(9, true), kCentre);
        x += kColumnWidths[c];
    }
    // Full-width digits for the row numbers, indexed by row, five in all.
    const char *numbers[] = {"１", "２", "３", "４", "５"};
    for (int row = 0; row < brixo::kMitumoriRanges; ++row) {
        const QString n = QString::number(row + 1);
        page.AddText(QString(), cell(row, 0), QString::fromUtf8(numbers[row]), SheetFont(10), kCentre);
        // Names end in the row number counted from 1, e.g. qlbSuryo1 to qlbSuryo5; Layout rebuilds
        // them the same way.
        page.AddText(QStringLiteral("qlbSuryo") + n, cell(row, 1), QString(), SheetFont(11), kRightMid);
        page.AddText(QStringLiteral("qlbTanka") + n, cell(row, 2), QString(), SheetFont(11), kRightMid);
        page.AddText(QStringLiteral("qlbNouki") + n, cell(row, 3), QString(), SheetFont(10), kCentre);
        // Only the note column wraps, and it uses the smallest font of the row.
        page.AddText(QStringLiteral("qlbBikou") + n, cell(row, 4), QString(), SheetFont(8), kLeftMid).Wrap = true;
    }
}

void drawFoot(TSheetPage &page)
{
    // Starts 8 mm below the grid. With five ranges that is 112 + 10 + 45 + 8 = 175, so the memo
    // frame runs from 182 to 242 mm.
    const double top = kGridTop + kHeadHeight + brixo::kMitumoriRanges * kRowHeight + 8;
    page.AddText(QString(), QRectF(kLeft, top, 60, 7), QStringLiteral("■特記事項"), SheetFont(10, true), kLeftMid);
    page.AddFrame(QRectF(kLeft, top + 7, kRight - kLeft, 60), specialsheet::TagPenWidth(5));
    page.AddText(QStringLiteral("qmemAnsMemo"), QRectF(kLeft + 2, top + 8, kRight - kLeft - 4, 58), QString(),
                 SheetFont(9), Qt::AlignLeft | Qt::AlignTop)
        .Wrap = true;
    // The version corner sits at the same place and size as on the request sheet.
    page.AddText(QString(), QRectF(150, 284, 25, 6), QStringLiteral("ブリクソ"), SheetFont(9, true), kRightMid);
    page.AddText(QStringLiteral("qrlVersion"), QRectF(176, 284, 24, 6), QString(), SheetFont(8), kLeftMid);
}

} // namespace erpartsrep

// Counts from row 1 and stops at the first later range whose maximum is 0. Maxima 100, 500, 0,
// 2000, 0 give 2, so range 4 is never printed.
int EstimateRowsShown(const brixo::TBrixoMitumori &request)
{
    int rows = 1;
    while (rows < brixo::kMitumoriRanges && request.Ranges[std::size_t(rows)].MAX != 0)
        ++rows;
    return rows;
}

// For example, MIN 1 and MAX 1000 give "1 ～ 1,000", and MIN 50 with MAX 50 gives "50".
QString EstimateQuantityText(const brixo::TMitumoriRange &range)
{
    if (range.MAX == 0)
        return {};
    if (range.MIN == range.MAX)
        return erpartsrep::count(range.MIN);
    return erpartsrep::count(range.MIN) + QStringLiteral(" ～ ") + erpartsrep::count(range.MAX);
}

// For example, 5 gives 実働5日目出荷.
QString EstimateShippingText(quint16 workingDays)
{
    return QStringLiteral("実働") + QString::number(workingDays) + QStringLiteral("日目出荷");
}

QImage EstimateSheetPicture()
{
    // A bent plate with two holes, sketched in lines, and the program mark.
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Antialiased. One dark blue is shared by the outer frame, the plate outline, the dashed
    // centre lines and the text.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 60, 110), 5));
    p.drawRoundedRect(QRectF(6, 6, 628, 388), 24, 24);
    // Two subpaths in one path: the closed base parallelogram, and the upright face left open
    // along its bottom edge, which lies on the base's back edge. The fill closes the face
    // implicitly.
    QPainterPath plate;
    plate.moveTo(120, 300);
    plate.lineTo(420, 300);
    plate.lineTo(520, 240);
    plate.lineTo(220, 240);
    plate.closeSubpath();
    plate.moveTo(220, 240);
    plate.lineTo(220, 80);
    plate.lineTo(520, 80);
    plate.lineTo(520, 240);
    p.setBrush(QColor(215, 225, 240));
    p.setPen(QPen(QColor(40, 60, 110), 4));
    p.drawPath(plate);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(300, 160), 28, 28);
    p.drawEllipse(QPointF(440, 160), 28, 28);
    p.drawEllipse(QRectF(250, 258, 60, 24));
    p.drawEllipse(QRectF(360, 258, 60, 24));
    // Dashed centre lines through the two round holes.
    p.setPen(QPen(QColor(40, 60, 110), 2, Qt::DashLine));
    p.drawLine(QPointF(300, 110), QPointF(300, 210));
    p.drawLine(QPointF(440, 110), QPointF(440, 210));
    QFont font(platform::TQuickPdf::MapFontName(QStringLiteral("ＭＳ Ｐゴシック")));
    font.setPixelSize(44);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(40, 60, 110));
    p.drawText(QRectF(0, 320, 640, 70), Qt::AlignCenter, QStringLiteral("ブリクソ"));
    return image;
}

// Stores references to customer, request and validity, so all three must outlive every call to
// Layout. The now value is what qlbDate prints, to the minute.
TfrmERParts_Rep::TfrmERParts_Rep(const TProfileBlock &customer, const brixo::TBrixoMitumori &request,
                                 const QString &validity, int sysVersionNo, QDateTime now)
    : customer_(customer), request_(request), validity_(validity), sysVersionNo_(sysVersionNo), now_(std::move(now))
{
}

// Builds a new document on every call and changes nothing in the object.
brixo::sheet::TSheetDocument TfrmERParts_Rep::Layout() const
{
    using specialsheet::SetSheetText;
    using F = TProfileBlock::Field;
    brixo::sheet::TSheetDocument document;
    document.Title = QStringLiteral("お見積書");
    TSheetPage page;
    erpartsrep::drawHead(page);
    erpartsrep::drawGrid(page);
    erpartsrep::drawFoot(page);

    // Cleared: every cell of the rows at "－".
    SetSheetText(page, QStringLiteral("qlbDate"), QStringLiteral("印刷日：") + now_.toString(QStringLiteral("yyyy/MM/dd HH:mm")));
    SetSheetText(page, QStringLiteral("qrlVersion"), specialsheet::VersionLabel(sysVersionNo_));
    // Dashes go first in all four value columns of every row. Rows beyond EstimateRowsShown keep
    // them, and so does a shown row's note when its MEMO is empty.
    for (int row = 1; row <= brixo::kMitumoriRanges; ++row)
        for (const char *name : {"qlbSuryo", "qlbTanka", "qlbNouki", "qlbBikou"})
            SetSheetText(page, QString::fromLatin1(name) + QString::number(row), erpartsrep::kDash);

    SetSheetText(page, QStringLiteral("qrlTokuCD"), customer_.text(F::CustomerCode));
    SetSheetText(page, QStringLiteral("qrlTokuname"), customer_.text(F::Company));
    SetSheetText(page, QStringLiteral("qrlBusho"), customer_.text(F::OrderDept));
    // The contact's name is followed by a space and the honorific 様.
    SetSheetText(page, QStringLiteral("qrlTantouName"), customer_.text(F::OrderPerson) + QStringLiteral(" 様"));
    SetSheetText(page, QStringLiteral("qrlTELFAX"),
                 QStringLiteral("TEL ") + customer_.text(F::Tel) + QStringLiteral("  FAX ") + customer_.text(F::Fax));

    SetSheetText(page, QStringLiteral("qmemAnsMemo"), specialsheet::MemoText(request_.NVR_MEMO));
    SetSheetText(page, QStringLiteral("qlbYukokigen"), validity_);
    SetSheetText(page, QStringLiteral("qlbSinacd"), brixo::WrapOrderCode(request_.SINACD, 70));
    const int rows = EstimateRowsShown(request_);
    for (int row = 0; row < rows; ++row) {
        const brixo::TMitumoriRange &range = request_.Ranges[std::size_t(row)];
        const QString n = QString::number(row + 1);
        SetSheetText(page, QStringLiteral("qlbSuryo") + n, EstimateQuantityText(range));
        // The unit price is written for every shown row, including a price of 0.
        SetSheetText(page, QStringLiteral("qlbTanka") + n, erpartsrep::count(range.URI));
        SetSheetText(page, QStringLiteral("qlbNouki") + n, EstimateShippingText(range.NOKI));
        if (!range.MEMO.isEmpty())
            SetSheetText(page, QStringLiteral("qlbBikou") + n, range.MEMO);
    }
    // The sheet is always exactly one page.
    document.Pages.push_back(std::move(page));
    return document;
}
