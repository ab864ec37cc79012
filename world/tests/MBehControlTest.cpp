// The host of the pets on the desktop: actors and rows of every kind of avatar, the veto before a
// behaviour is queued, presence changes, the own pet, a buddy's visit, NPCs and the behaviours a
// buddy sends.
#include <climits>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "behavior/Behavior.h"
#include "behavior/board/BehaviorQueue.h"
#include "behavior/board/DashBoardNet.h"
#include "behavior/board/LearnedWords.h"
#include "petrec/PetInfo.h"
#include "net/RoleRecord.h"
#include "testing/gtest.h"
#include "world/AvatarHost.h"
#include "world/MBehControl.h"
#include "world/WorldMgr.h"

namespace {

// Both ids differ from 0, the spare avatar's id, and lie outside 100 to 999, the ids that
// NpcRecord serves, so neither pet can be mistaken for those. The buddy's is negative, so code
// that takes only positive user ids would fail here.
constexpr int kOwn = 0x1234567;
constexpr int kBuddy = -0x2345678;
// The capital B matters: some accepted senders further down spell the name in lower case.
const char kPartner[] = "Buddy@felbix.test/felbix";

// Hands out the addresses of its own members, so a test can tell by pointer which record an avatar
// was given. Those pointers hold only as long as this object, which must therefore outlive the
// host that uses it.
class FakeSources : public AvatarHost {
public:
    explicit FakeSources(const WorldMgr& world) : world_(world) {}

    PetInfo own, partner, spare;
    // One record for each id from 100 to 999, found at index id - 100: NPC 205 has npcs[105].
    PetInfo npcs[900];
    bool hasPartner = true;
    RoleRecord role;
    bool hasRole = true;

    const WorldMgr* World() override { return &world_; }
    int UserHash() override { return kOwn; }
    PetInfo* OwnRecord() override { return &own; }
    PetInfo* PartnerRecord() override { return hasPartner ? &partner : nullptr; }
    // The range check comes before the subtraction, so 99 and 1000, the nearest ids outside, give
    // null instead of an index of -1 or 900.
    PetInfo* NpcRecord(int id) override { return id >= 100 && id <= 999 ? &npcs[id - 100] : nullptr; }
    PetInfo* SpareRecord() override
    {
        // The record starts afresh on each call, but its address stays the same: an earlier
        // pointer remains valid and sees the reset values.
        spare = PetInfo();
        spare.ownerCode = 'M';
        return &spare;
    }
    RoleRecord* OwnRole() override { return hasRole ? &role : nullptr; }
    int32_t MinPkLevel() override { return 1; }

private:
    const WorldMgr& world_;
};

// The shell as the host reaches it: every call is one line.
class FakeLinks : public MBehControl::Host {
public:
    // All calls share one list, so a test checks their order as well as their arguments.
    std::vector<std::string> calls;
    bool initialised = true;
    // Ids in this set count as roster buddies. It starts empty, so a visit brings watch calls
    // unless a test adds the buddy.
    std::set<int> roster;
    std::string partner = kPartner;

    bool IsFrameworkInitialized() override { return initialised; }
    // The two texts keep a forced refresh apart from an ordinary one; the tests expect the forced
    // kind.
    void UpdateDashboard(bool force) override { calls.push_back(force ? "dashboard now" : "dashboard"); }
    void FireUIEvent(const char* name) override { calls.push_back(std::string("event ") + name); }
    void DispatchChannelCommand(const char* name) override { calls.push_back(std::string("command ") + name); }
    void PublishMyInfo() override { calls.push_back("publish"); }
    bool IsRosterBuddy(int userId) override { return roster.count(userId) != 0; }
    void WatchBuddy(int userId, int operation) override
    {
        calls.push_back("watch " + std::to_string(userId) + " " + std::to_string(operation));
    }
    std::string VisitPartnerAddress() override { return partner; }
    void HideRowExtras(int row) override { calls.push_back("hide extras " + std::to_string(row)); }
};

// Knows no words and refuses to save any, so nothing learned can affect a test.
class NoWords : public LearnedWords {
public:
    int64_t FindWordIds(const std::string&) override { return 0; }
    std::string FindLearnedWord(std::vector<int32_t>&) override { return std::string(); }
    bool SaveWord(const std::string&, std::vector<int32_t>&) override { return false; }
};

// The behaviour server: its pet board, a queue that owns what it takes, and the actor calls.
class FakeServer : public BehaviorQueue {
public:
    // Destroys what is still queued at the end of a test. A test that deletes an entry itself must
    // also take it out of the list, or it would be deleted twice.
    ~FakeServer()
    {
        for (Behavior* behavior : queue)
            delete behavior;
    }

    DashBoardNet board{nullptr};
    std::vector<Behavior*> queue;
    std::vector<std::string> calls;

    DashBoardBase* PetBoard() override { return &board; }
    // Recorded under another word than RemoveActor, because the tests expect one call when a
    // single NPC leaves and the other when all of them do.
    void ReleaseActor(int actor) override { calls.push_back("release " + std::to_string(actor)); }
    BehControl* Control() override { return nullptr; }
    ScriptVal* ContextVars() override { return nullptr; }
    LearnedWords& Words() override { return words_; }
    int CountBehaviorsAbove(int) override { return 0; }
    void DropBehaviors(int prio, int addType) override
    {
        calls.push_back("drop " + std::to_string(prio) + " " + std::to_string(addType));
    }
    // From here on the queue owns the behaviour, and the caller must not delete it.
    void AddBeh(Behavior* behavior, bool atFront) override
    {
        queue.insert(atFront ? queue.begin() : queue.end(), behavior);
    }
    int QueueSize() override { return static_cast<int>(queue.size()); }
    void RemoveActor(int actor) override { calls.push_back("remove " + std::to_string(actor)); }

private:
    NoWords words_;
};

// A behaviour whose script names these actors; `alive` counts the ones not yet destroyed.
class TestBehavior : public Behavior {
public:
    // The actor list is set directly, so no script has to be parsed. The count is raised here and
    // lowered in the destructor, which lets a test see that a refused behaviour was destroyed
    // without touching its pointer.
    TestBehavior(std::vector<int> actors, int& alive, bool reloads = true, const std::string& name = "a.tlkhello")
        : Behavior(8), alive_(alive), reloads_(reloads)
    {
        actorList_ = std::move(actors);
        name_ = name;
        ++alive_;
    }
    ~TestBehavior() override { --alive_; }
    // The outcome of compiling is chosen by the test: with false, AddReceivedBehavior has to
    // refuse the behaviour.
    bool Reload() override { return reloads_; }

private:
    int& alive_;
    bool reloads_;
};

// Answers with `accepts`, destroying what it refuses, and records that it was asked.
class Inspector : public BehControl::BehInspector {
public:
    Inspector(std::string name, bool accepts, std::vector<std::string>& asked)
        : name_(std::move(name)), accepts_(accepts), asked_(asked)
    {
    }
    bool OnBehavior(Behavior* behavior, bool added) override
    {
        asked_.push_back(name_ + (added ? " added" : " finished"));
        // Only a refused addition is destroyed. A finished behaviour still belongs to the caller
        // and may even live on the stack, so deleting it here would be an error.
        if (added && !accepts_)
            delete behavior;
        return accepts_;
    }

private:
    std::string name_;
    bool accepts_;
    std::vector<std::string>& asked_;
};

// Joins a host to the fake records, shell and server. A test begins with no avatars, so those that
// need the spare one call ResetAvatars first.
class MBehControlTest : public ::testing::Test {
protected:
    MBehControlTest()
    {
        // The level is the number of thresholds reached: 300 experience reaches 0, 100 and 300,
        // which makes level 3, and 650 also reaches 600, which makes level 4.
        world.levels = {0, 100, 300, 600, INT_MAX};
        host.SetHost(&links);
        host.AttachQueue(&server);
    }

    WorldMgr world;
    FakeSources sources{world};
    FakeServer server;
    FakeLinks links;
    // Declared after the objects it points to. Members are destroyed in reverse order, so the host
    // goes before its sources, links and server do.
    MBehControl host{world, &sources};
    int alive = 0;
};

// Loads one avatar of each kind and looks each up by pet id, actor and row, which must agree with
// one another.
TEST_F(MBehControlTest, EveryKindOfAvatarHasItsActorAndRow)
{
    ASSERT_TRUE(host.ResetAvatars());
    host.SetOwnPet(kOwn);
    host.OnBuddyConnect(kBuddy);
    host.LoadNpc(100);
    host.LoadNpc(205);
    // Again: the NPC keeps its avatar and its row.
    host.LoadNpc(100);
    // Not NPC ids.
    host.LoadNpc(99);
    host.LoadNpc(1000);

    struct Case {
        int petId, actor, row;
        const PetInfo* record;
    };
    // Rows follow the kind and the order of arrival: spare 0, own pet 1, buddy 2, then the NPCs
    // from 3. The pets have the small actor numbers 1 and 2, while an NPC's actor number is its
    // id.
    const Case cases[] = {
        {0, 0, 0, &sources.spare},       {kOwn, 1, 1, &sources.own},        {kBuddy, 2, 2, &sources.partner},
        {100, 100, 3, &sources.npcs[0]}, {205, 205, 4, &sources.npcs[105]},
    };
    // Five avatars from seven loads and the reset: the second load of 100 and the ids 99 and 1000
    // added nothing. ASSERT stops here, since the lookups below rely on it.
    ASSERT_EQ(host.GetAvatars().List().size(), std::size(cases));
    for (const Case& c : cases) {
        EXPECT_EQ(host.GetActorOfPet(c.petId), c.actor) << c.petId;
        EXPECT_EQ(host.GetActorRow(c.actor), c.row) << c.petId;
        EXPECT_EQ(host.GetIdInRow(c.row), c.petId) << c.petId;
        ASSERT_NE(host.FindAvatar(c.petId), nullptr) << c.petId;
        EXPECT_EQ(host.FindAvatar(c.petId)->GetPetInfo(), c.record) << c.petId;
    }
    // An unknown pet gives -1, because 0 is the spare avatar's actor. An unknown actor or row
    // gives 0 instead, which is also the spare's row and id, so a caller can't tell those two
    // apart by the result.
    EXPECT_EQ(host.GetActorOfPet(777), -1);
    EXPECT_EQ(host.GetActorRow(7), 0);
    EXPECT_EQ(host.GetIdInRow(9), 0);
    // The own pet and the buddy's count; the spare avatar and the NPCs do not.
    EXPECT_EQ(host.CountPlayerPets(), 2);
    EXPECT_EQ(host.GetOwnAvatar(), host.FindAvatar(kOwn));
    EXPECT_EQ(host.GetBuddyPetId(), kBuddy);

    // The talk scripts' actors 1 and 2 are bound to the pets, the NPCs stand for themselves.
    EXPECT_EQ(server.board.GetActorId(1), kOwn);
    EXPECT_EQ(server.board.GetActorId(2), kBuddy);
    EXPECT_NE(server.board.FindActor(100), nullptr);
    EXPECT_NE(server.board.FindActor(205), nullptr);

    // Starting over leaves the spare avatar alone.
    host.ResetAvatars();
    ASSERT_EQ(host.GetAvatars().List().size(), 1u);
    EXPECT_EQ(host.GetActorOfPet(0), 0);
    EXPECT_EQ(host.GetOwnAvatar(), nullptr);
    EXPECT_EQ(host.GetBuddyPetId(), 0);
    // Unlike ResetAvatars, this takes the spare avatar away too.
    host.ClearAvatars();
    EXPECT_TRUE(host.GetAvatars().List().empty());
}

// Each case sets up a desktop, offers one behaviour and compares the answer, the inspectors asked
// and whether the behaviour survived.
TEST_F(MBehControlTest, TheHostVetoesBehavioursByWhoIsOnTheDesktop)
{
    enum Desk { kSpareOnly, kOwnOnly, kOwnAndBuddy };
    struct Case {
        const char* what;
        Desk desk;
        std::vector<int> actors;
        std::vector<bool> inspectorsAccept;
        bool accepted;
        std::vector<std::string> asked;
    };
    // Three rules, by desktop. With the spare avatar only, each actor must be 0 or an NPC, so
    // {100, 1} fails for its 1. With the own pet alone the behaviour passes, even though actor 2
    // is absent and the inspector would refuse. With a buddy present the inspectors are asked in
    // the order they were added, up to the first refusal.
    const Case cases[] = {
        {"before login, NPCs and actor 0 only", kSpareOnly, {0, 100, 999}, {false}, true, {}},
        {"before login, the own pet's actor", kSpareOnly, {100, 1}, {true}, false, {}},
        {"own pet alone: inspectors not asked", kOwnOnly, {1, 2}, {false}, true, {}},
        {"with a buddy, all accept", kOwnAndBuddy, {1}, {true, true}, true, {"first added", "second added"}},
        {"with a buddy, the first refusal wins", kOwnAndBuddy, {1}, {false, true}, false, {"first added"}},
        {"with a buddy, the second no", kOwnAndBuddy, {1}, {true, false, true}, false, {"first added", "second added"}},
        {"with a buddy, no inspector", kOwnAndBuddy, {1}, {}, true, {}},
    };
    const char* names[] = {"first", "second", "third"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new host for each case, so that avatars and inspectors from the case before can't
        // influence the answer.
        MBehControl control(world, &sources);
        control.SetHost(&links);
        control.AttachQueue(&server);
        control.ResetAvatars();
        if (c.desk != kSpareOnly)
            control.SetOwnPet(kOwn);
        if (c.desk == kOwnAndBuddy)
            control.OnBuddyConnect(kBuddy);
        std::vector<std::string> asked;
        std::vector<std::unique_ptr<Inspector>> inspectors;
        for (size_t i = 0; i < c.inspectorsAccept.size(); ++i) {
            // The host is given a plain pointer, while this vector keeps the inspector alive for
            // the whole case. All of them write to the same list, which shows who was asked first.
            inspectors.push_back(std::make_unique<Inspector>(names[i], c.inspectorsAccept[i], asked));
            control.AddInspector(inspectors.back().get());
        }
        // Must come from the heap, because a refusal deletes it. After a refusal the pointer is
        // dead, so the checks read only the counter.
        auto* behavior = new TestBehavior(c.actors, alive);
        EXPECT_EQ(control.OnAddBeh(behavior), c.accepted);
        EXPECT_EQ(asked, c.asked);
        // Whoever refused destroyed it; an accepted one is the caller's.
        EXPECT_EQ(alive, c.accepted ? 1 : 0);
        if (c.accepted)
            delete behavior;
    }
    EXPECT_FALSE(host.OnAddBeh(nullptr));
}

// The first inspector answers false and the second is told all the same: for a finished behaviour
// the answer stops nothing.
TEST_F(MBehControlTest, FinishedBehavioursAreToldToEveryInspector)
{
    std::vector<std::string> asked;
    Inspector first("first", false, asked), second("second", true, asked);
    host.AddInspector(&first);
    // Added twice on purpose: the list below shows it told once, and one removal is enough to
    // silence it.
    host.AddInspector(&first);
    host.AddInspector(&second);
    // Lives on the stack, so neither the host nor an inspector may delete it on finishing.
    TestBehavior behavior({1}, alive);
    host.OnBehFinished(&behavior);
    EXPECT_EQ(asked, (std::vector<std::string>{"first finished", "second finished"}));
    host.RemoveInspector(&first);
    asked.clear();
    host.OnBehFinished(&behavior);
    EXPECT_EQ(asked, std::vector<std::string>{"second finished"});
}

TEST_F(MBehControlTest, PresenceChangesRefreshTheDashboard)
{
    struct Case {
        bool initialised;
        int from, to;
        std::vector<std::string> calls;
    };
    // Of these changes only 6 to 1 fires the event, and it does so before the dashboard is
    // refreshed. The change from 0 to 1 calls nothing, and neither does 6 to 1 while the framework
    // is not initialised.
    const Case cases[] = {
        {false, 6, 1, {}},
        {true, 6, 1, {"event systemreturn", "dashboard now"}},
        {true, 0, 1, {}},
        {true, 1, 6, {"dashboard now"}},
        {true, 1, 4, {"dashboard now"}},
        {true, 6, 2, {"dashboard now"}},
    };
    for (const Case& c : cases) {
        links.calls.clear();
        links.initialised = c.initialised;
        host.OnPresenceChanged(c.from, c.to, 0);
        EXPECT_EQ(links.calls, c.calls) << c.initialised << " " << c.from << " -> " << c.to;
    }
    // Without the shell nothing is asked of it.
    host.SetHost(nullptr);
    links.calls.clear();
    // The last case left the framework initialised, so this same change would give two calls if
    // the host still had its shell.
    host.OnPresenceChanged(6, 1, 0);
    EXPECT_TRUE(links.calls.empty());
}

TEST_F(MBehControlTest, TheOwnPetTakesItsLevelFromTheRole)
{
    host.ResetAvatars();
    sources.role.experience = 300;
    host.SetOwnPet(kOwn);
    // The first time the own pet is set, the information is published before the dashboard is
    // refreshed.
    EXPECT_EQ(links.calls, (std::vector<std::string>{"publish", "dashboard now"}));
    ASSERT_NE(host.GetOwnAvatar(), nullptr);
    EXPECT_EQ(host.GetOwnAvatar()->GetLevel(), 3);

    // The same avatar again: its level follows the role, so a later level-up is still seen.
    links.calls.clear();
    // Puts a wrong level on the avatar, so the check below passes only if SetOwnPet works it out
    // again from the role: 650 experience gives 4.
    host.GetOwnAvatar()->SetLevel(1);
    sources.role.experience = 650;
    host.SetOwnPet(kOwn);
    EXPECT_TRUE(links.calls.empty());
    EXPECT_EQ(host.GetOwnAvatar()->GetLevel(), 4);
    // The spare avatar and the own pet: the second call reused the avatar and did not add another.
    EXPECT_EQ(host.GetAvatars().List().size(), 2u);
    EXPECT_EQ(host.CountPlayerPets(), 1);
}

TEST_F(MBehControlTest, ABuddysPetComesAndGoes)
{
    host.ResetAvatars();
    host.SetOwnPet(kOwn);
    // Drops the calls made for the own pet, so the list below holds only those of the visit.
    links.calls.clear();

    host.OnBuddyConnect(kBuddy);
    EXPECT_EQ(links.calls, (std::vector<std::string>{"watch " + std::to_string(kBuddy) + " 0", "command buddyconn"}));
    EXPECT_EQ(host.GetActorRow(2), 2);
    // The own pet's queue is left as it is: neither dropped nor cut short.
    EXPECT_TRUE(server.calls.empty());

    links.calls.clear();
    // Id 0 is not the buddy's, so the visit goes on and neither the shell nor the server hears of
    // it.
    host.OnBuddyDisconnect(0);
    EXPECT_TRUE(links.calls.empty());
    EXPECT_TRUE(server.calls.empty());

    host.OnBuddyDisconnect(kBuddy);
    EXPECT_EQ(links.calls,
              (std::vector<std::string>{"watch " + std::to_string(kBuddy) + " 1", "command buddydisconn"}));
    // The server is told the actor number, 2, and not the pet id.
    EXPECT_EQ(server.calls, std::vector<std::string>{"remove 2"});
    EXPECT_EQ(host.GetActorOfPet(kBuddy), -1);
    EXPECT_EQ(host.GetBuddyPetId(), 0);
    EXPECT_NE(host.GetOwnAvatar(), nullptr);

    // A roster buddy is watched already.
    links.roster.insert(kBuddy);
    links.calls.clear();
    host.OnBuddyConnect(kBuddy);
    host.OnBuddyDisconnect(kBuddy);
    // For a roster buddy both watch calls are left out, while the two commands are still sent.
    EXPECT_EQ(links.calls, (std::vector<std::string>{"command buddyconn", "command buddydisconn"}));
}

TEST_F(MBehControlTest, NpcsLeaveTheDesktopAndTheBoard)
{
    host.ResetAvatars();
    host.SetOwnPet(kOwn);
    for (int id : {100, 300, 999})
        host.LoadNpc(id);
    // The NPCs got rows 3, 4 and 5 although no buddy is here: row 2 stays free for one.
    EXPECT_EQ(host.GetActorRow(999), 5);

    host.RemoveNpc(300);
    // Neither 301, which was never loaded, nor the own pet is an NPC on the desktop, so both calls
    // change nothing and the server hears only of 300.
    host.RemoveNpc(301);
    host.RemoveNpc(kOwn);
    EXPECT_EQ(server.calls, std::vector<std::string>{"remove 300"});
    EXPECT_EQ(host.GetActorOfPet(300), -1);
    EXPECT_EQ(server.board.FindActor(300), nullptr);
    EXPECT_NE(host.GetOwnAvatar(), nullptr);

    // A new NPC takes the row that was freed, not one still in use.
    host.LoadNpc(400);
    EXPECT_EQ(host.GetActorRow(400), 4);
    EXPECT_EQ(host.GetIdInRow(5), 999);

    server.calls.clear();
    host.RemoveAllNpcs();
    // The NPCs go in the order they were loaded, not by id or by row, which would put 400 before
    // 999.
    EXPECT_EQ(server.calls, (std::vector<std::string>{"release 100", "release 999", "release 400"}));
    for (int id : {100, 999, 400}) {
        EXPECT_EQ(host.GetActorOfPet(id), -1) << id;
        EXPECT_EQ(server.board.FindActor(id), nullptr) << id;
    }
    EXPECT_EQ(host.GetAvatars().List().size(), 2u);

    host.ResetActorRow(3);
    // Only the last call is compared, because the list still holds those made for the own pet.
    EXPECT_EQ(links.calls.back(), "hide extras 3");
}

TEST_F(MBehControlTest, OnlyTheVisitPartnerSendsBehaviours)
{
    struct Case {
        const char* sender;
        std::string partner;
        bool accepted;
    };
    // The account is compared without regard to case, and what follows the slash may differ or be
    // absent. The domain must match as a whole: one that only begins with the partner's is
    // refused. Two empty addresses are equal, yet refused, since without a partner there is no one
    // to accept from.
    const Case cases[] = {
        {kPartner, kPartner, true},
        {"buddy@FELBIX.test/other", kPartner, true},
        {"buddy@felbix.test", kPartner, true},
        {"stranger@felbix.test/felbix", kPartner, false},
        {"buddy@felbix.test.evil/felbix", kPartner, false},
        {kPartner, "", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        links.partner = c.partner;
        auto* behavior = new TestBehavior({2}, alive);
        behavior->SetLocal(false);
        behavior->GetVarStore()->GetLocalVars().SetInt("evtprio", 40);
        // Accepted behaviours stay queued from case to case, so the size is compared with the one
        // before the call.
        const size_t before = server.queue.size();
        EXPECT_EQ(host.AddReceivedBehavior(behavior, c.sender), c.accepted) << c.sender << " / " << c.partner;
        if (c.accepted) {
            ASSERT_EQ(server.queue.size(), before + 1);
            EXPECT_EQ(server.queue.back(), behavior);
            EXPECT_TRUE(behavior->GetFlag(Behavior::kForced));
            EXPECT_EQ(behavior->GetDisplayName(), "a.tlkhello!");
        } else {
            EXPECT_EQ(server.queue.size(), before);
        }
        // Whatever is alive must be in the queue, so a refused behaviour was destroyed and an
        // accepted one was not.
        EXPECT_EQ(alive, static_cast<int>(server.queue.size())) << c.sender;
    }
}

TEST_F(MBehControlTest, ReceivedBehavioursWaitWithinTheQueueLimit)
{
    // Fills the queue directly, past the host's own checks, and leaves exactly one place free.
    for (int i = 0; i < MBehControl::kQueueLimit - 1; ++i)
        server.queue.push_back(new TestBehavior({1}, alive));
    EXPECT_TRUE(host.AddReceivedBehavior(new TestBehavior({2}, alive), kPartner));
    ASSERT_EQ(server.QueueSize(), MBehControl::kQueueLimit);

    // Full: the partner's next one is destroyed, not queued.
    EXPECT_FALSE(host.AddReceivedBehavior(new TestBehavior({2}, alive), kPartner));
    EXPECT_EQ(server.QueueSize(), MBehControl::kQueueLimit);
    EXPECT_EQ(alive, MBehControl::kQueueLimit);

    // One that does not compile here is destroyed too.
    delete server.queue.back();
    server.queue.pop_back();
    EXPECT_FALSE(host.AddReceivedBehavior(new TestBehavior({2}, alive, false), kPartner));
    EXPECT_EQ(alive, MBehControl::kQueueLimit - 1);

    // Without a behaviour server nothing can wait.
    host.DetachQueue(&server);
    EXPECT_FALSE(host.AddReceivedBehavior(new TestBehavior({2}, alive), kPartner));
    EXPECT_EQ(alive, MBehControl::kQueueLimit - 1);
    host.AttachQueue(&server);
}

TEST_F(MBehControlTest, TheBehaviourEngineReadsTheWorldsTables)
{
    // The addresses are compared, so the host must hand out the world's own tables and not copies,
    // which would miss later changes.
    EXPECT_EQ(host.GetEventTable(), &world.GetEventTable());
    EXPECT_EQ(host.GetTalkDb(), &world.GetTalkDB());
    EXPECT_EQ(host.GetWordTable(), &world.wordTable);
}

}  // namespace
