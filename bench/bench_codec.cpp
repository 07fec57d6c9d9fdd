// CP932 decode and encode throughput on 10 MB of mixed Japanese text, against
// iconv converting the same bytes.
#include "platform/AnsiCodec.h"

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <string>

namespace {

// Built once: the line is repeated until the text reaches at least 10 MiB, so the last append can
// overshoot by less than one line.
const std::string &sampleUtf8()
{
    static const std::string text = [] {
        const std::string line = "部品ABC-123 シャフト径Φ20 長さL=150mm 材質S45C ﾊｰﾌ 数量10個、単価￥1,234。\r\n";
        std::string s;
        while (s.size() < 10 * 1024 * 1024)
            s += line;
        return s;
    }();
    return text;
}

const std::string &sampleCp932()
{
    // The strict CP932 encoding of the same text, made once. Its size is the byte count all four
    // benchmarks report.
    static const std::string bytes = platform::ansi::encodeStrict(sampleUtf8());
    return bytes;
}

std::string iconvConvert(iconv_t cd, const std::string &in)
{
    // ol counts the output space left, so out.size() - ol is the number of bytes written.
    std::string out(in.size() * 2 + 16, '\0');
    char *ip = const_cast<char *>(in.data());
    char *op = out.data();
    size_t il = in.size(), ol = out.size();
    // The call with all pointers null resets the descriptor's shift state, so every iteration
    // starts the same way.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv(cd, &ip, &il, &op, &ol);
    out.resize(out.size() - ol);
    return out;
}

void BM_DecodeOwn(benchmark::State &state)
{
    const std::string &in = sampleCp932();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::ansi::decode(in));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}

void BM_DecodeIconv(benchmark::State &state)
{
    const std::string &in = sampleCp932();
    // The descriptor is opened outside the loop, so only the conversion is timed.
    iconv_t cd = iconv_open("UTF-8", "CP932");
    for (auto _ : state)
        benchmark::DoNotOptimize(iconvConvert(cd, in));
    iconv_close(cd);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}

void BM_EncodeOwn(benchmark::State &state)
{
    const std::string &in = sampleUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::ansi::encode(in));
    // Reports CP932 bytes rather than UTF-8 input bytes, so the encode and decode throughputs are
    // per the same bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sampleCp932().size()));
}

void BM_EncodeIconv(benchmark::State &state)
{
    const std::string &in = sampleUtf8();
    iconv_t cd = iconv_open("CP932", "UTF-8");
    for (auto _ : state)
        benchmark::DoNotOptimize(iconvConvert(cd, in));
    iconv_close(cd);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sampleCp932().size()));
}

} // namespace

BENCHMARK(BM_DecodeOwn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeIconv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeOwn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeIconv)->Unit(benchmark::kMillisecond);
