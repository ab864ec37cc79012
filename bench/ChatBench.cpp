// Reading a chat line as the chat fragment format, for hostile lines of growing length: the time
// per character stays flat when reading is linear in the line's length.
#include "im/ChatBody.h"
#include "selvane/fragments/ChatHtmlReader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class NullSink : public Selvane::ChatHtmlSink {};

std::u16string Repeat(const std::u16string& unit, size_t length)
{
    std::u16string out;
    while (out.size() < length)
        out += unit;
    out.resize(length);
    return out;
}

// Ampersands without a semicolon, tags without an end, plain text and a mix of real elements.
const char16_t* const kUnits[] = {u"&", u"<a ", u"汉字abc", u"<b>粗</b><br>"};

void BM_ReadLine(benchmark::State& state)
{
    const std::u16string line = Repeat(kUnits[state.range(0)], static_cast<size_t>(state.range(1)));
    NullSink sink;
    for (auto _ : state) {
        Selvane::ChatHtmlReader reader(sink);
        benchmark::DoNotOptimize(reader.Read(line));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_ReadLine)->ArgsProduct({{0, 1, 2, 3}, {4096, 16384, 65536}});

void BM_BodyFromPeer(benchmark::State& state)
{
    const std::u16string line = Repeat(kUnits[state.range(0)], static_cast<size_t>(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ChatBody::FromPeer(line, 0x808080));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_BodyFromPeer)->ArgsProduct({{0, 1, 2, 3}, {4096, 16384, 65536}});

}  // namespace

BENCHMARK_MAIN();
