// Loading a 10 MB scrambled table against the plain INI reader loading the
// same content unscrambled: once with a single lookup, once reading every key.
#include "BuildConfig.h"
#include "platform/AnsiCodec.h"
#include "platform/IniFile.h"
#include "shared/catalogue/EncIniFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 1,000 sections of 100 keys give 100,000 key lines plus 1,000 headers in each file.
constexpr int kSections = 1000;
constexpr int kKeys = 100;

struct Fixture {
    QTemporaryDir dir;
    QString plainPath;
    QString scrambledPath;

    Fixture()
    {
        QByteArray plain, scrambled;
        for (int s = 0; s < kSections; ++s) {
            const QByteArray header = "[SFA" + QByteArray::number(s) + "]";
            plain += header + "\r\n";
            // Each line, headers included, is scrambled on its own with the build's key and then
            // ends in a plain CR LF. Both files hold the same lines in the same order.
            scrambled += ScrambleLine(header, buildconfig::kScrambleKey) + "\r\n";
            for (int k = 0; k < kKeys; ++k) {
                // Keys run KEY0–KEY99 within sections SFA0–SFA999.
                const QByteArray line = "KEY" + QByteArray::number(k) + "=" + cp932Value(s, k);
                plain += line + "\r\n";
                scrambled += ScrambleLine(line, buildconfig::kScrambleKey) + "\r\n";
            }
        }
        plainPath = dir.filePath("plain.ini");
        scrambledPath = dir.filePath("scrambled.ini");
        write(plainPath, plain);
        write(scrambledPath, scrambled);
    }

    // Appends s × kKeys + k to a fixed CP932 prefix that is encoded only once. Section 3, key 7
    // ends in 307, so every value is distinct.
    static QByteArray cp932Value(int s, int k)
    {
        // About 100 bytes of catalogue-like text per line.
        static const QByteArray base = [] {
            const std::string bytes = platform::ansi::encodeStrict(
                "シャフト径Φ20,長さ150,材質S45C,表面処理無電解ニッケル,12.5,0.785,SFA");
            return QByteArray::fromStdString(bytes);
        }();
        return base + QByteArray::number(s * kKeys + k);
    }

    // A failed open or a short write aborts, so no benchmark reads a partial file.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::abort();
    }
};

const Fixture &fixture()
{
    // Generated on first use and shared by all four benchmarks; the temporary files stay until
    // exit.
    static const Fixture f;
    return f;
}

void BM_ScrambledLoad(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        TEncMemIniFile ini(f.scrambledPath);
        // SFA999/KEY99 is the last pair written to the file.
        benchmark::DoNotOptimize(ini.ReadString("SFA999", "KEY99", ""));
    }
    // Throughput is reported against each file's own size on disk.
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(f.scrambledPath).size());
}

void BM_PlainLoad(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        platform::IniFile ini(f.plainPath);
        benchmark::DoNotOptimize(ini.readString("SFA999", "KEY99", ""));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(f.plainPath).size());
}

void BM_ScrambledLoadReadAll(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        TEncMemIniFile ini(f.scrambledPath);
        qsizetype total = 0;
        // All 100,000 pairs are read, and the lengths are summed so that every read stays in use.
        for (int s = 0; s < kSections; ++s)
            for (int k = 0; k < kKeys; ++k)
                total += ini.ReadString("SFA" + QString::number(s), "KEY" + QString::number(k), "").size();
        benchmark::DoNotOptimize(total);
    }
}

void BM_PlainLoadReadAll(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        platform::IniFile ini(f.plainPath);
        qsizetype total = 0;
        for (int s = 0; s < kSections; ++s)
            for (int k = 0; k < kKeys; ++k)
                total += ini.readString("SFA" + QString::number(s), "KEY" + QString::number(k), "").size();
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

BENCHMARK(BM_ScrambledLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrambledLoadReadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoadReadAll)->Unit(benchmark::kMillisecond);
