// Printing two A3 drawing pages to a PDF file with the printer at 1200 dpi,
// as the drawing window and the document window print, against rendering the
// same pages once at 150 dpi (the size they show in) in the same run. Each
// iteration does both; the counters give the print's peak memory (the
// process' resident high-water mark, reset before each part) and its time,
// each also as a ratio to the 150 dpi rendering. The time is given twice:
// as the clock on the wall, and as the processor time of the process, which
// other work on the machine does not lengthen.
#include "main/design/PdfPane.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

#include <time.h>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_drawprint";
    static char *argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// Two landscape A3 pages as the drawing programs write them: a frame, a
// title block, a grid, thousands of strokes, circles and dimension texts.
void writeDrawing(const QString &path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A3));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const int w = writer.width(), h = writer.height();
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> px(0, w - 1), py(0, h - 1), len(50, 4000);
    for (int page = 0; page < 2; ++page) {
        if (page)
            writer.newPage();
        painter.setPen(QPen(Qt::black, 12));
        painter.drawRect(200, 200, w - 400, h - 400);
        painter.drawRect(w - 6200, h - 2200, 6000, 2000);
        painter.setPen(QPen(Qt::gray, 2));
        for (int x = 1000; x < w; x += 1000)
            painter.drawLine(x, 200, x, h - 200);
        painter.setPen(QPen(Qt::black, 4));
        for (int i = 0; i < 6000; ++i) {
            const int x = px(rng), y = py(rng), n = len(rng);
            painter.drawLine(x, y, i % 2 ? x + n : x, i % 2 ? y : y + n);
        }
        for (int i = 0; i < 400; ++i)
            painter.drawEllipse(QPoint(px(rng), py(rng)), 150, 150);
        QFont font(QStringLiteral("IPAGothic"));
        font.setPointSize(8);
        painter.setFont(font);
        for (int i = 0; i < 300; ++i)
            painter.drawText(px(rng), py(rng), QStringLiteral("R%1 φ%2").arg(i).arg(i % 40));
    }
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    Fixture()
    {
        ensureApplication();
        path = dir.filePath(QStringLiteral("drawing.pdf"));
        writeDrawing(path);
    }
};

const Fixture &fixture()
{
    static const Fixture f;
    return f;
}

void resetPeak()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

double cpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

double peakMB()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void renderAt150(QPdfDocument &document)
{
    for (int page = 0; page < document.pageCount(); ++page) {
        const QSize size = (document.pagePointSize(page) * 150.0 / 72.0).toSize();
        const QImage image = document.render(page, size);
        benchmark::DoNotOptimize(image.constBits());
    }
}

int printAt1200(QPdfDocument &document, const QString &output)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(output);
    printer.setResolution(1200);
    printer.setPageSize(QPageSize(QPageSize::A3));
    printer.setPageOrientation(QPageLayout::Landscape);
    return PrintPdfDocument(document, printer);
}

void BM_PrintTwoA3PagesAt1200DpiOverRenderAt150(benchmark::State &state)
{
    const Fixture &f = fixture();
    QPdfDocument document;
    if (document.load(f.path) != QPdfDocument::Error::None || document.pageCount() != 2) {
        state.SkipWithError("the drawing does not load");
        return;
    }
    const QString output = f.dir.filePath(QStringLiteral("printed.pdf"));
    double rendered = 0, printed = 0, renderCpu = 0, printCpu = 0, renderPeak = 0, printPeak = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        resetPeak();
        t.start();
        double cpu = cpuNs();
        renderAt150(document);
        rendered += double(t.nsecsElapsed());
        renderCpu += cpuNs() - cpu;
        renderPeak = std::max(renderPeak, peakMB());

        resetPeak();
        t.start();
        cpu = cpuNs();
        if (printAt1200(document, output) != 2)
            state.SkipWithError("the pages were not printed");
        printed += double(t.nsecsElapsed());
        printCpu += cpuNs() - cpu;
        printPeak = std::max(printPeak, peakMB());
    }
    const double n = double(state.iterations());
    state.counters["print_ms"] = printed / n / 1e6;
    state.counters["print_cpu_ms"] = printCpu / n / 1e6;
    state.counters["render150_ms"] = rendered / n / 1e6;
    state.counters["time_ratio"] = rendered > 0 ? printed / rendered : 0.0;
    state.counters["cpu_ratio"] = renderCpu > 0 ? printCpu / renderCpu : 0.0;
    state.counters["print_peak_MB"] = printPeak;
    state.counters["render150_peak_MB"] = renderPeak;
    state.counters["peak_ratio"] = renderPeak > 0 ? printPeak / renderPeak : 0.0;
}

} // namespace

BENCHMARK(BM_PrintTwoA3PagesAt1200DpiOverRenderAt150)->Unit(benchmark::kMillisecond)->Iterations(2);
