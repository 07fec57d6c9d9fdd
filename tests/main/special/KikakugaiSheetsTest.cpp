// The two special-order sheets: the estimate sheet's rows, the request
// sheet's boxes, both written to PDF files read back with poppler, and the
// request sheet's printed codes read back with zbarimg.
#include "main/special/KikakugaiQrText.h"
#include "main/special/KikakugaiSheets.h"
#include "main/special/UnitERPartsRep.h"
#include "main/special/UnitERRep.h"

#include "shared/orders/BrixoMitumori.h"
#include "shared/pdf/MakerContacts.h"
#include "shared/status/ProfileBlock.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

namespace kikakugaisheettest {

// Shorthand for turning UTF-8 literals into QString.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// A customer with every profile field filled, so each text the sheets print from the customer can
// be searched for in the PDFs.
TProfileBlock sheetCustomer()
{
    using F = TProfileBlock::Field;
    TProfileBlock c;
    c.setText(F::CustomerCode, u8("C12345"));
    c.setText(F::Company, u8("株式会社サンプル機械"));
    c.setText(F::Tel, u8("03-1234-5678"));
    c.setText(F::Fax, u8("03-1234-5679"));
    c.setText(F::OrderDept, u8("設計部"));
    c.setText(F::OrderPerson, u8("山田太郎"));
    c.setText(F::DeliveryDept, u8("資材課"));
    c.setText(F::DeliveryPerson, u8("鈴木花子"));
    c.setText(F::EMail, u8("yamada@example.jp"));
    c.setText(F::CustomerNo, u8("12345678"));
    c.setText(F::UserCode, u8("U0000001"));
    c.setText(F::LoginId, u8("yamada01"));
    return c;
}

// By default the range has no price, delivery days or memo, as a request's ranges do.
brixo::TMitumoriRange range(qint32 min, qint32 max, qint32 uri = 0, quint16 noki = 0, const char *memo = "")
{
    brixo::TMitumoriRange r;
    r.MIN = min;
    r.MAX = max;
    r.URI = uri;
    r.NOKI = noki;
    r.MEMO = u8(memo);
    return r;
}

// An answered estimate with two ranges; the two memo lines are joined by QChar(1), and the PDF
// test finds each of them as its own text.
brixo::TBrixoMitumori answered()
{
    brixo::TBrixoMitumori r;
    r.SINACD = u8("T1-SFA-S45C-D10-L100-X");
    r.CATALOGCODE = u8("SFA-S45C-D10-L100");
    r.SINANM = u8("段付シャフト");
    r.NVR_MEMO = u8("材質変更可") + QChar(1) + u8("納期応相談");
    r.Ranges[0] = range(1, 9, 1200, 5, "初回のみ");
    r.Ranges[1] = range(10, 99999, 1234567, 12);
    return r;
}

// ------------------------------------------------------------ pure parts

struct RowsCase {
    // Maximums of the five ranges, and the number of rows the estimate sheet is expected to fill.
    std::array<qint32, 5> maximums;
    int shown;
};

class KikakugaiEstimateRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(KikakugaiEstimateRows, StopAtTheFirstRangeNotGiven)
{
    brixo::TBrixoMitumori r;
    for (std::size_t i = 0; i < 5; ++i)
        r.Ranges[i].MAX = GetParam().maximums[i];
    EXPECT_EQ(EstimateRowsShown(r), GetParam().shown);
}

// The first row always counts, even with maximum 0; after that, counting stops at the first zero.
// So {5,9,0,30,40} gives 2 and {0,9,20,0,0} gives 3.
INSTANTIATE_TEST_SUITE_P(Maximums, KikakugaiEstimateRows,
                         ::testing::Values(RowsCase{{0, 0, 0, 0, 0}, 1}, RowsCase{{5, 0, 0, 0, 0}, 1},
                                           RowsCase{{5, 9, 0, 0, 0}, 2}, RowsCase{{5, 9, 0, 30, 40}, 2},
                                           RowsCase{{5, 9, 20, 30, 40}, 5}, RowsCase{{0, 9, 20, 0, 0}, 3}));

struct QuantityCase {
    qint32 min, max;
    const char *text;
};

class KikakugaiEstimateQuantity : public ::testing::TestWithParam<QuantityCase> {};

TEST_P(KikakugaiEstimateQuantity, ReadsAsTheSheetPrintsIt)
{
    EXPECT_EQ(EstimateQuantityText(range(GetParam().min, GetParam().max)), u8(GetParam().text));
}

// Equal minimum and maximum print one number with thousands separators, unequal ones print "min ～
// max", and a maximum of 0 prints nothing whatever the minimum is.
INSTANTIATE_TEST_SUITE_P(Ranges, KikakugaiEstimateQuantity,
                         ::testing::Values(QuantityCase{1, 1, "1"}, QuantityCase{1000, 1000, "1,000"},
                                           QuantityCase{10, 99999, "10 ～ 99,999"},
                                           QuantityCase{65536, 100000, "65,536 ～ 100,000"},
                                           QuantityCase{5, 0, ""}, QuantityCase{0, 0, ""}));

// --------------------------------------------------------- estimate sheet

TEST(KikakugaiEstimateSheet, RowsAfterARangeNotGivenKeepTheirDashes)
{
    brixo::TBrixoMitumori r = answered();
    r.Ranges[3] = range(100, 200, 900, 3, "四番目"); // range 3 is not given: never printed
    const TProfileBlock customer = sheetCustomer();
    const QString validity = QString::fromUtf8(contacts::kEstimateValidityText);
    // The estimate is laid out without writing a file, so each text box can be checked by name.
    const brixo::sheet::TSheetDocument sheet = TfrmERParts_Rep(customer, r, validity, 1234).Layout();
    ASSERT_EQ(sheet.Pages.size(), 1u);
    const brixo::sheet::TSheetPage &page = sheet.Pages.front();
    const auto text = [&page](const char *name, int row) {
        const brixo::sheet::TSheetText *box = page.Find(QString::fromLatin1(name) + QString::number(row));
        return box ? box->Text : QStringLiteral("<none>");
    };
    // Row 2's empty memo prints a dash, and rows 3 to 5 print only dashes, so range 4's values
    // never appear once the third range stops the rows.
    const QString expected[5][4] = {
        {u8("1 ～ 9"), u8("1,200"), u8("実働5日目出荷"), u8("初回のみ")},
        {u8("10 ～ 99,999"), u8("1,234,567"), u8("実働12日目出荷"), u8("－")},
        {u8("－"), u8("－"), u8("－"), u8("－")},
        {u8("－"), u8("－"), u8("－"), u8("－")},
        {u8("－"), u8("－"), u8("－"), u8("－")},
    };
    for (int row = 1; row <= 5; ++row) {
        int column = 0;
        // The column index advances with the names, and a failure reports the name and the row.
        for (const char *name : {"qlbSuryo", "qlbTanka", "qlbNouki", "qlbBikou"})
            EXPECT_EQ(text(name, row), expected[row - 1][column++]) << name << row;
    }
}

class KikakugaiSheetFiles : public ::testing::Test {
protected:
    // Each test gets a freshly made folder for its files.
    const QString folder = testsupport::freshFolder(QStringLiteral("kikakugaisheet"));
};

TEST_F(KikakugaiSheetFiles, TheEstimateSheetPrintsTheAnswerAndTheCustomer)
{
    const QString file = folder + QStringLiteral("/estimate.pdf");
    QString error;
    // Passing 1200 as the version is expected to print "Ver1.20", and the validity line comes from
    // the shared contacts text.
    ASSERT_TRUE(SaveEstimateSheetPdf(file, answered(), sheetCustomer(), QString::fromUtf8(contacts::kEstimateValidityText),
                                     1200, &error))
        << error.toStdString();
    EXPECT_EQ(testsupport::pdfPageCount(file), 1);
    const QString text = testsupport::pdfText(file);
    for (const char *shown : {"ブリクソ特注登録部品お見積書", "10～99,999", "1～9", "1,234,567", "実働12日目出荷",
                              "山田太郎様", "TEL03-1234-5678FAX03-1234-5679", "■見積有効期限：2015年3月31日",
                              "T1-SFA-S45C-D10-L100-X", "材質変更可", "納期応相談", "Ver1.20", "C12345"})
        EXPECT_TRUE(text.contains(u8(shown))) << shown << "\n" << text.toStdString();
}

// ---------------------------------------------------------- request sheet

brixo::TBrixoMitumori faxRequest()
{
    // A request with only quantities: one piece, and 10 to 99,999, two ranges declared, and notes
    // in two lines joined by QChar(1).
    brixo::TBrixoMitumori r;
    r.Kind = u8("1");
    r.QUENO = u8("0A1B2C3D");
    r.CATALOGCODE = u8("SFA-S45C-D10-L100");
    r.SINANM = u8("段付シャフト");
    r.Ranges[0] = range(1, 1);
    r.Ranges[1] = range(10, 99999);
    r.DEF_RANGE_CNT = 2;
    r.BIKOU = u8("面取りC1") + QChar(1) + u8("黒染め");
    return r;
}

TEST_F(KikakugaiSheetFiles, TheRequestSheetIsPageOneOfTwo)
{
    const QString file = folder + QStringLiteral("/request.pdf");
    QString error;
    // Here 1234 is expected to print "Ver1.234"; the third quantity row prints empty brackets
    // though only two ranges are given.
    ASSERT_TRUE(SaveRequestSheetPdf(file, faxRequest(), sheetCustomer(), 1234, &error)) << error.toStdString();
    EXPECT_EQ(testsupport::pdfPageCount(file), 1);
    const QString text = testsupport::pdfText(file);
    for (const char *shown : {"【ブリクソ特注見積依頼書】", "1／2", "yamada01", "株式会社サンプル機械",
                              "0A1B2C3D", "SFA-S45C-D10-L100", "段付シャフト", "1(1)個～(1)個", "2(10)個～(99,999)個",
                              "3()個～()個", "面取りC1", "黒染め", "Ver1.234", "行き"})
        EXPECT_TRUE(text.contains(u8(shown))) << shown << "\n" << text.toStdString();
    // The sheet must print the first line of the addressee used for special orders.
    EXPECT_TRUE(text.contains(contacts::SpecialOrderAddressee().front()));
}

// The codes as printed: the page rendered, each code's box cut out with a
// margin of white and read by zbarimg.
QByteArray readPrintedCode(const QString &pageImage, const QRectF &boxMm, int dpi, const QString &out)
{
    const QImage page(pageImage);
    // The box is in millimetres: at 300 dpi the scale is about 11.81 pixels per mm, and adjusted
    // adds 5 mm of white on each side, so a 20 mm box becomes 30 mm, about 354 pixels.
    const double scale = dpi / 25.4;
    const QRectF box = boxMm.adjusted(-5, -5, 5, 5);
    page.copy(QRect(int(box.x() * scale), int(box.y() * scale), int(box.width() * scale), int(box.height() * scale)))
        .save(out);
    QProcess zbar;
    // --raw prints only the decoded data, -q keeps other output quiet, and -Sbinary asks for the
    // bytes as they are, so control and double-byte characters compare byte for byte.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"),
                                           out});
    // A timeout or failed read gives back a marker holding zbarimg's error output, so the
    // comparison fails and shows why.
    if (!zbar.waitForFinished(60000) || zbar.exitCode() != 0)
        return "<zbarimg failed: " + zbar.readAllStandardError() + ">";
    QByteArray data = zbar.readAllStandardOutput();
    // Only the one newline zbarimg writes after the data is removed.
    if (data.endsWith('\n'))
        data.chop(1);
    return data;
}

TEST_F(KikakugaiSheetFiles, ThePrintedCodesReadBackAsTheirTexts)
{
    // Only zbarimg is checked for; pdftoppm must be present for the test to run.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg (package zbar-tools) is not installed: the printed codes are not read back";
    // Line breaks and double-byte text in both codes, notes past the cut.
    TProfileBlock customer = sheetCustomer();
    brixo::TBrixoMitumori request = faxRequest();
    // The memo has CRLF line breaks, and the notes are made long by repeating one phrase 60 times.
    request.NVR_MEMO = u8("材質変更可\r\n納期応相談");
    request.BIKOU = u8("面取りC1\r\n黒染め、") + u8("公差±0.05").repeated(60);
    const QString file = folder + QStringLiteral("/codes.pdf");
    QString error;
    ASSERT_TRUE(SaveRequestSheetPdf(file, request, customer, 1234, &error)) << error.toStdString();
    constexpr int kDpi = 300;
    QProcess render;
    // -singlefile writes page.png with no page-number suffix, which is the path read below.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(kDpi),
                                              QStringLiteral("-singlefile"), file, folder + QStringLiteral("/page")});
    ASSERT_TRUE(render.waitForFinished(60000) && render.exitCode() == 0);
    const QString page = folder + QStringLiteral("/page.png");
    // The expected bytes come from the same generators the sheet uses, so the printed code is
    // compared with what was meant to be encoded.
    EXPECT_EQ(readPrintedCode(page, TfrmERRep::QrBox(1), kDpi, folder + QStringLiteral("/qr1.png")),
              brixo::RequestQrText1(customer, request));
    const QByteArray text2 = brixo::RequestQrText2(request);
    EXPECT_EQ(readPrintedCode(page, TfrmERRep::QrBox(2), kDpi, folder + QStringLiteral("/qr2.png")), text2);
    // Code 2 is expected to hold a \x01, though the request's texts here contain none.
    EXPECT_TRUE(text2.contains('\x01'));
}

// Both sheets open in the preview at the page width, one page each.
TEST(KikakugaiSheetPreview, OpensAtThePageWidth)
{
    const TProfileBlock customer = sheetCustomer();
    // Each entry shows one sheet in the preview; the sheets' own data come from the helpers above.
    const std::function<bool()> shows[] = {
        [&customer] { return ShowRequestSheet(nullptr, faxRequest(), customer, 1234, false); },
        [&customer] { return ShowEstimateSheet(nullptr, answered(), customer, u8("2015年3月31日"), 1234, false); }};
    for (const auto &show : shows) {
        QString title;
        int zoomMode = -1, pages = -1;
        // Queued before show(), the timer runs once control returns to the event loop during
        // show(). It records the visible preview's zoom mode and page count and rejects the
        // dialog; -2 means no preview widget was found, and -1 means no dialog was ever seen.
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QPrintPreviewDialog *>(w); dialog && dialog->isVisible()) {
                    title = dialog->windowTitle();
                    auto *view = dialog->findChild<QPrintPreviewWidget *>();
                    zoomMode = view ? int(view->zoomMode()) : -2;
                    pages = view ? view->pageCount() : -2;
                    dialog->reject();
                }
        });
        // The show is expected to return true even though the dialog was rejected.
        EXPECT_TRUE(show());
        EXPECT_EQ(zoomMode, int(QPrintPreviewWidget::FitToWidth)) << title.toStdString();
        EXPECT_EQ(pages, 1) << title.toStdString();
    }
}

} // namespace kikakugaisheettest
