// One behaviour: loading from the talk-script database and by name, preparing its actors'
// clips, its commands while it plays, the texts of its references and what it may send to a buddy.
#include <algorithm>
#include <string>
#include <vector>

#include "behavior/DesktopWatcher.h"
#include "behavior/tests/BehaviorFakes.h"
#include "foundation/data/ArchiveMem.h"
#include "testing/LogCapture.h"

namespace {

using beh_test::Contains;

// These tests drive a Behavior directly. The server is started for its surroundings, such as the
// board and the actors' contexts, but it does not schedule the behaviour.
class BehaviorTest : public beh_test::ServerFixture {
protected:
    // Prepared, then played until it has nothing more to do or the ticks run out.
    void Play(Behavior& behavior, int ticks = 10)
    {
        behavior.OnAdd();
        behavior.SetState(Behavior::kPreparing);
        for (int i = 0; i < ticks && behavior.GetState() == Behavior::kPreparing; ++i)
            behavior.Update();
        // A fatal assertion in a helper returns from the helper alone. The test goes on after it,
        // with a behaviour that has not played.
        ASSERT_EQ(behavior.GetState(), Behavior::kReady);
        behavior.SetState(Behavior::kPlaying);
        for (int i = 0; i < ticks && behavior.GetState() == Behavior::kPlaying; ++i) {
            behavior.Update();
            stage.FinishPlaying();
        }
    }
};

TEST_F(BehaviorTest, LoadsAScriptOfTheDatabaseAndByItsNames)
{
    AddTalkFiles({{"greet.tlk", "null", {{"hello", "level > 1", "#say param=hi\r\n}\r\n"}}},
                  {"news.tlk", "null", {{"n1", "null", "#say param=news\r\n}\r\n"}}}});
    StartServer();
    Behavior loaded(8);
    // Loading does not depend on the condition "level > 1", as no level has been set here.
    ASSERT_TRUE(loaded.Load(host.db.GetFile(0)->scripts[0]));
    EXPECT_EQ(loaded.GetName(), "greet.tlkhello");
    // The zero position makes this a test of how the text begins. Load writes the @name line
    // itself, from the script's name and its condition, ahead of the body.
    EXPECT_EQ(loaded.GetScriptText().rfind("@name param=hello param=regexp=level > 1\r\n#say param=hi\r\n", 0), 0u);
    EXPECT_TRUE(loaded.Reload());

    Behavior named(8);
    ASSERT_TRUE(named.LoadNamed("tlk.zip", "news.tlk", "n1"));
    EXPECT_EQ(named.GetName(), "news.tlkn1");
    Play(named);
    EXPECT_EQ(named.GetState(), Behavior::kFinished);
    EXPECT_TRUE(Contains(log, "bubble say actor 1 [news]"));

    Behavior missing(8);
    LogCapture capturedLog;
    EXPECT_FALSE(missing.LoadNamed("tlk.zip", "news.tlk", "n2"));
    EXPECT_FALSE(missing.LoadNamed("other.zip", "news.tlk", "n1"));
    // After two failed loads the behaviour has nothing it could load again.
    EXPECT_FALSE(missing.Reload());
    capturedLog.Take();
}

// The last argument of CompileText decides where the actor starts. With false the first action
// sets it; with true the server's context is kept.
TEST_F(BehaviorTest, FirstActionsSetWhereTheActorStartsAndDeeperOnesFollowOn)
{
    StartServer();
    builder.postures["sit"] = 1;
    Behavior behavior(8);
    ASSERT_TRUE(behavior.CompileText(
        "@name param=s\r\n#say param=action=sit,rotate=90 param=a\r\n{\r\n#say param=action=wave param=b\r\n}\r\n}",
        "s", false));
    const ActorCtx start = behavior.GetCtx(1);
    EXPECT_TRUE(start.valid);
    EXPECT_EQ(start.posture, 1);
    EXPECT_EQ(start.rotation, 90);
    // The nested action starts where the first one ended.
    EXPECT_TRUE(Contains(log, "build wave actor 1 from 1/90"));

    server->SetCtx(ActorCtx{1, 0, 45, nullptr, true});
    Behavior kept(8);
    ASSERT_TRUE(kept.CompileText("@name param=k\r\n#say param=action=sit,rotate=90\r\n}", "k", true));
    // The script asks for 90, but the server's 45 stands because the last argument is true.
    EXPECT_EQ(kept.GetCtx(1).rotation, 45);
}

// Both scripts compile, since neither needs a clip, and both finish in the first update instead of
// waiting for something that will not come.
TEST_F(BehaviorTest, ScriptsThatCannotPlayEndAtOnce)
{
    StartServer();
    struct Case {
        const char* what;
        const char* body;
    } cases[] = {
        {"the buddy's pet is not on the desktop", "#say param=actor=2 param=hi\r\n{\r\n}\r\n}"},
        {"a command that shows nothing", "#nothing\r\n{\r\n}\r\n}"},
    };
    // Takes the buddy's pet, actor 2 of the scripts, off the desktop.
    host.pets.erase(1002);
    for (const Case& c : cases) {
        Behavior behavior(8);
        ASSERT_TRUE(behavior.CompileText(std::string("@name param=x\r\n") + c.body, "x", false)) << c.what;
        behavior.OnAdd();
        behavior.SetState(Behavior::kPlaying);
        behavior.Update();
        EXPECT_EQ(behavior.GetState(), Behavior::kFinished) << c.what;
    }
    // An action of an actor that is not on the desktop cannot even be prepared.
    Behavior absent(8);
    EXPECT_FALSE(absent.CompileText("@name param=x\r\n#say param=actor=2 param=action=wave\r\n}", "x", false));
}

// The part after "=" is the default and counts only if the name is found nowhere: "coins=none"
// gives 12 from the board, "missing=fallback" gives fallback, and "missing" alone gives an empty
// text.
TEST_F(BehaviorTest, ReferencesResolveFromTheBehaviourThenTheBoardThenTheirDefault)
{
    StartServer();
    Behavior behavior(8);
    behavior.GetVarStore()->GetLocalVars().SetString("mood", "happy");
    server->GetDashboard()->GetVars().SetInt("coins", 12);
    struct Case {
        bool plain;
        const char* name;
        const char* text;
    } cases[] = {
        {false, "mood", "happy"},
        {false, "coins=none", "12"},
        {false, "missing=fallback", "fallback"},
        {false, "missing", ""},
        {true, "RT", "<BR>"},
        {true, " = ", ""},
        {true, "word=the default", "the default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(behavior.ResolveText(FsmScript::VarRef{c.plain, c.name}), c.text) << c.name;
    // The behaviour's own variable is not outside text. What counts as outside is escaped before
    // it is shown, as the test of a received behaviour checks.
    EXPECT_FALSE(behavior.IsOutsideText(FsmScript::VarRef{false, "mood"}));
}

// The result of #getvar, "Yes", is compared with the labels in the block below it, and only the
// matching branch runs.
TEST_F(BehaviorTest, ABoardCommandsResultIsTheNextStepsInput)
{
    StartServer();
    server->GetDashboard()->GetVars().SetString("answer", "Yes");
    Behavior behavior(8);
    ASSERT_TRUE(
        behavior.CompileText("@name param=g\r\n#getvar param=answer\r\n{\r\nYes\r\n{\r\n#say param=agreed\r\n}"
                             "\r\nNo\r\n{\r\n#say param=refused\r\n}\r\n}\r\n}",
                             "g", false));
    Play(behavior);
    EXPECT_EQ(behavior.GetState(), Behavior::kFinished);
    EXPECT_TRUE(Contains(log, "bubble say actor 1 [agreed]"));
    EXPECT_FALSE(Contains(log, "bubble say actor 1 [refused]"));
}

TEST_F(BehaviorTest, SceneEffectsGoToAGlobalViewerOnlyWithASlot)
{
    StartServer();
    Behavior behavior(8);
    ASSERT_TRUE(
        behavior.CompileText("@name param=e\r\n#scene param=effect=stars,slot=1\r\n{\r\n#scene "
                             "param=effect=rain,slot=3\r\n}\r\n}",
                             "e", false));
    Play(behavior);
    EXPECT_TRUE(Contains(log, "global effect stars slot 1"));
    // The effect with slot 3 does not reach the global viewer, yet the viewer is played for both
    // steps, hence the count of 2.
    EXPECT_FALSE(Contains(log, "global effect rain slot 3"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "play global 0"), 2);
}

// The answer depends on the commands, so compiling is enough. #choose and #getvar keep a behaviour
// at home, and so does a #say for actor 0.
TEST_F(BehaviorTest, OnlySayAndSceneWithoutActorZeroTravel)
{
    StartServer();
    struct Case {
        const char* body;
        bool netable;
    } cases[] = {
        {"#say param=hi\r\n}", true},
        {"#choose param=a param=b\r\n}", false},
        {"#say param=actor=0 param=action=wave\r\n}", false},
        {"#say param=actor=1 param=action=wave\r\n}", true},
        {"#getvar param=x\r\n}", false},
    };
    for (const Case& c : cases) {
        Behavior behavior(8);
        ASSERT_TRUE(behavior.CompileText(std::string("@name param=n\r\n") + c.body, "n", false)) << c.body;
        EXPECT_EQ(behavior.CheckNetable(), c.netable) << c.body;
    }
}

// The same server plays both sides. The board's value is changed between sending and playing, so
// the bubble shows which of the two was used.
TEST_F(BehaviorTest, AReceivedBehaviourReadsItsTextsFromTheBoardThatCameWithIt)
{
    AddTalkFiles({{"greet.tlk", "null", {{"hello", "null", "#say param=<%name>\r\n}\r\n"}}}});
    StartServer();
    server->GetDashboard()->GetVars().SetString("name", "<b>Tom</b>");
    Behavior sent(8);
    ASSERT_TRUE(sent.Load(host.db.GetFile(0)->scripts[0]));
    sent.SetPriority(30);
    ArchiveMem wire;
    wire.Open(nullptr, false, 0);
    ASSERT_TRUE(sent.SaveForNet(wire, 0));
    // If the received behaviour read this board, it would say "local".
    server->GetDashboard()->GetVars().SetString("name", "local");

    ArchiveMem in;
    in.Attach(wire.Data(), wire.Length());
    Behavior received(8);
    ASSERT_TRUE(received.SerializeForNet(in));
    // Marked as not local before Reload and Play, so that its texts are treated as coming from
    // outside.
    received.SetLocal(false);
    ASSERT_TRUE(received.Reload());
    EXPECT_EQ(received.GetPriority(), 30);
    EXPECT_EQ(received.GetDisplayName(), "greet.tlkhello!");
    Play(received);
    // The buddy's text, escaped since it came from outside.
    EXPECT_TRUE(Contains(log, "bubble say actor 1 [&lt;b&gt;Tom&lt;/b&gt;]"));
}

TEST_F(BehaviorTest, WhatTheDesktopWatcherKnowsIsNotSentToABuddy)
{
    AddTalkFiles({{"greet.tlk", "null", {{"hello", "null", "#say param=<%name> <%padon=off> <%garbage>\r\n}\r\n"}}}});
    StartServer();
    DesktopWatcher watcher;
    // Loading the line makes "padon" a private name. The watcher is not passed to the behaviour or
    // the server; sending looks names up through the class. "garbage" is private without being
    // listed.
    watcher.LoadText("pad.exe padon anytime\r\n");
    ScriptVal& values = server->GetDashboard()->GetVars();
    values.SetString("name", "Tom");
    values.SetInt("padon", 1);
    values.SetULong(ic_string("garbage"), 4);
    Behavior sent(8);
    ASSERT_TRUE(sent.Load(host.db.GetFile(0)->scripts[0]));
    ArchiveMem wire;
    wire.Open(nullptr, false, 0);
    ASSERT_TRUE(sent.SaveForNet(wire, 0));
    // The raw bytes are searched to show that the ordinary value does leave with the behaviour.
    const std::string bytes(reinterpret_cast<const char*>(wire.Data()), wire.Length());
    EXPECT_NE(bytes.find("Tom"), std::string::npos);

    // Played on the buddy's side, where its own board knows nothing of these values.
    values.SetString("name", "local");
    // Both sides share one board, so the private values are removed; otherwise the received
    // behaviour could find them there and hide that they were not sent.
    values.Remove(ic_string("padon"));
    values.Remove(ic_string("garbage"));
    ArchiveMem in;
    in.Attach(wire.Data(), wire.Length());
    Behavior received(8);
    ASSERT_TRUE(received.SerializeForNet(in));
    received.SetLocal(false);
    ASSERT_TRUE(received.Reload());
    Play(received);
    // "padon" falls back to its default "off". "garbage" has no default and becomes empty, which
    // leaves the space at the end.
    EXPECT_TRUE(Contains(log, "bubble say actor 1 [Tom off ]"));
}

}  // namespace
