// Action models over a data folder: scoring through a compiled script and a fuzzy model,
// generating a behaviour whose talk script the database picks, the play counters, and the
// sample data's start-up script proposing behaviours by itself.
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>

#include "behavior/ActionModel.h"
#include "behavior/CFuzzyModel.h"
#include "behavior/tests/BehaviorFakes.h"
#include "foundation/data/ResourceMgr.h"
#include "testing/scriptasm/ScriptAsm.h"
#include "testing/LogCapture.h"

namespace {

std::string ReadSource(const char* relative)
{
    std::ifstream in(std::string(FELBIX_SOURCE_DIR "/") + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Assembled(const std::string& source)
{
    const std::vector<uint8_t> bytes = ScriptAsm::Assemble(source).bytes;
    return std::string(bytes.begin(), bytes.end());
}

// "Run" evaluates the fuzzy model named by the variable "fcl" (default "pet.fcl"); "Play" sets
// the talk variable "evtprio" to the model's variable "prio" when that is not 0, and fails
// (calls a native with a bad object) when the model's "fail" is set.
const char kModelScript[] = R"(
slot m K ref word=1
slot fclname E = "fcl"
slot defaultfcl E = "pet.fcl"
slot fcl E ref
slot prioname E = "prio"
slot evtprio E = "evtprio"
slot failname E = "fail"
slot zero G = 0
slot prio G
slot fail G
slot talk G
slot ok G
import @Kalvent.dll ActionModel_RunLogic ActionModel_GetTalkScriptVal ScriptVal_GetInt ScriptVal_SetInt ScriptVal_GetString
func Run m
  push m
  push fclname
  push defaultfcl
  ncall ScriptVal_GetString 3 fcl
  push m
  push fcl
  ncall ActionModel_RunLogic 2 ok
  ret
func Play m
  push m
  push failname
  push zero
  ncall ScriptVal_GetInt 3 fail
  jf fail go
  push zero
  ncall ActionModel_GetTalkScriptVal 1 talk
go:
  push m
  ncall ActionModel_GetTalkScriptVal 1 talk
  push m
  push prioname
  push zero
  ncall ScriptVal_GetInt 3 prio
  jf prio done
  push talk
  push evtprio
  push prio
  ncall ScriptVal_SetInt 3
done:
  ret
)";

class ActionModelTest : public beh_test::ServerFixture {
protected:
    // The data folder's "config.zip" with the entries, seen by a restarted data manager; then the
    // script server and the behaviour server.
    void Start(ZipBuilder& config)
    {
        ASSERT_TRUE(config.Save(data.Data("config.zip")));
        data.Stop();
        data.Start();
        ASSERT_TRUE(script.Init());
        StartServer();
    }

    // The sample talk files of those names, in the talk database; their scripts with their text.
    std::vector<TlkFileSpec> SampleTalkFiles(std::initializer_list<const char*> names)
    {
        std::vector<TlkFileSpec> files;
        for (const char* name : names) {
            const std::string text = ReadSource((std::string("data/tlk/") + name).c_str());
            files.push_back(TlkImgWriter::IndexTalkText(name, text));
            for (TlkScriptSpec& script : files.back().scripts)
                script.text = text.substr(script.offset, script.length);
        }
        AddTalkFiles(files);
        return files;
    }

    // The sample start-up script and fuzzy rules in "config.zip", a behaviour server over them
    // whose clock stands at `now` seconds, acting for pet 1001.
    void StartSampleServer()
    {
        ZipBuilder config;
        config.Add("ActionModel.bin", Assembled(ReadSource("testing/scriptasm/samples/ActionModel.sasm")))
            .Add("pet.fcl", ReadSource("data/config/pet.fcl"));
        ASSERT_TRUE(config.Save(data.Data("config.zip")));
        data.Stop();
        data.Start();
        ASSERT_TRUE(script.Init());
        FillSystemValues(script.GetSysValues(), data.dir.Path() + "app\\", data.dir.Path(), "user");
        server = std::make_unique<BehaviorServer>(&builder, &host, Surroundings(),
                                                  [this] { return SysDateTime(2026, 5, 1, 12, 0, now); });
        ASSERT_TRUE(server->Init());
        server->GetDashboard()->SetActorId(1, 1001);
    }

    void StartWithModel()
    {
        ZipBuilder config;
        config.Add("model.bin", Assembled(kModelScript))
            .Add("pet.fcl", ReadSource("data/config/pet.fcl"))
            .Add("bad.fcl", "FUNCTION_BLOCK x\nthis is not a model\n");
        Start(config);
    }

    // A model over "model.bin" whose clock stands at `now` seconds.
    std::unique_ptr<ActionModel> Model()
    {
        auto model =
            std::make_unique<ActionModel>([this] { return SysDateTime(2026, 5, 1, 12, 0, now); }, Surroundings());
        model->SetScript("model.bin");
        return model;
    }

    int now = 0;
};

}  // namespace

TEST_F(ActionModelTest, ScoresThroughTheFuzzyModelFromTheSecondsSinceTheLastGeneration)
{
    StartWithModel();
    auto model = Model();
    model->SetInt("emotion", 1);
    now = 90;
    // pet.fcl at 90 s and emotion 1: short 0.5, long 0.25, calm 0.5, lively 0.5, so low (0) fires at
    // 0.5, medium (50) and high (95) at 0.25: (0.5 * 0 + 0.25 * 50 + 0.25 * 95) / 1 = 36.25, truncated.
    EXPECT_EQ(model->Score(), 36);
    EXPECT_EQ(model->GetInt("BehInterval", -1), 90);
    EXPECT_EQ(model->GetInt("BehPoss", -1), 36);
    // Long ago and lively: the wish is high.
    now = 600;
    model->SetInt("emotion", 4);
    EXPECT_EQ(model->Score(), 95);
}

TEST_F(ActionModelTest, AModelWithoutScriptOrWithAMissingScriptScoresZero)
{
    StartWithModel();
    ActionModel none;
    EXPECT_EQ(none.Score(), 0);
    EXPECT_EQ(none.GetInt("BehInterval", -1), -1);
    EXPECT_EQ(none.Generate(), nullptr);

    auto missing = Model();
    missing->SetScript("absent.bin");
    now = 30;
    EXPECT_EQ(missing->Score(), 0);
    EXPECT_EQ(missing->GetInt("BehInterval", -1), 30);
    EXPECT_EQ(missing->Generate(), nullptr);
    EXPECT_EQ(missing->GetBehavior(), nullptr);
}

TEST_F(ActionModelTest, AFuzzyModelThatIsMissingOrDoesNotParseLeavesTheVariables)
{
    StartWithModel();
    auto model = Model();
    model->SetInt("BehInterval", 90);
    model->SetInt("emotion", 1);
    model->SetInt("BehPoss", 7);
    LogCapture capturedLog;
    for (const char* name : {"bad.fcl", "absent.fcl", "model.bin", ""}) {
        EXPECT_FALSE(model->RunLogic(name)) << name;
        EXPECT_EQ(model->GetInt("BehPoss", -1), 7) << name;
        EXPECT_EQ(model->GetInt("BehInterval", -1), 90) << name;
    }
    const std::string out = capturedLog.Take();
    EXPECT_NE(out.find("[CPP] fuzzy model bad.fcl does not load"), std::string::npos) << out;
    // The model loads once, into the data manager and the model's own cache.
    ASSERT_TRUE(model->RunLogic("pet.fcl"));
    EXPECT_EQ(model->GetInt("BehPoss", -1), 36);
    EXPECT_EQ(model->GetInt("BehInterval", -1), 90);
    auto* fuzzy = dynamic_cast<CFuzzyModel*>(data.data->GetResourceMgr()->Find("pet.fcl"));
    ASSERT_NE(fuzzy, nullptr);
    EXPECT_EQ(fuzzy->InputCount(), 2);
    EXPECT_STREQ(fuzzy->InputName(0), "BehInterval");
    EXPECT_STREQ(fuzzy->InputName(1), "emotion");
    EXPECT_EQ(fuzzy->InputName(2), nullptr);
    EXPECT_STREQ(fuzzy->OutputName(), "BehPoss");
    // Absent inputs count as 0: at 0 s only "short" holds, the pet wants nothing.
    ActionModel fresh(ActionModel::Clock(), Surroundings());
    fresh.SetInt("BehPoss", 7);
    ASSERT_TRUE(fresh.RunLogic("pet.fcl"));
    EXPECT_EQ(fresh.GetInt("BehPoss", -1), 0);
}

TEST_F(ActionModelTest, OutputsBeyondAnIntegerAreClampedAndNoOutputStoresNothing)
{
    std::string pet = ReadSource("data/config/pet.fcl");
    auto variant = [&pet](const std::string& what, const std::string& with) {
        std::string text = pet;
        const size_t at = text.find(what);
        EXPECT_NE(at, std::string::npos) << what;
        return text.replace(at, what.size(), with);
    };
    ZipBuilder config;
    config.Add("model.bin", Assembled(kModelScript))
        .Add("huge.fcl", variant("TERM high := 95;", "TERM high := 1e12;"))
        .Add("deep.fcl", variant("TERM high := 95;", "TERM high := -1e12;"));
    // Without a default, an interval of 30 s and no "short" leave nothing fired.
    pet = variant("    DEFAULT := 0;\n", "");
    config.Add("silent.fcl", variant("TERM short := (0, 1) (60, 1) (120, 0);", "TERM short := (0, 0) (1, 0);"));
    Start(config);
    struct Case {
        const char* model;
        int interval;
        bool stored;
        int possibility;
    } cases[] = {
        {"huge.fcl", 600, true, 2147483647},
        {"deep.fcl", 600, true, -2147483647 - 1},
        {"silent.fcl", 30, false, 7},
    };
    for (const Case& c : cases) {
        ActionModel model(ActionModel::Clock(), Surroundings());
        model.SetInt("BehInterval", c.interval);
        model.SetInt("emotion", 4);
        model.SetInt("BehPoss", 7);
        LogCapture capturedLog;
        EXPECT_EQ(model.RunLogic(c.model), c.stored) << c.model;
        capturedLog.Take();
        EXPECT_EQ(model.GetInt("BehPoss", 0), c.possibility) << c.model;
    }
}

TEST_F(ActionModelTest, GeneratesABehaviourWithThePickedScriptAndCountsThePick)
{
    AddTalkFiles({{"idle.tlk",
                   "1",
                   {{"hello", "counter < 5", "#say param=actor=1 param=text=hi\r\n}\r\n"},
                    {"never", "", "#say param=actor=1 param=text=no\r\n}\r\n"}}}});
    StartWithModel();
    auto model = Model();
    model->SetInt("prio", 30);
    now = 200;
    LogCapture capturedLog;
    std::unique_ptr<Behavior> first(model->Generate());
    capturedLog.Take();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "idle.tlkhello");
    EXPECT_EQ(first->GetPriority(), 30);
    EXPECT_EQ(first->GetAddType(), 0);
    EXPECT_EQ(model->GetBehavior(), nullptr);
    EXPECT_EQ(model->GetTalkScriptVal(), nullptr);
    EXPECT_EQ(server->GetCtxVar()->GetInt("idle.tlkhello", 0), 1);
    // The generation restarts the interval.
    now = 230;
    model->Score();
    EXPECT_EQ(model->GetInt("BehInterval", -1), 30);

    // Without "evtprio" the behaviour is trivial; the second pick raises the counter to 2, saved.
    model->SetInt("prio", 0);
    std::unique_ptr<Behavior> second(model->Generate());
    capturedLog.Take();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPriority(), 0);
    VariableMgr saved;
    saved.Load(server->GetCtxVar()->GetPath());
    EXPECT_EQ(saved.GetInt("idle.tlkhello", 0), 2);
}

TEST_F(ActionModelTest, NoPickOrAFailingGenerationGivesNoBehaviour)
{
    AddTalkFiles({{"idle.tlk", "1", {{"later", "counter > 3", "#say param=actor=1 param=text=hi\r\n}\r\n"}}}});
    StartWithModel();
    auto model = Model();
    now = 50;
    LogCapture capturedLog;
    EXPECT_EQ(model->Generate(), nullptr);
    // The generation function ran: the interval restarts even without a pick.
    EXPECT_EQ(server->GetCtxVar()->GetInt("idle.tlklater", 0), 0);

    model->SetInt("fail", 1);
    now = 100;
    EXPECT_EQ(model->Generate(), nullptr);
    capturedLog.Take();
    now = 110;
    model->Score();
    EXPECT_EQ(model->GetInt("BehInterval", -1), 60);
    EXPECT_EQ(model->GetBehavior(), nullptr);
}

TEST_F(ActionModelTest, TheSampleStartUpScriptMakesAModelThatProposesBehaviours)
{
    AddTalkFiles({{"idle.tlk", "1", {{"yawn", "null", "#say param=actor=1 param=text=yawn\r\n}\r\n"}}}});
    ASSERT_NO_FATAL_FAILURE(StartSampleServer());

    LogCapture capturedLog;
    ASSERT_TRUE(server->RunScriptFile("ActionModel.bin", "main"));
    // Just created, the model wants nothing yet.
    now = 30;
    Tick();
    EXPECT_EQ(server->GetQueueSize(), 0);
    // A minute and a half later it proposes an idle behaviour.
    now = 90;
    Tick();
    const std::string out = capturedLog.Take();
    ASSERT_EQ(server->GetQueueSize(), 1) << out;
    EXPECT_EQ(server->GetQueue().front()->GetName(), "idle.tlkyawn");
    EXPECT_EQ(server->GetQueue().front()->GetPriority(), 10);
    EXPECT_EQ(server->GetCtxVar()->GetInt("idle.tlkyawn", 0), 1);
    // Having just acted, it waits again.
    now = 100;
    Tick();
    EXPECT_EQ(server->GetCtxVar()->GetInt("idle.tlkyawn", 0), 1);
}

// Entering the game puts "loginok" on the pet's board: the sample model takes it at once and the
// pet comes onto the desktop with an idle talk script, instead of a minute later.
TEST_F(ActionModelTest, TheSampleModelTakesAnEventOnTheBoardAtOnce)
{
    AddTalkFiles({{"idle.tlk", "1", {{"hello", "null", "#say param=actor=1 param=text=hello\r\n}\r\n"}}}});
    ASSERT_NO_FATAL_FAILURE(StartSampleServer());
    LogCapture capturedLog;
    ASSERT_TRUE(server->RunScriptFile("ActionModel.bin", "main"));

    now = 5;
    Tick();
    EXPECT_EQ(server->GetQueueSize(), 0) << "nothing on the board, too early to act by itself";
    auto* event = new ScriptVal;
    event->SetString("evtstring", "loginok");
    event->SetInt("evtprio", 2);
    event->SetInt("evtaddtype", 0);
    ASSERT_TRUE(server->GetBoardObject()->SetEvt(event));
    now = 6;
    Tick();
    const std::string out = capturedLog.Take();
    ASSERT_EQ(server->GetQueueSize(), 1) << out;
    EXPECT_EQ(server->GetQueue().front()->GetName(), "idle.tlkhello");
    EXPECT_EQ(server->GetBoardObject()->GetEvtCount(), 0) << "the event was taken (and let go)";
    EXPECT_EQ(server->GetCtxVar()->GetInt("idle.tlkhello", 0), 1);
    // Taken once: the next tick adds nothing.
    now = 7;
    Tick();
    EXPECT_EQ(server->GetCtxVar()->GetInt("idle.tlkhello", 0), 1);

    // The same event again within the minute (a skill event that holds comes at every push): taken,
    // but the pet does not answer it again.
    auto* again = new ScriptVal;
    again->SetString("evtstring", "loginok");
    again->SetInt("evtprio", 2);
    again->SetInt("evtaddtype", 0);
    ASSERT_TRUE(server->GetBoardObject()->SetEvt(again));
    now = 20;
    Tick();
    EXPECT_EQ(server->GetBoardObject()->GetEvtCount(), 0);
    EXPECT_EQ(server->GetCtxVar()->GetInt("idle.tlkhello", 0), 1) << capturedLog.Take();
}

// The sample talk files with the sample model: a used item (its id and the server's result on the
// board) picks a script of "useitem.tlk" that speaks, also when the package window's opening
// raised "useitem" a moment before; that opening, with nothing used yet, picks none; any other
// event and the model's own wish to act pick an idle one, and after the used item the model goes
// back to idle scripts. (The fakes draw no real actions, so the pick is read
// from the play counters, which count it before the behaviour loads.)
TEST_F(ActionModelTest, TheSampleDataAnswersAUsedItemAndLeavesTheRestToIdleScripts)
{
    const std::vector<TlkFileSpec> files = SampleTalkFiles({"idle.tlk", "useitem.tlk", "uicontrol.tlk"});
    ASSERT_NO_FATAL_FAILURE(StartSampleServer());
    LogCapture capturedLog;
    ASSERT_TRUE(server->RunScriptFile("ActionModel.bin", "main"));

    std::map<std::string, int> plays;  // file + script -> play counter
    struct Case {
        const char* event;  // null: none, the model acts by itself
        int priority;       // as the sample event table gives it
        int usedItem;       // the item id the package window sets for a use taken; 0: none
        int at;
        const char* file;  // null: no script
    };
    for (const Case& c : {Case{"useitem", 3, 0, 5, nullptr}, Case{"useitem", 3, 10, 6, "useitem.tlk"},
                          Case{"loginok", 2, 0, 7, "idle.tlk"}, Case{nullptr, 0, 0, 100, "idle.tlk"}}) {
        SCOPED_TRACE(std::string(c.event ? c.event : "(none)") + " at " + std::to_string(c.at));
        if (c.usedItem != 0) {
            ScriptVal& board = server->GetDashboard()->GetVars();
            board.SetInt("item_id", c.usedItem);
            board.SetInt("itemtype", 1);
            board.SetInt("result", 0);
        }
        if (c.event) {
            auto* event = new ScriptVal;
            event->SetString("evtstring", c.event);
            event->SetInt("evtprio", c.priority);
            event->SetInt("evtaddtype", 0);
            ASSERT_TRUE(server->GetBoardObject()->SetEvt(event));
        }
        now = c.at;
        Tick();
        const std::string out = capturedLog.Take();
        std::vector<std::string> picked;
        for (const TlkFileSpec& file : files) {
            for (const TlkScriptSpec& script : file.scripts) {
                const std::string key = file.name + script.name;
                const int count = server->GetCtxVar()->GetInt(key.c_str(), 0);
                if (count == plays[key])
                    continue;
                plays[key] = count;
                picked.push_back(key);
                EXPECT_EQ(file.name, c.file ? c.file : "(none)") << out;
                EXPECT_NE(script.text.find("#say"), std::string::npos) << key;
            }
        }
        EXPECT_EQ(picked.size(), c.file ? 1u : 0u) << out;
        // The pet is free again for the next one.
        server->DropBehaviors(10, 0);
        ASSERT_EQ(server->GetQueueSize(), 0);
    }
}

// A visit starts: the visit client raises "twopet" (priority 3, mode 1 in the sample event table)
// right after the forced refresh of the board, which may have queued a skill event (priority 2)
// that holds, such as "night". The event takes the skill event's place and the sample model
// greets with both pets at once; outside a visit (fewer than two pets on the board) the greeting
// is not picked, and idle scripts are not picked for the visit's event.
TEST_F(ActionModelTest, TheSampleDataGreetsAVisitorAtOnce)
{
    const std::vector<TlkFileSpec> files = SampleTalkFiles({"idle.tlk", "twopet.tlk", "pknew.tlk"});
    ASSERT_NO_FATAL_FAILURE(StartSampleServer());
    LogCapture capturedLog;
    ASSERT_TRUE(server->RunScriptFile("ActionModel.bin", "main"));
    const auto post = [&](const char* name, int priority, int addType) {
        auto* event = new ScriptVal;
        event->SetString("evtstring", name);
        event->SetInt("evtprio", priority);
        event->SetInt("evtaddtype", addType);
        return server->GetBoardObject()->SetEvt(event);
    };
    const auto greetings = [&] { return server->GetCtxVar()->GetInt("twopet.tlkhello", 0); };

    struct Case {
        int pets;  // the board's "buddy": player pets on the desktop
        int at;
        int greeted;  // greetings picked so far
    };
    for (const Case& c : {Case{2, 5, 1}, Case{1, 70, 1}}) {
        SCOPED_TRACE(c.pets);
        server->GetDashboard()->GetVars().SetInt("buddy", c.pets);
        ASSERT_TRUE(post("skevent", 2, 0));
        ASSERT_TRUE(post("twopet", 3, 1)) << "the visit's event is not refused behind the skill event";
        now = c.at;
        Tick();
        const std::string out = capturedLog.Take();
        EXPECT_EQ(greetings(), c.greeted) << out;
        EXPECT_EQ(server->GetCtxVar()->GetInt("idle.tlkhello", 0) + server->GetCtxVar()->GetInt("idle.tlkyawn", 0) +
                      server->GetCtxVar()->GetInt("idle.tlknight", 0) +
                      server->GetCtxVar()->GetInt("idle.tlkstroll", 0) + server->GetCtxVar()->GetInt("idle.tlkplay", 0),
                  0)
            << out;
        server->DropBehaviors(10, 0);
        while (server->GetBoardObject()->GetEvtCount() > 0)
            delete server->GetBoardObject()->GetEvt();
    }
}
