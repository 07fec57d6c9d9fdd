/*
 * Lays out a price sheet for one part and a rough estimate for a list of order documents as tables
 * of cells for platform::TQuickPdf. Each is saved under a generated name in the context's PDF
 * folder and handed to openFile. Both builders take the clock, random suffix, opener and contact
 * texts from TMakePdfContext, and contact texts left empty fall back to the contacts functions.
 * The free helpers wrap order codes, centre messages, format the version and yen amounts, clean
 * file name parts and round line amounts. The estimate's line amounts, page subtotals and grand
 * total all come from LineAmount.
 */
#include "shared/pdf/BrixoMakePDF.h"

#include "platform/AnsiQt.h"
#include "platform/Formats.h"
#include "platform/QuickPdf.h"
#include "shared/drawing/DocumentWindow.h"
#include "shared/pdf/MakerContacts.h"
#include "shared/text/CommMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace brixo {

using platform::TPdfCell;
using platform::TPdfRow;
using platform::TPdfTable;

namespace {

// The face names given to AddFont; each builder registers every size, weight and colour it needs
// as its own font number and passes those numbers to cell.
const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kPMincho = QStringLiteral("ＭＳ Ｐ明朝");
const QColor kGrey(220, 220, 220);

// A plain text cell; Padding, Background, Image, Nested and MinLines keep TPdfCell's defaults
// unless the caller sets them on the returned copy.
TPdfCell cell(double width, const QString &text, int font, Qt::Alignment align = Qt::AlignLeft)
{
    TPdfCell c;
    c.Width = width;
    c.Text = text;
    c.Font = font;
    c.Align = align;
    return c;
}

TPdfRow row(std::initializer_list<TPdfCell> cells)
{
    TPdfRow r;
    r.Cells = cells;
    return r;
}

// A cell that holds a whole table; the table is moved into shared ownership, so the caller's table
// is left moved-from and must not be used again.
TPdfCell nested(double width, TPdfTable table)
{
    TPdfCell c;
    c.Width = width;
    c.Nested = std::make_shared<TPdfTable>(std::move(table));
    return c;
}

// Remark and message texts may hold "\r\n" pairs; the cells are given single '\n' line breaks
// instead.
QString crlfToLf(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The context's Random when it is set, else QRandomGenerator's global generator; either way the
// result lies in 0 to bound - 1.
int randomBelow(const TMakePdfContext &ctx, int bound)
{
    return ctx.Random ? ctx.Random(bound) : int(QRandomGenerator::global()->bounded(bound));
}

// Hands the written file to ShowDocument with the context's opener; its result becomes the
// builder's result once the save has succeeded.
bool openFile(const TMakePdfContext &ctx, const QString &file)
{
    return ShowDocument(file, {ctx.OpenDocument, nullptr});
}

QString japaneseDate(const QDateTime &at)
{
    return platform::FormatDateTime(QStringLiteral("yyyy年mm月dd日"), at);
}

// An amount in yen, as the pattern shows it. A Currency holds the yen
// themselves (its four decimals are its own): nothing is scaled here.
QString yen(const QString &pattern, Currency value)
{
    return platform::FormatFloat(pattern, value);
}

// A stock class holding the null character prints as an empty cell rather than as a character.
QString stock(QChar c)
{
    return c.isNull() ? QString() : QString(c);
}

} // namespace

// Example with width 5 and "AB-CDE-FG": the head "AB-CD" has its last '-' at index 2, giving "AB";
// the rest "-CDE-FG" has its last '-' at index 4, giving "-CDE"; "-FG" fits, so the result is
// "AB\n-CDE\n-FG".
QString WrapOrderCode(const QString &code, int width)
{
    if (code.size() <= width)
        return code;
    QStringList lines;
    QString rest = code;
    while (rest.size() > width) {
        // The last '-' at positions 2 to width (1-based); a rest without one
        // is cut at the width, so that every pass shortens it.
        const qsizetype dash = rest.left(width).lastIndexOf(QLatin1Char('-'));
        // A '-' at index 0 is not taken: cutting there would give an empty line and leave the rest
        // unchanged, so the loop would never end.
        const qsizetype cut = dash >= 1 ? dash : width;
        lines << rest.left(cut);
        rest = rest.mid(cut);
    }
    if (!rest.isEmpty())
        lines << rest;
    return lines.join(QLatin1Char('\n'));
}

// Pads with full-width spaces counted against the ANSI length of the trimmed text. A text of 20
// bytes gets (78 - 20) / 2 = 29 spaces; a text of 78 bytes or more is returned trimmed and
// unpadded.
QString CenterText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return trimmed;
    const qsizetype spaces = (78 - platform::ansi::ansiLength(trimmed)) / 2;
    return spaces > 0 ? QString(spaces, QChar(0x3000)) + trimmed : trimmed;
}

// The division is done in Currency, so its decimals survive: 1234 gives "1.234" and 1200 gives
// "1.20", with the third decimal shown only when it is not zero.
QString VersionText(int sysVersionNo)
{
    return platform::FormatFloat(QStringLiteral("0.00#"), Currency(sysVersionNo) / 1000);
}

// Example: "AB/C:1" becomes "AB_C_1"; control characters below 0x20 are replaced the same way.
QString SafeFileNamePart(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('*') ||
            c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
            c == QLatin1Char('|') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    // A name made only of "." or ".." would name the folder itself or its parent, so these become
    // "_" and "__".
    if (out == QStringLiteral(".") || out == QStringLiteral(".."))
        out.fill(QLatin1Char('_'));
    return out;
}

Currency LineAmount(const TOderParts &line)
{
    // Currency keeps four decimals: the product is rounded to whole yen,
    // half away from zero.
    const std::int64_t raw = (line.TANKA * line.SURYO).raw();
    // With four decimals Scale is 10000, so 12.5 yen is raw 125000: whole 12, rest 5000, and 2 x
    // 5000 >= 10000 rounds up to 13. For -12.5, C++ division truncates toward zero, giving whole
    // -12 and rest -5000, which becomes -13.
    std::int64_t whole = raw / Currency::Scale;
    const std::int64_t rest = raw % Currency::Scale;
    if (2 * (rest < 0 ? -rest : rest) >= Currency::Scale)
        whole += raw < 0 ? -1 : 1;
    return Currency(whole);
}

Currency EstimateTotal(const TOrderFILERec &orders, std::size_t first, std::size_t count)
{
    Currency total;
    // Takes up to count documents starting at first and stops at the end of the list; the default
    // count covers the whole list. A first index past the end gives zero. Only each document's
    // first part is priced, and a document without parts adds nothing.
    for (std::size_t i = first; i < orders.size() && i - first < count; ++i)
        if (!orders[i].Parts.empty())
            total += LineAmount(orders[i].Parts.front());
    return total;
}

// ---- the price sheet ----

TKakakuPDF::TKakakuPDF(const TOrunParts &part, TMakePdfContext context) : part_(part), ctx_(std::move(context))
{
    // The name is the catalogue code up to its first '-', then the time to the second and a number
    // below 1000. For "ABC-12-3" this gives "ABC_<yymmddhhnnss>_417.pdf", so two sheets made in
    // the same second still rarely share a name.
    const QString catalog = part_.catalogcd.text();
    const QString head = SafeFileNamePart(catalog.section(QLatin1Char('-'), 0, 0));
    const QString name = head + QLatin1Char('_') +
                         platform::FormatDateTime(QStringLiteral("yymmddhhnnss"), ctx_.Clock->now()) +
                         QLatin1Char('_') + QString::number(randomBelow(ctx_, 1000)) + QStringLiteral(".pdf");
    fileName_ = QDir(ctx_.PdfFolder).filePath(name);
}

TKakakuPDF::~TKakakuPDF() = default;

bool TKakakuPDF::Build()
{
    platform::TQuickPdf pdf({210, 297, 20, 15, 10, 10});
    const int title = pdf.AddFont(kPGothic, 14, true);
    const int body = pdf.AddFont(kPGothic, 11);
    const int small = pdf.AddFont(kPGothic, 10);
    // All widths below use BodyWidth's units truncated to an int, and each row's widths add up to
    // W.
    const int W = int(pdf.BodyWidth());

    const QImage logo(QDir(ctx_.ProgramFolder).filePath(QStringLiteral("Doc/novarilogo.jpg")));
    const QStringList address = ctx_.PriceSheetAddress.isEmpty() ? contacts::PriceSheetAddress()
                                                                 : ctx_.PriceSheetAddress;

    TPdfTable block;
    TPdfCell logoCell = cell(120, QString(), small, Qt::AlignHCenter);
    logoCell.Image = logo; // a missing file leaves the cell blank
    // The three cells of the logo row add up to W: (W/3 + 20) + 120 + (W - W/3 - 140).
    block.Rows.push_back(row({cell(W / 3 + 20, QString(), small), logoCell,
                              cell(W - W / 3 - 140, address.join(QLatin1Char('\n')), small)}));

    TPdfTable header;
    // The header stacks the issue date, two blank rows, the title, three blank rows and the logo
    // and address block.
    header.Rows.push_back(row({cell(W, QStringLiteral("発行日：") + japaneseDate(ctx_.Clock->now()), small,
                                    Qt::AlignRight)}));
    for (int i = 0; i < 2; ++i)
        header.Rows.push_back(row({cell(W, QString(), small)}));
    header.Rows.push_back(row({cell(W, QStringLiteral("価格計算書"), title, Qt::AlignHCenter)}));
    for (int i = 0; i < 3; ++i)
        header.Rows.push_back(row({cell(W, QString(), small)}));
    header.Rows.push_back(row({nested(W, std::move(block))}));
    pdf.SetHeader(std::move(header));

    TPdfTable footer;
    footer.Rows.push_back(
        row({cell(W, QStringLiteral("ブリクソ Ver") + VersionText(ctx_.SysVersionNo), small, Qt::AlignRight)}));
    pdf.SetFooter(std::move(footer));

    // The tier table.
    TPdfTable tiers;
    tiers.OuterPadding = 2;
    tiers.Borders = true;
    // The remarks column takes what the first four columns (30 + 135 + 80 + 135 = 380) leave of W.
    const double widths[] = {30, 135, 80, 135, double(W - 380)};
    tiers.Rows.push_back(row({cell(widths[0], QString(), body),
                              cell(widths[1], QStringLiteral("数　量"), small, Qt::AlignHCenter),
                              cell(widths[2], QStringLiteral("単　価"), small, Qt::AlignHCenter),
                              cell(widths[3], QStringLiteral("納期（実動）"), small, Qt::AlignHCenter),
                              cell(widths[4], QStringLiteral("備　考"), small, Qt::AlignHCenter)}));
    // NBK_FLG '0' selects the ordinary tiers; any other character selects NbkPriceTiers.
    const TPriceTier *table = part_.NBK_FLG.ch() == '0' ? part_.PriceTiers : part_.NbkPriceTiers;
    for (int i = 0; i < 5; ++i) {
        const TPriceTier &tier = table[i];
        const int min = tier.NUMMIN.get();
        const int max = tier.NUMMAX.get();
        // At most five tiers are printed, and the first tier with NUMMIN 0 ends the table, so a
        // tier after an empty one never shows.
        if (min == 0)
            break;
        // Equal bounds print a single quantity such as "10個"; otherwise a range such as "1～9個".
        const QString quantity = min == max ? QString::number(min) + QStringLiteral("個")
                                            : QString::number(min) + QStringLiteral("～") + QString::number(max) +
                                                  QStringLiteral("個");
        TPdfRow r = row({cell(widths[0], QString::number(i + 1), small, Qt::AlignHCenter),
                         cell(widths[1], quantity, small, Qt::AlignRight),
                         cell(widths[2], platform::FormatFloat(QStringLiteral("###,###,###"), tier.URI.get()),
                              small, Qt::AlignRight),
                         cell(widths[3], QString::number(tier.NOUKI.get()) + QStringLiteral("日目出荷"), small,
                              Qt::AlignHCenter),
                         cell(widths[4], QString(), small)});
        for (TPdfCell &c : r.Cells)
            c.Padding = QMarginsF(4, 4, 4, 4);
        tiers.Rows.push_back(std::move(r));
    }

    TPdfTable text;
    text.Rows.push_back(row({cell(W, QStringLiteral("\n表示価格に消費税は含まれておりません。\n\n"), body)}));
    text.Rows.push_back(row({cell(W, QStringLiteral("\nノヴァリ発注型式："), body)}));
    // The order code breaks into lines of at most 68 characters, each later line starting at a '-'
    // where one falls within the width.
    text.Rows.push_back(row({cell(W, WrapOrderCode(part_.sinacd.text(), 68) + QStringLiteral("\n\n"), body)}));
    text.Rows.push_back(row({cell(W, QStringLiteral("\n\n"), body)}));
    text.Rows.push_back(row({cell(W, QStringLiteral("単価及び実動出荷日："), body)}));
    text.Rows.push_back(row({nested(W, std::move(tiers))}));
    TPdfCell remark = cell(W, crlfToLf(PriceRemark), small);
    remark.Padding = QMarginsF(4, 2, 4, 2);
    text.Rows.push_back(row({remark}));
    pdf.AddTable(std::move(text));

    // The folder is created first because it may not exist yet; mkpath's result is not checked, so
    // a failure shows up as a failed save.
    QDir().mkpath(ctx_.PdfFolder);
    QString error;
    const bool saved = pdf.SaveToFile(fileName_, error);
    // Opening is tried only when the save reported success and the file really exists; otherwise
    // the message points the user to another screen where the tier prices can be checked.
    if (saved && QFileInfo::exists(fileName_))
        return openFile(ctx_, fileName_);
    ShowErrorMessage(QStringLiteral("PDFファイルが見つかりません。価格計算後のPDF生成に失敗した可能性があります。\r\n") +
                     fileName_ + QStringLiteral("\r\n\r\n") +
                     QStringLiteral("部品保存済みの場合は、「登録部品管理」＞「ナビ短コード発行・データ出力・価格確認」") +
                     QStringLiteral("\r\n") +
                     QStringLiteral("の画面で該当部品を選択して「スライド価格」欄をご確認ください。") +
                     QStringLiteral("\r\n") +
                     QStringLiteral("価格計算が完了していれば、数量レンジ別の価格・納期が確認できます。"));
    return false;
}

// ---- the rough estimate ----

TMitumoriPDF::TMitumoriPDF(const TOrderFILERec &orders, TMakePdfContext context)
    : orders_(orders), ctx_(std::move(context))
{
    // The estimate number comes from the first part of the first document. With no documents or no
    // parts it stays empty, and the file name then starts with '_'.
    if (!orders_.empty() && !orders_.front().Parts.empty())
        estimateNo_ = orders_.front().Parts.front().ERNO;
    fileName_ = QDir(ctx_.PdfFolder)
                    .filePath(SafeFileNamePart(estimateNo_) + QLatin1Char('_') +
                              QString::number(randomBelow(ctx_, 1000)) + QStringLiteral(".pdf"));
}

TMitumoriPDF::~TMitumoriPDF() = default;

bool TMitumoriPDF::Build()
{
    const std::size_t n = orders_.size();
    // With no documents nothing is laid out, written or opened.
    if (n == 0)
        return false;
    // Pages round up: 13 documents at 6 per page give 2 full pages plus one, 3 in all.
    const std::size_t pages = n / kLinesPerPage + (n % kLinesPerPage ? 1 : 0);
    // The grand total covers all documents and is printed on every page, while each page's
    // subtotal covers only its own lines.
    const Currency total = EstimateTotal(orders_);

    // A4 landscape, 297 by 210.
    platform::TQuickPdf pdf({297, 210, 10, 5, 10, 10});
    const int title = pdf.AddFont(kPGothic, 13, true);
    const int text8 = pdf.AddFont(kPGothic, 8);
    const int line10 = pdf.AddFont(kPMincho, 10);
    const int number8 = pdf.AddFont(kPMincho, 8);
    const int blank6 = pdf.AddFont(kPMincho, 6);
    const int head7 = pdf.AddFont(kPGothic, 7);
    const int spacer6 = pdf.AddFont(kPGothic, 6);
    const int total11 = pdf.AddFont(kGothic, 11);
    const int label10 = pdf.AddFont(kPGothic, 10);
    const int days8 = pdf.AddFont(kGothic, 8);
    // The red fonts mark the lines that have no unit price.
    const int red10 = pdf.AddFont(kPMincho, 10, false, Qt::red);
    const int redGothic10 = pdf.AddFont(kGothic, 10, false, Qt::red);
    const int W = int(pdf.BodyWidth());

    const TOrderFILE &first = orders_.front();
    const QDateTime now = ctx_.Clock->now();
    const QStringList address = ctx_.EstimateAddress.isEmpty() ? contacts::EstimateAddress() : ctx_.EstimateAddress;

    TPdfTable numberLine;
    numberLine.Rows.push_back(row({cell(120, QStringLiteral("見積No：") + estimateNo_, text8),
                                   cell(W / 3, QString(), text8),
                                   cell(W - W / 3 - 120, QStringLiteral("作成日：") + japaneseDate(now), text8,
                                        Qt::AlignRight)}));
    TPdfTable parties;
    // The customer block takes its fields from the first document only.
    const QString customer = first.TOKUNAME + QLatin1Char('\n') + first.CHUBUKA + QLatin1Char('\n') + first.CHUNAME +
                             QStringLiteral(" 様\nTEL：") + first.Tel + QStringLiteral("\nFAX：") + first.Fax;
    // The widths W/3, W/3 and W - 2*(W/3) absorb the integer rounding: W = 1000 gives 333, 333 and
    // 334.
    parties.Rows.push_back(row({cell(W / 3, customer, text8),
                                cell(W / 3, QStringLiteral("「ブリクソ」概算見積書"), title, Qt::AlignHCenter),
                                cell(W - 2 * (W / 3), address.join(QLatin1Char('\n')), text8, Qt::AlignRight)}));
    TPdfTable header;
    header.Rows.push_back(row({nested(W, std::move(numberLine))}));
    header.Rows.push_back(row({cell(W, QString(), spacer6)}));
    header.Rows.push_back(row({nested(W, std::move(parties))}));
    header.Rows.push_back(row(
        {cell(W,
              QStringLiteral("※お見積りには各種値引きは含まれておりません。\n"
                             "　正式なお見積書は本紙下部記載のノヴァリ カスタマー・サービス・センターまでご依頼ください。"),
              head7)}));
    pdf.SetHeader(std::move(header));

    TPdfTable footer;
    TPdfCell terms = cell(
        W,
        QStringLiteral("上記の通り、お見積申し上げます。ただし、出荷日はご注文より出荷までの、弊社稼働日数（実動日数）で表記"
                       "しています。\n\n※「お見積」と表示された商品については、都度見積必要数量となります。下記弊社ノヴァ"
                       "リ カスタマー・サービス・センターまでお問い合せください。\n※お支払い条件など各種お見積条件について"
                       "は、下記弊社ノヴァリ カスタマー・サービス・センターまでご確認ください。"),
        text8);
    terms.Padding = QMarginsF(1, 1, 1, 1);
    footer.Rows.push_back(row({terms}));
    const QString service = ctx_.CustomerServiceLine.isEmpty() ? contacts::CustomerServiceLine()
                                                               : ctx_.CustomerServiceLine;
    footer.Rows.push_back(row({cell(W, QLatin1Char('\n') + service, text8, Qt::AlignRight)}));
    // The estimate message row appears only when there is text.
    if (!EstimateMessage.isEmpty())
        footer.Rows.push_back(row({cell(W, crlfToLf(EstimateMessage), text8)}));
    footer.Rows.push_back(row({cell(W, QStringLiteral("ﾌﾞﾘｸｿ V") + VersionText(ctx_.SysVersionNo), text8)}));
    pdf.SetFooter(std::move(footer));

    // The fixed columns take 23 + 550 + 35 + 50 + 60 + 25 = 743, and the days column takes the
    // rest of W.
    const double widths[] = {23, 550, 35, 50, 60, 25, double(W - 743)};
    // A total that is not above zero prints the estimate wording in place of an amount.
    const QString grandTotal = total > Currency() ? QStringLiteral("総　計　\\") + yen(QStringLiteral("#,###,###"), total) +
                                                        QStringLiteral(" （外税）")
                                                  : QStringLiteral("総　計　　お見積");
    // Every page repeats the grand total row, the column headings and its own subtotal row.
    for (std::size_t k = 0; k < pages; ++k) {
        if (k > 0)
            pdf.NewPage();
        TPdfTable totals;
        // The page number prints as k+1／pages, for example "2／3".
        TPdfCell pageNo = cell(W - W / 2, QString::number(k + 1) + QStringLiteral("／") + QString::number(pages),
                               text8, Qt::AlignRight);
        pageNo.Padding = QMarginsF(2, 4, 2, 2);
        totals.Rows.push_back(row({cell(W / 2, grandTotal, total11), pageNo}));
        pdf.AddTable(std::move(totals));

        TPdfTable lines;
        lines.Borders = true;
        TPdfRow head = row({cell(widths[0], QStringLiteral("項番"), head7, Qt::AlignHCenter),
                            cell(widths[1], QStringLiteral("お客様ご注文番号\n商品名\n発注型式"), text8),
                            cell(widths[2], QStringLiteral("数 量"), text8, Qt::AlignHCenter),
                            cell(widths[3], QStringLiteral("単　価"), text8, Qt::AlignHCenter),
                            cell(widths[4], QStringLiteral("金　額"), text8, Qt::AlignHCenter),
                            cell(widths[5], QStringLiteral("ｽﾄｰｸ"), head7, Qt::AlignHCenter),
                            cell(widths[6], QStringLiteral("実動\n日数"), days8, Qt::AlignHCenter)});
        head.Background = kGrey;
        lines.Rows.push_back(std::move(head));

        Currency subtotal;
        // Each page holds exactly kLinesPerPage rows. Indexes past the last document become blank
        // rows of at least three lines, so a short last page keeps the same row count.
        for (std::size_t i = k * kLinesPerPage; i < (k + 1) * kLinesPerPage; ++i) {
            if (i >= n) {
                TPdfRow blank;
                for (double w : widths) {
                    TPdfCell c = cell(w, QString(), blank6);
                    c.MinLines = 3;
                    blank.Cells.push_back(c);
                }
                lines.Rows.push_back(std::move(blank));
                continue;
            }
            const TOderParts none;
            // A document without parts is printed from a default part, so its cells show that
            // part's default fields.
            const TOderParts &line = orders_[i].Parts.empty() ? none : orders_[i].Parts.front();
            // A line counts as priced when its unit price is not zero. An unpriced line prints its
            // error message in red, centred behind full-width stars, and the estimate wording in
            // the price, amount and days columns.
            const bool priced = line.TANKA != Currency();
            // The amount printed is the one the subtotal and the total add.
            const Currency amount = LineAmount(line);
            // An unpriced line adds LineAmount of a zero unit price, which is zero.
            subtotal += amount;
            // The item number runs across pages: the seventh document prints "007" on page 2.
            const QString number = platform::FormatFloat(QStringLiteral("000"), qint64(i + 1));
            TPdfRow r;
            if (priced) {
                r = row({cell(widths[0], number, number8, Qt::AlignHCenter),
                         cell(widths[1], line.CHUNO + QLatin1Char('\n') + line.SINANM + QLatin1Char('\n') + line.SINACD,
                              line10),
                         cell(widths[2], QString::number(line.SURYO), number8, Qt::AlignHCenter),
                         cell(widths[3], yen(QStringLiteral("###,###"), line.TANKA), number8, Qt::AlignRight),
                         cell(widths[4], yen(QStringLiteral("#,###,###"), amount), number8, Qt::AlignRight),
                         cell(widths[5], stock(line.StokClass), number8, Qt::AlignHCenter),
                         cell(widths[6], QString::number(line.NOUKI) + QStringLiteral("日間"), number8,
                              Qt::AlignHCenter)});
            } else {
                const QString estimate = QStringLiteral("お見積");
                r = row({cell(widths[0], number, number8, Qt::AlignHCenter),
                         cell(widths[1],
                              line.CHUNO + QLatin1Char('\n') + CenterText(QStringLiteral("＊＊＊＊") + line.ERRMES) +
                                  QLatin1Char('\n') + line.SINACD,
                              redGothic10),
                         cell(widths[2], QString::number(line.SURYO), number8, Qt::AlignHCenter),
                         cell(widths[3], estimate, red10, Qt::AlignHCenter),
                         cell(widths[4], estimate, red10, Qt::AlignHCenter),
                         cell(widths[5], stock(line.StokClass), number8, Qt::AlignHCenter),
                         cell(widths[6], estimate, red10, Qt::AlignHCenter)});
            }
            for (TPdfCell &c : r.Cells)
                c.Padding = QMarginsF(2, 4, 2, 4);
            lines.Rows.push_back(std::move(r));
        }
        // The subtotal cell is set to white so that it stands out in the grey row.
        TPdfCell sum = cell(widths[4], yen(QStringLiteral("#,###,###"), subtotal), line10, Qt::AlignHCenter);
        sum.Background = QColor(Qt::white);
        TPdfRow last = row({cell(widths[0], QString(), label10), cell(widths[1], QString(), label10),
                            cell(widths[2], QString(), label10),
                            cell(widths[3], QStringLiteral("小計："), label10, Qt::AlignRight), sum,
                            cell(widths[5], QString(), label10), cell(widths[6], QString(), label10)});
        last.Background = kGrey;
        lines.Rows.push_back(std::move(last));
        pdf.AddTable(std::move(lines));
    }

    QDir().mkpath(ctx_.PdfFolder);
    QString error;
    // The file is checked before it is opened: a failed write is reported.
    if (!pdf.SaveToFile(fileName_, error) || !QFileInfo::exists(fileName_)) {
        ShowErrorMessage(QStringLiteral("PDFファイルが見つかりません。\r\n") + fileName_);
        return false;
    }
    return openFile(ctx_, fileName_);
}

} // namespace brixo
