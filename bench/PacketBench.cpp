// Encoding and parsing a record of 1,000 mixed entries.
#include "common/packet/CKeyVal.h"

#include <benchmark/benchmark.h>

namespace {

Packet::CKeyVal<int> MixedRecord()
{
    Packet::CKeyVal<int> r;
    for (int i = 0; i < 1000; ++i) {
        switch (i % 5) {
        case 0: r.SetInt(i, i * 7); break;
        case 1: r.SetFloat(i, i * 0.5f); break;
        case 2: r.SetString(i, "宠物的名字 " + std::to_string(i)); break;
        case 3: r.SetLong(i, -i); break;
        default: r.SetUChar(i, static_cast<unsigned char>(i)); break;
        }
    }
    return r;
}

void BM_Serialize(benchmark::State& state)
{
    const auto record = MixedRecord();
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        bytes.clear();
        record.Serialize(bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_Serialize);

// Parsing into the same container again: the pool makes this allocation-free.
void BM_ParseReused(benchmark::State& state)
{
    std::vector<uint8_t> bytes;
    MixedRecord().Serialize(bytes);
    Packet::CKeyVal<int> target;
    for (auto _ : state) {
        target.Parse(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ParseReused);

void BM_ParseFresh(benchmark::State& state)
{
    std::vector<uint8_t> bytes;
    MixedRecord().Serialize(bytes);
    for (auto _ : state) {
        Packet::CKeyVal<int> target;
        target.Parse(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ParseFresh);

}  // namespace

BENCHMARK_MAIN();
