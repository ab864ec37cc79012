// Behaviours on the pet windows: a behaviour queued on the behaviour server, built by the drawable
// builder over the sample data, becomes a timeline on the own pet's row of the real graphics
// server, its 3D clip renders and plays, its bubble shows beside the main viewer, and it ends. Also
// the drawable the builder makes for an action, the paper doll's cat in its clothes, and the
// stage's effects and global viewers.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/builder/GfxObjHelper.h"
#include "app/builder/tests/SampleWorld.h"
#include "behavior/Behavior.h"
#include "behavior/BehaviorProgram.h"
#include "behavior/BehaviorServer.h"
#include "gfx/stage/BehStage.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/data/ResourceMgr.h"
#include "foundation/data/SystemValues.h"
#include "foundation/script/ScriptServer.h"
#include "foundation/sys/SysFiles.h"
#include "gfx/draw/Animator.h"
#include "gfx/draw/DrawAvatar.h"
#include "gfx/server/AvatarPreview.h"
#include "gfx/models/ModelCal.h"
#include "petrec/PetInfo.h"
#include "gfx/server/Scene.h"
#include "gfx/server/Scene2D.h"
#include "gfx/server/SceneUI.h"
#include "gfx/server/DIBSection.h"
#include "gfx/server/GfxBehStage.h"
#include "gfx/server/GfxClip.h"
#include "gfx/server/GfxServer.h"
#include "gfx/server/SceneViewerBase.h"
#include "gfx/server/SceneViewerUI.h"
#include "gfx/stage/SceneStage.h"
#include "testing/PngFixture.h"
#include "testing/TempFolder.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"

namespace {

using felbix_test::WaitUntil;

constexpr int kOwnPet = 4242;

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The packed sample data copied into a folder of the test's own, with a user folder beside it,
// the script and data servers, the world with the own cat, the graphics server (which installs the
// stage) and the behaviour server made with the real builder.
class Stage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateDir(dir.Path() + "data"));
        ASSERT_TRUE(CreateDir(dir.Path() + "app"));
        for (const char* archive :
             {"config.zip", "model.zip", "ui.zip", "emofiles.zip", "tlk.zip", "npc.zip", "talktemplate.zip"})
            ASSERT_TRUE(CopySample(archive)) << archive;
        FillSystemValues(script.GetSysValues(), dir.Path() + "app\\", dir.Path(), "user");
        data = std::make_unique<DataMgrServer>(&script.GetSysValues());
        ASSERT_TRUE(data->Init());
        gfx = std::make_unique<GfxServer>(nullptr, 4, data.get(), &script);
        ASSERT_TRUE(gfx->Init());
        gfx->SetPrerenderSleepRatio(0.0f);
        world = std::make_unique<SampleWorld>(data.get(), gfx.get(), &script.GetSysValues());
        behaviors = std::make_unique<BehaviorServer>(
            &world->Builder(), &world->Host(),
            BehaviorSurroundings{data.get(), &script, gfx->GetBehStage(), gfx->GetSceneStage()});
        ASSERT_TRUE(behaviors->Init());
        world->PlaceOwnPet(kOwnPet);
    }
    void TearDown() override
    {
        if (behaviors)
            behaviors->Clear();
        behaviors.reset();
        if (gfx)
            gfx->Shutdown();
        gfx.reset();
        world.reset();
        if (data)
            data->Shutdown();
    }

    bool CopySample(const std::string& archive)
    {
        std::ifstream in(std::string(FELBIX_SAMPLE_DATA_DIR) + "/" + archive, std::ios::binary);
        if (!in)
            return false;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream out(dir.Native("data\\" + archive), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    }

    Behavior* Compiled(const std::string& name, const std::string& body)
    {
        auto* behavior = new Behavior(BehaviorServer::kBehaviorActorSlots);
        behavior->SetPriority(30);
        if (!behavior->CompileText("@name param=" + name + "\r\n" + body, name, false)) {
            delete behavior;
            return nullptr;
        }
        return behavior;
    }

    void Tick()
    {
        Pump();
        behaviors->Update();
        gfx->Update();
    }

    TempFolder dir;
    ScriptServer script{nullptr};
    std::unique_ptr<DataMgrServer> data;
    std::unique_ptr<SampleWorld> world;
    std::unique_ptr<GfxServer> gfx;
    std::unique_ptr<BehaviorServer> behaviors;
};

TEST_F(Stage, TheGraphicsServerHoldsItsStageWhileItRuns)
{
    ASSERT_NE(gfx->GetBehStage(), nullptr);
    ASSERT_NE(gfx->GetSceneStage(), nullptr);
    EXPECT_EQ(&behaviors->Stage(), gfx->GetBehStage());
    EXPECT_EQ(gfx->GetSceneStage()->GlobalViewerCount(), GfxServer::kGlobalViewers);
    std::unique_ptr<BehClip> clip = behaviors->Stage().NewClip();
    EXPECT_NE(dynamic_cast<GfxBehClip*>(clip.get()), nullptr);
    clip.reset();
    behaviors->Clear();
    behaviors.reset();
    gfx->Shutdown();
    EXPECT_EQ(gfx->GetBehStage(), nullptr);
    EXPECT_EQ(gfx->GetSceneStage(), nullptr);
}

TEST_F(Stage, ABehaviourRendersPlaysOnTheOwnRowWithItsBubbleBesideThePetAndEnds)
{
    Behavior* behavior =
        Compiled("greet", "#say param=actor=1 param=action=wave param=text=你好，主人！今天天气真好。\r\n}");
    ASSERT_NE(behavior, nullptr);
    behaviors->AddBeh(behavior);
    ASSERT_EQ(behaviors->GetQueueSize(), 1);

    // Prepared (the 3D clip rendered into its frame cache), then played on row 1.
    const GfxServer::PetRow* row = gfx->GetRow(1);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return row->clip != nullptr; }, [&] { Tick(); }, std::chrono::milliseconds(60000)));
    GfxClip* clip = row->clip;
    EXPECT_EQ(clip->GetName().substr(clip->GetName().size() - 4), ".drw") << clip->GetName();
    ASSERT_NE(clip->FindSceneByKind(GfxServer::kKind3D, false), nullptr);
    auto* bubble = static_cast<SceneUI*>(clip->FindSceneByKind(GfxServer::kKindBubble, false));
    ASSERT_NE(bubble, nullptr);
    EXPECT_NE(bubble->GetContent().find("你好，主人！"), std::string::npos) << bubble->GetContent();
    EXPECT_FLOAT_EQ(bubble->GetSeconds(), 3.0f);

    // The pet and its bubble show, the bubble beside the pet window.
    SceneViewerBase* main = gfx->FindViewerByKind(1, GfxServer::kKind3D);
    SceneViewerBase* bubbleViewer = gfx->FindViewerByKind(1, GfxServer::kKindBubble);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(bubbleViewer, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main->GetHwnd()) && IsWindowVisible(bubbleViewer->GetHwnd()); },
                          [&] { Tick(); }));
    // The pet's place is its whole picture's (its window covers only the pixels of the frame).
    const RECT pet = main->GetPictureRect();
    RECT text = {};
    GetWindowRect(bubbleViewer->GetHwnd(), &text);
    EXPECT_LT(text.left, pet.right + 200) << "the bubble stays near the pet";
    EXPECT_GT(text.right, pet.left - 200) << "the bubble stays near the pet";
    EXPECT_LE(text.top, pet.bottom) << "the bubble is not below the pet";

    // The bubble wears the sample page's skin: its picture lies around the text, its content
    // rectangle under the bubble, shown with it.
    GfxWndSkin& skin = static_cast<SceneViewerUI*>(bubbleViewer)->GetSkinWnd();
    EXPECT_EQ(gfx->GetConfig().skin.path, "bubble.png");
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(skin.GetHwnd()) != FALSE; }, [&] { Tick(); }));
    RECT around = {};
    GetWindowRect(skin.GetHwnd(), &around);
    EXPECT_LT(around.left, text.left);
    EXPECT_LT(around.top, text.top);
    EXPECT_GT(around.right, text.right);
    EXPECT_GT(around.bottom, text.bottom + 10) << "the tail reaches below the text";
    ASSERT_FALSE(skin.GetPicture().IsEmpty());
    EXPECT_EQ(skin.GetPicture().Width(), around.right - around.left);

    // Played to its end: the behaviour finishes and leaves the queue, the row lets go.
    ASSERT_TRUE(
        WaitUntil([&] { return behaviors->GetQueueSize() == 0; }, [&] { Tick(); }, std::chrono::milliseconds(60000)));
    EXPECT_EQ(gfx->GetRow(1)->clip, nullptr);
}

// A pet message (a tip, say) is said through the sample's message widget, in the pet's bubble.
TEST_F(Stage, ThePetSaysAMessageThroughTheSampleMessageWidget)
{
    BehaviorProgram face;
    ASSERT_TRUE(face.ShowPetMessage("小白和你成为好友啦！"));
    ASSERT_EQ(behaviors->GetQueueSize(), 1);
    const GfxServer::PetRow* row = gfx->GetRow(1);
    ASSERT_NE(row, nullptr);
    const auto said = [&] {
        if (row->clip == nullptr)
            return false;
        auto* bubble = static_cast<SceneUI*>(row->clip->FindSceneByKind(GfxServer::kKindBubble, false));
        return bubble != nullptr && bubble->GetContent().find("小白和你成为好友啦！") != std::string::npos;
    };
    ASSERT_TRUE(WaitUntil(
        said, [&] { Tick(); }, std::chrono::milliseconds(60000)));
}

// The sample cat as the pet window shows it, under the sample scene's lights: its fur is the
// pet's colour (0x3080E0, an orange of red 224, green 128, blue 48), shaded from lit to unlit.
TEST_F(Stage, TheSampleCatShowsInItsOwnColourWithLightAndShade)
{
    Behavior* behavior = Compiled("stand", "#say param=actor=1 param=action=wave param=text=我在这儿。\r\n}");
    ASSERT_NE(behavior, nullptr);
    behaviors->AddBeh(behavior);
    SceneViewerBase* main = gfx->FindViewerByKind(1, GfxServer::kKind3D);
    ASSERT_NE(main, nullptr);
    // The opaque pixels of the main viewer's picture (premultiplied, so opaque ones are as drawn).
    struct Pixel {
        int r, g, b;
    };
    std::vector<Pixel> cat;
    const auto drawn = [&] {
        cat.clear();
        const DIBSection& picture = main->GetPicture();
        if (picture.IsEmpty() || picture.Bytes() == nullptr || picture.BytesPerPixel() != 4)
            return false;
        const size_t count = static_cast<size_t>(picture.Width()) * picture.Height();
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = picture.Bytes() + i * 4;
            if (p[3] == 255)
                cat.push_back({p[2], p[1], p[0]});
        }
        return cat.size() > 500;
    };
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main->GetHwnd()) && drawn(); }, [&] { Tick(); },
                          std::chrono::milliseconds(60000)));

    // Kept to look at: the picture on white.
    const DIBSection& picture = main->GetPicture();
    std::vector<uint32_t> argb;
    for (int y = picture.Height() - 1; y >= 0; --y)
        for (int x = 0; x < picture.Width(); ++x) {
            const uint8_t* p = picture.Bytes() + (static_cast<size_t>(y) * picture.Width() + x) * 4;
            const auto over = [&](int c) { return uint32_t(c + (255 - p[3])); };
            argb.push_back(0xFF000000u | over(p[2]) << 16 | over(p[1]) << 8 | over(p[0]));
        }
    std::ofstream(std::string(FELBIX_SHOT_DIR) + "/lit-cat.png", std::ios::binary)
        << felbix_test::EncodePng(picture.Width(), picture.Height(), argb, false);

    // Its mean is the fur's colour, at about its own brightness (not a quarter of it).
    double r = 0, g = 0, b = 0;
    for (const Pixel& p : cat) {
        r += p.r;
        g += p.g;
        b += p.b;
    }
    r /= cat.size();
    g /= cat.size();
    b /= cat.size();
    EXPECT_GT(r, 224 * 0.55) << r << " " << g << " " << b;
    EXPECT_LT(r, 224 * 1.12);
    EXPECT_NEAR(g / r, 128.0 / 224.0, 0.1) << r << " " << g << " " << b;
    EXPECT_NEAR(b / r, 48.0 / 224.0, 0.1) << r << " " << g << " " << b;

    // Light and shade: the lit side is plainly brighter than the side turned away.
    std::vector<int> reds;
    for (const Pixel& p : cat)
        reds.push_back(p.r);
    std::sort(reds.begin(), reds.end());
    const int shaded = reds[reds.size() / 10];
    const int lit = reds[reds.size() * 9 / 10];
    EXPECT_GT(lit, shaded * 1.35) << "shaded " << shaded << ", lit " << lit;
    EXPECT_GT(lit, 190);
}

TEST_F(Stage, TheActorsDrawableWearsTheColouredCatAndTurnsTheShortWay)
{
    std::unique_ptr<BehClip> clip = behaviors->Stage().NewClip();
    Scene* scene = clip->AddScene2D(0.0f, "wave.drw");
    ASSERT_NE(scene, nullptr);
    ActorCtx start{1, 0, 90, clip.get(), false};
    ActorCtx end = start;
    ASSERT_TRUE(
        world->Builder().BuildActorClip(clip.get(), start, scene, 1, "wave", {{"rotate", "270"}}, "smile", end));
    EXPECT_EQ(end.actor, 1);
    EXPECT_EQ(end.rotation, 270);
    EXPECT_EQ(end.posture, 0);
    EXPECT_EQ(scene->GetParam(4), kOwnPet);
    EXPECT_EQ(scene->GetWidth(), static_cast<float>(gfx->GetConfig().width));

    ASSERT_EQ(scene->GetRootDrawObj().GetChildCount(), 1u);
    auto* avatar = dynamic_cast<DrawAvatar*>(scene->GetRootDrawObj().GetChild(0));
    ASSERT_NE(avatar, nullptr);
    ASSERT_NE(avatar->GetModelCal(), nullptr) << "the sample cat's model loads";
    ASSERT_FALSE(avatar->GetMeshInfos().empty());
    EXPECT_EQ(avatar->GetMeshInfos()[0].colour, 0x3080E0u);
    EXPECT_EQ(avatar->GetMeshInfos()[0].useColour, 1u);

    // The wave's bone animation, and a turn of -180 ... the short way from 90 to 270 is 180.
    AnimatorBone* bone = nullptr;
    AnimatorTransform* turn = nullptr;
    for (size_t i = 0; i < avatar->GetAnimatorCount(); ++i) {
        if (!bone)
            bone = dynamic_cast<AnimatorBone*>(avatar->GetAnimator(i));
        if (!turn)
            turn = dynamic_cast<AnimatorTransform*>(avatar->GetAnimator(i));
    }
    ASSERT_NE(bone, nullptr);
    EXPECT_GT(bone->GetTotal(), 0.0f);
    EXPECT_NE(turn, nullptr);
    EXPECT_GT(scene->GetDuration(), 0.0f);
}

// The paper doll's cat in its clothes: each piece is painted in the colour "itemmesh.txt" gives it
// (red, green, blue), not in the fur material its mesh was made with.
TEST_F(Stage, ThePaperDollsCatWearsItsClothesInTheItemTablesColours)
{
    struct Case {
        int item;
        const char* shot;
        int r, g, b;
    };
    const Case cases[] = {
        {3001, "paper-doll-red-hat.png", 220, 40, 40}, {3002, "paper-doll-blue-scarf.png", 70, 130, 215},
        {45, "paper-doll-bow.png", 250, 150, 190},     {46, "paper-doll-cape.png", 150, 95, 205},
        {44, "paper-doll-sneakers.png", 220, 60, 55},
    };
    for (const Case& c : cases) {
        PetInfo pet;
        pet.petType = 0;
        for (int32_t& colour : pet.colours)
            colour = 0x3080E0;
        pet.equippedItems[0] = c.item;
        std::unique_ptr<AvatarPreview, void (*)(AvatarPreview*)> preview(
            world->Builder().CreateAvatarPreview(pet, "idle", ""), [](AvatarPreview* p) {
                if (p)
                    p->Release();
            });
        ASSERT_NE(preview, nullptr) << c.item;
        const int width = preview->GetWidth(), height = preview->GetHeight();
        ASSERT_GT(width, 0);
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
        preview->SetTarget(pixels.data());
        ASSERT_EQ(preview->RenderIfDue(), 1) << c.item;

        // Kept to look at: the picture on white, top row first.
        std::vector<uint32_t> argb;
        for (int y = height - 1; y >= 0; --y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
                const auto over = [&](int v) { return uint32_t(v + (255 - p[3])); };
                argb.push_back(0xFF000000u | over(p[2]) << 16 | over(p[1]) << 8 | over(p[0]));
            }
        std::ofstream(std::string(FELBIX_SHOT_DIR) + "/" + c.shot, std::ios::binary)
            << felbix_test::EncodePng(width, height, argb, false);

        // Opaque pixels whose hue is the item's, and those whose hue is the fur's (224, 128, 48):
        // each channel against the brightest, lit or shaded alike.
        const auto alike = [](const uint8_t* p, int r, int g, int b) {
            const double top = std::max({p[2], p[1], p[0]});
            const double want = std::max({r, g, b});
            return top > 40 && std::abs(p[2] / top - r / want) < 0.15 && std::abs(p[1] / top - g / want) < 0.15 &&
                   std::abs(p[0] / top - b / want) < 0.15;
        };
        size_t opaque = 0, item = 0, fur = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            const uint8_t* p = &pixels[i];
            if (p[3] != 255)
                continue;
            ++opaque;
            item += alike(p, c.r, c.g, c.b) ? 1 : 0;
            fur += alike(p, 224, 128, 48) ? 1 : 0;
        }
        ASSERT_GT(opaque, 500u) << c.item;
        EXPECT_GT(item, opaque / 40) << c.item << ": " << item << " of " << opaque;
        EXPECT_GT(fur, opaque / 2) << c.item << ": " << fur << " of " << opaque;
    }
}

TEST_F(Stage, ALaterBehaviourBuildsThePetFromTheModelStillLoadedAndPlaysTheSame)
{
    struct Built {
        const ModelCal* model = nullptr;
        std::string name;
        float total = 0.0f;
        float duration = 0.0f;
        size_t meshes = 0;
    };
    // Each clip is gone before the next is built: only the builder still holds the model.
    const auto build = [&](const char* action) {
        Built built;
        std::unique_ptr<BehClip> clip = behaviors->Stage().NewClip();
        Scene* scene = clip->AddScene2D(0.0f, std::string(action) + ".drw");
        ActorCtx start{1, 0, 0, clip.get(), false};
        ActorCtx end = start;
        if (!scene || !world->Builder().BuildActorClip(clip.get(), start, scene, 1, action, {}, "", end))
            return built;
        auto* avatar = dynamic_cast<DrawAvatar*>(scene->GetRootDrawObj().GetChild(0));
        if (!avatar)
            return built;
        built.model = avatar->GetModelCal();
        built.name = built.model ? built.model->GetName() : std::string();
        built.meshes = avatar->GetMeshInfos().size();
        built.duration = scene->GetDuration();
        for (size_t i = 0; i < avatar->GetAnimatorCount(); ++i)
            if (auto* bone = dynamic_cast<AnimatorBone*>(avatar->GetAnimator(i)))
                built.total = bone->GetTotal();
        return built;
    };
    const Built first = build("wave");
    ASSERT_NE(first.model, nullptr);
    EXPECT_NE(data->GetResourceMgr()->Find(first.name.c_str()), nullptr) << "the model stays loaded";
    build("stand");
    const Built again = build("wave");
    EXPECT_EQ(again.model, first.model) << "the model was not read again";
    EXPECT_EQ(again.meshes, first.meshes);
    EXPECT_FLOAT_EQ(again.total, first.total);
    EXPECT_FLOAT_EQ(again.duration, first.duration);
}

TEST_F(Stage, AnActionThePetCannotPlayHoldsStillForASecond)
{
    std::unique_ptr<BehClip> clip = behaviors->Stage().NewClip();
    Scene* scene = clip->AddScene2D(0.0f, "dance.drw");
    ActorCtx start{1, 1, 45, clip.get(), false};
    ActorCtx end = start;
    ASSERT_TRUE(world->Builder().BuildActorClip(clip.get(), start, scene, 1, "dance", {}, "", end));
    EXPECT_EQ(end.posture, 1);
    EXPECT_EQ(end.rotation, 45);
    EXPECT_FLOAT_EQ(scene->GetDuration(), 1.0f);
    // An actor whose pet is not on the desktop has no drawable.
    behaviors->GetDashboard()->SetActorId(2, 777);
    EXPECT_FALSE(world->Builder().BuildActorClip(clip.get(), start, scene, 2, "wave", {}, "", end));
}

TEST_F(Stage, BubblesTakeTheirPageTextAndDisplayTime)
{
    struct Case {
        const char* command;
        std::vector<std::string> params;
        float seconds;
        uint8_t flag;
        const char* text;
    };
    const Case cases[] = {
        {"say", {std::string(45, 'a')}, 4.0f, 1, "aaaaaaaaaa"},
        {"say", {}, 6.0f, 1, nullptr},
        {"choose", {"吃什么？", "鱼", "饼干"}, 30.0f, 0, "饼干"},
        {"input", {"叫什么名字？"}, 30.0f, 0, "叫什么名字？"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<BehClip> clip = behaviors->Stage().NewClip();
        auto* scene = static_cast<SceneUI*>(clip->AddScene2D(0.0f, std::string(c.command) + ".ui"));
        ASSERT_NE(scene, nullptr);
        world->Builder().BuildBubble(scene, 1, c.command, c.params);
        EXPECT_FLOAT_EQ(scene->GetSeconds(), c.seconds) << c.command;
        EXPECT_EQ(scene->GetFlag(), c.flag) << c.command;
        if (c.text) {
            EXPECT_NE(scene->GetContent().find(c.text), std::string::npos) << c.command << ": " << scene->GetContent();
        }
    }
}

TEST_F(Stage, EffectsBecome2DScenesAndGlobalEffectsGoToTheirViewer)
{
    std::unique_ptr<BehClip> clip = behaviors->Stage().NewClip();
    SceneEffect effect;
    effect.name = "stars";
    effect.start = 0.5f;
    effect.length = 2.0f;
    effect.mirrored = true;
    effect.hasControl = true;
    effect.control = "filter[fx:top]";
    clip->AddEffect(effect);
    EXPECT_TRUE(clip->HasSceneOfKind(BehClip::k2D));
    GfxClip* timeline = static_cast<GfxBehClip*>(clip.get())->Timeline();
    ASSERT_EQ(timeline->GetKeys().size(), 1u);
    EXPECT_FLOAT_EQ(timeline->GetKeys()[0].time, 0.5f);
    auto* scene = static_cast<Scene2D*>(timeline->GetKeys()[0].scene);
    EXPECT_EQ(scene->GetText(), "stars.2d");
    EXPECT_FLOAT_EQ(scene->GetLength(), 2.0f);
    EXPECT_EQ(scene->GetAnimatorFrame().GetSequence(), "filter[fx:top]");

    // Slot 1 of the global timeline: the scene waits there until the timeline plays, then goes to
    // the viewer of its slot (a model that does not load ends at once and the scene is gone).
    effect.slot = 1;
    behaviors->Stage().AddGlobalEffect(effect);
    GfxClip* global = gfx->GetGlobalClip();
    ASSERT_EQ(global->GetKeys().size(), 1u);
    EXPECT_EQ(global->GetKeys()[0].scene->GetText(), "stars.2d");
    EXPECT_EQ(global->GetKeys()[0].scene->GetSlot(), 1);
    gfx->GetSceneStage()->SetGlobalTimelineReady();
    ASSERT_TRUE(behaviors->Stage().PlayGlobalClip(0));
    ASSERT_TRUE(WaitUntil([&] { return global->GetKeys().empty(); }, [&] { Tick(); }));
    EXPECT_EQ(gfx->GetGlobalViewers()[1].scene, nullptr);
    // An effect for no global viewer stays out of the global timeline.
    effect.slot = 3;
    behaviors->Stage().AddGlobalEffect(effect);
    EXPECT_TRUE(global->GetKeys().empty());
    behaviors->Stage().FinishGlobalClip();
    EXPECT_EQ(global->GetState(), GfxClip::kFinished);

    // "scene close=1" hides the viewer; a viewer that does not exist is nothing to close.
    SceneViewerBase* viewer = gfx->GetGlobalViewers()[1].viewer;
    ShowWindow(viewer->GetHwnd(), SW_SHOWNOACTIVATE);
    gfx->GetSceneStage()->CloseGlobalViewer(1);
    EXPECT_FALSE(IsWindowVisible(viewer->GetHwnd()));
    gfx->GetSceneStage()->CloseGlobalViewer(7);
    gfx->GetSceneStage()->CloseGlobalViewer(-1);
}

}  // namespace
