// Listing a folder of 1,000 saved part files with a 64 KiB drawing each, as
// the saved-parts screens fill their list (every file read, one row each,
// sorted once), against TBrixoNVF::ReadFile of the same files in the same
// run. The third benchmark times both in turn and reports the ratio.
#include "bench/DrawingBlob.h"
#include "main/saved/SavedPartRows.h"
#include "shared/records/BrixoNVF.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

constexpr int kFiles = 1000;


// A folder of the part files, made once for the run.
const QString &folder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        std::mt19937 rng(7);
        brixo::PartFileEnv env;
        brixo::TBrixoNVF nvf(env);
        for (int i = 0; i < kFiles; ++i) {
            brixo::TOrunFILE f;
            f.PartCount.set(1);
            brixo::TOrunParts p;
            // Codes in no order, so that the sort has work to do.
            const QString code = QStringLiteral("SFA-S45C-D%1-L%2").arg(rng() % 50 + 5).arg(rng() % 900 + 100);
            p.sinacd.setText(code);
            p.catalogcd.setText(code);
            p.partsname.setText(QStringLiteral("ストレートシャフト"));
            p.checkstatus.setCh('1');
            p.CreatedStamp.setText(QStringLiteral("261201101112"));
            p.UpdatedStamp.setText(QStringLiteral("261202111213"));
            p.Blob = benchparts::drawingBlob(unsigned(i));
            p.BlobLength.set(std::int32_t(p.Blob.size()));
            f.Parts.push_back(p);
            nvf.WriteFile(dir.path() + QStringLiteral("/p%1.nvf").arg(i, 4, 10, QLatin1Char('0')), f);
        }
        return true;
    }();
    (void)made;
    static const QString path = dir.path();
    return path;
}

brixo::PartFileEnv env()
{
    brixo::PartFileEnv e;
    e.sysVersionNo = 2100;
    return e;
}

void listFolder(benchmark::State &state)
{
    savedparts::TPartListing listing = savedparts::ReadPartRows(env(), folder());
    if (int(listing.Rows.size()) != kFiles)
        state.SkipWithError("a file did not read");
    savedparts::SortRows(listing.Rows, 1, true);
    benchmark::DoNotOptimize(listing.Rows.data());
}

void readFiles(benchmark::State &state)
{
    brixo::TBrixoNVF nvf(env());
    for (const QString &path : savedparts::PartFilesOf(folder())) {
        brixo::TOrunFILE back;
        if (nvf.ReadFile(path, back) != 1)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(back.Parts.data());
    }
}

void BM_ListFolder(benchmark::State &state)
{
    folder();
    for (auto _ : state)
        listFolder(state);
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_ReadFilesAlone(benchmark::State &state)
{
    folder();
    for (auto _ : state)
        readFiles(state);
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// Both in turn, each iteration; "ratio" is the listing's time over the
// reads' (the target is 1.3 at most).
void BM_ListFolderOverReadFiles(benchmark::State &state)
{
    folder();
    qint64 listed = 0, read = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        listFolder(state);
        listed += t.nsecsElapsed();
        t.start();
        readFiles(state);
        read += t.nsecsElapsed();
    }
    state.counters["ratio"] = read > 0 ? double(listed) / double(read) : 0.0;
}

} // namespace

BENCHMARK(BM_ReadFilesAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFolderOverReadFiles)->Unit(benchmark::kMillisecond);
