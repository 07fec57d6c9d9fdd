// Writing a price sheet of a part with five tiers and a rough estimate of 20
// lines (four pages), fonts embedded; the first document of a run also loads
// the fonts, which the "first" figures show apart.
#include "shared/pdf/BrixoMakePDF.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void ensureApplication()
{
    // Kept static because QGuiApplication requires argc and argv to stay valid for its lifetime;
    // the application is never deleted.
    static int argc = 1;
    static char name[] = "bench_makepdf";
    static char *argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        // The offscreen platform must be chosen before the application is created, so the PDF code
        // runs without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

brixo::TMakePdfContext context(const QTemporaryDir &dir)
{
    // Every path points into the given directory, which must outlive any use of the context.
    brixo::TMakePdfContext ctx;
    ctx.PdfFolder = dir.filePath(QStringLiteral("pdfs"));
    ctx.ProgramFolder = dir.path();
    ctx.SysVersionNo = 1234;
    // Random always returns 1, and OpenDocument returns a fixed result without launching anything,
    // so each build does the same work.
    ctx.Random = [](int) { return 1; };
    ctx.OpenDocument = [](const QString &) { return platform::StartResult{true, {}, 1}; };
    return ctx;
}

brixo::TOrunParts samplePart()
{
    brixo::TOrunParts p{};
    p.catalogcd.setText(QStringLiteral("SFT10-D20-L100"));
    p.sinacd.setText(QStringLiteral("SFT10-D20-L100-M8-N5-KC30-LKC10-TPL20-SC-RLKC15-XYZ-ABCDEFG-HIJ-KLMN-OPQ"));
    p.NBK_FLG.setCh('0');
    // There are five tiers: i = 0 covers quantities 1–10 at 12,000 with 3, and i = 4 covers 41–50
    // at 10,000 with 7.
    for (int i = 0; i < 5; ++i) {
        p.PriceTiers[i].NUMMIN.set(1 + i * 10);
        p.PriceTiers[i].NUMMAX.set(10 + i * 10);
        p.PriceTiers[i].URI.set(12000 - i * 500);
        p.PriceTiers[i].NOUKI.set(3 + i);
    }
    return p;
}

brixo::TOrderFILERec sampleEstimate()
{
    // Twenty records with the same customer text, each holding one part line; line i has quantity
    // i + 1 and unit price 1000 + i.
    brixo::TOrderFILERec docs(20);
    for (int i = 0; i < 20; ++i) {
        auto &d = docs[std::size_t(i)];
        d.TOKUNAME = QStringLiteral("見本精機株式会社");
        d.CHUNAME = QStringLiteral("山田");
        brixo::TOderParts l;
        l.ERNO = QStringLiteral("E2612150001");
        l.CHUNO = QStringLiteral("PO-%1").arg(i);
        l.SINANM = QStringLiteral("シャフト");
        l.SINACD = QStringLiteral("SFT10-D20-L%1").arg(100 + i);
        l.TANKA = brixo::Currency(1000 + i); // yen
        l.SURYO = i + 1;
        l.NOUKI = 5;
        d.Parts.push_back(l);
    }
    return docs;
}

void BM_PriceSheet(benchmark::State &state)
{
    ensureApplication();
    // The directory is made once outside the loop, so every iteration writes into the same pdfs
    // folder.
    QTemporaryDir dir;
    const auto ctx = context(dir);
    const auto part = samplePart();
    for (auto _ : state) {
        brixo::TKakakuPDF sheet(part, ctx);
        sheet.PriceRemark = QStringLiteral("数量割引は別途ご相談ください。");
        // SkipWithError marks the run as failed, and the loop stops at its next check.
        if (!sheet.Build())
            state.SkipWithError("not written");
    }
}
BENCHMARK(BM_PriceSheet)->Unit(benchmark::kMillisecond);

void BM_Estimate20Lines(benchmark::State &state)
{
    ensureApplication();
    QTemporaryDir dir;
    const auto ctx = context(dir);
    const auto docs = sampleEstimate();
    for (auto _ : state) {
        brixo::TMitumoriPDF estimate(docs, ctx);
        if (!estimate.Build())
            state.SkipWithError("not written");
    }
}
BENCHMARK(BM_Estimate20Lines)->Unit(benchmark::kMillisecond);

} // namespace
