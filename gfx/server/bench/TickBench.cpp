// Times the graphics server's tick under Wine while four pet rows each play a 3D scene from its
// frame cache (one frame read, the shadow and the layered push per row and tick), and the
// pre-render of that scene through FELBIX.dll on the scene's own thread. Run by scripts/bench;
// prints the tick's thread CPU time (median over its ticks) as a figure against a bare
// UpdateLayeredWindow of four windows of the same size, measured between the same rounds.
#include <windows.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/ZipBuilder.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/script/ScriptValInt.h"
#include "foundation/data/SystemValues.h"
#include "foundation/script/ScriptServer.h"
#include "foundation/sys/SysFiles.h"
#include "gfx/draw/Animator.h"
#include "gfx/draw/DrawObj.h"
#include "gfx/server/Scene3D.h"
#include "gfx/server/GfxClip.h"
#include "gfx/server/GfxServer.h"
#include "gfx/server/SceneViewerBase.h"
#include "outside/felbix3d/Renderer3D.h"
#include "testing/BenchClock.h"
#include "testing/BenchFigure.h"
#include "testing/BenchRounds.h"
#include "testing/BenchWords.h"
#include "testing/TempFolder.h"

namespace {

double NowMicroseconds()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1e6 / static_cast<double>(f.QuadPart);
}

// User and kernel time of this thread, in microseconds (Wine's GetThreadTimes counts in
// scheduler ticks, too coarse for one tick of ours).
double CpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A pet-sized body: a sphere of 1,024 triangles turning over two seconds, or standing still (a
// pet holding its pose: every frame the same).
class Ball : public DrawObj {
public:
    explicit Ball(bool turning) : turning_(turning)
    {
        const int slices = 32, stacks = 16;
        for (int j = 0; j <= stacks; ++j) {
            const float v = 3.14159265f * j / stacks;
            for (int i = 0; i <= slices; ++i) {
                const float u = 2.0f * 3.14159265f * i / slices;
                const float n[3] = {std::sin(v) * std::cos(u), std::sin(v) * std::sin(u), std::cos(v)};
                for (float c : n) {
                    normals_.push_back(c);
                    vertices_.push_back(c);
                }
            }
        }
        for (int j = 0; j < stacks; ++j)
            for (int i = 0; i < slices; ++i) {
                const int a = j * (slices + 1) + i, b = a + slices + 1;
                faces_.insert(faces_.end(), {a, b, a + 1, a + 1, b, b + 1});
            }
        AddAnimator(new AnimatorPlace(0.0f, 2.0f));
    }
    void Draw(Renderer3D* renderer, RenderContext& context) override
    {
        const float angle = turning_ ? context.time : 0.5f;
        const float c = std::cos(angle), s = std::sin(angle);
        const float world[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 3, 1};
        renderer->SetTransform(world);
        const RenderMaterial material = {{0, 0, 0, 1}, {0.9f, 0.6f, 0.3f, 1}, {0, 0, 0, 1}};
        renderer->SetMaterial(&material);
        renderer->DrawMesh(vertices_.data(), int(vertices_.size() / 3), normals_.data(), faces_.data(),
                           int(faces_.size() / 3), 0);
    }

private:
    bool turning_;
    std::vector<float> vertices_;
    std::vector<float> normals_;
    std::vector<int> faces_;
};

// The floor of a tick: four layered windows of a row's size, each pushed once per tick with
// UpdateLayeredWindow from a premultiplied DIB section already selected into its memory context,
// which is what showing four pets costs at the least.
class BarePushes {
public:
    BarePushes(int count, int width, int height) : width_(width), height_(height)
    {
        for (int i = 0; i < count; ++i) {
            Window w;
            w.hwnd = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 40 + 200 * i, 600, width,
                                     height, nullptr, nullptr, nullptr, nullptr);
            BITMAPINFO info = {};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = width;
            info.bmiHeader.biHeight = height;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            w.memory = CreateCompatibleDC(nullptr);
            w.bitmap = CreateDIBSection(w.memory, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&w.bits), nullptr, 0);
            w.old = SelectObject(w.memory, w.bitmap);
            // A disc of opaque colour on a transparent ground, as a pet frame has.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const int dx = x - width / 2, dy = y - height / 2;
                    w.bits[size_t(y) * size_t(width) + size_t(x)] =
                        dx * dx + dy * dy < (width / 3) * (width / 3) ? 0xFFE09050u : 0u;
                }
            windows_.push_back(w);
            Push(w);
            ShowWindow(w.hwnd, SW_SHOWNOACTIVATE);
        }
    }
    ~BarePushes()
    {
        for (Window& w : windows_) {
            SelectObject(w.memory, w.old);
            DeleteObject(w.bitmap);
            DeleteDC(w.memory);
            DestroyWindow(w.hwnd);
        }
    }
    void Tick()
    {
        for (Window& w : windows_)
            Push(w);
    }

private:
    struct Window {
        HWND hwnd = nullptr;
        HDC memory = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ old = nullptr;
        uint32_t* bits = nullptr;
    };
    void Push(const Window& w)
    {
        POINT source = {0, 0};
        SIZE size = {width_, height_};
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        UpdateLayeredWindow(w.hwnd, nullptr, nullptr, &size, w.memory, &source, 0, &blend, ULW_ALPHA);
    }
    int width_;
    int height_;
    std::vector<Window> windows_;
};

// The scene's text names its content, and so its frame cache.
Scene3D* NewScene(bool turning = true)
{
    auto* scene = static_cast<Scene3D*>(Scene::CreateScene(turning ? "bench/ball.drw" : "bench/still.drw"));
    scene->Restart();
    scene->SetSize(192.0f, 192.0f);
    scene->AddDrawObj(new Ball(turning));
    return scene;
}

// Ticks of four rows playing the scene once, from its cache; the CPU time of each tick after the
// first (which plugs the scenes) goes to play, the first to plug.
void PlayRound(GfxServer& server, bool turning, std::vector<double>& playCpu, std::vector<double>& playWall,
               std::vector<double>* plugCpu)
{
    std::vector<std::unique_ptr<GfxClip>> clips;
    for (int row = 0; row < 4; ++row) {
        clips.emplace_back(new GfxClip);
        clips.back()->AddScene(0.0f, NewScene(turning));
        clips.back()->SetRow(row);
        clips.back()->Start();
        while (clips.back()->GetState() == GfxClip::kPreparing) {
            WaitMessage();
            Pump();
        }
        server.PlayClip(clips.back().get(), row);
    }
    for (int tick = 0; tick < 18; ++tick) {
        const double w0 = NowMicroseconds(), c0 = CpuMicroseconds();
        server.Update();
        const double c1 = CpuMicroseconds(), w1 = NowMicroseconds();
        if (tick == 0) {
            if (plugCpu)
                plugCpu->push_back(c1 - c0);
        } else {
            playCpu.push_back(c1 - c0);
            playWall.push_back(w1 - w0);
        }
        Pump();
    }
    for (int row = 0; row < 4; ++row)
        server.StopRow(row);
}

// The largest window a row's pet viewer had while playing: it covers only the frame's pixels.
SIZE ShownSize(const GfxServer& server)
{
    SIZE most = {1, 1};
    for (int row = 0; row < 4; ++row)
        if (const GfxServer::PetRow* pets = server.GetRow(row))
            for (const GfxServer::ViewerEntry& entry : pets->viewers)
                if (entry.kind == GfxServer::kKind3D && entry.viewer && entry.viewer->GetHwnd()) {
                    RECT r = {};
                    GetWindowRect(entry.viewer->GetHwnd(), &r);
                    most.cx = std::max(most.cx, r.right - r.left);
                    most.cy = std::max(most.cy, r.bottom - r.top);
                }
    return most;
}

}  // namespace

int main()
{
    TempFolder dir;
    CreateDir(dir.Path() + "data");
    CreateDir(dir.Path() + "app");
    ScriptValInt values;
    FillSystemValues(values, dir.Path() + "app\\", dir.Path(), "user");
    ScriptServer script(nullptr);
    FillSystemValues(script.GetSysValues(), dir.Path() + "app\\", dir.Path(), "user");
    ZipBuilder()
        .Add("config.txt", "[scene]\r\nfps=8\r\nwidth=192\r\nheight=192\r\n[light1]\r\npos=0 -5 5\r\npower=2\r\n",
             ZipBuilder::kDeflated, DataMgrServer::kDefaultArchivePassword)
        .Save(dir.Native("data\\config.zip"));
    DataMgrServer data(&values);
    data.Init();
    int result = 0;
    {
        GfxServer server(nullptr, 4, &data, &script);
        if (!server.Init()) {
            std::printf("the graphics server did not start\n");
            return 1;
        }

        // The pre-render: one scene of 17 frames on its thread (the sleep ratio 0: full speed).
        server.SetPrerenderSleepRatio(0.0f);
        std::unique_ptr<GfxClip> first(new GfxClip);
        first->AddScene(0.0f, NewScene());
        const double r0 = NowMicroseconds();
        first->Start();
        while (first->GetState() == GfxClip::kPreparing) {
            WaitMessage();
            Pump();
        }
        const double rendered = NowMicroseconds() - r0;
        if (first->GetState() != GfxClip::kReady) {
            std::printf("the pre-render failed\n");
            return 1;
        }
        std::printf("%-40s %10.1f ms  (%.1f frames/s)\n", "pre-render 17 frames 192x192", rendered / 1000.0,
                    17.0 / (rendered / 1e6));

        // Four rows playing that scene from its cache, round after round, each round followed by
        // as many ticks of the floor.
        // The first tick of a round plugs the scenes (cache opened, windows sized and shown); the
        // others only play.
        BarePushes floor(4, 192, 192);
        const int rounds = BenchRounds(20);
        std::vector<double> playCpu, playWall, plugCpu, floorCpu, floorWall;
        std::vector<double> stillCpu, stillWall, shownCpu;
        std::unique_ptr<BarePushes> shownFloor;
        SIZE shown = {0, 0};
        for (int round = 0; round < rounds; ++round) {
            PlayRound(server, true, playCpu, playWall, &plugCpu);
            if (!shownFloor) {
                shown = ShownSize(server);
                shownFloor = std::make_unique<BarePushes>(4, int(shown.cx), int(shown.cy));
            }
            PlayRound(server, false, stillCpu, stillWall, nullptr);
            for (int tick = 0; tick < 17; ++tick) {
                const double w0 = NowMicroseconds(), c0 = CpuMicroseconds();
                floor.Tick();
                const double c1 = CpuMicroseconds(), w1 = NowMicroseconds();
                floorCpu.push_back(c1 - c0);
                floorWall.push_back(w1 - w0);
                Pump();
                const double c2 = CpuMicroseconds();
                shownFloor->Tick();
                shownCpu.push_back(CpuMicroseconds() - c2);
                Pump();
            }
        }
        std::printf("%-40s %10.1f us CPU  (median of %d ticks)\n", "tick, four rows plugging 3D", BenchMedian(plugCpu),
                    rounds);
        std::printf("%-40s %10.1f us wall %10.1f us CPU  (median of %d ticks)\n", "tick, four rows playing 3D",
                    BenchMedian(playWall), BenchMedian(playCpu), int(playCpu.size()));
        // The first round inflates the frames from the cache (once, for the four rows); the
        // others play them again.
        std::printf("%-40s %10.1f us wall %10.1f us CPU  (median of %d ticks)\n", "  of which the first play",
                    BenchMedian(std::vector<double>(playWall.begin(), playWall.begin() + 17)),
                    BenchMedian(std::vector<double>(playCpu.begin(), playCpu.begin() + 17)), 17);
        std::printf("%-40s %10.1f us wall %10.1f us CPU  (median of %d ticks)\n",
                    "tick, four rows holding one 3D frame", BenchMedian(stillWall), BenchMedian(stillCpu),
                    int(stillCpu.size()));
        std::printf("%-40s %10.1f us wall %10.1f us CPU  (median of %d ticks)\n", "four bare layered pushes",
                    BenchMedian(floorWall), BenchMedian(floorCpu), int(floorCpu.size()));
        // Wine's own cost of pushing windows of the size the pet windows had (what they cover of the
        // frame): how close the tick comes to the least it can cost.
        std::printf("%-40s %10.1f us CPU  (median of %d ticks)\n",
                    ("four bare layered pushes " + std::to_string(shown.cx) + "x" + std::to_string(shown.cy)).c_str(),
                    BenchMedian(shownCpu), int(shownCpu.size()));
        // The anchor is the floor: what four layered pushes of 192x192 cost in this process and
        // machine, so the ratio says how much the tick adds to showing the frames at all.
        PrintFigure(kFigureGfxTick, BenchMedian(playCpu) / 1000.0, "ms", "four bare UpdateLayeredWindow 192x192",
                    BenchMedian(floorCpu) / 1000.0);
        server.Shutdown();
    }
    data.Shutdown();
    return result;
}
