// Reading a record set of 100,000 rows x 10 fields (inflate, row streams and
// a cursor walk reading every field by name, as the library's exports do) against zlib's own uncompress of
// the same block into a buffer of the right size. The rows are as real
// answers have them: Japanese values in Shift-JIS and values longer than the
// small-string size.
#include "remdb/ComponentStream.h"
#include "remdb/RecordSet.h"
#include "remdb/Zlib.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

namespace {

const std::vector<std::string> &fieldNames()
{
    static const std::vector<std::string> names = {"SEQ",     "SINACD", "CATALOGCODE", "SINANM", "STATUS",
                                                   "NUMMIN1", "URI1",   "NOUKI1",      "MEMO",   "KOUSINDAY"};
    return names;
}

// One row stream; items starting with '\x83' are Shift-JIS bytes, written
// with the plain string tag as the server writes them.
void appendRow(std::string &raw, const std::vector<std::string> &items)
{
    remdb::StreamWriter w(raw);
    w.beginComponent("TSQLRow");
    w.propertyName("ValueList.Strings");
    raw += char(remdb::kTagList);
    for (const std::string &item : items) {
        if (!item.empty() && item[0] == '\x83') {
            raw += char(remdb::kTagString);
            raw += char(item.size());
            raw += item;
        } else {
            w.stringItem(item);
        }
    }
    raw += '\0';
    w.endComponent();
}

struct Block {
    std::string raw;
    std::string compressed;
};

const Block &block()
{
    static const Block b = [] {
        const std::string shaft = "\x83\x56\x83\x83\x83\x74\x83\x67";                // シャフト
        const std::string memo = "\x83\x81\x83\x82\x83\x81\x83\x82\x83\x81\x83\x82"; // メモメモメモ
        Block out;
        appendRow(out.raw, fieldNames());
        for (int i = 0; i < 100000; ++i)
            appendRow(out.raw, {std::to_string(i), "T1-SFJ-" + std::to_string(240000 + i),
                                "SFJ" + std::to_string(i % 97), i % 3 ? shaft : "SHAFT", std::to_string(i % 3), "1",
                                "https://catalog.example/parts/T1-SFJ-" + std::to_string(240000 + i) + ".pdf", "5",
                                i % 7 ? "" : memo, "20261215093000"});
        out.compressed = remdb::zlibCompress(out.raw);
        return out;
    }();
    return b;
}

void ZlibUncompress(benchmark::State &state)
{
    const Block &b = block(); // built outside the timed loop
    for (auto _ : state) {
        std::string out(b.raw.size(), '\0');
        uLongf length = uLongf(out.size());
        if (uncompress(reinterpret_cast<Bytef *>(out.data()), &length,
                       reinterpret_cast<const Bytef *>(b.compressed.data()), uLong(b.compressed.size())) != Z_OK)
            state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(b.compressed.size()));
}
BENCHMARK(ZlibUncompress)->Unit(benchmark::kMillisecond);

void InflateWrapper(benchmark::State &state)
{
    const Block &b = block();
    for (auto _ : state)
        benchmark::DoNotOptimize(remdb::zlibInflate(b.compressed, remdb::kMaxInflatedBlock));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(b.compressed.size()));
}
BENCHMARK(InflateWrapper)->Unit(benchmark::kMillisecond);

// Loads the block and reads every field of every row by name with read.
template <class Read> void walkRecordSet(benchmark::State &state, Read read)
{
    const Block &b = block();
    for (auto _ : state) {
        remdb::TSQLRS set;
        set.rows.LoadFromBlock(b.compressed);
        std::size_t total = 0;
        for (; !set.IsEof(); set.MoveNext()) {
            for (const std::string &name : fieldNames())
                total += read(set, name).size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(b.compressed.size()));
}

void ReadRecordSet(benchmark::State &state)
{
    walkRecordSet(state, [](const remdb::TSQLRS &set, const std::string &name) { return set.ValueView(name); });
}
BENCHMARK(ReadRecordSet)->Unit(benchmark::kMillisecond);

// The same walk taking a copy of every value, as GetValueAsString hands it out.
void ReadRecordSetCopies(benchmark::State &state)
{
    walkRecordSet(state, [](const remdb::TSQLRS &set, const std::string &name) { return set.GetValueAsString(name); });
}
BENCHMARK(ReadRecordSetCopies)->Unit(benchmark::kMillisecond);

// Inflate and row streams without the walk, to see where the time goes.
void LoadRecordSet(benchmark::State &state)
{
    const Block &b = block();
    for (auto _ : state) {
        remdb::TSQLRS set;
        set.rows.LoadFromBlock(b.compressed);
        benchmark::DoNotOptimize(set.GetRecordCount());
    }
}
BENCHMARK(LoadRecordSet)->Unit(benchmark::kMillisecond);

} // namespace
