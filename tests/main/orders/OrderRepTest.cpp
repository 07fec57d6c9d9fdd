// The FAX order sheet: its layout read box by box, and the sheet painted into
// a PDF file read back with poppler.
#include "main/orders/UnitOrderRep.h"

#include "platform/QuickPdf.h"
#include "shared/status/ProfileBlock.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestSupport.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>

#include <gtest/gtest.h>

#include <deque>

namespace orderreptest {

// Builds a QString from a UTF-8 literal, for the Japanese expected texts.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// By default a line has no order number and a null stock class, which prints as an empty box.
brixo::TOderParts sheetLine(const QString &code, int quantity, const QString &chuNo = {}, QChar stock = {})
{
    brixo::TOderParts line;
    line.SINACD = code;
    line.SURYO = quantity;
    line.CHUNO = chuNo;
    line.StokClass = stock;
    return line;
}

TNowUserInfo sheetUser()
{
    TNowUserInfo user;
    // The first two characters of MC, "0" and "7", fill the two MC boxes when the customer is
    // printed.
    user.MC = u8("07X");
    user.ProfileBlock.setText(TProfileBlock::Field::CustomerCode, u8("C12345"));
    user.TokuName = u8("株式会社サンプル機械");
    user.TEL = u8("03-1234-5678");
    user.FAX = u8("03-1234-5679");
    user.BukaName = u8("設計部");
    user.TantouName = u8("山田太郎");
    return user;
}

class OrderSheet : public ::testing::Test {
protected:
    // The sheet is laid out and saved to sheet.pdf, replacing any earlier file. EXPECT rather than
    // ASSERT lets the path be returned even when saving fails.
    QString write(TfrmOrderRep &report)
    {
        const QString file = folder + QStringLiteral("/sheet.pdf");
        QString error;
        EXPECT_TRUE(brixo::sheet::SaveSheetsToPdf(file, report.Layout(), error)) << error.toStdString();
        return file;
    }
    const QString folder = testsupport::freshFolder(QStringLiteral("ordersheet"));
};

TEST_F(OrderSheet, TwelveLinesPrintTwoPagesTheSecondWithTwo)
{
    // The first value, 215, is expected back in the version text on page 1.
    TfrmOrderRep report({215, QString(), QString()});
    for (int i = 1; i <= 12; ++i)
        report.PrintInfo.Parts.push_back(sheetLine(QStringLiteral("SFA-S45C-D%1-L100").arg(i), i == 11 ? 0 : i * 1000,
                                                   QStringLiteral("PO-%1").arg(i), i == 1 ? u'B' : QChar()));
    report.PrintInfo.UserInfo = sheetUser();
    const QString file = write(report);
    EXPECT_EQ(report.PageCount, 2);
    EXPECT_EQ(report.LineIndex, 12);
    EXPECT_EQ(testsupport::pdfPageCount(file), 2);

    const QString first = testsupport::pdfText(file, 1);
    // pdftotext reads boxes of one height in x order: the texts are checked
    // box by box.
    for (const char *text : {"【発", "注書】", "株式会社ノヴァリ行", "★★ご注文専用ＦＡＸフリーダイアル", "0120-000-789",
                             "SFA-S45C-D1-L100", "PO-1", "1,000", "SFA-S45C-D10-L100", "10,000", "ブリクソVer.0.215",
                             "株式会社サンプル機械", "03-1234-5678", "設計部", "山田太郎", "直送先会社名", "ご購入部課名",
                             "※クレジットカード・代金引換ご利用のお客様は、ＦＡＸでのご注文はお受けいたしかねます。"})
        EXPECT_TRUE(first.contains(u8(text))) << text << "\n" << first.toStdString();
    EXPECT_FALSE(first.contains(u8("SFA-S45C-D11-L100")));

    const QString second = testsupport::pdfText(file, 2);
    EXPECT_TRUE(second.contains(u8("SFA-S45C-D11-L100")));
    EXPECT_TRUE(second.contains(u8("SFA-S45C-D12-L100")));
    EXPECT_TRUE(second.contains(u8("12,000")));
    EXPECT_FALSE(second.contains(u8("SFA-S45C-D10-L100")));
    // The fixed boxes and the customer are on every page.
    EXPECT_TRUE(second.contains(u8("株式会社サンプル機械")));
    EXPECT_TRUE(second.contains(u8("注書】")));

    // Line 11's quantity 0 prints nothing; the stock class of line 1 prints.
    const brixo::sheet::TSheetDocument sheet = report.Layout();
    ASSERT_EQ(sheet.Pages.size(), 2u);
    EXPECT_EQ(sheet.Pages[1].Find("qrlSuryo1")->Text, "");
    EXPECT_EQ(sheet.Pages[1].Find("qrlSuryo2")->Text, "12,000");
    EXPECT_EQ(sheet.Pages[1].Find("qrlSinacd3")->Text, "");
    EXPECT_EQ(sheet.Pages[0].Find("qrlStok1")->Text, "B");
    EXPECT_EQ(sheet.Pages[0].Find("qrlStok2")->Text, "");
    EXPECT_EQ(sheet.Pages[0].Find("qrlMon1")->Text, "");
    EXPECT_EQ(sheet.Pages[0].Find("qrlDay1")->Text, "");
}

TEST_F(OrderSheet, TheCustomerBoxesAreFilledOnlyWhenAsked)
{
    // The same layout runs with the customer boxes on and off, so each box is checked both ways.
    for (const bool customer : {true, false}) {
        TfrmOrderRep report;
        report.PrintInfo.Parts = {sheetLine(QStringLiteral("SFA-S45C-D20-L150"), 3)};
        report.PrintInfo.UserInfo = sheetUser();
        report.PrintCustomer = customer;
        const brixo::sheet::TSheetDocument sheet = report.Layout();
        const auto box = [&sheet](const QString &name) {
            const brixo::sheet::TSheetText *text = sheet.Header.Find(name);
            EXPECT_NE(text, nullptr) << name.toStdString();
            return text ? text->Text : QStringLiteral("<none>");
        };
        const QString digits = customer ? u8("C12345") : QString();
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(box(QStringLiteral("qrlTokucd%1").arg(i + 1)), digits.mid(i, 1)) << i;
        EXPECT_EQ(box("qrlMC1"), customer ? "0" : "");
        EXPECT_EQ(box("qrlMC2"), customer ? "7" : "");
        EXPECT_EQ(box("qlbTokuName"), customer ? u8("株式会社サンプル機械") : QString());
        EXPECT_EQ(box("qrlTel1"), customer ? "03-1234-5678" : "");
        EXPECT_EQ(box("qrlFax1"), customer ? "03-1234-5679" : "");
        EXPECT_EQ(box("qrlChubuka"), customer ? u8("設計部") : QString());
        EXPECT_EQ(box("qrlChuName"), customer ? u8("山田太郎") : QString());
        // What the user fills in by hand stays empty either way.
        for (const char *name : {"qrlChokucd1", "qrlChokucd6", "qrlChokuName", "qrlChokuAddr", "qrlChokubuka",
                                 "qrlChokuName2", "qrlTel2", "qrlFax2", "qrlNoubuka", "qrlNouName"})
            EXPECT_EQ(box(QString::fromLatin1(name)), "") << name;

        const QString file = write(report);
        const QString text = testsupport::pdfText(file);
        EXPECT_EQ(text.contains(u8("株式会社サンプル機械")), customer);
        EXPECT_EQ(text.contains(u8("03-1234-5679")), customer);
        EXPECT_TRUE(text.contains(u8("SFA-S45C-D20-L150")));
    }

    // A customer code of five characters or fewer is not printed.
    TfrmOrderRep report;
    report.PrintInfo.UserInfo = sheetUser();
    // A five-character code leaves even the first box empty.
    report.PrintInfo.UserInfo.ProfileBlock.setText(TProfileBlock::Field::CustomerCode, u8("C1234"));
    const brixo::sheet::TSheetDocument sheet = report.Layout();
    EXPECT_EQ(sheet.Header.Find("qrlTokucd1")->Text, "");
    EXPECT_EQ(sheet.Pages.size(), 1u); // a sheet without lines is one empty page
}

TEST_F(OrderSheet, TheCodesTypeSizeFollowsItsLength)
{
    // Pairs of code length and expected points: up to 55 characters print at 12 points, 56 to 65
    // at 10 and 66 or more at 9.
    const std::pair<int, double> cases[] = {{1, 12}, {55, 12}, {56, 10}, {60, 10}, {65, 10}, {66, 9}, {70, 9}};
    TfrmOrderRep report;
    for (const auto &[length, points] : cases)
        report.PrintInfo.Parts.push_back(sheetLine(QString(length, u'X'), 1));
    const brixo::sheet::TSheetDocument sheet = report.Layout();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const brixo::sheet::TSheetText *code = sheet.Pages[0].Find(QStringLiteral("qrlSinacd%1").arg(i + 1));
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(code->Font.Points, cases[i].second) << cases[i].first;
        // The type shrinks but the code itself is never shortened.
        EXPECT_EQ(code->Text.size(), cases[i].first);
    }
    // The order number is cut at 55 characters.
    report.PrintInfo.Parts = {sheetLine(QStringLiteral("SFA"), 1, QString(70, u'9'))};
    EXPECT_EQ(report.Layout().Pages[0].Find("qrlChuNo1")->Text.size(), 55);
}

// An order code of n characters, letters, digits and '-' only: each of them
// is one blot of ink on the paper.
QString longCode(int n)
{
    QString code;
    // Each segment, such as "SFA-S45C-D10-L100-" for i = 0, is appended until the code is long
    // enough. i % 90 keeps the D number at two digits.
    for (int i = 0; code.size() < n; ++i)
        code += QStringLiteral("SFA-S45C-D%1-L%2-").arg(10 + i % 90).arg(100 + i);
    return code.left(n);
}

// The blots of ink in a box of page 1 (mm), rendered with pdftoppm; -1 when
// the ink touches the box's edge (something would be cut there).
int blotsIn(const QString &file, const QRectF &mm, const QString &out)
{
    constexpr int kDpi = 600;
    // Millimetres become pixels at 600 dpi: for example, 10 mm gives 10 / 25.4 × 600 ≈ 236 px.
    const QRect px(qRound(mm.x() / 25.4 * kDpi), qRound(mm.y() / 25.4 * kDpi), qRound(mm.width() / 25.4 * kDpi),
                   qRound(mm.height() / 25.4 * kDpi));
    QProcess render;
    // pdftoppm crops page 1 to the box in grey, and -singlefile writes out plus ".pgm".
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-f"),
                  QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-x"),
                  QString::number(px.x()), QStringLiteral("-y"), QString::number(px.y()), QStringLiteral("-W"),
                  QString::number(px.width()), QStringLiteral("-H"), QString::number(px.height()),
                  QStringLiteral("-singlefile"), file, out});
    // -2 marks a render that failed or took longer than 60 s, so it cannot be mistaken for a
    // count.
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return -2;
    const QImage image(out + QStringLiteral(".pgm"));
    if (image.isNull())
        return -2;
    // A pixel darker than grey 160 counts as ink.
    const auto ink = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 160; };
    std::vector<bool> seen(std::size_t(image.width() * image.height()));
    int blots = 0;
    // Breadth-first flood fill over the 8 neighbours: each new inked pixel not yet seen starts one
    // blot. A blot reaching the image edge returns -1 at once, which also keeps the neighbour
    // lookups inside the image.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!ink(x, y) || seen[std::size_t(y * image.width() + x)])
                continue;
            ++blots;
            std::deque<QPoint> todo{QPoint(x, y)};
            seen[std::size_t(y * image.width() + x)] = true;
            while (!todo.empty()) {
                const QPoint p = todo.front();
                todo.pop_front();
                if (p.x() == 0 || p.y() == 0 || p.x() == image.width() - 1 || p.y() == image.height() - 1)
                    return -1;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q(p.x() + dx, p.y() + dy);
                        const std::size_t at = std::size_t(q.y() * image.width() + q.x());
                        if (!seen[at] && ink(q.x(), q.y())) {
                            seen[at] = true;
                            todo.push_back(q);
                        }
                    }
            }
        }
    return blots;
}

// However long the code, every character of it is printed inside its cell:
// a code the cell cannot hold at its size wraps and gets smaller.
TEST_F(OrderSheet, EveryCharacterOfALongCodeReachesThePaper)
{
    // Lengths from 55, the largest that stays at 12 points, up to 255, so that wrapping and
    // shrinking are both exercised.
    const int lengths[] = {55, 73, 80, 120, 255};
    TfrmOrderRep report;
    for (const int n : lengths)
        report.PrintInfo.Parts.push_back(sheetLine(longCode(n), 1, QStringLiteral("PO-1")));
    const QString file = write(report);
    const brixo::sheet::TSheetDocument sheet = report.Layout();
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
        const brixo::sheet::TSheetText *code = sheet.Pages[0].Find(QStringLiteral("qrlSinacd%1").arg(i + 1));
        ASSERT_NE(code, nullptr);
        ASSERT_EQ(code->Text, longCode(lengths[i]));
        // The lower half of the codes cell, inside its rules: the text's box
        // stands 1 mm inside the cell's sides and 0.3 mm below the dotted
        // middle and above the row's rule.
        const QRectF cell = code->Box.adjusted(-0.6, -0.1, 0.6, 0.1);
        EXPECT_EQ(blotsIn(file, cell, folder + QStringLiteral("/code%1").arg(i + 1)), lengths[i]) << lengths[i];
    }
}

// Every fixed text is at least 6 points and fits its box at its size on
// the page as it is painted.
TEST_F(OrderSheet, TheFixedTextsAreReadableAndFitTheirBoxes)
{
    TfrmOrderRep report;
    report.PrintInfo.Parts = {sheetLine(QStringLiteral("SFA-S45C-D20-L150"), 3)};
    const brixo::sheet::TSheetDocument sheet = report.Layout();
    // A 600 dpi PDF device gives metrics for the fonts as they will be painted, rather than as
    // they appear on screen.
    QPdfWriter device(folder + QStringLiteral("/metrics.pdf"));
    device.setResolution(600);
    const double perMm = 600 / 25.4;
    int fixed = 0;
    // Fixed texts are the header texts with no name and a non-empty text.
    for (const brixo::sheet::TSheetText &text : sheet.Header.Texts) {
        if (!text.Name.isEmpty() || text.Text.isEmpty())
            continue;
        ++fixed;
        SCOPED_TRACE(text.Text.toStdString());
        EXPECT_GE(text.Font.Points, 6);
        QFont font(platform::TQuickPdf::MapFontName(text.Font.Name));
        font.setPointSizeF(text.Font.Points);
        font.setBold(text.Font.Bold);
        const QFont onPage(font, &device);
        const QFontMetricsF metrics(onPage, &device);
        // A framed text loses 0.8 mm of padding on each side.
        const double pad = text.Frame ? 0.8 * perMm : 0;
        const QRectF box(text.Box.x() * perMm + pad, text.Box.y() * perMm, text.Box.width() * perMm - 2 * pad,
                         text.Box.height() * perMm);
        const QRectF needed = metrics.boundingRect(box, int(text.Align), text.Text);
        // Half a device pixel of tolerance allows for rounding in the metrics.
        EXPECT_LE(needed.width(), box.width() + 0.5) << needed.width() / perMm << " mm";
        EXPECT_LE(needed.height(), box.height() + 0.5) << needed.height() / perMm << " mm";
    }
    // More than 40 fixed texts must be checked, so the loop cannot pass by matching nothing.
    EXPECT_GT(fixed, 40);
}

} // namespace orderreptest
