// Weights of 10,000 codes of the sample families from the catalogue the build
// wrote: with the weight table shared between calculations (read again only
// when its file changes) and with the table read from its file at every step.
#include "SampleCatalogue.h"
#include "shared/catalogue/BrixoCalcMan.h"

#include <QStringList>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kCodes = 10000;

QStringList sampleCodes()
{
    const QStringList patterns{
        "SFA-S45C-D%1-L%2",        "SFA-SUS304-D%1-L%2",          "SFB-S45C-D%1-L%2-P12-F25",
        "SFC-S45C-D%1-L%2-M8-Q15", "PLA-SS400-W%1-L%2-T9",        "PLA-A5052-W%1-L%2-T9",
        "PLB-SS400-W%1-L%2-T9-S10-E30", "BKA-S50C-W%1-L%2-H30",   "BKB-SS400-W%1-L%2-H30-T10",
        "GRA-S45C-M1-Z%1-T10",     "BRG-SUJ2-B6204",
    };
    QStringList codes;
    for (int i = 0; i < kCodes; ++i) {
        QString code = patterns[i % patterns.size()];
        code.replace(QStringLiteral("%1"), QString::number(20 + i % 17));
        code.replace(QStringLiteral("%2"), QString::number(100 + i % 101));
        codes.append(code);
    }
    return codes;
}

void BM_WeighSampleCodes(benchmark::State &state)
{
    const QStringList codes = sampleCodes();
    TBrixoWtCalc calc(QString::fromUtf8(samplecatalogue::kBuiltDir));
    calc.ShareTables = state.range(0) != 0;
    if (calc.CalcWeight(codes.front()) <= 0)
        std::abort(); // the catalogue is not built
    for (auto _ : state) {
        long total = 0;
        for (const QString &code : codes)
            total += calc.CalcWeight(code);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kCodes);
    state.SetLabel(calc.ShareTables ? "shared table" : "table read at every step");
}

BENCHMARK(BM_WeighSampleCodes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
