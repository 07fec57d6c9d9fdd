// Writing and reading back 1,000 part files with a 64 KiB blob each, against
// zlib compressing and inflating the same bytes alone, in memory and through
// files saved the same way.
#include "bench/DrawingBlob.h"
#include "shared/records/BrixoNVF.h"
#include "shared/records/PartFileBody.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zlib.h>


namespace {

constexpr int kFiles = 1000;


brixo::TOrunFILE image()
{
    brixo::TOrunFILE f;
    f.PartCount.set(1);
    brixo::TOrunParts p;
    p.sinacd.setText(QStringLiteral("SFJ10-50-M5"));
    p.catalogcd.setText(QStringLiteral("SFJ10-50-M5"));
    p.partsname.setText(QStringLiteral("シャフト 片側おねじ"));
    p.Blob = benchparts::drawingBlob();
    p.BlobLength.set(std::int32_t(p.Blob.size()));
    f.Parts.push_back(p);
    return f;
}

void BM_PartFilesWriteRead(benchmark::State &state)
{
    QTemporaryDir dir;
    brixo::PartFileEnv env;
    env.sysVersionNo = 2100;
    brixo::TBrixoNVF nvf(env);
    brixo::TOrunFILE f = image();
    for (auto _ : state) {
        for (int i = 0; i < kFiles; ++i) {
            const QString path = dir.path() + QStringLiteral("/p%1.nvf").arg(i);
            nvf.WriteFile(path, f);
            brixo::TOrunFILE back;
            if (nvf.ReadFile(path, back) != 1)
                state.SkipWithError("read failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// The same files encoded and decoded in memory: the format's own cost
// without the disk and the safe-save rename.
void BM_PartFilesInMemory(benchmark::State &state)
{
    brixo::TOrunFILE f = image();
    for (auto _ : state) {
        for (int i = 0; i < kFiles; ++i) {
            const QByteArray bytes = brixo::encodeNvf(f);
            brixo::TOrunFILE back;
            if (brixo::decodeNvf(bytes, back) != 1)
                state.SkipWithError("decode failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// The body of the benchmark's part file, inflated.
std::vector<std::uint8_t> partBody()
{
    brixo::TOrunFILE f = image();
    const QByteArray file = brixo::encodeNvf(f);
    return *brixo::inflateBody(file.constData() + 6, std::size_t(file.size() - 6));
}

// Compresses the body at level 9, hands the bytes to store (which gives back
// what was stored) and inflates them again, once per file.
template <class Store> void zlibRoundTrips(benchmark::State &state, Store store)
{
    const std::vector<std::uint8_t> body = partBody();
    for (auto _ : state) {
        for (int i = 0; i < kFiles; ++i) {
            uLongf len = compressBound(uLong(body.size()));
            std::vector<Bytef> z(len);
            compress2(z.data(), &len, body.data(), uLong(body.size()), Z_BEST_COMPRESSION);
            const QByteArray stored =
                store(i, QByteArray::fromRawData(reinterpret_cast<const char *>(z.data()), qsizetype(len)));
            uLongf outLen = uLongf(body.size());
            std::vector<Bytef> back(outLen);
            uncompress(back.data(), &outLen, reinterpret_cast<const Bytef *>(stored.constData()), uLong(stored.size()));
            benchmark::DoNotOptimize(back.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_ZlibAloneSameBytes(benchmark::State &state)
{
    zlibRoundTrips(state, [](int, const QByteArray &bytes) { return bytes; });
    brixo::TOrunFILE f = image();
    const QByteArray file = brixo::encodeNvf(f);
    const std::vector<std::uint8_t> body = partBody();
    state.counters["compressed_bytes"] = double(file.size() - 6);
    state.counters["body_bytes"] = double(body.size());
}

// The floor of BM_PartFilesWriteRead: the same compressed bytes saved the
// same way (a save file renamed into place) and read back, so that the
// format's and the disk's costs show apart from the level-9 compression
// both pay: format = InMemory - ZlibAlone, disk = WriteRead - InMemory.
void BM_ZlibAloneSameBytesWithFiles(benchmark::State &state)
{
    QTemporaryDir dir;
    zlibRoundTrips(state, [&](int i, const QByteArray &bytes) {
        const QString path = dir.path() + QStringLiteral("/z%1.bin").arg(i);
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            state.SkipWithError("write failed");
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            state.SkipWithError("read failed");
        return in.readAll();
    });
}

} // namespace

BENCHMARK(BM_PartFilesWriteRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartFilesInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibAloneSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibAloneSameBytesWithFiles)->Unit(benchmark::kMillisecond);
