/*
 * Checks the timeline of GfxClip and the plain Scene below it, mostly with fake scenes that write
 * their resets and deletions to a CallLog. A clip owns the scenes added to it, so the tests never
 * delete one themselves and read the ownership from the log. The log is declared before the clip,
 * because the clip's destructor still writes to it.
 */
#include <memory>
#include <string>
#include <vector>

#include "testing/gtest.h"

#include "gfx/server/SceneViewer.h"
#include "gfx/tests/GfxServerFixture.h"

namespace {

// Reads through each key's scene pointer, so the keys must belong to scenes that are still alive.
std::vector<std::string> Names(const std::vector<GfxClip::Key>& keys)
{
    std::vector<std::string> names;
    for (const GfxClip::Key& key : keys)
        names.push_back(key.scene->GetText());
    return names;
}

}  // namespace

TEST(GfxClip, KeysStayInTimeOrder)
{
    CallLog log;
    GfxClip clip;
    EXPECT_EQ(clip.GetState(), GfxClip::kWaiting);
    EXPECT_EQ(clip.GetParam(), 100);
    clip.AddScene(2.0f, new FakeScene(log, "two", 1));
    clip.AddScene(1.0f, new FakeScene(log, "one", 1));
    // Same time as "one": a new key goes behind those of equal time.
    clip.AddScene(1.0f, new FakeScene(log, "one-b", 1));
    clip.AddScene(0.5f, new FakeScene(log, "half", 1));
    EXPECT_EQ(Names(clip.GetKeys()), (std::vector<std::string>{"half", "one", "one-b", "two"}));
}

TEST(GfxClip, PlaysOnlyWhenReady)
{
    CallLog log;
    GfxClip clip;
    clip.AddScene(0.0f, new FakeScene(log, "a", 1));
    // A refused Play must leave both the state and the pending list as they were.
    for (int state : {GfxClip::kWaiting, GfxClip::kPreparing, GfxClip::kPlaying, GfxClip::kFinished}) {
        clip.SetState(state);
        EXPECT_FALSE(clip.Play()) << state;
        EXPECT_EQ(clip.GetState(), state);
        EXPECT_EQ(clip.PendingCount(), 0);
    }
    clip.SetState(GfxClip::kReady);
    ASSERT_TRUE(clip.Play());
    EXPECT_EQ(clip.GetState(), GfxClip::kPlaying);
    EXPECT_EQ(clip.PendingCount(), 1);
    // Takes the scene off the pending list only; the clip keeps its key, so the scene stays alive
    // for the check after it.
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
    EXPECT_EQ(clip.FindSceneByKind(2, false), first);
    // The flag picks the last match: of the kind 2 scenes at 0.0 and 2.0, false gives the first
    // and true the second.
    EXPECT_EQ(clip.FindSceneByKind(2, true), third);
    EXPECT_EQ(clip.FindSceneByKind(3, true), nullptr);

    // b1 and b2 stand side by side and b3 behind a scene that stays, so the removal must neither
    // skip a neighbour nor stop at a survivor.
    GfxClip bubbles;
    bubbles.AddScene(0.0f, new FakeScene(log, "b1", 3));
    bubbles.AddScene(1.0f, new FakeScene(log, "b2", 3));
    bubbles.AddScene(2.0f, new FakeScene(log, "kept", 1));
    bubbles.AddScene(3.0f, new FakeScene(log, "b3", 3));
    bubbles.SetState(GfxClip::kReady);
    bubbles.Play();
    // Drops what was logged so far, so that the comparison below sees the removal alone.
    log.clear();
    bubbles.RemoveScenesOfKind(3);
    EXPECT_EQ(Names(bubbles.GetKeys()), (std::vector<std::string>{"kept"}));
    // No pending key is left pointing at a deleted scene.
    EXPECT_EQ(Names(bubbles.GetPending()), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(log, (CallLog{"b1.Reset", "b1.delete", "b2.Reset", "b2.delete", "b3.Reset", "b3.delete"}));
}

TEST(GfxClip, FlagsOfAllScenes)
{
    CallLog log;
    GfxClip clip;
    EXPECT_TRUE(clip.AllScenesFlagged());
    clip.AddScene(0.0f, new FakeScene(log, "a", 1));
    clip.AddScene(1.0f, new FakeScene(log, "b", 1));
    EXPECT_TRUE(clip.AllScenesFlagged());  // scenes start flagged
    clip.SetScenesFlag(0);
    EXPECT_FALSE(clip.AllScenesFlagged());
    // One flagged scene is not enough, as "b" is still at 0.
    clip.GetKeys()[0].scene->SetFlag(1);
    EXPECT_FALSE(clip.AllScenesFlagged());
    clip.SetScenesFlag(1);
    EXPECT_TRUE(clip.AllScenesFlagged());
}

TEST(GfxClip, DestructionResetsAndDeletesEveryScene)
{
    CallLog log;
    {
        GfxClip clip;
        clip.AddScene(1.0f, new FakeScene(log, "b", 1));
        clip.AddScene(0.0f, new FakeScene(log, "a", 1));
    }
    // Scenes go in time order, not in the order they were added, and each is reset before it is
    // deleted.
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
    scene.SetParam(8, 5);  // ignored
    scene.SetParam(-1, 5);
    EXPECT_EQ(scene.GetParam(4), 77);
    // The write to 8 was dropped, so it reads as 0 and not 5.
    EXPECT_EQ(scene.GetParam(8), 0);
    scene.Reset();
    EXPECT_EQ(scene.GetParam(4), 0);
    // Declared after the scene and so destroyed first; OnUnplug has cleared the scene's pointer by
    // then.
    SceneViewer viewer;
    EXPECT_EQ(scene.Attach(&viewer), 1);
    EXPECT_EQ(scene.GetViewer(), &viewer);
    scene.OnUnplug();
    EXPECT_EQ(scene.GetViewer(), nullptr);
    EXPECT_EQ(Scene().GetKind(), 0);
    EXPECT_TRUE(scene.GetCachePath().empty());
    EXPECT_EQ(scene.GetFramePixels(), nullptr);
}
