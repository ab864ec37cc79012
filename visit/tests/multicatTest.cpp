// Two two-pet sessions wired to each other: their program messages travel through an in-memory IM
// link (each side's messages delivered to the other, as the visit client would), their fight
// requests through the loopback game server. Each side has its own world, pets, behaviour queue,
// reply dispatcher and game-server client; the process-wide pieces (level table, behaviour
// queue) are switched to a side before anything of that side runs.
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "behavior/Behavior.h"
#include "behavior/BehaviorProgram.h"
#include "behavior/BehaviorServer.h"
#include "behavior/GfxObjHelperNone.h"
#include "behavior/board/BehaviorQueue.h"
#include "behavior/board/DashBoardNet.h"
#include "behavior/board/LearnedWords.h"
#include "behavior/talkdb/TalkScriptDb.h"
#include "behavior/talkdb/TlkFileEntry.h"
#include "data/TlkImgWriter.h"
#include "data/ZipBuilder.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "foundation/script/ScriptServer.h"
#include "petrec/PetInfo.h"
#include "petrec/ByteWriter.h"
#include "net/CBusinessInterface.h"
#include "im/IMProgram.h"
#include "net/ProtocolDispatcher.h"
#include "net/ProtocolIds.h"
#include "testing/FixturePorts.h"
#include "testing/WaitFor.h"
#include "testing/LogCapture.h"
#include "testing/gtest.h"
#include "world/AvatarHost.h"
#include "world/MBehControl.h"
#include "visit/MulticatHost.h"
#include "petrec/PetRules.h"
#include "visit/PkFight.h"
#include "visit/PkRound.h"
#include "world/WorldMgr.h"
#include "world/program/WorldProgram.h"
#include "visit/multicat_impl_t.h"

namespace {

const char kDemoJid[] = "demo@felbix.test/felbix";
const char kLiliJid[] = "lili@felbix.test/felbix";
const char kStranger[] = "eve@felbix.test/felbix";
const int32_t kDemoRole = 501;
const int32_t kLiliRole = 601;

// The ports the ctest fixture's game server wrote into the test folder.
int GameServerPort(const std::string& name)
{
    return FixturePort("visit_gameserver.ports", name);
}

std::string BareOf(const std::string& address)
{
    return address.substr(0, address.find('/'));
}

struct WireMessage {
    std::string from, to, command, body;
};

class Sources : public AvatarHost {
public:
    explicit Sources(const WorldMgr& world) : world_(world) {}
    PetInfo own, partner, spare;
    PetInfo npc;
    RoleRecord* role = nullptr;
    int userHash = 0;

    const WorldMgr* World() override { return &world_; }
    int UserHash() override { return userHash; }
    PetInfo* OwnRecord() override { return &own; }
    PetInfo* PartnerRecord() override { return &partner; }
    PetInfo* NpcRecord(int) override { return &npc; }
    PetInfo* SpareRecord() override
    {
        spare = PetInfo();
        spare.ownerCode = 'M';
        return &spare;
    }
    RoleRecord* OwnRole() override { return role; }
    int32_t MinPkLevel() override { return 1; }

private:
    const WorldMgr& world_;
};

class HostLinks : public MBehControl::Host {
public:
    std::string partner;
    bool IsFrameworkInitialized() override { return true; }
    void UpdateDashboard(bool) override {}
    void FireUIEvent(const char*) override {}
    void DispatchChannelCommand(const char*) override {}
    void PublishMyInfo() override {}
    bool IsRosterBuddy(int) override { return true; }
    void WatchBuddy(int, int) override {}
    std::string VisitPartnerAddress() override { return partner; }
    void HideRowExtras(int) override {}
};

class NoWords : public LearnedWords {
public:
    int64_t FindWordIds(const std::string&) override { return 0; }
    std::string FindLearnedWord(std::vector<int32_t>&) override { return std::string(); }
    bool SaveWord(const std::string&, std::vector<int32_t>&) override { return false; }
};

// The behaviour server of a side: asks the host before it queues what is not forced, as the real
// one does, and "plays" by finishing the oldest behaviour.
class Queue : public BehaviorQueue {
public:
    ~Queue()
    {
        for (Behavior* behavior : queue)
            delete behavior;
    }
    DashBoardNet board{nullptr};
    BehControl* host = nullptr;
    std::deque<Behavior*> queue;
    std::vector<std::string> played;

    DashBoardBase* PetBoard() override { return &board; }
    void ReleaseActor(int) override {}
    BehControl* Control() override { return host; }
    ScriptVal* ContextVars() override { return nullptr; }
    LearnedWords& Words() override { return words_; }
    int CountBehaviorsAbove(int) override { return 0; }
    void DropBehaviors(int, int) override {}
    void AddBeh(Behavior* behavior, bool atFront) override
    {
        if (!behavior->TestFlag(Behavior::kForced) && !host->OnAddBeh(behavior))
            return;
        if (atFront)
            queue.push_front(behavior);
        else
            queue.push_back(behavior);
    }
    int QueueSize() override { return static_cast<int>(queue.size()); }
    void RemoveActor(int) override {}

    // Finishes the oldest behaviour; false when none waits.
    bool FinishOne()
    {
        if (queue.empty())
            return false;
        Behavior* behavior = queue.front();
        queue.pop_front();
        played.push_back(behavior->GetDisplayName());
        host->OnBehFinished(behavior);
        delete behavior;
        return true;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (Behavior* behavior : queue)
            names.push_back(behavior->GetDisplayName());
        return names;
    }

private:
    NoWords words_;
};

// Every reply the side's client hears; claims none.
class Replies : public ProtocolDispatcher::ProtocolHandle {
public:
    std::vector<std::pair<int, int>> heard;
    bool OnProtocol(int replyId, int result) override
    {
        heard.emplace_back(replyId, result);
        return false;
    }
    int Count(int replyId) const
    {
        int count = 0;
        for (const auto& reply : heard)
            count += reply.first == replyId ? 1 : 0;
        return count;
    }
};

// What the fight uses of the program: the side's tables, role, queue and client. The map server's
// decision on a round (initiative, outcome, actions) is the test's, so that each path of a round
// can be chosen, unless the world decides; the request and its reply still travel through the
// game server.
class FightWorld : public PkFightWorld {
public:
    FightWorld(WorldMgr& world, CBusinessInterface& client, Queue& queue)
        : world_(world), client_(client), queue_(queue)
    {
    }
    int32_t initiative = 1, outcome = 1, actions = 2;
    bool worldDecides = false;
    std::vector<PackageItem> items;
    std::vector<std::pair<std::string, std::string>> widgets;  // (uipkres, actresult) of widget 5
    std::vector<std::string> requests;                         // "challenger round own peer"

    const WorldMgr* World() override { return &world_; }
    const RoleRecord* OwnRole() override { return client_.selectedRole; }
    std::vector<PackageItem> OwnFightItems() override { return items; }
    const TalkScriptDb* TalkDb() override { return &world_.talkDb; }
    bool PlayScript(const TlkScriptEntry& entry, std::string* displayName) override
    {
        auto* behavior = new Behavior(8);
        behavior->SetPriority(100);
        if (!behavior->Load(entry)) {
            delete behavior;
            return false;
        }
        if (displayName != nullptr)
            *displayName = behavior->GetDisplayName();
        queue_.AddBeh(behavior, false);
        return true;
    }
    bool RequestPkRound(bool challenger, int32_t round, const PkChoice& own, const PkChoice& peer) override
    {
        requests.push_back(std::string(challenger ? "challenger " : "defender ") + std::to_string(round) + " " +
                           std::to_string(own.key) + " " + std::to_string(peer.key));
        return client_.PK(challenger, round, own, peer);
    }
    void GetPkResult(int32_t& initiativeOut, int32_t& outcomeOut, int32_t& actionsOut) override
    {
        if (worldDecides) {
            client_.GetPKResult(initiativeOut, outcomeOut, actionsOut);
            return;
        }
        initiativeOut = initiative;
        outcomeOut = outcome;
        actionsOut = actions;
    }
    std::vector<int32_t> PkGains() override
    {
        const std::vector<int32_t>* gains = nullptr;
        client_.GetGainedItems(gains);
        return gains != nullptr ? *gains : std::vector<int32_t>();
    }
    void ShowScoreWidget(const std::string& result, const std::string& text) override
    {
        widgets.emplace_back(result, text);
    }

private:
    WorldMgr& world_;
    CBusinessInterface& client_;
    Queue& queue_;
};

// Instant messaging as the session sees it, with the visit client's part played here: "pk" and
// "pk.req" move the visit into the fight and begin it in the session, "pk.over" back.
class IM : public MulticatHost {
public:
    IM(std::string jid, std::deque<WireMessage>& wire) : jid_(std::move(jid)), wire_(wire) {}
    multicat_t* session = nullptr;
    std::string visitState = "st_dropining";
    std::vector<std::string> visitEvents;
    std::vector<std::string> commands;
    std::vector<bool> fightDisplay;
    bool filter = false;
    int viewerResets = 0;
    PetInfo me;

    void SendBoxMsg(const std::string& address, const char* command, const std::string& body) override
    {
        wire_.push_back({jid_, address, command, body});
    }
    void FireVisitEvent(const char* event) override
    {
        const std::string name = event;
        visitEvents.push_back(name);
        if ((name == "pk" || name == "pk.req") && visitState == "st_dropining") {
            visitState = "st_pking";
            session->PostEvent(name);
            session->BeginPk();
        } else if (name == "pk.over" && visitState == "st_pking") {
            visitState = "st_dropining";
        }
    }
    std::string GetVisitState() override { return visitState; }
    PetInfo* GetMyInfo() override { return &me; }
    void PublishMyInfo() override {}
    void SetFightDisplay(bool on) override { fightDisplay.push_back(on); }
    void UpdateDashboard(bool) override {}
    void QueueUICommand(const char* name) override { commands.push_back(name); }
    void FireUIEventArgs(const char* name, const char* text) override
    {
        commands.push_back(std::string("event ") + name + " " + text);
    }
    void SetPkEventFilter(bool on) override { filter = on; }
    void ResetGlobalViewers() override { ++viewerResets; }

private:
    std::string jid_;
    std::deque<WireMessage>& wire_;
};

// Behaviours find the pets' host through the behaviour server: this one stands for the host of
// whichever side runs.
class CurrentHost : public BehControl {
public:
    MBehControl* side = nullptr;
    void OnPresenceChanged(int oldState, int newState, int message) override
    {
        side->OnPresenceChanged(oldState, newState, message);
    }
    int GetActorOfPet(int petId) override { return side->GetActorOfPet(petId); }
    bool OnAddBeh(Behavior* behavior) override { return side->OnAddBeh(behavior); }
    void OnBehFinished(Behavior* behavior) override { side->OnBehFinished(behavior); }
    int GetActorRow(int actor) override { return side->GetActorRow(actor); }
    bool ResetAvatars() override { return side->ResetAvatars(); }
    void ClearAvatars() override { side->ClearAvatars(); }
    void AddInspector(BehInspector* inspector) override { side->AddInspector(inspector); }
    void RemoveInspector(BehInspector* inspector) override { side->RemoveInspector(inspector); }
    Evt2Emotion* GetEventTable() override { return side->GetEventTable(); }
    TalkScriptDb* GetTalkDb() override { return side->GetTalkDb(); }
    WordTable* GetWordTable() override { return side->GetWordTable(); }
    void LoadNpc(int npcId) override { side->LoadNpc(npcId); }
    void RemoveAllNpcs() override { side->RemoveAllNpcs(); }
};

CurrentHost g_currentHost;

// One client: its pets and queue, its dispatcher with the session registered there, its game
// client logged in to the loopback world with its pet selected.
struct Side {
    Side(const std::string& ownJid, const std::string& partnerJid, int32_t partnerRole, std::deque<WireMessage>& wire)
        : jid(ownJid), im(ownJid, wire)
    {
        queue.host = &host;
        host.SetHost(&hostLinks);
        partner.jid = partnerJid;
        partner.petId = partnerRole;
        sources.userHash = UserIdOfJid(ownJid);
        host.AttachQueue(&queue);
        // The recorder first: it sees every reply before the session claims it.
        dispatcher.AddHandle(&replies);
        session = std::make_unique<multicat_impl_t>(host, client, fight, im);
        im.session = session.get();
        session->SetConfigReader([this] { return config; });
    }
    ~Side()
    {
        Use();
        session.reset();
        while (!queue.queue.empty()) {
            delete queue.queue.front();
            queue.queue.pop_front();
        }
    }

    void Use()
    {
        g_currentHost.side = &host;
        BehaviorQueue::SetInstance(&queue);
    }
    const std::string& Fsm() const { return session->CurrentPkState(); }

    std::string jid;
    WorldMgr world;
    Sources sources{world};
    Queue queue;
    HostLinks hostLinks;
    MBehControl host{world, &sources};
    ProtocolDispatcher dispatcher;
    Replies replies;
    CBusinessInterface client;
    FightWorld fight{world, client, queue};
    IM im;
    PetInfo partner;
    std::string config = "[pk]\r\nmaxRound=3\r\n";
    std::unique_ptr<multicat_impl_t> session;
};

TlkFileSpec PkTalkFile()
{
    const std::string say = "#say param=text=x\r\n}\r\n";
    TlkFileSpec file{"pknew.tlk", "null", {}};
    const std::pair<const char*, const char*> scripts[] = {
        {"open", "skill == -3"},
        {"hit", "skill == 991001"},
        {"kick", "skill == 992001"},
        {"win", "skill == -1"},
        {"lose", "skill == -2"},
        {"tie", "skill == -5"},
        {"item", "skill >= 3000 && skill <= 8999"},
    };
    // The answering halves are played by name only, never picked.
    for (const auto& script : scripts) {
        file.scripts.push_back({script.first, script.second, say});
        file.scripts.push_back({std::string(script.first) + "F", "skill == -99", say});
    }
    return file;
}

class TwoSessions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZipBuilder zip;
        TlkImgWriter index;
        std::vector<TlkFileSpec> files = {
            PkTalkFile(), TlkFileSpec{"idle.tlk", "null", {{"wave", "null", "#say param=text=hi\r\n}\r\n"}}}};
        for (TlkFileSpec& file : files) {
            zip.Add(file.name, TlkImgWriter::TalkText(file), ZipBuilder::kDeflated,
                    DataMgrServer::kDefaultArchivePassword);
            index.Add(file);
        }
        ASSERT_TRUE(zip.Save(data.Data("tlk.zip")));
        data.Start();
        FillSystemValues(script.GetSysValues(), data.dir.Path() + "app\\", data.dir.Path(), "user");
        behaviours = std::make_unique<BehaviorServer>(&builder, &g_currentHost,
                                                      BehaviorSurroundings{data.data.get(), &script, nullptr, nullptr});
        const std::string image = index.Image();
        for (Side* side : {a.get(), b.get()}) {
            ASSERT_TRUE(side->world.talkDb.Load(reinterpret_cast<const unsigned char*>(image.data()), image.size()));
        }
    }
    void TearDown() override
    {
        a.reset();
        b.reset();
        behaviours.reset();
        g_currentHost.side = nullptr;
        BehaviorQueue::SetInstance(nullptr);
        script.Shutdown();
    }

    // Logs both clients in to the loopback world and selects their pets.
    void LogIn()
    {
        const int port = GameServerPort("world-account");
        ASSERT_NE(port, 0);
        LogIn(*a, "demo", "demo123", kDemoRole, port);
        LogIn(*b, "lili", "lili123", kLiliRole, port);
    }
    void LogIn(Side& side, const char* name, const char* password, int32_t role, int port)
    {
        side.Use();
        side.client.Connect("127.0.0.1", port, "/accountDispatcher", &side.dispatcher);
        ASSERT_TRUE(side.client.Login(name, password, "felbix-test", 1));
        ASSERT_TRUE(PollFor(side, kRepLogin));
        ASSERT_EQ(side.replies.heard.back(), std::make_pair(static_cast<int>(kRepLogin), 0)) << name;
        ASSERT_TRUE(side.client.GetRoles());
        ASSERT_TRUE(PollFor(side, kRepGetRoles));
        ASSERT_TRUE(side.client.SelectRole(role));
        ASSERT_TRUE(PollFor(side, kRepSelectRole));
        ASSERT_NE(side.client.selectedRole, nullptr);
        side.sources.role = side.client.selectedRole;
    }
    bool PollFor(Side& side, int replyId)
    {
        const int before = side.replies.Count(replyId);
        return felbix_test::WaitUntil([&] { return side.replies.Count(replyId) > before; },
                                      [&] { side.client.Poll(); });
    }

    // Both pets on both desktops and the visit started on both sides.
    void StartVisit()
    {
        for (Side* side : {a.get(), b.get()}) {
            side->Use();
            side->host.ResetAvatars();
            side->host.SetOwnPet(side->sources.userHash);
            side->sources.partner = side->partner;
            side->hostLinks.partner = side->partner.jid;
            side->session->Start(&side->partner);
            ASSERT_TRUE(side->session->IsActive());
        }
    }

    Side* SideOf(const std::string& address)
    {
        for (Side* side : {a.get(), b.get()})
            if (BareOf(side->jid) == BareOf(address))
                return side;
        return nullptr;
    }

    // Hands one message to its side as the visit client does; false when none waits.
    bool DeliverOne()
    {
        if (wire.empty())
            return false;
        WireMessage message = wire.front();
        wire.pop_front();
        delivered.push_back(message.command);
        Deliver(message);
        return true;
    }
    void Deliver(const WireMessage& message)
    {
        Side* side = SideOf(message.to);
        if (side == nullptr)
            return;
        side->Use();
        if (message.command == "DROPIN.BEH") {
            if (side->im.visitState == "st_dropining" || side->im.visitState == "st_pking")
                side->session->OnBehaviorReceived(message.body);
            return;
        }
        std::vector<std::string> parts;
        size_t start = 0;
        for (;;) {
            const size_t dot = message.command.find('.', start);
            parts.push_back(message.command.substr(start, dot - start));
            if (dot == std::string::npos)
                break;
            start = dot + 1;
        }
        side->session->OnPeerMessage(parts, message.body, message.from);
    }

    // One step of both clients: replies, then messages, then one behaviour of each side finishes.
    // A round script plays for seconds, long enough for the answer to a round request: a side's
    // scripts finish only once its round requests are answered.
    void Step()
    {
        for (Side* side : {a.get(), b.get()}) {
            side->Use();
            side->client.Poll();
        }
        while (DeliverOne()) {
        }
        for (Side* side : {a.get(), b.get()}) {
            side->Use();
            if (side->replies.Count(kRepPK) >= static_cast<int>(side->fight.requests.size()))
                side->queue.FinishOne();
        }
    }
    bool RunUntil(const std::function<bool()>& done)
    {
        return felbix_test::WaitUntil(done, [this] { Step(); });
    }
    // Runs until nothing is left to deliver, play or hear (each step polls the clients once more).
    void Settle()
    {
        RunUntil([this] { return wire.empty() && a->queue.queue.empty() && b->queue.queue.empty(); });
    }

    // From the challenge to both sides choosing their first round.
    void ChallengeAndAccept()
    {
        a->Use();
        a->im.FireVisitEvent("pk");
        ASSERT_EQ(a->Fsm(), "st_requesting");
        ASSERT_TRUE(RunUntil([this] { return b->Fsm() == "st_responding"; }));
        EXPECT_EQ(b->im.commands.back(), "pkreq");
        b->Use();
        b->session->Respond(true);
        ASSERT_TRUE(RunUntil([this] { return a->Fsm() == "st_choosing" && b->Fsm() == "st_picking"; }));
    }

    std::deque<WireMessage> wire;
    std::vector<std::string> delivered;
    DataMgrFixture data;
    ScriptServer script;
    GfxObjHelperNone builder;
    std::unique_ptr<BehaviorServer> behaviours;
    // Made in this order: each session claims the replies of its own side's dispatcher.
    std::unique_ptr<Side> a = std::make_unique<Side>(kDemoJid, kLiliJid, kLiliRole, wire);
    std::unique_ptr<Side> b = std::make_unique<Side>(kLiliJid, kDemoJid, kDemoRole, wire);
};

bool Has(const std::vector<std::string>& list, const std::string& item)
{
    for (const std::string& entry : list)
        if (entry == item)
            return true;
    return false;
}

TEST_F(TwoSessions, AFightFromChallengeToScoreOnBothSides)
{
    LogIn();
    StartVisit();
    ChallengeAndAccept();
    EXPECT_EQ(a->replies.Count(kRepStartPK), 1);
    // The opening played on the challenger and its answering half on the defender.
    EXPECT_EQ(a->session->Fight().OpeningScript(), "pknew.tlkopen");
    EXPECT_EQ(b->session->Fight().OpeningScript(), "pknew.tlkopenF");
    EXPECT_TRUE(b->im.filter);

    // The defender chooses first; the challenger's round goes out once it has chosen too.
    b->Use();
    b->session->ChooseSpell(992001);
    Step();
    EXPECT_EQ(b->Fsm(), "st_picking");
    a->Use();
    a->session->ChooseSpell(991001);
    ASSERT_TRUE(
        RunUntil([this] { return a->im.visitEvents.back() == "pk.over" && b->im.visitEvents.back() == "pk.over"; }));
    Settle();
    ASSERT_TRUE(RunUntil([this] { return a->replies.Count(kRepEndPK) == 1; }));

    // Both reported the round to the map server, which answered both.
    EXPECT_EQ(a->fight.requests, std::vector<std::string>{"challenger 0 991001 992001"});
    EXPECT_EQ(b->fight.requests, std::vector<std::string>{"defender 1 992001 991001"});
    EXPECT_EQ(a->replies.Count(kRepPK), 1);
    EXPECT_EQ(b->replies.Count(kRepPK), 1);
    EXPECT_EQ(a->replies.Count(kRepEndPK), 1);
    // The challenger attacked first, the defender answered the attack, the challenger's win script
    // played after the end.
    EXPECT_TRUE(Has(a->queue.played, "pknew.tlkhit"));
    EXPECT_TRUE(Has(b->queue.played, "pknew.tlkhitF!"));
    EXPECT_TRUE(Has(b->queue.played, "pknew.tlkkick"));
    EXPECT_TRUE(Has(a->queue.played, "pknew.tlkkickF!"));
    EXPECT_TRUE(Has(a->queue.played, "pknew.tlkwin"));
    // The score: widget 5 on both sides, the winner's and the loser's.
    ASSERT_EQ(a->fight.widgets.size(), 1u);
    ASSERT_EQ(b->fight.widgets.size(), 1u);
    EXPECT_EQ(a->fight.widgets[0].first, "获胜");
    EXPECT_EQ(b->fight.widgets[0].first, "失败");
    // Each side's gains come from its own round reply.
    EXPECT_EQ(a->fight.widgets[0].second.rfind("经验：+", 0), 0u) << a->fight.widgets[0].second;
    EXPECT_EQ(b->fight.widgets[0].second.rfind("经验：+", 0), 0u) << b->fight.widgets[0].second;
    // Both back out of the fight.
    for (Side* side : {a.get(), b.get()}) {
        EXPECT_EQ(side->Fsm(), "st_idle");
        EXPECT_EQ(side->im.visitState, "st_dropining");
        EXPECT_FALSE(side->im.filter);
        EXPECT_EQ(side->im.commands.back(), "pkend");
        EXPECT_TRUE(side->session->IsActive());
    }
    // The opening switched the fight display on where it finished.
    bool shown = false;
    for (bool on : a->im.fightDisplay)
        shown = shown || on;
    EXPECT_TRUE(shown);
}

// The loopback world decides the rounds: two fighters fight round by round, the defender using a
// fight item in the first, until the challenger's pet has beaten the other's; the item is used up
// in the defender's package at the map server.
TEST_F(TwoSessions, AFightTheWorldDecidesRunsRoundByRoundToItsEnd)
{
    const int port = GameServerPort("world-account");
    ASSERT_NE(port, 0);
    LogIn(*a, "fighter1", "fighter123", 791, port);
    LogIn(*b, "fighter2", "fighter123", 792, port);
    a->partner.petId = 792;
    b->partner.petId = 791;
    a->config = "[pk]\r\nmaxRound=20\r\n";
    for (Side* side : {a.get(), b.get()})
        side->fight.worldDecides = true;
    // The defender's fight items as its package holds them: two strength pills under key 9105.
    PackageItem pills;
    pills.entryId = 9105;
    pills.itemId = 8001;
    pills.count = 2;
    b->fight.items = {pills};
    ItemInfo pill;
    pill.id = 8001;
    b->world.items[8001] = pill;
    StartVisit();
    ChallengeAndAccept();
    ASSERT_EQ(b->session->GetSpellList().size(), 1u);

    const auto count = [](const std::vector<std::string>& list, const char* item) {
        int n = 0;
        for (const std::string& entry : list)
            n += entry == item ? 1 : 0;
        return n;
    };
    // A round is over when both bars open for the next, or the fight when both visits hear of it.
    int rounds = 0;
    while (count(a->im.visitEvents, "pk.over") == 0 && rounds < 10) {
        b->Use();
        b->session->ChooseSpell(rounds == 0 ? 9105 : 992001);
        a->Use();
        a->session->ChooseSpell(991001);
        ++rounds;
        ASSERT_TRUE(RunUntil([&] {
            if (count(a->im.visitEvents, "pk.over") == 1 && count(b->im.visitEvents, "pk.over") == 1)
                return true;
            return count(a->im.commands, "pkchoose") == rounds + 1 && count(b->im.commands, "pkchoose") == rounds + 1;
        })) << "round "
            << rounds;
    }
    Settle();
    ASSERT_TRUE(RunUntil([this] { return a->replies.Count(kRepEndPK) == 1; }));
    // 20 a round against 100 hit points: the fifth round's first blow ends it.
    EXPECT_EQ(rounds, 5);
    EXPECT_EQ(a->fight.requests.front(), "challenger 0 991001 8001");
    EXPECT_EQ(b->fight.requests.front(), "defender 1 9105 991001") << "the server hears the entry's key";
    EXPECT_EQ(a->fight.requests.size(), 5u);
    EXPECT_EQ(b->fight.requests.size(), 5u);
    EXPECT_EQ(a->session->Fight().ActionCount(), 1);
    ASSERT_EQ(a->fight.widgets.size(), 1u);
    ASSERT_EQ(b->fight.widgets.size(), 1u);
    EXPECT_EQ(a->fight.widgets[0].first, "获胜");
    EXPECT_EQ(b->fight.widgets[0].first, "失败");
    EXPECT_EQ(a->fight.widgets[0].second, "经验：+21 铜：+30 ");
    EXPECT_EQ(b->fight.widgets[0].second, "经验：+6 ");
    for (Side* side : {a.get(), b.get()}) {
        EXPECT_EQ(side->Fsm(), "st_idle");
        EXPECT_EQ(side->im.visitState, "st_dropining");
    }
    // One pill of the two is gone.
    b->Use();
    ASSERT_TRUE(b->client.GetPackage());
    ASSERT_TRUE(PollFor(*b, kRepGetPackage));
    ASSERT_NE(b->client.selectedRole, nullptr);
    int pillsLeft = 0;
    for (const PackageItem& item : b->client.selectedRole->package)
        pillsLeft += item.entryId == 9105 ? item.count : 0;
    EXPECT_EQ(pillsLeft, 1);
}

TEST_F(TwoSessions, ADrawnRoundOfOneActionCompletes)
{
    struct Case {
        const char* maxRound;
        bool fightEnds;
    } cases[] = {{"maxRound=1", true}, {"maxRound=2", false}};
    LogIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxRound);
        a->config = std::string("[pk]\r\n") + c.maxRound + "\r\n";
        a->fight.outcome = 0;
        a->fight.actions = 1;
        a->fight.initiative = 1;
        StartVisit();
        ChallengeAndAccept();
        b->Use();
        b->session->ChooseSpell(992001);
        a->Use();
        a->session->ChooseSpell(991001);
        if (c.fightEnds) {
            ASSERT_TRUE(RunUntil([this] { return a->Fsm() == "st_idle" && b->Fsm() == "st_idle"; }));
            Settle();
            // The drawn fight's script plays and no score is shown.
            EXPECT_TRUE(Has(a->queue.played, "pknew.tlktie"));
            EXPECT_TRUE(a->fight.widgets.empty());
            EXPECT_EQ(b->im.visitState, "st_dropining");
        } else {
            // The next round begins on both sides.
            ASSERT_TRUE(RunUntil([this] {
                return a->session->Fight().RoundNumber() == 1 && a->Fsm() == "st_choosing" &&
                       b->Fsm() == "st_picking" && wire.empty();
            }));
            EXPECT_FALSE(Has(b->queue.played, "pknew.tlkkick"));
            // Leave the fight for the next case.
            for (Side* side : {a.get(), b.get()}) {
                side->Use();
                side->session->PostEvent("pk.break");
                side->im.visitState = "st_dropining";
            }
            Settle();
        }
        for (Side* side : {a.get(), b.get()}) {
            side->Use();
            side->session->Stop();
            side->queue.played.clear();
        }
        wire.clear();
    }
}

TEST_F(TwoSessions, OnlyThePartnerDrivesTheFightAndOnlyDuringAVisit)
{
    LogIn();
    // No visit yet: the partner's challenge finds no session to answer it, nothing is sent.
    b->Use();
    EXPECT_TRUE(b->session->OnPeerMessage({"PK", "REQ"}, "", kDemoJid));
    EXPECT_TRUE(wire.empty());
    EXPECT_EQ(b->Fsm(), "st_idle");

    StartVisit();
    b->Use();
    // A stranger's messages: no prompt, no answer, no state change.
    const char* const stranger[] = {"REQ", "REPOK", "CHOOSE", "FIGHT", "END", "PKFAILED"};
    for (const char* part : stranger)
        b->session->OnPeerMessage({"PK", part}, "", kStranger);
    EXPECT_TRUE(b->im.commands.empty());
    EXPECT_TRUE(b->im.visitEvents.empty());
    EXPECT_TRUE(wire.empty());
    // A command without a second part, or an unknown one, is not the session's.
    EXPECT_FALSE(b->session->OnPeerMessage({"PK"}, "", kDemoJid));
    LogCapture log;
    EXPECT_FALSE(b->session->OnPeerMessage({"PK", "NOPE"}, "", kDemoJid));
    EXPECT_EQ(log.Take(), "[PK] PK.NOPE from " + std::string(kDemoJid) + " ignored : unknown command\n");
    // The partner's address, in another case and from another resource, is the partner.
    EXPECT_TRUE(b->session->OnPeerMessage({"PK", "REQ"}, "", "DEMO@felbix.test/other"));
    EXPECT_EQ(b->Fsm(), "st_responding");
}

// The partner's fight messages count only in the state that expects them: outside a fight a
// forged score, end or round changes nothing, and a score comes only after rounds the server
// counted, once.
TEST_F(TwoSessions, FightMessagesCountOnlyInTheStateThatExpectsThem)
{
    LogIn();
    StartVisit();
    b->Use();
    ByteWriter won;
    won.PutU32(2);  // the defender won
    const std::string score = won.Take();
    const char* const parts[] = {"SHOWSCORE", "END",      "PKFAILED", "TLKPLAYED", "FIGHT",
                                 "CHOOSEOK",  "DEFENDER", "REPOK",    "REPNO",     "CHOOSE"};
    for (const char* part : parts) {
        EXPECT_TRUE(b->session->OnPeerMessage({"PK", part}, part == std::string("SHOWSCORE") ? score : "", kDemoJid))
            << part;
        EXPECT_EQ(b->Fsm(), "st_idle") << part;
    }
    EXPECT_TRUE(b->fight.widgets.empty()) << "no victory without a fight";
    EXPECT_TRUE(b->im.visitEvents.empty());
    EXPECT_TRUE(b->im.commands.empty());
    EXPECT_TRUE(wire.empty());

    ChallengeAndAccept();
    b->Use();
    b->session->OnPeerMessage({"PK", "SHOWSCORE"}, score, kDemoJid);
    EXPECT_TRUE(b->fight.widgets.empty()) << "no score before a round was counted";
    b->session->ChooseSpell(992001);
    Step();
    a->Use();
    a->session->ChooseSpell(991001);
    ASSERT_TRUE(
        RunUntil([this] { return a->im.visitEvents.back() == "pk.over" && b->im.visitEvents.back() == "pk.over"; }));
    Settle();
    ASSERT_EQ(b->fight.widgets.size(), 1u);
    EXPECT_EQ(b->fight.widgets[0].first, "失败");
    b->Use();
    b->session->OnPeerMessage({"PK", "SHOWSCORE"}, score, kDemoJid);
    EXPECT_EQ(b->fight.widgets.size(), 1u) << "a score is shown once";
}

TEST_F(TwoSessions, NumbersFromTheBuddyAreCheckedBeforeTheyDriveTheFight)
{
    LogIn();
    StartVisit();
    ChallengeAndAccept();
    auto Ints = [](std::vector<uint32_t> values) {
        ByteWriter writer;
        for (uint32_t value : values)
            writer.PutU32(value);
        return writer.Take();
    };
    // A forged "PK.FIGHT" out of range: initiative, action count, round; and one cut short.
    const std::string fights[] = {
        Ints({2, 2, 1}), Ints({0, 3, 1}), Ints({0, 0, 1}), Ints({0, 2, 46}), Ints({0, 2, static_cast<uint32_t>(-1)}),
        Ints({0, 2})};
    b->Use();
    const size_t queued = b->queue.queue.size();
    for (const std::string& body : fights)
        b->session->OnPeerMessage({"PK", "FIGHT"}, body, kDemoJid);
    EXPECT_EQ(b->Fsm(), "st_picking");
    EXPECT_TRUE(b->fight.requests.empty());
    EXPECT_EQ(b->queue.queue.size(), queued);

    // A forged round: more than eleven attributes, or cut short: nothing reaches the map server.
    PkRound round;
    round.petId = kLiliRole;
    round.choice = 992001;
    round.fileName = "pknew.tlk";
    round.scriptName = "kick";
    const std::string good = EncodePkRound(round);
    std::string twelve = good;
    twelve[20] = 12;
    const std::string rounds[] = {twelve, good.substr(0, good.size() - 1), good.substr(0, 30), std::string()};
    a->Use();
    a->session->ChooseSpell(991001);
    for (const std::string& body : rounds)
        a->session->OnPeerMessage({"PK", "DEFENDER"}, body, kLiliJid);
    EXPECT_TRUE(a->fight.requests.empty());
    EXPECT_EQ(a->Fsm(), "st_choosing");
    // The well-formed round goes to the server.
    a->session->OnPeerMessage({"PK", "DEFENDER"}, good, kLiliJid);
    EXPECT_EQ(a->fight.requests.size(), 1u);
}

TEST_F(TwoSessions, BehavioursTravelUnderTheirNameOutsideAFightAndOnlyFromThePkFileInOne)
{
    StartVisit();
    a->Use();
    TlkScriptEntry* wave = a->world.talkDb.FindFile("idle.tlk")->FindScript("wave");
    ASSERT_NE(wave, nullptr);
    auto Play = [&](TlkScriptEntry* entry) {
        auto* behavior = new Behavior(8);
        behavior->SetPriority(10);
        EXPECT_TRUE(behavior->Load(*entry));
        a->queue.AddBeh(behavior, false);
    };
    Play(wave);
    ASSERT_EQ(wire.size(), 1u);
    EXPECT_EQ(wire.front().command, "DROPIN.BEH");
    DeliverOne();
    EXPECT_EQ(b->queue.Names(), std::vector<std::string>{"idle.tlkwave!"});
    Settle();

    // During a fight a behaviour of another file stays here and is destroyed; one of the PK file
    // goes out as its answering half.
    a->im.visitState = "st_pking";
    a->Use();
    Play(wave);
    EXPECT_TRUE(wire.empty());
    EXPECT_TRUE(a->queue.queue.empty());
    Play(a->world.talkDb.FindFile("pknew.tlk")->FindScript("hit"));
    ASSERT_EQ(wire.size(), 1u);
    b->im.visitState = "st_pking";
    DeliverOne();
    EXPECT_EQ(b->queue.Names(), std::vector<std::string>{"pknew.tlkhitF!"});

    // A stopped session sends nothing and takes nothing.
    Settle();
    b->Use();
    b->session->Stop();
    EXPECT_FALSE(b->session->IsActive());
    a->Use();
    a->im.visitState = "st_dropining";
    Play(wave);
    ASSERT_EQ(wire.size(), 1u);
    DeliverOne();
    EXPECT_TRUE(b->queue.queue.empty());
}

TEST_F(TwoSessions, ChallengesThatEndBeforeTheFirstRound)
{
    LogIn();
    StartVisit();
    // The defender refuses: both back to idle, both visits back from the fight.
    a->Use();
    a->im.FireVisitEvent("pk");
    ASSERT_TRUE(RunUntil([this] { return b->Fsm() == "st_responding"; }));
    b->Use();
    b->session->Respond(false);
    ASSERT_TRUE(RunUntil([this] { return a->Fsm() == "st_idle"; }));
    EXPECT_EQ(b->Fsm(), "st_idle");
    EXPECT_EQ(a->im.visitEvents.back(), "pk.over");
    EXPECT_EQ(b->im.visitEvents.back(), "pk.over");
    EXPECT_EQ(a->im.visitState, "st_dropining");
    EXPECT_EQ(b->im.visitState, "st_dropining");

    // A partner record without a real pet id: the start is not asked of the map server and the
    // fight ends on both sides.
    a->partner.petId = 0;
    a->Use();
    a->im.FireVisitEvent("pk");
    ASSERT_TRUE(RunUntil([this] { return b->Fsm() == "st_responding"; }));
    b->Use();
    b->session->Respond(true);
    ASSERT_TRUE(RunUntil([this] { return a->Fsm() == "st_idle" && b->Fsm() == "st_idle" && wire.empty(); }));
    EXPECT_EQ(a->replies.Count(kRepStartPK), 0);
    EXPECT_EQ(b->im.visitState, "st_dropining");

    // A challenge while the defender is not free is answered with a refusal, and logged.
    a->partner.petId = kLiliRole;
    b->im.visitState = "st_idle";
    LogCapture log;
    a->Use();
    a->im.FireVisitEvent("pk");
    ASSERT_TRUE(RunUntil([this] { return a->Fsm() == "st_idle" && wire.empty(); }));
    EXPECT_TRUE(Has(delivered, "PK.REPNO"));
    EXPECT_NE(log.Text().find("[PK] PK.REQ from " + std::string(kDemoJid) + " refused : not free to fight (st_idle)\n"),
              std::string::npos)
        << log.Text();
}

TEST_F(TwoSessions, EventsWithoutATransition)
{
    b->Use();
    StartVisit();
    // "pk.break" where there is none ends the fight and stays idle.
    b->session->PostEvent("pk.break");
    EXPECT_EQ(b->Fsm(), "st_idle");
    EXPECT_EQ(b->im.commands, std::vector<std::string>{"pkend"});
    // The challenger gave up before the first round: the defender leaves the fight.
    b->im.FireVisitEvent("pk.req");
    b->session->Respond(true);
    EXPECT_EQ(b->Fsm(), "st_waiting");
    b->session->OnPeerMessage({"PK", "END"}, "", kDemoJid);
    EXPECT_EQ(b->Fsm(), "st_idle");
    EXPECT_EQ(b->im.visitEvents.back(), "pk.over");
    // The same on the challenger's side is only logged.
    a->Use();
    a->im.FireVisitEvent("pk");
    a->session->PostEvent("pk.end");
    EXPECT_EQ(a->Fsm(), "st_requesting");
    EXPECT_TRUE(a->im.commands.empty());
}

TEST(multicat, TheRoundLimitOfTheConfiguration)
{
    struct Case {
        const char* text;
        bool found;
        int rounds;
    } cases[] = {
        {"[pk]\r\nmaxRound=7\r\n", true, 7},      {"[pk]\r\nmaxRound=0\r\n", true, 1},
        {"[pk]\r\nmaxRound=abc\r\n", true, 1},    {"[pk]\r\nmaxRound=100\r\n", true, 45},
        {"[pk]\r\nmaxRound=2\r\n", true, 2},      {"[pk]\r\nmaxRound=45\r\n", true, 45},
        {"[other]\r\nmaxRound=7\r\n", false, 45}, {"", false, 45},
    };
    for (const Case& c : cases) {
        int rounds = 0;
        EXPECT_EQ(multicat_impl_t::ReadMaxRounds(c.text, &rounds), c.found) << c.text;
        EXPECT_EQ(rounds, c.rounds) << c.text;
    }
}

TEST(multicat, TheWorldAnswersAChallengeThroughTheSessionItHolds)
{
    class Recording : public multicat_t {
    public:
        std::vector<std::string> calls;
        void Start(PetInfo*) override {}
        void Stop() override {}
        bool IsActive() override { return true; }
        void OnBehaviorReceived(const std::string&) override {}
        void PostEvent(const std::string&) override {}
        bool OnPeerMessage(const std::vector<std::string>&, const std::string&, const std::string&) override
        {
            return false;
        }
        void BeginPk() override {}
        void EndPk() override {}
        void Respond(bool accept) override { calls.push_back(accept ? "yes" : "no"); }
        void ChooseSpell(int) override {}
        SpellList GetSpellList() override { return {}; }
    };
    CBusinessInterface client;
    BehaviorProgram behaviour;
    IMProgram im(behaviour, client);
    WorldProgram world(im, client);
    // Without a session the answer goes nowhere, and nothing breaks.
    world.RespondToChallenge(true);
    Recording session;
    world.SetTwoPetSession(&session);
    world.RespondToChallenge(true);
    world.RespondToChallenge(false);
    EXPECT_EQ(session.calls, (std::vector<std::string>{"yes", "no"}));
}

}  // namespace
