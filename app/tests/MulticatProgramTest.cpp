// The two-pet session as the program makes it at the IM sign-in: each call of the shell's half of
// its links reaches the program's service, the fight's health bars follow the own pet and the
// partner, and the session the shell makes is the one IM and the world hold, until the IM session
// ends, the user switches or a later sign-in replaces it.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FightHostProgram.h"
#include "app/FrameworkServer.h"
#include "app/GameShellProgram.h"
#include "app/IMHostProgram.h"
#include "app/MulticatHostProgram.h"
#include "app/MulticatProgram.h"
#include "app/tests/ShellFakes.h"
#include "game/kit/GameImHost.h"
#include "behavior/BehaviorProgram.h"
#include "behavior/BehaviorServer.h"
#include "foundation/core/CmdDispatcher.h"
#include "foundation/core/CmdObject.h"
#include "gfx/stage/SceneStage.h"
#include "net/CBusinessInterface.h"
#include "petrec/PetInfo.h"
#include "im/IMProgram.h"
#include "im/im_manager_t.h"
#include "net/ProtocolDispatcher.h"
#include "testing/LogCapture.h"
#include "testing/gtest.h"
#include "petrec/PetRules.h"
#include "world/program/WorldProgram.h"

namespace {

// The graphics server's global viewers as the talk scripts reach them: the indices closed.
class RecordingStage : public FsmScript::SceneStage {
public:
    void SetGlobalTimelineReady() override {}
    int GlobalViewerCount() override { return 3; }
    void CloseGlobalViewer(int index) override { closed.push_back(index); }

    std::vector<int> closed;
};

// Takes every command the framework's queue dispatches.
class RecordingHandler : public CmdDispatcher::CmdHandle {
public:
    bool OnCmd(CmdObject* cmd) override
    {
        seen.push_back(cmd->GetName() + " " + std::to_string(cmd->GetType()));
        return true;
    }
    bool Notify(const char*, int) override { return true; }

    std::vector<std::string> seen;
};

// The program's log is captured while a test runs: shown only when the test failed.
void ShowOutputOnFailure(LogCapture& log)
{
    const std::string output = log.Take();
    if (::testing::Test::HasFailure())
        std::printf("%s", output.c_str());
}

// An event for the board with that priority.
ScriptVal* Event(int priority)
{
    auto* event = new ScriptVal();
    event->SetString("evtstring", "poke");
    event->SetInt("evtprio", priority);
    event->SetInt("evtaddtype", 0);
    return event;
}

// Whether the board takes an event of that priority into its empty queue, which it is left with.
bool BoardTakes(BehaviorServer& server, int priority)
{
    std::unique_ptr<ScriptVal> event(Event(priority));
    if (!server.GetDashboard()->AddEvent(event.get()))
        return false;
    event.release();
    while (ScriptVal* taken = server.GetDashboard()->NextEvent())
        delete taken;
    return true;
}

class MulticatHostProgramTest : public ::testing::Test {
protected:
    std::unique_ptr<LogCapture> log;

    void SetUp() override
    {
        log = std::make_unique<LogCapture>();
        ASSERT_TRUE(framework.InitWithArgs("user", nullptr));
        framework.GetCmdDispatcher()->AddHandler(&handler);
        fakes.world.ownAvatar = true;
        fakes.im.loggedIn = true;
        fakes.world.events["twopet"] = {"twopet", 40, 1};
    }

    void TearDown() override
    {
        framework.Term();
        ShowOutputOnFailure(*log);
    }

public:
    // The table's checks reach these.
    ShellFakes fakes;
    FrameworkServer framework{fakes.servers};
    RecordingHandler handler;
    // The graphics server's global viewers that the live server below was given.
    std::unique_ptr<RecordingStage> stage = std::make_unique<RecordingStage>();
    BehaviorServer behaviors{nullptr, nullptr, BehaviorSurroundings{nullptr, nullptr, nullptr, stage.get()}};
    // Pet behaviour as the program reaches it: the live server above.
    BehaviorProgram behaviour;
    ImProcessData imData;
    im_manager_t im{imData};
};

TEST_F(MulticatHostProgramTest, EachShellCallReachesItsService)
{
    const char* const push = "DesktopWatcher.Tick";
    struct Case {
        const char* name;
        std::function<void(MulticatHostProgram&)> call;
        std::function<void(MulticatHostProgramTest&)> check;
    };
    const Case cases[] = {
        {"a forced dashboard update pushes at once", [](MulticatHostProgram& links) { links.UpdateDashboard(true); },
         [push](MulticatHostProgramTest& t) { EXPECT_EQ(t.fakes.log.Count(push), 1u); }},
        {"an unforced one waits for the push interval",
         [](MulticatHostProgram& links) {
             links.UpdateDashboard(true);
             links.UpdateDashboard(false);
         },
         [push](MulticatHostProgramTest& t) { EXPECT_EQ(t.fakes.log.Count(push), 1u); }},
        {"a UI command of type 1 goes to the framework's queue",
         [](MulticatHostProgram& links) { links.QueueUICommand("pkend"); },
         [](MulticatHostProgramTest& t) {
             EXPECT_TRUE(t.handler.seen.empty()) << "queued, not dispatched at once";
             t.framework.GetCmdDispatcher()->Tick();
             EXPECT_EQ(t.handler.seen, std::vector<std::string>{"pkend 1"});
         }},
        {"a UI event with its argument reaches the pet's board",
         [](MulticatHostProgram& links) { links.FireUIEventArgs("twopet", "travelstart"); },
         [](MulticatHostProgramTest& t) {
             ASSERT_EQ(t.fakes.behavior.posted.size(), 1u);
             ScriptVal& event = *t.fakes.behavior.posted[0];
             EXPECT_EQ(event.GetString("evtstring", ""), std::string("twopet"));
             EXPECT_EQ(event.GetInt("evtprio", 0), 40);
             EXPECT_EQ(event.GetString("attrib0", ""), std::string("travelstart"));
         }},
        {"the fight filter lets only urgent events reach the board",
         [](MulticatHostProgram& links) { links.SetPkEventFilter(true); },
         [](MulticatHostProgramTest& t) {
             EXPECT_FALSE(BoardTakes(t.behaviors, 99));
             EXPECT_TRUE(BoardTakes(t.behaviors, 100));
         }},
        {"without the fight filter every event does",
         [](MulticatHostProgram& links) {
             links.SetPkEventFilter(true);
             links.SetPkEventFilter(false);
         },
         [](MulticatHostProgramTest& t) { EXPECT_TRUE(BoardTakes(t.behaviors, 0)); }},
        {"every global viewer is closed", [](MulticatHostProgram& links) { links.ResetGlobalViewers(); },
         [](MulticatHostProgramTest& t) {
             EXPECT_EQ(t.stage->closed, (std::vector<int>{0, 1, 2}));
         }},
        {"the fight display gives the 3D scenes their health bars",
         [](MulticatHostProgram& links) { links.SetFightDisplay(true); },
         [](MulticatHostProgramTest& t) { EXPECT_NE(t.fakes.gfx.health, nullptr); }},
        {"and takes them back when it ends",
         [](MulticatHostProgram& links) {
             links.SetFightDisplay(true);
             links.SetFightDisplay(false);
         },
         [](MulticatHostProgramTest& t) { EXPECT_EQ(t.fakes.gfx.health, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.log.lines.clear();
        fakes.behavior.posted.clear();
        handler.seen.clear();
        stage->closed.clear();
        behaviors.GetDashboard()->SetEventFilter(nullptr);
        {
            MulticatHostProgram links(behaviour, fakes.gfx, im);
            // Pushes are counted from a fresh interval.
            framework.UpdateDashboard(true);
            fakes.log.lines.clear();
            c.call(links);
            c.check(*this);
        }
        EXPECT_EQ(fakes.gfx.health, nullptr) << "no health source outlives its links";
    }
}

TEST(MulticatFightHealth, FollowsTheOwnPetAndThePartnerByTheirUserIds)
{
    PetInfo own;
    own.jid = "demo@pets.example/felbix";
    own.attributes[3] = 30;
    own.extraValues[3] = 120;
    PetInfo partner;
    partner.jid = "pal@pets.example";
    partner.attributes[3] = 45;
    partner.extraValues[3] = 0;
    const int ownId = UserIdOfJid(own.jid);
    const int partnerId = UserIdOfJid(partner.jid);
    ASSERT_NE(ownId, partnerId);

    struct Case {
        const char* name;
        const PetInfo* partner;
        int petUserId;
        float ratio;
    };
    const Case cases[] = {
        {"the own pet: its fourth attribute over its limit", &partner, ownId, 0.25f},
        // The scene clamps what is above 1.
        {"the partner, whose limit below 1 counts as 1", &partner, partnerId, 45.0f},
        {"another pet has no bar", &partner, UserIdOfJid("stranger@pets.example"), -1.0f},
        {"without a partner its pet has none either", nullptr, partnerId, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(MulticatHostProgram::FightHealth::RatioOf(own, c.partner, c.petUserId), c.ratio);
    }

    // Only while the IM manager is signed in.
    ImProcessData data;
    data.own = own;
    im_manager_t im(data);
    MulticatHostProgram::FightHealth health(im);
    EXPECT_FLOAT_EQ(health.HealthRatio(ownId), -1.0f);
}

// The program's own world and IM face, with a reply dispatcher that counts the sessions alive (each
// claims its fight replies while it lives).
class MulticatProgramTest : public ::testing::Test {
protected:
    std::unique_ptr<LogCapture> log;

    void SetUp() override
    {
        log = std::make_unique<LogCapture>();
        Neighbours::Install(static_cast<WorldFace*>(&world));
        Neighbours::Install(static_cast<IMFace*>(&imFace));
        imFace.StartSession();
        baseHandles = replies.HandleCount();
    }

    void TearDown() override
    {
        imFace.EndSession();
        Neighbours::Install(static_cast<IMFace*>(nullptr));
        Neighbours::Install(static_cast<WorldFace*>(nullptr));
        ShowOutputOnFailure(*log);
    }

    // A session made by the shell and handed to IM, as the sign-in of a role does once the
    // manager has its visit client.
    multicat_t* SignIn()
    {
        im_manager_t* im = im_manager_t::Instance();
        im->StartVisitClient();
        multicat_t* session = shell.CreateTwoPetSession();
        if (session != nullptr)
            im->SetTwoPetSession(session);
        return session;
    }

    size_t Alive() const { return replies.HandleCount() - baseHandles; }

public:
    // The table's cases reach these.
    ProtocolDispatcher replies;
    CBusinessInterface client;
    WorldProgram world{Neighbours::IM(), client};
    IMHostProgram imShell{client};
    IMProgram imFace{Neighbours::Behavior(), client, &imShell};
    GameShellProgram shell{client};
    size_t baseHandles = 0;
};

TEST_F(MulticatProgramTest, TheSessionTheShellMakesIsTheOneIMAndTheWorldHold)
{
    multicat_t* session = SignIn();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(im_manager_t::Instance()->GetTwoPetSession(), session);
    EXPECT_EQ(world.GetTwoPetSession(), session);
    EXPECT_FALSE(session->IsActive()) << "no visit yet";
    EXPECT_EQ(Alive(), 1u);

    // A later sign-in's session takes its place: the first is gone, the world holds the second.
    multicat_t* second = SignIn();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(im_manager_t::Instance()->GetTwoPetSession(), second);
    EXPECT_EQ(world.GetTwoPetSession(), second);
    EXPECT_EQ(Alive(), 1u);
}

// The fight windows' answers reach the session the world holds, and are dropped without one.
TEST_F(MulticatProgramTest, TheFightWindowsAnswerTheSessionTheWorldHolds)
{
    FightHostProgram fights;
    fights.ChooseSpell(991001);
    EXPECT_NE(log->Text().find("choice 991001 dropped : no two-pet session"), std::string::npos) << log->Text();
    EXPECT_TRUE(fights.SpellEntries().empty());

    ASSERT_NE(SignIn(), nullptr);
    // Outside a visit the session has no script to pick for the choice, and says so.
    fights.ChooseSpell(992001);
    EXPECT_NE(log->Text().find("no tlk picked, spell id : 992001"), std::string::npos) << log->Text();
    EXPECT_TRUE(fights.SpellEntries().empty());
    EXPECT_EQ(fights.OwnPetLevel(), 0) << "no own pet";
    FightSkillTexts texts;
    EXPECT_FALSE(fights.FindSkill(991001, 0, texts)) << "no tables loaded";
}

// The fight windows' skills are the selected role's, reached through the world's pets.
TEST_F(MulticatProgramTest, TheFightWindowsSkillsAreTheSelectedRoles)
{
    FightHostProgram fights;
    RoleRecord* const before = client.selectedRole;
    client.selectedRole = nullptr;
    EXPECT_TRUE(fights.OwnSkills().empty()) << "no role selected";
    RoleRecord role;
    SkillRecord claw;
    claw.skillId = 991001;
    claw.skillStrength = 7;
    role.skills = {claw};
    client.selectedRole = &role;
    const std::vector<SkillRecord> skills = fights.OwnSkills();
    client.selectedRole = before;
    ASSERT_EQ(skills.size(), 1u);
    EXPECT_EQ(skills[0].skillId, 991001);
    EXPECT_EQ(skills[0].skillStrength, 7);
}

TEST_F(MulticatProgramTest, EndingTheIMSessionOrSwitchingTheUserLeavesNobodyHoldingIt)
{
    struct Case {
        const char* name;
        std::function<void(MulticatProgramTest&)> end;
    };
    const Case cases[] = {
        {"the IM session ends (program end)", [](MulticatProgramTest& t) { t.imFace.EndSession(); }},
        {"the user switches (a fresh IM session)", [](MulticatProgramTest& t) { t.shell.ReplaceImSession(); }},
        {"the IM manager logs out", [](MulticatProgramTest&) { im_manager_t::Instance()->Logout(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        imFace.StartSession();
        ASSERT_NE(SignIn(), nullptr);
        ASSERT_EQ(Alive(), 1u);
        c.end(*this);
        EXPECT_EQ(world.GetTwoPetSession(), nullptr);
        if (im_manager_t* im = im_manager_t::Instance()) {
            EXPECT_EQ(im->GetTwoPetSession(), nullptr);
        }
        EXPECT_EQ(Alive(), 0u) << "the session is destroyed";
    }
}

TEST_F(MulticatProgramTest, WithoutAnIMSessionOrWithAnotherWorldNoneIsMade)
{
    imFace.EndSession();
    EXPECT_EQ(shell.CreateTwoPetSession(), nullptr);

    imFace.StartSession();
    ShellLog log;
    FakeWorld fake(log);
    Neighbours::Install(static_cast<WorldFace*>(&fake));
    EXPECT_EQ(shell.CreateTwoPetSession(), nullptr);
    Neighbours::Install(static_cast<WorldFace*>(&world));
    EXPECT_EQ(world.GetTwoPetSession(), nullptr);
    EXPECT_EQ(Alive(), 0u);
}

}  // namespace

// The game windows' IM host reaches the controller through the face while there is one; between
// sessions there is none to hand out, the face answers safely and a session handed to it goes.
TEST_F(MulticatProgramTest, TheGameWindowsReachTheControllerThroughTheFace)
{
    GameImHost* im = shell.ImSession();
    ASSERT_NE(im, nullptr);
    im_manager_t* controller = im_manager_t::Instance();
    EXPECT_EQ(im->GetMyInfo(), controller->GetMyInfo());
    im->SetSignature("sig");
    EXPECT_EQ(controller->GetMyInfo()->Signature(), "sig");
    im->SetPartnerJid("pal@pets.example");
    ASSERT_NE(controller->GetPartner(), nullptr);
    EXPECT_EQ(controller->GetPartner()->jid, "pal@pets.example");
    EXPECT_EQ(im->GetConnectState(), -1) << "no client before the sign-in";
    EXPECT_FALSE(im->IsLoggedIn());
    EXPECT_EQ(&im->GetBuddyMap(), &controller->GetBuddyMap());

    controller->StartVisitClient();
    multicat_t* orphan = shell.CreateTwoPetSession();
    ASSERT_NE(orphan, nullptr);
    ASSERT_EQ(Alive(), 1u);
    imFace.EndSession();
    EXPECT_EQ(shell.ImSession(), nullptr);
    EXPECT_FALSE(imFace.Login(1, "pets.example", 100));
    EXPECT_EQ(imFace.ConnectState(), -1);
    EXPECT_TRUE(imFace.BuddyMap().empty());
    EXPECT_EQ(imFace.FindBuddy(1), nullptr);
    imFace.SetTwoPetSession(orphan);
    EXPECT_EQ(Alive(), 0u) << "the session is destroyed";
    EXPECT_EQ(world.GetTwoPetSession(), nullptr);
}
