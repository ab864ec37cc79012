// The page engine's core: loading (parse, styles, behaviours) and laying out a page of about
// two hundred elements, and laying it out again after a state change. Painting needs GDI: it
// is timed by the Wine build's htmlayout_paint_bench.
#include <benchmark/benchmark.h>

#include <string>

#include "outside/htmlayout/bench/BenchPage.h"
#include "outside/htmlayout/core/Layout.h"
#include "outside/htmlayout/core/Page.h"
#include "outside/htmlayout/core/Selector.h"

namespace {

class NoHost : public hl::PageHost {
public:
    bool LoadData(const std::string&, hl::DataType, std::string&) override { return false; }
    void AttachBehavior(hl::Node*, const std::string&) override {}
    void DocumentComplete() override {}
};

void BM_LoadAndLayout200(benchmark::State& state)
{
    const std::string html = htmlayout_bench::BenchPage();
    NoHost host;
    for (auto _ : state) {
        hl::Page page(&host);
        page.Load(html);
        hl::Layout layout;
        layout.Update(page, 640, 480);
        benchmark::DoNotOptimize(layout.height());
    }
}
BENCHMARK(BM_LoadAndLayout200)->Unit(benchmark::kMillisecond);

// A hover moving from row to row: the page is laid out again for its new state.
void BM_RelayoutAfterHover200(benchmark::State& state)
{
    const std::string html = htmlayout_bench::BenchPage();
    NoHost host;
    hl::Page page(&host);
    page.Load(html);
    std::vector<hl::Node*> rows;
    hl::ForEachElementBelow(page.root(), [&](hl::Node* n) {
        if (n->tag() == "tr")
            rows.push_back(n);
        return false;
    });
    hl::Layout layout;
    layout.Update(page, 640, 480);
    size_t i = 0;
    for (auto _ : state) {
        rows[i % rows.size()]->set_state(0);
        rows[++i % rows.size()]->set_state(hl::STATE_HOVER);
        layout.Update(page, 640, 480);
        benchmark::DoNotOptimize(layout.height());
    }
}
BENCHMARK(BM_RelayoutAfterHover200)->Unit(benchmark::kMillisecond);

// Nothing changed: the check that finds the layout still valid.
void BM_UnchangedLayoutCheck200(benchmark::State& state)
{
    NoHost host;
    hl::Page page(&host);
    page.Load(htmlayout_bench::BenchPage());
    hl::Layout layout;
    layout.Update(page, 640, 480);
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.Update(page, 640, 480));
}
BENCHMARK(BM_UnchangedLayoutCheck200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
