// The avatar preview: one avatar rendered in real time into its owner's buffer, a frame per frame
// period of the "[scene]" frame rate, through the graphics server's renderer.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "testing/gtest.h"

#include "foundation/sys/SysLibCache.h"
#include "gfx/draw/DrawAvatar.h"
#include "gfx/server/AvatarPreview.h"
#include "gfx/models/tests/CalBytes.h"
#include "gfx/server/tests/GfxServerFixture.h"

using namespace calbytes;

namespace {

uint32_t g_now = 5000;

uint32_t TestClock()
{
    return g_now;
}

// The slot calls FELBIX.dll logged for the renderer it made last.
std::string RendererCalls()
{
    typedef int(WINAPI * CallLogFn)(char* buffer, int size);
    FARPROC proc = GetDllProc("FELBIX.dll", "TestCallLog");
    if (!proc)
        return "(no call log)";
    std::vector<char> text(256 * 1024 + 16);
    ProcAs<CallLogFn>(proc)(text.data(), int(text.size()));
    return text.data();
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

const char kFrame[] = "SetTarget Begin BeginFrame SetTransform SetLight SetTransform SetMaterial DrawMesh EndFrame End";

// A graphics server whose data holds a small character: a skeleton of two bones, a one-triangle
// body and two animations.
struct PreviewFixture {
    GfxServerFixture f{kSceneConfig,
                       GfxServerFixture::ZeroWeights(),
                       {{"pet.cfg", "skeleton=pet.csf\nmesh=body.cmf\nanimation=idle.caf\n"},
                        {"pet.csf", Skeleton({{"root", -1, {0, 0, 0}}, {"tail", 0, {0, 1, 0}}})},
                        {"body.cmf", Mesh({Triangle(0)})},
                        {"idle.caf", Animation(1.0f, {{0, {{0, {0, 0, 0}}, {1, {0, 0, 0}}}}})},
                        {"wave.caf", Animation(2.0f, {{1, {{0, {0, 0, 0}}, {2, {1, 0, 0}}}}})}}};
    DrawAvatar* avatar = nullptr;

    PreviewFixture()
    {
        EXPECT_TRUE(f.server->Init());
        avatar = new DrawAvatar;
        avatar->SetResources(f.data->GetResourceMgr());
        DrawAvatar::ModelMeshInfo body{};
        std::snprintf(body.name, sizeof(body.name), "body.cmf");
        body.colour = 0x3080F0;
        body.useColour = 1;
        avatar->GetMeshInfos().push_back(body);
        EXPECT_TRUE(avatar->LoadModel("pet.cfg"));
    }
};

}  // namespace

TEST(AvatarPreview, DrawsOncePerFramePeriodThroughTheRenderer)
{
    PreviewFixture p;
    AvatarPreview preview(p.f.server.get(), p.avatar, TestClock);
    preview.Setup("wave.caf");
    EXPECT_FLOAT_EQ(preview.GetDuration(), 2.0f);
    EXPECT_EQ(preview.GetWidth(), 160);
    EXPECT_EQ(preview.GetHeight(), 120);
    EXPECT_EQ(preview.RenderIfDue(), 0);  // no buffer yet

    std::vector<uint8_t> pixels(160 * 120 * 4, 0);
    preview.SetTarget(pixels.data());
    const std::string before = RendererCalls();
    EXPECT_EQ(preview.RenderIfDue(), 1);
    EXPECT_EQ(preview.RenderIfDue(), 0);  // the same moment
    g_now += 1000 / 12 - 1;
    EXPECT_EQ(preview.RenderIfDue(), 0);  // not yet a frame period (12 frames a second)
    g_now += 1;
    EXPECT_EQ(preview.RenderIfDue(), 1);
    const std::string calls = RendererCalls();
    EXPECT_EQ(Count(calls, kFrame), Count(before, kFrame) + 2) << calls;
    EXPECT_NEAR(preview.GetTime(), 2.0f / 12.0f, 1e-5f);

    // While a scene holds the renderer the frame is skipped, and the next waits a period.
    Renderer3D* lent = p.f.server->AcquireRenderer();
    ASSERT_NE(lent, nullptr);
    g_now += 1000;
    EXPECT_EQ(preview.RenderIfDue(), 0);
    p.f.server->ReleaseRenderer();
    EXPECT_EQ(preview.RenderIfDue(), 0);
    g_now += 1000 / 12;
    EXPECT_EQ(preview.RenderIfDue(), 1);
    EXPECT_FALSE(p.f.server->IsRendererLent());
}

TEST(AvatarPreview, SeekWrapsAndRotationTurnsAboutZ)
{
    PreviewFixture p;
    AvatarPreview preview(p.f.server.get(), p.avatar, TestClock);
    preview.Setup("wave.caf");
    std::vector<uint8_t> pixels(160 * 120 * 4, 0);
    preview.SetTarget(pixels.data());
    struct Case {
        float seek, at;
    };
    for (const Case& c : {Case{5.0f, 1.0f}, Case{0.5f, 0.5f}, Case{-0.5f, 1.5f}, Case{2.0f, 0.0f}}) {
        preview.Seek(c.seek);
        EXPECT_NEAR(preview.GetTime(), c.at, 1e-5f) << c.seek;
    }
    preview.Seek(1.95f);
    EXPECT_EQ(preview.RenderIfDue(), 1);  // a seek makes a frame due at once
    EXPECT_NEAR(preview.GetTime(), 1.95f + 1.0f / 12.0f - 2.0f, 1e-5f);

    preview.SetRotation(90.0f);
    const float* m = p.avatar->GetTransform().GetMatrix();
    // (1, 0, 0) x M: a quarter turn takes x to y.
    EXPECT_NEAR(m[0], 0.0f, 1e-6f);
    EXPECT_NEAR(m[1], 1.0f, 1e-6f);
    EXPECT_NEAR(m[2], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(preview.GetRotation(), 90.0f);
    preview.SetTarget(pixels.data());
    EXPECT_FLOAT_EQ(preview.GetRotation(), 0.0f);
}

TEST(AvatarPreview, AnAvatarsCurrentActionStartsAgainAfterAReset)
{
    PreviewFixture p;
    EXPECT_TRUE(p.avatar->PlayAction("idle.caf"));
    EXPECT_FALSE(p.avatar->PlayAction("idle.caf"));
    p.avatar->Reset();
    EXPECT_TRUE(p.avatar->PlayAction("idle.caf"));
    EXPECT_TRUE(p.avatar->PlayAction("wave.caf"));  // loaded on request
    p.avatar->Release();
}
