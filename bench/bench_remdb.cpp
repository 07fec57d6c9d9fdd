// Reading a record set of 100,000 rows x 10 columns (inflate, row streams and
// a cursor walk reading every field by name) against inflating the same block
// alone.
#include "RecordSet.h"
#include "RowStream.h"
#include "Zlib.h"

#include <benchmark/benchmark.h>

namespace {

const std::vector<std::string> &fieldNames()
{
    static const std::vector<std::string> names = {"SEQ",     "SINACD", "CATALOGCODE", "SINANM", "STATUS",
                                                   "NUMMIN1", "URI1",   "NOUKI1",      "MEMO",   "KOUSINDAY"};
    return names;
}

const std::string &block()
{
    static const std::string b = [] {
        std::vector<remdb::Row> rows{fieldNames()};
        for (int i = 0; i < 100000; ++i)
            rows.push_back({std::to_string(i), "T1-SFJ-" + std::to_string(240000 + i), "SFJ" + std::to_string(i % 97),
                            i % 3 ? "シャフト" : "SHAFT", std::to_string(i % 3), "1", std::to_string(1200 + i % 500),
                            "5", i % 7 ? "" : "memo text", "20261215093000"});
        return remdb::encodeRecordSetBlock(rows);
    }();
    return b;
}

void InflateOnly(benchmark::State &state)
{
    block(); // built outside the timed loop
    for (auto _ : state)
        benchmark::DoNotOptimize(remdb::zlibInflate(block(), remdb::kMaxInflatedBlock));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(block().size()));
}
BENCHMARK(InflateOnly)->Unit(benchmark::kMillisecond);

void ReadRecordSet(benchmark::State &state)
{
    block();
    for (auto _ : state) {
        remdb::TSQLRS set;
        set.rows.LoadFromBlock(block());
        std::size_t total = 0;
        for (; !set.IsEof(); set.MoveNext()) {
            for (const std::string &name : fieldNames())
                total += set.GetValueAsString(name).size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(block().size()));
}
BENCHMARK(ReadRecordSet)->Unit(benchmark::kMillisecond);

// Inflate and row streams without the walk, to see where the time goes.
void LoadRecordSet(benchmark::State &state)
{
    block();
    for (auto _ : state) {
        remdb::TSQLRS set;
        set.rows.LoadFromBlock(block());
        benchmark::DoNotOptimize(set.GetRecordCount());
    }
}
BENCHMARK(LoadRecordSet)->Unit(benchmark::kMillisecond);

} // namespace
