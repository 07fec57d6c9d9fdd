// Loading a 10 MB INI file of 100,000 keys (1,000 sections of 100 keys, CP932
// text, CR LF, lines under 200 bytes, no ";" and no leading blanks so that
// inih reads every line as IniFile does) with IniFile and with inih.
#include "platform/AnsiQt.h"
#include "platform/IniFile.h"

#include <INIReader.h>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ini.h>
#include <vector>

namespace {

constexpr int kSections = 1000;
constexpr int kKeysPerSection = 100;

struct Sample {
    QTemporaryDir dir;
    QString path;
    std::string nativePath;
    std::vector<std::pair<QString, QString>> keys;
    std::vector<std::pair<std::string, std::string>> nativeKeys; // the same names for inih
};

const Sample &sample()
{
    static const Sample s = [] {
        Sample out;
        out.path = out.dir.path() + "/bench.ini";
        out.nativePath = QFile::encodeName(out.path).toStdString();
        const QByteArray text = platform::ansi::fromUnicode(
            QStringLiteral("部品ABC-123 シャフト径Φ20 長さL=150mm 材質S45C ﾊｰﾌ 数量10個 単価￥1,234"));
        QByteArray file;
        file.reserve(11 * 1024 * 1024);
        for (int s = 0; s < kSections; ++s) {
            const QByteArray section = "Section" + QByteArray::number(s);
            file += "[" + section + "]\r\n";
            for (int k = 0; k < kKeysPerSection; ++k) {
                const QByteArray key = "Key" + QByteArray::number(k);
                QByteArray line = key + "=" + QByteArray::number(s * kKeysPerSection + k) + " " + text + " ";
                while (line.size() < 101)
                    line += char('a' + line.size() % 26);
                file += line + "\r\n";
                out.keys.emplace_back(QString::fromLatin1(section), QString::fromLatin1(key));
                out.nativeKeys.emplace_back(section.toStdString(), key.toStdString());
            }
            file += "\r\n";
        }
        QFile f(out.path);
        if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
            std::abort();
        return out;
    }();
    return s;
}

void setBytes(benchmark::State &state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(sample().path).size());
}

// Open and read one value, as a program reads its settings.
void BM_IniFileLoad(benchmark::State &state)
{
    const Sample &s = sample();
    for (auto _ : state) {
        platform::IniFile ini(s.path);
        benchmark::DoNotOptimize(ini.readString(s.keys.back().first, s.keys.back().second, QString()));
    }
    setBytes(state);
}

// Open and read every value (every line decoded and indexed).
void BM_IniFileLoadReadAll(benchmark::State &state)
{
    const Sample &s = sample();
    for (auto _ : state) {
        platform::IniFile ini(s.path);
        for (const auto &[section, key] : s.keys)
            benchmark::DoNotOptimize(ini.readString(section, key, QString()));
    }
    setBytes(state);
}

int countPair(void *user, const char *, const char *, const char *)
{
    ++*static_cast<long *>(user);
    return 1;
}

// inih's parser alone, every pair handed to a callback that counts it.
void BM_InihParse(benchmark::State &state)
{
    const Sample &s = sample();
    for (auto _ : state) {
        long pairs = 0;
        if (ini_parse(s.nativePath.c_str(), countPair, &pairs) != 0 || pairs != kSections * kKeysPerSection)
            state.SkipWithError("inih failed");
        benchmark::DoNotOptimize(pairs);
    }
    setBytes(state);
}

// inih's C++ reader: the parse stored in a map, and one value read.
void BM_InihReaderLoad(benchmark::State &state)
{
    const Sample &s = sample();
    for (auto _ : state) {
        INIReader reader(s.nativePath);
        benchmark::DoNotOptimize(reader.Get("Section999", "Key99", ""));
    }
    setBytes(state);
}

// inih's C++ reader: the parse stored in a map, then every value read.
void BM_InihReaderLoadReadAll(benchmark::State &state)
{
    const Sample &s = sample();
    for (auto _ : state) {
        INIReader reader(s.nativePath);
        for (const auto &[section, key] : s.nativeKeys)
            benchmark::DoNotOptimize(reader.Get(section, key, ""));
    }
    setBytes(state);
}

} // namespace

// The fair pairs: IniFileLoadReadAll against InihReaderLoadReadAll (both
// read every value), and IniFileLoad against InihParse (one value read
// against inih's full parse with nothing kept).
BENCHMARK(BM_IniFileLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IniFileLoadReadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InihParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InihReaderLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InihReaderLoadReadAll)->Unit(benchmark::kMillisecond);
