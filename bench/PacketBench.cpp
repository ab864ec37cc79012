// Encoding and parsing a record of 1,000 mixed entries (about 11 KB).
#include "bench/FigureReporter.h"
#include "common/packet/CKeyVal.h"
#include "testing/BenchFigure.h"
#include "testing/BenchRounds.h"
#include "testing/BenchWords.h"

#include <benchmark/benchmark.h>

namespace {

// The five kinds take turns by i % 5, so keys 0 to 999 hold 200 values of each. The unsigned char
// wraps at 256: key 259 stores 3.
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
        // Clearing keeps the vector's capacity, so after the first pass Serialize writes into
        // memory already there. Without it each pass would append another copy and the size used
        // below would grow.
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

// The container is built and destroyed inside the timed loop, so unlike the reused case each pass
// also pays for setting up its storage.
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
BENCHMARK(BM_ParseFresh)->Repetitions(BenchRounds(5));

// The floor of any parser of these bytes: a walk from entry to entry (key, tag, length) that
// builds nothing. Written here, apart from the record's code, so that it stays a fixed yardstick.
void BM_ScanEntries(benchmark::State& state)
{
    std::vector<uint8_t> bytes;
    MixedRecord().Serialize(bytes);
    for (auto _ : state) {
        size_t pos = 0, entries = 0;
        const uint8_t* p = bytes.data();
        const size_t n = bytes.size();
        // An entry needs its four key bytes and at least a tag byte. Since pos never passes n, the
        // unsigned subtraction cannot wrap.
        while (n - pos > 4) {
            pos += 4;
            const uint8_t tag = p[pos];
            size_t size;
            // The size counts from the tag. Texts and blobs carry a two-byte length, high byte
            // first: length bytes 0 and 18 give 3 + 18 = 21. Other tags have fixed sizes, such as
            // 5 for an int, which makes 9 with its key. A length cut off by the end gives 0, which
            // stops the walk.
            if (tag == 11 || tag == 12)
                size = pos + 3 <= n ? 3 + ((size_t(p[pos + 1]) << 8) | p[pos + 2]) : 0;
            else
                size = tag <= 2 ? 2 : tag <= 4 ? 3 : tag <= 9 ? 5 : 9;
            if (size == 0 || pos + size > n)
                break;
            pos += size;
            ++entries;
        }
        benchmark::DoNotOptimize(entries);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ScanEntries)->Repetitions(BenchRounds(5));

}  // namespace

int main(int argc, char** argv)
{
    FigureReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter))
        return 1;
    std::vector<uint8_t> bytes;
    MixedRecord().Serialize(bytes);
    // The names must match the benchmark functions above, as the reporter is asked for their times
    // by name.
    const double fresh = reporter.CpuSeconds("BM_ParseFresh");
    const double scan = reporter.CpuSeconds("BM_ScanEntries");
    // Both times are divisors below, so the figure is printed only when each is above zero. Bytes
    // over seconds over 1e6 gives MB/s: 11,000 bytes in 10 microseconds would be 1,100.
    if (fresh > 0 && scan > 0) {
        std::printf("record: %zu bytes, 1000 entries\n", bytes.size());
        PrintFigure(kFigureFreshRecord, double(bytes.size()) / fresh / 1e6, "MB/s", "walking its entries",
                    double(bytes.size()) / scan / 1e6);
    }
    benchmark::Shutdown();
    return 0;
}
