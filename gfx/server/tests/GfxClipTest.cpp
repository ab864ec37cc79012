/*
 * Checks how GfxClip orders, prepares, plays and deletes its scenes, without a graphics server.
 * FakeScene objects write their calls into a shared log, and PreparingScene steers the preparation
 * pass. A clip owns the scenes added to it, so the tests hand over raw pointers and use them only
 * while the clip still holds the scene. The log is declared before the clip because a scene's
 * destructor still writes to it. Preparation runs through a real hidden window, so a posted
 * completion reaches the clip only when PumpMessages dispatches it.
 */
#include <memory>
#include <string>
#include <vector>

#include "testing/WaitFor.h"
#include "testing/gtest.h"

#include "gfx/server/Scene2D.h"
#include "gfx/server/Scene3D.h"
#include "gfx/server/SceneUI.h"
#include "gfx/server/SceneViewer.h"
#include "gfx/server/tests/GfxServerFixture.h"

namespace {

// Keeps the order of the keys, so one comparison checks membership and order together. It reads
// through every key's scene pointer and must not be given keys whose scenes are already deleted.
std::vector<std::string> Names(const std::vector<GfxClip::Key>& keys)
{
    std::vector<std::string> names;
    for (const GfxClip::Key& key : keys)
        names.push_back(key.scene->GetText());
    return names;
}

void PumpMessages()
{
    MSG msg;
    // PeekMessageA returns at once when the queue is empty, so this drains what is there now and
    // never blocks. The null window takes the messages of all windows of this thread.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A scene that needs preparing first, as a 3D scene rendering its frame cache does: Prepare
// answers as told and the scene stays unprepared until the test finishes its work.
class PreparingScene : public FakeScene {
public:
    // The kind is always 2. With accepts and atOnce both true the work is done inside Prepare;
    // with accepts alone it stays running; without accepts Prepare refuses, and atOnce has no
    // effect.
    PreparingScene(CallLog& log, const std::string& name, bool accepts, bool atOnce)
        : FakeScene(log, name, 2), accepts_(accepts), atOnce_(atOnce)
    {
    }
    bool IsPrepared() override { return prepared; }
    bool Prepare(HWND window) override
    {
        // Refused requests are recorded too, so the size of this list is the number of times the
        // clip asked.
        windows.push_back(window);
        if (accepts_ && atOnce_)
            prepared = true;
        return accepts_;
    }
    // Also set directly by the tests, to stand for background work that has finished.
    bool prepared = false;
    std::vector<HWND> windows;

private:
    bool accepts_;
    bool atOnce_;
};

}  // namespace

TEST(GfxClip, KeysStayInTimeOrder)
{
    CallLog log;
    GfxClip clip;
    EXPECT_EQ(clip.GetState(), GfxClip::kWaiting);
    EXPECT_EQ(clip.GetParam(), 100);
    // The times arrive as 2, 1, 1, 0.5. A key goes behind those of equal time, so "one-b" follows
    // "one", while "half" moves to the front.
    clip.AddScene(2.0f, new FakeScene(log, "two", 1));
    clip.AddScene(1.0f, new FakeScene(log, "one", 1));
    clip.AddScene(1.0f, new FakeScene(log, "one-b", 1));
    clip.AddScene(0.5f, new FakeScene(log, "half", 1));
    EXPECT_EQ(Names(clip.GetKeys()), (std::vector<std::string>{"half", "one", "one-b", "two"}));
}

TEST(GfxClip, PlaysOnlyWhenReady)
{
    CallLog log;
    GfxClip clip;
    clip.AddScene(0.0f, new FakeScene(log, "a", 1));
    for (int state : {GfxClip::kWaiting, GfxClip::kPreparing, GfxClip::kPlaying, GfxClip::kFinished}) {
        clip.SetState(state);
        // A refused Play must leave both the state and the pending list as they were.
        EXPECT_FALSE(clip.Play()) << state;
        EXPECT_EQ(clip.GetState(), state);
        EXPECT_EQ(clip.PendingCount(), 0);
    }
    clip.SetState(GfxClip::kReady);
    ASSERT_TRUE(clip.Play());
    EXPECT_EQ(clip.GetState(), GfxClip::kPlaying);
    EXPECT_EQ(clip.PendingCount(), 1);
    // Only the pending entry goes. The key and its scene stay in the clip, which is why Contains
    // still answers true.
    clip.RemovePending(clip.GetKeys()[0].scene);
    EXPECT_EQ(clip.PendingCount(), 0);
    EXPECT_TRUE(clip.Contains(clip.GetKeys()[0].scene));
}

TEST(GfxClip, FindsAndRemovesScenesByKind)
{
    CallLog log;
    GfxClip clip;
    auto* first = new FakeScene(log, "first", 2);
    auto* third = new FakeScene(log, "third", 2);
    clip.AddScene(0.0f, first);
    clip.AddScene(1.0f, new FakeScene(log, "second", 1));
    clip.AddScene(2.0f, third);
    // The second argument picks the end to search from: false gives the earliest scene of the
    // kind, true the latest.
    EXPECT_EQ(clip.FindSceneByKind(2, false), first);
    EXPECT_EQ(clip.FindSceneByKind(2, true), third);
    EXPECT_EQ(clip.FindSceneByKind(3, true), nullptr);

    GfxClip bubbles;
    // b1 and b2 are neighbours on purpose: a removal loop that steps on after erasing b1 would
    // skip b2.
    bubbles.AddScene(0.0f, new FakeScene(log, "b1", 3));
    bubbles.AddScene(1.0f, new FakeScene(log, "b2", 3));
    bubbles.AddScene(2.0f, new FakeScene(log, "kept", 1));
    bubbles.AddScene(3.0f, new FakeScene(log, "b3", 3));
    bubbles.SetState(GfxClip::kReady);
    bubbles.Play();
    log.clear();
    bubbles.RemoveScenesOfKind(3);
    EXPECT_EQ(Names(bubbles.GetKeys()), (std::vector<std::string>{"kept"}));
    // No pending key is left pointing at a deleted scene.
    EXPECT_EQ(Names(bubbles.GetPending()), (std::vector<std::string>{"kept"}));
    // Each scene is reset before it is deleted, and the scenes go in time order.
    EXPECT_EQ(log, (CallLog{"b1.Reset", "b1.delete", "b2.Reset", "b2.delete", "b3.Reset", "b3.delete"}));
}

TEST(GfxClip, FlagsOfAllScenes)
{
    CallLog log;
    GfxClip clip;
    // An empty clip counts as fully flagged.
    EXPECT_TRUE(clip.AllScenesFlagged());
    clip.AddScene(0.0f, new FakeScene(log, "a", 1));
    clip.AddScene(1.0f, new FakeScene(log, "b", 1));
    EXPECT_TRUE(clip.AllScenesFlagged());  // scenes start flagged
    clip.GetKeys()[1].scene->SetFlag(0);
    EXPECT_FALSE(clip.AllScenesFlagged());
    clip.GetKeys()[1].scene->SetFlag(1);
    EXPECT_TRUE(clip.AllScenesFlagged());
    // The timeline's own setter is the skip byte of the frame sequences, not the flag it reads.
    clip.SetScenesFlag(0);
    EXPECT_TRUE(clip.AllScenesFlagged());
    clip.SetScenesFlag(1);
    for (const GfxClip::Key& key : clip.GetKeys()) {
        EXPECT_EQ(key.scene->GetSkipCopies(), 1);
        EXPECT_EQ(key.scene->GetFlag(), 1);
    }
}

TEST(GfxClip, DestructionResetsAndDeletesEveryScene)
{
    CallLog log;
    {
        GfxClip clip;
        // Added in reverse time order, so the expected log shows that destruction follows the
        // times and not the order of adding.
        clip.AddScene(1.0f, new FakeScene(log, "b", 1));
        clip.AddScene(0.0f, new FakeScene(log, "a", 1));
    }
    EXPECT_EQ(log, (CallLog{"a.Reset", "a.delete", "b.Reset", "b.delete"}));
}

TEST(Scene, BaseBehaviour)
{
    Scene scene(2);
    EXPECT_EQ(scene.GetKind(), 2);
    EXPECT_EQ(scene.GetFlag(), 1);
    EXPECT_TRUE(scene.IsPrepared());
    EXPECT_FALSE(scene.Prepare(nullptr));
    EXPECT_EQ(scene.Update(nullptr, 1.0f), 0);
    scene.SetParam(4, 77);
    // Neither 8 nor -1 is a valid index: writing there changes nothing, and reading index 8 gives
    // 0.
    scene.SetParam(8, 5);  // ignored
    scene.SetParam(-1, 5);
    EXPECT_EQ(scene.GetParam(4), 77);
    EXPECT_EQ(scene.GetParam(8), 0);
    scene.Reset();
    EXPECT_EQ(scene.GetParam(4), 0);
    SceneViewer viewer;
    EXPECT_EQ(scene.Attach(&viewer), 1);
    EXPECT_EQ(scene.GetViewer(), &viewer);
    // The viewer is declared after the scene and so is destroyed first; by then OnUnplug has
    // cleared the scene's pointer to it.
    scene.OnUnplug();
    EXPECT_EQ(scene.GetViewer(), nullptr);
    EXPECT_EQ(Scene().GetKind(), 0);
    EXPECT_TRUE(scene.GetCachePath().empty());
    EXPECT_EQ(scene.GetFramePixels(), nullptr);
}

TEST(GfxClip, AddsScenesByTheExtensionOfTheirDescription)
{
    struct Case {
        const char* description;
        int kind;  // 0: no scene
        bool is2D;
    };
    // The text after the last dot decides, in exact case. "two.dots.2d" gives kind 1, "walk.2D"
    // gives nothing, and in "dir.2d\\file" the text after the dot is not a known ending.
    const Case cases[] = {
        {"pets/jump.2d", 1, true},  {"boom.ef", 4, true},  {"say.ui", 3, false},       {"two.dots.2d", 1, true},
        {"walk.2D", 0, false},      {"walk.EF", 0, false}, {"pet.drw", 2, false},      {"pet.DRW", 0, false},
        {"two.dots.drw", 2, false}, {"noext", 0, false},   {"dir.2d\\file", 0, false}, {"", 0, false},
    };
    for (const Case& c : cases) {
        GfxClip clip;
        Scene* scene = clip.AddScene2D(1.0f, c.description);
        if (c.kind == 0) {
            EXPECT_EQ(scene, nullptr) << c.description;
            EXPECT_TRUE(clip.GetKeys().empty()) << c.description;
            // A refused description adds no key, and the checks below would read through the null
            // scene.
            continue;
        }
        ASSERT_NE(scene, nullptr) << c.description;
        EXPECT_EQ(scene->GetKind(), c.kind) << c.description;
        EXPECT_EQ(dynamic_cast<Scene2D*>(scene) != nullptr, c.is2D) << c.description;
        EXPECT_EQ(dynamic_cast<SceneUI*>(scene) != nullptr, c.kind == 3) << c.description;
        EXPECT_EQ(dynamic_cast<Scene3D*>(scene) != nullptr, c.kind == 2) << c.description;
        EXPECT_EQ(scene->GetText(), c.description);
        ASSERT_EQ(clip.GetKeys().size(), 1u);
        EXPECT_EQ(clip.GetKeys()[0].scene, scene);
    }
    EXPECT_EQ(Scene::CreateScene(nullptr), nullptr);

    GfxClip clip;
    // Scenes made from a description are sorted in by time just like those handed over ready-made.
    Scene* late = clip.AddScene2D(2.0f, "late.2d");
    Scene* early = clip.AddScene2D(1.0f, "early.ui");
    ASSERT_EQ(clip.GetKeys().size(), 2u);
    EXPECT_EQ(clip.GetKeys()[0].scene, early);
    EXPECT_EQ(clip.GetKeys()[1].scene, late);
}

TEST(GfxClip, TwoDimensionalScenesArePreparedAtOnceAndTheWindowGoes)
{
    CallLog log;
    GfxClip clip;
    clip.AddScene2D(0.0f, "a.2d");
    clip.AddScene2D(1.0f, "b.ui");
    clip.AddScene2D(2.0f, "c.ef");
    // This scene is the probe: it keeps the window handle passed to Prepare, which the test can
    // examine after Start has returned.
    auto* checked = new PreparingScene(log, "checked", true, true);
    clip.AddScene(3.0f, checked);
    clip.Start();
    // No message has been pumped yet, so the whole pass ran inside Start.
    EXPECT_EQ(clip.GetState(), GfxClip::kReady);
    EXPECT_EQ(clip.GetHwnd(), nullptr);
    // The scene was prepared through the hidden window, which existed then.
    ASSERT_EQ(checked->windows.size(), 1u);
    EXPECT_NE(checked->windows[0], nullptr);
    EXPECT_FALSE(IsWindow(checked->windows[0]));
    EXPECT_TRUE(clip.Play());
}

TEST(GfxClip, PreparationWaitsForTheCompletionMessage)
{
    CallLog log;
    GfxClip clip;
    // Accepts the request but stays unprepared, which keeps the clip in kPreparing and its window
    // alive.
    auto* rendering = new PreparingScene(log, "rendering", true, false);
    auto* second = new PreparingScene(log, "second", true, true);
    clip.AddScene(0.0f, rendering);
    clip.AddScene(1.0f, second);
    clip.Start();
    // The first renders in the background; the pass goes on with the next scene.
    EXPECT_EQ(clip.GetState(), GfxClip::kPreparing);
    EXPECT_TRUE(second->prepared);
    const HWND window = clip.GetHwnd();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_FALSE(clip.Play());

    // Another message changes nothing; the completion message prepares on.
    PostMessageA(window, WM_USER + 1, 0, 0);
    PumpMessages();
    EXPECT_EQ(clip.GetState(), GfxClip::kPreparing);
    // Must be set before the message is dispatched, because the clip becomes ready only when no
    // scene is left unprepared.
    rendering->prepared = true;
    PostMessageA(window, kClipPrepareNextMessage, 0, 0);
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return clip.GetState() == GfxClip::kReady; }, PumpMessages));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(clip.GetHwnd(), nullptr);
    EXPECT_EQ(rendering->windows.size(), 1u);  // a prepared scene is not asked again
}

TEST(GfxClip, ARefusedPreparationWaitsAndStopsThePass)
{
    CallLog log;
    GfxClip clip;
    auto* rendering = new PreparingScene(log, "rendering", true, false);
    // The refusal sits between two other scenes, to show that the earlier one keeps its running
    // work and the later one is not reached.
    auto* refused = new PreparingScene(log, "refused", false, false);
    auto* after = new PreparingScene(log, "after", true, true);
    clip.AddScene(0.0f, rendering);
    clip.AddScene(1.0f, refused);
    clip.AddScene(2.0f, after);
    clip.Start();
    EXPECT_EQ(clip.GetState(), GfxClip::kWaiting);
    EXPECT_TRUE(after->windows.empty());
    // The window outlives the refusal, since a later completion message must still find the clip.
    ASSERT_NE(clip.GetHwnd(), nullptr);
    const HWND window = clip.GetHwnd();

    // Each completion advances the preparation; the refusing scene still refuses.
    rendering->prepared = true;
    PostMessageA(window, kClipPrepareNextMessage, 0, 0);
    // The state is kWaiting before and after, so it cannot tell when the message was handled. The
    // second request to the refusing scene can.
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return refused->windows.size() == 2; }, PumpMessages));
    EXPECT_EQ(clip.GetState(), GfxClip::kWaiting);
    EXPECT_EQ(rendering->windows.size(), 1u);
    EXPECT_TRUE(after->windows.empty());
    EXPECT_TRUE(IsWindow(window));
}

TEST(GfxClip, DestroyingAPreparingTimelineTakesItsWindow)
{
    CallLog log;
    HWND window = nullptr;
    {
        GfxClip clip;
        clip.AddScene(0.0f, new PreparingScene(log, "rendering", true, false));
        clip.Start();
        window = clip.GetHwnd();
        ASSERT_TRUE(IsWindow(window));
        // Posted, not sent, so the clip has not handled it when the scope ends.
        PostMessageA(window, kClipPrepareNextMessage, 0, 0);  // still queued when the timeline goes
    }
    EXPECT_FALSE(IsWindow(window));
    // Nothing of the destroyed clip may be reached by the message that was queued for its window.
    PumpMessages();
    EXPECT_EQ(log, (CallLog{"rendering.Reset", "rendering.delete"}));
}

TEST(GfxClip, DurationIsTheLongestSceneAndAtLeastZero)
{
    GfxClip clip;
    clip.ComputeDuration();
    EXPECT_EQ(clip.GetDuration(), 0.0f);
    // Scenes without timed drawables have the empty range's negative duration.
    clip.AddScene2D(0.0f, "a.2d");
    clip.AddScene2D(1.0f, "b.ui");
    EXPECT_EQ(clip.GetKeys()[0].scene->GetDuration(), -131070.0f);
    // The negative scene duration checked above must not come through: the clip's result does not
    // drop below 0.
    clip.ComputeDuration();
    EXPECT_EQ(clip.GetDuration(), 0.0f);
}
