// Loading NPCs from "npc.zip" into the world tables.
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

// Emotion, action and skin files are stored under this password; profiles, model files and the
// image are added without one.
const std::string kPassword = DataMgrServer::kDefaultArchivePassword;

// The second "name" key at the end is there to show that the first one wins.
std::string Profile(int id)
{
    const std::string n = std::to_string(id);
    return "; an NPC\r\n[npc]\r\nname = 老板" + n + "\r\nmodel = npc" + n + ".cfg\r\nemotion = npc" + n +
           "emo.txt\r\naction = npc" + n + "act.txt\r\nskinclr = npc" + n + "skin.txt\r\nname = second\r\n";
}

// The first value is the model scale, 0.5. The lines after it mix commas and tabs as separators
// and put spaces around the comma in the mesh list, and "hat" has no colour, so the parser must
// cope with each form.
const char kSkin[] = "[skin]\r\n0.5\r\nbody,255,0,0\r\nhead\t0\t255\t0\tface , ears\r\nhat\r\n";

class NpcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZipBuilder npc;
        for (int id : {101, 105}) {
            const std::string n = std::to_string(id);
            npc.Add("npc" + n + ".npc", Profile(id))
                .Add("npc" + n + ".cfg", "# model\r\nmesh=body" + n + "\r\nmesh;head\r\nbone=x\r\n")
                .Add("npc" + n + "emo.txt", "model " + n + "\r\nsmile smile_a\r\n", ZipBuilder::kDeflated, kPassword)
                .Add("npc" + n + "act.txt", "stand stand " + n + "_stand\r\nsit2stand sit " + n + "_sit\r\n",
                     ZipBuilder::kDeflated, kPassword)
                .Add("npc" + n + "skin.txt", kSkin, ZipBuilder::kDeflated, kPassword);
        }
        // This profile has no [npc] section, so loading 102 must fail although the entry exists.
        npc.Add("npc102.npc", "[other]\r\nname=x\r\n");
        // Three action lines against the two rows of the action table: the number of lines does
        // not match.
        npc.Add("npc103.npc", "[npc]\r\nname=long\r\naction=long.txt\r\n")
            .Add("long.txt", "stand stand a\r\nsit sit b\r\nsleep sleep c\r\n", ZipBuilder::kDeflated, kPassword);
        // The second line has four words where three are required.
        npc.Add("npc104.npc", "[npc]\r\naction=wide.txt\r\n")
            .Add("wide.txt", "stand stand a\r\nsit sit b c\r\n", ZipBuilder::kDeflated, kPassword);
        ASSERT_TRUE(npc.Save(f.Data("npc.zip")));
        // One set "smile_a" of one mesh "eye" with the value 5.
        static const char kImage[] =
            "\x01\x00\x00\x00"
            "\x07\x00"
            "smile_a"
            "\x01\x00"
            "\x03\x00"
            "eye"
            "\x05\x00\x00\x00";
        // The length is given explicitly because the data contains zero bytes; without it the
        // string would end after the first byte. One is subtracted for the literal's own
        // terminator.
        const std::string image(kImage, sizeof(kImage) - 1);
        ASSERT_TRUE(ZipBuilder().Add("emo.img", image).Save(f.Data("emofiles.zip")));
        f.Start();
        config.SetDataMgr(f.data.get());
        // Each row starts with 7 names, the posture and six variants. NPC columns follow these, so
        // NPC 100 would use column 7 and NPC 105 uses column 12.
        world.actions = {{0, {"stand", "s0", "s1", "s2", "s3", "s4", "s5"}},
                         {1, {"sit", "t0", "t1", "t2", "t3", "t4", "t5"}}};
    }

    DataMgrFixture f;
    WorldMgr world;
    GfxConfig config;
};

TEST_F(NpcTest, TheFirstNpcWidensTheTablesAndALaterSmallerIdFitsIn)
{
    LogCapture capturedLog;
    ASSERT_TRUE(config.LoadNpc(world, 105));
    const std::string out = capturedLog.Take();
    // "sit2stand" against the table's "sit" posture: reported, still stored.
    EXPECT_NE(out.find("[CPP] first two cloums mis-matching with actors : npc105act.txt\n"), std::string::npos);

    // NPC 105 uses row 105 - 100 = 5, so the group grows to 6 rows. The action rows grow from 7 to
    // 13 names to reach column 12.
    auto& group = world.meshParts[WorldMgr::kNpcAgeGroup];
    ASSERT_EQ(group.size(), 6u);
    ASSERT_EQ(world.modelScales[WorldMgr::kNpcAgeGroup].size(), 6u);
    for (const ActionRow& row : world.actions)
        ASSERT_EQ(row.names.size(), 13u);
    EXPECT_EQ(world.actions[0].names[12], "105_stand");
    EXPECT_EQ(world.actions[1].names[12], "105_sit");
    EXPECT_EQ(world.GetActionVariant("stand", 105), "105_stand");

    EXPECT_FLOAT_EQ(world.modelScales[WorldMgr::kNpcAgeGroup][5], 0.5f);
    const std::vector<MeshPartRow>& slots = group[5];
    EXPECT_EQ(slots[0].slot, 0);
    EXPECT_EQ(slots[0].name, "body");
    // Red goes into the lowest byte: 255,0,0 gives 0xFF, and 0,255,0 gives 0xFF00.
    EXPECT_EQ(slots[0].colour, 0x000000FFu);
    EXPECT_EQ(slots[0].meshes[0], "");
    EXPECT_EQ(slots[1].colour, 0x0000FF00u);
    EXPECT_EQ(slots[1].meshes[0], "face");
    EXPECT_EQ(slots[1].meshes[1], "ears");
    EXPECT_EQ(slots[2].name, "hat");
    // A line with just a name still fills its slot, with colour 0.
    EXPECT_EQ(slots[2].colour, 0u);
    EXPECT_EQ(slots[3].slot, -1);  // the file has no line for it

    ASSERT_EQ(world.models.size(), 1u);
    const ModelBasicInfo& model = world.models[0];
    EXPECT_EQ(model.ageGroup, 7);
    EXPECT_EQ(model.petType, 105);
    EXPECT_EQ(model.sexText, "老板105");  // the first of two "name" keys
    EXPECT_EQ(model.speciesName, "npc");
    EXPECT_EQ(model.modelEntry, "npc105.cfg");
    EXPECT_EQ(model.meshes, (std::vector<std::string>{"body105", "head"}));
    // The row holds one mesh because "smile_a" is looked up in the image, where that set has one.
    ASSERT_EQ(world.emotions.size(), 1u);
    EXPECT_EQ(world.emotions[0].model, 105);
    EXPECT_EQ(world.emotions[0].meshes.size(), 1u);

    // The lower id 101 uses row 1 and column 7 + 1 = 8, which already exist, so the tables must
    // keep their size and the data of 105 stays in place.
    ASSERT_TRUE(config.LoadNpc(world, 101));
    EXPECT_EQ(group.size(), 6u);
    EXPECT_EQ(world.actions[0].names.size(), 13u);
    EXPECT_EQ(world.actions[0].names[8], "101_stand");
    EXPECT_EQ(group[1][0].name, "body");
    EXPECT_EQ(world.models.size(), 2u);

    // Loaded before: nothing is read or added again.
    ASSERT_TRUE(config.LoadNpc(world, 105));
    // A repeated load reports success but adds no rows; otherwise models and emotions would appear
    // twice.
    EXPECT_EQ(world.models.size(), 2u);
    EXPECT_EQ(world.emotions.size(), 2u);
}

TEST_F(NpcTest, IdsOutsideTheRangeAndMissingProfilesChangeNothing)
{
    // Covers both kinds of failure: 99 and 1000 lie just outside the range, 102 has a profile
    // without the right section, and 110 has no profile. Empty tables and 7 names per row show
    // that nothing was widened before the refusal.
    for (int id : {99, 1000, 102, 110}) {
        EXPECT_FALSE(config.LoadNpc(world, id)) << id;
        EXPECT_TRUE(world.meshParts[WorldMgr::kNpcAgeGroup].empty()) << id;
        EXPECT_EQ(world.actions[0].names.size(), 7u) << id;
        EXPECT_TRUE(world.models.empty()) << id;
    }
}

TEST_F(NpcTest, ABrokenActionFileIsReportedAndTheNpcStillLoads)
{
    // For 103 the count is checked before anything is stored, so both rows stay empty; the message
    // gives 2 table rows against 3 lines. In both cases LoadNpc still returns true.
    const struct {
        int id;
        const char* message;
        const char* firstRow;
    } cases[] = {
        {103, "[CPP] npc action kfg file mis-matching with actors : long.txt, actor : 2, npc : 3\n", ""},
        // The first line is stored before the second is refused.
        {104, "[CPP] wide.txt needed to be 3 columns\n", "a"},
    };
    for (const auto& c : cases) {
        LogCapture capturedLog;
        EXPECT_TRUE(config.LoadNpc(world, c.id));
        const std::string out = capturedLog.Take();
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        // The column is 7 + (id - 100), which is id - 93: 10 for NPC 103 and 11 for NPC 104.
        const size_t column = static_cast<size_t>(c.id - 93);
        // The column must exist even when the action file is refused, and the checks below index
        // it.
        ASSERT_GT(world.actions[0].names.size(), column);
        EXPECT_EQ(world.actions[0].names[column], c.firstRow);
        EXPECT_EQ(world.actions[1].names[column], "");
    }
}

TEST_F(NpcTest, AnActionRowWithoutTheNpcColumnGrowsInsteadOfBeingWrittenPastItsEnd)
{
    ASSERT_TRUE(config.LoadNpc(world, 105));
    // The action table is read again: its rows lose the NPC columns.
    world.actions = {{0, {"stand", "s0", "s1", "s2", "s3", "s4", "s5"}},
                     {1, {"sit", "t0", "t1", "t2", "t3", "t4", "t5"}}};
    // Called directly, because LoadNpc skips an NPC it has loaded before. The rows are back to 7
    // names, so the parser has to widen them itself before it writes column 12.
    EXPECT_TRUE(config.ParseNpcActions(world, "again", "stand stand x\r\nsit sit y\r\n", 105));
    ASSERT_EQ(world.actions[1].names.size(), 13u);
    EXPECT_EQ(world.actions[1].names[12], "y");
    // A skin for an NPC whose columns were never made is not written anywhere.
    config.ParseNpcSkin(world, kSkin, 900);
    // NPC 900 would need row 800. The skin is dropped instead of widening the group, so the 6 rows
    // made for NPC 105 remain.
    EXPECT_EQ(world.meshParts[WorldMgr::kNpcAgeGroup].size(), 6u);
}

}  // namespace
