// Vantro: building and laying out the texts the program measures most, against fixed font
// measures (what layout costs on its own; GDI measuring is the drawing context's): a two-line
// speech bubble in GBK with two links, a 10 × 10 table and three tables nested in each other.
#include <benchmark/benchmark.h>

#include <string>

#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlMeasureDC.h"
#include "vantro/bench/BenchTexts.h"
#include "vantro/paint/HtmlDefaults.h"

namespace {

// A 12-pixel face: 7 pixels a byte, so a double-byte character is 14.
class BenchMeasure : public HtmlMeasureDC {
public:
    BenchMeasure()
    {
        for (int& width : font_.widths)
            width = 7;
        font_.ascent = 11;
        font_.lineHeight = 14;
        font_.avgCharWidth = 7;
    }
    const HtmlCharWidths* SelectFont(const HtmlFontRecord&) override { return &font_; }
    const HtmlCharWidths* CurrentFont() const override { return &font_; }
    int FontHeight(int size, int) override { return -4 * (size > 0 ? size : 3); }
    int PixelsPerInchX() override { return 96; }
    int ScaleX(int value) override { return value; }
    int ScaleY(int value) override { return value; }

private:
    HtmlCharWidths font_;
};

void ParseAndLayout(benchmark::State& state, const std::string& html, int width)
{
    HtmlDefaults defaults;
    BenchMeasure measure;
    for (auto _ : state) {
        HtmlDocument document(defaults);
        document.LoadText(html.data(), static_cast<uint32_t>(html.size()), nullptr);
        document.Layout(RECT{0, 0, width, 400}, measure);
        benchmark::DoNotOptimize(document.ContentHeight());
    }
}

void BM_Bubble(benchmark::State& state)
{
    ParseAndLayout(state, vantro_bench::Bubble(), 180);
}
BENCHMARK(BM_Bubble)->Unit(benchmark::kMicrosecond);

void BM_Table10x10(benchmark::State& state)
{
    ParseAndLayout(state, vantro_bench::Table(10, 10, "cell text"), 640);
}
BENCHMARK(BM_Table10x10)->Unit(benchmark::kMicrosecond);

void BM_NestedTables3(benchmark::State& state)
{
    ParseAndLayout(state, vantro_bench::NestedTables(), 640);
}
BENCHMARK(BM_NestedTables3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
