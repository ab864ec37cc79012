/*
 * Feeds short hand-written texts to GfxConfig's table parsers and checks both what they leave in a
 * WorldMgr and what they log. Apart from the posture test, which only maps names to numbers, the
 * tests call a Parse function directly with no data manager set, so each text format is exercised
 * without archives. The last test goes through the Load functions instead, reading entries from
 * zip files it builds in the fixture's folder. Each case starts from a fresh WorldMgr, often
 * preloaded with old rows, because replacing, appending and keeping old content differ from table
 * to table.
 */
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "data/ZipBuilder.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "testing/LogCapture.h"
#include "testing/gtest.h"
#include "world/GfxConfig.h"
#include "world/WorldMgr.h"

namespace {

// Protects the entries of "config.zip" in the archive test below; the entry of "model.zip" is
// added without it.
const char kPassword[] = "tavrix.org";

// The "[CFG]" lines of a printout.
std::string CfgLines(const std::string& printed)
{
    std::string lines;
    size_t start = 0;
    while (start < printed.size()) {
        size_t end = printed.find('\n', start);
        // Moves one past the newline so that the copied line keeps it; a last line without a
        // newline runs to the end of the text.
        end = end == std::string::npos ? printed.size() : end + 1;
        // The prefix counts only at the start of a line. A last line shorter than five characters
        // simply compares unequal.
        if (printed.compare(start, 5, "[CFG]") == 0)
            lines += printed.substr(start, end - start);
        start = end;
    }
    return lines;
}

// Runs the body and returns what it logged.
template <typename Body>
std::string Printed(Body body)
{
    // The capture spans just the body, so a result the caller needs has to leave through a
    // variable the lambda captures by reference.
    LogCapture capturedLog;
    body();
    return capturedLog.Take();
}

std::vector<std::string> ActionNames(const WorldMgr& world)
{
    std::vector<std::string> names;
    // A row without names still yields an entry, so a comparison of the lists also compares the
    // number of rows.
    for (const ActionRow& row : world.actions)
        names.push_back(row.names.empty() ? std::string() : row.names[0]);
    return names;
}

}  // namespace

TEST(PostureIds, NamesAndUnknowns)
{
    // Three resting postures come first, then the six transitions between them. The match is case
    // sensitive, and an unknown or empty name gives -1.
    const std::pair<const char*, int> cases[] = {
        {"stand", 0},     {"sit", 1},       {"sleep", 2},       {"stand2sit", 3}, {"stand2sleep", 4}, {"sit2stand", 5},
        {"sit2sleep", 6}, {"sleep2sit", 7}, {"sleep2stand", 8}, {"walk", -1},     {"Stand", -1},      {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostureIdOf(c.first), c.second) << c.first;
}

TEST(Levels, ThresholdsAndTheClosingValue)
{
    struct Case {
        const char* text;
        std::vector<int32_t> levels;
        bool result;
    };
    // The last kept line is always replaced by INT_MAX: 100, 300, 900 becomes 100, 300, INT_MAX,
    // and a lone 50000 becomes just INT_MAX. Either a carriage return or a newline ends a line,
    // and a comment may be indented. Text without leading digits reads as 0, "7 apples" as 7, and
    // a number too large for the type is held at INT_MAX.
    const Case cases[] = {
        {"/ thresholds\r\n100\r\n\r\n300\r\n900\r\n", {100, 300, INT_MAX}, true},
        {"  50000\r\n", {INT_MAX}, true},
        {"10\n20\r30", {10, 20, INT_MAX}, true},
        {"  / indented comment\r\nxyz\r\n7 apples\r\n1", {0, 7, INT_MAX}, true},
        {"99999999999\r\n5", {INT_MAX, INT_MAX}, true},
        {"// only\r\n/ comments\r\n", {}, false},
        {"", {}, false},
    };
    for (const Case& c : cases) {
        WorldMgr world;
        // Old levels are put in first to show that a parse replaces them, and that a text with no
        // usable line still empties the table while returning false.
        world.levels = {1, 2, 3};
        GfxConfig config;
        EXPECT_EQ(config.ParseLevels(world, c.text), c.result) << c.text;
        EXPECT_EQ(world.levels, c.levels) << c.text;
    }
}

TEST(Actions, RowsPosturesAndBadLines)
{
    struct Case {
        const char* text;
        std::vector<std::string> names;
        std::vector<int> postures;
        const char* printed;
    };
    // A row has exactly eight columns: the posture, the action's name and six variants. Seven or
    // nine columns drop the row, but an unknown posture is only reported and the row stays with
    // posture -1.
    const Case cases[] = {
        {"// posture name variants\r\nstand idle a b c d e f\r\nsit\twash a b c d e f\r\n",
         {"idle", "wash"},
         {0, 1},
         ""},
        // A line of seven columns costs only itself; the line number counts kept lines.
        {"/ comment\r\nstand idle a b c d e f\r\nstand walk a b c d e\r\nsleep nap a b c d e f\r\n",
         {"idle", "nap"},
         {0, 2},
         "[CFG] column number wrong at line 1, Actions.txt\n"},
        {"stand idle a b c d e f g\r\n", {}, {}, "[CFG] column number wrong at line 0, Actions.txt\n"},
        {"walk stroll a b c d e f\r\n", {"stroll"}, {-1}, "[CFG] first column type wrong at line 0, Actions.txt\n"},
    };
    for (const Case& c : cases) {
        WorldMgr world;
        // This row must be gone afterwards, even when the text yields no row at all.
        world.actions.push_back(ActionRow{0, {"old"}});
        GfxConfig config;
        bool result = false;
        EXPECT_EQ(Printed([&] { result = config.ParseActions(world, "Actions.txt", c.text); }), c.printed) << c.text;
        // Bad lines show up in the log only; the result stays true even when the table ends up
        // empty.
        EXPECT_TRUE(result);
        EXPECT_EQ(ActionNames(world), c.names) << c.text;
        std::vector<int> postures;
        for (const ActionRow& row : world.actions)
            postures.push_back(row.posture);
        EXPECT_EQ(postures, c.postures) << c.text;
    }
    // The posture column is turned into a number and not stored among the names, so eight columns
    // leave seven names with the action's own name at index 0.
    WorldMgr world;
    GfxConfig().ParseActions(world, "Actions.txt", "stand idle t0 t1 t2 t3 t4 t5\r\n");
    ASSERT_EQ(world.actions.size(), 1u);
    EXPECT_EQ(world.actions[0].names, (std::vector<std::string>{"idle", "t0", "t1", "t2", "t3", "t4", "t5"}));
}

TEST(Models, FieldsAndSkippedLines)
{
    WorldMgr world;
    // Unlike the action and level tables, this one is appended to, so the row placed here stays at
    // index 0 and the parsed ones start at 1.
    world.models.push_back(ModelBasicInfo{});
    GfxConfig config;
    // Three of the five lines survive. Type 6 is past the last species, 5, and the dog's line has
    // seven columns where eight are needed; the fox's two extra columns are ignored.
    const char text[] =
        "2 0 male t2 cat 1 cat.cfg t3\r\n"
        "1 6 male t2 dragon 1 dragon.cfg t3\r\n"
        "1 1 male t2 dog 1 dog.cfg\r\n"
        "3 5 female t2 fox 2 fox.cfg t3 extra pieces\r\n"
        "4 x female t2 bird 0 bird.cfg t3\r\n";
    // Skipped model lines leave no trace in the log, in contrast to the action table's complaints.
    EXPECT_EQ(Printed([&] { EXPECT_TRUE(config.ParseModels(world, text)); }), "");
    ASSERT_EQ(world.models.size(), 4u) << "appended to what was there; type 6 and 7 columns skipped";
    const ModelBasicInfo& cat = world.models[1];
    EXPECT_EQ(cat.ageGroup, 2);
    EXPECT_EQ(cat.petType, 0);
    EXPECT_EQ(cat.sexText, "male");
    EXPECT_EQ(cat.text2, "t2");
    EXPECT_EQ(cat.speciesName, "cat");
    EXPECT_EQ(cat.sexValue, 1);
    EXPECT_EQ(cat.sexValueText, "1");
    EXPECT_EQ(cat.modelEntry, "cat.cfg");
    EXPECT_EQ(cat.text3, "t3");
    EXPECT_TRUE(cat.meshes.empty()) << "no data manager: the model entry cannot be read";
    EXPECT_EQ(world.models[2].speciesName, "fox");
    EXPECT_EQ(world.models[2].text3, "t3");
    EXPECT_EQ(world.models[3].petType, 0) << "a type without digits reads as 0";
}

TEST(MeshIds, BlocksScalesAndSlots)
{
    // A block is ten lines: the tag, the scale and one line for each of the eight slots. The
    // spaces, tabs and commas between names are all separators.
    auto block = [](const std::string& tag, const std::string& scale) {
        std::string text = tag + "\r\n" + scale + "\r\n";
        for (int slot = 0; slot < 8; ++slot)
            text += "part" + std::to_string(slot) + " \t m" + std::to_string(slot) + "a.cmf , m" +
                    std::to_string(slot) + "b.cmf\r\n";
        return text;
    };
    {
        WorldMgr world;
        // The type is the number inside the brackets, so text before them, as in "tag [3]", does
        // no harm. The comment line does not count towards a block.
        const std::string text = "// age group 2\r\n" + block("[1]", "0.5") + block("tag [3]", "1.25");
        EXPECT_EQ(Printed([&] { EXPECT_TRUE(GfxConfig().ParseMeshIds(world, "MeshID2.txt", text, 2)); }), "");
        EXPECT_FLOAT_EQ(world.modelScales[2][1], 0.5f);
        EXPECT_FLOAT_EQ(world.modelScales[2][3], 1.25f);
        // Type 0 has no block here and keeps the scale set when the world was constructed.
        EXPECT_FLOAT_EQ(world.modelScales[2][0], 0.3f);
        // The indices are age group, type and slot.
        const MeshPartRow& row = world.meshParts[2][3][6];
        EXPECT_EQ(row.slot, 6);
        EXPECT_EQ(row.name, "part6");
        EXPECT_EQ(row.meshes[0], "m6a.cmf");
        EXPECT_EQ(row.meshes[1], "m6b.cmf");
        EXPECT_EQ(row.meshes[2], "");
        EXPECT_EQ(row.colour, 0u);
        EXPECT_EQ(world.meshParts[2][0][0].slot, -1) << "a type without a block keeps its default rows";
        EXPECT_EQ(world.FindMeshId(2, 1, "m4b.cmf"), 4);
    }
    {
        // 25 kept lines: reported, the two whole blocks read.
        WorldMgr world;
        // Ten lines, ten lines and five make 25, which is not a multiple of ten. The remainder is
        // reported and type 2 keeps its default scale, yet the result is still true.
        const std::string text = block("[0]", "0.4") + block("[1]", "0.6") + "[2]\r\n0.7\r\nx\r\ny\r\nz\r\n";
        EXPECT_EQ(Printed([&] { EXPECT_TRUE(GfxConfig().ParseMeshIds(world, "MeshID0.txt", text, 0)); }),
                  "[CFG] parse MeshID0.txt failed\n");
        EXPECT_FLOAT_EQ(world.modelScales[0][1], 0.6f);
        EXPECT_FLOAT_EQ(world.modelScales[0][2], 0.3f);
    }
    {
        // A tag out of range stops the file; the blocks before it stay.
        WorldMgr world;
        // Types run from 0 to 5. The block for type 5 is valid but comes after the bad tag, so it
        // is never reached and its scale stays 0.3.
        const std::string text = block("[4]", "0.9") + block("[6]", "0.1") + block("[5]", "0.2");
        EXPECT_EQ(Printed([&] { EXPECT_FALSE(GfxConfig().ParseMeshIds(world, "MeshID3.txt", text, 3)); }),
                  "[CFG] parse MeshID3.txt failed : id tag out of range (6)\n");
        EXPECT_FLOAT_EQ(world.modelScales[3][4], 0.9f);
        EXPECT_FLOAT_EQ(world.modelScales[3][5], 0.3f);
    }
    {
        // More than five meshes keep the first five; the NPC group is not filled from these files.
        WorldMgr world;
        // The line names seven meshes for one slot; "a" to "e" fill the five places and "f" cannot
        // be found afterwards.
        std::string text = "[0]\r\n1\r\nbody,a,b,c,d,e,f,g\r\n";
        // The other seven slot lines complete the ten-line block. A part name with no meshes is
        // accepted.
        for (int slot = 1; slot < 8; ++slot)
            text += "p\r\n";
        EXPECT_TRUE(GfxConfig().ParseMeshIds(world, "MeshID1.txt", text, 1));
        const MeshPartRow& row = world.meshParts[1][0][0];
        EXPECT_EQ(row.name, "body");
        EXPECT_EQ(row.meshes[4], "e");
        EXPECT_EQ(world.FindMeshId(1, 0, "f"), -1);
        EXPECT_EQ(world.meshParts[1][0][7].name, "p");
        // Groups 7 and -1 are refused before anything is stored, although the same text was
        // accepted for group 1.
        EXPECT_FALSE(GfxConfig().ParseMeshIds(world, "MeshID7.txt", text, 7));
        EXPECT_FALSE(GfxConfig().ParseMeshIds(world, "MeshID.txt", text, -1));
        EXPECT_TRUE(world.meshParts[7].empty());
    }
}

TEST(RegPets, BlocksColoursAndErrors)
{
    // Eight colours of three numbers each, with commas, semicolons, spaces and tabs mixed to show
    // that they separate alike.
    const std::string colours = "theme=255,0,0, 0,255,0; 0,0,255\t1,2,3 4,5,6 7,8,9 10,11,12 13,14,15\r\n";
    // A block is ten lines, the last three being colour sets. Those share the key "theme", so only
    // their order tells them apart; set2 lets a case spoil the middle one.
    auto block = [&](const std::string& tag, const std::string& intro, const std::string& set2) {
        return tag +
               "\r\nskin = \"bg.swf\"\r\nvalues=3,4\r\nmodelA=\"a.cfg\"\r\nmodelB=\"b.cfg\"\r\n"
               "texts=one,two,three\r\nintro=\"" +
               intro + "\"\r\n" + colours + set2 + colours;
    };
    {
        WorldMgr world;
        const std::string text = "// species\r\n" + block("[2]", "first", colours);
        EXPECT_EQ(Printed([&] { GfxConfig().ParseRegPets(world, "RegPet.txt", text); }), "");
        const RegPetInfo* pet = world.GetRegPetInfo(2);
        ASSERT_NE(pet, nullptr);
        EXPECT_EQ(pet->skin, "bg.swf");
        EXPECT_EQ(pet->values[0], 3);
        EXPECT_EQ(pet->values[1], 4);
        EXPECT_EQ(pet->modelA, "a.cfg");
        EXPECT_EQ(pet->modelB, "b.cfg");
        EXPECT_EQ(pet->texts[0], "one");
        EXPECT_EQ(pet->texts[2], "three");
        EXPECT_EQ(pet->intro, "first");
        for (int set = 0; set < 3; ++set) {
            // The first number lands in the lowest byte: 255,0,0 becomes 0x000000FF, and 13,14,15
            // becomes 13 + 3584 + 983040 = 986637.
            EXPECT_EQ(pet->colourSets[set][0], 0x000000FFu);
            EXPECT_EQ(pet->colourSets[set][1], 0x0000FF00u);
            EXPECT_EQ(pet->colourSets[set][2], 0x00FF0000u);
            EXPECT_EQ(pet->colourSets[set][7], 13u + 256u * 14u + 65536u * 15u);
        }
        EXPECT_EQ(world.GetRegPetInfo(0), nullptr);
    }
    {
        // A colour set of the wrong size is reported and left as it was; a repeated tag overwrites;
        // a bad tag stops the file.
        WorldMgr world;
        // The second [1] block carries one colour where eight are needed in its middle set. Its
        // other fields still overwrite the first block's. The valid [3] block follows the bad tag
        // 9 and is not read.
        const std::string text = block("[1]", "first", colours) + block("[1]", "second", "theme=1,2,3\r\n") +
                                 block("[9]", "never", colours) + block("[3]", "never", colours);
        EXPECT_EQ(Printed([&] { GfxConfig().ParseRegPets(world, "RegPet.txt", text); }),
                  "[CFG] color set error : RegPet.txt\n[CFG] tag id error 9, RegPet.txt\n");
        const RegPetInfo* pet = world.GetRegPetInfo(1);
        ASSERT_NE(pet, nullptr);
        EXPECT_EQ(pet->intro, "second");
        EXPECT_EQ(pet->colourSets[1][0], 0x000000FFu) << "the first block's set stays";
        EXPECT_EQ(world.regPets.size(), 1u);
    }
    {
        WorldMgr world;
        // Ten lines plus a lone tag make eleven: the whole block is stored, the leftover is
        // reported, and type 1 gets no entry.
        EXPECT_EQ(
            Printed([&] { GfxConfig().ParseRegPets(world, "RegPet.txt", block("[0]", "x", colours) + "[1]\r\n"); }),
            "[CFG] parse RegPet.txt failed\n");
        EXPECT_NE(world.GetRegPetInfo(0), nullptr);
        EXPECT_EQ(world.GetRegPetInfo(1), nullptr);
    }
}

// The loaders over the archives: the entries they read, and what a missing entry does.
TEST(PetTableFiles, ReadFromTheArchivesOrReportedMissing)
{
    DataMgrFixture f;
    // The second model row names an entry that "model.zip" lacks, to show what becomes of a row
    // whose meshes cannot be read.
    ASSERT_TRUE(ZipBuilder()
                    .Add("level.txt", "100\r\n200\r\n", ZipBuilder::kDeflated, kPassword)
                    .Add("Actions.txt", "stand idle a b c d e f\r\n", ZipBuilder::kDeflated, kPassword)
                    .Add("Models.txt", "0 0 m t2 cat 1 cat.cfg t3\r\n1 0 m t2 cat 1 absent.cfg t3\r\n",
                         ZipBuilder::kDeflated, kPassword)
                    .Save(f.Data("config.zip")));
    // Only the lines whose key is exactly "mesh" and that have a value count, with or without
    // spaces around the sign. "meshes=x=y" and the bare "mesh" are passed over.
    ASSERT_TRUE(ZipBuilder()
                    .Add("cat.cfg", "skeleton=cat.csf\r\nmesh = body.cmf\r\nmesh=tail.cmf\r\nmeshes=x=y\r\nmesh\r\n")
                    .Save(f.Data("model.zip")));
    f.Start();

    WorldMgr world;
    GfxConfig config;
    // The fixture owns the data manager and config gets a plain pointer, so f has to be declared
    // before config to outlive it.
    config.SetDataMgr(f.data.get());
    EXPECT_TRUE(config.LoadLevels(world, "level.txt"));
    EXPECT_EQ(world.levels, (std::vector<int32_t>{100, INT_MAX}));
    EXPECT_TRUE(config.LoadActions(world, "Actions.txt"));
    EXPECT_EQ(world.actions.size(), 1u);
    EXPECT_TRUE(config.LoadModels(world, "Models.txt"));
    ASSERT_EQ(world.models.size(), 2u);
    EXPECT_EQ(world.models[0].meshes, (std::vector<std::string>{"body.cmf", "tail.cmf"}));
    // The row itself is kept; only its mesh list stays empty.
    EXPECT_TRUE(world.models[1].meshes.empty());

    // These loads run on the world filled above, so the checks after them tell which tables a
    // missing entry empties.
    const std::string printed = Printed([&] {
        EXPECT_FALSE(config.LoadLevels(world, "nolevel.txt"));
        EXPECT_FALSE(config.LoadActions(world, "noactions.txt"));
        EXPECT_FALSE(config.LoadMeshIds(world, "MeshID0.txt", 0));
        config.LoadRegPets(world, "RegPet.txt");
    });
    // Only the "[CFG]" lines are compared, so whatever else is logged about a missing entry does
    // not matter here.
    EXPECT_EQ(CfgLines(printed),
              "[CFG] cant find nolevel.txt\n[CFG] cant find noactions.txt\n[CFG] cant find MeshID0.txt\n"
              "[CFG] cant find RegPet.txt\n");
    EXPECT_EQ(world.levels, (std::vector<int32_t>{100, INT_MAX})) << "the levels are emptied only by a read";
    // The actions are cleared even though their entry is missing, unlike the levels.
    EXPECT_TRUE(world.actions.empty());
    // A missing model table is reported by the result alone. The whole log is compared here,
    // without the filter, and the two earlier rows remain.
    EXPECT_EQ(Printed([&] { EXPECT_FALSE(config.LoadModels(world, "NoModels.txt")); }), "");
    EXPECT_EQ(world.models.size(), 2u);
}
