// 3D scenes with the real renderer library: the pre-render thread fills the frame cache, a second
// preparation finds it, playing steps through it, and the renderer is always given back.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/data/ArchiveCRC32.h"
#include "foundation/data/SystemValues.h"
#include "foundation/sys/SysFiles.h"
#include "gfx/draw/Animator.h"
#include "gfx/draw/DrawObj.h"
#include "gfx/cache/GfxBuffer.h"
#include "gfx/server/Scene3D.h"
#include "gfx/server/GfxClip.h"
#include "gfx/server/tests/GfxServerFixture.h"
#include "outside/felbix3d/Renderer3D.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"

namespace {

using felbix_test::WaitUntil;

const char kConfig192[] = "[scene]\r\nfps=8\r\nwidth=192\r\nheight=192\r\n[light1]\r\npos=0 -5 5\r\npower=2\r\n";

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A drawable that draws one triangle in front of the camera; with a gate it waits in Draw until
// the test opens it (it draws on the pre-render thread).
class Triangle : public DrawObj {
public:
    std::atomic<bool> gated{false};
    std::atomic<int> draws{0};
    void Draw(Renderer3D* renderer, RenderContext& context) override
    {
        while (gated.load())
            Sleep(1);
        ++draws;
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

// Records what reaches the window a scene reports its preparation to.
class Waiter : public WndObject {
public:
    std::vector<WPARAM> prepared;
    bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (msg == kClipPrepareNextMessage)
            prepared.push_back(wParam);
        return WndObject::OnMessage(msg, wParam, lParam, result);
    }
};

class Scenes3D : public ::testing::Test {
protected:
    Scenes3D() : f(kConfig192)
    {
        // The scenes read the cache folder from the script server's system values.
        FillSystemValues(f.script.GetSysValues(), f.dir.Path() + "app\\", f.dir.Path(), "user");
    }
    void SetUp() override
    {
        ASSERT_TRUE(f.server->Init());
        ASSERT_TRUE(waiter.Create(nullptr));
    }
    // A 192 × 192 scene whose triangle is drawn over [0, seconds].
    Scene3D* NewScene(const char* name = "pet/walk.drw", float seconds = 2.0f, Triangle** drawn = nullptr)
    {
        auto* scene = dynamic_cast<Scene3D*>(Scene::CreateScene(name));
        EXPECT_NE(nullptr, scene);
        scene->Restart();
        scene->SetSize(192.0f, 192.0f);
        auto* triangle = new Triangle;
        triangle->AddAnimator(new AnimatorPlace(0.0f, seconds));
        scene->AddDrawObj(triangle);
        if (drawn)
            *drawn = triangle;
        return scene;
    }
    bool Prepared(size_t count)
    {
        return WaitUntil([&] { return waiter.prepared.size() >= count; }, Pump);
    }

    GfxServerFixture f;
    Waiter waiter;
};

TEST_F(Scenes3D, ASceneRendersSeventeenFramesAt192OnItsThreadAndASecondPrepareFindsThemAtOnce)
{
    std::unique_ptr<Scene3D> scene(NewScene());
    ASSERT_TRUE(scene->Prepare(waiter.GetHwnd()));
    EXPECT_FALSE(scene->IsPrepared());
    EXPECT_TRUE(f.server->IsRendererLent());
    ASSERT_TRUE(Prepared(1));
    EXPECT_EQ(std::vector<WPARAM>{1}, waiter.prepared);
    EXPECT_TRUE(scene->IsPrepared());
    EXPECT_FALSE(f.server->IsRendererLent()) << "the renderer goes back when the thread is done";
    EXPECT_FALSE(scene->IsRendering());

    // The cache is named after the content and holds exactly 17 frames of 192 × 192.
    const std::string path = scene->GetCachePath();
    EXPECT_EQ(Scene3D::CachePathFor(scene->ContentCrc()), path);
    ArchiveZip zip;
    ASSERT_TRUE(zip.Open(path.c_str(), true, 0));
    ASSERT_TRUE(zip.FirstEntry());
    ZipEntryInfo info;
    ASSERT_TRUE(zip.GetEntryInfo(&info));
    EXPECT_EQ(20u + 17u * 192u * 192u * 4u, info.uncompressedSize);
    EXPECT_EQ(GfxBuffer::EntryName(path), info.name);
    zip.Close();

    // The same content again: found in the cache, 0x501 posted before Prepare returns, nothing
    // rendered and the renderer never borrowed.
    Triangle* second = nullptr;
    std::unique_ptr<Scene3D> again(NewScene("pet/walk.drw", 2.0f, &second));
    ASSERT_TRUE(again->Prepare(waiter.GetHwnd()));
    EXPECT_TRUE(again->IsPrepared());
    EXPECT_FALSE(again->IsRendering());
    EXPECT_FALSE(f.server->IsRendererLent());
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, waiter.GetHwnd(), kClipPrepareNextMessage, kClipPrepareNextMessage, PM_NOREMOVE));
    EXPECT_EQ(1u, msg.wParam);
    EXPECT_EQ(reinterpret_cast<LPARAM>(again.get()), msg.lParam);
    EXPECT_EQ(0, second->draws.load());
}

TEST_F(Scenes3D, PlayingSeventeenTicksEndsTheScene)
{
    std::unique_ptr<Scene3D> scene(NewScene());
    ASSERT_TRUE(scene->Prepare(waiter.GetHwnd()));
    ASSERT_TRUE(Prepared(1));
    SceneViewerBase* main = f.Entry(1, 0).viewer;
    main->StoreRect(300, 300, 192, 192);
    ASSERT_EQ(17, scene->Attach(main));
    EXPECT_EQ(8, scene->FrameTiming());
    EXPECT_EQ(192, main->GetWidth());
    const uint32_t* pixels = main->GetPicture().Pixels();
    ASSERT_NE(nullptr, pixels);
    for (int tick = 0; tick < 17; ++tick) {
        ASSERT_EQ(2, scene->Update(main, 0.1f * tick)) << tick;
        EXPECT_EQ(tick, scene->GetFrameNumber());
        EXPECT_EQ(pixels, scene->GetFramePixels());
    }
    // The frames drew the triangle into the viewer's picture.
    size_t drawn = 0;
    for (int i = 0; i < 192 * 192; ++i)
        drawn += (pixels[i] >> 24) != 0;
    EXPECT_GT(drawn, 100u);
    EXPECT_EQ(0, scene->Update(main, 1.7f));
    EXPECT_EQ(nullptr, scene->GetFramePixels()) << "a tick without a frame has no frame to show";
    scene->OnUnplug();
}

TEST_F(Scenes3D, ScenesOfOneContentShareTheInflatedFramesUntilTheCacheIsRenderedAnew)
{
    std::unique_ptr<Scene3D> first(NewScene());
    ASSERT_TRUE(first->Prepare(waiter.GetHwnd()));
    ASSERT_TRUE(Prepared(1));
    std::unique_ptr<Scene3D> second(NewScene());
    ASSERT_TRUE(second->Prepare(waiter.GetHwnd()));
    ASSERT_TRUE(second->IsPrepared());
    SceneViewerBase* one = f.Entry(1, 0).viewer;
    SceneViewerBase* two = f.Entry(2, 0).viewer;
    one->StoreRect(100, 300, 192, 192);
    two->StoreRect(400, 300, 192, 192);
    const size_t pixels = 192 * 192;
    auto picture = [&](SceneViewerBase* viewer) {
        const uint32_t* p = viewer->GetPicture().Pixels();
        return std::vector<uint32_t>(p, p + pixels);
    };

    // Both rows at once, the second a few frames behind: each tick shows the same frame in both.
    ASSERT_EQ(17, first->Attach(one));
    std::vector<std::vector<uint32_t>> frames;
    for (int tick = 0; tick < 17; ++tick) {
        if (tick == 5) {
            ASSERT_EQ(17, second->Attach(two));
        }
        ASSERT_EQ(2, first->Update(one, 0.0f)) << tick;
        frames.push_back(picture(one));
        if (tick >= 5) {
            ASSERT_EQ(2, second->Update(two, 0.0f)) << tick;
            EXPECT_EQ(frames[size_t(tick - 5)], picture(two)) << tick;
        }
    }
    first->OnUnplug();
    EXPECT_NE(frames.front(), frames.back()) << "the triangle moves";
    // Played again after the first let go: the same frames.
    std::unique_ptr<Scene3D> again(NewScene());
    ASSERT_TRUE(again->Prepare(waiter.GetHwnd()));
    ASSERT_EQ(17, again->Attach(one));
    for (int tick = 0; tick < 17; ++tick) {
        ASSERT_EQ(2, again->Update(one, 0.0f)) << tick;
        EXPECT_EQ(frames[size_t(tick)], picture(one)) << tick;
    }
    again->OnUnplug();
    second->OnUnplug();

    // The cache file rendered anew (other settings, same content): its own frames show, not
    // those inflated from the old file.
    GfxBuffer cache;
    GfxBufferHeader header;
    header.crc = first->ContentCrc();
    header.width = 192;
    header.height = 192;
    header.frames = 2;
    header.fps = 8;
    cache.SetHeader(header);
    ASSERT_TRUE(cache.Open(first->GetCachePath(), false, 0));
    const std::vector<uint32_t> grey(pixels, 0xFF808080u);
    ASSERT_TRUE(cache.WriteFrame(grey.data(), pixels * 4));
    ASSERT_TRUE(cache.WriteFrame(grey.data(), pixels * 4));
    ASSERT_TRUE(cache.Close());
    std::unique_ptr<Scene3D> rendered(NewScene());
    ASSERT_TRUE(rendered->Prepare(waiter.GetHwnd()));
    ASSERT_EQ(2, rendered->Attach(one));
    ASSERT_EQ(2, rendered->Update(one, 0.0f));
    EXPECT_EQ(grey[192 * 100 + 96], picture(one)[192 * 100 + 96]);
    rendered->OnUnplug();
}

// A sequence that turns the frames shows each cached frame turned, from the frame it names on.
TEST_F(Scenes3D, TurnedFramesShowTheCachedFrameTurned)
{
    std::unique_ptr<Scene3D> plain(NewScene());
    ASSERT_TRUE(plain->Prepare(waiter.GetHwnd()));
    ASSERT_TRUE(Prepared(1));
    SceneViewerBase* main = f.Entry(1, 0).viewer;
    main->StoreRect(300, 300, 192, 192);
    const int side = 192;
    auto picture = [&] {
        const uint32_t* p = main->GetPicture().Pixels();
        return std::vector<uint32_t>(p, p + side * side);
    };
    ASSERT_EQ(17, plain->Attach(main));
    std::vector<std::vector<uint32_t>> frames;
    for (int tick = 0; tick < 17; ++tick) {
        ASSERT_EQ(2, plain->Update(main, 0.0f)) << tick;
        frames.push_back(picture());
    }
    plain->OnUnplug();

    // The triangle is not symmetric: a frame turned half round differs from itself.
    std::vector<uint32_t> halfRound(frames[8].rbegin(), frames[8].rend());
    ASSERT_NE(frames[8], halfRound);
    std::unique_ptr<Scene3D> turned(NewScene());
    turned->GetAnimatorFrame().SetSequence("rotate[180 4]");
    ASSERT_TRUE(turned->Prepare(waiter.GetHwnd()));
    ASSERT_EQ(17, turned->Attach(main));
    for (int tick = 0; tick < 17; ++tick) {
        ASSERT_EQ(2, turned->Update(main, 0.0f)) << tick;
        ASSERT_EQ(tick, turned->GetFrameNumber());
        // Half round, row r column c is the frame's row side-1-r column side-1-c: the pixels in
        // reverse order. The shadow is drawn after the turn, so only the triangle's pixels compare.
        std::vector<uint32_t> expected =
            tick < 4 ? frames[size_t(tick)]
                     : std::vector<uint32_t>(frames[size_t(tick)].rbegin(), frames[size_t(tick)].rend());
        const std::vector<uint32_t> shown = picture();
        size_t triangle = 0, differing = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            if ((expected[i] >> 24) == 0xFF || (shown[i] >> 24) == 0xFF) {
                ++triangle;
                differing += expected[i] != shown[i];
            }
        }
        EXPECT_GT(triangle, 100u) << tick;
        EXPECT_EQ(0u, differing) << tick;
    }
    turned->OnUnplug();
}

TEST_F(Scenes3D, TwoScenesOfOneTextButOtherDrawablesKeepTheirOwnCaches)
{
    std::unique_ptr<Scene3D> walk(NewScene("pet/act.drw", 2.0f));
    std::unique_ptr<Scene3D> hop(NewScene("pet/act.drw", 1.0f));
    EXPECT_NE(walk->ContentCrc(), hop->ContentCrc());
    ASSERT_TRUE(walk->Prepare(waiter.GetHwnd()));
    ASSERT_TRUE(Prepared(1));
    ASSERT_TRUE(hop->Prepare(waiter.GetHwnd()));
    ASSERT_TRUE(Prepared(2));
    EXPECT_NE(walk->GetCachePath(), hop->GetCachePath());
    GfxBuffer cache;
    ASSERT_TRUE(cache.Open(walk->GetCachePath(), true, walk->ContentCrc()));
    EXPECT_EQ(17u, cache.Header().frames);
    ASSERT_TRUE(cache.Open(hop->GetCachePath(), true, hop->ContentCrc()));
    EXPECT_EQ(9u, cache.Header().frames);
    cache.Close();
    // Each is found again without rendering.
    Triangle* drawn = nullptr;
    std::unique_ptr<Scene3D> walkAgain(NewScene("pet/act.drw", 2.0f, &drawn));
    ASSERT_TRUE(walkAgain->Prepare(waiter.GetHwnd()));
    EXPECT_TRUE(walkAgain->IsPrepared());
    EXPECT_EQ(0, drawn->draws.load());
}

TEST_F(Scenes3D, AStoppedRenderGivesTheRendererBackAndLeavesNoCache)
{
    Triangle* triangle = nullptr;
    std::unique_ptr<Scene3D> scene(NewScene("pet/stop.drw", 2.0f, &triangle));
    triangle->gated = true;
    ASSERT_TRUE(scene->Prepare(waiter.GetHwnd()));
    const std::string path = scene->GetCachePath();
    EXPECT_TRUE(scene->IsRendering());
    // The timeline drops the scene while it renders: the thread stops (the gate opens so the
    // frame in progress can end) and the renderer goes back.
    triangle->gated = false;
    scene->Reset();
    EXPECT_FALSE(scene->IsRendering());
    EXPECT_FALSE(f.server->IsRendererLent());
    EXPECT_FALSE(scene->IsPrepared());
    GfxBuffer cache;
    EXPECT_FALSE(cache.Open(path, true, 0));
    // The message the thread left behind changes nothing.
    Pump();
    EXPECT_FALSE(scene->IsPrepared());
    EXPECT_FALSE(f.server->IsRendererLent());
}

TEST_F(Scenes3D, AFailedRenderIsReportedAndNotRenderedOverAndOver)
{
    // Nothing timed: no frame to render.
    auto* scene = dynamic_cast<Scene3D*>(Scene::CreateScene("pet/empty.drw"));
    ASSERT_NE(nullptr, scene);
    scene->Restart();
    scene->SetSize(192.0f, 192.0f);
    GfxClip clip;
    clip.AddScene(0.0f, scene);
    clip.Start();
    EXPECT_EQ(GfxClip::kPreparing, clip.GetState());
    // The failure reaches the timeline, which stops preparing instead of starting the render
    // again and again.
    ASSERT_TRUE(WaitUntil([&] { return clip.GetState() == GfxClip::kWaiting; }, Pump));
    EXPECT_TRUE(felbix_test::KeepsHolding([&] { return !scene->IsRendering() && clip.GetState() == GfxClip::kWaiting; },
                                          std::chrono::milliseconds(300), Pump));
    EXPECT_TRUE(scene->HasFailed());
    EXPECT_FALSE(scene->IsPrepared());
    EXPECT_FALSE(f.server->IsRendererLent());
    EXPECT_FALSE(clip.Play()) << "a timeline with a failed scene never plays";
}

TEST_F(Scenes3D, ASceneThatFindsTheRendererLentWaitsForItInsteadOfStallingItsTimeline)
{
    // Another borrower (the avatar preview, another timeline's scene) holds the renderer.
    Renderer3D* held = f.server->AcquireRenderer();
    ASSERT_NE(nullptr, held);
    std::unique_ptr<Scene3D> scene(NewScene("pet/wait.drw", 1.0f));
    ASSERT_TRUE(scene->Prepare(waiter.GetHwnd()));
    EXPECT_FALSE(scene->IsPrepared());
    EXPECT_TRUE(
        felbix_test::KeepsHolding([&] { return waiter.prepared.empty(); }, std::chrono::milliseconds(300), Pump));
    // Asked again while it waits, it is still at work.
    EXPECT_TRUE(scene->Prepare(waiter.GetHwnd()));
    f.server->ReleaseRenderer();
    ASSERT_TRUE(Prepared(1));
    EXPECT_EQ(std::vector<WPARAM>{1}, waiter.prepared);
    EXPECT_TRUE(scene->IsPrepared());
    EXPECT_FALSE(f.server->IsRendererLent());
}

TEST_F(Scenes3D, FirstFramesGoOnlyToTheObserversOfTheScenesOwnRow)
{
    std::unique_ptr<Scene3D> scene(NewScene("pet/seen.drw", 1.0f));
    ASSERT_TRUE(scene->Prepare(waiter.GetHwnd()));
    ASSERT_TRUE(Prepared(1));
    CallLog rowZero, rowOne;
    RecordingObserver zero(rowZero), one(rowOne);
    f.server->SetRowFrameObserver(0, &zero);
    f.server->SetRowFrameObserver(1, &one);
    std::unique_ptr<Scene3D> again(NewScene("pet/seen.drw", 1.0f));
    again->SetRow(1);
    ASSERT_TRUE(again->Prepare(waiter.GetHwnd()));
    EXPECT_TRUE(rowZero.empty()) << "row 0 watches its own pet only";
    EXPECT_EQ((CallLog{"info  192x192x4 begin", "data 0", "info  192x192x4 end"}), rowOne);
    // A null frame feeds nobody.
    f.server->FeedFrameObservers(again.get(), nullptr, 192, 192, 4);
    EXPECT_EQ(3u, rowOne.size());
    f.server->SetRowFrameObserver(0, nullptr);
    f.server->SetRowFrameObserver(1, nullptr);
}

// The health bar and the shadow on pictures of any size, with guard words around the picture.
TEST(Scene3DDrawing, TheHealthBarIsDrawnInsideThePictureOnly)
{
    struct Case {
        int width, height;
        float ratio;
        bool drawn;
    } cases[] = {
        {192, 192, 1.5f, true}, {192, 192, 0.25f, true}, {192, 192, -1.0f, false},         {192, 192, -3.0f, false},
        {50, 50, 1.0f, false},  {60, 175, 0.5f, true},   {192, 192, std::nanf(""), false},
    };
    const uint32_t guard = 0xDEADBEEFu;
    for (const Case& c : cases) {
        const size_t n = size_t(c.width) * size_t(c.height);
        std::vector<uint32_t> memory(n + 64, guard);
        uint32_t* pixels = memory.data() + 32;
        std::fill(pixels, pixels + n, 0u);
        Scene3D::DrawHealthBar(pixels, c.width, c.height, c.ratio);
        for (size_t i = 0; i < 32; ++i) {
            ASSERT_EQ(guard, memory[i]) << c.width << "x" << c.height;
            ASSERT_EQ(guard, memory[32 + n + i]) << c.width << "x" << c.height;
        }
        size_t changed = 0;
        for (size_t i = 0; i < n; ++i)
            changed += pixels[i] != 0;
        EXPECT_EQ(c.drawn, changed > 0) << c.width << "x" << c.height << " " << c.ratio;
    }
    // A ratio of 1.5 is a full green bar in rows 170 to 177 with its black border.
    std::vector<uint32_t> picture(192 * 192, 0);
    Scene3D::DrawHealthBar(picture.data(), 192, 192, 1.5f);
    const int x0 = (192 - 80) / 2;
    for (int y = 170; y < 178; ++y)
        for (int x = x0; x < x0 + 80; ++x)
            ASSERT_EQ(0xFF00FF00u, picture[y * 192 + x]) << x << "," << y;
    EXPECT_EQ(0xFF000000u, picture[169 * 192 + x0 - 1]);
    EXPECT_EQ(0xFF000000u, picture[178 * 192 + x0 + 80]);
    EXPECT_EQ(0u, picture[179 * 192 + x0]);
    // A quarter: 20 pixels red-green, the rest dark grey.
    Scene3D::DrawHealthBar(picture.data(), 192, 192, 0.25f);
    EXPECT_EQ(0xFFBF3F00u, picture[170 * 192 + x0]);
    EXPECT_EQ(0xFFBF3F00u, picture[170 * 192 + x0 + 19]);
    EXPECT_EQ(0xFF404040u, picture[170 * 192 + x0 + 20]);
}

// The shadow: dots whose share follows the shadow's alphas, behind the pet, its lowest row at its
// fixed row wherever the pet stands (on an empty picture too), drawn again on the same picture
// without moving, cut to the picture.
TEST(Scene3DDrawing, TheShadowLiesOnItsRowAndInsideThePicture)
{
    const int w = 64, h = 64, sw = 32, sh = 8;
    std::vector<uint8_t> alphas(size_t(sw) * sh, 0);
    for (int x = 0; x < sw; ++x)
        alphas[size_t(sh / 2) * sw + x] = x < sw / 2 ? 255 : 30;  // one row: dense left, sparse right
    auto dotsIn = [&](const std::vector<uint32_t>& picture, int y0, int y1) {
        int dots = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = 0; x < w; ++x)
                dots += picture[size_t(y) * w + x] == Scene3D::kShadowDot;
        return dots;
    };
    struct Case {
        const char* what;
        int feet;     // the pet's lowest row, -1 for none
        int dotsRow;  // where the shadow's dots must be
    } cases[] = {
        {"feet high up", 40, Scene3D::kShadowRow + sh / 2},
        {"feet low down", 5, Scene3D::kShadowRow + sh / 2},
        {"an empty picture", -1, Scene3D::kShadowRow + sh / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> picture(size_t(w) * h, 0);
        if (c.feet >= 0)
            for (int y = c.feet; y < c.feet + 10; ++y)
                picture[size_t(y) * w + w / 2] = 0x80102030u;  // a thin pet down the middle
        Scene3D::DrawShadow(picture.data(), w, h, alphas.data(), sw, sh);
        const int dots = dotsIn(picture, c.dotsRow, c.dotsRow + 1);
        EXPECT_EQ(dotsIn(picture, 0, h), dots) << "dots only on the shadow's one row";
        // Full alpha gives a dot at every pixel of the left half; 30 gives a few on the right.
        int left = 0, right = 0;
        for (int x = 0; x < w; ++x) {
            const bool dot = picture[size_t(c.dotsRow) * w + x] == Scene3D::kShadowDot;
            (x < w / 2 ? left : right) += dot;
        }
        EXPECT_GE(left, sw / 2 - 1);
        EXPECT_GT(right, 0);
        EXPECT_LT(right, sw / 4);
        // No pixel with some alpha but not all: the shadow looks the same where nothing blends.
        for (uint32_t pixel : picture)
            EXPECT_TRUE(pixel == 0 || pixel == Scene3D::kShadowDot || pixel == 0x80102030u);
        // The same frame shadowed again keeps its shadow where it is.
        const std::vector<uint32_t> once = picture;
        Scene3D::DrawShadow(picture.data(), w, h, alphas.data(), sw, sh);
        EXPECT_EQ(picture, once);
    }

    // A shadow larger than the picture is cut to it.
    const uint32_t guard = 0xDEADBEEFu;
    std::vector<uint8_t> big(300 * 40, 200);
    std::vector<uint32_t> memory(20 * 20 + 64, guard);
    std::fill(memory.begin() + 32, memory.begin() + 32 + 400, 0u);
    memory[32 + 19 * 20 + 10] = 0xFF102030u;  // the pet's top pixel
    Scene3D::DrawShadow(memory.data() + 32, 20, 20, big.data(), 300, 40);
    for (size_t i = 0; i < 32; ++i) {
        ASSERT_EQ(guard, memory[i]);
        ASSERT_EQ(guard, memory[32 + 400 + i]);
    }
    EXPECT_EQ(Scene3D::kShadowDot, memory[32 + 19 * 20 + 1]);
    EXPECT_EQ(0xFF102030u, memory[32 + 19 * 20 + 10]) << "the pet stays in front";
}

}  // namespace

// Frames depend on what the scene's description does not hold: the settings they are rendered
// with and the archives the models come from. A change to either gives caches another identity,
// so frames made before a data update are rendered again, not shown.
TEST(RenderIdentity, FollowsTheSettingsAndTheDataArchives)
{
    TempFolder folder;
    folder.WriteFile("a.zip", "first");
    folder.WriteFile("notes.txt", "not an archive");
    SceneSettings settings;
    const uint32_t first = GfxServer::RenderIdentityOf(settings, folder.Path());
    EXPECT_EQ(GfxServer::RenderIdentityOf(settings, folder.Path()), first) << "the same inputs, the same identity";

    SceneSettings moved = settings;
    moved.view[13] += 1.0f;  // the camera moved
    EXPECT_NE(GfxServer::RenderIdentityOf(moved, folder.Path()), first);
    SceneSettings lit = settings;
    lit.lights.push_back(SceneLight{});
    EXPECT_NE(GfxServer::RenderIdentityOf(lit, folder.Path()), first);

    folder.WriteFile("notes.txt", "other text");
    EXPECT_EQ(GfxServer::RenderIdentityOf(settings, folder.Path()), first) << "only archives count";
    folder.WriteFile("a.zip", "an updated archive");
    const uint32_t updated = GfxServer::RenderIdentityOf(settings, folder.Path());
    EXPECT_NE(updated, first);
    folder.WriteFile("b.zip", "x");
    EXPECT_NE(GfxServer::RenderIdentityOf(settings, folder.Path()), updated);
}

TEST_F(Scenes3D, TheCacheCarriesTheServersRenderIdentity)
{
    std::unique_ptr<Scene3D> scene(NewScene());
    const uint32_t crc = scene->ContentCrc();
    ArchiveCRC32 plain;
    plain.Open(nullptr, false, 0);
    scene->Serialize(plain);
    EXPECT_NE(plain.GetCRC(), crc) << "the description alone does not name the cache";
    EXPECT_NE(f.server->RenderIdentity(), 0u);
}
