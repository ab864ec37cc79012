#include <algorithm>
#include <climits>
#include <set>
#include <utility>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "behavior/BehaviorProgram.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "im/IMProgram.h"
#include "net/CBusinessInterface.h"
#include "testing/LogCapture.h"
#include "testing/gtest.h"
#include "world/GfxConfig.h"
#include "world/WorldMgr.h"
#include "world/program/WorldProgram.h"

namespace {

// The step names of the "[CPP]   X loaded : N ms" lines, in order.
std::vector<std::string> StepLines(const std::string& printed)
{
    std::vector<std::string> steps;
    std::istringstream lines(printed);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, 8, "[CPP]   ") != 0)
            continue;
        const size_t colon = line.rfind(" : ");
        EXPECT_NE(colon, std::string::npos) << line;
        EXPECT_EQ(line.substr(line.size() - 3), " ms") << line;
        steps.push_back(line.substr(8, colon - 8));
    }
    return steps;
}

const std::vector<std::string> kSteps = {
    "level.txt loaded",   "Actions.txt loaded",  "Models.txt loaded",    "MeshIDs.txt loaded",   "RegPet.txt loaded",
    "Items.txt loaded",   "emotions.txt loaded", "demotions.txt loaded", "evtdefine.txt loaded", "itemmesh.txt loaded",
    "skevent.txt loaded", "spell.txt loaded",    "wordattr.htm loaded",  "ui.txt loaded",        "tlk BuildDB",
};

}  // namespace

TEST(WorldInit, TheSampleDataLoadsInFifteenTimedSteps)
{
    DataMgrFixture f;
    for (const char* archive : {"config.zip", "model.zip", "emofiles.zip"})
        ASSERT_TRUE(f.CopySample(FELBIX_SAMPLE_DATA_DIR, archive))
            << archive << " is not in " << FELBIX_SAMPLE_DATA_DIR;
    f.Start();

    WorldMgr world;
    LogCapture capturedLog;
    const bool ready = world.Init(f.data.get());
    const std::string printed = capturedLog.Take();
    EXPECT_TRUE(ready);
    EXPECT_EQ(StepLines(printed), kSteps) << printed;
    // No loader of the pet tables complained: each entry shows up first in its own step line.
    const std::pair<const char*, const char*> entries[] = {
        {"level.txt", "level.txt loaded"}, {"Actions.txt", "Actions.txt loaded"}, {"Models.txt", "Models.txt loaded"},
        {"MeshID", "MeshIDs.txt loaded"},  {"RegPet.txt", "RegPet.txt loaded"},   {".cfg", "no such line"}};
    for (const auto& e : entries)
        EXPECT_EQ(printed.find(e.first), printed.find(e.second)) << e.first << "\n" << printed;

    // Levels: 69 thresholds and the closing one.
    ASSERT_EQ(world.levels.size(), 70u);
    EXPECT_EQ(world.levels.back(), INT_MAX);
    EXPECT_EQ(world.LevelOfExp(0), 0);
    EXPECT_EQ(world.LevelOfExp(world.levels[9]), 10);
    EXPECT_EQ(world.LevelOfExp(INT_MAX - 1), 69);

    // A dozen actions and their cat variants.
    EXPECT_GE(world.actions.size(), 12u);
    EXPECT_EQ(world.FindAction("sitidle"), 1);
    EXPECT_EQ(world.FindAction("sleeping"), 2);
    EXPECT_EQ(world.GetActionVariant("idle", 0), "idle.caf");
    EXPECT_EQ(world.GetActionVariant("idle", 3), "idle");
    for (const ActionRow& row : world.actions) {
        EXPECT_GE(row.posture, 0) << row.names[0];
        EXPECT_EQ(row.names.size(), 7u) << row.names[0];
    }

    // One species, a model row per age group with its meshes; its parts and scales.
    for (int age = 0; age < 7; ++age) {
        const ModelBasicInfo* model = world.GetModelBasicInfo(0, age);
        ASSERT_NE(model, nullptr) << age;
        EXPECT_FALSE(model->meshes.empty()) << model->modelEntry;
        EXPECT_GT(world.modelScales[age][0], 0.1f);
        EXPECT_EQ(world.FindMeshId(age, 0, "tail.cmf"), 5) << age;
        EXPECT_EQ(world.FindMeshId(age, 0, "paw_br.cmf"), 6) << age;
        for (int slot = 0; slot < 8; ++slot)
            EXPECT_FALSE(world.meshParts[age][0][slot].name.empty()) << age << " " << slot;
    }
    EXPECT_EQ(world.GetModelBasicInfo(0, 6)->meshes.back(), "belly.cmf");

    const RegPetInfo* cat = world.GetRegPetInfo(0);
    ASSERT_NE(cat, nullptr);
    // The species' preview: its background in "ui.zip", the animation and the model it plays.
    EXPECT_EQ(cat->skin, "regpet/bg0.png");
    EXPECT_EQ(cat->modelA, "idle.caf");
    EXPECT_EQ(cat->modelB, "cat_adult.cfg");
    EXPECT_EQ(cat->texts[2], "regpet/preset0_3.png");
    EXPECT_FALSE(cat->intro.empty());
    EXPECT_EQ(cat->colourSets[0][0], 250u + 256u * 170u + 65536u * 80u);
    EXPECT_EQ(cat->colourSets[2][7], 245u + 256u * 245u + 65536u * 245u);
    for (int type = 1; type < WorldMgr::kSpeciesCount; ++type) {
        ASSERT_NE(world.GetRegPetInfo(type), nullptr) << type;
        EXPECT_NE(world.GetModelBasicInfo(type, 0), nullptr) << type;
        EXPECT_EQ(world.FindMeshId(0, type, "tail.cmf"), 5) << type;
    }

    EXPECT_GT(world.GetTalkDB().GetFileCount(), 0);

    world.Clear();
    EXPECT_TRUE(world.actions.empty());
    EXPECT_EQ(world.levels.size(), 70u);
}

// Without any archive every step still runs and prints its line; the tables stay empty.
TEST(WorldInit, MissingArchivesLeaveEmptyTables)
{
    DataMgrFixture f;
    f.Start();
    WorldMgr world;
    LogCapture capturedLog;
    EXPECT_TRUE(world.Init(f.data.get()));
    const std::string printed = capturedLog.Take();
    EXPECT_EQ(StepLines(printed), kSteps) << printed;
    EXPECT_NE(printed.find("[CFG] cant find level.txt"), std::string::npos) << printed;
    EXPECT_TRUE(world.levels.empty());
    EXPECT_TRUE(world.actions.empty());
    EXPECT_TRUE(world.models.empty());
    EXPECT_TRUE(world.regPets.empty());
    EXPECT_TRUE(world.uiText.empty());
    EXPECT_EQ(world.LevelOfExp(1000), 0);
}

// The sample items, skills, events, emotions and NPCs load without a complaint and answer.
TEST(WorldInit, TheSampleItemEmotionAndNpcTablesAnswer)
{
    DataMgrFixture f;
    for (const char* archive : {"config.zip", "model.zip", "emofiles.zip", "npc.zip"})
        ASSERT_TRUE(f.CopySample(FELBIX_SAMPLE_DATA_DIR, archive))
            << archive << " is not in " << FELBIX_SAMPLE_DATA_DIR;
    f.Start();

    WorldMgr world;
    LogCapture capturedLog;
    world.Init(f.data.get());
    GfxConfig config;
    config.SetDataMgr(f.data.get());
    const bool npcs = config.LoadNpc(world, 101) && config.LoadNpc(world, 102);
    std::string printed = capturedLog.Take();
    EXPECT_TRUE(npcs);
    // The sample set has no word table yet.
    const std::string noWords = "[CFG] word table cant be found : talktemplate.zip, wordattr.htm\n";
    if (printed.find(noWords) != std::string::npos)
        printed.erase(printed.find(noWords), noWords.size());
    for (const char* complaint : {"[CFG]", "[CSV]", "parsing error", "cant find", "mis-matching", "needed to be"})
        EXPECT_EQ(printed.find(complaint), std::string::npos) << complaint << "\n" << printed;

    // A few items of each package category.
    std::set<int> types;
    for (const auto& item : world.items)
        types.insert(item.second.type);
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    ItemInfo hat;
    ASSERT_TRUE(world.GetItemInfo(3001, hat));
    EXPECT_EQ(hat.subKind, 1);
    EXPECT_EQ(world.FindItemInfo(4002)->list17, (std::vector<int32_t>{4001, 4001, 4001}));

    ASSERT_NE(world.FindSpell(201), nullptr);
    EXPECT_EQ(world.FindSpell(201)->req_skillid, 101);
    EXPECT_FALSE(WorldMgr::GetSpellTextByValue(*world.FindSpell(201), 100).empty());
    EXPECT_FALSE(world.skillEvents.empty());

    // Events the shell raises move the emotions.
    for (const char* name : {"levelup", "playwithme", "doubleclickme", "skevent", "gesture"})
        EXPECT_EQ(world.GetEventTable().Find(name).name, name);
    EXPECT_GT(world.GetEventTable().Find("levelup").smile, 0);
    // Events raised with arguments: without a row of its own such an event goes out without a name
    // (an activity's start tip, a visit).
    for (const char* name : {"msgtip", "twopet", "gesture"}) {
        EXPECT_EQ(world.GetEventTable().Find(name).name, name);
        EXPECT_GT(world.GetEventTable().Find(name).evtprio, 0) << name;
    }

    // Every emotion of the cat has meshes of its model; the clips and item meshes are the cat's.
    const ModelBasicInfo* cat = world.GetModelBasicInfo(0, 6);
    ASSERT_NE(cat, nullptr);
    for (const char* emotion : {"sad", "smile", "angry", "mild", "boring"}) {
        const std::vector<ModelMeshInfo>* meshes = world.FindModelMeshes(0, emotion);
        ASSERT_NE(meshes, nullptr) << emotion;
        ASSERT_FALSE(meshes->empty()) << emotion;
        for (const ModelMeshInfo& mesh : *meshes)
            EXPECT_NE(std::find(cat->meshes.begin(), cat->meshes.end(), mesh.name), cat->meshes.end())
                << emotion << " " << mesh.name;
    }
    EXPECT_EQ(world.GetModelName(1), "smile");
    ASSERT_NE(world.FindEmotionClip(0, "blink"), nullptr);
    ASSERT_NE(world.FindItemMesh(0, 3002), nullptr);
    EXPECT_EQ(world.FindItemMesh(0, 3002)->size(), 2u);
    // The hats, crowns and scarves show on every species: without its mesh a worn piece is counted
    // in the wardrobe and never drawn (the sample account wears the yellow hat 31).
    for (int type = 0; type < WorldMgr::kSpeciesCount; ++type)
        for (int item : {31, 40, 50, 3001, 3003, 9518, 9519})
            EXPECT_NE(world.FindItemMesh(type, item), nullptr) << type << " " << item;

    // The windows' widgets have their words: a script of "uicontrol.tlk" for each number the
    // activity windows (game 3, work 4, school 11, training 12), the fight's score (5) and the pet's
    // messages (100) play.
    const TlkFileEntry* widgets = world.GetTalkDB().FindFile("uicontrol.tlk");
    ASSERT_NE(widgets, nullptr);
    for (int widget : {3, 4, 5, 11, 12, 100}) {
        const std::string condition = "widget == " + std::to_string(widget);
        EXPECT_TRUE(std::any_of(widgets->scripts.begin(), widgets->scripts.end(), [&](const TlkScriptEntry& s) {
            return s.condition == condition;
        })) << condition;
    }

    // The two NPCs: their columns, models, emotions and skins.
    EXPECT_EQ(world.GetActionVariant("idle", 101), "npc101_idle");
    EXPECT_EQ(world.GetActionVariant("wakeup", 102), "npc102_wakeup");
    ASSERT_NE(world.GetModelBasicInfo(102, 7), nullptr);
    EXPECT_EQ(world.GetModelBasicInfo(102, 7)->meshes.size(), 3u);
    EXPECT_NE(world.FindModelRow(101, "smile"), nullptr);
    EXPECT_EQ(world.FindMeshId(7, 102, "npc_hat102.cmf"), 2);
    EXPECT_FLOAT_EQ(world.modelScales[7][1], 0.4f);
}

// The shell's view of the tables through the world's face.
TEST(WorldInit, TheFaceAnswersFromTheTables)
{
    DataMgrFixture f;
    for (const char* archive : {"config.zip", "model.zip", "emofiles.zip"})
        ASSERT_TRUE(f.CopySample(FELBIX_SAMPLE_DATA_DIR, archive)) << archive;
    f.Start();

    CBusinessInterface client;
    BehaviorProgram behaviour;
    IMProgram im(behaviour, client);
    WorldProgram program(im, client);
    LogCapture capturedLog;
    const bool ready = program.InitWorld(f.data.get());
    capturedLog.Take();
    ASSERT_TRUE(ready);

    WorldFace::EventDef event;
    ASSERT_TRUE(program.FindEventDef("playwithme", &event));
    EXPECT_EQ(event.name, "playwithme");
    EXPECT_EQ(event.priority, 3);
    EXPECT_EQ(event.addType, 1);
    EXPECT_FALSE(program.FindEventDef("no such event", &event));

    std::string typeName;
    std::string sexText;
    ASSERT_TRUE(program.GetModelTexts(0, 0, &typeName, &sexText));
    EXPECT_EQ(typeName, "\xd0\xa1\xc3\xa8") << "the species' name, in GBK";
    EXPECT_EQ(sexText, "\xb9\xab") << "the sex word, in GBK";
    // Every species has its rows in the sample; a type beyond them has none.
    EXPECT_TRUE(program.GetModelTexts(5, 0, &typeName, &sexText));
    EXPECT_FALSE(program.GetModelTexts(9, 0, &typeName, &sexText));
    capturedLog.Take();

    const int top = program.GetWorldMgr().levels[68];
    EXPECT_EQ(program.LevelOfExp(top), 69);
    EXPECT_EQ(program.SkillEvents().count("night"), 1u);
    EXPECT_EQ(program.ReadWorldText("ui.txt"), program.GetWorldMgr().uiText);
    EXPECT_NE(program.ReadWorldText("config.txt").find("[scene]"), std::string::npos);
    EXPECT_EQ(program.ReadWorldText("absent.txt"), "");

    program.ClearWorld();
    EXPECT_TRUE(program.GetWorldMgr().models.empty());
}
