/*
 * Lays out and prints the FAX request sheet for short codes. The fixed parts go into the
 * document's Header: the title, the addressee and desk FAX, the requester boxes, the empty request
 * grid and the three-step procedure. The requester boxes are then filled by name from the user
 * info. Requested parts follow, kLinesPerPage to a page, each line giving a number, an order code
 * and the pre-filled answer prefix. At least one page is always produced. Print builds a fresh
 * layout each time and paints it.
 */
#include "main/orders/UnitNaviTanRep.h"

#include "main/orders/NaviTanCodeCheck.h"
#include "shared/pdf/MakerContacts.h"
#include "shared/status/ProfileBlock.h"
#include "shared/widgets/SheetPrinting.h"

using brixo::sheet::TSheetFont;
using brixo::sheet::TSheetPage;

namespace navitanrep {

// All positions share one unit. The printed area runs from 12 to 198 across.
constexpr double kLeft = 12;
constexpr double kRight = 198;
constexpr double kRequesterTop = 52;
constexpr double kRequesterRow = 7.5;
constexpr double kLinesTop = 118;
constexpr double kLineHeight = 11;
// The request lines' columns: number, order code, the maker's answer.
constexpr double kColumnX[] = {kLeft, 32, 128, kRight};

constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kLeftMid = Qt::AlignLeft | Qt::AlignVCenter;

TSheetFont font(double points, bool bold = false)
{
    return TSheetFont{QStringLiteral("ＭＳ Ｐゴシック"), points, bold};
}

// An order code in its box: one line while it is short, else broken into
// lines of a smaller type (codes reach 255 characters).
void codeText(const QString &code, QString &text, double &points)
{
    // Up to 50 characters fit on one line at 9 points. Up to 140 are cut every 70 characters at 7
    // points, and longer codes every 80 at 6 points. For example, 150 characters give lines of 80
    // and 70, and 255 give 80, 80, 80 and 15.
    int perLine = 0;
    if (code.size() <= 50) {
        points = 9;
    } else if (code.size() <= 140) {
        points = 7;
        perLine = 70;
    } else {
        points = 6;
        perLine = 80;
    }
    // A short code is returned unchanged, with no breaks.
    text = code;
    if (perLine == 0)
        return;
    QStringList lines;
    for (int i = 0; i < code.size(); i += perLine)
        lines << code.mid(i, perLine);
    text = lines.join(u'\n');
}

void drawHead(TSheetPage &page)
{
    // Boxes with an empty name are fixed text; named boxes can later be filled through setText.
    page.AddText(QString(), QRectF(kLeft, 10, kRight - kLeft, 12),
                 QStringLiteral("ナビ短コード発行依頼書　兼　回答書"), font(18, true), kCentre);
    page.AddText(QStringLiteral("qlbAddressee"), QRectF(kLeft, 26, 110, 8),
                 contacts::ShortCodeDeskTeam() + QStringLiteral("　行"), font(12, true), kLeftMid);
    page.AddText(QStringLiteral("qlbDeskFax"), QRectF(kLeft, 34, 110, 8),
                 QStringLiteral("ＦＡＸ：") + contacts::ShortCodeDeskFax(), font(13, true), kLeftMid);
    page.AddText(QString(), QRectF(134, 26, 22, 8), QStringLiteral("送　信　日"), font(9), kCentre, true);
    page.AddText(QString(), QRectF(156, 26, 42, 8), QStringLiteral("年　　月　　日"), font(9),
                 Qt::AlignRight | Qt::AlignVCenter, true);
    page.AddText(QString(), QRectF(134, 34, 22, 8), QStringLiteral("送信枚数"), font(9), kCentre, true);
    page.AddText(QString(), QRectF(156, 34, 42, 8), QStringLiteral("枚中　　枚目"), font(9),
                 Qt::AlignRight | Qt::AlignVCenter, true);
}

// The requester block: label and value boxes, the values named as the
// fields they show.
void drawRequester(TSheetPage &page)
{
    // The section label sits just above the first requester row.
    page.AddText(QString(), QRectF(kLeft, kRequesterTop - 7, 80, 6), QStringLiteral("■ご依頼者"), font(10, true),
                 kLeftMid);
    const struct {
        int row;
        bool right;
        const char *label;
        const char *name;
    } fields[] = {
        {0, false, "お客様コード", "qlbTokuCD"}, {1, false, "会社名", "qlbTokuname"},
        {2, false, "事業部・工場", "qlbJigyoubu"}, {3, false, "部課名", "qlbBusho"},
        {3, true, "お名前", "qlbTantouName"},      {4, false, "ＴＥＬ", "qlbTel"},
        {4, true, "ＦＡＸ", "qlbFax"},
    };
    for (const auto &f : fields) {
        const double top = kRequesterTop + f.row * kRequesterRow;
        const double from = f.right ? 105 : kLeft;
        // Rows 0 to 2 run the full width. Rows 3 and 4 split at 105. For example, row 3's left
        // value box runs from 38 to 105 and its right one from 131 to 198.
        const bool whole = f.row == 1 || f.row == 2 || f.row == 0;
        const double to = f.right || whole ? kRight : 105;
        // Each field has a 26-wide label box followed by its value box, which starts empty.
        page.AddText(QString(), QRectF(from, top, 26, kRequesterRow), QString::fromUtf8(f.label), font(9), kCentre,
                     true);
        page.AddText(QString::fromLatin1(f.name), QRectF(from + 26, top, to - from - 26, kRequesterRow), QString(),
                     font(10), kLeftMid, true);
    }
}

void drawLineGrid(TSheetPage &page)
{
    // The column headers sit in an 8-high band directly above the grid.
    const double headerTop = kLinesTop - 8;
    const QStringList headers{QStringLiteral("依頼No"), QStringLiteral("ノヴァリ発注型式"),
                              QStringLiteral("ナビ短コード（ノヴァリ記入欄）")};
    for (int c = 0; c < 3; ++c)
        page.AddText(QString(), QRectF(kColumnX[c], headerTop, kColumnX[c + 1] - kColumnX[c], 8), headers[c],
                     font(9, true), kCentre, true);
    // The grid has the three column widths, kLinesPerPage rows of height 11 and 0.3-wide lines.
    // The per-page lines in Layout are placed on these rows.
    page.AddGrid(QPointF(kLeft, kLinesTop), {kColumnX[1] - kColumnX[0], kColumnX[2] - kColumnX[1],
                                              kColumnX[3] - kColumnX[2]},
                 TfrmNaviTanRep::kLinesPerPage, kLineHeight, 0.3);
}

// The FAX procedure: three steps with arrows between them.
void drawProcedure(TSheetPage &page)
{
    // The procedure starts 8 below the bottom of the grid.
    const double top = kLinesTop + TfrmNaviTanRep::kLinesPerPage * kLineHeight + 8;
    page.AddText(QString(), QRectF(kLeft, top, 80, 6), QStringLiteral("■ご依頼の流れ"), font(10, true), kLeftMid);
    const QStringList steps{
        QStringLiteral("①本紙をＦＡＸで\nナビ短コード受付デスクへ\n送信してください"),
        QStringLiteral("②ノヴァリがナビ短コードを\n記入欄に記入し、\nＦＡＸで返信いたします"),
        QStringLiteral("③「FAX回答のナビ短コード入力」\nで返信されたナビ短コードを\n入力してください")};
    const double width = 52;
    // Three boxes 52 wide across 186 leave two gaps of 15.
    const double gap = (kRight - kLeft - 3 * width) / 2;
    for (int i = 0; i < steps.size(); ++i) {
        // Each arrow runs from 2 past one box to 2 short of the next, at the boxes' mid-height of
        // top+18, with two 3-long strokes for the head.
        const double x = kLeft + i * (width + gap);
        page.AddText(QString(), QRectF(x, top + 8, width, 20), steps[i], font(8.5), kCentre, true);
        if (i + 1 < steps.size()) {
            const double from = x + width + 2;
            const double to = x + width + gap - 2;
            const double y = top + 18;
            page.AddLine({from, y}, {to, y}, 0.6);
            page.AddLine({to - 3, y - 2}, {to, y}, 0.6);
            page.AddLine({to - 3, y + 2}, {to, y}, 0.6);
        }
    }
    page.AddText(QString(), QRectF(kLeft, top + 31, kRight - kLeft, 6),
                 QStringLiteral("※ナビ短コードが入力されると、その部品の部品ファイルが作成されます。"), font(8.5),
                 kLeftMid);
}

void setText(TSheetPage &page, const QString &name, const QString &text)
{
    // A name with no matching box is ignored.
    if (brixo::sheet::TSheetText *box = page.Find(name))
        box->Text = text;
}

} // namespace navitanrep

TfrmNaviTanRep::TfrmNaviTanRep(brixo::TNaviTanFax requests) : requests_(std::move(requests)) {}

brixo::sheet::TSheetDocument TfrmNaviTanRep::Layout() const
{
    brixo::sheet::TSheetDocument document;
    document.Title = QStringLiteral("ナビ短コード発行依頼書");
    TSheetPage &fixed = document.Header;
    navitanrep::drawHead(fixed);
    navitanrep::drawRequester(fixed);
    navitanrep::drawLineGrid(fixed);
    navitanrep::drawProcedure(fixed);
    const TNowUserInfo &user = requests_.UserInfo;
    // The customer code comes from the profile block; the other boxes take the user info fields
    // directly.
    navitanrep::setText(fixed, QStringLiteral("qlbTokuCD"),
                        user.ProfileBlock.text(TProfileBlock::Field::CustomerCode));
    navitanrep::setText(fixed, QStringLiteral("qlbTokuname"), user.TokuName);
    navitanrep::setText(fixed, QStringLiteral("qlbBusho"), user.BukaName);
    navitanrep::setText(fixed, QStringLiteral("qlbTantouName"), user.TantouName);
    navitanrep::setText(fixed, QStringLiteral("qlbTel"), user.TEL);
    navitanrep::setText(fixed, QStringLiteral("qlbFax"), user.FAX);

    const std::size_t count = requests_.Parts.size();
    // The first == 0 term forces one pass with no parts, so a blank form is still printed. Exactly
    // kLinesPerPage parts make one page, and one part more makes two.
    for (std::size_t first = 0; first < count || first == 0; first += kLinesPerPage) {
        TSheetPage page;
        for (int line = 0; line < kLinesPerPage; ++line) {
            const std::size_t index = first + std::size_t(line);
            // The last page stops at the final part, leaving the rest of its grid empty.
            if (index >= count)
                break;
            const QString code = requests_.Parts[index].sinacd.text();
            // Line tops follow the grid rows drawn in drawLineGrid.
            const double top = navitanrep::kLinesTop + line * navitanrep::kLineHeight;
            // Each cell is inset by 1 on both sides of its column.
            const auto cell = [&](int column) {
                return QRectF(navitanrep::kColumnX[column] + 1, top,
                              navitanrep::kColumnX[column + 1] - navitanrep::kColumnX[column] - 2,
                              navitanrep::kLineHeight);
            };
            // Box names are numbered by line within the page, so they restart at 1 on every page.
            const QString n = QString::number(line + 1);
            // Keys is indexed by the part's position in the whole list; value() gives an empty
            // string when no key exists at that index.
            page.AddText(QStringLiteral("qlbNo") + n, cell(0), requests_.Keys.value(int(index)), navitanrep::font(10),
                         navitanrep::kCentre);
            QString text;
            double points = 9;
            navitanrep::codeText(code, text, points);
            page.AddText(QStringLiteral("qlbSinacd") + n, cell(1), text, navitanrep::font(points),
                         navitanrep::kLeftMid);
            // The answer column is pre-filled with the code's prefix, leaving the digits for the
            // desk to write in.
            page.AddText(QStringLiteral("qlbAnswer") + n, cell(2), navitancheck::PrefixOfOrderCode(code),
                         navitanrep::font(11), navitanrep::kLeftMid);
        }
        document.Pages.push_back(std::move(page));
        if (count == 0)
            break;
    }
    return document;
}

bool TfrmNaviTanRep::Print(QString &error) const
{
    const brixo::sheet::TSheetDocument document = Layout();
    // The sheet is laid out again for each Print; a failure is reported through error and the
    // false return.
    return PrintPages(PaintedSheetPages(document), error);
}
