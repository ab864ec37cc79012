/*
 * Runs GfxServer with real windows and the renderer DLL and checks how rows of viewers, clips and
 * scenes work together. PlayClip gives a ready clip to a row, Update plugs the scenes that are due
 * into the row's viewers and advances the plugged ones, and the fixture's log shows the order of
 * the calls. The tests own the clips they play in rows, while the global clip belongs to the
 * server. Such clips are declared after the fixture, so they are destroyed while the log their
 * scenes write to still exists. Most tests clear that log just before the step they examine.
 */
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "testing/gtest.h"

#include "foundation/data/ResourceMgr.h"
#include "foundation/sys/SysLibCache.h"
#include "gfx/draw/Animator.h"
#include "gfx/draw/DrawObj.h"
#include "gfx/server/Model2D.h"
#include "gfx/server/Scene2D.h"
#include "gfx/server/Scene3D.h"
#include "gfx/server/GfxObjCreator.h"
#include "gfx/server/GfxResourceLoader.h"
#include "gfx/models/ModelCal.h"
#include "gfx/models/ModelImg.h"
#include "gfx/models/ModelN2.h"
#include "gfx/server/SceneViewerUI.h"
#include "gfx/server/tests/GfxServerFixture.h"
#include "outside/felbix3d/Renderer3D.h"

namespace {

// The server titles its windows with row and kind, such as "1 2" for row 1 and kind 2, or "-1 1"
// for a global viewer. The buffer holds 63 characters and the terminating zero, which is ample for
// these.
std::string Title(const SceneViewerBase* viewer)
{
    char text[64] = {};
    GetWindowTextA(viewer->GetHwnd(), text, sizeof(text));
    return text;
}

// The slot calls FELBIX.dll logged for the renderer it made last.
std::string RendererCalls()
{
    // The calling convention must match that of the DLL's export, because the address is called
    // through this type.
    typedef int(WINAPI * CallLogFn)(char* buffer, int size);
    FARPROC proc = GetDllProc("FELBIX.dll", "TestCallLog");
    // A missing export gives a readable text instead of a call through null, and a failing check
    // then prints it.
    if (!proc)
        return "(no call log)";
    char text[4096] = {};
    ProcAs<CallLogFn>(proc)(text, sizeof(text));
    return text;
}

}  // namespace

TEST(GfxServer, InitBuildsTheRowsAndTheGlobalViewers)
{
    // Made by Init, or deferred by the program until its first window has shown: the same windows.
    for (const bool deferred : {false, true}) {
        // Names the pass in every failure message, as both passes run the same checks.
        SCOPED_TRACE(deferred ? "deferred" : "at once");
        GfxServerFixture f;
        // Deferring has to be asked for before Init, which otherwise makes the windows itself.
        if (deferred)
            f.server->DeferWindows();
        ASSERT_TRUE(f.server->Init());
        EXPECT_EQ(GfxServer::Instance(), f.server.get());
        EXPECT_EQ(f.log.front(), "Vantro.Initialize program");
        if (deferred) {
            // Nothing until the program asks, then the same windows, once.
            EXPECT_EQ(f.server->GetRowCount(), 0);
            EXPECT_TRUE(f.server->GetGlobalViewers().empty());
            f.server->MakeDeferredWindows();
            // The second call must add nothing, or the row and viewer counts checked below would
            // no longer hold.
            f.server->MakeDeferredWindows();
        }

        ASSERT_EQ(f.server->GetRowCount(), 4);
        // The place in a row is not the kind: index 0 holds kind 2, index 1 kind 1, index 2 kind 3
        // and index 3 kind 4. The Entry(row, index) calls of the later tests rely on this order,
        // so a kind 1 scene in row 0 is looked up as Entry(0, 1).
        const int kinds[] = {2, 1, 3, 4};
        for (int row = 0; row < 4; ++row) {
            const GfxServer::PetRow* r = f.server->GetRow(row);
            EXPECT_EQ(r->id, row);
            EXPECT_EQ(r->clip, nullptr);
            ASSERT_EQ(r->viewers.size(), 4u);
            for (int i = 0; i < 4; ++i) {
                const GfxServer::ViewerEntry& e = r->viewers[i];
                SCOPED_TRACE("row " + std::to_string(row) + " viewer " + std::to_string(i));
                EXPECT_EQ(e.kind, kinds[i]);
                EXPECT_EQ(e.row, row);
                ASSERT_TRUE(IsWindow(e.viewer->GetHwnd()));
                EXPECT_FALSE(e.viewer->IsVisible());
                EXPECT_EQ(Title(e.viewer), std::to_string(row) + " " + std::to_string(kinds[i]));
                EXPECT_EQ(dynamic_cast<SceneViewerUI*>(e.viewer) != nullptr, kinds[i] == 3);
                // The settings' size and a position in the middle half of the work area.
                EXPECT_EQ(e.viewer->GetWidth(), 160);
                EXPECT_EQ(e.viewer->GetHeight(), 120);
                EXPECT_EQ(e.x, e.viewer->GetX());
                // For a work area 1920 wide, x runs from 480 up to 1439.
                EXPECT_GE(e.x, f.server->GetConfig().workWidth / 4);
                EXPECT_LT(e.x, f.server->GetConfig().workWidth * 3 / 4);
                // Popup windows without a frame.
                EXPECT_EQ(GetWindowLongA(e.viewer->GetHwnd(), GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
            }
            // Only row 1's main pet window recognises gestures.
            EXPECT_EQ(r->viewers[0].viewer->GesturesEnabled(), row == 1);
        }

        const auto& global = f.server->GetGlobalViewers();
        ASSERT_EQ(global.size(), 3u);
        for (const auto& e : global) {
            EXPECT_EQ(e.kind, 1);
            // Row -1 marks a viewer that belongs to no row.
            EXPECT_EQ(e.row, -1);
            EXPECT_EQ(Title(e.viewer), "-1 1");
        }
        ASSERT_NE(f.server->GetGlobalClip(), nullptr);
        EXPECT_EQ(f.server->GetGlobalClip()->GetState(), GfxClip::kReady);

        const SceneSettings& config = f.server->GetConfig();
        EXPECT_EQ(config.fps, 12);
        ASSERT_EQ(config.lights.size(), 1u);
        EXPECT_FLOAT_EQ(config.lights[0].power, 2.0f);
        EXPECT_GT(config.workWidth, 0);
        EXPECT_TRUE(f.server->ArePetsVisible());
        EXPECT_NE(f.server->AcquireRenderer(), nullptr);
        // Given back before the fixture shuts the server down, because a renderer still on loan is
        // not destroyed then.
        f.server->ReleaseRenderer();
    }
}

TEST(GfxServer, InitFailsCleanlyWithoutTheSceneConfiguration)
{
    // Passing null leaves "config.txt" out of the archive, so Init finds no scene settings.
    GfxServerFixture f(nullptr);
    EXPECT_FALSE(f.server->Init());
    EXPECT_EQ(f.server->GetRowCount(), 0);
    EXPECT_EQ(f.server->AcquireRenderer(), nullptr);
}

TEST(GfxServer, InitFailsWhenTheHtmlRendererDoesNotStart)
{
    GfxServerFixture f;
    // Must be set before Init. It makes Initialize report failure and also keeps the real DLL from
    // being started.
    f.vantro.starts = false;
    EXPECT_FALSE(f.server->Init());
    EXPECT_EQ(f.server->GetRowCount(), 0);
    // Nothing was started, so nothing is stopped.
    f.server->Shutdown();
    // The recording host logs each stop request, so a count of zero means the server did not call
    // Uninitialize at all. The fixture's destructor calls Shutdown once more afterwards, so a
    // repeated call has to be harmless.
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "Vantro.Uninitialize"), 0);
}

TEST(GfxServer, ShutdownDestroysTheRendererAndTheWindows)
{
    GfxServerFixture f;
    ASSERT_TRUE(f.server->Init());
    // The handle is copied first, because Shutdown empties the viewer list it is read from.
    HWND main = f.Entry(0, 0).viewer->GetHwnd();
    ASSERT_TRUE(f.server->Shutdown());
    EXPECT_FALSE(IsWindow(main));
    // The row itself survives Shutdown; only its viewers are gone.
    EXPECT_TRUE(f.server->GetRow(0)->viewers.empty());
    EXPECT_TRUE(f.server->GetGlobalViewers().empty());
    EXPECT_EQ(f.server->AcquireRenderer(), nullptr);  // forgotten
    // The HTML renderer is stopped after everything else that writes to the log.
    EXPECT_EQ(f.log.back(), "Vantro.Uninitialize");
}

TEST(GfxServer, ShutdownLeavesALentRendererAlive)
{
    GfxServerFixture f;
    ASSERT_TRUE(f.server->Init());
    Renderer3D* borrowed = f.server->AcquireRenderer();
    ASSERT_NE(borrowed, nullptr);
    EXPECT_EQ(f.server->AcquireRenderer(), nullptr);  // one borrower at a time
    ASSERT_TRUE(f.server->Shutdown());
    // Shutdown ends the loan on the server's side without destroying the renderer, which from here
    // on is the borrower's alone.
    EXPECT_FALSE(f.server->IsRendererLent());
    // The borrower still renders with it.
    borrowed->Begin();
    borrowed->End();
    const std::string calls = RendererCalls();
    // The DLL's own log shows the two calls next to each other, so they did reach a living
    // renderer.
    EXPECT_NE(calls.find("Begin End"), std::string::npos) << calls;
    typedef void(WINAPI * DestroyFn)(Renderer3D*);
    // The server has let go of this renderer, so the test must destroy it through the DLL that
    // made it.
    ProcAs<DestroyFn>(GetDllProc("FELBIX.dll", "Destroy"))(borrowed);
}

TEST(GfxServer, CreatorAndLoaderKnowOnlyWhatExists)
{
    GfxServerFixture f;
    ASSERT_TRUE(f.server->Init());
    struct Case {
        const char* name;
        bool isServer;
        bool isClip;
        bool isScene2D;
        bool isScene3D;
    };
    // Only the server's name is matched without regard to case. "gfxserver" finds the server, but
    // "gfxclip" and "scene2d" make nothing.
    const Case cases[] = {
        {"GfxServer", true, false, false, false}, {"gfxserver", true, false, false, false},
        {"GFXSERVER", true, false, false, false}, {"GfxClip", false, true, false, false},
        {"gfxclip", false, false, false, false},  {"Scene2D", false, false, true, false},
        {"scene2d", false, false, false, false},  {"Scene3D", false, false, false, true},
        {"scene3d", false, false, false, false},  {"", false, false, false, false},
    };
    for (const Case& c : cases) {
        ObjBase* made = f.script.CreateObj(c.name);
        EXPECT_EQ(made == f.server.get(), c.isServer) << c.name;
        EXPECT_EQ(dynamic_cast<GfxClip*>(made) != nullptr, c.isClip) << c.name;
        EXPECT_EQ(dynamic_cast<Scene2D*>(made) != nullptr, c.isScene2D) << c.name;
        EXPECT_EQ(dynamic_cast<Scene3D*>(made) != nullptr, c.isScene3D) << c.name;
        if (auto* scene = dynamic_cast<Scene*>(made)) {
            EXPECT_EQ(scene->GetKind(), 0) << "a scene made by name is never plugged";
        }
        // Clips and scenes are new objects that the caller must delete. The server's name returns
        // the fixture's existing server, and deleting that here would destroy it a second time
        // later.
        if (c.isClip || c.isScene2D || c.isScene3D) {
            delete made;
        } else if (!c.isServer) {
            EXPECT_EQ(made, nullptr) << c.name;
        }
    }
    GfxServer::GfxObjCreator creator;
    EXPECT_EQ(creator.GetMethodAddress("CreateObject"), nullptr);
    EXPECT_EQ(creator.GetMethodAddress(""), nullptr);

    // The ending must match in exact case and needs its dot: "clip.SWF" and a bare "swf" make
    // nothing, while "clip.swf" below makes a Model2D.
    GfxServer::GfxResourceLoader loader;
    for (const char* name : {"face.PNG", "pet.CFG", "box.Smf", "clip.SWF", "swf", "noext", "", "pet.cmf"})
        EXPECT_EQ(loader.Create(name), nullptr) << name;
    struct Kind {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        bool (*is)(Resource*);
    };
    const Kind kinds[] = {
        {"clip.swf", [](Resource* r) { return dynamic_cast<Model2D*>(r) != nullptr; }},
        {"effects\\boom.swf", [](Resource* r) { return dynamic_cast<Model2D*>(r) != nullptr; }},
        {"a.b.cfg", [](Resource* r) { return dynamic_cast<ModelCal*>(r) != nullptr; }},
        {"box.smf", [](Resource* r) { return dynamic_cast<ModelN2*>(r) != nullptr; }},
        {"images/face.png", [](Resource* r) { return dynamic_cast<ModelImg*>(r) != nullptr; }},
    };
    for (const Kind& kind : kinds) {
        Resource* made = loader.Create(kind.name);
        // A null result fails the check without crashing, since dynamic_cast of a null pointer
        // gives null.
        EXPECT_TRUE(kind.is(made)) << kind.name;
        delete made;
    }
}

TEST(GfxServer, ASecondSceneOfTheSameKindUnplugsTheFirst)
{
    GfxServerFixture f;
    ASSERT_TRUE(f.server->Init());
    auto* a = new FakeScene(f.log, "A", 1);
    auto* b = new FakeScene(f.log, "B", 1);
    // Both scenes are due at once and have the same kind, so they compete for a single viewer.
    std::unique_ptr<GfxClip> clip(GfxServerFixture::Clip({{0.0f, a}, {0.0f, b}}));
    ASSERT_TRUE(f.server->PlayClip(clip.get(), 0));
    EXPECT_EQ(clip->GetState(), GfxClip::kPlaying);
    EXPECT_EQ(clip->GetRow(), 0);
    f.log.clear();
    f.server->Update();
    // Both are plugged in one Update, in key order, and the second pushes out the first. No
    // "Update" line appears: a scene is not advanced in the pass that plugs it.
    const CallLog expected = {"A.Attach", "A.OnUnplug", "B.Attach"};
    EXPECT_EQ(f.log, expected);
    EXPECT_EQ(f.Entry(0, 1).scene, b);
    EXPECT_EQ(clip->PendingCount(), 0);
    EXPECT_TRUE(f.Entry(0, 1).viewer->CanDragLeft());  // a 2D scene may be dragged
}

TEST(GfxServer, TimelinePlugsOnlyTheScenesWhoseTimeHasCome)
{
    GfxServerFixture f;
    ASSERT_TRUE(f.server->Init());
    auto* early = new FakeScene(f.log, "early", 1);
    auto* middle = new FakeScene(f.log, "middle", 4);
    auto* late = new FakeScene(f.log, "late", 2);
    // The keys are passed out of time order on purpose; the clip sorts them as they are added.
    std::unique_ptr<GfxClip> clip(GfxServerFixture::Clip({{2.0f, late}, {0.0f, early}, {1.0f, middle}}));
    ASSERT_TRUE(f.server->PlayClip(clip.get(), 2));
    f.log.clear();
    // Evaluate is given the time directly, so the result does not depend on the clock. At 1.5 the
    // keys at 0 and 1 are due and the one at 2 stays pending.
    clip->Evaluate(1.5f);
    const CallLog expected = {"early.Attach", "middle.Attach"};
    EXPECT_EQ(f.log, expected);
    ASSERT_EQ(clip->PendingCount(), 1);
    EXPECT_EQ(clip->GetPending()[0].scene, late);
    EXPECT_EQ(f.Entry(2, 1).scene, early);
    EXPECT_EQ(f.Entry(2, 3).scene, middle);
}

TEST(GfxServer, EvaluationBetweenKeysPlugsEachSceneOnceWhenItsTimeComes)
{
    GfxServerFixture f;
    ASSERT_TRUE(f.server->Init());
    auto* first = new FakeScene(f.log, "first", 1);
    auto* second = new FakeScene(f.log, "second", 4);
    auto* third = new FakeScene(f.log, "third", 1);
    std::unique_ptr<GfxClip> clip(GfxServerFixture::Clip({{1.0f, second}, {0.5f, first}, {2.0f, third}}));
    ASSERT_TRUE(f.server->PlayClip(clip.get(), 0));
    // A key is due at exactly its own time: 0.49 leaves three keys pending, 0.5 plugs "first". At
    // 9 nothing is pending any more, so nothing is plugged again.
    const struct {
        float t;
        int pending;
        const char* plugged;  // what this evaluation attached, in order
        Scene* in2D;
    } steps[] = {
        {0.0f, 3, "", nullptr}, {0.49f, 3, "", nullptr},   {0.5f, 2, "first", first},
        {0.75f, 2, "", first},  {0.999f, 2, "", first},    {1.0f, 1, "second", first},
        {1.5f, 1, "", first},   {2.0f, 0, "third", third}, {9.0f, 0, "", third},
    };
    size_t firstUnplugged = 0;
    for (const auto& step : steps) {
        f.log.clear();
        clip->Evaluate(step.t);
        // Summed over the steps, because the log is cleared before each one.
        firstUnplugged += f.Count("first.OnUnplug");
        std::string plugged;
        // Keeps the lines ending in the 7 characters ".Attach" and cuts that ending off:
        // "second.Attach" has 13 characters and leaves "second". The size test keeps the start
        // position of the comparison from wrapping below zero.
        for (const std::string& line : f.log)
            if (line.size() > 7 && line.compare(line.size() - 7, 7, ".Attach") == 0)
                plugged += (plugged.empty() ? "" : " ") + line.substr(0, line.size() - 7);
        EXPECT_EQ(plugged, step.plugged) << step.t;
        EXPECT_EQ(clip->PendingCount(), step.pending) << step.t;
        // "second" has kind 4 and goes to another viewer, so at 1.0 this one still holds "first".
        EXPECT_EQ(f.Entry(0, 1).scene, step.in2D) << step.t;
    }
    EXPECT_EQ(f.Entry(0, 3).scene, second);
    // A later scene of the same kind replaced the first.
    EXPECT_EQ(firstUnplugged, 1u);
}

TEST(GfxServer, AFinishedTimelineLeavesItsRowIdle)
{
    GfxServerFixture f;
    ASSERT_TRUE(f.server->Init());
    // With one frame, the scene's first update returns 2 and its second returns 0. The three
    // server updates below therefore plug it, advance it and end it.
    auto* once = new FakeScene(f.log, "once", 2, 1);
    std::unique_ptr<GfxClip> clip(GfxServerFixture::Clip({{0.0f, once}}));
    ASSERT_TRUE(f.server->PlayClip(clip.get(), 1));
    f.server->Update();  // plugged
    f.server->Update();  // one frame
    EXPECT_EQ(clip->GetState(), GfxClip::kPlaying);
    f.server->Update();  // over
    EXPECT_EQ(clip->GetState(), GfxClip::kFinished);
    EXPECT_EQ(f.server->GetRow(1)->clip, nullptr);
    EXPECT_EQ(f.Entry(1, 0).scene, nullptr);
    EXPECT_EQ(f.Count("once.OnUnplug"), 1u);

    // The next timeline finds nothing to stop; the finished one is left alone.
    std::unique_ptr<GfxClip> next(GfxServerFixture::Clip({{0.0f, new FakeScene(f.log, "next", 1)}}));
    f.log.clear();
    ASSERT_TRUE(f.server->PlayClip(next.get(), 1));
    // An empty log shows two things: the old scene is not unplugged again, and the new one is not
    // attached until the next Update.
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(clip->GetState(), GfxClip::kFinished);
}

TEST(GfxServer, PlayClipHidesAShownBubble)
{
    GfxServerFixture f;
    ASSERT_TRUE(f.server->Init());
    auto* bubble = new FakeScene(f.log, "bubble", 3);
    std::unique_ptr<GfxClip> first(GfxServerFixture::Clip({{0.0f, bubble}}));
    ASSERT_TRUE(f.server->PlayClip(first.get(), 0));
    f.server->Update();
    ASSERT_EQ(f.Entry(0, 2).scene, bubble);
    EXPECT_TRUE(f.Entry(0, 2).followsMain);
    SceneViewerBase* bubbleViewer = f.Entry(0, 2).viewer;
    // Shown by hand, so that PlayClip has a visible bubble to hide.
    bubbleViewer->Show(true, false);
    ASSERT_TRUE(bubbleViewer->IsVisible());

    std::unique_ptr<GfxClip> second(GfxServerFixture::Clip({{0.0f, new FakeScene(f.log, "pet", 2)}}));
    ASSERT_TRUE(f.server->PlayClip(second.get(), 0));
    // No Update lies between PlayClip and these checks, so the new clip stops the old one and
    // frees its viewers before it plays its first scene.
    EXPECT_FALSE(bubbleViewer->IsVisible());
    EXPECT_EQ(f.Count("bubble.OnUnplug"), 1u);
    EXPECT_EQ(f.Entry(0, 2).scene, nullptr);
    EXPECT_EQ(first->GetState(), GfxClip::kFinished);
    EXPECT_EQ(f.server->GetRow(0)->clip, second.get());
}

TEST(GfxServer, RefusedTimelinesAndPlugs)
{
    GfxServerFixture f;
    ASSERT_TRUE(f.server->Init());
    std::unique_ptr<GfxClip> clip(GfxServerFixture::Clip({{0.0f, new FakeScene(f.log, "s", 1)}}));
    // Rows run from 0 to 3, so -1 and 4 are the nearest values outside.
    EXPECT_FALSE(f.server->PlayClip(clip.get(), -1));
    EXPECT_FALSE(f.server->PlayClip(clip.get(), 4));
    EXPECT_FALSE(f.server->PlayClip(nullptr, 0));
    // A clip that is not ready is refused as well, and keeps its state.
    clip->SetState(GfxClip::kPreparing);
    EXPECT_FALSE(f.server->PlayClip(clip.get(), 0));
    EXPECT_EQ(clip->GetState(), GfxClip::kPreparing);

    // A scene on the stack that belongs to no clip, so nothing but this test ends its life.
    FakeScene loose(f.log, "loose", 1);
    EXPECT_FALSE(f.server->PlugScene(&loose, 1, 0));  // the row plays nothing
    clip->SetState(GfxClip::kReady);
    ASSERT_TRUE(f.server->PlayClip(clip.get(), 0));
    EXPECT_FALSE(f.server->PlugScene(&loose, 7, 0));  // no viewer of that kind
    EXPECT_FALSE(f.server->PlugScene(&loose, 1, 9));
    // PlugScene takes the kind and then the row, whereas UnplugEntry takes the row and then the
    // index within it.
    EXPECT_TRUE(f.server->PlugScene(&loose, 1, 0));
    // Needed before the test ends: the loose scene is destroyed ahead of the fixture, and the
    // server must not still point to it. The two calls that follow are out of range and are
    // ignored.
    f.server->UnplugEntry(0, 1);
    f.server->UnplugEntry(0, 99);
    f.server->UnplugEntry(-1, 0);
    EXPECT_EQ(f.Entry(0, 1).scene, nullptr);
}

TEST(GfxServer, StopRowHidesEveryViewerAndEndsTheTimeline)
{
    GfxServerFixture f;
    ASSERT_TRUE(f.server->Init());
    auto* pet = new FakeScene(f.log, "pet", 2);
    std::unique_ptr<GfxClip> clip(GfxServerFixture::Clip({{0.0f, pet}, {0.0f, new FakeScene(f.log, "fx", 4)}}));
    ASSERT_TRUE(f.server->PlayClip(clip.get(), 3));
    f.server->Update();
    for (const auto& e : f.server->GetRow(3)->viewers)
        e.viewer->Show(true, false);
    // The main viewer at index 0 stays visible, which is the difference from StopRow below.
    f.server->HideRowExtras(3);
    EXPECT_TRUE(f.Entry(3, 0).viewer->IsVisible());
    EXPECT_FALSE(f.Entry(3, 3).viewer->IsVisible());

    f.server->StopRow(3);
    for (const auto& e : f.server->GetRow(3)->viewers) {
        EXPECT_FALSE(e.viewer->IsVisible());
        EXPECT_EQ(e.scene, nullptr);
    }
    EXPECT_EQ(f.Count("pet.OnUnplug"), 1u);
    EXPECT_EQ(f.Count("fx.OnUnplug"), 1u);
    // The clip is marked finished and detached from its row but not deleted; the test still owns
    // it.
    EXPECT_EQ(clip->GetState(), GfxClip::kFinished);
    EXPECT_EQ(f.server->GetRow(3)->clip, nullptr);
}

TEST(GfxServer, AForgottenTimelinesScenesAreNeverUpdatedAgain)
{
    GfxServerFixture f;
    ASSERT_TRUE(f.server->Init());
    std::unique_ptr<GfxClip> old(GfxServerFixture::Clip({{0.0f, new FakeScene(f.log, "old", 1)}}));
    ASSERT_TRUE(f.server->PlayClip(old.get(), 0));
    f.server->Update();
    ASSERT_NE(f.Entry(0, 1).scene, nullptr);
    // Has to come before the clip is deleted, because the row and its viewer still refer to the
    // clip and its scene until then.
    EXPECT_EQ(f.server->ForgetClip(old.get()), 4);
    EXPECT_EQ(f.server->GetRow(0)->clip, nullptr);
    // The behaviour side may now delete the timeline and play another at once.
    old.reset();
    // The new scene has kind 2 and goes to a different viewer than the old one. It therefore
    // cannot cover up a stale pointer left in the old viewer, which the updates below would
    // follow.
    std::unique_ptr<GfxClip> next(GfxServerFixture::Clip({{0.0f, new FakeScene(f.log, "next", 2)}}));
    ASSERT_TRUE(f.server->PlayClip(next.get(), 0));
    f.log.clear();
    f.server->Update();
    f.server->Update();
    EXPECT_EQ(f.Count("old.Update"), 0u);
    // The first of the two updates only plugs the scene and the second advances it, hence a count
    // of one.
    EXPECT_EQ(f.Count("next.Update"), 1u);
}

TEST(GfxServer, AFrameObserverGetsExactlyOneEndNotice)
{
    GfxServerFixture f;
    ASSERT_TRUE(f.server->Init());
    // A list separate from the fixture's log, so the observer's notices do not mix with the
    // scene's own calls.
    CallLog notices;
    RecordingObserver observer(notices);
    f.server->SetRowFrameObserver(0, &observer);
    EXPECT_TRUE(f.server->HasRowFrameObserver(0));
    EXPECT_FALSE(f.server->HasRowFrameObserver(1));
    std::unique_ptr<GfxClip> clip(GfxServerFixture::Clip({{0.0f, new FakeScene(f.log, "walk", 2, 2)}}));
    ASSERT_TRUE(f.server->PlayClip(clip.get(), 0));
    // One update plugs the scene, two deliver its frames and the fourth ends it. The last two must
    // not repeat the end notice.
    for (int tick = 0; tick < 6; ++tick)
        f.server->Update();
    // FakeScene's size of 64.9 by 32.2 is cut down to whole numbers, and 7 is the frame number it
    // always reports.
    const CallLog expected = {"info walk 64x32x4 begin", "data 7", "data 7", "info walk 64x32x4 end"};
    EXPECT_EQ(notices, expected);
    EXPECT_EQ(clip->GetState(), GfxClip::kFinished);
    // The observer is a local declared after the fixture and is destroyed before it, so it is
    // taken off while it still exists.
    f.server->SetRowFrameObserver(0, nullptr);
    EXPECT_FALSE(f.server->HasRowFrameObserver(0));
}

TEST(GfxServer, GlobalScenesGoStraightToTheirSlot)
{
    GfxServerFixture f;
    ASSERT_TRUE(f.server->Init());
    GfxClip* global = f.server->GetGlobalClip();
    auto* first = new FakeScene(f.log, "first", 1, 1);
    // The slot picks the index in the list of global viewers; the scene's kind does not choose
    // among them, as all three have kind 1.
    first->SetSlot(1);
    global->AddScene(30.0f, first);  // global keys ignore their time
    // There are three global viewers, so 0 to 2 are valid and 3 is the first index refused.
    EXPECT_FALSE(f.server->PlayGlobalClip(3));
    EXPECT_FALSE(f.server->PlayGlobalClip(-1));
    ASSERT_TRUE(f.server->PlayGlobalClip(1));
    f.log.clear();
    f.server->Update();
    EXPECT_EQ(f.server->GetGlobalViewers()[1].scene, first);
    f.server->Update();  // one frame
    f.server->Update();  // over: unplugged and destroyed
    // Unlike a scene in a row's clip, a finished global scene is deleted at once: unplugged,
    // reset, then destroyed. The pointer named first dangles from here on and may only be compared
    // with the log's text.
    const CallLog expected = {"first.Attach",   "first.Update", "first.Update",
                              "first.OnUnplug", "first.Reset",  "first.delete"};
    EXPECT_EQ(f.log, expected);
    EXPECT_EQ(f.server->GetGlobalViewers()[1].scene, nullptr);
    EXPECT_TRUE(global->GetKeys().empty());
}

TEST(GfxServer, ScriptsCreateDrawablesAndAnimatorsByExactName)
{
    GfxServer::GfxObjCreator creator;
    // Names must match exactly: "drawobj" and "DrawObj " with a trailing space make nothing. A row
    // with -1 twice expects no object of either sort.
    const struct {
        const char* name;
        int drawType;  // -1: not a drawable
        int animType;  // -1: not an animator
    } cases[] = {
        {"DrawObj", 0, -1},       {"DrawAvatar", 1, -1},    {"DrawLight", 2, -1},       {"DrawShape", 3, -1},
        {"AnimatorBone", -1, 1},  {"AnimatorPlace", -1, 2}, {"AnimatorSubMesh", -1, 3}, {"AnimatorTransform", -1, 4},
        {"AnimatorFace", -1, -1}, {"drawobj", -1, -1},      {"Animator", -1, -1},       {"DrawObj ", -1, -1},
    };
    for (const auto& c : cases) {
        ObjBase* made = creator.CreateObject(c.name);
        auto* drawable = dynamic_cast<DrawObj*>(made);
        auto* animator = dynamic_cast<Animator*>(made);
        EXPECT_EQ(drawable ? drawable->GetType() : -1, c.drawType) << c.name;
        EXPECT_EQ(animator ? animator->GetType() : -1, c.animType) << c.name;
        // Each object made here belongs to the caller, and deleting null for the unknown names
        // does nothing.
        delete made;
    }
}
