// The pre-render work on a thread of its own, through the software renderer, into a frame cache;
// also run under the thread sanitizer.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testing/gtest.h"

#include "foundation/sys/SysThread.h"
#include "gfx/cache/GfxBuffer.h"
#include "gfx/cache/PreRenderJob.h"
#include "outside/felbix3d/SoftRenderer.h"
#include "testing/TempFolder.h"
#include "testing/WaitFor.h"

namespace {

// One triangle in front of the default camera that slides along x with the time, over [0, 2] s;
// it records the contexts it was rendered with.
class SlidingTriangle : public PreRenderJob::Drawing {
public:
    float start = 0.0f;
    float end = 2.0f;
    std::vector<RenderContext> contexts;
    // Set: each Render waits until the test lets it go on.
    std::atomic<bool> gated{false};
    std::atomic<int> allowed{0};

    void TimeRange(float& from, float& to) override
    {
        from = std::min(from, start);
        to = std::max(to, end);
    }
    void Render(Renderer3D* renderer, RenderContext context) override
    {
        while (gated.load() && allowed.load() <= static_cast<int>(contexts.size()))
            std::this_thread::yield();
        contexts.push_back(context);
        float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, context.time - 1.0f, 0, 3, 1};
        renderer->SetTransform(world);
        const RenderMaterial material = {{0, 0, 0, 1}, {1, 0.5f, 0.25f, 1}, {0, 0, 0, 1}};
        renderer->SetMaterial(&material);
        const float vertices[] = {-0.6f, 0, -0.5f, 0.6f, 0, -0.5f, 0, 0, 0.6f};
        const float normals[] = {0, -1, 0, 0, -1, 0, 0, -1, 0};
        const int faces[] = {0, 1, 2};
        renderer->DrawMesh(vertices, 3, normals, faces, 1, 0);
    }
};

struct FirstFrames : PreRenderJob::FirstFrameHost {
    std::mutex lock;
    std::vector<std::vector<uint8_t>> frames;
    void OnFirstFrame(const void* pixels, int width, int height) override
    {
        std::lock_guard<std::mutex> hold(lock);
        const auto* bytes = static_cast<const uint8_t*>(pixels);
        frames.emplace_back(bytes, bytes + size_t(width) * size_t(height) * 4);
    }
};

SceneSettings EightFramesASecond()
{
    SceneSettings settings;
    settings.fps = 8;
    settings.lights.push_back(SceneLight{{0, -5, 5}, {0, 0, 1}, {1, 1, 1}, 2.0f});
    BuildLookAtMatrix(kDefaultCameraEye, kDefaultCameraTarget, std::array<float, 3>{0, 0, -1}.data(), settings.view);
    return settings;
}

// Runs the job on a thread, as the scene does.
struct JobThread {
    JobThread(PreRenderJob& j, PreRenderJob::Drawing& d, Renderer3D* r, const SceneSettings& s, int w, int h)
        : job(j), drawing(d), renderer(r), settings(s), width(w), height(h)
    {
    }
    ~JobThread() { thread.Join(); }

    PreRenderJob& job;
    PreRenderJob::Drawing& drawing;
    Renderer3D* renderer;
    SceneSettings settings;
    int width;
    int height;
    std::atomic<bool> stop{false};
    PreRenderJob::FirstFrameHost* sink = nullptr;
    std::atomic<bool> result{false};
    SysThread thread;

    static unsigned Body(void* self)
    {
        auto* me = static_cast<JobThread*>(self);
        me->result = me->job.Run(me->drawing, me->renderer, me->settings, me->width, me->height, me->stop, me->sink);
        return 0;
    }
    bool Start() { return thread.CreateSuspended(&Body, this) && thread.Resume(); }
};

TEST(PreRenderJobTest, FrameCountsOfTimeRanges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float start, end;
        int32_t fps;
        uint32_t frames;
    } cases[] = {
        {0.0f, 2.0f, 8, 17},         {0.0f, 0.0f, 8, 1}, {0.5f, 1.0f, 12, 7},
        {65535.0f, -65535.0f, 8, 0},  // nothing timed: the range stays empty
        {0.0f, 2.0f, -8, 0},         {nan, 1.0f, 8, 0},  {0.0f, 1e30f, 8, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.frames, PreRenderJob::FrameCount(c.start, c.end, c.fps)) << c.start << " " << c.end << " " << c.fps;
}

TEST(PreRenderJobTest, TwoSecondsAtEightFramesRenderSeventeenFramesAt192IntoTheCache)
{
    TempFolder folder;
    const std::string path = folder.Path() + "4242.dat";
    PreRenderJob job;
    job.SetIdentity(path, 0xABCDu);
    SlidingTriangle triangle;
    SoftRenderer renderer;
    FirstFrames first;
    JobThread run(job, triangle, &renderer, EightFramesASecond(), 192, 192);
    run.sink = &first;
    ASSERT_TRUE(run.Start());
    run.thread.Join();
    EXPECT_TRUE(run.result);
    EXPECT_EQ(17u, job.RenderedFrames());

    // The frames' contexts: time steps of 1/8 s, no step before the first frame.
    ASSERT_EQ(17u, triangle.contexts.size());
    for (size_t i = 0; i < triangle.contexts.size(); ++i) {
        const RenderContext& c = triangle.contexts[i];
        EXPECT_EQ(8, c.fps);
        EXPECT_EQ(17, c.frameCount);
        EXPECT_FLOAT_EQ(2.0f, c.duration);
        EXPECT_FLOAT_EQ(i == 0 ? 0.0f : 0.125f, c.dt) << i;
        EXPECT_NEAR(0.125 * i, c.time, 1e-5) << i;
    }

    GfxBuffer cache;
    ASSERT_TRUE(cache.Open(path, true, 0xABCDu));
    EXPECT_EQ(192u, cache.Header().width);
    EXPECT_EQ(192u, cache.Header().height);
    EXPECT_EQ(17u, cache.Header().frames);
    EXPECT_EQ(8u, cache.Header().fps);
    EXPECT_EQ(20u + 17u * 192u * 192u * 4u, GfxBuffer::EntrySize(cache.Header()));
    // The triangle is drawn, and it moves: the first and last frames differ.
    std::vector<uint8_t> firstFrame(cache.FrameSize()), frame(cache.FrameSize());
    ASSERT_TRUE(cache.ReadNextFrame(firstFrame.data(), firstFrame.size()));
    size_t drawn = 0;
    for (size_t i = 3; i < firstFrame.size(); i += 4)
        drawn += firstFrame[i] != 0;
    EXPECT_GT(drawn, 100u);
    for (int i = 1; i < 17; ++i)
        ASSERT_TRUE(cache.ReadNextFrame(frame.data(), frame.size()));
    EXPECT_NE(firstFrame, frame);
    // The observers saw exactly the first frame.
    ASSERT_EQ(1u, first.frames.size());
    EXPECT_EQ(firstFrame, first.frames[0]);
}

// A drawing draws nothing at a time outside its range: every frame, the last one above all, must
// fall inside it, or the clip ends on an empty frame and the pet window shows nothing until the
// next clip. The sample configuration's 25 frames a second over a one-second still drifted past.
TEST(PreRenderJobTest, EveryFrameTimeLiesInsideTheRangeAndTheLastIsItsEnd)
{
    struct Case {
        float end;
        int32_t fps;
    } cases[] = {{1.0f, 25}, {1.6f, 25}, {2.0f, 25}, {0.7f, 30}, {2.0f, 8}, {3.3f, 10}};
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.end) + " s at " + std::to_string(c.fps));
        PreRenderJob job;
        job.SetIdentity(folder.Path() + "range.dat", 1u);
        SlidingTriangle triangle;
        triangle.end = c.end;
        SoftRenderer renderer;
        SceneSettings settings = EightFramesASecond();
        settings.fps = c.fps;
        JobThread run(job, triangle, &renderer, settings, 8, 8);
        ASSERT_TRUE(run.Start());
        run.thread.Join();
        EXPECT_TRUE(run.result);
        ASSERT_EQ(PreRenderJob::FrameCount(0.0f, c.end, c.fps), triangle.contexts.size());
        for (const RenderContext& context : triangle.contexts)
            EXPECT_LE(context.time, c.end);
        EXPECT_NEAR(c.end, triangle.contexts.back().time, 1.0 / c.fps);
        EXPECT_NEAR(double(triangle.contexts.size() - 1) / c.fps, triangle.contexts.back().time, 1e-5);
    }
}

TEST(PreRenderJobTest, AStoppedRenderIsAFailureAndLeavesNoUsableCache)
{
    TempFolder folder;
    const std::string path = folder.Path() + "77.dat";
    PreRenderJob job;
    job.SetIdentity(path, 77);
    SlidingTriangle triangle;
    triangle.gated = true;
    triangle.allowed = 3;
    SoftRenderer renderer;
    JobThread run(job, triangle, &renderer, EightFramesASecond(), 64, 64);
    job.SetSleepRatio(0.5f);
    ASSERT_TRUE(run.Start());
    // Stop while the fourth frame waits, then let it go on.
    ASSERT_TRUE(felbix_test::WaitUntil([&] { return job.RenderedFrames() == 3; }));
    run.stop = true;
    triangle.allowed = 1000;
    run.thread.Join();
    EXPECT_FALSE(run.result);
    EXPECT_LE(job.RenderedFrames(), 4u);
    GfxBuffer cache;
    EXPECT_FALSE(cache.Open(path, true, 77));
    EXPECT_FALSE(cache.Open(path, true, 0));
}

TEST(PreRenderJobTest, NothingToRenderOrNowhereToWriteFails)
{
    TempFolder folder;
    SoftRenderer renderer;
    std::atomic<bool> stop{false};
    struct Case {
        const char* what;
        float start, end;
        int width, height;
        std::string path;
    } cases[] = {
        {"nothing timed", 65535.0f, -65535.0f, 32, 32, folder.Path() + "1.dat"},
        {"no size", 0.0f, 1.0f, 0, 32, folder.Path() + "2.dat"},
        {"no such folder", 0.0f, 1.0f, 32, 32, folder.Path() + "missing\\3.dat"},
        {"no path", 0.0f, 1.0f, 32, 32, ""},
    };
    for (const Case& c : cases) {
        PreRenderJob job;
        job.SetIdentity(c.path, 1);
        SlidingTriangle triangle;
        triangle.start = c.start;
        triangle.end = c.end;
        EXPECT_FALSE(job.Run(triangle, &renderer, EightFramesASecond(), c.width, c.height, stop, nullptr)) << c.what;
        EXPECT_TRUE(triangle.contexts.empty()) << c.what;
    }
}

TEST(PreRenderJobTest, TheIdentityIsTakenUnderTheLockWhileTheUiThreadChangesIt)
{
    TempFolder folder;
    PreRenderJob job;
    job.SetIdentity(folder.Path() + "1.dat", 1);
    SlidingTriangle triangle;
    triangle.end = 0.5f;
    SoftRenderer renderer;
    JobThread run(job, triangle, &renderer, EightFramesASecond(), 16, 16);
    ASSERT_TRUE(run.Start());
    // The UI side goes on naming caches while the thread renders; the thread renders the one it
    // found when it started, completely.
    for (uint32_t i = 2; i < 200; ++i)
        job.SetIdentity(folder.Path() + std::to_string(i % 2 + 1) + ".dat", i % 2 + 1);
    run.thread.Join();
    EXPECT_TRUE(run.result);
    // Whichever name it took, its cache holds the content that goes with that name.
    GfxBuffer one, two;
    EXPECT_TRUE(one.Open(folder.Path() + "1.dat", true, 1) || two.Open(folder.Path() + "2.dat", true, 2));
}

}  // namespace
