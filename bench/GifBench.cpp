// The animated GIF export against Debian's gifsicle -O2 on the same frames, in the same run. Two
// clips of 17 frames of 192 × 192 with alpha, as the snapshot code exports them: the sample pet's
// walk rendered through the software renderer, and a small sprite moving over a static, mostly
// transparent picture. Our figure is the whole export from the 32-bit frames (each frame quantised,
// then assembled); gifsicle is given the frame files our single-picture writer makes of the same
// frames and assembles them with the export's settings, so it starts from the same pixels and is
// spared the quantising. Sizes in bytes; times are CPU time (ours on this thread, gifsicle's as its
// process's user + system time), median of several rounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/data/ZipFileSystem.h"
#include "gfx/draw/Transform.h"
#include "gfx/gif/GifAnimationExport.h"
#include "gfx/gif/GifImageWriter.h"
#include "gfx/gif/GifStream.h"
#include "gfx/models/ModelCal.h"
#include "gfx/models/ModelCalInst.h"
#include "gfx/picture/GfxImage.h"
#include "gfx/settings/SceneSettings.h"
#include "outside/felbix3d/SoftRenderer.h"
#include "testing/BenchClock.h"
#include "testing/BenchFigure.h"
#include "testing/BenchRounds.h"
#include "testing/BenchWords.h"

extern char** environ;

namespace {

constexpr int32_t kSide = 192;
constexpr int32_t kFrames = 17;
constexpr double kRate = 8.0;  // the pet's frames per second: delay 12

// A folder for the frame files and the results; emptied and removed at exit.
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
        if (std::find(files.begin(), files.end(), name) == files.end())
            files.push_back(name);
        return root + name;
    }
};

BenchFolder& Folder()
{
    static BenchFolder folder;
    return folder;
}

// 17 frames as the frame cache holds them: bottom-up BGRA, alpha 0 where nothing is drawn.
struct Clip {
    std::string name;
    // Its figures: the file's size and the export's CPU time.
    const char* sizeFigure = "";
    const char* cpuFigure = "";
    std::vector<std::vector<uint8_t>> frames;
    std::vector<std::string> frameFiles;

    // The frame files gifsicle assembles: what our writer makes of each frame.
    void WriteFrameFiles()
    {
        GfxImage flat;
        for (size_t i = 0; i < frames.size(); ++i) {
            GfxImage wrapped(frames[i].data(), kSide, kSide, 4);
            const std::string file = Folder().Add(name + std::to_string(i) + ".gif");
            if (!FlattenOnColor(wrapped, 0xFFFFFFFF, flat) ||
                !WriteGifImage(flat.GetPixels(), kSide, kSide, 3, 0xFFFFFF, true, file))
                std::abort();
            frameFiles.push_back(file);
        }
    }
};

// The sample cat walking, at the size the pet tables give the grown cat (0.30), seen by the
// default camera and lit as the pet windows light it, on a clear ground as in a pet window.
Clip PetWalk()
{
    Clip clip;
    clip.name = "walk";
    clip.sizeFigure = kFigureGifWalkSize;
    clip.cpuFigure = kFigureGifWalkCpu;
    ZipFileSystem index;
    index.Init(std::string(FELBIX_SAMPLE_DATA_DIR) + "/", ".zip");
    ModelCal model;
    if (!model.Load("cat_adult.cfg", index.FindArchive("cat_adult.cfg"), &index)) {
        std::fprintf(stderr, "the sample pet is not in %s\n", FELBIX_SAMPLE_DATA_DIR);
        std::abort();
    }
    const char* const meshes[] = {"body.cmf",   "head.cmf",   "ear_l.cmf", "ear_r.cmf",  "eye_l.cmf",
                                  "eye_r.cmf",  "nose.cmf",   "tail.cmf",  "paw_fl.cmf", "paw_fr.cmf",
                                  "paw_bl.cmf", "paw_br.cmf", "belly.cmf"};
    std::vector<ModelMeshInfo> list;
    for (const char* mesh : meshes) {
        ModelMeshInfo info{};
        std::snprintf(info.name, sizeof(info.name), "%s", mesh);
        list.push_back(info);
    }
    ModelCalInst inst(&model, list);
    if (!inst.PlayCycle("walk.caf"))
        std::abort();
    SceneSettings settings;
    ApplySceneKeys({}, settings);
    const float light[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -5, -9, -4, 1};  // up is -z
    const RenderLight white{0, 1.0f, {1, 1, 1}, 1.0f};
    Transform placed;
    placed.scale = {0.30f, 0.30f, 0.30f};
    placed.flags |= Transform::kEuler | Transform::kOutOfDate;
    for (int32_t i = 0; i < kFrames; ++i) {
        std::vector<uint8_t> pixels(size_t{kSide} * kSide * 4, 0);
        RenderTarget target{pixels.data(), 4, uint32_t(kSide), uint32_t(kSide), {}, 2, 1};
        std::memcpy(target.view, settings.view, sizeof(target.view));
        SoftRenderer renderer;
        renderer.SetTarget(&target);
        renderer.Begin();
        renderer.BeginFrame();
        renderer.SetTransform(light);
        renderer.SetLight(&white);
        renderer.SetTransform(placed.GetMatrix());
        inst.Render(&renderer, i == 0 ? 0.0f : float(1.0 / kRate), list);
        renderer.EndFrame();
        renderer.End();
        clip.frames.push_back(std::move(pixels));
    }
    clip.WriteFrameFiles();
    return clip;
}

// A 20 × 20 sprite in four colours crossing a static picture that covers about a fifth of the
// 192 × 192 frame (a shaded hill and a two-colour sign), the rest transparent.
Clip SpriteOverPicture()
{
    Clip clip;
    clip.name = "sprite";
    clip.sizeFigure = kFigureGifSpriteSize;
    clip.cpuFigure = kFigureGifSpriteCpu;
    auto put = [](std::vector<uint8_t>& f, int32_t x, int32_t topY, uint32_t rgb) {
        uint8_t* p = &f[(size_t(kSide - 1 - topY) * kSide + size_t(x)) * 4];
        p[0] = rgb & 0xFF;
        p[1] = (rgb >> 8) & 0xFF;
        p[2] = (rgb >> 16) & 0xFF;
        p[3] = 255;
    };
    std::vector<uint8_t> still(size_t{kSide} * kSide * 4, 0);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            const double hill = 150 - 20 * std::cos((x - 96) / 40.0);
            if (y >= hill) {
                // Green shading down the hill.
                const uint32_t g = 170;
                put(still, x, y, (40u << 16) | (g << 8) | 50u);
            } else if (x >= 130 && x < 170 && y >= 40 && y < 70) {
                put(still, x, y, (x - 130) / 4 % 2 ? 0xC08040 : 0x804020);
            } else if (x >= 148 && x < 152 && y >= 70 && y < 150) {
                put(still, x, y, 0x604020);
            }
        }
    for (int32_t i = 0; i < kFrames; ++i) {
        std::vector<uint8_t> frame = still;
        const int32_t sx = 10 + i * 8, sy = 166 + int32_t(3 * std::sin(i * 0.8));
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 20; ++x) {
                const int32_t dx = x - 10, dy = y - 10;
                if (dx * dx + dy * dy > 100)
                    continue;
                const uint32_t rgb = dx * dx + dy * dy < 16 ? 0xF0F040
                                     : dy < 0               ? 0xE03020
                                     : dx < 0               ? 0x2040E0
                                                            : 0x101010;
                put(frame, sx + x, sy + y, rgb);
            }
        clip.frames.push_back(std::move(frame));
    }
    clip.WriteFrameFiles();
    return clip;
}

const std::vector<Clip>& Clips()
{
    static const std::vector<Clip> clips = {PetWalk(), SpriteOverPicture()};
    return clips;
}

class MemoryFrames : public GifExportHost {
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

size_t FileSize(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? size_t(st.st_size) : 0;
}

bool HaveGifsicle()
{
    return std::system("command -v gifsicle >/dev/null 2>&1") == 0;
}

// gifsicle -O2 on the clip's frame files with the export's settings and comment; its process's CPU
// time in ms, or a negative value when it failed.
double RunGifsicle(const Clip& clip, const std::string& out)
{
    std::vector<std::string> args = {"gifsicle", "-w", "-O2",        "--colors",   "255",       "--loopcount=0",
                                     "--delay",  "12", "--disposal", "background", "--comment", kGifExportComment};
    args.insert(args.end(), clip.frameFiles.begin(), clip.frameFiles.end());
    args.push_back("-o");
    args.push_back(out);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "gifsicle", nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Where a file's bytes go: the colour tables, the images' rectangles and their LZW data.
void PrintBreakdown(const char* who, const std::string& file)
{
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return;
    std::vector<uint8_t> bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        bytes.push_back(uint8_t(c));
    std::fclose(f);
    auto stream = ReadGifBytes(bytes.data(), bytes.size());
    if (!stream)
        return;
    size_t tables = stream->globalColormap ? 3 * stream->globalColormap->colors.size() : 0, lzw = 0, area = 0;
    size_t locals = 0, transparent = 0;
    std::string rects;
    for (const auto& im : stream->images) {
        if (im->localColormap) {
            tables += 3 * im->localColormap->colors.size();
            ++locals;
        }
        lzw += im->compressed.size();
        area += size_t(im->width) * im->height;
        transparent += im->transparent >= 0;
        rects += " " + std::to_string(im->width) + "x" + std::to_string(im->height);
    }
    std::printf(
        "detail: %s: %zu bytes = %zu colour tables (%zu global entries, %zu local tables) + %zu LZW over "
        "%zu pixels + %zu other; %zu of %zu frames with transparency; frames%s\n",
        who, bytes.size(), tables, stream->globalColormap ? stream->globalColormap->colors.size() : 0, locals, lzw,
        area, bytes.size() - tables - lzw, transparent, stream->images.size(), rects.c_str());
}

// The figures: sizes, and median CPU times over the rounds, ours and gifsicle's interleaved.
void PrintFigures()
{
    const bool gifsicle = HaveGifsicle();
    if (!gifsicle)
        std::printf("gifsicle is not installed: no anchor\n");
    for (const Clip& clip : Clips()) {
        const std::string ours = Folder().Add(clip.name + "-ours.gif");
        const std::string theirs = Folder().Add(clip.name + "-gifsicle.gif");
        std::vector<double> ourTimes, theirTimes;
        for (int round = 0; round < BenchRounds(15); ++round) {
            MemoryFrames frames(clip);
            const double start = BenchThreadCpuMs();
            if (!ExportAnimatedGifFrames(frames, kRate, ours))
                std::abort();
            ourTimes.push_back(BenchThreadCpuMs() - start);
            if (gifsicle) {
                const double t = RunGifsicle(clip, theirs);
                if (t < 0) {
                    std::printf("gifsicle failed\n");
                    return;
                }
                theirTimes.push_back(t);
            }
        }
        PrintBreakdown(("ours, " + clip.name).c_str(), ours);
        if (gifsicle)
            PrintBreakdown(("gifsicle -O2, " + clip.name).c_str(), theirs);
        // The peer optimiser on the very same pixels: the size to match and the time to beat.
        PrintFigure(clip.sizeFigure, double(FileSize(ours)), "bytes", "gifsicle -O2", double(FileSize(theirs)));
        PrintFigure(clip.cpuFigure, BenchMedian(ourTimes), "ms", "gifsicle -O2 CPU", BenchMedian(theirTimes));
    }
}

// The whole export from the frames, for the timing detail.
void BM_ExportAnimatedGif(benchmark::State& state)
{
    const Clip& clip = Clips()[size_t(state.range(0))];
    const std::string out = Folder().Add(clip.name + "-bm.gif");
    for (auto _ : state) {
        MemoryFrames frames(clip);
        if (!ExportAnimatedGifFrames(frames, kRate, out))
            state.SkipWithError("export failed");
    }
    state.SetLabel(clip.name);
    state.counters["bytes"] = double(FileSize(out));
}
BENCHMARK(BM_ExportAnimatedGif)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PrintFigures();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
