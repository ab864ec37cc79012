/*
 * Plays small generated movies through scenes and the graphics server and checks pictures, end of
 * play and stored bytes. Each movie frame has one solid colour, so a single pixel tells which
 * frame is showing. The fixture starts the server and sets the player's clock; Tick then moves
 * that clock by one frame, and an Update must follow before a new picture can appear. Some tests
 * play a clip in a server row, others call Attach, Update and OnUnplug on a scene themselves. The
 * serialisation tests compare with byte strings put together by hand, so a changed layout fails
 * even where writing and reading still agree.
 */
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "testing/gtest.h"

#include "foundation/data/ArchiveMem.h"
#include "foundation/data/ResourceMgr.h"
#include "foundation/sys/SysLibCache.h"
#include "gfx/anim/CFrameSeq.h"
#include "gfx/draw/Animator.h"
#include "gfx/draw/DrawObj.h"
#include "gfx/picture/GfxImage.h"
#include "gfx/server/Model2D.h"
#include "gfx/server/Scene2D.h"
#include "gfx/server/SceneUI.h"
#include "gfx/server/SceneViewer.h"
#include "gfx/server/SceneViewerUI.h"
#include "gfx/server/tests/GfxServerFixture.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// Lowest byte first on any machine: 0xFFFF0000 becomes 00 00 FF FF. The braces build a string of
// exactly four characters, so zero bytes are kept.
std::string Le32(uint32_t v)
{
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// A frame-sequence movie of the animation player: w × h pixels, 100 ms a frame, one solid colour
// (0xAARRGGBB) per frame.
std::string SolidMovie(uint32_t width, uint32_t height, const std::vector<uint32_t>& colours)
{
    // The header takes 20 bytes: the four-letter tag and four 32-bit numbers.
    std::string bytes = "PFSQ" + Le32(width) + Le32(height) + Le32(100) + Le32(uint32_t(colours.size()));
    for (uint32_t colour : colours) {
        std::string pixels;
        for (uint32_t i = 0; i < width * height; ++i)
            pixels += Le32(colour);  // blue, green, red, alpha in memory
        // A frame is one zero byte, the byte count of its pixels and the pixels. At 4 × 2 that is
        // 1 + 4 + 32 = 37 bytes. The zero byte needs the counted constructor, as appending a "\0"
        // literal would add nothing.
        bytes += std::string(1, '\0') + Le32(uint32_t(pixels.size())) + pixels;
    }
    return bytes;
}

const char kMovie[] = "anims/run.swf";

// The stored form of a root drawable with nothing below it: no model ("null"), the stored value,
// the transform as after Reset (angles, flags, identity matrix, quaternion w first, pivot, offset,
// scale, anchor, position), no animators and no children.
std::string EmptyRoot()
{
    // Copies the bits instead of converting the number, so 1.0f is stored as 0x3F800000 and not as
    // the integer 1.
    auto f32 = [](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return Le32(bits);
    };
    std::string bytes = Le32(4) + "null" + Le32(0) + Le32(0) + Le32(0) + Le32(0) + std::string(1, '\0');
    // Elements 0, 5, 10 and 15 are the diagonal of the 4 × 4 matrix.
    for (int i = 0; i < 16; ++i)
        bytes += f32(i % 5 == 0 ? 1.0f : 0.0f);
    bytes += f32(1) + std::string(3 * 4, '\0');  // quaternion
    // Zero floats are written as plain zero bytes, since 0.0f has no bit set. Only the three scale
    // values are 1. The whole form comes to 173 bytes.
    bytes += std::string(6 * 4, '\0') + f32(1) + f32(1) + f32(1) + std::string(6 * 4, '\0');
    return bytes + Le32(0) + Le32(0);
}

// The player's clock, stepped by the tests.
void SetPlayerClock(DWORD ms)
{
    // The function is looked up by name at run time, so its calling convention has to be spelled
    // out here.
    typedef void(WINAPI * SetClockFn)(DWORD);
    FARPROC proc = GetDllProc("Pelto", "TestSetClock");
    // A fatal assertion leaves only this helper: a missing function is reported and never called,
    // but the calling test goes on.
    ASSERT_NE(proc, nullptr);
    ProcAs<SetClockFn>(proc)(ms);
}

// Scene::Serialize both writes and reads; the way the archive was set up decides which. The bytes
// are copied into a vector so that they outlive the archive.
std::vector<uint8_t> Serialized(Scene& scene)
{
    ArchiveMem out;
    out.Open(nullptr, false, 0);
    EXPECT_TRUE(scene.Serialize(out));
    return std::vector<uint8_t>(out.Data(), out.Data() + out.Length());
}

// Hands back the result instead of expecting success, because some tests feed it broken bytes on
// purpose.
bool ReadBack(Scene& scene, const std::vector<uint8_t>& bytes)
{
    ArchiveMem in;
    in.Attach(bytes.data(), unsigned(bytes.size()));
    return scene.Serialize(in);
}

// A 2D scene that writes down which filters it runs, where.
class RecordingScene2D : public Scene2D {
public:
    explicit RecordingScene2D(int kind) : Scene2D(kind) {}
    struct Run {
        int32_t position;
        SceneViewerBase* viewer;
        std::string name;
        int32_t pictureWidth;
    };
    // In the order of the calls, which the tests compare as well.
    std::vector<Run> runs;

protected:
    void RunFilter(int32_t position, SceneViewerBase* viewer, DIBSection* picture,
                   const FrameControl::FilterParams& params) override
    {
        // The base method is not called, so filters are noted but change nothing on the viewer. A
        // width of -1 marks a run that was given no picture.
        runs.push_back(Run{position, viewer, params.name, picture ? picture->Width() : -1});
    }
};

// A bubble viewer the test can finish with an answer.
class FinishingBubble : public SceneViewerUI {
public:
    // Sets the inherited fields directly; the scene takes notice at its next Update.
    void Finish(const std::string& answer)
    {
        answer_ = answer;
        done_ = true;
    }
};

// Each test gets its own server, with one good movie of three frames and one entry that has a
// movie's extension but not its contents.
class Scenes : public ::testing::Test {
protected:
    Scenes()
        : f(kSceneConfig, GfxServerFixture::ZeroWeights(),
            {{kMovie, SolidMovie(4, 2, {kRed, kGreen, kBlue})}, {"bad.swf", "not a movie"}})
    {
    }
    void SetUp() override
    {
        // If this fails, the test body does not run, so the tests can use the server's rows
        // without checking again.
        ASSERT_TRUE(f.server->Init());
        // The clock belongs to the player's library and not to the fixture, so every test sets it
        // back to the same start.
        SetPlayerClock(clock);
    }
    // One movie frame of time. This alone draws nothing.
    void Tick()
    {
        clock += 100;
        SetPlayerClock(clock);
    }
    uint32_t Pixel(int row, int index) const
    {
        const DIBSection& picture = f.Entry(row, index).viewer->GetPicture();
        // The fallback differs from the three test colours and from 0, which is what a cleared
        // picture holds, so a viewer without pixels cannot pass for either.
        return picture.Pixels() ? picture.Pixels()[0] : 0xDEADBEEF;
    }

    GfxServerFixture f;
    DWORD clock = 5000;
};

}  // namespace

TEST_F(Scenes, ModelsOfFlashFormatComeFromThePlayer)
{
    ResourceMgr* resources = f.data->GetResourceMgr();
    Resource* resource = resources->Get(kMovie);
    auto* model = dynamic_cast<Model2D*>(resource);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->GetPlayer(), nullptr);
    PeltoInfo info;
    model->GetInfo(info);
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.height, 2);
    EXPECT_EQ(info.frameMs, 100);
    EXPECT_EQ(info.frameCount, 3);
    // Filled with 7 first, so that a Render which writes nothing is noticed.
    std::vector<uint32_t> target(4, 7);
    model->Render(2, 2, 4, target.data());
    EXPECT_EQ(target, std::vector<uint32_t>(4, kRed));
    model->Render(2, 2, 4, nullptr);
    // Pairs with the Get above.
    resources->Release(resource);

    // A ".swf" entry that is not a movie loads no model.
    EXPECT_EQ(resources->Get("bad.swf"), nullptr);
}

TEST_F(Scenes, ASwfModelRendersIntoAPictureAtItsOwnOrAnAskedSize)
{
    std::vector<uint8_t> image;
    int width = 0, height = 0;
    // A size of 0 × 0 asks for the movie's own size: 4 × 2 pixels of 4 bytes, 32 bytes in all.
    ASSERT_TRUE(f.server->RenderSwfToImage(image, kMovie, 0, 0, &width, &height));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    ASSERT_EQ(image.size(), 4u * 2u * 4u);
    uint32_t first = 0;
    std::memcpy(&first, image.data(), 4);
    EXPECT_EQ(first, kRed);

    // The same vector is used again and must take the new size, 72 bytes.
    ASSERT_TRUE(f.server->RenderSwfToImage(image, kMovie, 6, 3, &width, &height));
    EXPECT_EQ(image.size(), 6u * 3u * 4u);
    EXPECT_EQ(width, 6);
    // The shared model keeps no target in the caller's picture.
    Resource* resource = f.data->GetResourceMgr()->Get(kMovie);
    auto* model = dynamic_cast<Model2D*>(resource);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetTargetOwner(), nullptr);
    // Zeroes the picture and then moves the player over a frame change. If the player still drew
    // into the caller's memory, some bytes would no longer be 0.
    std::fill(image.begin(), image.end(), 0);
    model->GetPlayer()->Advance();
    Tick();
    model->GetPlayer()->Advance();
    EXPECT_EQ(image, std::vector<uint8_t>(image.size(), 0));
    f.data->GetResourceMgr()->Release(resource);

    // An unknown name and the name of a picture are both refused.
    EXPECT_FALSE(f.server->RenderSwfToImage(image, "missing.swf", 0, 0, &width, &height));
    EXPECT_FALSE(f.server->RenderSwfToImage(image, "images/face.png", 0, 0, &width, &height));
}

TEST_F(Scenes, ATwoDimensionalScenePlaysItsModelThroughTheServerAndEnds)
{
    GfxClip clip;
    auto* scene = dynamic_cast<Scene2D*>(clip.AddScene2D(0.0f, "pets/run.2d"));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->LoadModel(kMovie));
    EXPECT_EQ(scene->GetWidth(), 4.0f);
    EXPECT_EQ(scene->GetHeight(), 2.0f);
    EXPECT_EQ(scene->FrameTiming(), 100);
    // Long enough that the ticks never outrun it; the sequence's clamp ends play after 5 frames.
    scene->SetLength(600.0f);
    // Without the clamp, 600 seconds at 100 ms a frame would need 6000 ticks to play out.
    scene->GetAnimatorFrame().SetSequence("filter[fx:clamp s:0 e:5]");
    clip.Start();
    ASSERT_EQ(clip.GetState(), GfxClip::kReady);
    ASSERT_TRUE(f.server->PlayClip(&clip, 0));

    f.server->Update();  // plugged into the 2D viewer, which shows the first frame
    ASSERT_EQ(f.Entry(0, 1).scene, scene);
    const SceneViewerBase* viewer = f.Entry(0, 1).viewer;
    EXPECT_EQ(viewer->GetWidth(), 4);
    EXPECT_EQ(viewer->GetHeight(), 2);
    EXPECT_EQ(Pixel(0, 1), kRed);
    // The movie has three frames and starts over after the last: red is shown on plugging in,
    // ticks 1 and 2 give green and blue, and tick 3 is red again.
    const uint32_t expected[] = {kGreen, kBlue, kRed, kGreen, kBlue};
    for (uint32_t colour : expected) {
        Tick();
        f.server->Update();
        ASSERT_EQ(f.Entry(0, 1).scene, scene);
        EXPECT_EQ(Pixel(0, 1), colour);
        EXPECT_TRUE(viewer->IsVisible());
    }
    Tick();
    f.server->Update();  // the sequence is played out
    EXPECT_EQ(f.Entry(0, 1).scene, nullptr);
    EXPECT_FALSE(viewer->IsVisible());
    EXPECT_EQ(clip.GetState(), GfxClip::kFinished);
    // The row must let go of the clip, which is a local of this test.
    EXPECT_EQ(f.server->GetRow(0)->clip, nullptr);
}

TEST_F(Scenes, WithoutALengthAScenePlaysEachModelFrameOnceAndClearsPastIt)
{
    Scene2D scene(1);
    ASSERT_TRUE(scene.LoadModel(kMovie));
    SceneViewerBase* viewer = f.Entry(0, 1).viewer;
    EXPECT_EQ(scene.Attach(viewer), 3);
    // Three frames of 100 ms make 0.3 seconds, with one record for each frame.
    EXPECT_FLOAT_EQ(scene.GetLength(), 0.3f);
    EXPECT_EQ(scene.GetAnimatorFrame().GetSeq().GetFrameCount(), 3);
    EXPECT_EQ(Pixel(0, 1), kRed);
    Tick();
    // Update gives 2 while the scene goes on and 0 once it has ended.
    EXPECT_EQ(scene.Update(viewer, 0.1f), 2);
    EXPECT_EQ(Pixel(0, 1), kGreen);
    // Past the length the picture is cleared once.
    EXPECT_EQ(scene.Update(viewer, 0.35f), 2);
    EXPECT_EQ(Pixel(0, 1), 0u);
    // Each Update uses up one record, whatever time it is given. The calls at 0.1, 0.35 and 0.45
    // take the three there are, so the one at 0.55 finds none.
    EXPECT_EQ(scene.Update(viewer, 0.45f), 2);
    EXPECT_EQ(scene.Update(viewer, 0.55f), 0);  // no records left
    scene.OnUnplug();
    EXPECT_FALSE(viewer->IsVisible());

    // Keeping the last frame: nothing is cleared and the viewer stays.
    Scene2D kept(1);
    ASSERT_TRUE(kept.LoadModel(kMovie));
    kept.SetKeepLastFrame(true);
    ASSERT_EQ(kept.Attach(viewer), 3);
    Tick();
    EXPECT_EQ(kept.Update(viewer, 0.1f), 2);
    // Far past the 0.3 seconds, where the first scene cleared its picture; here the movie's last
    // colour has to stay.
    EXPECT_EQ(kept.Update(viewer, 1.0f), 2);
    EXPECT_EQ(Pixel(0, 1), kBlue);
    EXPECT_TRUE(viewer->IsVisible());
    kept.OnUnplug();
    // OnUnplug hid the viewer of the first scene, but must leave it up when the last frame is
    // kept.
    EXPECT_TRUE(viewer->IsVisible());
}

TEST_F(Scenes, ScenesWithoutAModelEndAtOnce)
{
    SceneViewerBase* viewer = f.Entry(0, 1).viewer;
    struct Case {
        const char* model;
    };
    // None of these names gives a model. The later calls must then answer 0 and cope with the null
    // model.
    for (const char* model : {"", "missing.swf", "images/face.png"}) {
        Scene2D scene(1);
        EXPECT_FALSE(scene.LoadModel(model)) << model;
        EXPECT_EQ(scene.GetModel(), nullptr) << model;
        EXPECT_EQ(scene.Attach(viewer), 0) << model;
        EXPECT_EQ(scene.Update(viewer, 0.0f), 0) << model;
        EXPECT_EQ(scene.FrameTiming(), 0) << model;
    }
    // A length beyond any sequence is held to the sequence's limit.
    Scene2D endless(1);
    ASSERT_TRUE(endless.LoadModel(kMovie));
    // At 100 ms a frame this would be about 1e31 records, far more than a 32-bit count can hold.
    endless.SetLength(1e30f);
    endless.Attach(viewer);
    EXPECT_EQ(endless.GetAnimatorFrame().GetSeq().GetFrameCount(), FrameControl::kMaxFrameRecords);
}

TEST_F(Scenes, ABrokenSequenceTextPlaysTheFramesPlainly)
{
    Scene2D scene(1);
    ASSERT_TRUE(scene.LoadModel(kMovie));
    scene.GetAnimatorFrame().SetSequence("Move[1 2]");
    // Attach drops the text it cannot read and falls back to one record for each of the three
    // model frames.
    EXPECT_EQ(scene.Attach(f.Entry(0, 1).viewer), 3);
    EXPECT_EQ(scene.GetAnimatorFrame().GetSeq().GetFrameCount(), 3);
    EXPECT_TRUE(scene.GetAnimatorFrame().GetSequence().empty());
}

TEST_F(Scenes, FiltersRunOnTheViewerThenTheActiveWindowThenTheBuddy)
{
    GfxClip clip;
    auto* scene = new RecordingScene2D(1);
    clip.AddScene(0.0f, scene);
    ASSERT_TRUE(scene->LoadModel(kMovie));
    scene->SetLength(600.0f);
    // Written in the order buddy, window, own viewer, which is the reverse of the order expected
    // below. This shows that the destination decides the order and not the place in the text.
    scene->GetAnimatorFrame().SetSequence(
        "filter[fx:tobuddy s:0 e:2 dst:buddy];filter[fx:towindow s:0 e:2 dst:actwnd];filter[fx:tome s:1 e:3]");
    clip.SetState(GfxClip::kReady);
    ASSERT_TRUE(f.server->PlayClip(&clip, 1));
    f.server->Update();
    SceneViewerBase* own = f.Entry(1, 1).viewer;
    SceneViewerBase* partner = f.Entry(2, 0).viewer;
    // Kept to compare with after the ticks, when the buddy filters have been handed the partner's
    // viewer.
    const uint32_t partnerBefore = Pixel(2, 0);
    // The Update before this loop only plugs the scene in. Records, and their filters, begin with
    // the first tick.
    for (int i = 0; i < 3; ++i) {
        Tick();
        f.server->Update();
    }
    ASSERT_EQ(scene->runs.size(), 6u);
    // The end of a span is not part of it: s:0 e:2 covers records 0 and 1, and s:1 e:3 covers
    // records 1 and 2. That makes 2 + 3 + 1 = 6 runs. The position passed to a filter is the
    // record's number plus one.
    const struct {
        int32_t position;
        SceneViewerBase* viewer;
        const char* name;
    } expected[] = {
        {1, own, "towindow"}, {1, partner, "tobuddy"},                           // record 0
        {2, own, "tome"},     {2, own, "towindow"},    {2, partner, "tobuddy"},  // record 1
        {3, own, "tome"},                                                        // record 2
    };
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(scene->runs[i].position, expected[i].position) << i;
        EXPECT_EQ(scene->runs[i].viewer, expected[i].viewer) << i;
        EXPECT_EQ(scene->runs[i].name, expected[i].name) << i;
    }
    EXPECT_EQ(scene->runs[0].pictureWidth, 4);
    // The buddy's picture is its own again after the tick.
    EXPECT_EQ(Pixel(2, 0), partnerBefore);
    f.server->StopRow(1);

    // Rows without a partner run no buddy filter.
    GfxClip alone;
    auto* lonely = new RecordingScene2D(1);
    alone.AddScene(0.0f, lonely);
    ASSERT_TRUE(lonely->LoadModel(kMovie));
    lonely->SetLength(600.0f);
    lonely->GetAnimatorFrame().SetSequence("filter[fx:tobuddy dst:buddy]");
    alone.SetState(GfxClip::kReady);
    ASSERT_TRUE(f.server->PlayClip(&alone, 0));
    f.server->Update();
    // A record has to be played before the check, or the list would be empty just because nothing
    // had run yet.
    Tick();
    f.server->Update();
    EXPECT_TRUE(lonely->runs.empty());
}

TEST_F(Scenes, SerialisedScenesReadBackTheSame)
{
    Scene plain(1);
    plain.SetText("pets/a.2d");
    // Sizes are stored as whole numbers and cut, not rounded: 64.9 becomes 64.
    plain.SetSize(64.9f, 32.2f);
    const std::vector<uint8_t> bytes = Serialized(plain);
    // The order is text length, text, flag, width, height and the root drawable.
    const std::string expected = Le32(9) + "pets/a.2d" + Le32(0) + Le32(64) + Le32(32) + EmptyRoot();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

    Scene back;
    ASSERT_TRUE(ReadBack(back, bytes));
    EXPECT_EQ(back.GetText(), "pets/a.2d");
    EXPECT_EQ(back.GetWidth(), 64.0f);
    EXPECT_EQ(back.GetHeight(), 32.0f);
    EXPECT_EQ(Serialized(back), bytes);

    // The 32-bit flag only comes from a serialised form, and is written back as 0 or 1.
    const std::string flagged = Le32(1) + "x" + Le32(7) + Le32(uint32_t(-3)) + Le32(5) + EmptyRoot();
    Scene withFlag;
    ASSERT_TRUE(ReadBack(withFlag, std::vector<uint8_t>(flagged.begin(), flagged.end())));
    // The flag stays 7 in memory and becomes 1 only when written. The negative width is taken as
    // it is.
    EXPECT_EQ(withFlag.GetLongFlag(), 7u);
    EXPECT_EQ(withFlag.GetWidth(), -3.0f);
    const std::vector<uint8_t> again = Serialized(withFlag);
    EXPECT_EQ(std::string(again.begin(), again.end()),
              Le32(1) + "x" + Le32(1) + Le32(uint32_t(-3)) + Le32(5) + EmptyRoot());

    // Every cut short form fails and leaves the scene as it was.
    for (size_t length = 0; length < bytes.size(); ++length) {
        // The scene may change only once the whole form has been read. With 13 bytes the text is
        // already complete, for example, yet "before" must remain.
        Scene cut;
        cut.SetText("before");
        EXPECT_FALSE(ReadBack(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(length)))) << length;
        EXPECT_EQ(cut.GetText(), "before") << length;
        EXPECT_EQ(cut.GetWidth(), 0.0f) << length;
    }
}

TEST(SceneDrawables, TheRootTimesReadiesAndResetsTheScene)
{
    Scene scene(2);
    EXPECT_EQ(scene.GetDuration(), Scene::kNoDuration);
    EXPECT_TRUE(scene.IsReady());

    DrawObj timed;
    // Reset takes away the scene's reference. This one keeps the count above 0, as an object on
    // the stack must not be freed through its count.
    timed.AddRef();  // the test's own reference
    timed.AddAnimator(new AnimatorPlace(1, 3));
    scene.AddDrawObj(&timed);
    EXPECT_EQ(timed.GetRefCount(), 2);
    // The animator runs from 1 to 3, and the duration is the length of that span, not its end.
    EXPECT_EQ(scene.GetDuration(), 2.0f);

    auto* missing = new DrawObj;
    scene.AddDrawObj(missing);
    // A drawable whose model cannot be loaded keeps the whole scene from being ready, until Reset
    // removes it.
    missing->LoadModel("no/such/model.smf");
    EXPECT_FALSE(scene.IsReady());

    scene.SetParam(4, 77);
    scene.Reset();
    EXPECT_EQ(timed.GetRefCount(), 1);
    EXPECT_EQ(scene.GetRootDrawObj().GetChildCount(), 0u);
    EXPECT_TRUE(scene.IsReady());
    EXPECT_EQ(scene.GetParam(4), 0);
    EXPECT_EQ(scene.GetDuration(), Scene::kNoDuration);
}

TEST(SceneDrawables, ScenesDifferingOnlyInAnAnimatorSerialiseApart)
{
    // Builds scene, node and animator anew on each call, so equal bytes also show that no address
    // or leftover state gets into the form.
    auto bytesWith = [](float end) {
        Scene scene(2);
        scene.SetText("pet.drw");
        auto* node = new DrawObj;
        node->AddAnimator(new AnimatorPlace(0, end));
        scene.AddDrawObj(node);
        return Serialized(scene);
    };
    EXPECT_EQ(bytesWith(1), bytesWith(1));
    EXPECT_NE(bytesWith(1), bytesWith(2));

    // Read back, the tree is there again; a tree that cannot be read leaves the scene's fields.
    const std::vector<uint8_t> bytes = bytesWith(2);
    Scene back;
    ASSERT_TRUE(ReadBack(back, bytes));
    EXPECT_EQ(back.GetDuration(), 2.0f);
    std::vector<uint8_t> badType = bytes;
    // The form ends with the child's place animator (type, start, end) and its empty child list.
    const size_t placeType = bytes.size() - 4 - 8 - 4;
    // Makes sure the offset, 16 bytes from the end, really hits the animator's type. If the layout
    // changes, the test stops here instead of spoiling some other field.
    ASSERT_EQ(badType[placeType], 2);
    badType[placeType] = 9;
    Scene refused;
    refused.SetText("kept");
    EXPECT_FALSE(ReadBack(refused, badType));
    EXPECT_EQ(refused.GetText(), "kept");
    // A tree that fails part way must not leave its first nodes behind.
    EXPECT_EQ(refused.GetRootDrawObj().GetChildCount(), 0u);
}

TEST_F(Scenes, TwoDimensionalScenesWriteTheirModelFirstAndBubblesNothing)
{
    Scene2D scene(1);
    scene.SetText("run.2d");
    ASSERT_TRUE(scene.LoadModel(kMovie));
    const std::vector<uint8_t> bytes = Serialized(scene);
    // The model path and its length, 13, come before the plain scene's form. The test sets no
    // size: 4 and 2 come from the movie.
    const std::string expected = Le32(13) + kMovie + Le32(6) + "run.2d" + Le32(0) + Le32(4) + Le32(2) + EmptyRoot();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

    Scene2D back(1);
    // Parameters are not part of the stored form, so this one shows that reading clears what the
    // scene held before.
    back.SetParam(3, 9);
    ASSERT_TRUE(ReadBack(back, bytes));
    EXPECT_EQ(back.GetParam(3), 0);  // restarted
    ASSERT_NE(back.GetModel(), nullptr);
    EXPECT_EQ(back.GetModelPath(), kMovie);
    EXPECT_EQ(Serialized(back), bytes);

    // A model name that loads nothing leaves the scene without a model.
    const std::string missing = Le32(7) + "nothing" + Le32(1) + "y" + Le32(0) + Le32(1) + Le32(1) + EmptyRoot();
    Scene2D none(1);
    // Reading still succeeds, because the bytes are well formed; only the model stays null.
    ASSERT_TRUE(ReadBack(none, std::vector<uint8_t>(missing.begin(), missing.end())));
    EXPECT_EQ(none.GetModel(), nullptr);
    EXPECT_EQ(none.GetText(), "y");

    SceneUI bubble;
    // Given a text so that the empty result cannot come from an empty scene.
    bubble.SetText("say.ui");
    EXPECT_TRUE(Serialized(bubble).empty());
}

TEST_F(Scenes, ABubbleSceneEndsWithTheViewersAnswer)
{
    SceneUI scene;
    EXPECT_EQ(scene.GetKind(), 3);
    EXPECT_TRUE(scene.Prepare(nullptr));
    scene.SetContent("<p>hello</p>", 2.5f, 0);
    scene.SetContent("", 4.0f, 1);  // an empty text keeps the content
    EXPECT_EQ(scene.GetContent(), "<p>hello</p>");
    // The seconds and the flag are replaced even when the text is not.
    EXPECT_EQ(scene.GetSeconds(), 4.0f);
    EXPECT_EQ(scene.GetFlag(), 1);

    FinishingBubble bubble;
    ASSERT_TRUE(bubble.Create(nullptr));
    // For a bubble, 0 from Attach does not mean the end, as it does for a 2D scene without a
    // model; the Update below still gives 2.
    EXPECT_EQ(scene.Attach(&bubble), 0);
    EXPECT_EQ(scene.Update(&bubble, 1.0f), 2);
    EXPECT_TRUE(scene.GetAnswer().empty());
    bubble.Finish("yes");
    // The answer is picked up inside Update, which also reports the end.
    EXPECT_EQ(scene.Update(&bubble, 2.0f), 0);
    EXPECT_EQ(scene.GetAnswer(), "yes");
    // Lets go of the viewer and hides it, but leaves its window in being, so the same bubble can
    // be attached again.
    scene.OnUnplug();
    EXPECT_EQ(scene.GetViewer(), nullptr);
    EXPECT_FALSE(bubble.IsVisible());

    // Attaching again starts without an answer; a viewer that is no bubble ends the scene.
    scene.Attach(&bubble);
    EXPECT_TRUE(scene.GetAnswer().empty());
    EXPECT_EQ(scene.Update(f.Entry(0, 1).viewer, 0.0f), 0);
    scene.Restart();
    EXPECT_TRUE(scene.GetContent().empty());
    EXPECT_EQ(scene.GetViewer(), nullptr);
    // The test created this window, so it destroys it too.
    bubble.DestroyWnd();
}

TEST_F(Scenes, AFrameSequencesFilterActsOnTheScenesViewer)
{
    GfxClip clip;
    auto* scene = dynamic_cast<Scene2D*>(clip.AddScene2D(0.0f, "locked.2d"));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->LoadModel(kMovie));
    scene->SetLength(600.0f);
    scene->GetAnimatorFrame().SetSequence("filter[fx:LOCK s:0 e:2]");
    clip.Start();
    ASSERT_TRUE(f.server->PlayClip(&clip, 0));
    f.server->Update();
    const SceneViewerBase* viewer = f.Entry(0, 1).viewer;
    // Showing the first picture runs no filter yet.
    EXPECT_TRUE(viewer->CanDragLeft());
    // With e:2, record 0 locks and record 1, the last of the span, unlocks again.
    const bool draggable[] = {false, true, true};  // locked from the span's first frame to its end
    for (bool expected : draggable) {
        Tick();
        f.server->Update();
        EXPECT_EQ(viewer->CanDragLeft(), expected);
    }
    EXPECT_EQ(scene->GetFilterCount(), 1u);
}
