#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "behavior/CInterpreter.h"
#include "behavior/CLex.h"
#include "behavior/talkdb/CPkScriptMgr.h"
#include "behavior/talkdb/TalkScriptDb.h"
#include "data/TlkImgWriter.h"
#include "foundation/data/CTextRes.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "petrec/ByteReader.h"
#include "petrec/ByteWriter.h"
#include "testing/LogCapture.h"
#include "testing/gtest.h"
#include "visit/PkFight.h"
#include "world/WorldMgr.h"

namespace {

// The fight scripts: one script per picker value, each with its answering half ("F"), which is
// only ever played by name and so never picked.
TlkImgWriter FightScripts(bool withOpening)
{
    std::vector<TlkScriptSpec> scripts;
    auto add = [&](const std::string& name, const std::string& condition) {
        scripts.push_back({name, condition, "#say param=actor=1 param=text=" + name + "\r\n"});
        scripts.push_back({name + "F", "", "#say param=actor=2 param=text=" + name + "\r\n"});
    };
    if (withOpening)
        add("opening", "skill == -3");
    add("hit", "skill >= 990000 && skill < 999001");
    add("potion", "skill >= 8000 && skill <= 8999");
    add("giveup", "skill == 999002");
    add("won", "skill == -1");
    add("lost", "skill == -2");
    add("draw", "skill == -5");
    TlkFileSpec file{"pknew.tlk", "null", scripts};
    TlkImgWriter::TalkText(file);
    TlkImgWriter writer;
    writer.Add(file);
    return writer;
}

class Side;

// Carries program messages between the two sides, in order.
struct Wire {
    struct Message {
        Side* to;
        std::string command;
        std::string body;
    };
    std::deque<Message> queue;
};

// One client: a stand-in for the two-pet session (its PK states reduced to what the fight reads,
// its messages routed as the session routes them) and for the program around the fight.
class Side : public PkFightHost, public PkFightWorld {
public:
    Side(bool challenger, Wire& wire, bool withOpening = true)
        : challenger_(challenger), wire_(wire), picker_("pknew.tlk"), fight(*this, *this)
    {
        const std::string image = FightScripts(withOpening).Image();
        db_.Load(reinterpret_cast<const unsigned char*>(image.data()), image.size());
        picker_.Attach(&db_);
        picker_.SetVar("twopet", 1);
        role.roleId = challenger ? 501 : 502;
        for (int i = 0; i < 16; ++i)
            role.values[i] = (challenger ? 10 : 20) + i;
        role.skills.push_back({0, 992005, 0, 0, 44});
        pkState = challenger ? "st_choosing" : "st_waiting";
        fight.Begin();
    }

    // PkFightHost.
    bool IsChallenger() override { return challenger_; }
    std::string PkState() override { return pkState; }
    std::string VisitState() override { return "st_pking"; }
    void SendToPartner(const std::string& command, const std::string& body) override
    {
        sent.push_back(command);
        wire_.queue.push_back({peer, command, body});
    }
    void PostPkEvent(const std::string& event) override
    {
        posted.push_back(event);
        if (event == "pk.fight") {
            pkState = challenger_ ? "st_fighting" : "st_pking";
        } else if (event == "pk.end") {
            pkState = "st_idle";
            fight.End();
        } else if (event == "pk.choose") {
            pkState = "st_choosing";
            fight.NewRound();
            SendToPartner("PK.CHOOSE", std::string());
        } else if (event == "pk.pick") {
            pkState = "st_picking";
            fight.NewRound();
        }
    }
    void PublishMyInfo() override { ++published; }
    void SetFightDisplay(bool on) override { fightDisplay = on; }
    CPkScriptMgr* Picker() override { return &picker_; }

    // PkFightWorld.
    const WorldMgr* World() override { return &world; }
    const RoleRecord* OwnRole() override { return &role; }
    std::vector<PackageItem> OwnFightItems() override { return package; }
    const TalkScriptDb* TalkDb() override { return &db_; }
    bool PlayScript(const TlkScriptEntry& entry, std::string* displayName) override
    {
        const std::string name = "pknew.tlk" + entry.name;
        played.push_back(name);
        toPlay.push_back(name);
        if (displayName != nullptr)
            *displayName = name;
        return true;
    }
    bool RequestPkRound(bool challenger, int32_t round, const PkChoice& own, const PkChoice& opponent) override
    {
        requests.push_back({challenger, round, own, opponent});
        return true;
    }
    void GetPkResult(int32_t& initiative, int32_t& outcome, int32_t& actions) override
    {
        initiative = result.initiative;
        outcome = result.outcome;
        actions = result.actions;
    }
    std::vector<int32_t> PkGains() override { return gains; }
    void ShowScoreWidget(const std::string& res, const std::string& text) override { scores.push_back({res, text}); }

    // The session's routing of a program message from the buddy.
    void Receive(const std::string& command, const std::string& body)
    {
        const std::string part = command.substr(3);
        if (part == "CHOOSE") {
            fight.OnPeerChoose(body, pkState == "st_waiting");
            PostPkEvent("pk.pick");
        } else if (part == "END" || part == "PKFAILED") {
            PostPkEvent("pk.end");
        } else {
            EXPECT_TRUE(fight.OnPeerMessage(part, body)) << command;
        }
    }

    struct Request {
        bool challenger;
        int32_t round;
        PkChoice own;
        PkChoice opponent;
    };
    struct Result {
        int32_t initiative = 0;
        int32_t outcome = 0;
        int32_t actions = 2;
    };

    bool challenger_;
    Wire& wire_;
    Side* peer = nullptr;
    CPkScriptMgr picker_;
    TalkScriptDb db_;
    WorldMgr world;
    RoleRecord role;
    std::vector<PackageItem> package;
    std::string pkState;
    std::vector<std::string> sent;
    std::vector<std::string> posted;
    std::vector<std::string> played;
    std::vector<std::string> toPlay;
    std::vector<Request> requests;
    std::vector<std::pair<std::string, std::string>> scores;
    Result result;
    std::vector<int32_t> gains;
    int published = 0;
    bool fightDisplay = false;
    PkFight fight;
};

class PkFightTest : public ::testing::Test {
protected:
    PkFightTest()
    {
        c.peer = &d;
        d.peer = &c;
    }

    void Pump()
    {
        while (!wire.queue.empty()) {
            Wire::Message message = wire.queue.front();
            wire.queue.pop_front();
            message.to->Receive(message.command, message.body);
        }
    }

    // Plays every queued script to its end: the buddy receives it as its answering half (and may
    // answer), then it finishes on both clients.
    void PlayScripts()
    {
        for (int guard = 0; guard < 20; ++guard) {
            Side* side = !c.toPlay.empty() ? &c : (!d.toPlay.empty() ? &d : nullptr);
            if (side == nullptr)
                return;
            const std::string name = side->toPlay.front();
            side->toPlay.erase(side->toPlay.begin());
            Side* other = side->peer;
            other->fight.OnBehaviorReceived(name + "F!");
            side->fight.OnBehaviorFinished(name, false);
            Pump();
            other->fight.OnBehaviorFinished(name + "F!", true);
            Pump();
        }
        FAIL() << "scripts never stopped";
    }

    // Opening, then one round: both choose, both report to the server, which answers with the
    // given result on both sides.
    void Open()
    {
        c.fight.Opening();
        Pump();
        PlayScripts();
    }

    void Round(int cChoice, int dChoice, Side::Result result)
    {
        c.result = d.result = result;
        c.fight.ChooseSpell(cChoice);
        d.fight.ChooseSpell(dChoice);
        Pump();
        c.fight.OnPkReply(0);
        Pump();
        d.fight.OnPkReply(0);
        Pump();
        PlayScripts();
    }

    Wire wire;
    Side c{true, wire};
    Side d{false, wire};
};

TEST_F(PkFightTest, OpeningSendsItsNameAndTheDefenderKeepsTheAnsweringHalf)
{
    c.fight.Opening();
    EXPECT_EQ(c.played, std::vector<std::string>{"pknew.tlkopening"});
    EXPECT_EQ(c.fight.OpeningScript(), "pknew.tlkopening");
    Pump();
    EXPECT_EQ(d.fight.OpeningScript(), "pknew.tlkopeningF");
    EXPECT_EQ(d.pkState, "st_picking");
    EXPECT_FALSE(c.fightDisplay);
    PlayScripts();
    // The opening's end lets the fight be drawn on both clients.
    EXPECT_TRUE(c.fightDisplay);
    EXPECT_TRUE(d.fightDisplay);
    // Later rounds' "PK.CHOOSE" carry no name: outside "st_waiting" the name stays.
    d.fight.OnPeerChoose(std::string(), false);
    EXPECT_EQ(d.fight.OpeningScript(), "pknew.tlkopeningF");
}

TEST(PkFightOpening, WithoutAnOpeningScriptTheNameIsNone)
{
    Wire wire;
    Side c(true, wire, false);
    Side d(false, wire, false);
    c.peer = &d;
    c.fight.Opening();
    EXPECT_TRUE(c.played.empty());
    EXPECT_EQ(c.fight.OpeningScript(), "none");
    ByteReader reader(wire.queue.front().body);
    EXPECT_EQ(reader.ReadString(), "none");
}

TEST_F(PkFightTest, AWonFightReportsRoundsEndsAndShowsTheScoreOnBothSides)
{
    Open();
    c.gains = {30, 2, 0, 15, 1};
    d.gains = {10, 0, 0, 5};

    c.result = d.result = {1, 1, 2};
    // The challenger that chooses first sends nothing until the defender has chosen.
    c.fight.ChooseSpell(992005);
    Pump();
    EXPECT_EQ(std::count(c.sent.begin(), c.sent.end(), "PK.CHOOSEOK"), 0);
    d.fight.ChooseSpell(991002);
    Pump();
    ASSERT_EQ(c.requests.size(), 1u);
    ASSERT_TRUE(d.requests.empty());
    const Side::Request& cr = c.requests[0];
    EXPECT_TRUE(cr.challenger);
    EXPECT_EQ(cr.round, 0);
    EXPECT_EQ(cr.own.kind, 0);
    EXPECT_EQ(cr.own.key, 992005);
    EXPECT_EQ(cr.own.value, 44);                    // the learned skill's strength
    EXPECT_EQ(cr.own.attribute, c.role.values[6]);  // strength backs 992xxx
    EXPECT_EQ(cr.own.powerMax, c.role.values[15]);
    EXPECT_EQ(cr.opponent.roleId, 502);
    EXPECT_EQ(cr.opponent.key, 991002);
    EXPECT_EQ(cr.opponent.attribute, d.role.values[10]);  // charm backs 991xxx
    EXPECT_EQ(cr.opponent.attributes[3], d.role.values[3]);
    EXPECT_EQ(c.fight.RoundNumber(), 1);
    EXPECT_EQ(c.fight.PeerRound().scriptName, "hitF");

    c.fight.OnPkReply(0);
    EXPECT_EQ(c.played.back(), "pknew.tlkhit");  // the challenger has the initiative
    Pump();
    ASSERT_EQ(d.requests.size(), 1u);
    EXPECT_FALSE(d.requests[0].challenger);
    EXPECT_EQ(d.requests[0].round, 1);
    EXPECT_EQ(d.requests[0].opponent.roleId, 501);
    EXPECT_EQ(d.fight.Initiative(), 0);
    EXPECT_EQ(d.fight.ActionCount(), 2);
    d.fight.OnPkReply(0);
    EXPECT_EQ(c.published, 1);
    EXPECT_EQ(d.published, 1);
    // The defender answers when the attack arrives.
    PlayScripts();
    EXPECT_EQ(d.played.back(), "pknew.tlkhit");

    EXPECT_EQ(c.posted.back(), "pk.end");
    EXPECT_EQ(d.posted.back(), "pk.end");
    EXPECT_EQ(c.played.back(), "pknew.tlkwon");
    ASSERT_EQ(c.scores.size(), 1u);
    EXPECT_EQ(c.scores[0].first, "获胜");
    EXPECT_EQ(c.scores[0].second, "经验：+30 金：+2 铜：+15 ");
    ASSERT_EQ(d.scores.size(), 1u);
    EXPECT_EQ(d.scores[0].first, "失败");
    EXPECT_EQ(d.scores[0].second, "经验：+10 铜：+5 ");
    EXPECT_EQ(c.pkState, "st_idle");
    EXPECT_EQ(d.pkState, "st_idle");
}

// A round of one action: only the side with the initiative plays, and the round still ends,
// drawn or won.
TEST(PkFightRounds, ARoundOfOneActionCompletes)
{
    struct Case {
        int initiative;
        int outcome;
        const char* last;  // the challenger's last posted event
    };
    const Case cases[] = {{1, 0, "pk.choose"}, {0, 0, "pk.choose"}, {1, 1, "pk.end"}, {0, 2, "pk.end"}};
    for (const Case& k : cases) {
        Wire w;
        Side cs(true, w);
        Side ds(false, w);
        cs.peer = &ds;
        ds.peer = &cs;
        cs.gains = ds.gains = {1, 0, 0, 0};
        auto pump = [&] {
            while (!w.queue.empty()) {
                Wire::Message m = w.queue.front();
                w.queue.pop_front();
                m.to->Receive(m.command, m.body);
            }
        };
        cs.result = ds.result = {k.initiative, k.outcome, 1};
        cs.fight.ChooseSpell(992005);
        ds.fight.ChooseSpell(992005);
        pump();
        cs.fight.OnPkReply(0);
        pump();
        ds.fight.OnPkReply(0);
        Side& attacker = k.initiative ? cs : ds;
        Side& other = k.initiative ? ds : cs;
        ASSERT_EQ(attacker.toPlay.size(), 1u) << k.initiative << k.outcome;
        const std::string name = attacker.toPlay.front();
        other.fight.OnBehaviorReceived(name + "F!");
        EXPECT_TRUE(other.toPlay.empty()) << "one action: no answer";
        attacker.fight.OnBehaviorFinished(name, false);
        pump();
        other.fight.OnBehaviorFinished(name + "F!", true);
        pump();
        EXPECT_EQ(cs.posted.back(), k.last) << k.initiative << k.outcome;
        if (k.outcome == 0) {
            EXPECT_EQ(cs.fight.ScriptsPlayed(), 0);
            EXPECT_EQ(ds.pkState, "st_picking");
        }
    }
}

TEST_F(PkFightTest, DrawnRoundsGoOnUntilTheLastRoundThenEndWithoutScore)
{
    c.fight.SetMaxRounds(2);
    Open();
    Round(992005, 992005, {1, 0, 2});
    EXPECT_EQ(c.posted.back(), "pk.choose");
    EXPECT_EQ(d.pkState, "st_picking");
    Round(992005, 999002, {0, 0, 2});
    EXPECT_EQ(c.fight.RoundNumber(), 0);  // ended, which clears it
    EXPECT_EQ(c.posted.back(), "pk.end");
    EXPECT_EQ(d.posted.back(), "pk.end");
    EXPECT_EQ(c.played.back(), "pknew.tlkdraw");
    EXPECT_TRUE(c.scores.empty());
    EXPECT_TRUE(d.scores.empty());
    ASSERT_EQ(c.requests.size(), 2u);
    EXPECT_EQ(c.requests[1].round, 1);
    EXPECT_EQ(c.requests[1].opponent.key, 999002);
    EXPECT_EQ(c.requests[1].opponent.kind, 0);
    EXPECT_EQ(c.requests[1].opponent.attribute, 0);  // giving up backs nothing
}

TEST_F(PkFightTest, ChoosingAnItemUsesItUpAndTheServerGetsItsEntryKey)
{
    c.world.items[8001].id = 8001;
    c.world.items[3001].id = 3001;
    PackageItem potion;
    potion.entryId = 77;
    potion.itemId = 8001;
    PackageItem hat = potion;
    hat.entryId = 78;
    hat.itemId = 3001;
    c.package = {potion, hat};
    c.fight.ResetSpellList();
    ASSERT_EQ(c.fight.GetSpellList().size(), 2u);

    c.result = d.result = {1, 0, 2};
    c.fight.ChooseSpell(77);
    EXPECT_EQ(c.fight.OwnRound().choice, 8001);
    EXPECT_EQ(c.fight.OwnRound().itemEntry, 77);
    EXPECT_EQ(c.fight.OwnRound().scriptName, "potion");
    ASSERT_EQ(c.fight.GetSpellList().size(), 1u);
    EXPECT_EQ(c.fight.GetSpellList()[0].item.entryId, 78);
    d.fight.ChooseSpell(992005);
    Pump();
    ASSERT_EQ(c.requests.size(), 1u);
    EXPECT_EQ(c.requests[0].own.kind, 1);
    EXPECT_EQ(c.requests[0].own.key, 77);
    EXPECT_EQ(c.requests[0].own.value, 0);
    // The round itself keeps the item id; the buddy sees that.
    EXPECT_EQ(c.fight.OwnRound().choice, 8001);
    EXPECT_EQ(d.fight.PeerRound().choice, 8001);
    EXPECT_EQ(d.fight.PeerRound().scriptName, "potionF");

    // A key that is not in the list is a skill id as it stands.
    d.fight.NewRound();
    d.fight.ChooseSpell(78);
    EXPECT_EQ(d.fight.OwnRound().choice, 78);
    EXPECT_EQ(d.fight.OwnRound().itemEntry, 0);
}

TEST_F(PkFightTest, BadFightNumbersFromTheBuddyAreRefused)
{
    struct Case {
        std::vector<uint32_t> numbers;
    };
    const Case cases[] = {{{2, 2, 1}},  {{0xFFFFFFFFu, 2, 1}}, {{0, 0, 1}}, {{0, 3, 1}},
                          {{0, 2, 46}}, {{0, 2, 0xFFFFFFFFu}}, {{1, 2}},    {{}}};
    for (const Case& k : cases) {
        ByteWriter writer;
        for (uint32_t n : k.numbers)
            writer.PutU32(n);
        d.fight.OnPeerMessage("FIGHT", writer.Take());
        EXPECT_TRUE(d.posted.empty()) << k.numbers.size();
        EXPECT_TRUE(d.requests.empty());
        EXPECT_TRUE(d.played.empty());
    }
    ByteWriter good;
    good.PutU32(1);
    good.PutU32(1);
    good.PutU32(45);
    d.fight.OnPeerMessage("FIGHT", good.Take());
    EXPECT_EQ(d.posted, std::vector<std::string>{"pk.fight"});
    EXPECT_EQ(d.fight.RoundNumber(), 45);
    EXPECT_EQ(d.requests.size(), 1u);
}

TEST_F(PkFightTest, AMalformedRoundIsRefusedWithoutAnAnswer)
{
    d.fight.ChooseSpell(992005);
    wire.queue.clear();
    PkRound round;
    round.petId = 501;
    round.choice = 992005;
    round.scriptName = "hit";
    std::string body = EncodePkRound(round);
    d.fight.OnPeerMessage("CHOOSEOK", body.substr(0, body.size() - 1));
    EXPECT_TRUE(wire.queue.empty());
    EXPECT_TRUE(d.fight.PeerRound().scriptName.empty());
    c.fight.OnPeerMessage("DEFENDER", body.substr(0, 30));
    EXPECT_TRUE(c.requests.empty());
    EXPECT_EQ(c.fight.RoundNumber(), 0);

    d.fight.OnPeerMessage("CHOOSEOK", body);
    ASSERT_EQ(wire.queue.size(), 1u);
    EXPECT_EQ(wire.queue.front().command, "PK.DEFENDER");
    EXPECT_EQ(d.fight.PeerRound().scriptName, "hitF");
    EXPECT_FALSE(d.fight.OnPeerMessage("BOGUS", std::string()));
}

TEST_F(PkFightTest, AFailedRoundRequestEndsTheFight)
{
    c.fight.OnPkReply(5);
    EXPECT_EQ(c.posted, std::vector<std::string>{"pk.end"});
    EXPECT_TRUE(c.sent.empty());
    d.fight.OnPkReply(5);
    EXPECT_EQ(d.sent, std::vector<std::string>{"PK.PKFAILED"});
    EXPECT_EQ(d.posted, std::vector<std::string>{"pk.end"});
    EXPECT_EQ(d.published, 0);
}

TEST_F(PkFightTest, TheDefendersScoreIsFromItsOwnSide)
{
    d.gains = {3, 0, 0, 0};
    const std::pair<int, const char*> cases[] = {{1, "失败"}, {2, "获胜"}, {0, "获胜"}};
    for (const auto& k : cases) {
        d.fight.OnPkReply(0);
        ByteWriter writer;
        writer.PutU32(static_cast<uint32_t>(k.first));
        const std::string score = writer.Take();
        d.scores.clear();
        d.fight.OnPeerMessage("SHOWSCORE", score);
        ASSERT_EQ(d.scores.size(), 1u);
        EXPECT_EQ(d.scores[0].first, k.second) << k.first;
        EXPECT_EQ(d.scores[0].second, "经验：+3 ");
        // The same score again, or one without a counted round, shows nothing.
        d.fight.OnPeerMessage("SHOWSCORE", score);
        EXPECT_EQ(d.scores.size(), 1u) << k.first;
    }
    // No gains to show: the referee dozed.
    d.gains.clear();
    d.scores.clear();
    d.fight.OnPkReply(0);
    ByteWriter writer;
    writer.PutU32(1);
    d.fight.OnPeerMessage("SHOWSCORE", writer.Take());
    ASSERT_EQ(d.scores.size(), 1u);
    EXPECT_EQ(d.scores[0].second, "(裁判打了个瞌睡，没看清刚才发生了什么事。)");
}

// A host that only lets scripts compile.
// Keeps the lines the "say" commands of a script hand to the bubble.
class SayRecorder : public FsmScript::CFI {
public:
    void OnSceneEffect(const FsmScript::ActorAction&) override {}
    void OnCommand(const std::string& name, const std::vector<std::string>& parameters, int,
                   const FsmScript::ActorAction*, const FsmScript::ActorAction*) override
    {
        if (name == "say")
            said.push_back(parameters.empty() ? std::string() : parameters.front());
    }
    // A reference shows as some text, so a line made of one reference still shows a line.
    std::string ResolveText(const FsmScript::VarRef&) override { return "x"; }

    std::vector<std::string> said;
};

// Every script of a sample talk file compiles and plays at least one action, and its first
// "say" shows a line, not one of the action's settings ("face=…", "rotate=…") or a "text=" key.
void ExpectEveryScriptCompiles(TalkScriptDb& db, const char* file)
{
    TlkFileEntry* talk = db.FindFile(file);
    ASSERT_NE(talk, nullptr) << file;
    ASSERT_FALSE(talk->scripts.empty()) << file;
    CTextRes text("tlk.zip", file);
    for (const TlkScriptEntry& script : talk->scripts) {
        FsmScript::CLex lexer(text.GetText());
        SayRecorder host;
        FsmScript::CInterpreter interpreter(&lexer, &host);
        std::vector<FsmScript::ActorAction> actions;
        bool compiled = false;
        try {
            compiled = interpreter.Compile(script.name, &actions, nullptr, nullptr, nullptr);
            if (compiled)
                interpreter.Step(std::string());
        } catch (const char* error) {
            ADD_FAILURE() << file << "/" << script.name << ": " << error;
        }
        EXPECT_TRUE(compiled) << file << "/" << script.name;
        EXPECT_FALSE(actions.empty()) << file << "/" << script.name;
        ASSERT_FALSE(host.said.empty()) << file << "/" << script.name;
        EXPECT_FALSE(host.said[0].empty()) << file << "/" << script.name;
        EXPECT_EQ(host.said[0].find('='), std::string::npos) << file << "/" << script.name << ": " << host.said[0];
    }
}

// The talk files of the sample data, loaded into `db`.
void StartSampleTalk(DataMgrFixture& f, TalkScriptDb& db)
{
    for (const char* archive : {"emofiles.zip", "tlk.zip"})
        ASSERT_TRUE(f.CopySample(FELBIX_SAMPLE_DATA_DIR, archive)) << archive;
    f.Start();
    db.BuildDB();
}

// The fight scripts of the sample data: one script for each picker value the fight uses (the fight
// school's skills too), each with its answering half, all of them compiling; and the score widget
// of the window scripts.
TEST(SampleFightScripts, PickOnePerValueAndCompile)
{
    DataMgrFixture f;
    TalkScriptDb db;
    ASSERT_NO_FATAL_FAILURE(StartSampleTalk(f, db));
    CPkScriptMgr picker("pknew.tlk");
    ASSERT_NE(picker.Attach(&db), nullptr);
    picker.SetVar("twopet", 1);

    const std::pair<int, const char*> picks[] = {
        {-3, "opening"},   {991002, "charm"}, {992005, "power"}, {993999, "wisdom"},  {990001, "skill"},
        {999000, "skill"}, {8001, "item"},    {3001, "item"},    {999001, "timeout"}, {999002, "giveup"},
        {-1, "hostwin"},   {-2, "guestwin"},  {-5, "draw"},      {101, "move"},       {202, "move"}};
    for (const auto& pick : picks) {
        picker.SetVar("skill", pick.first);
        // Only the scripts of the fight's own side are ever picked, filtered or not; every
        // condition of the file reads without an error line.
        for (char excluded : {'F', '\0'}) {
            LogCapture capturedLog;
            const TlkScriptEntry* entry = picker.Pick(excluded);
            ASSERT_NE(entry, nullptr) << pick.first;
            EXPECT_EQ(entry->name, pick.second) << pick.first;
            EXPECT_EQ(capturedLog.Text().find("failed"), std::string::npos) << pick.first << capturedLog.Text();
        }
        EXPECT_NE(picker.GetFile()->FindScript((std::string(pick.second) + "F").c_str()), nullptr) << pick.second;
    }

    CPkScriptMgr widgets("uicontrol.tlk");
    ASSERT_NE(widgets.Attach(&db), nullptr);
    widgets.SetVar("widget", 5);
    const TlkScriptEntry* score = widgets.Pick(0);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->name, "pkresult");
}

// The talk files the program ships: a script that does not compile never plays.
TEST(SampleTalkScripts, EveryScriptCompiles)
{
    DataMgrFixture f;
    TalkScriptDb db;
    ASSERT_NO_FATAL_FAILURE(StartSampleTalk(f, db));
    for (const char* file : {"idle.tlk", "useitem.tlk", "pknew.tlk", "uicontrol.tlk", "twopet.tlk"})
        ExpectEveryScriptCompiles(db, file);
}

}  // namespace
