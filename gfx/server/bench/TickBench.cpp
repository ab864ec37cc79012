// Times the graphics server's tick under Wine while four pet rows each play a 3D scene from its
// frame cache (one frame read, the shadow and the layered push per row and tick), and the
// pre-render of that scene through FELBIX.dll on the scene's own thread. Run by scripts/bench;
// prints milliseconds and microseconds of wall and CPU time.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <memory>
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
#include "outside/felbix3d/Renderer3D.h"
#include "testing/TempFolder.h"

namespace {

double NowMicroseconds()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1e6 / static_cast<double>(f.QuadPart);
}

// User and kernel time of this thread, in microseconds.
double CpuMicroseconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0.0;
    auto value = [](const FILETIME& t) { return (double(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 10.0; };
    return value(kernel) + value(user);
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A pet-sized body: a sphere of 1,024 triangles turning over two seconds.
class Ball : public DrawObj {
public:
    Ball()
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
        const float c = std::cos(context.time), s = std::sin(context.time);
        const float world[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 3, 1};
        renderer->SetTransform(world);
        const RenderMaterial material = {{0, 0, 0, 1}, {0.9f, 0.6f, 0.3f, 1}, {0, 0, 0, 1}};
        renderer->SetMaterial(&material);
        renderer->DrawMesh(vertices_.data(), int(vertices_.size() / 3), normals_.data(), faces_.data(),
                           int(faces_.size() / 3), 0);
    }

private:
    std::vector<float> vertices_;
    std::vector<float> normals_;
    std::vector<int> faces_;
};

Scene3D* NewScene()
{
    auto* scene = static_cast<Scene3D*>(Scene::CreateScene("bench/ball.drw"));
    scene->Restart();
    scene->SetSize(192.0f, 192.0f);
    scene->AddDrawObj(new Ball);
    return scene;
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
        GfxServer server(nullptr, 4);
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

        // Four rows playing that scene from its cache, round after round.
        // The first tick of a round plugs the scenes (cache opened, windows sized and shown); the
        // others only play.
        const int rounds = 20;
        double wall = 0.0, cpu = 0.0, plugWall = 0.0, plugCpu = 0.0;
        int ticks = 0;
        for (int round = 0; round < rounds; ++round) {
            std::vector<std::unique_ptr<GfxClip>> clips;
            for (int row = 0; row < 4; ++row) {
                clips.emplace_back(new GfxClip);
                clips.back()->AddScene(0.0f, NewScene());
                clips.back()->SetRow(row);
                clips.back()->Start();
                Pump();
                server.PlayClip(clips.back().get(), row);
            }
            for (int tick = 0; tick < 18; ++tick) {
                const double w0 = NowMicroseconds(), c0 = CpuMicroseconds();
                server.Update();
                if (tick == 0) {
                    plugWall += NowMicroseconds() - w0;
                    plugCpu += CpuMicroseconds() - c0;
                } else {
                    wall += NowMicroseconds() - w0;
                    cpu += CpuMicroseconds() - c0;
                    ++ticks;
                }
                Pump();
            }
            for (int row = 0; row < 4; ++row)
                server.StopRow(row);
        }
        std::printf("%-40s %10.1f us wall %10.1f us CPU  (%d ticks)\n", "tick, four rows plugging 3D",
                    plugWall / rounds, plugCpu / rounds, rounds);
        std::printf("%-40s %10.1f us wall %10.1f us CPU  (%d ticks)\n", "tick, four rows playing 3D", wall / ticks,
                    cpu / ticks, ticks);
        server.Shutdown();
    }
    data.Shutdown();
    return result;
}
