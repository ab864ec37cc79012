// The framework server with recording fakes: the start-up order and its first failure, the order
// of one tick, the shut-down order, switching the user, the account dispatcher of "update.cfg"
// and the channel manager's permissions.
#include "net/ProtocolDispatcher.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "app/FrameworkServer.h"
#include "app/ProgramDesktop.h"
#include "app/chann_mgr_t.h"
#include "app/tests/ShellFakes.h"
#include "foundation/core/CmdObject.h"
#include "foundation/sys/SysChecksum.h"
#include "foundation/sys/SysUtil.h"
#include "gfx/server/GfxServer.h"
#include "testing/LogCapture.h"
#include "testing/gtest.h"

namespace {

using Lines = std::vector<std::string>;

// The log without the first-run registry line, which depends on the machine.
Lines WithoutAutoRun(const Lines& log)
{
    // Only the exact line is dropped and the rest keep their order, so the result can be compared
    // with a fixed list on any machine.
    Lines lines;
    for (const std::string& line : log)
        if (line != "SetAutoRun")
            lines.push_back(line);
    return lines;
}

// The whole log of a start that succeeds. The hot key and the default pet come after the last
// server, so a start that fails at any server must not reach them.
const Lines kStartOrder = {"new SystemServer",
                           "SystemServer.Init",
                           "new ScriptServer",
                           "ScriptServer.Init",
                           "new DataMgrServer",
                           "DataMgrServer.Init",
                           "WorldMgr.Init",
                           "new GfxServer 4",
                           "GfxServer.Init",
                           "ResetAvatars",
                           "new BehaviorServer",
                           "BehaviorServer.Init",
                           "SetPreviewFile Preview.tlk",
                           "AddTalkExecutor",
                           "new IMServer",
                           "IMServer.Init",
                           "RunScriptFile ActionModel.bin main",
                           "LoadDesktopWatcher",
                           "Hotkey on",
                           "MakeDefaultPet"};

// The order of the members matters. The framework is built from fakes.servers and its destructor
// still writes to the fakes' log, so the fakes must be declared first and thus destroyed last.
class FrameworkServerTest : public ::testing::Test {
protected:
    // Asserts nothing itself but leaves the result in "started", because one test needs a start
    // that fails. Tests that need running servers must check the flag themselves.
    void Start()
    {
        // The capture has to exist before the start, since the timing lines are printed while
        // InitWithArgs runs.
        LogCapture capturedLog;
        started = framework->InitWithArgs("user", nullptr);
        output = capturedLog.Take();
    }

    ShellFakes fakes;
    std::unique_ptr<FrameworkServer> framework = std::make_unique<FrameworkServer>(fakes.servers);
    bool started = false;
    std::string output;
};

TEST_F(FrameworkServerTest, StartsTheServersInOrderWithATimingLineEach)
{
    EXPECT_EQ(ProgramDesktop().SystemValues(), nullptr) << "no table before the start";
    Start();
    ASSERT_TRUE(started);
    // The desktop reads the configuration the framework's script server holds.
    ASSERT_NE(framework->GetSystemValues(), nullptr);
    EXPECT_EQ(ProgramDesktop().SystemValues(), framework->GetSystemValues());
    EXPECT_TRUE(framework->IsInitialised());
    EXPECT_EQ(WithoutAutoRun(fakes.log.lines), kStartOrder);
    // Each search begins where the previous line was found, so the loop proves the order of the
    // timing lines and not only that they are present.
    size_t at = 0;
    for (const char* line : {"[CPP] Init SystemServer : ", "[CPP] Init ScriptServer : ", "[CPP] MakeConfig : ",
                             "[CPP] Init DataMgrServer : ", "[CPP] Init WorldMgr : ", "[CPP] Init GfxServer : ",
                             "[CPP] Init BehaviorServer : ", "[CPP] Init IMServer and misc. : "}) {
        const size_t found = output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in\n" << output;
        at = found;
    }
    // The script events, then the channel manager, are the framework's handlers.
    ASSERT_NE(framework->GetCmdDispatcher(), nullptr);
    EXPECT_EQ(framework->GetCmdDispatcher()->HandlerCount(), 2u);
}

// For each step that can fail, the log must end at that step, and the timing output must hold the
// line of the step before but not its own. With "WorldMgr" failing, the log ends with
// "WorldMgr.Init", the DataMgrServer timing is there and the WorldMgr timing is not.
TEST(FrameworkServerFailure, TheFirstFailingStepStopsTheStart)
{
    struct Case {
        const char* failAt;
        const char* lastLine;       // the last line of the log
        const char* lastTiming;     // the last timing line printed
        const char* missingTiming;  // the first line that must not be printed
    };
    const Case cases[] = {
        {"SystemServer", "SystemServer.Init", nullptr, "[CPP] Init SystemServer"},
        {"ScriptServer", "ScriptServer.Init", "[CPP] Init SystemServer", "[CPP] Init ScriptServer"},
        {"DataMgrServer", "DataMgrServer.Init", "[CPP] MakeConfig", "[CPP] Init DataMgrServer"},
        {"WorldMgr", "WorldMgr.Init", "[CPP] Init DataMgrServer", "[CPP] Init WorldMgr"},
        {"GfxServer", "GfxServer.Init", "[CPP] Init WorldMgr", "[CPP] Init GfxServer"},
        // The preview file is set whatever the behaviour server answered.
        {"BehaviorServer", "SetPreviewFile Preview.tlk", "[CPP] Init GfxServer", "[CPP] Init BehaviorServer"},
        {"IMServer", "IMServer.Init", "[CPP] Init BehaviorServer", "[CPP] Init IMServer"},
    };
    for (const Case& c : cases) {
        // Each case gets its own fakes and framework, so no log line or half-made server carries
        // over. The framework is declared second and so is destroyed while its fakes still exist.
        ShellFakes fakes;
        fakes.log.failAt = c.failAt;
        FrameworkServer framework(fakes.servers);
        LogCapture capturedLog;
        EXPECT_FALSE(framework.InitWithArgs("user", nullptr)) << c.failAt;
        const std::string output = capturedLog.Take();
        EXPECT_FALSE(framework.IsInitialised());
        const Lines log = WithoutAutoRun(fakes.log.lines);
        // Has to stop the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), c.lastLine) << c.failAt;
        EXPECT_EQ(fakes.log.Count("Hotkey on"), 0u) << c.failAt;
        // The first server has no step before it and so no earlier timing line. Its null pointer
        // must not reach find().
        if (c.lastTiming != nullptr) {
            EXPECT_NE(output.find(c.lastTiming), std::string::npos) << c.failAt;
        }
        EXPECT_EQ(output.find(c.missingTiming), std::string::npos) << c.failAt << ":\n" << output;
        // Nothing ticks, and what was made is shut down by Term.
        fakes.log.lines.clear();
        framework.Tick();
        EXPECT_TRUE(fakes.log.lines.empty()) << c.failAt;
        framework.Term();
        // Counts the servers made in the copy taken before the log was cleared. A server whose
        // Init failed was made all the same and must be deleted too: a failure at "GfxServer"
        // gives four "new" lines and so four deletes, while "WorldMgr" gives three, as it has no
        // "new" line.
        const size_t made =
            std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.compare(0, 4, "new ") == 0; });
        EXPECT_EQ(fakes.log.Starting("delete ").size(), made) << c.failAt;
    }
}

TEST_F(FrameworkServerTest, OneTickRunsEveryStepInOrderWithOnePoll)
{
    // A tick before the start must do nothing at all, not even poll the game client.
    framework->Tick();
    EXPECT_TRUE(fakes.log.lines.empty()) << "no tick before the start";
    Start();
    ASSERT_TRUE(started);
    // Sets up the tick with the most steps: an own pet, a logged-in IM and the program in the
    // background. The second tick below changes the pet and the foreground to show what depends on
    // them.
    fakes.world.ownAvatar = true;
    fakes.im.loggedIn = true;
    fakes.desktop.foreground = false;
    fakes.log.lines.clear();
    LogCapture capturedLog;
    framework->Tick();
    capturedLog.Take();
    const Lines tick = {"PollGameServer",
                        "NewsTick",
                        "PublishMyInfo",
                        "PollIM",
                        "TickIM",
                        "SystemServer.Tick",
                        "ScriptServer.Tick",
                        "DataMgrServer.Tick",
                        "BehaviorServer.Tick",
                        "IMServer.Tick",
                        "DesktopWatcher.Tick",
                        "TrimWorkingSet",
                        "GfxServer.Ratio 0.55",
                        "GfxServer.Update"};
    // Compares the whole log, so an additional, repeated or missing step fails as well as a wrong
    // order. A new step in Tick that writes to the log has to be added to the list.
    EXPECT_EQ(fakes.log.lines, tick);

    // Without the own pet nothing is published; in the foreground the pre-render sleeps less.
    fakes.world.ownAvatar = false;
    // The ratio given to the graphics server follows the foreground state: 0.55 in the background
    // above, 0.40 here.
    fakes.desktop.foreground = true;
    fakes.log.lines.clear();
    framework->Tick();
    EXPECT_EQ(fakes.log.Count("PublishMyInfo"), 0u);
    EXPECT_EQ(fakes.log.Count("GfxServer.Ratio 0.40"), 1u);
    // The client is asked for at most one reply per tick.
    EXPECT_EQ(fakes.log.Count("PollGameServer"), 1u);

    // Term leaves the framework object alive, so a caller may still tick it. That tick has to be
    // as empty as one before the start.
    framework->Term();
    fakes.log.lines.clear();
    framework->Tick();
    EXPECT_TRUE(fakes.log.lines.empty()) << "no tick after Term";
}

// The pet rows' and global viewers' windows are made after start-up: not before the second tick
// (the first opens the login window), then once: four rows of four viewers, three global ones.
TEST_F(FrameworkServerTest, ThePetRowsComeOnceOnTheSecondTick)
{
    Start();
    ASSERT_TRUE(started);
    GfxServer* gfx = GfxServer::Instance();
    ASSERT_NE(gfx, nullptr);
    LogCapture capturedLog;
    // Both tables are indexed by the number of ticks already run. Entry 0 is the state straight
    // after the start, and the last entry shows that a third tick adds nothing.
    const int rowsAfterTicks[] = {0, 0, 4, 4};
    const size_t globalAfterTicks[] = {0, 0, 3, 3};
    for (int ticks = 0; ticks < 4; ++ticks) {
        // The first pass checks without ticking, which keeps the loop counter equal to the number
        // of ticks run.
        if (ticks > 0)
            framework->Tick();
        EXPECT_EQ(gfx->GetRowCount(), rowsAfterTicks[ticks]) << ticks << " ticks";
        EXPECT_EQ(gfx->GetGlobalViewers().size(), globalAfterTicks[ticks]) << ticks << " ticks";
    }
    capturedLog.Take();
    for (int row = 0; row < gfx->GetRowCount(); ++row) {
        const GfxServer::PetRow* pets = gfx->GetRow(row);
        ASSERT_NE(pets, nullptr);
        // A row's id equals its index, so either can be used to look it up.
        EXPECT_EQ(pets->id, row);
        EXPECT_EQ(pets->viewers.size(), 4u) << "row " << row;
    }
}

TEST_F(FrameworkServerTest, TermShutsDownInOrderAndOnlyOnce)
{
    Start();
    ASSERT_TRUE(started);
    // Leaves a command waiting in the dispatcher when Term runs. It must not be delivered to a
    // server or add a line to the order below.
    framework->GetCmdDispatcher()->PostCmd(new CmdObject("queued", kCmdUI));
    fakes.log.lines.clear();
    framework->Term();
    // Not the start order simply reversed: the system server goes before the script server
    // although it was also started before it. Each server is shut down before it is deleted, and
    // the avatars are cleared while the graphics server still exists.
    const Lines order = {"DeleteDesktopWatcher",
                         "IMServer.Shutdown",
                         "delete IMServer",
                         "BehaviorServer.Shutdown",
                         "delete BehaviorServer",
                         "ClearAvatars",
                         "GfxServer.Shutdown",
                         "delete GfxServer",
                         "DataMgrServer.Shutdown",
                         "delete DataMgrServer",
                         "SystemServer.Shutdown",
                         "delete SystemServer",
                         "ScriptServer.Shutdown",
                         "delete ScriptServer",
                         "Hotkey off",
                         "ClearWorld"};
    EXPECT_EQ(fakes.log.lines, order);
    EXPECT_FALSE(framework->IsInitialised());
    EXPECT_EQ(framework->GetCmdDispatcher(), nullptr);

    // The destructor's run finds no server left: it clears the avatars, the hot key and the tables.
    fakes.log.lines.clear();
    // The destructor runs the shut-down again after an explicit Term, so every step must cope with
    // servers that are already gone. The game client is destroyed only here, not by Term.
    framework.reset();
    EXPECT_EQ(fakes.log.lines, (Lines{"ClearAvatars", "Hotkey off", "ClearWorld", "DestroyGameClient"}));
}

TEST_F(FrameworkServerTest, PetWindowEventsReachTheScriptsOnlyWhileEveryServerRuns)
{
    fakes.world.events["gesture"] = {"gesture", 10, 0};
    // The IM server is the last to start. Failing there leaves a graphics server that can already
    // fire window events although the start as a whole has failed.
    fakes.log.failAt = "IMServer";
    Start();
    ASSERT_FALSE(started);
    GfxServer* gfx = GfxServer::Instance();
    ASSERT_NE(gfx, nullptr);
    gfx->FireWindowEvent(nullptr, "playwithme", 0, 0);
    EXPECT_TRUE(fakes.behavior.posted.empty()) << "no inspector before every server is up";

    // Destroys the old framework first. The assignment alone would build the new one while the old
    // one still existed, and the old destructor would then run after it.
    framework.reset();
    // The fakes outlive the framework, so the failure set above would also stop the second start.
    fakes.log.failAt.clear();
    framework = std::make_unique<FrameworkServer>(fakes.servers);
    Start();
    ASSERT_TRUE(started);
    // The pointer has to be fetched again, since the earlier graphics server went with the first
    // framework.
    gfx = GfxServer::Instance();
    gfx->FireWindowEvent(nullptr, "playwithme", 0, 0);
    // Stops the test when nothing was posted, because the next line reads the first element.
    ASSERT_EQ(fakes.behavior.posted.size(), 1u);
    EXPECT_STREQ(fakes.behavior.posted[0]->GetString("attrib0", "?"), "playwithme");
}

TEST_F(FrameworkServerTest, SwitchUserBindsTheOwnPetOnlyOnceStarted)
{
    EXPECT_FALSE(framework->SwitchUser("alice"));
    EXPECT_TRUE(fakes.log.lines.empty());
    Start();
    // The start also logs "Hotkey on" and "MakeDefaultPet". Without clearing, the lines of the
    // switch could not be told from those.
    fakes.log.lines.clear();
    EXPECT_TRUE(framework->SwitchUser("alice"));
    // The own pet is bound by the CRC-32 of the user name, the same number GetUserHash returns
    // afterwards.
    EXPECT_EQ(fakes.log.lines,
              (Lines{"Hotkey on", "SetOwnPet " + std::to_string(Crc32("alice")), "MakeDefaultPet", "PostPresence 1"}));
    EXPECT_EQ(framework->GetUserHash(), Crc32("alice"));
}

// The host of the pets reaches the shell, IM and graphics through the framework while its servers
// run, and never after.
TEST_F(FrameworkServerTest, IsTheLinkOfThePetHostWhileItsServersRun)
{
    EXPECT_EQ(fakes.world.petHostLinks, nullptr);
    Start();
    ASSERT_TRUE(started);
    MBehControl::Host* links = fakes.world.petHostLinks;
    // The world is given the framework itself, seen through its MBehControl::Host base, so the
    // link is valid only as long as the framework lives.
    ASSERT_EQ(links, static_cast<MBehControl::Host*>(framework.get()));
    EXPECT_TRUE(links->IsFrameworkInitialized());

    fakes.im.partnerAddress = "pal@pets.example/felbix";
    EXPECT_EQ(links->VisitPartnerAddress(), "pal@pets.example/felbix");
    fakes.im.partnerAddress.clear();
    // Without a partner the answer is an empty string, and it is read anew on each call: the
    // address returned just before is not kept.
    EXPECT_EQ(links->VisitPartnerAddress(), "");
    fakes.im.roster[7] = MakeRecord("seven@pets.example", 1);
    EXPECT_TRUE(links->IsRosterBuddy(7));
    EXPECT_FALSE(links->IsRosterBuddy(8));
    fakes.log.lines.clear();
    links->WatchBuddy(8, 0);
    links->PublishMyInfo();
    EXPECT_EQ(fakes.log.lines, (Lines{"WatchBuddy 8 0", "PublishMyInfo"}));

    // The framework object still exists after Term, yet the world must no longer hold a pointer to
    // it, as the servers behind its answers are gone.
    framework->Term();
    EXPECT_EQ(fakes.world.petHostLinks, nullptr);
}

// "update.cfg" beside the program names the account dispatcher; one in the working folder does not.
TEST_F(FrameworkServerTest, ConnectsToTheAccountDispatcherOfTheProgramsUpdateCfg)
{
    // The file name is appended directly, so the folder has to end with a separator.
    const std::string beside = GetExeDir() + "update.cfg";
    // A file that lies there already (scripts/run writes one) is put back afterwards.
    std::string kept;
    const bool hadFile = PathExists(beside);
    if (hadFile) {
        HANDLE file = CreateFileA(beside.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        // A failure here or at the delete below leaves the test before the file has been touched,
        // so nothing needs to be put back yet.
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        char buffer[4096];
        DWORD got = 0;
        // At the end of a file ReadFile succeeds with zero bytes, hence the second condition. A
        // file of 5000 bytes is read as 4096, then 904, then 0.
        while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
            kept.append(buffer, got);
        CloseHandle(file);
        ASSERT_TRUE(DeleteFileA(beside.c_str()));
    }
    // Works from a destructor so that the file is also put back when an ASSERT leaves the test
    // early. It holds references, so the path and the bytes must be declared before it.
    struct Restore {
        const std::string& path;
        const std::string& bytes;
        bool had;
        ~Restore()
        {
            // Removes whatever the test wrote. When there was no file at the beginning, this alone
            // restores the folder.
            DeleteFileA(path.c_str());
            if (had) {
                HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
                DWORD n = 0;
                WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
                CloseHandle(file);
            }
        }
    } restore{beside, kept, hadFile};

    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof(previous), previous);
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof(temp), temp);
    const std::string work = std::string(temp) + "felbix-updatecfg-test\\";
    // The result is not checked because the folder may remain from an earlier run. If it really
    // cannot be made, creating the file in it fails and stops the test.
    CreateDirectoryA(work.c_str(), nullptr);
    HANDLE file = CreateFileA((work + "update.cfg").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Host and port differ from both the defaults and the later file, so reading the wrong file
    // would show in the logged address.
    const char otherText[] = "svr_ip=working.folder\nsvr_port=1\n";
    DWORD written = 0;
    WriteFile(file, otherText, sizeof(otherText) - 1, &written, nullptr);
    CloseHandle(file);
    SetCurrentDirectoryA(work.c_str());

    // No file lies beside the program at this point, only the one in the working folder, so the
    // built-in address and port must be used.
    framework->ConnectGameServer();
    EXPECT_EQ(fakes.log.lines.back(), "Connect 127.0.0.1 8888 /accountDispatcher");

    // CREATE_NEW fails when the file exists, which also shows that the first connection did not
    // write one.
    file = CreateFileA(beside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const char text[] = "version=3\nsvr_ip=   10.1.2.3  \nsvr_port=9000\r\n";
    WriteFile(file, text, sizeof(text) - 1, &written, nullptr);
    CloseHandle(file);
    EXPECT_TRUE(framework->ConnectGameServer());
    DeleteFileA(beside.c_str());
    // Windows does not remove a folder that is the current directory of a process, so the old one
    // has to be set before RemoveDirectoryA.
    SetCurrentDirectoryA(previous);
    DeleteFileA((work + "update.cfg").c_str());
    RemoveDirectoryA(work.c_str());
    EXPECT_EQ(fakes.log.lines.back(), "Connect 10.1.2.3 9000 /accountDispatcher");
}

TEST(ChannelManager, PermissionsFollowTheVisitState)
{
    ShellFakes fakes;
    chann_mgr_t channels;
    struct Case {
        const char* name;
        int type;
        bool ownAvatar;
        const char* state;
        bool canPK;
        int level;
        bool expected;
    };
    // Neighbouring rows mostly change one condition. "travel" passes with an own pet, "st_idle"
    // and level 10, and fails with no pet, at level 4 or in "st_dropining". "gotopk" needs
    // "st_dropining" and canPK. Names are compared with their case, so "Travel" is refused.
    const Case cases[] = {
        {"travel", kCmdNet, false, "st_idle", true, 10, false},
        {"travel", kCmdNet, true, "st_idle", true, 10, true},
        {"travel", kCmdNet, true, "st_idle", true, 4, false},
        {"travel", kCmdNet, true, "st_dropining", true, 10, false},
        {"gotopk", kCmdNet, true, "st_dropining", true, 10, true},
        {"gotopk", kCmdNet, true, "st_dropining", false, 10, false},
        {"dopk", kCmdNet, true, "st_dropining", true, 10, true},
        {"talkaboutyou", kCmdNet, true, "st_idle", true, 10, false},
        {"leftpk", kCmdNet, true, "st_pking", true, 10, true},
        {"traveleft", kCmdNet, true, "st_pking", true, 10, true},
        {"traveleft", kCmdNet, true, "st_idle", true, 10, false},
        {"dopk", kCmdChannel, true, "st_dropining", true, 10, false},
        {"Travel", kCmdNet, true, "st_idle", true, 10, false},
        {"other", kCmdNet, true, "st_idle", true, 10, false},
    };
    for (const Case& c : cases) {
        // One channel manager serves all rows while the fakes change under it, so it must read the
        // state anew at each call.
        fakes.world.ownAvatar = c.ownAvatar;
        fakes.im.visitState = c.state;
        fakes.world.canPK = c.canPK;
        fakes.im.level = c.level;
        EXPECT_EQ(channels.Notify(c.name, c.type), c.expected) << c.name << " in " << c.state;
    }

    // The fakes keep the values of the last row: an own pet, "st_idle" and level 10. A new row at
    // the end of the table would change the state the commands below run in.
    fakes.im.partnerAddress = "pal@pets.example";
    // OnCmd needs both the name and the type. The first command has the right name with the wrong
    // type, the second the right type with another name, and neither may send a message.
    CmdObject ui("talkaboutyou", kCmdUI);
    EXPECT_FALSE(channels.OnCmd(&ui));
    CmdObject other("dopk", kCmdChannel);
    EXPECT_FALSE(channels.OnCmd(&other));
    EXPECT_TRUE(fakes.log.Starting("SendBoxMsg").empty());
    CmdObject talk("talkaboutyou", kCmdChannel);
    EXPECT_TRUE(channels.OnCmd(&talk));
    EXPECT_EQ(fakes.log.Starting("SendBoxMsg"), (Lines{"SendBoxMsg pal@pets.example DROPIN.TBU []"}));
}

}  // namespace

namespace {

// Needs no start: UpdateDashboard depends on the own pet and the login, not on running servers.
TEST_F(FrameworkServerTest, DashboardPushesOnlyWithOwnPetAndLoginAndAtMostEveryFifteenSeconds)
{
    // Every push starts with the desktop watcher's check.
    const char* const push = "DesktopWatcher.Tick";
    LogCapture capturedLog;
    framework->UpdateDashboard(true);
    EXPECT_EQ(fakes.log.Count(push), 0u) << "no own pet";
    fakes.world.ownAvatar = true;
    // Forcing skips only the waiting time. The own pet and the login are still required.
    framework->UpdateDashboard(true);
    EXPECT_EQ(fakes.log.Count(push), 0u) << "IM logged out";
    fakes.im.loggedIn = true;
    // Not forced, yet it runs, so the refused calls above must not have started the waiting time.
    framework->UpdateDashboard(false);
    EXPECT_EQ(fakes.log.Count(push), 1u) << "the first push runs at once";
    framework->UpdateDashboard(false);
    EXPECT_EQ(fakes.log.Count(push), 1u) << "the next waits 15 s";
    framework->UpdateDashboard(true);
    EXPECT_EQ(fakes.log.Count(push), 2u) << "forced";
    capturedLog.Take();
}

TEST_F(FrameworkServerTest, SyncProfileFindsTheStarSignInAnUnsortedList)
{
    // The keys are month and day of the last day of each sign, here with the later one first. The
    // birthday 1990-1-20 becomes 0120, which is past 0119 and not past 0218, so it is "Water".
    // Taking the lines as sorted would go wrong with this text.
    fakes.world.uiText = "[star]\n0218=Water\n0119=Ice\n";
    fakes.client.profileBirth = "1990-1-20";
    fakes.client.profileJob = "3";
    framework->SyncProfile();
    const ProfileCache& cache = framework->GetProfileCache();
    // "Water" stands first in the text but second by date, and the number follows the date.
    EXPECT_EQ(2, cache.star);
    EXPECT_EQ("Water", cache.starName);
    EXPECT_EQ(1990, cache.birthYear);
    EXPECT_EQ(3, cache.work);
}

}  // namespace
