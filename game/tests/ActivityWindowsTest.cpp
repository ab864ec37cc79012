// The activity windows (work, school, fight school) over the sample pages and tables, against the
// loopback world's account "worker" (a level-12 pet, 80 in every attribute, 3000 copper). The
// pet's visit state is the real visit machine of an IM session that never signs in; the countdown
// runs on a clock the test moves, and the timers' ends are handed to the windows directly.
// The windows show without the activation: these tests can run beside others.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/TextConv.h"
#include "foundation/sys/WndObject.h"
#include "game/GameWindowsProgram.h"
#include "game/activity/CHtmlJob.h"
#include "game/activity/CHtmlPkSchool.h"
#include "game/activity/CHtmlSchool.h"
#include "game/kit/ActivityKinds.h"
#include "game/tests/GameShellFake.h"
#include "game/tests/GameTestHelpers.h"
#include "game/tests/WorldWindowTest.h"
#include "im/im_manager_t.h"
#include "net/CBusinessInterface.h"
#include "net/ProtocolIds.h"
#include "net/UserProfile.h"
#include "outside/htmlayout/DomElement.h"
#include "petrec/PetInfo.h"
#include "testing/FixturePorts.h"
#include "testing/LogCapture.h"
#include "testing/ScreenShot.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/PageBehaviors.h"
#include "ui/tests/HtmlWindowFixture.h"

namespace game_test {
namespace {

namespace dom = htmlayout::dom;

using felbix_test::WaitUntil;

// The level of "level.txt", as the loopback world counts it: level n from 100 n + 20 n (n - 1).
int LevelOf(int experience)
{
    int level = 0;
    while (level < 69 && 100 * (level + 1) + 20 * (level + 1) * level <= experience)
        ++level;
    return level;
}

// The pet as the desktop shows it: the client's selected role, events and gains written down, a
// clock the test moves.
class ActivityHostFake : public ActivityHost {
public:
    explicit ActivityHostFake(GameShellFake& shell) : shell_(shell) {}

    PetInfo* OwnPet() override
    {
        const RoleRecord* role = shell_.client->selectedRole;
        if (!role)
            return nullptr;
        pet.experience = role->experience;
        pet.level = static_cast<uint8_t>(LevelOf(role->experience));
        for (int i = 0; i < 12; ++i)
            pet.attributes[i] = role->values[i];
        return &pet;
    }
    void FireEventArgs(const char* name, const char* argument) override
    {
        events.push_back(std::string(name) + " " + argument);
        // Where the pet was when it told: work tells before setting off, the others after.
        im_manager_t* im = shell_.Im();
        statesAtEvents.push_back(im ? im->GetVisitState() : std::string());
    }
    void ShowGains(int widget, const std::string& text) override { gains.emplace_back(widget, text); }
    uint32_t Now() override { return now; }
    std::string TipText(const char*) override { return "真的不干了吗？"; }

    PetInfo pet;
    uint32_t now = 1000000;
    std::vector<std::string> events;
    std::vector<std::string> statesAtEvents;
    std::vector<std::pair<int, std::string>> gains;

private:
    GameShellFake& shell_;
};

HELEMENT ById(HWND page, const std::string& id)
{
    return FindById(PageRoot(page), id);
}

std::string Text(HELEMENT e)
{
    return game_test::TextOf(e);
}

bool Disabled(HELEMENT e)
{
    return e && dom::element(e).get_state(STATE_DISABLED);
}

bool Hidden(HELEMENT e)
{
    const wchar_t* display = e ? dom::element(e).get_style_attribute("display") : nullptr;
    return display && display[0] == L'n';
}

// A press and release of the left button at the middle of the element, as a user clicks it.
void Click(HWND page, HELEMENT e)
{
    RECT box{};
    HTMLayoutGetElementLocation(e, &box, VIEW_RELATIVE | BORDER_BOX);
    const LPARAM at = ui_test::At((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(page, WM_LBUTTONUP, 0, at);
}

std::string ReadBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ActivityWindowsTest : public game_test::WorldWindowTest {
protected:
    void SetUp() override
    {
        WorldWindowTest::SetUp();
        const std::string tables = ReadBytes(FELBIX_SAMPLE_DATA_DIR "/config.zip");
        std::ofstream(pages.dir.Native("data\\config.zip"), std::ios::binary).write(tables.data(), tables.size());
        shell.imPort = ProsodyPort(FELBIX_PROSODY_DIR);
        shell.StartIm();
        im_manager_t* im = shell.Im();
        im->StartVisitClient();
        im->FireVisitEvent("login");
        ASSERT_EQ(im->GetVisitState(), "st_idle");
        LogInWorker();
    }
    void TearDown() override
    {
        shell.EndIm();
        shell.ResetClient();
    }

    // Waits for a reply of that id, and gives its result.
    int AwaitReply(int replyId)
    {
        struct Watch : ProtocolDispatcher::ProtocolHandle {
            int id, result = -1000;
            explicit Watch(int i) : id(i) {}
            bool OnProtocol(int reply, int r) override
            {
                if (reply == id)
                    result = r;
                return false;
            }
        } watch(replyId);
        Until([&] { return watch.result != -1000; });
        return watch.result;
    }

    // The world's clock runs by heartbeats, one per time unit: lets that many pass there, so that
    // an activity's time has run out in the world too when the window's timer says so.
    void PassUnits(int units)
    {
        for (int i = 0; i < units; ++i) {
            ASSERT_TRUE(shell.client->HeartBeat());
            ASSERT_EQ(AwaitReply(kRepHeartBeat), 0);
        }
    }

    // The account "worker" logged in with its pet selected: the role record is the client's.
    void LogInWorker()
    {
        shell.ConnectGameServer();
        shell.client->Login("worker", "worker123", "test", 1);
        ASSERT_EQ(AwaitReply(kRepLogin), 0);
        shell.client->GetRoles();
        ASSERT_EQ(AwaitReply(kRepGetRoles), 0);
        shell.client->SelectRole(711);
        ASSERT_EQ(AwaitReply(kRepSelectRole), 0);
        ASSERT_NE(shell.client->selectedRole, nullptr);
    }

    RoleRecord& Role() { return *shell.client->selectedRole; }
    int32_t& Copper()
    {
        UserProfile* profile = nullptr;
        shell.client->GetProfileData(profile);
        return profile->copper;
    }
    std::string VisitState() { return shell.Im()->GetVisitState(); }

    ActivityHostFake host{shell};
};

// The page lists one job per work type, the best the pet's experience in that type reached, with
// its needs, counter and progress bar.
TEST_F(ActivityWindowsTest, WorkPageListsTheReachedJobOfEachType)
{
    Role().values[40] = 100;  // work type 1: the second job is reached
    CHtmlJob job(shell, host);
    ASSERT_NE(job.CreateSubWindow(nullptr), nullptr);
    HWND page = job.Page();
    std::vector<int> ids;
    for (const auto& [id, row] : job.Rows())
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{102, 201, 401, 501}));
    EXPECT_EQ(Text(ById(page, "cnt_102")), "1");
    // The hint says what the user will see: the pet stays on the desktop while it works.
    EXPECT_EQ(Text(ById(page, "hint")),
              "选一份工作和次数，再按“开始”。工作的时候宠物还在桌面上，做完会告诉你挣到了什么。");
    dom::element bar(ById(page, "lfLevel102"));
    ASSERT_TRUE(bar.is_valid());
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(bar.get_attribute("value"))), u"100");
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(bar.get_attribute("maxvalue"))), u"100");
    // The first row is chosen and its information shown: 12 units of 5 minutes.
    EXPECT_TRUE(dom::element(ById(page, "item_102")).get_state(STATE_CURRENT));
    EXPECT_EQ(Text(ById(page, "jobTime")), "60");
    EXPECT_TRUE(Hidden(ById(page, "jobProgress")));
    // Choosing another row shows its information.
    Click(page, ById(page, "item_201"));
    EXPECT_EQ(Text(ById(page, "jobTime")), "30");

    Pump();
    UpdateWindow(page);
    const RECT rc = ui_test::WindowRect(job.m_hWnd);
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(felbix_test::SaveScreen(rc, FELBIX_SHOT_DIR "/work-window.png", &pixels));
    job.DestroyWindow();
}

// The counter moves by the plus and minus buttons within 1 to 10; a counter holding a number
// outside that range is read clamped at the start.
TEST_F(ActivityWindowsTest, RepetitionCounterStaysWithinOneToTen)
{
    CHtmlJob job(shell, host);
    ASSERT_NE(job.CreateSubWindow(nullptr), nullptr);
    HWND page = job.Page();
    Click(page, ById(page, "jian_101"));
    EXPECT_EQ(Text(ById(page, "cnt_101")), "1");
    for (int i = 0; i < 12; ++i)
        Click(page, ById(page, "jia_101"));
    EXPECT_EQ(Text(ById(page, "cnt_101")), "10");
    Click(page, ById(page, "jian_101"));
    EXPECT_EQ(Text(ById(page, "cnt_101")), "9");
    EXPECT_EQ(ReadRepetitions(job.Rows(), 101), 9);
    SetElementText(ById(page, "cnt_101"), "0");
    EXPECT_EQ(ReadRepetitions(job.Rows(), 101), 1);
    SetElementText(ById(page, "cnt_101"), "11");
    EXPECT_EQ(ReadRepetitions(job.Rows(), 101), 10);
    job.DestroyWindow();
}

// Three repetitions: the pet sets off, the window closes, the countdown shows when the window is
// opened again, each run ends with the gains reported and starts the next, and after the third
// the pet is back home.
TEST_F(ActivityWindowsTest, WorkSeriesOfThreeRepetitionsShowsTheGainsOfEachRun)
{
    // The world keeps the pet's numbers between tests: the checks below are relative.
    const int experience = Role().experience, stamina = Role().values[3];
    CHtmlJob job(shell, host);
    ASSERT_NE(job.CreateSubWindow(nullptr), nullptr);
    HWND page = job.Page();
    Click(page, ById(page, "jia_101"));
    Click(page, ById(page, "jia_101"));
    Click(page, ById(page, "101"));
    ASSERT_NE(job.CurrentJob(), nullptr);
    EXPECT_EQ(job.Repetitions(), 3);
    ASSERT_TRUE(Until([&] { return job.Timer() != nullptr && !IsWindow(job.m_hWnd); }));
    EXPECT_EQ(VisitState(), "st_working");
    EXPECT_EQ(shell.Im()->ActivityName(), "送报纸");
    EXPECT_EQ(shell.board["presence"], "2");
    EXPECT_EQ(shell.board["jobid"], "101");
    EXPECT_EQ(host.events, (std::vector<std::string>{"msgtip workbeg"}));
    EXPECT_EQ(host.statesAtEvents, (std::vector<std::string>{"st_idle"}));
    EXPECT_EQ(job.Timer()->Duration(), 6u * 5u * 60000u);

    // Opened while the pet works: the countdown and every row disabled.
    host.now += 90 * 1000;
    ASSERT_NE(job.CreateSubWindow(nullptr), nullptr);
    page = job.Page();
    EXPECT_TRUE(Hidden(ById(page, "jobInfo")));
    EXPECT_FALSE(Hidden(ById(page, "jobProgress")));
    EXPECT_EQ(Text(ById(page, "jobTimeRemained")), "28:30");
    EXPECT_TRUE(Disabled(ById(page, "101")));
    EXPECT_TRUE(Disabled(ById(page, "jia_201")));
    host.now += 1000;
    job.OnTimer(ActivityTimer::kTick);
    EXPECT_EQ(Text(ById(page, "jobTimeRemained")), "28:29");
    // A start click while the pet works is answered, not sent.
    job.OnHtmlCommand("201");
    EXPECT_EQ(shell.boxes.back(), "宠物已经在工作了哦！");

    const std::string gains = "经验：+20\n铜：+40\n";
    for (int run = 1; run <= 3; ++run) {
        host.now += 30 * 60 * 1000;
        PassUnits(6);
        job.OnTimer(ActivityTimer::kDone);
        ASSERT_TRUE(Until([&] { return static_cast<int>(host.gains.size()) == run; })) << "run " << run;
        EXPECT_EQ(host.gains.back(), std::make_pair(4, gains)) << "run " << run;
        if (run < 3) {
            ASSERT_TRUE(Until([&] { return job.Timer() != nullptr; })) << "run " << run;
            EXPECT_EQ(job.Repetitions(), 3 - run);
            EXPECT_EQ(VisitState(), "st_working");
        }
    }
    EXPECT_EQ(job.CurrentJob(), nullptr);
    EXPECT_EQ(job.Timer(), nullptr);
    EXPECT_EQ(job.Repetitions(), 0);
    EXPECT_EQ(VisitState(), "st_idle");
    EXPECT_EQ(shell.board.count("jobid"), 0u);
    EXPECT_EQ(shell.board["presence"], "2") << "presence keeps its value";
    EXPECT_EQ(Role().experience, experience + 3 * 20 + 3 * 6 * 10) << "three wages and a heartbeat's 10 a unit";
    EXPECT_EQ(Role().values[3], stamina - 3 * 5) << "each run costs half the job's power";
    EXPECT_EQ(host.events.size(), 3u) << "one start tip per run";
}

// "stop" during a series asks first, then ends the run with its gains and no further run; a start
// the server refuses leaves the pet at home with the window's own box.
TEST_F(ActivityWindowsTest, StopEndsTheSeriesAndARefusedStartLeavesThePetHome)
{
    CHtmlJob job(shell, host);
    ASSERT_NE(job.CreateSubWindow(nullptr), nullptr);
    job.OnHtmlCommand("jia_101");
    job.OnHtmlCommand("101");
    ASSERT_TRUE(Until([&] { return job.Timer() != nullptr; }));
    ASSERT_NE(job.CreateSubWindow(nullptr), nullptr);
    shell.boxAnswer = IDCANCEL;
    job.OnHtmlCommand("stop");
    EXPECT_EQ(shell.boxes.back(), "真的不干了吗？");
    EXPECT_EQ(job.Repetitions(), 2) << "a question answered no changes nothing";
    shell.boxAnswer = IDOK;
    Click(job.Page(), ById(job.Page(), "stop"));
    EXPECT_EQ(job.Repetitions(), 0);
    ASSERT_TRUE(Until([&] { return host.gains.size() == 1u && job.CurrentJob() == nullptr; }));
    EXPECT_EQ(host.gains.back().first, 4);
    EXPECT_EQ(host.gains.back().second, "") << "stopped early: the wage is lost, as the question said";
    EXPECT_EQ(VisitState(), "st_idle");
    ASSERT_TRUE(Until([&] { return !IsWindow(job.m_hWnd); })) << "the window closes at the end";

    // The world has a class of this pet running (started elsewhere): it refuses the work, with
    // the code of an activity in progress.
    shell.client->StartActivity(activity::kSchool, 1);
    ASSERT_EQ(AwaitReply(kRepStartActivity), 0);
    ASSERT_NE(job.CreateSubWindow(nullptr), nullptr);
    LogCapture capturedLog;
    job.OnHtmlCommand("101");
    ASSERT_TRUE(Until([&] { return job.CurrentJob() == nullptr; }));
    EXPECT_EQ(shell.boxes.back(), "请再试一次，网络连接可能有问题也可能是宠物属性不够");
    EXPECT_NE(capturedLog.Text().find("任务进行中 ------ reply " + std::to_string(kRepStartActivity) + ", result 33"),
              std::string::npos)
        << capturedLog.Text();
    EXPECT_EQ(job.Timer(), nullptr);
    EXPECT_EQ(VisitState(), "st_idle");
    shell.client->EndActivity(activity::kSchool, 0, 0);
    ASSERT_EQ(AwaitReply(kRepEndActivity), 0);
    job.DestroyWindow();
}

// Signed in to IM, the pet's presence names the work while it works, and is back to the happy
// state at home afterwards: what buddies see of it.
TEST_F(ActivityWindowsTest, PresenceNamesTheWorkWhileThePetWorks)
{
    im_manager_t* im = shell.Im();
    im->SetCredentials("worker", "worker123", false);
    ASSERT_TRUE(im->Login(711, "localhost", 50));
    ASSERT_TRUE(Until([&] {
        im->Poll();
        return im->IsLoggedIn();
    }));
    CHtmlJob job(shell, host);
    ASSERT_NE(job.CreateSubWindow(nullptr), nullptr);
    job.OnHtmlCommand("201");
    ASSERT_TRUE(Until([&] { return job.Timer() != nullptr; }));
    EXPECT_EQ(im->GetMyInfo()->presence, 2);
    EXPECT_EQ(im->GetMyInfo()->StatusText(), "正在工作：洗盘子");
    job.OnTimer(ActivityTimer::kDone);
    ASSERT_TRUE(Until([&] { return job.CurrentJob() == nullptr; }));
    EXPECT_EQ(im->GetMyInfo()->presence, 1);
    EXPECT_NE(im->GetMyInfo()->StatusText(), "正在工作：洗盘子");
}

// Every start check refuses with its own box and sends nothing.
TEST_F(ActivityWindowsTest, WorkStartRefusals)
{
    const struct {
        const char* name;
        const char* visitEvent;  // moves the pet away first; null: idle
        std::function<void(RoleRecord&)> change;
        int job;
        const char* box;
    } cases[] = {
        {"already working", "work", nullptr, 101, "宠物已经在工作了哦！"},
        {"busy elsewhere", "learn", nullptr, 101, "宠物正在做其他事，先忙完再来工作吧！"},
        {"level", nullptr, nullptr, 501, "你的宠物等级太低了……"},
        {"stamina", nullptr, [](RoleRecord& r) { r.values[3] = 9; }, 101, "你的宠物已经很累了，去给TA吃点补品吧。"},
        {"mood", nullptr, [](RoleRecord& r) { r.values[0] = r.values[1] = r.values[2] = 29; }, 101,
         "你的宠物看上去似乎很不开心，请好好照顾TA再试试看。"},
    };
    CHtmlJob job(shell, host);
    ASSERT_NE(job.CreateSubWindow(nullptr), nullptr);
    for (const auto& c : cases) {
        const RoleRecord saved = Role();
        if (c.visitEvent)
            shell.ImSession()->FireVisitEvent(c.visitEvent);
        if (c.change)
            c.change(Role());
        const size_t boxes = shell.boxes.size();
        job.OnHtmlCommand(std::to_string(c.job));
        ASSERT_EQ(shell.boxes.size(), boxes + 1) << c.name;
        EXPECT_EQ(shell.boxes.back(), c.box) << c.name;
        EXPECT_EQ(job.CurrentJob(), nullptr) << c.name;
        if (c.visitEvent)
            shell.ImSession()->FireVisitEvent(std::string(c.visitEvent) == "work" ? "work.end" : "learn.end");
        AssignRoleFields(Role(), saved);
        ASSERT_EQ(VisitState(), "st_idle") << c.name;
    }
    // At the limits the checks pass and the start goes out.
    Role().values[3] = 10;
    Role().values[0] = Role().values[1] = Role().values[2] = 30;
    job.OnHtmlCommand("101");
    EXPECT_NE(job.CurrentJob(), nullptr);
    ASSERT_TRUE(Until([&] { return job.Timer() != nullptr; }));
    job.OnTimer(ActivityTimer::kDone);
    ASSERT_TRUE(Until([&] { return job.CurrentJob() == nullptr; }));
}

// The school lists the courses with classes left; a class needs the pet at home and signed in,
// and enough copper; a series of two classes costs two prices and two of the course's classes.
TEST_F(ActivityWindowsTest, CourseWithAndWithoutEnoughCopper)
{
    CHtmlSchool school(shell, host);
    ASSERT_NE(school.CreateSubWindow(nullptr), nullptr);
    HWND page = school.Page();
    std::vector<int> ids;
    for (const auto& [id, row] : school.Rows())
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2})) << "course 3 has no classes left";
    const int classesLeft = Role().values[46];
    EXPECT_EQ(Text(ById(page, "classTime")), "30");
    Pump();
    UpdateWindow(page);
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(
        felbix_test::SaveScreen(ui_test::WindowRect(school.m_hWnd), FELBIX_SHOT_DIR "/school-window.png", &pixels));

    // Signed out of IM the pet is "st_idle2": the school refuses, the work window would not.
    shell.ImSession()->FireVisitEvent("disconnect");
    school.OnHtmlCommand("1");
    EXPECT_EQ(shell.boxes.back(), "在上课之前请把手头的其他事情做完先！");
    shell.ImSession()->FireVisitEvent("login");

    const int32_t copper = Copper();
    Copper() = 99;
    school.OnHtmlCommand("1");
    EXPECT_EQ(shell.boxes.back(), "……你看上去似乎穷了点。");
    EXPECT_EQ(school.CurrentCourse(), nullptr);
    Copper() = copper;

    school.OnHtmlCommand("jia_1");
    school.OnHtmlCommand("1");
    ASSERT_NE(school.CurrentCourse(), nullptr);
    EXPECT_TRUE(Disabled(ById(page, "1"))) << "the clicked start button waits for the answer";
    ASSERT_TRUE(Until([&] { return school.Timer() != nullptr; }));
    EXPECT_EQ(VisitState(), "st_learning");
    EXPECT_EQ(shell.board["presence"], "8");
    EXPECT_EQ(shell.board["courseid"], "1");
    EXPECT_EQ(host.events.back(), "msgtip learnbeg");
    EXPECT_EQ(host.statesAtEvents.back(), "st_learning");
    for (int run = 1; run <= 2; ++run) {
        PassUnits(6);
        school.OnTimer(ActivityTimer::kDone);
        ASSERT_TRUE(Until([&] { return static_cast<int>(host.gains.size()) == run; })) << "run " << run;
        EXPECT_EQ(host.gains.back(), std::make_pair(11, std::string("经验：+15\n智力：+2\n")));
        if (run == 1) {
            ASSERT_TRUE(Until([&] { return school.Timer() != nullptr; }));
        }
    }
    EXPECT_EQ(school.CurrentCourse(), nullptr);
    EXPECT_EQ(VisitState(), "st_idle");
    EXPECT_EQ(shell.board.count("courseid"), 0u);
    EXPECT_EQ(Copper(), copper - 2 * 100);
    EXPECT_EQ(Role().values[46], classesLeft - 2) << "the end reply brings the classes left";
}

BOOL CALLBACK CollectShownSkin(HWND w, LPARAM out)
{
    if (IsWindowVisible(w) && (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_LAYERED))
        reinterpret_cast<std::vector<HWND>*>(out)->push_back(w);
    return TRUE;
}

SkillRecord* LearnedSkill(RoleRecord& role, int id)
{
    for (SkillRecord& skill : role.skills) {
        if (skill.skillId == id)
            return &skill;
    }
    return nullptr;
}

// The learn list offers what the pet has not learned; each learning check refuses with its box;
// a skill whose prerequisite is learned and skilled enough is learned and leaves the list.
TEST_F(ActivityWindowsTest, LearnFightSkillWithAndWithoutPrerequisite)
{
    CHtmlPkSchool pk(shell, host);
    ASSERT_NE(pk.CreateSubWindow(nullptr), nullptr);
    EXPECT_EQ(pk.Tab(), 0);
    HWND list = pk.Child();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(ById(list, "101"), nullptr) << "learned already";
    for (const char* id : {"102", "201", "202"})
        EXPECT_NE(ById(list, id), nullptr) << id;
    Pump();
    UpdateWindow(pk.Page());
    UpdateWindow(list);
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(
        felbix_test::SaveScreen(ui_test::WindowRect(pk.m_hWnd), FELBIX_SHOT_DIR "/pkschool-learn.png", &pixels));

    const struct {
        const char* name;
        std::function<void(RoleRecord&, int32_t&)> change;
        int skill;
        const char* box;
    } cases[] = {
        {"learned", nullptr, 101, "这个技能宠物已经学习过了哦！"},
        {"level", [](RoleRecord& r, int32_t&) { r.experience = 499; }, 201, "你的宠物等级太低了……"},
        {"copper", [](RoleRecord&, int32_t& copper) { copper = 499; }, 201, "……你看上去似乎穷了点。"},
        {"prerequisite not learned", nullptr, 202, "必须先学习前置技能才能学习这个技能哦！。"},
        {"prerequisite not skilled enough", [](RoleRecord& r, int32_t&) { LearnedSkill(r, 101)->skillStrength = 2; },
         201, "前一个技能练的还不够熟练，宠物多练练再来吧！。"},
    };
    for (const auto& c : cases) {
        const RoleRecord saved = Role();
        const int32_t copper = Copper();
        if (c.change) {
            c.change(Role(), Copper());
            pk.SelectTab(0);
        }
        const size_t boxes = shell.boxes.size();
        pk.OnListCommand(std::to_string(c.skill));
        ASSERT_EQ(shell.boxes.size(), boxes + 1) << c.name;
        EXPECT_EQ(shell.boxes.back(), c.box) << c.name;
        Role() = saved;
        Copper() = copper;
        pk.SelectTab(0);
    }

    // The prerequisite at the proficiency asked: a click on the learn button learns it.
    list = pk.Child();
    Click(list, ById(list, "201"));
    ASSERT_TRUE(Until([&] { return LearnedSkill(Role(), 201) != nullptr; }));
    ASSERT_TRUE(Until([&] { return ById(pk.Child(), "201") == nullptr; })) << "the list is built again without it";
    EXPECT_NE(ById(pk.Child(), "202"), nullptr);
    EXPECT_EQ(pk.CurrentSkill(), nullptr) << "learning starts no activity";
    EXPECT_EQ(VisitState(), "st_idle");
    pk.DestroyWindow();
}

// A training series of two runs: the training tab shows the countdown and the runs left while the
// pet trains, each run reports its gains, and the pet comes home after the second.
TEST_F(ActivityWindowsTest, TrainingSeriesCountsDownAndReportsTheGains)
{
    CHtmlPkSchool pk(shell, host);
    ASSERT_NE(pk.CreateSubWindow(nullptr), nullptr);
    pk.OnListCommand("102");
    ASSERT_TRUE(Until([&] { return LearnedSkill(Role(), 102) != nullptr; }));
    // The tab is chosen as a user clicks it.
    Click(pk.Page(), ById(pk.Page(), "p1"));
    ASSERT_EQ(pk.Tab(), 1);
    HWND list = pk.Child();
    EXPECT_TRUE(Hidden(ById(list, "msgBoard")));
    EXPECT_NE(ById(list, "101"), nullptr);
    EXPECT_EQ(ById(list, "40"), nullptr) << "a skill without a table row is not trained";
    EXPECT_TRUE(pk.Rows().count(102));
    Pump();
    UpdateWindow(pk.Page());
    UpdateWindow(list);
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(
        felbix_test::SaveScreen(ui_test::WindowRect(pk.m_hWnd), FELBIX_SHOT_DIR "/pkschool-window.png", &pixels));

    pk.OnListCommand("jia_102");
    pk.OnListCommand("102");
    ASSERT_NE(pk.CurrentSkill(), nullptr);
    ASSERT_TRUE(Until([&] { return pk.Timer() != nullptr && !IsWindow(pk.m_hWnd); }));
    EXPECT_EQ(VisitState(), "st_training");
    EXPECT_EQ(shell.board["presence"], "7");
    EXPECT_EQ(shell.board["skillid"], "102");
    EXPECT_EQ(shell.board["skilllevel"], "0");
    EXPECT_EQ(host.events.back(), "msgtip trainbeg");
    EXPECT_EQ(host.statesAtEvents.back(), "st_training");

    ASSERT_NE(pk.CreateSubWindow(nullptr), nullptr);
    pk.SelectTab(1);
    list = pk.Child();
    EXPECT_FALSE(Hidden(ById(list, "msgBoard")));
    EXPECT_EQ(Text(ById(list, "skillName")), "撒娇");
    EXPECT_EQ(Text(ById(list, "skillDur")), "300:00");
    EXPECT_EQ(Text(ById(list, "skillCount")), "2");
    EXPECT_TRUE(Disabled(ById(list, "101")));
    host.now += 1000;
    pk.OnTimer(ActivityTimer::kTick);
    EXPECT_EQ(Text(ById(list, "skillDur")), "299:59");
    pk.DestroyWindow();

    for (int run = 1; run <= 2; ++run) {
        PassUnits(60);
        pk.OnTimer(ActivityTimer::kDone);
        ASSERT_TRUE(Until([&] { return static_cast<int>(host.gains.size()) == run; })) << "run " << run;
        EXPECT_EQ(host.gains.back(), std::make_pair(12, std::string("经验：+10\n力量：+1\n")));
        if (run == 1) {
            ASSERT_TRUE(Until([&] { return pk.Timer() != nullptr; }));
        }
    }
    EXPECT_EQ(VisitState(), "st_idle");
    EXPECT_EQ(shell.board.count("skillid") + shell.board.count("skilllevel"), 0u);
    EXPECT_EQ(LearnedSkill(Role(), 102)->skillStrength, 20) << "the end replies bring the proficiency";
}

// A pet centre's word opens its window over the host given, kept for the next opening; without a
// host nothing opens. (Each window costs seconds to close under Xvfb: one is enough.)
TEST_F(ActivityWindowsTest, TheFaceOpensTheActivityWindows)
{
    // The shown skins besides the pet centre's own.
    const auto skins = [](GameWindowsProgram& program) {
        std::vector<HWND> found;
        EnumThreadWindows(GetCurrentThreadId(), &CollectShownSkin, reinterpret_cast<LPARAM>(&found));
        CHtmPetCentre& centre = program.PetCentre();
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [&](HWND w) { return w == centre.m_hWnd || w == centre.TitleHandle(); }),
                    found.end());
        return found;
    };
    {
        GameWindowsProgram without(shell, GameHosts{});
        EXPECT_TRUE(without.OpenPetCentrePage("school"));
        EXPECT_TRUE(skins(without).empty()) << "no host, no window";
    }
    GameHosts hosts;
    hosts.activities = &host;
    GameWindowsProgram program(shell, hosts);
    EXPECT_TRUE(program.OpenPetCentrePage("school"));
    EXPECT_TRUE(program.OpenPetCentrePage("school"));
    EXPECT_EQ(skins(program).size(), 1u) << "a second opening keeps the one window";
    EXPECT_FALSE(program.OpenPetCentrePage("nosuchpage"));
    program.ClosePetCentre();
    EXPECT_TRUE(skins(program).empty()) << "the window goes with the pet centre";
}

BOOL CALLBACK CollectObjectWindow(HWND w, LPARAM data)
{
    char name[64] = {};
    GetClassNameA(w, name, sizeof name);
    if (std::strcmp(name, kWndObjectClass) == 0 && GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId())
        reinterpret_cast<std::set<HWND>*>(data)->insert(w);
    return TRUE;
}

// The hidden object windows of this thread (the countdowns' among them), message-only or not.
std::set<HWND> ObjectWindows()
{
    std::set<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), &CollectObjectWindow, reinterpret_cast<LPARAM>(&found));
    for (HWND w = FindWindowExA(HWND_MESSAGE, nullptr, kWndObjectClass, nullptr); w;
         w = FindWindowExA(HWND_MESSAGE, w, kWndObjectClass, nullptr))
        CollectObjectWindow(w, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The program ends its game windows while the pet still works: the countdown's window and the
// kept windows go with them then (left to static teardown, they would outlive the process's tie
// to the system).
TEST_F(ActivityWindowsTest, TheCountdownGoesWithTheGameWindowsWhileThePetWorks)
{
    const std::set<HWND> before = ObjectWindows();
    GameHosts hosts;
    hosts.activities = &host;
    auto program = std::make_unique<GameWindowsProgram>(shell, hosts);
    CHtmlJob& job = program->PetCentre().Windows().Job();
    ASSERT_NE(job.CreateSubWindow(nullptr), nullptr);
    job.OnHtmlCommand("101");
    ASSERT_TRUE(Until([&] { return job.Timer() != nullptr; }));
    EXPECT_NE(VisitState(), "st_idle");
    EXPECT_EQ(ObjectWindows().size(), before.size() + 1) << "the countdown has its window";
    // The kept windows the program opened, left open.
    const HWND search = program->CreateKeptWindow("CHtmlSearch", "", nullptr);
    const HWND settings = program->CreateKeptWindow("CHtmlsetting", "", nullptr);
    ASSERT_TRUE(IsWindow(search));
    ASSERT_TRUE(IsWindow(settings));

    program.reset();
    EXPECT_EQ(ObjectWindows(), before) << "the countdown's window went with the game windows";
    EXPECT_FALSE(IsWindow(search));
    EXPECT_FALSE(IsWindow(settings));
    Pump();
    EXPECT_NE(VisitState(), "st_idle") << "the pet stays away: nothing is said to the server";

    shell.client->EndActivity(activity::kWork, 0, 0);
    ASSERT_EQ(AwaitReply(kRepEndActivity), 0);
}

TEST(SkillInfoTest, IconByProficiency)
{
    SkillInfo skill;
    skill.icons[0] = "a";
    skill.icons[1] = "b";
    skill.icons[2] = "c";
    const std::pair<int, const char*> cases[] = {{0, "a"}, {50, "a"}, {51, "b"}, {99, "b"}, {100, "c"}};
    for (const auto& [proficiency, icon] : cases)
        EXPECT_EQ(skill.IconFor(proficiency), icon) << proficiency;
}

}  // namespace
}  // namespace game_test
