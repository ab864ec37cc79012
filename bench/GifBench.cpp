// The animated GIF export of a pet's 3D animation: the 17 frames of a 192 × 192 clip rendered
// through the software renderer, exported by our code and, on the same frames, assembled by
// Debian's gifsicle at -O2 for comparison. Wall time per export and the file size ("bytes").
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "gfx/gif/GifAnimationExport.h"
#include "gfx/gif/GifExporter.h"
#include "gfx/gif/GifImageWriter.h"
#include "gfx/picture/GfxImage.h"
#include "gfx/cache/GfxBuffer.h"
#include "bench/BenchBall.h"
#include "gfx/cache/PreRenderJob.h"
#include "outside/felbix3d/SoftRenderer.h"

namespace {

constexpr int32_t kSide = 192;
constexpr int32_t kFrames = 17;

// A folder for the cache, the frame files and the results; emptied and removed at exit.
struct BenchFolder {
    std::string root;
    std::vector<std::string> files;
    BenchFolder()
    {
        char pattern[] = "/tmp/felbixgifbenchXXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            std::abort();
        root = std::string(made) + "/";
    }
    ~BenchFolder()
    {
        for (const auto& f : files)
            unlink((root + f).c_str());
        rmdir(root.c_str());
    }
    std::string Add(const std::string& name)
    {
        files.push_back(name);
        return root + name;
    }
};

BenchFolder& Folder()
{
    static BenchFolder folder;
    return folder;
}

// The clip's frames as the cache holds them (bottom-up BGRA), and each as its own frame GIF.
struct Clip {
    std::vector<std::vector<uint8_t>> frames;
    std::vector<std::string> frameFiles;
    Clip()
    {
        SceneSettings settings;
        settings.fps = 8;
        const float up[3] = {0, 0, -1};
        BuildLookAtMatrix(kDefaultCameraEye, kDefaultCameraTarget, up, settings.view);
        settings.lights.push_back(SceneLight{{0, -5, 5}, {0, 0, 1}, {1, 1, 1}, 2.0f});
        BenchBall ball(0.3f);
        SoftRenderer renderer;
        PreRenderJob job;
        const std::string cacheName = Folder().Add("clip.dat");
        job.SetIdentity(cacheName, 1);
        const std::atomic<bool> stop{false};
        if (!job.Run(ball, &renderer, settings, kSide, kSide, stop, nullptr))
            std::abort();
        GfxBuffer cache;
        if (!cache.Open(cacheName, true, 1) || cache.Header().frames != kFrames)
            std::abort();
        std::vector<uint8_t> frame(cache.FrameSize());
        while (cache.ReadNextFrame(frame.data(), frame.size()))
            frames.push_back(frame);
        cache.Close();
        // The frame files gifsicle assembles: what our writer makes of each frame.
        GfxImage flat;
        for (size_t i = 0; i < frames.size(); ++i) {
            GfxImage wrapped(frames[i].data(), kSide, kSide, 4);
            const std::string name = Folder().Add("frame" + std::to_string(i) + ".gif");
            if (!FlattenOnColor(wrapped, 0xFFFFFFFF, flat) ||
                !WriteGifImage(flat.GetPixels(), kSide, kSide, 3, 0xFFFFFF, true, name))
                std::abort();
            frameFiles.push_back(name);
        }
    }
};

const Clip& TheClip()
{
    static Clip clip;
    return clip;
}

class MemoryFrames : public GifFrameSource {
public:
    explicit MemoryFrames(const Clip& clip) : clip_(clip) {}
    bool NextFrame(GfxImage& frame) override
    {
        if (next_ >= clip_.frames.size())
            return false;
        return frame.Assign(clip_.frames[next_++].data(), kSide, kSide, 4);
    }

private:
    const Clip& clip_;
    size_t next_ = 0;
};

double FileSize(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? double(st.st_size) : 0.0;
}

// The whole export from the frames: each frame quantised and written, merged, reduced,
// optimised and written.
void BM_ExportAnimatedGif(benchmark::State& state)
{
    const Clip& clip = TheClip();
    const std::string out = Folder().Add("ours.gif");
    for (auto _ : state) {
        MemoryFrames frames(clip);
        if (!ExportAnimatedGifFrames(frames, 8.0, out))
            state.SkipWithError("export failed");
    }
    state.counters["bytes"] = FileSize(out);
}
BENCHMARK(BM_ExportAnimatedGif)->Unit(benchmark::kMillisecond)->UseRealTime();

// Our assembly alone from the 17 frame files, what gifsicle is given below.
void BM_AssembleFrameFiles(benchmark::State& state)
{
    const Clip& clip = TheClip();
    const std::string out = Folder().Add("assembled.gif");
    for (auto _ : state) {
        GifExporter exporter;
        exporter.Begin();
        exporter.SetOptions(2, 255, 0);
        for (const auto& f : clip.frameFiles)
            exporter.AddFrame(f, 12, 2);
        exporter.SetComment(kGifExportComment);
        if (!exporter.Write(out))
            state.SkipWithError("write failed");
    }
    state.counters["bytes"] = FileSize(out);
}
BENCHMARK(BM_AssembleFrameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// gifsicle -O2 on the same frame files with the same settings and comment (a process per export, as a
// program calling it would pay).
void BM_GifsicleO2(benchmark::State& state)
{
    const Clip& clip = TheClip();
    if (std::system("command -v gifsicle >/dev/null 2>&1") != 0) {
        state.SkipWithError("gifsicle is not installed");
        return;
    }
    const std::string out = Folder().Add("gifsicle.gif");
    // The same comment as ours, so that the sizes compare the pictures.
    std::string command = std::string("gifsicle -w -O2 --colors 255 --loopcount=0 --delay 12 --disposal background") +
                          " --comment '" + kGifExportComment + "'";
    for (const auto& f : clip.frameFiles)
        command += " '" + f + "'";
    command += " -o '" + out + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("gifsicle failed");
    }
    state.counters["bytes"] = FileSize(out);
}
BENCHMARK(BM_GifsicleO2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
