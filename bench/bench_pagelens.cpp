// An A0 black-and-white drawing of 13,000 x 19,000 pixels as CCITT Group 4:
// the viewer opening it and scaling page 1 to a 1000 x 700 view, against
// libtiff decoding the same page alone; and a quarter turn of the page.
// Peak memory (the process' resident high-water mark) is reported with each.
#include "pagelens/ImageDoc.h"
#include "pagelens/ImageOps.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <tiffio.h>

#include <random>
#include <vector>

namespace {

// The page size shared by the drawing, the written TIFF's tags and the libtiff decode's buffer,
// which is sized from kHeight, so all three stay in step.
constexpr int kWidth = 13000, kHeight = 19000;
const QSize kView(1000, 700);

// Frame, a grid, random strokes and small filled blocks, as a drawing has.
QImage drawing()
{
    QImage page(kWidth, kHeight, QImage::Format_Mono);
    // Index 0 is white and index 1 black, so fill(0) gives a white page and a set bit draws black;
    // the rows go to the file unchanged as PHOTOMETRIC_MINISWHITE, where 0 is white too.
    page.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    page.fill(0);
    // Format_Mono keeps the leftmost pixel in each byte's high bit: x = 10 sets 0x80 >> 2 = 0x20
    // in byte 1. Points off the page are dropped, so strokes near an edge are clipped here and
    // callers need no bounds checks.
    const auto set = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight)
            page.scanLine(y)[x >> 3] |= uchar(0x80 >> (x & 7));
    };
    // The frame is eight pixels thick, 100 pixels in from each edge.
    for (int t = 0; t < 8; ++t)
        for (int x = 0; x < kWidth; ++x) {
            set(x, 100 + t);
            set(x, kHeight - 100 - t);
        }
    for (int t = 0; t < 8; ++t)
        for (int y = 0; y < kHeight; ++y) {
            set(100 + t, y);
            set(kWidth - 100 - t, y);
        }
    // Vertical grid lines at x = 1000, 2000 … 12000, twelve in all.
    for (int g = 1000; g < kWidth; g += 1000)
        for (int y = 0; y < kHeight; ++y)
            set(g, y);
    // A fixed seed writes the same drawing on every run, so times from different runs compare.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> px(0, kWidth - 1), py(0, kHeight - 1), len(20, 2000);
    // Even i draws a vertical stroke and odd i a horizontal one, each 20 to 2000 pixels from a
    // random start.
    for (int i = 0; i < 20000; ++i) {
        const int x = px(rng), y = py(rng), n = len(rng);
        for (int k = 0; k < n; ++k)
            i % 2 ? set(x + k, y) : set(x, y + k);
    }
    for (int i = 0; i < 5000; ++i) {
        const int x = px(rng), y = py(rng);
        // (dx + dy) % 3 leaves every third diagonal of each 8 x 12 block unset, so the blocks are
        // patterned rather than solid.
        for (int dy = 0; dy < 12; ++dy)
            for (int dx = 0; dx < 8; ++dx)
                if ((dx + dy) % 3)
                    set(x + dx, y + dy);
    }
    return page;
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    Fixture()
    {
        path = dir.path() + "/a0.tif";
        const QImage page = drawing();
        TIFF *tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(kWidth));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(kHeight));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(1));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISWHITE));
        TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_CCITTFAX4));
        // A single strip holds all 19,000 rows, so the page is one Group 4 stream.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(kHeight));
        // (13000 + 7) / 8 = 1625 bytes per row. Qt pads its rows to 1628, so only the first 1625
        // bytes are copied.
        std::vector<uchar> row(size_t((kWidth + 7) / 8));
        for (int y = 0; y < kHeight; ++y) {
            std::copy(page.constScanLine(y), page.constScanLine(y) + row.size(), row.begin());
            TIFFWriteScanline(tif, row.data(), uint32_t(y), 0);
        }
        TIFFClose(tif);
    }
};

const Fixture &fixture()
{
    // Built on the first call and kept until exit, when the temporary folder and the file go with
    // it.
    static const Fixture f;
    return f;
}

void reportPeak(benchmark::State &state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux. It is a high-water mark for the whole process, so it
    // includes the fixture's drawing and any benchmark that ran earlier.
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_LibtiffDecodePage1(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(fixture().path);
    for (auto _ : state) {
        TIFF *tif = TIFFOpen(path.constData(), "r");
        const tmsize_t line = TIFFScanlineSize(tif);
        // 1625 bytes times 19,000 rows gives 30,875,000 bytes, the whole decoded page.
        std::vector<uchar> bits(size_t(line) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            TIFFReadScanline(tif, bits.data() + size_t(line) * y, uint32_t(y), 0);
        benchmark::DoNotOptimize(bits.data());
        TIFFClose(tif);
    }
    reportPeak(state);
}
BENCHMARK(BM_LibtiffDecodePage1)->Unit(benchmark::kMillisecond);

void BM_OpenAndShowPage1(benchmark::State &state)
{
    for (auto _ : state) {
        const TImageDoc doc = TImageDoc::Open(fixture().path);
        const QImage page = doc.loadPage(1);
        // The image box at full page: the whole page scaled into the view.
        const double zoom = qMin(double(kView.width()) / kWidth, double(kView.height()) / kHeight);
        const QImage shown =
            ScaleMonoRegion(page, page.rect(), QSize(int(kWidth * zoom), int(kHeight * zoom)), true);
        benchmark::DoNotOptimize(shown.constBits());
    }
    reportPeak(state);
}
BENCHMARK(BM_OpenAndShowPage1)->Unit(benchmark::kMillisecond);

void BM_ShowPage1(benchmark::State &state)
{
    // The page is decoded once before the loop, so this times the scaling alone; its difference
    // from BM_OpenAndShowPage1 is the cost of the open and decode.
    const QImage page = TImageDoc::Open(fixture().path).loadPage(1);
    const double zoom = qMin(double(kView.width()) / kWidth, double(kView.height()) / kHeight);
    for (auto _ : state) {
        const QImage shown =
            ScaleMonoRegion(page, page.rect(), QSize(int(kWidth * zoom), int(kHeight * zoom)), true);
        benchmark::DoNotOptimize(shown.constBits());
    }
}
BENCHMARK(BM_ShowPage1)->Unit(benchmark::kMillisecond);

void BM_RotatePage1By90(benchmark::State &state)
{
    const QImage page = TImageDoc::Open(fixture().path).loadPage(1);
    for (auto _ : state) {
        const QImage turned = RotateQuarter(page, 90);
        benchmark::DoNotOptimize(turned.constBits());
    }
    reportPeak(state);
}
BENCHMARK(BM_RotatePage1By90)->Unit(benchmark::kMillisecond);

} // namespace
