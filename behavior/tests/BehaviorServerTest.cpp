// The behaviour server headless: queueing, scheduling by channel with the "_tran" transition,
// playing and finishing through a recording graphics stage; dropping and removing behaviours; the
// context variables' file; the widget player and the natives.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "behavior/ActionModel.h"
#include "behavior/BehaviorProgram.h"
#include "behavior/tests/BehaviorFakes.h"
#include "testing/LogCapture.h"

namespace {

using beh_test::Contains;
using beh_test::Log;

// Each test hands behaviours to the server with AddBeh, moves it along with Tick, and then reads
// three things: the queue, the shared log written by the fake builder, host and stage, and the
// server's own output caught by LogCapture. Clips on the fake stage go on playing until a test
// calls stage.FinishPlaying, so a test decides when a behaviour may end.
class ServerTest : public beh_test::ServerFixture {
protected:
    // Ticks, ending whatever plays after each tick, until the queue is empty (at most 40 ticks).
    void RunToEnd()
    {
        // The bound turns a behaviour that never ends into a failed expectation below instead of
        // an endless loop. Clips are ended after the tick, so the server notices it on the next
        // one.
        for (int i = 0; i < 40 && server->GetQueueSize() > 0; ++i) {
            Tick();
            stage.FinishPlaying();
        }
        EXPECT_EQ(server->GetQueueSize(), 0);
    }

    size_t IndexOf(const std::string& line) const
    {
        // Gives the place of the first equal line. A line that is not in the log gives log.size(),
        // which compares as later than every line that is there, so a test that needs the line
        // itself must also compare the index with log.size().
        return static_cast<size_t>(std::find(log.begin(), log.end(), line) - log.begin());
    }

    void Fill(int count, int priority)
    {
        for (int i = 0; i < count; ++i)
            server->AddBeh(Compiled("b" + std::to_string(i), "#say param=text=x\r\n}", priority));
    }
};

// Follows one behaviour whose actor must change posture and turn before it can play. The server
// starts greet, finds the actor out of place, puts it back to queued and plays a generated "_tran"
// first, then starts greet a second time.
TEST_F(ServerTest, ATurnPlaysFirstInChannelThreeThenTheBehaviourPlaysAndFinishes)
{
    StartServer();
    // Makes the "sit" action belong to posture 1. The actor starts in posture 0, so a clip named
    // 0to1 is needed in between.
    builder.postures["sit"] = 1;
    LogCapture capturedLog;
    server->AddBeh(Compiled("greet", "#say param=action=sit,rotate=200 param=text=hello\r\n}", 30));
    // The pointer is taken now because the transition will stand at the front of the queue later.
    // It may be used only until RunToEnd, after which the server has destroyed the behaviour.
    Behavior* greet = server->GetQueue().front();
    // Prepared: one clip started per tick, then ready.
    Tick(3);
    // Fatal on purpose: the lines below read the front of the queue as the transition, which has
    // been put ahead of greet.
    ASSERT_EQ(server->GetQueueSize(), 2);
    Behavior* transition = server->GetQueue().front();
    EXPECT_EQ(transition->GetName(), "_tran");
    EXPECT_EQ(transition->GetChannel(), 3);
    EXPECT_EQ(transition->GetPriority(), 100);
    EXPECT_TRUE(transition->TestFlag(Behavior::kKeepScene));
    // While the transition holds channel 3, greet waits in channel 2 as queued. A behaviour that
    // needs no transition stays in channel 1, as the next test shows.
    EXPECT_EQ(greet->GetChannel(), 2);
    EXPECT_EQ(greet->GetState(), Behavior::kQueued);
    // From standing straight to sitting, turned the short way round.
    EXPECT_NE(transition->GetScriptText().find("#say param=actor=1 param=action=0to1,rotate=160\r\n"),
              std::string::npos);
    RunToEnd();
    const std::string out = capturedLog.Take();

    // The presence check has to come first: for an absent line IndexOf gives log.size(), and the
    // order checks below would then compare a place that does not exist.
    ASSERT_LT(IndexOf("play 0to1.drw row 1"), log.size());
    EXPECT_LT(IndexOf("play 0to1.drw row 1"), IndexOf("play sit.drw row 1"));
    EXPECT_LT(IndexOf("hide extras 1"), IndexOf("play 0to1.drw row 1"));
    EXPECT_TRUE(Contains(log, "bubble say actor 1 [text=hello]"));
    // Both behaviours finish, yet the removal of the NPCs is logged once, because kKeepScene
    // exempts the transition. A second removal would clear the scene before greet plays in it.
    EXPECT_LT(IndexOf("finished _tran"), IndexOf("finished greet"));
    // The transition keeps the scene; the behaviour takes the NPCs off the desktop when it ends.
    EXPECT_EQ(std::count(log.begin(), log.end(), "remove npcs"), 1);
    // The server knows where the pet stands now.
    EXPECT_EQ(server->GetCtx(1).posture, 1);
    // The stored rotation is the direction the script asked for, 200, and not the 160 of the turn.
    EXPECT_EQ(server->GetCtx(1).rotation, 200);

    const size_t queued = out.find("[TLK] queue size after AddBeh : 1\n");
    const size_t greetPlays = out.find("[BEH] playing : greet\n");
    const size_t tranPlays = out.find("[BEH] playing : _tran\n");
    const size_t tranGone = out.find("[TLK] Behavior destroyed : _tran\n");
    // Searching from one past the first hit finds the second start of greet, the one after the
    // transition.
    const size_t greetAgain = out.find("[BEH] playing : greet\n", greetPlays + 1);
    const size_t greetGone = out.find("[TLK] Behavior destroyed : greet\n");
    // Checking the last position is enough. std::string::npos is the largest size_t, so the rising
    // chain of comparisons below can hold up to a real position only if all the earlier ones were
    // found too.
    ASSERT_NE(greetGone, std::string::npos) << out;
    EXPECT_LT(queued, greetPlays);
    EXPECT_LT(greetPlays, tranPlays);
    EXPECT_LT(tranPlays, tranGone);
    EXPECT_LT(tranGone, greetAgain);
    EXPECT_LT(greetAgain, greetGone);
}

// The "wave" action asks for no turn and no other posture, so the actor's place matches the
// server's context. The behaviour goes straight to playing in channel 1, and "_tran" does not turn
// up in the output up to the end.
TEST_F(ServerTest, AnActorAlreadyInPlacePlaysWithoutATransition)
{
    StartServer();
    LogCapture capturedLog;
    server->AddBeh(Compiled("wave", "#say param=action=wave param=text=hi\r\n}", 30));
    Tick(3);
    EXPECT_EQ(server->GetQueue().front()->GetState(), Behavior::kPlaying);
    EXPECT_EQ(server->GetQueue().front()->GetChannel(), 1);
    RunToEnd();
    EXPECT_EQ(capturedLog.Take().find("_tran"), std::string::npos);
    EXPECT_TRUE(Contains(log, "play wave.drw row 1"));
}

// Priority 0 is what makes a behaviour trivial here. The first gets in because the queue is empty;
// the second meets a queue of one and is destroyed inside AddBeh, so a caller must not use its
// pointer afterwards.
TEST_F(ServerTest, TrivialBehavioursAreRejectedUnlessTheQueueIsEmpty)
{
    StartServer();
    LogCapture capturedLog;
    server->AddBeh(Compiled("first", "#say param=text=a\r\n}", 0));
    server->AddBeh(Compiled("second", "#say param=text=b\r\n}", 0));
    const std::string out = capturedLog.Take();
    EXPECT_EQ(server->GetQueueSize(), 1);
    EXPECT_NE(out.find("[TLK] trivial beh REJECTED : queue size : 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[TLK] Behavior destroyed : second\n"), std::string::npos);
}

// Two limits are told apart: the length of the queue, which a higher priority does not get round,
// and the kForced flag, which passes both the length and the host's say.
TEST_F(ServerTest, TheQueueTakesTenAndForcedBehavioursPastThemWithoutAskingTheHost)
{
    StartServer();
    Fill(10, 20);
    ASSERT_EQ(server->GetQueueSize(), 10);
    LogCapture capturedLog;
    // Priority 50 beats the ten waiting at 20, but the queue is full and the newcomer is
    // destroyed. The "REJECTED" line belongs to trivial behaviours, so it must not appear.
    server->AddBeh(Compiled("eleventh", "#say param=text=x\r\n}", 50));
    std::string out = capturedLog.Take();
    EXPECT_EQ(server->GetQueueSize(), 10);
    EXPECT_NE(out.find("[TLK] Behavior destroyed : eleventh\n"), std::string::npos);
    EXPECT_EQ(out.find("REJECTED"), std::string::npos);

    // From here the host would turn down whatever it is asked about. The forced behaviour still
    // enters as the eleventh, with priority 0, and no refusal is logged, which shows that the host
    // was not asked.
    host.refuse = true;
    Behavior* forced = Compiled("forced", "#say param=text=x\r\n}", 0);
    // The flag has to be set before AddBeh, since the decision is made during that call.
    forced->SetFlag(Behavior::kForced);
    server->AddBeh(forced);
    EXPECT_EQ(server->GetQueueSize(), 11);
    EXPECT_FALSE(Contains(log, "refused forced"));
}

// The queue has room and the priority is above 0, so the host's answer alone decides. The fake
// host logs the refusal, the server writes its own line, and the queue stays empty.
TEST_F(ServerTest, TheHostsRefusalIsReportedAndTheHostDestroysTheBehaviour)
{
    StartServer();
    host.refuse = true;
    LogCapture capturedLog;
    server->AddBeh(Compiled("vetoed", "#say param=text=x\r\n}", 20));
    const std::string out = capturedLog.Take();
    EXPECT_EQ(server->GetQueueSize(), 0);
    EXPECT_TRUE(Contains(log, "refused vetoed"));
    EXPECT_NE(out.find("[TLK] AddBeh : AddBeh returned when OnAddBeh failed\n"), std::string::npos);
}

// Room is made inside AddBeh, without a further tick: the clips of the playing trivial behaviour
// are told to finish, it leaves the queue, and only then is the new one added.
TEST_F(ServerTest, APlayingTrivialBehaviourMakesRoomForAnImportantOne)
{
    StartServer();
    server->AddBeh(Compiled("idle", "#say param=action=wave param=text=hi\r\n{\r\n}", 0));
    // No clip is finished here, so "idle" is still playing when the important behaviour arrives.
    Tick(4);
    ASSERT_EQ(server->GetQueue().front()->GetState(), Behavior::kPlaying);
    LogCapture capturedLog;
    server->AddBeh(Compiled("news", "#say param=text=x\r\n}", 40));
    const std::string out = capturedLog.Take();
    ASSERT_EQ(server->GetQueueSize(), 1);
    EXPECT_EQ(server->GetQueue().front()->GetName(), "news");
    EXPECT_TRUE(Contains(log, "finish clips wave.drw"));
    // The logged size is 0 because the line is written after "idle" has gone and before "news" is
    // in.
    EXPECT_NE(out.find("[TLK] trivial beh removed : queue size : 0\n"), std::string::npos) << out;
}

// Both have priority 10 and "low" was added first, so the channel alone makes the difference.
// "high" plays from second place while "low" stays queued at the front.
TEST_F(ServerTest, WhileChannelThreeHoldsABehaviourNothingLowerStarts)
{
    StartServer();
    server->AddBeh(Compiled("low", "#say param=text=a\r\n}", 10));
    Behavior* high = Compiled("high", "#say param=text=b\r\n}", 10);
    // Set before AddBeh, so that the scheduler sees the channel from its first tick.
    high->SetChannel(3);
    server->AddBeh(high);
    Behavior* low = server->GetQueue().front();
    Tick(2);
    EXPECT_EQ(high->GetState(), Behavior::kPlaying);
    EXPECT_EQ(low->GetState(), Behavior::kQueued);
}

// The add type of an event decides what happens to a queued behaviour of the same priority. With
// types 0 and 3 an event of 50 drops q50; with 4 and 9 it stays. In each case q70 stays, as it
// outranks the event.
TEST_F(ServerTest, EventsDropTheBehavioursTheyOutrank)
{
    StartServer();
    struct Case {
        int addType;
        bool queued50Stays;
    } cases[] = {{4, true}, {0, false}, {3, false}, {9, true}};
    for (const Case& c : cases) {
        server->AddBeh(Compiled("q50", "#say param=text=a\r\n}", 50));
        server->AddBeh(Compiled("q70", "#say param=text=a\r\n}", 70));
        server->DropBehaviors(50, c.addType);
        std::vector<std::string> names;
        for (Behavior* behavior : server->GetQueue())
            names.push_back(behavior->GetName());
        const std::vector<std::string> expected =
            c.queued50Stays ? std::vector<std::string>{"q50", "q70"} : std::vector<std::string>{"q70"};
        EXPECT_EQ(names, expected) << "add type " << c.addType;
        // Priority 1000 outranks both behaviours, so the next case starts with an empty queue. The
        // assertion is fatal because leftovers would change the names that case collects.
        server->DropBehaviors(1000, 5);
        ASSERT_EQ(server->GetQueueSize(), 0);
    }
    // Playing ones stay; those below the event's priority are told to end their clips.
    server->AddBeh(Compiled("p40", "#say param=action=wave param=text=a\r\n{\r\n}", 40));
    Tick(4);
    ASSERT_EQ(server->GetQueue().front()->GetState(), Behavior::kPlaying);
    // Type 0 would drop a queued behaviour of equal priority, but p40 is already playing. Its
    // clips are left alone as well, since 40 is not below 40.
    server->DropBehaviors(40, 0);
    EXPECT_EQ(server->GetQueueSize(), 1);
    EXPECT_FALSE(Contains(log, "finish clips wave.drw"));
    // Now 40 is below 50: p40 is told to end its clips but keeps its place in the queue.
    server->DropBehaviors(50, 4);
    EXPECT_EQ(server->GetQueueSize(), 1);
    EXPECT_TRUE(Contains(log, "finish clips wave.drw"));
    // p40 is in the queue with a priority above 0 and still does not count, as it has already
    // started playing.
    EXPECT_EQ(server->CountBehaviorsAbove(0), 0);
}

// Removal acts within the call, with no tick needed. The behaviour that uses actor 2 is destroyed
// and its row on the stage stopped, while the one for actor 1 keeps its place.
TEST_F(ServerTest, RemovingAnActorStopsItsBehavioursAndResetsWhereItStands)
{
    StartServer();
    server->AddBeh(Compiled("buddy", "#say param=actor=2 param=action=wave param=text=a\r\n}", 30));
    server->AddBeh(Compiled("own", "#say param=actor=1 param=action=jump param=text=b\r\n}", 30));
    // Gives actor 2 posture 1 and rotation 90, so that the reset to 0 and 0 can be seen.
    server->SetCtx(ActorCtx{2, 1, 90, nullptr, true});
    LogCapture capturedLog;
    server->RemoveActor(2);
    const std::string out = capturedLog.Take();
    ASSERT_EQ(server->GetQueueSize(), 1);
    EXPECT_EQ(server->GetQueue().front()->GetName(), "own");
    EXPECT_NE(out.find("[TLK] Behavior destroyed : buddy\n"), std::string::npos);
    EXPECT_TRUE(Contains(log, "stop row 2"));
    const ActorCtx reset = server->GetCtx(2);
    EXPECT_EQ(reset.posture, 0);
    EXPECT_EQ(reset.rotation, 0);
    // The context is put back to standing straight; it is not marked invalid.
    EXPECT_TRUE(reset.valid);
}

// Runs three servers one after another over the same data directory. What the second knows of the
// first can have come only through the file.
TEST_F(ServerTest, ContextVariablesAreSavedAndReadBack)
{
    StartServer();
    const std::string path = server->GetCtxVar()->GetPath();
    ASSERT_NE(path.find("Context.dat"), std::string::npos);
    server->GetCtxVar()->SetInt("emotion", 3);
    server->GetCtxVar()->SetString("greetfile.tlkhello", "2");
    // Clear and then reset end the first server before the next one starts, so the values are on
    // disk by the time they are read.
    server->Clear();
    server.reset();

    StartServer();
    // The default of -1 differs from the stored 3, so a value that was not read back would show.
    EXPECT_EQ(server->GetCtxVar()->GetInt("emotion", -1), 3);
    EXPECT_STREQ(server->GetCtxVar()->GetString("greetfile.tlkhello", ""), "2");
    server->Clear();
    server.reset();

    // A damaged file leaves the store empty.
    std::string bytes(64, '\x5a');
    // Written after the previous server is gone, since a server that saves its variables at its
    // end would overwrite the damaged bytes.
    data.dir.WriteFile("app\\felbix\\user\\Context.dat", bytes);
    StartServer();
    EXPECT_EQ(server->GetCtxVar()->GetInt("emotion", -1), -1);
}

// PlayWidget offers the widget's number to the conditions in the talk file. kPetMessage meets
// "widget == 100" and so picks "pet"; 42 meets neither condition, so the call returns false and
// the queue is unchanged.
TEST_F(ServerTest, AWidgetScriptIsPickedFromItsFileAndQueued)
{
    // The talk files must be in place before StartServer. The file has a condition of its own,
    // "uicontrol == 1", besides those of its scripts.
    AddTalkFiles({{"uicontrol.tlk",
                   "uicontrol == 1",
                   {{"pet", "widget == 100", "#say param=<%message>\r\n}\r\n"},
                    {"game", "widget == 3", "#say param=game\r\n}\r\n"}}}});
    StartServer();
    BehUIHelper* widgets = server->GetBehUIHelper();
    // The text travels through the board variable that <%message> in the script refers to, so it
    // is set before the widget is played.
    widgets->GetDashboardVars()->SetString("message", "你好");
    ASSERT_TRUE(widgets->PlayWidget(BehUIHelper::kPetMessage));
    ASSERT_EQ(server->GetQueueSize(), 1);
    Behavior* widget = server->GetQueue().front();
    // A loaded behaviour is named by its file name and script name joined without a separator.
    EXPECT_EQ(widget->GetName(), "uicontrol.tlkpet");
    EXPECT_EQ(widget->GetPriority(), 100);
    EXPECT_TRUE(widget->TestFlag(Behavior::kWidget));
    // A plain #say may otherwise be sent to a buddy; a widget behaviour stays on this machine.
    EXPECT_FALSE(widget->CheckNetable());
    EXPECT_FALSE(widgets->PlayWidget(42));
    EXPECT_EQ(server->GetQueueSize(), 1);
    RunToEnd();
    EXPECT_TRUE(Contains(log, "bubble say actor 1 [你好]"));
}

// The face is given no pointer to the server, yet it reaches the one StartServer made. It stores
// the text in the board variable "message" and plays the widget, so a failure to find a server
// shows as false.
TEST_F(ServerTest, ThePetMessageOfTheFaceIsSaidThroughTheMessageWidget)
{
    AddTalkFiles({{"uicontrol.tlk",
                   "uicontrol == 1",
                   {{"pkresult", "widget == 5", "#say param=actor=1 param=fight\r\n}\r\n"},
                    {"petmessage", "widget == 100", "#say param=actor=1 param=<%message>\r\n}\r\n"}}}});
    BehaviorProgram face;
    // No behaviour server: nothing to say it.
    EXPECT_FALSE(face.ShowPetMessage("lost"));

    StartServer();
    ASSERT_TRUE(face.ShowPetMessage("小白和你成为好友啦！"));
    EXPECT_STREQ(server->GetBehUIHelper()->GetDashboardVars()->GetString("message", ""), "小白和你成为好友啦！");
    ASSERT_EQ(server->GetQueueSize(), 1);
    EXPECT_EQ(server->GetQueue().front()->GetName(), "uicontrol.tlkpetmessage");
    RunToEnd();
    EXPECT_TRUE(Contains(log, "bubble say actor 1 [小白和你成为好友啦！]"));
    // A null text is turned down even though a server is running.
    EXPECT_FALSE(face.ShowPetMessage(nullptr));
}

// The host reaches the server through the queue the server hands it while it lives; the learned
// words are the ones the server was made over, and a server made without any knows none.
TEST(ServerNeighbours, TheHostHasTheQueueWhileTheServerLivesAndTheWordsAreTheGivenOnes)
{
    class AttachedHost : public beh_test::FakeHost {
    public:
        using beh_test::FakeHost::FakeHost;
        void AttachQueue(BehaviorQueue* attached) override { queue = attached; }
        void DetachQueue(BehaviorQueue* detached) override
        {
            // Clears the pointer only for the queue that is attached now, so a late call for an
            // older server could not cut off a newer one.
            if (queue == detached)
                queue = nullptr;
        }
        BehaviorQueue* queue = nullptr;
    };
    class OneWord : public LearnedWords {
    public:
        // Answers every lookup the same way, so a result of "hello" or a successful lookup can be
        // traced to this object.
        int64_t FindWordIds(const std::string&) override { return 1; }
        std::string FindLearnedWord(std::vector<int32_t>&) override { return "hello"; }
        bool SaveWord(const std::string&, std::vector<int32_t>&) override { return true; }
    };
    // The log, the fakes and the words are declared before the servers that use them, and are
    // therefore destroyed after them.
    Log log;
    beh_test::FakeBuilder builder(log);
    AttachedHost host(log);
    OneWord words;
    std::vector<int32_t> ids{1};
    {
        // The inner scope ends the server at its closing brace, so the detaching by its destructor
        // can be checked right after.
        BehaviorServer server(&builder, &host, BehaviorSurroundings(), words);
        // The queue is attached by the constructor, before Init has run.
        EXPECT_EQ(host.queue, &server);
        EXPECT_EQ(server.Words().FindLearnedWord(ids), "hello");
        // The talk conditions' word tests, which the server hands to its evaluators, are its words.
        EXPECT_EQ(server.GetConditionWords(), nullptr);
        ASSERT_TRUE(server.Init());
        ASSERT_NE(server.GetConditionWords(), nullptr);
        EXPECT_TRUE(server.GetConditionWords()->IsLearnedWordText("hello"));
        server.Clear();
    }
    EXPECT_EQ(host.queue, nullptr);
    BehaviorServer without(&builder, &host, BehaviorSurroundings());
    EXPECT_EQ(host.queue, &without);
    // The same ids gave "hello" above. A server made without words answers with an empty text,
    // refuses to save, and learns nothing, but its Words() can still be called.
    EXPECT_EQ(without.Words().FindLearnedWord(ids), "");
    EXPECT_FALSE(without.Words().SaveWord("hello", ids));
    ASSERT_TRUE(without.Init());
    EXPECT_FALSE(without.GetConditionWords()->IsLearnedWordText("hello"));
    without.Clear();
}

// A server given no graphics stage plays its behaviours to the end on inert clips; the stage it
// was not given sees none of them.
TEST_F(ServerTest, WithoutAStageBehavioursRunToTheEndOnInertClips)
{
    BehaviorSurroundings bare = Surroundings();
    bare.stage = nullptr;
    StartServer(bare);
    // Stage() returns a reference, so callers need no null check: a null stage in the surroundings
    // is replaced by the shared inert one.
    EXPECT_EQ(&server->Stage(), &BehStage::Inert());
    LogCapture capturedLog;
    server->AddBeh(Compiled("greet", "#say param=actor=1 param=action=wave param=text=hello\r\n}", 30));
    // RunToEnd is not used because it ends clips through the fixture's stage. Here the inert clips
    // have to let the behaviour finish by ticks alone.
    for (int i = 0; i < 40 && server->GetQueueSize() > 0; ++i)
        Tick();
    capturedLog.Take();
    EXPECT_EQ(server->GetQueueSize(), 0);
    for (const std::string& line : log) {
        // rfind with position 0 can match only at the start of the line, so a result other than 0
        // means the line does not begin with that prefix. The three prefixes are those of the
        // stage's lines in the tests above.
        EXPECT_NE(line.rfind("play ", 0), 0u) << line;
        EXPECT_NE(line.rfind("hide extras", 0), 0u) << line;
        EXPECT_NE(line.rfind("stop row", 0), 0u) << line;
    }
}

// A model with a fixed score that logs each request to generate and returns null, so the choice
// between models can be seen without a behaviour entering the queue.
class CountingModel : public ActionModel {
public:
    CountingModel(Log& log, std::string name, int score) : log_(log), name_(std::move(name)), score_(score) {}
    int Score() override { return score_; }
    Behavior* Generate() override
    {
        log_.push_back("generate " + name_);
        return nullptr;
    }
    bool RunLogic(const char*) override { return false; }
    void SetScript(const char*) override {}
    Behavior* GetBehavior() override { return nullptr; }
    ScriptVal* GetTalkScriptVal() override { return nullptr; }

private:
    // Held by reference, so the log must outlive the model.
    Log& log_;
    std::string name_;
    int score_;
};

TEST_F(ServerTest, TheLaterOfTwoEqualScoresGeneratesAndNothingAtZero)
{
    StartServer();
    server->AddActionModel(new CountingModel(log, "a", 5));
    server->AddActionModel(new CountingModel(log, "b", 5));
    server->AddActionModel(new CountingModel(log, "c", 0));
    // One tick yields one choice. The scores are 5, 5 and 0: "b" replaces "a" at an equal score
    // because it was added later, and "c" is passed over at 0.
    Tick();
    EXPECT_EQ(std::count(log.begin(), log.end(), "generate b"), 1);
    EXPECT_FALSE(Contains(log, "generate a"));
    EXPECT_FALSE(Contains(log, "generate c"));
}

TEST_F(ServerTest, ScriptsReachTheServerAndItsBoardByName)
{
    StartServer();
    BehaviorServer::BehaviorObjCreator creator(server.get());
    for (const char* name :
         {"ActionModel_RunLogic", "ActionModel_SetScript", "ActionModel_GetBehavior", "ActionModel_GetTalkScriptVal",
          "BehaviorServer_AddActionModel", "BehSvr_GetDashboard", "BehSvr_GetCtxVar", "Dash_GetEvtCount", "Dash_GetVal",
          "Dash_GetEvt", "Dash_SetEvt", "Dash_CanWeGenBeh"})
        EXPECT_NE(creator.GetMethodAddress(name), nullptr) << name;
    // This name gives the server that already exists, so the result must not be deleted.
    // "ActionModel" below makes a new object, which the caller owns.
    EXPECT_EQ(creator.CreateObject("behaviorserver"), server.get());
    EXPECT_EQ(creator.CreateObject("Other"), nullptr);
    std::unique_ptr<ObjBase> model(creator.CreateObject("ActionModel"));
    EXPECT_NE(dynamic_cast<ActionModel*>(model.get()), nullptr);
    // The lookup of this class name minds the case of its letters.
    EXPECT_EQ(creator.CreateObject("actionmodel"), nullptr);

    // An event waits on the board; a more urgent behaviour that is not playing holds it back.
    BehaviorServer::BoardObject* board = server->GetBoardObject();
    auto* event = new ScriptVal;
    event->SetString("evtstring", "click");
    event->SetInt("evtprio", 30);
    event->SetInt("evtaddtype", 0);
    ASSERT_TRUE(board->SetEvt(event));
    EXPECT_EQ(board->GetEvtCount(), 1);
    EXPECT_EQ(board->CanWeGenBeh(), 1);
    // Priority 40 is above the event's 30 and the behaviour is still queued, so the board holds
    // the event back: CanWeGenBeh turns from 1 to 0 and GetEvt gives null.
    server->AddBeh(Compiled("urgent", "#say param=text=x\r\n}", 40));
    EXPECT_EQ(board->CanWeGenBeh(), 0);
    EXPECT_EQ(board->GetEvt(), nullptr);
}

}  // namespace
