// The item, skill, event, emotion and item-mesh loaders over archives, and the lookups over what
// they load.
#include <set>
#include <string>
#include <vector>

#include "data/ZipBuilder.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "testing/LogCapture.h"
#include "testing/gtest.h"
#include "world/GfxConfig.h"
#include "world/WorldMgr.h"

namespace {

// The text tables are stored under this password, while "emo.img" is added without one.
const std::string kPassword = DataMgrServer::kDefaultArchivePassword;

// Writes the low byte first: 0x0102 becomes the bytes 02 01.
std::string U16(uint16_t v)
{
    return std::string{char(v & 0xFF), char(v >> 8)};
}

// The low half comes first, so 0xFF00 becomes 00 FF 00 00.
std::string U32(uint32_t v)
{
    return U16(uint16_t(v)) + U16(uint16_t(v >> 16));
}

// A 16-bit length comes before the characters, and no terminator follows them.
std::string Text(const std::string& s)
{
    return U16(uint16_t(s.size())) + s;
}

// "emo.img" with the sets "smile_a" (two meshes) and "sad_a" (one).
std::string EmoImageBytes()
{
    // The image starts with the number of sets. Each set has its name, its number of meshes and
    // then a name and a 32-bit colour per mesh; a wrong count would make the reader take the
    // following bytes for something else.
    return U32(2) + Text("smile_a") + U16(2) + Text("eye_happy") + U32(0xFF) + Text("mouth_open") + U32(0xFF00) +
           Text("sad_a") + U16(1) + Text("eye_tear") + U32(0xFF0000);
}

// The quoted "1,2" is one field in spite of its comma; if it were split, the columns after it
// would shift and "heals" would no longer be in column 22. The hat leaves the same field empty.
const char kItems[] =
    "id,name,t3,icon,stack,type,v7,sub,f9,t10,v11,v12,v13,v14,v15,level,list,v18,v19,v20,t21,effect,t23,t24,t25\r\n"
    "1001,apple,x,apple.png,1,1,0,0,0,x,0,0,0,0,0,2,\"1,2\",0,0,0,x,heals,x,x,x\r\n"
    "2001,hat,x,hat.png,0,3,0,0,0,x,0,0,0,0,0,5,,0,0,0,x,looks,x,x,x\r\n";
// The ids come as 30, 10, 20 on purpose, so the tests can see that loading puts them in order.
const char kSpells[] =
    "skill_id,require_level,copper,req_skillid,req_level,training_time,training_copper,decrease_hp,emotion,name,"
    "skill_icon1,skill_icon2,skill_icon3,description\r\n"
    "30,3,0,0,0,0,0,0,0,c,c1,c2,c3,x\r\n10,1,0,0,0,0,0,0,0,a,a1,a2,a3,x\r\n20,2,0,0,0,0,0,0,0,b,b1,b2,b3,x\r\n";
// A "model" line sets the model for the rows after it. Model 0 has two rows for "smile", which
// gives the random pick a choice.
const char kEmotions[] = "model 0\r\nsmile smile_a\r\nsmile sad_a\r\nsad sad_a\r\nmodel 1\r\nsmile smile_a\r\n";
const char kClips[] = "model 0\r\nblink loop eye_a 1 eye_b 2\r\nblink once eye_c 3\r\nmodel 1\r\nnod once head 1\r\n";
// The three numbers after the mesh name are its colour: 0 255 0 is read as 0x00FF00.
const char kItemMeshes[] = "model 0\r\n2001 hat 255 0 0\r\nmodel 1\r\n2001 hat1 0 255 0\r\n";

class WorldTablesTest : public ::testing::Test {
protected:
    // Both archives are saved before the data manager is started, and only then does the config
    // get it.
    void SetUp() override
    {
        ASSERT_TRUE(ZipBuilder()
                        .Add("Items.txt", kItems, ZipBuilder::kDeflated, kPassword)
                        .Add("spell.txt", kSpells, ZipBuilder::kDeflated, kPassword)
                        .Add("skevent.txt", "hungry, food < 10\r\n", ZipBuilder::kDeflated, kPassword)
                        .Add("evtdefine.txt", "feed 5 1 -2 10 0 3 -4\r\n", ZipBuilder::kDeflated, kPassword)
                        .Add("emotions.txt", kEmotions, ZipBuilder::kDeflated, kPassword)
                        .Add("demotions.txt", kClips, ZipBuilder::kDeflated, kPassword)
                        .Add("itemmesh.txt", kItemMeshes, ZipBuilder::kDeflated, kPassword)
                        .Save(f.Data("config.zip")));
        ASSERT_TRUE(ZipBuilder().Add("emo.img", EmoImageBytes()).Save(f.Data("emofiles.zip")));
        f.Start();
        config.SetDataMgr(f.data.get());
    }

    // Loads each table in turn. The checks are EXPECT, so one failing loader does not stop the
    // others; the loaders for spells and skill events are called without a check on a result.
    void LoadAll()
    {
        EXPECT_TRUE(config.LoadItems(world, "Items.txt"));
        config.LoadSpells(world, "spell.txt");
        config.LoadSkillEvents(world, "skevent.txt");
        EXPECT_TRUE(config.LoadEventDefs(world, "evtdefine.txt"));
        EXPECT_TRUE(config.LoadEmotions(world, "config.zip", "emotions.txt"));
        EXPECT_TRUE(config.LoadEmotionClips(world, "demotions.txt"));
        EXPECT_TRUE(config.LoadItemMeshes(world, "itemmesh.txt"));
    }

    DataMgrFixture f;
    WorldMgr world;
    GfxConfig config;
};

TEST_F(WorldTablesTest, ItemsSkillsAndEventsAreFoundByTheirKeys)
{
    LoadAll();
    ItemInfo item;
    ASSERT_TRUE(world.GetItemInfo(1001, item));
    EXPECT_EQ(item.name, "apple");
    EXPECT_EQ(item.texts21to25[1], "heals");
    ASSERT_NE(world.FindItemInfo(2001), nullptr);
    // Index 5 of the values for columns 11 to 16 is column 16, the level, which is 5 for the hat.
    EXPECT_EQ(world.FindItemInfo(2001)->values11to16[5], 5);
    // A marker value: a failed lookup must leave the caller's item as it was.
    item.name = "untouched";
    EXPECT_FALSE(world.GetItemInfo(7, item));
    EXPECT_EQ(item.name, "untouched");
    EXPECT_EQ(world.FindItemInfo(7), nullptr);

    for (int id : {10, 20, 30}) {
        ASSERT_NE(world.FindSpell(id), nullptr) << id;
        EXPECT_EQ(world.FindSpell(id)->skill_id, id);
    }
    // Spell 10 stood second in the file but comes first in the table, so the rows are ordered by
    // id.
    EXPECT_EQ(world.spells[0].name, "a");
    // The id 15 lies between two rows and 31 beyond the last one, so a search that stops at the
    // nearest row would be caught.
    EXPECT_EQ(world.FindSpell(15), nullptr);
    EXPECT_EQ(world.FindSpell(31), nullptr);

    // The text after the first comma is kept without its leading space.
    EXPECT_EQ(world.skillEvents.at("hungry"), "food < 10");
    // Of the numbers after "feed", which are 5, 1, -2, 10, the fourth is stored as the smile
    // value.
    EXPECT_EQ(world.GetEventTable().Find("feed").smile, 10);
}

TEST_F(WorldTablesTest, SpellTextFollowsTheValue)
{
    LoadAll();
    const SpellInfo& spell = *world.FindSpell(10);
    // The texts are the three icon columns. Values up to 50, negative ones included, give the
    // first, 51 to 99 the second, and 100 or more the third.
    const struct {
        int value;
        const char* text;
    } cases[] = {{-5, "a1"}, {0, "a1"}, {50, "a1"}, {51, "a2"}, {99, "a2"}, {100, "a3"}, {250, "a3"}};
    for (const auto& c : cases)
        EXPECT_EQ(WorldMgr::GetSpellTextByValue(spell, c.value), c.text) << c.value;
}

TEST_F(WorldTablesTest, RandomPicksReturnEveryMatchingRowAndOnlyThose)
{
    LoadAll();
    // Stops here if a row is absent, since the checks below index up to row 3.
    ASSERT_EQ(world.emotions.size(), 4u);
    std::set<const MeshSetRow*> rows;
    std::set<const EmotionClip*> clips;
    // If the two rows are drawn evenly, the chance that 200 draws miss one of them is about 1 in 2
    // to the power 199, so the test needs no fixed seed.
    for (int i = 0; i < 200; ++i) {
        const MeshSetRow* row = world.FindModelRow(0, "smile");
        // Comparing addresses shows that the lookup returns a row of the table itself and that
        // rows of another model or name are not picked.
        ASSERT_TRUE(row == &world.emotions[0] || row == &world.emotions[1]);
        rows.insert(row);
        const EmotionClip* clip = world.FindEmotionClip(0, "blink");
        ASSERT_TRUE(clip == &world.emotionClips[0] || clip == &world.emotionClips[1]);
        clips.insert(clip);
    }
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(clips.size(), 2u);
    EXPECT_EQ(world.FindModelRow(1, "smile"), &world.emotions[3]);
    EXPECT_EQ(world.FindModelRow(2, "smile"), nullptr);
    EXPECT_EQ(world.FindModelMeshes(0, "sad"), &world.emotions[2].meshes);
    EXPECT_EQ(world.FindModelMeshes(0, "angry"), nullptr);
    // Model 1 has only "nod"; a "blink" of model 0 must not stand in for it.
    EXPECT_EQ(world.FindEmotionClip(1, "blink"), nullptr);
    EXPECT_EQ(world.FindEmotionClip(1, "nod"), &world.emotionClips[2]);
}

TEST_F(WorldTablesTest, EmotionMeshesComeFromTheImageAndItemMeshesByPetType)
{
    LoadAll();
    ASSERT_EQ(world.emotions[0].meshes.size(), 2u);
    EXPECT_STREQ(world.emotions[0].meshes[1].name, "mouth_open");
    EXPECT_EQ(world.emotions[0].meshes[1].colour, 0xFF00u);
    // The names get their keys in alphabetical order, not file order: "sad" is 0 and "smile" is 1,
    // although "smile" comes first in the file. A key without a name gives an empty string.
    EXPECT_EQ(world.emotions[2].key, 0);
    EXPECT_EQ(world.GetModelName(1), "smile");
    EXPECT_EQ(world.GetModelName(0), "sad");
    EXPECT_EQ(world.GetModelName(4), "");

    const std::vector<ModelMeshInfo>* hat = world.FindItemMesh(1, 2001);
    ASSERT_NE(hat, nullptr);
    ASSERT_EQ(hat->size(), 1u);
    EXPECT_STREQ((*hat)[0].name, "hat1");
    EXPECT_EQ((*hat)[0].colour, 0x00FF00u);
    // Pet type 2 has no section in the mesh file, and item 1001 exists as an item but has no mesh
    // row; both give null.
    EXPECT_EQ(world.FindItemMesh(2, 2001), nullptr);
    EXPECT_EQ(world.FindItemMesh(0, 1001), nullptr);
}

TEST_F(WorldTablesTest, ClearLeavesItemsAndSpellsUsable)
{
    LoadAll();
    // Drops the emotions and clips but keeps items and spells, so code that looks those up still
    // works afterwards.
    world.Clear();
    EXPECT_TRUE(world.emotions.empty());
    EXPECT_TRUE(world.emotionClips.empty());
    EXPECT_EQ(world.FindModelRow(0, "smile"), nullptr);
    EXPECT_NE(world.FindItemInfo(1001), nullptr);
    EXPECT_NE(world.FindSpell(20), nullptr);
}

TEST(WorldTablesMissingTest, MissingEntriesLeaveTheTablesEmptyWithTheirMessages)
{
    DataMgrFixture f;
    // The archive opens but lacks the wanted entries, and "emofiles.zip" is not made at all.
    ASSERT_TRUE(ZipBuilder().Add("other.txt", "x", ZipBuilder::kDeflated, kPassword).Save(f.Data("config.zip")));
    f.Start();
    WorldMgr world;
    GfxConfig config;
    config.SetDataMgr(f.data.get());
    // Old rows are put in first: a load that finds no entry must still empty the table, not leave
    // the earlier content.
    world.items[1] = ItemInfo();
    world.skillEvents["old"] = "1";
    LogCapture capturedLog;
    EXPECT_FALSE(config.LoadItems(world, "Items.txt"));
    config.LoadSpells(world, "spell.txt");
    config.LoadSkillEvents(world, "skevent.txt");
    EXPECT_FALSE(config.LoadEventDefs(world, "evtdefine.txt"));
    EXPECT_FALSE(config.LoadEmotions(world, "config.zip", "emotions.txt"));
    EXPECT_FALSE(config.LoadEmotionClips(world, "demotions.txt"));
    EXPECT_FALSE(config.LoadItemMeshes(world, "itemmesh.txt"));
    EmoImage image;
    // Read directly to show that the image stays empty and its own message is logged.
    config.ReadEmoImage(image);
    const std::string out = capturedLog.Take();
    EXPECT_TRUE(world.items.empty());
    EXPECT_TRUE(world.spells.empty());
    EXPECT_TRUE(world.skillEvents.empty());
    EXPECT_TRUE(world.emotions.empty());
    EXPECT_TRUE(image.empty());
    EXPECT_NE(out.find("[CFG] cant find config.zip, emotions.txt\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[CFG] cant find emo.img\n"), std::string::npos) << out;
}

}  // namespace
