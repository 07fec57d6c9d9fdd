// Printing a PDF as the drawing window and the document window print it:
// each page in bands at the printer's resolution, the bands where the page
// has them, and a page that cannot be rendered stops the job.
#include "main/design/PdfPane.h"

#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPdfWriter>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

// A landscape A3 drawing whose upper left quarter is black, three pages.
QString quarterDrawing(const QString &path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A3));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (int page = 0; page < 3; ++page) {
        if (page)
            writer.newPage();
        painter.fillRect(QRect(0, 0, writer.width() / 2, writer.height() / 2), Qt::black);
    }
    painter.end();
    return path;
}

// A printer that writes landscape A3 pages edge to edge into a PDF file.
void toFile(QPrinter &printer, const QString &path, int dpi)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(dpi);
    printer.setPageSize(QPageSize(QPageSize::A3));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setFullPage(true);
}

// The share of dark pixels in the rectangle.
double darkShare(const QImage &image, const QRect &r)
{
    qint64 dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
    return double(dark) / double(r.width() * r.height());
}

// Printed at 300 dpi a page takes three bands: the printed pages show the
// black quarter where the drawing has it, with no light row between bands.
TEST(PdfPrint, EveryBandLandsWhereThePageHasIt)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("pdfprint-bands"));
    QPdfDocument source;
    ASSERT_EQ(source.load(quarterDrawing(dir + QStringLiteral("/drawing.pdf"))), QPdfDocument::Error::None);
    QPrinter printer(QPrinter::HighResolution);
    toFile(printer, dir + QStringLiteral("/printed.pdf"), 300);
    QString error;
    EXPECT_EQ(PrintPdfDocument(source, printer, &error), 3);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    QPdfDocument printed;
    ASSERT_EQ(printed.load(dir + QStringLiteral("/printed.pdf")), QPdfDocument::Error::None);
    ASSERT_EQ(printed.pageCount(), 3);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        const QImage image = printed.render(page, (printed.pagePointSize(page) * 150.0 / 72.0).toSize());
        const int w = image.width(), h = image.height();
        const int m = 4; // clear of the quarter's edges
        EXPECT_GT(darkShare(image, QRect(m, m, w / 2 - 2 * m, h / 2 - 2 * m)), 0.999);
        EXPECT_LT(darkShare(image, QRect(w / 2 + m, m, w / 2 - 2 * m, h / 2 - 2 * m)), 0.001);
        EXPECT_LT(darkShare(image, QRect(m, h / 2 + m, w - 2 * m, h / 2 - 2 * m)), 0.001);
        for (int y = m; y < h / 2 - m; ++y)
            ASSERT_GT(darkShare(image, QRect(m, y, w / 2 - 2 * m, 1)), 0.999) << "a light row at " << y;
    }
}

struct FailureCase {
    const char *name;
    bool whole;   // page 2 does not render at all; else only its second band
    int printed;  // pages counted as printed
};

class PdfPrintFailure : public ::testing::TestWithParam<FailureCase> {};

// A page that cannot be rendered stops the job and is named; it is never
// counted as printed, and a page that does not render at all stops the job
// before anything is printed.
TEST_P(PdfPrintFailure, StopsTheJobAndNamesThePage)
{
    const FailureCase &c = GetParam();
    const QString dir = testsupport::freshFolder(QStringLiteral("pdfprint-failure"));
    QPdfDocument source;
    ASSERT_EQ(source.load(quarterDrawing(dir + QStringLiteral("/drawing.pdf"))), QPdfDocument::Error::None);
    QPrinter printer(QPrinter::HighResolution);
    const QString output = dir + QStringLiteral("/printed.pdf");
    toFile(printer, output, 300);
    int bands = 0;
    const TPdfBandRender render = [&](int page, const QSize &band, const QPdfDocumentRenderOptions &options) {
        ++bands;
        if (page == 1 && (c.whole || options.scaledClipRect().y() > 0))
            return QImage();
        return source.render(page, band, options);
    };
    QString error;
    EXPECT_EQ(PrintPdfDocument(source, printer, &error, render), c.printed);
    EXPECT_EQ(error, QStringLiteral("2ページ目を印刷できませんでした。印刷を中止しました。"));
    if (c.whole) {
        EXPECT_EQ(bands, 2) << "only the check of each page up to the one that fails";
        EXPECT_FALSE(QFileInfo::exists(output));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PdfPrintFailure,
                         ::testing::Values(FailureCase{"PageNeverRenders", true, 0},
                                           FailureCase{"BandFailsWithinThePage", false, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
