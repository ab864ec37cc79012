// The drawable builder's answers from the game tables: clip file names and cache keys, postures
// and turns, bubble display times, and the plans of a pet's drawable (coloured parts, face, item
// meshes), its emotion effects and face animation.
#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/builder/GfxObjHelper.h"
#include "behavior/BehaviorServer.h"
#include "foundation/data/ArchiveCRC32.h"
#include "testing/LogCapture.h"
#include "testing/gtest.h"
#include "world/MBehControl.h"
#include "world/WorldMgr.h"
#include "world/tables/EmotionTables.h"
#include "world/tests/FakeAvatarHost.h"

namespace {

constexpr int kOwnPet = 0x1234567;
constexpr int kCat = 2;

// A mesh of the emotion table as its loader fills it: only the name and the colour.
ModelMeshInfo Mesh(const std::string& name, uint32_t colour)
{
    ModelMeshInfo mesh;
    mesh.SetName(name);
    mesh.colour = colour;
    return mesh;
}

// valueA and valueB come back from PlanEffects as the effect's x and y offset. An empty text means
// the row has no effect, and empty meshes send PlanAvatar to the clip of the same name.
MeshSetRow EmotionRow(const std::string& name, int model, int key, std::vector<ModelMeshInfo> meshes,
                      const std::string& text = "", int x = 0, int y = 0)
{
    MeshSetRow row;
    row.name = name;
    row.model = model;
    row.key = key;
    row.meshes = meshes;
    row.text = text;
    row.valueA = x;
    row.valueB = y;
    return row;
}

// Fixture with one cat as the own pet and small tables for the helper to answer from. The
// constructor body runs after the members are built, so the rows reach a world the helper was
// already given.
class Builder : public ::testing::Test {
protected:
    Builder()
    {
        WorldMgr& world = sources.world;
        world.actions.push_back(ActionRow{0, {"stand", "", "", "stand_cat"}});
        world.actions.push_back(ActionRow{1, {"sit", "", "", "sit_cat"}});
        world.actions.push_back(ActionRow{3, {"stand2sit", "", "", "s2s_cat"}});
        world.actions.push_back(ActionRow{5, {"sit2stand", "", "", "sit2stand_cat"}});
        for (int group = 0; group < 7; ++group) {
            ModelBasicInfo model;
            model.ageGroup = group;
            model.petType = kCat;
            model.modelEntry = "cat.cfg";
            model.meshes = {"body", "ear", "tail"};
            world.models.push_back(model);
            // A part's slot picks the colour from the pet's record: body takes colours[0] and ear
            // colours[3]. The tail has no part row, so it ends up in the plan with colourValid
            // false.
            MeshPartRow body;
            body.slot = 0;
            body.meshes[0] = "body";
            MeshPartRow ear;
            ear.slot = 3;
            ear.meshes[0] = "ear";
            world.meshParts[group][kCat] = {body, ear};
        }
        world.emotions.push_back(EmotionRow("smile", kCat, 1, {Mesh("mouth_smile", 0x112233)}, "sparkle", 4, -6));
        world.emotions.push_back(EmotionRow("blink", kCat, 7, {Mesh("eyes_shut", 0x0A0B0C)}));
        world.emotions.push_back(EmotionRow("sad", kCat, 0, {}));
        EmotionClip clip;
        clip.name = "sad";
        clip.model = kCat;
        clip.loop = true;
        clip.frames = {ClipFrame{"blink", 16}, ClipFrame{"nothing", 24}};
        world.emotionClips.push_back(clip);
        sources.AddItem(501, 1, false);
        sources.AddItem(502, 1, false);
        // The hat's row as "itemmesh.txt" gives it: red, green and blue per mesh.
        ParseItemMeshes("model 2\r\n501 hat 239 205 171 feather 32 64 96\r\n", world.itemMeshes);

        sources.own.petType = kCat;
        sources.own.jid = "owner@im.example";
        sources.own.colours[0] = 0x0000FF;
        sources.own.colours[3] = 0x00FF00;
        host.ResetAvatars();
        // The own pet is the user's.
        sources.userHash = kOwnPet;
        host.SetOwnPet(kOwnPet);
    }

    // Members are built in this order and destroyed in reverse: host and helper take references
    // into sources, and server takes pointers to both, so each needs the earlier ones alive.
    FakeAvatarHost sources;
    MBehControl host{sources.world, &sources};
    GfxObjHelper helper{sources.world, host};
    BehaviorServer server{&helper, &host, BehaviorSurroundings()};
};

// The name is the pet id, pet type, rotation, posture and action run together without separators,
// so the first case gives "40000000002901sit.drw". A prefix goes in front with a dash, and an
// empty one adds no dash. Of the parameters only "rotate" is appended, as "-rotate=90": "face" and
// "rotatex" leave no trace.
TEST_F(Builder, ClipFileNamesJoinPetTypeRotationPostureActionAndTheTurn)
{
    struct Case {
        uint32_t petId;
        int rotation, posture;
        std::map<std::string, std::string> params;
        std::string prefix, expected;
    };
    const Case cases[] = {
        {4000000000u,
         90,
         1,
         {},
         "",
         "4000000000"
         "2"
         "90"
         "1"
         "sit.drw"},
        {4000000000u,
         90,
         1,
         {{"rotate", "90"}, {"face", "smile"}},
         "",
         "4000000000"
         "2"
         "90"
         "1"
         "sit-rotate=90.drw"},
        {7,
         0,
         0,
         {{"rotatex", "90"}},
         "smile",
         "smile-7"
         "2"
         "0"
         "0"
         "sit.drw"},
    };
    sources.own.petType = kCat;
    for (const Case& c : cases) {
        // 4000000000 does not fit a signed int and becomes -294967296 here; the expected name
        // shows that the id is printed as unsigned.
        sources.userHash = static_cast<int>(c.petId);
        host.SetOwnPet(sources.userHash);
        ActorCtx start{1, c.posture, c.rotation, nullptr, false};
        std::string name;
        helper.GetClipFileName(name, start, 1, "sit", c.params, c.prefix);
        EXPECT_EQ(name, c.expected);
    }
}

// The key covers the pet type as four bytes, lowest first, then each string as a four-byte length
// and its characters. No parameter count is written, so an empty map adds nothing after the action
// name.
TEST_F(Builder, CacheKeysAreTheCrcOfPetTypeNameAndParameters)
{
    // The bytes the key covers, written out by hand.
    auto expected = [](const std::string& bytes) {
        ArchiveCRC32 crc;
        crc.Write(bytes.data(), static_cast<int>(bytes.size()));
        return static_cast<int>(crc.GetCRC());
    };
    // The lengths are given because the bytes contain zeros, at which a plain literal would be
    // cut. With one parameter the strings add up to 4 + 3 + 4 + 6 + 4 + 2 = 23.
    const std::string type("\x02\0\0\0", 4);
    EXPECT_EQ(helper.GetClipCacheKey(1, "sit", {}), expected(type + std::string("\x03\0\0\0sit", 7)));
    EXPECT_EQ(helper.GetClipCacheKey(1, "sit", {{"rotate", "90"}}),
              expected(type + std::string("\x03\0\0\0sit\x06\0\0\0rotate\x02\0\0\0"
                                          "90",
                                          23)));
    EXPECT_NE(helper.GetClipCacheKey(1, "sit", {{"rotate", "90"}}),
              helper.GetClipCacheKey(1, "sit", {{"rotate", "9"}}));
}

TEST_F(Builder, PosturesAndTransitionsFollowTheTable)
{
    struct Case {
        int id, start, end;
    };
    // Ids 2, 8 and 42 have no row in the fixture's action table, so start and end come from the id
    // alone. An id that is no transition, such as 2 or 42, starts and ends in itself.
    for (const Case& c : {Case{3, 0, 1}, Case{2, 2, 2}, Case{8, 2, 0}, Case{42, 42, 42}}) {
        EXPECT_EQ(helper.GetTransitionStart(c.id), c.start) << c.id;
        EXPECT_EQ(helper.GetTransitionEnd(c.id), c.end) << c.id;
    }
    std::string name;
    // The last two arguments are the start and end posture. Equal ones give the posture's own
    // action, and 0 to 1 gives "stand2sit" because action 3 runs from 0 to 1.
    helper.GetPostureActionName(name, 1, 1, 1);
    EXPECT_EQ(name, "sit");
    helper.GetPostureActionName(name, 1, 0, 1);
    EXPECT_EQ(name, "stand2sit");
    // No action leads from 1 to 5, and name still holds "stand2sit" from the call before, so the
    // lookup has to clear it.
    helper.GetPostureActionName(name, 1, 1, 5);
    EXPECT_EQ(name, "");
    EXPECT_EQ(helper.GetActionPosture(1, "stand2sit"), 3);
    // An unknown action answers 0, the same id as "stand", so a caller cannot tell the two apart.
    EXPECT_EQ(helper.GetActionPosture(1, "dance"), 0);
    helper.GetEmotionName(name, 7);
    EXPECT_EQ(name, "blink");
    helper.GetEmotionName(name, 4);
    EXPECT_EQ(name, "");
}

// TurnFor brings the angle into the half circle, so 270 becomes 270 - 360 = -90, while 180 keeps
// its sign. The fraction is cut toward zero: -45.5 gives -45.
TEST_F(Builder, TurnsTakeTheShorterWayAndEndRotationsStayBelow360)
{
    struct Case {
        float target;
        int turn;
    };
    for (const Case& c : {Case{270, -90}, Case{-270, 90}, Case{180, 180}, Case{90, 90}, Case{-45.5f, -45}})
        EXPECT_EQ(GfxObjHelper::TurnFor(c.target), c.turn) << c.target;
    EXPECT_EQ(GfxObjHelper::EndRotation({}), 0);
    EXPECT_EQ(GfxObjHelper::EndRotation({{"rotate", "270"}}), 270);
    // 400 is out of range and gives 0; it is not wrapped to 40.
    EXPECT_EQ(GfxObjHelper::EndRotation({{"rotate", "400"}}), 0);
}

// Only full tens of bytes count: 45 bytes give 45 / 10 = 4 seconds, not 4.5. 25 bytes give 2,
// which the minimum lifts to 3, and 30 bytes reach 3 by themselves.
TEST_F(Builder, SayBubblesStayATenthOfASecondPerByteButAtLeastThree)
{
    EXPECT_EQ(GfxObjHelper::SayTime(std::string(45, 'a')), 4.0f);
    EXPECT_EQ(GfxObjHelper::SayTime(std::string(25, 'a')), 3.0f);
    EXPECT_EQ(GfxObjHelper::SayTime(std::string(30, 'a')), 3.0f);
    EXPECT_EQ(GfxObjHelper::SayTime(""), 3.0f);
}

// The plan lists the model's meshes first, then the emotion's, then the items', and kind tells
// them apart as 0, 2 and 1.
TEST_F(Builder, ThePetsDrawableWearsItsColouredPartsItsFaceAndItsItems)
{
    sources.own.equippedItems[0] = 501;
    // Known to the item table, but without meshes for this model: reported and left out.
    sources.own.equippedItems[3] = 502;
    // Unknown to the item table: left out silently.
    sources.own.equippedItems[5] = 999;
    GfxObjHelper::AvatarPlan plan;
    int petType = -1;
    LogCapture capturedLog;
    ASSERT_TRUE(helper.PlanAvatar(kOwnPet, 90, "smile", plan, petType));
    const std::string out = capturedLog.Take();
    EXPECT_EQ(petType, kCat);
    EXPECT_NE(out.find("[GFX] Error : item mesh missing, id : 502, acc : owner\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("id : 999"), std::string::npos);

    struct Expected {
        const char* name;
        uint32_t colour;
        bool valid;
        int kind;
    };
    // Item colours hold red in the lowest byte: the hat's 239 205 171 is EF CD AB, read back as
    // 0xABCDEF, and the feather's 32 64 96 becomes 0x604020.
    const Expected expected[] = {
        {"body", 0x0000FF, true, 0},        {"ear", 0x00FF00, true, 0}, {"tail", 0, false, 0},
        {"mouth_smile", 0x112233, true, 2}, {"hat", 0xABCDEF, true, 1}, {"feather", 0x604020, true, 1},
    };
    ASSERT_EQ(plan.meshes.size(), std::size(expected));
    for (size_t i = 0; i < plan.meshes.size(); ++i) {
        EXPECT_EQ(plan.meshes[i].name, expected[i].name) << i;
        EXPECT_EQ(plan.meshes[i].colour, expected[i].colour) << i;
        EXPECT_EQ(plan.meshes[i].colourValid, expected[i].valid) << i;
        EXPECT_EQ(plan.meshes[i].kind, expected[i].kind) << i;
    }
    EXPECT_EQ(plan.modelFile, "cat.cfg");
    EXPECT_FALSE(plan.hasFace);
    EXPECT_TRUE(plan.scaled);
    EXPECT_FLOAT_EQ(plan.turnRadians, 90.0f * 3.1415927f / 180.0f);

    EXPECT_FALSE(helper.PlanAvatar(0x7654321, 0, "smile", plan, petType)) << "no such pet on the desktop";
}

// A visiting buddy's pet is drawn from the partner's record: its colours and what it wears, never
// the own pet's hat; and a buddy's hat shows while the own pet wears nothing.
TEST_F(Builder, AVisitingPetWearsItsOwnRecordsItemsNotTheOwnPets)
{
    constexpr int kBuddyPet = 0x2345678;
    sources.partner.petType = kCat;
    sources.partner.jid = "pal@im.example";
    sources.partner.colours[0] = 0x4080C0;
    host.OnBuddyConnect(kBuddyPet);
    struct Case {
        int ownItem, buddyItem;
        bool ownHat, buddyHat;
    };
    const Case cases[] = {{501, 0, true, false}, {0, 501, false, true}, {501, 501, true, true}, {0, 0, false, false}};
    for (const Case& c : cases) {
        // The records change after both pets are on the desktop, so PlanAvatar has to read the
        // worn items at each call.
        sources.own.equippedItems[0] = c.ownItem;
        sources.partner.equippedItems[0] = c.buddyItem;
        for (const int pet : {kOwnPet, kBuddyPet}) {
            GfxObjHelper::AvatarPlan plan;
            int petType = -1;
            // "blink" adds its own mesh with kind 2, so the kind check below keeps the face out of
            // the item list.
            ASSERT_TRUE(helper.PlanAvatar(pet, 0, "blink", plan, petType));
            std::vector<std::string> items;
            uint32_t body = 0;
            for (const GfxObjHelper::MeshPick& pick : plan.meshes) {
                if (pick.kind == 1)
                    items.push_back(pick.name);
                if (pick.name == "body")
                    body = pick.colour;
            }
            const bool hat = pet == kOwnPet ? c.ownHat : c.buddyHat;
            const std::vector<std::string> worn =
                hat ? std::vector<std::string>{"hat", "feather"} : std::vector<std::string>();
            EXPECT_EQ(items, worn) << (pet == kOwnPet ? "own" : "buddy") << " pet, own item " << c.ownItem
                                   << ", buddy item " << c.buddyItem;
            EXPECT_EQ(body, pet == kOwnPet ? 0x0000FFu : 0x4080C0u);
        }
    }
}

// An emotion row without meshes falls back to the clip with the same name and model. hasFace is
// then set, and the loop flag is the clip's.
TEST_F(Builder, AnEmotionWithoutMeshesPlaysItsClipAsFaceKeys)
{
    GfxObjHelper::AvatarPlan plan;
    int petType = 0;
    ASSERT_TRUE(helper.PlanAvatar(kOwnPet, 0, "sad", plan, petType));
    ASSERT_TRUE(plan.hasFace);
    EXPECT_TRUE(plan.faceLoop);
    // "nothing" has no meshes: only the blink is a key, at frame 16 of 8 per second.
    ASSERT_EQ(plan.faceKeys.size(), 1u);
    EXPECT_FLOAT_EQ(plan.faceKeys[0].time, 2.0f);
    ASSERT_EQ(plan.faceKeys[0].meshes.size(), 1u);
    EXPECT_EQ(plan.faceKeys[0].meshes[0].name, "eyes_shut");
    EXPECT_EQ(plan.faceKeys[0].meshes[0].kind, 2);
    EXPECT_EQ(plan.faceKeys[0].meshes[0].colour, 0x0A0B0Cu);
    EXPECT_TRUE(plan.faceKeys[0].meshes[0].colourValid);
}

// Each item is name:frame, and the time is frame / 8, so 5 gives 0.625 s. In the second case
// "nothing" has no emotion row, blink:0 is not positive and the last blink has no frame, so two
// keys remain. A text without its closing bracket, or with a second opening one, gives no keys at
// all.
TEST_F(Builder, FaceAnimationsKeepTheItemsWithMeshesAndAPositiveFrame)
{
    struct Case {
        const char* text;
        std::vector<float> times;
    };
    const Case cases[] = {
        {"emo[blink:5]", {5.0f / 8.0f}},
        {"emo[blink:5 smile:16 nothing:3 blink:0 blink]", {5.0f / 8.0f, 2.0f}},
        {"emo[blink:5", {}},
        {"emo[a[blink:5]", {}},
        {"emo[]", {}},
    };
    for (const Case& c : cases) {
        const std::vector<GfxObjHelper::FaceKey> keys = helper.PlanFaceAnimation(kCat, c.text);
        ASSERT_EQ(keys.size(), c.times.size()) << c.text;
        for (size_t i = 0; i < keys.size(); ++i)
            EXPECT_FLOAT_EQ(keys[i].time, c.times[i]) << c.text;
    }
}

// "smile" has no clip in the fixture, so its effect comes once, at time 0 with length 0.
TEST_F(Builder, EmotionEffectsAreTheRowsEffectAtTheClipsKeyTimes)
{
    std::vector<GfxObjHelper::EffectPlan> effects = helper.PlanEffects(kCat, "smile");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].text, "sparkle");
    EXPECT_EQ(effects[0].time, 0.0f);
    EXPECT_EQ(effects[0].length, 0.0f);
    EXPECT_EQ(effects[0].offsetX, 4);
    EXPECT_EQ(effects[0].offsetY, -6);
    // A row without an effect text gives no scene.
    EXPECT_TRUE(helper.PlanEffects(kCat, "blink").empty());
}

}  // namespace
