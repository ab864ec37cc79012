// The 3D scenes' work outside the window system: pre-rendering frames of 192 × 192 through the
// software renderer into a frame cache (frames per second: the items counter), and taking one
// frame of a finished cache per tick as playing does, forwards and through the spill file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "gfx/cache/GfxBuffer.h"
#include "bench/BenchBall.h"
#include "gfx/cache/PreRenderJob.h"
#include "outside/felbix3d/SoftRenderer.h"

namespace {

// A folder for the caches; removed at exit.
struct BenchFolder {
    std::string root;
    BenchFolder()
    {
        char pattern[] = "/tmp/felbixgfxbenchXXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            std::abort();
        root = std::string(made) + "/";
    }
    ~BenchFolder()
    {
        unlink((root + "1.dat").c_str());
        unlink((root + "spill.tmp").c_str());
        rmdir(root.c_str());
    }
};

BenchFolder& Folder()
{
    static BenchFolder folder;
    return folder;
}

SceneSettings Settings()
{
    SceneSettings settings;
    settings.fps = 8;
    const float up[3] = {0, 0, -1};
    BuildLookAtMatrix(kDefaultCameraEye, kDefaultCameraTarget, up, settings.view);
    settings.lights.push_back(SceneLight{{0, -5, 5}, {0, 0, 1}, {1, 1, 1}, 2.0f});
    return settings;
}

// One whole scene of 17 frames per iteration, without the thread's sleeps.
void BM_PreRender192(benchmark::State& state)
{
    BenchBall ball;
    SoftRenderer renderer;
    PreRenderJob job;
    job.SetIdentity(Folder().root + "1.dat", 1);
    const std::atomic<bool> stop{false};
    const SceneSettings settings = Settings();
    for (auto _ : state) {
        if (!job.Run(ball, &renderer, settings, 192, 192, stop, nullptr))
            state.SkipWithError("render failed");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 17);
    state.SetLabel("items/s = frames per second");
}
BENCHMARK(BM_PreRender192)->Unit(benchmark::kMillisecond);

// One cached frame per tick, as a playing 3D scene takes it: the whole cache played forwards.
void BM_PlayCachedFrames192(benchmark::State& state)
{
    {
        BenchBall ball;
        SoftRenderer renderer;
        PreRenderJob job;
        job.SetIdentity(Folder().root + "1.dat", 1);
        const std::atomic<bool> stop{false};
        if (!job.Run(ball, &renderer, Settings(), 192, 192, stop, nullptr))
            std::abort();
    }
    std::vector<uint8_t> frame(192 * 192 * 4);
    for (auto _ : state) {
        GfxBuffer cache;
        if (!cache.Open(Folder().root + "1.dat", true, 1) || !cache.CreateSpillFile(Folder().root + "spill.tmp"))
            std::abort();
        for (uint32_t i = 0; i < 17; ++i)
            benchmark::DoNotOptimize(cache.ReadFrame(i, frame.data(), frame.size()));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 17);
    state.SetLabel("items/s = frames read per second");
}
BENCHMARK(BM_PlayCachedFrames192)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
