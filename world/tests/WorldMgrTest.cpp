/*
 * Fills the public tables of a WorldMgr by hand and checks the lookups that read them, with no
 * config text or archive involved. Each test builds its own world, so no state passes from one to
 * the next. The cases concentrate on the edges: empty tables, indices just outside a range,
 * unknown names, and values where plain integer arithmetic would overflow. Several lookups return
 * pointers into the tables, and the random-pick test compares those addresses directly, which
 * holds only while the tables are not resized.
 */
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "testing/LogCapture.h"
#include "testing/gtest.h"
#include "world/WorldMgr.h"

namespace {

std::string Printed(const std::function<void()>& body)
{
    LogCapture capturedLog;
    body();
    return capturedLog.Take();
}

// Serves two tables: in emotions the key is the number GetModelName looks up, while in itemMeshes
// it is the item's id.
MeshSetRow EmotionRow(const std::string& name, int model, int key, const std::string& mesh)
{
    MeshSetRow row;
    row.name = name;
    row.model = model;
    row.key = key;
    ModelMeshInfo info;
    info.SetName(mesh);
    row.meshes.push_back(info);
    return row;
}

SpellInfo Spell(int id, const std::string& name)
{
    SpellInfo spell;
    spell.skill_id = id;
    spell.name = name;
    return spell;
}

// Actor 1 is a pet of type 2 at age group 3 whose slot 4 is blue.
class OnePet : public WorldMgr::ActorPets {
public:
    // Returns false without touching the outputs for an actor it does not know, so the world has
    // to supply its own type and age.
    bool FindPet(int actor, int& petType, int& ageGroup) override
    {
        if (actor != 1)
            return false;
        petType = 2;
        ageGroup = 3;
        return true;
    }
    bool GetPetColour(int actor, int slot, uint32_t& colour) override
    {
        // A false here means that the pet has no colour of its own for the slot, and the fixed
        // colour of the mesh row applies.
        if (actor != 1 || slot != 4)
            return false;
        colour = 0x00FF0000;
        return true;
    }
};

}  // namespace

TEST(WorldMgrTables, ConstructionShapesTheSpeciesTables)
{
    WorldMgr world;
    // The shape is eight age groups, six types and eight slots. Only groups 0 to 6 are filled in
    // at construction; group 7 belongs to the NPCs and stays empty.
    ASSERT_EQ(world.meshParts.size(), 8u);
    ASSERT_EQ(world.modelScales.size(), 8u);
    for (int age = 0; age < 7; ++age) {
        ASSERT_EQ(world.meshParts[age].size(), 6u);
        ASSERT_EQ(world.modelScales[age].size(), 6u);
        for (int type = 0; type < 6; ++type) {
            ASSERT_EQ(world.meshParts[age][type].size(), 8u);
            // Slot -1 marks a row that no table has filled.
            EXPECT_EQ(world.meshParts[age][type][7].slot, -1);
            EXPECT_FLOAT_EQ(world.modelScales[age][type], 0.3f);
        }
    }
    EXPECT_TRUE(world.meshParts[7].empty());
    EXPECT_TRUE(world.modelScales[7].empty());
    EXPECT_TRUE(world.actions.empty());
    EXPECT_TRUE(world.levels.empty());
}

// A missing or short level table gives level 0 and no span; nothing is read outside the table.
TEST(WorldMgrLevels, LevelsAndSpans)
{
    struct Case {
        std::vector<int32_t> levels;
        int experience;
        int level;
        int stillNeeded;
        int span;
    };
    const std::vector<int32_t> table{100, 300, 600, INT_MAX};
    // The level is the number of thresholds reached, so 299 gives 1 and 300 gives 2. The span is
    // the distance between the thresholds on either side: at 100 it is 300 - 100 = 200, with 200
    // still needed. From 600 on, only the closing INT_MAX lies ahead, so nothing more is needed
    // and the span is 600, the last real threshold. For INT_MIN the need, 100 + 2147483648, does
    // not fit an int and is held at INT_MAX.
    const Case cases[] = {
        {{}, 500, 0, 0, 0},          {{INT_MAX}, 500, 0, 0, 0}, {{INT_MAX}, INT_MAX, 0, 0, 0},
        {table, 0, 0, 100, 100},     {table, -50, 0, 150, 100}, {table, INT_MIN, 0, INT_MAX, 100},
        {table, 99, 0, 1, 100},      {table, 100, 1, 200, 200}, {table, 299, 1, 1, 200},
        {table, 300, 2, 300, 300},   {table, 600, 3, 0, 600},   {table, 123456789, 3, 0, 600},
        {table, INT_MAX, 4, 0, 600},
    };
    for (const Case& c : cases) {
        WorldMgr world;
        world.levels = c.levels;
        EXPECT_EQ(world.LevelOfExp(c.experience), c.level) << c.levels.size() << " levels, " << c.experience;
        // Starting from -1 shows that both outputs are written even when the table is empty.
        int stillNeeded = -1;
        int span = -1;
        world.GetLevelExpSpan(c.experience, stillNeeded, span);
        EXPECT_EQ(stillNeeded, c.stillNeeded) << c.levels.size() << " levels, " << c.experience;
        EXPECT_EQ(span, c.span) << c.levels.size() << " levels, " << c.experience;
    }
}

TEST(WorldMgrLookups, ModelsSpeciesItemsAndSpells)
{
    WorldMgr world;
    ModelBasicInfo cat;
    cat.petType = 0;
    cat.ageGroup = 2;
    cat.speciesName = "first";
    world.models.push_back(cat);
    // The push above stored a copy, so changing cat makes a second row with the same type and age;
    // the lookup must return the first.
    cat.speciesName = "second";
    world.models.push_back(cat);
    ASSERT_NE(world.GetModelBasicInfo(0, 2), nullptr);
    EXPECT_EQ(world.GetModelBasicInfo(0, 2)->speciesName, "first");
    // A miss is logged as well as returned as null, so a caller that merely probes for a model
    // leaves a line in the log.
    EXPECT_EQ(Printed([&] { EXPECT_EQ(world.GetModelBasicInfo(1, 2), nullptr); }),
              "[CPP] GetModelBasicInfo Error, id 1, age 2\n");

    world.regPets[3].intro = "hi";
    ASSERT_NE(world.GetRegPetInfo(3), nullptr);
    EXPECT_EQ(world.GetRegPetInfo(3)->intro, "hi");
    EXPECT_EQ(world.GetRegPetInfo(2), nullptr);

    ItemInfo ball;
    ball.id = 1001;
    ball.name = "ball";
    world.items[1001] = ball;
    ItemInfo out;
    // A miss must leave the caller's item as it was, so it is given a recognisable name first.
    out.name = "untouched";
    EXPECT_FALSE(world.GetItemInfo(1002, out));
    EXPECT_EQ(out.name, "untouched");
    EXPECT_TRUE(world.GetItemInfo(1001, out));
    EXPECT_EQ(out.name, "ball");
    ASSERT_NE(world.FindItemInfo(1001), nullptr);
    EXPECT_EQ(world.FindItemInfo(7), nullptr);

    world.spells = {Spell(10, "ten"), Spell(20, "twenty"), Spell(30, "thirty")};
    for (int id : {10, 20, 30})
        ASSERT_NE(world.FindSpell(id), nullptr) << id;
    EXPECT_EQ(world.FindSpell(20)->name, "twenty");
    // These ids lie below the first, in a gap, past the last and below zero.
    for (int id : {0, 15, 31, -1})
        EXPECT_EQ(world.FindSpell(id), nullptr) << id;
    WorldMgr empty;
    EXPECT_EQ(empty.FindSpell(10), nullptr);

    SpellInfo spell;
    spell.skill_icon1 = "one";
    spell.skill_icon2 = "two";
    spell.skill_icon3 = "three";
    // Values up to 50 give the first text, 51 to 99 the second, and 100 or more the third.
    // Negative values and those above 100 fall into the outer ranges.
    const std::pair<int, const char*> values[] = {{-5, "one"}, {0, "one"},     {50, "one"},    {51, "two"},
                                                  {99, "two"}, {100, "three"}, {250, "three"}, {INT_MIN, "one"}};
    for (const auto& v : values)
        EXPECT_EQ(WorldMgr::GetSpellTextByValue(spell, v.first), v.second) << v.first;
}

TEST(WorldMgrLookups, ActionsAndVariants)
{
    WorldMgr world;
    // Index 0 is the action's name, 1 to 6 are the variants for types 0 to 5, and NPC variants
    // follow from 7 on, starting with type 100.
    world.actions.push_back(ActionRow{1, {"wash", "t0", "t1", "t2", "t3", "t4", "t5", "npc100", "npc101"}});
    world.actions.push_back(ActionRow{0, {"idle", "i0", "i1", "i2", "i3", "i4", "i5"}});
    world.actions.push_back(ActionRow{2, {"wash", "other"}});

    // The result is the posture and not the row's index, taken from the first row of that name:
    // "wash" gives 1 and never the 2 of the third row. An unknown name gives 0, which cannot be
    // told apart from a real posture 0.
    EXPECT_EQ(world.FindAction("wash"), 1);
    EXPECT_EQ(world.FindAction("idle"), 0);
    EXPECT_EQ(world.FindAction("Wash"), 0);
    EXPECT_EQ(world.GetPostureAction(1), "wash");
    // Here the search goes by posture, so it reaches the third row, which a search by name passes
    // over.
    EXPECT_EQ(world.GetPostureAction(2), "wash");
    EXPECT_EQ(world.GetPostureAction(5), "");

    struct Case {
        const char* name;
        int type;
        const char* variant;
    };
    // A type below 100 reads index type + 1, and one from 100 on reads type - 93: 3 gives index 4,
    // "t3", and 101 gives index 8, "npc101". Type 6 therefore lands on index 7, the first NPC
    // variant. If the index falls outside the row, as for "idle" with type 100, or the action is
    // unknown, the name asked for comes back unchanged.
    const Case cases[] = {
        {"wash", 0, "t0"},         {"wash", 3, "t3"},     {"idle", 5, "i5"},     {"wash", 100, "npc100"},
        {"wash", 101, "npc101"},   {"idle", 100, "idle"}, {"wash", 6, "npc100"}, {"wash", 99, "wash"},
        {"wash", 1000, "wash"},    {"wash", -1, "wash"},  {"wash", -7, "wash"},  {"jump", 0, "jump"},
        {"wash", INT_MAX, "wash"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world.GetActionVariant(c.name, c.type), c.variant) << c.name << " " << c.type;
}

TEST(WorldMgrLookups, MeshSlotsAndColourParts)
{
    WorldMgr world;
    MeshPartRow& tail = world.meshParts[3][2][5];
    tail.slot = 5;
    tail.name = "tail";
    tail.meshes[0] = "tail.cmf";
    tail.meshes[1] = "tip.cmf";
    MeshPartRow& ears = world.meshParts[3][2][4];
    ears.slot = 4;
    ears.name = "ears";
    ears.colour = 0x123456;
    world.meshParts[0][0][0].slot = 0;
    world.meshParts[0][0][0].name = "body";
    world.meshParts[0][0][0].colour = 0xABCDEF;
    // Construction leaves the NPC group empty, so it needs its rows before they can be written.
    // Its types count from 100: 101 is index 1, and 102 would be index 2, beyond the two rows made
    // here.
    world.meshParts[7].assign(2, std::vector<MeshPartRow>(8));
    world.meshParts[7][1][3].slot = 3;
    world.meshParts[7][1][3].meshes[0] = "hat.cmf";

    EXPECT_EQ(world.FindMeshId(3, 2, "tip.cmf"), 5);
    EXPECT_EQ(world.FindMeshId(3, 2, "Tip.cmf"), -1);
    EXPECT_EQ(world.FindMeshId(7, 101, "hat.cmf"), 3);
    EXPECT_EQ(world.FindMeshId(7, 102, "hat.cmf"), -1);
    EXPECT_EQ(world.FindMeshId(8, 0, "tip.cmf"), -1);
    EXPECT_EQ(world.FindMeshId(-1, 0, "tip.cmf"), -1);
    EXPECT_EQ(world.FindMeshId(3, 6, "tip.cmf"), -1);
    EXPECT_EQ(world.FindMeshId(3, -1, "tip.cmf"), -1);
    // Unfilled mesh places hold empty strings, so a plain comparison would match one of them and
    // return its slot.
    EXPECT_EQ(world.FindMeshId(3, 2, ""), -1) << "unused mesh names are not names";

    std::string name = "stale";
    uint32_t colour = 0;
    // Without the pets' source every actor reads type 0 at age group 0.
    EXPECT_TRUE(world.GetColorSlotPart(1, 0, name, colour));
    EXPECT_EQ(name, "body");
    EXPECT_EQ(colour, 0xABCDEFu);
    // Slot 1 of that row set was never filled. The call fails and also clears the name left by the
    // previous one.
    EXPECT_FALSE(world.GetColorSlotPart(1, 1, name, colour));
    EXPECT_EQ(name, "");

    OnePet pets;
    // The world is handed a pointer to a local object that is destroyed before the world is, so it
    // is reset to null at the end of the test.
    world.SetActorPets(&pets);
    EXPECT_TRUE(world.GetColorSlotPart(1, 4, name, colour));
    EXPECT_EQ(name, "ears");
    EXPECT_EQ(colour, 0x00FF0000u) << "the pet's own colour replaces the fixed one";
    EXPECT_TRUE(world.GetColorSlotPart(1, 5, name, colour));
    EXPECT_EQ(name, "tail");
    // The pet gives no colour for slot 5, so the row's own colour is used, which was left at 0.
    EXPECT_EQ(colour, 0u);
    EXPECT_TRUE(world.GetColorSlotPart(2, 0, name, colour)) << "an actor without a pet reads type 0, age 0";
    EXPECT_EQ(name, "body");
    // Slots run from 0 to 7, so 8 is the first one outside.
    EXPECT_FALSE(world.GetColorSlotPart(1, 8, name, colour));
    world.SetActorPets(nullptr);
}

// Random picks are checked by membership: every matching row comes up, no other row ever does.
TEST(WorldMgrLookups, RandomPicksAmongMatchingRows)
{
    WorldMgr world;
    world.emotions.push_back(EmotionRow("smile", 0, 1, "a"));
    world.emotions.push_back(EmotionRow("smile", 1, 1, "b"));
    world.emotions.push_back(EmotionRow("smile", 0, 1, "c"));
    world.emotions.push_back(EmotionRow("sad", 0, 0, "d"));
    std::set<const MeshSetRow*> seen;
    // If both rows are equally likely, 200 draws miss one of them with a chance of about 2 to the
    // power of -199, so the check on seen does not fail by bad luck.
    for (int i = 0; i < 200; ++i) {
        MeshSetRow* row = world.FindModelRow(0, "smile");
        ASSERT_TRUE(row == &world.emotions[0] || row == &world.emotions[2]);
        seen.insert(row);
    }
    EXPECT_EQ(seen.size(), 2u);
    std::vector<ModelMeshInfo>* meshes = world.FindModelMeshes(1, "smile");
    ASSERT_NE(meshes, nullptr);
    EXPECT_STREQ((*meshes)[0].name, "b");
    EXPECT_EQ(world.FindModelRow(2, "smile"), nullptr);
    EXPECT_EQ(world.FindModelMeshes(0, "angry"), nullptr);
    // The number here is the row's key, not its model: key 1 belongs to the "smile" rows and key 0
    // to "sad".
    EXPECT_EQ(world.GetModelName(1), "smile");
    EXPECT_EQ(world.GetModelName(0), "sad");
    EXPECT_EQ(world.GetModelName(4), "");

    world.emotionClips.resize(4);
    // Clips 0 and 1 match both name and model. Clip 2 differs only in the name and clip 3 only in
    // the model, so each would expose a lookup that ignored one of the two.
    const char* names[] = {"jump", "jump", "wave", "jump"};
    const int models[] = {3, 3, 3, 4};
    for (int i = 0; i < 4; ++i) {
        world.emotionClips[i].name = names[i];
        world.emotionClips[i].model = models[i];
    }
    std::set<const EmotionClip*> clips;
    for (int i = 0; i < 200; ++i) {
        EmotionClip* clip = world.FindEmotionClip(3, "jump");
        ASSERT_TRUE(clip == &world.emotionClips[0] || clip == &world.emotionClips[1]);
        clips.insert(clip);
    }
    EXPECT_EQ(clips.size(), 2u);
    // Both "wave" and model 4 occur in the table, but not in the same clip.
    EXPECT_EQ(world.FindEmotionClip(4, "wave"), nullptr);
}

TEST(WorldMgrLookups, ItemMeshesAndLongMeshNames)
{
    WorldMgr world;
    world.itemMeshes.push_back(EmotionRow("2001", 0, 2001, "hat"));
    // A second row for the same model and item is not a random alternative as it is for emotions:
    // the first one is returned.
    world.itemMeshes.push_back(EmotionRow("2001", 0, 2001, "second"));
    world.itemMeshes.push_back(EmotionRow("2001", 1, 2001, "other"));
    ASSERT_NE(world.FindItemMesh(0, 2001), nullptr);
    EXPECT_STREQ((*world.FindItemMesh(0, 2001))[0].name, "hat");
    EXPECT_STREQ((*world.FindItemMesh(1, 2001))[0].name, "other");
    EXPECT_EQ(world.FindItemMesh(2, 2001), nullptr);

    ModelMeshInfo info;
    // A name of 100 characters is cut to 63, leaving a terminated string.
    info.SetName(std::string(100, 'x'));
    EXPECT_EQ(std::string(info.name), std::string(63, 'x'));
}

TEST(WorldMgrLifecycle, ClearEmptiesFourTablesAndKeepsTheRest)
{
    WorldMgr world;
    world.actions.push_back(ActionRow{0, {"idle"}});
    world.models.push_back(ModelBasicInfo{});
    world.emotions.push_back(EmotionRow("smile", 0, 1, "a"));
    world.emotionClips.push_back(EmotionClip{});
    // Indexing the map creates the item, which is enough for GetItemInfo to find it later.
    world.items[5].name = "bone";
    world.spells = {Spell(10, "ten")};
    world.levels = {100, 200, INT_MAX};
    world.itemMeshes.push_back(EmotionRow("5", 0, 5, "bone"));
    world.Clear();
    EXPECT_TRUE(world.actions.empty());
    EXPECT_TRUE(world.models.empty());
    EXPECT_TRUE(world.emotions.empty());
    EXPECT_TRUE(world.emotionClips.empty());
    ItemInfo item;
    EXPECT_TRUE(world.GetItemInfo(5, item));
    EXPECT_NE(world.FindSpell(10), nullptr);
    // With the levels kept, 150 has passed 100 but not 200 and gives level 1; an emptied table
    // would give 0.
    EXPECT_EQ(world.LevelOfExp(150), 1);
    EXPECT_NE(world.FindItemMesh(0, 5), nullptr);
}
