// The protocol, dialog and channel command handlers against a recording host: command word and
// parameters in, the effect in the host's log and the handled answer out.
#include "net/ProtocolDispatcher.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CmdHandleChannel.h"
#include "app/CmdHandleDialog.h"
#include "app/CmdHandleProtocol.h"
#include "app/CmdHandleUI.h"
#include "app/FrameworkHost.h"
#include "app/FrameworkServer.h"
#include "app/UserIdFromJid.h"
#include "app/tests/RecordingHost.h"
#include "foundation/core/CmdObject.h"
#include "foundation/script/ScriptServer.h"
#include "foundation/data/ScriptVal.h"
#include "foundation/sys/SysFiles.h"
#include "foundation/data/SystemValues.h"
#include "testing/TempFolder.h"
#include "testing/gtest.h"

namespace {

using Log = std::vector<std::string>;

struct Case {
    const char* word;
    int32_t type;
    bool handled;
    Log effect;
};

bool Offer(CmdDispatcher::CmdHandle& handler, const char* word, int32_t type, int32_t userId = 0)
{
    CmdObject cmd(word, type);
    if (userId != 0)
        cmd.SetLong(10, userId);
    return handler.OnCmd(&cmd);
}

TEST(CmdHandleProtocolTest, WordsOpenWindowsAndEveryTypeTwoCommandIsHandled)
{
    const Case cases[] = {
        {"login", 2, true, {"OpenWindow CHtmlLogin"}},
        {"LOGIN", 2, true, {"OpenWindow CHtmlLogin"}},
        {"getpasswd", 2, true, {"OpenWindow CHtmlGetPasswd"}},
        {"selectpet", 2, true, {"OpenWindow CHtmSelectPet"}},
        {"regaccount2", 2, true, {"OpenWindow CHtmlDetail"}},
        {"buypet", 2, true, {"OpenWindow CHtmlRegPet"}},
        {"buypet2", 2, true, {"OpenWindow CHtmlRetPet2"}},
        {"reg", 2, true, {"OpenWindow CHtmlRegAccount shown " + std::to_string(SW_SHOWNORMAL)}},
        {"nosuchword", 2, true, {}},
        {"logout", 2, true, {}},
        {"login", 1, false, {}},
        {"login", 8, false, {}},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        CmdHandleProtocol handler;
        EXPECT_EQ(c.handled, Offer(handler, c.word, c.type)) << c.word << " " << c.type;
        EXPECT_EQ(c.effect, host.log) << c.word << " " << c.type;
    }
}

TEST(CmdHandleProtocolTest, LogoutLeavesAVisitOnlyWhileLoggedInAndVisiting)
{
    struct {
        bool loggedIn;
        const char* state;
        bool leaves;
    } cases[] = {
        {true, "st_dropining", true}, {true, "st_pking", true},
        {true, "st_idle", false},     {false, "st_pking", false},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        host.imLoggedIn = c.loggedIn;
        host.visitState = c.state;
        CmdHandleProtocol handler;
        EXPECT_TRUE(Offer(handler, "logout", 2));
        EXPECT_EQ(c.leaves ? Log{"FireVisitEvent dropin.leave"} : Log{}, host.log) << c.state;
    }
}

TEST(CmdHandleProtocolTest, NotifyAnswersTypeTwoAndSkillsOnlyWithOwnPet)
{
    RecordingHost host;
    CmdHandleProtocol handler;
    EXPECT_TRUE(handler.Notify("login", 2));
    EXPECT_FALSE(handler.Notify("", 2));
    EXPECT_FALSE(handler.Notify("login", 1));
    EXPECT_FALSE(handler.Notify("myJiNeng", 2));
    host.ownAvatar = true;
    EXPECT_TRUE(handler.Notify("myJiNeng", 2));
}

TEST(CmdHandleChannelTest, HandlesNothing)
{
    RecordingHost host;
    CmdHandleChannel handler;
    EXPECT_FALSE(Offer(handler, "login", 2));
    EXPECT_FALSE(Offer(handler, "dropin", 4));
    EXPECT_FALSE(handler.Notify("dropin", 4));
    EXPECT_TRUE(host.log.empty());
}

TEST(PKEventFilterTest, PassesPriorityHundredAndUp)
{
    CmdHandleChannel::PKEventFilter filter;
    ScriptVal event;
    EXPECT_FALSE(filter.Check(event));
    event.SetInt("evtprio", 99);
    EXPECT_FALSE(filter.Check(event));
    event.SetInt("evtprio", 100);
    EXPECT_TRUE(filter.Check(event));
    event.SetInt("evtprio", 250);
    EXPECT_TRUE(filter.Check(event));
}

class CmdHandleDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.ownAddress = "me@pets.example";
        host.partnerAddress = "pal@pets.example";
    }

    RecordingHost host;
    CmdHandleDialog handler;
};

TEST_F(CmdHandleDialogTest, NoticesComeBeforeThePetCentre)
{
    host.petCentrePages = {"hall", "shop"};
    EXPECT_TRUE(Offer(handler, "hall", 8));
    EXPECT_TRUE(Offer(handler, "Auction", 8));
    EXPECT_TRUE(Offer(handler, "mywallet", 8));
    EXPECT_TRUE(Offer(handler, "shop", 8));
    EXPECT_FALSE(Offer(handler, "unknown", 8));
    EXPECT_FALSE(Offer(handler, "hall", 2));
    EXPECT_EQ((Log{"Notice 亲爱的市民们：由于市长外出公干，市政大厅暂停办公，请留好您手中的彩虹碎片。",
                   "Notice 公告：施工中，暂时不营业。", "Notice 抱歉！本功能暂不开放。", "PetCentre shop"}),
              host.log);
}

TEST_F(CmdHandleDialogTest, PetInfoWindowIsReplacedAndClosedByCloseAll)
{
    EXPECT_TRUE(Offer(handler, "viewstatus", 8));
    EXPECT_TRUE(Offer(handler, "viewstatus", 8));
    ASSERT_EQ(2u, host.petInfoWindows.size());
    EXPECT_FALSE(IsWindow(host.petInfoWindows[0]));
    EXPECT_TRUE(IsWindow(host.petInfoWindows[1]));
    EXPECT_EQ(host.petInfoWindows[1], handler.GetPetInfoWindow());
    EXPECT_EQ("PetInfo " + std::to_string(UserIdFromJid("me@pets.example")), host.log.back());

    EXPECT_TRUE(Offer(handler, "viewstatus2", 8));
    EXPECT_EQ("PetInfo " + std::to_string(UserIdFromJid("pal")), host.log.back());

    handler.CloseAll();
    EXPECT_FALSE(IsWindow(host.petInfoWindows[2]));
    EXPECT_EQ(nullptr, handler.GetPetInfoWindow());
    EXPECT_EQ("ClosePetCentre", host.log.back());
}

TEST_F(CmdHandleDialogTest, BuddyStatusAndDeleteNeedARosterBuddy)
{
    host.roster[7] = MakeRecord("seven@pets.example", 0);
    host.roster[8] = MakeRecord("eight@pets.example", 1);
    EXPECT_TRUE(Offer(handler, "viewbuddystatus", 8));
    EXPECT_TRUE(Offer(handler, "viewbuddystatus", 8, 7));
    EXPECT_TRUE(Offer(handler, "viewbuddystatus", 8, 9));
    EXPECT_TRUE(host.log.empty());
    EXPECT_TRUE(Offer(handler, "viewbuddystatus", 8, 8));
    EXPECT_EQ((Log{"PetInfo 8"}), host.log);

    host.log.clear();
    EXPECT_TRUE(Offer(handler, "delfriend", 8, 9));
    EXPECT_TRUE(Offer(handler, "delfriend", 8, 7));
    EXPECT_EQ((Log{"DeleteBuddy seven@pets.example"}), host.log);
    handler.CloseAll();
}

TEST_F(CmdHandleDialogTest, AddFriendOnlyDuringAVisitWithThePartnersPetShown)
{
    const int partnerId = UserIdFromJid(host.partnerAddress);
    host.petInRow2 = partnerId;
    EXPECT_TRUE(Offer(handler, "addfriend", 8));
    EXPECT_TRUE(host.log.empty());

    host.visitState = "st_dropining";
    host.petInRow2 = partnerId + 1;
    EXPECT_TRUE(Offer(handler, "addfriend", 8));
    EXPECT_TRUE(host.log.empty());

    host.petInRow2 = partnerId;
    EXPECT_TRUE(Offer(handler, "addfriend", 8));
    EXPECT_EQ((Log{"RequestAddBuddy pal@pets.example"}), host.log);
}

TEST_F(CmdHandleDialogTest, AddFriendComparesTheFullAddressAndKeepsTheLimit)
{
    host.visitState = "st_pking";
    host.petInRow2 = UserIdFromJid(host.partnerAddress);
    // A buddy whose local part is the same but on another server is somebody else.
    host.roster[UserIdFromJid("pal")] = MakeRecord("pal@elsewhere.example", 1);
    host.buddyLimit = 5;
    EXPECT_TRUE(Offer(handler, "addfriend", 8));
    EXPECT_EQ((Log{"RequestAddBuddy pal@pets.example"}), host.log);

    host.log.clear();
    host.buddyLimit = 1;
    EXPECT_TRUE(Offer(handler, "addfriend", 8));
    EXPECT_EQ((Log{"PetTip IDS_TIP_ADDBUDDYFAILED 1"}), host.log);

    host.log.clear();
    host.roster[UserIdFromJid("pal")] = MakeRecord("pal@pets.example", 1);
    EXPECT_TRUE(Offer(handler, "addfriend", 8));
    EXPECT_TRUE(host.log.empty());
}

TEST_F(CmdHandleDialogTest, OtherWordsAndNotify)
{
    EXPECT_TRUE(Offer(handler, "chgcolor", 8));
    EXPECT_TRUE(Offer(handler, "relogin", 8));
    EXPECT_EQ((Log{"OpenChangeColor", "SwitchToPlaceholderUser"}), host.log);
    EXPECT_FALSE(handler.Notify("viewstatus", 8));
    host.ownAvatar = true;
    EXPECT_TRUE(handler.Notify("viewstatus", 8));
    EXPECT_FALSE(handler.Notify("viewstatus", 1));
}

// The program's own host deletes in the data root that the configuration set.
TEST(ProgramHostTest, ReloginAndClearBufferReachTheConfiguredDataRoot)
{
    TempFolder temp;
    const std::string root = temp.Path() + "felbix\\";
    CreateDir(root);
    CreateDir(root + "alice");
    temp.WriteFile("felbix\\user.dat", "data");
    temp.WriteFile("felbix\\accounts.dat", "data");
    temp.WriteFile("felbix\\alice\\profile.dat", "data");
    FrameworkHost program;
    ScriptServer script(nullptr);
    script.GetSysValues().SetString(kSysRootFolder, root);

    program.SwitchToPlaceholderUser();
    EXPECT_FALSE(PathExists(root + "user.dat"));
    EXPECT_TRUE(PathExists(root + "accounts.dat"));

    program.ClearAllUserData();
    EXPECT_FALSE(PathExists(root + "accounts.dat"));
    EXPECT_FALSE(PathExists(root + "alice\\profile.dat"));
}

}  // namespace

namespace {

class CmdHandleUITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::testing::internal::CaptureStdout();
        ASSERT_TRUE(framework->InitWithArgs("user", nullptr));
        ::testing::internal::GetCapturedStdout();
        framework->GetCmdDispatcher()->AddHandler(&taker);
        host.log.clear();
    }

    // Records the dialog commands the shortcuts dispatch.
    class Taker : public CmdDispatcher::CmdHandle {
    public:
        explicit Taker(RecordingHost& host) : host_(host) {}
        bool OnCmd(CmdObject* cmd) override
        {
            host_.Record("cmd " + cmd->GetName() + " " + std::to_string(cmd->GetType()));
            return true;
        }
        bool Notify(const char*, int) override { return false; }

    private:
        RecordingHost& host_;
    };

    RecordingHost host;
    std::unique_ptr<FrameworkServer> framework = std::make_unique<FrameworkServer>();
    Taker taker{host};
    CmdHandleUI handler;
};

TEST_F(CmdHandleUITest, ShopShortcutsOpenTheShopOrTheQuickPanel)
{
    host.ownedItemTypes = {1};
    EXPECT_TRUE(Offer(handler, "lite_toggery", 1));
    EXPECT_EQ((Log{"cmd toggery 8"}), host.log);

    host.ownedItemTypes.clear();
    host.log.clear();
    EXPECT_TRUE(Offer(handler, "LITE_TOGGERY", 1));
    EXPECT_TRUE(Offer(handler, "lite_grocery", 1));
    EXPECT_EQ((Log{"LitePanel 3"}), host.log) << "an open panel keeps its shop type";
    EXPECT_NE(0, GetWindowLongA(handler.GetLitePanel(), GWL_STYLE) & WS_VISIBLE);

    handler.CloseAll();
    EXPECT_EQ(nullptr, handler.GetLitePanel());
}

TEST_F(CmdHandleUITest, KeptWindowsAreReopenedAndClosedByCloseAll)
{
    EXPECT_FALSE(Offer(handler, "changeprofile", 1)) << "the dispatcher goes on and logs it";
    EXPECT_FALSE(Offer(handler, "changeprofile", 1));
    ASSERT_EQ(2u, host.keptWindows.size());
    EXPECT_FALSE(IsWindow(host.keptWindows[0]));
    EXPECT_EQ(host.keptWindows[1], handler.GetSettingsWindow());

    EXPECT_FALSE(Offer(handler, "shotani", 1));
    EXPECT_TRUE(Offer(handler, "buddylist", 1));
    EXPECT_EQ((Log{"Kept CHtmlsetting", "Kept CHtmlsetting", "Kept CHtmlShot shotani"}), host.log)
        << "no buddy list without own pet and login";
    host.ownAvatar = true;
    host.imLoggedIn = true;
    EXPECT_TRUE(Offer(handler, "buddylist", 1));
    EXPECT_EQ("Kept CHtmlBuddyList", host.log.back());

    handler.CloseAll();
    for (HWND window : host.keptWindows)
        EXPECT_FALSE(IsWindow(window));
}

TEST_F(CmdHandleUITest, SimpleWords)
{
    host.events["playwithme"] = {"playwithme", 1, 0};
    host.visitState = "st_pking";
    EXPECT_TRUE(Offer(handler, "travel", 1));
    EXPECT_TRUE(Offer(handler, "openshortcut", 1));
    EXPECT_TRUE(Offer(handler, "viewresources", 1));
    EXPECT_TRUE(Offer(handler, "playwithme", 1));
    EXPECT_TRUE(Offer(handler, "dropinleft", 1));
    EXPECT_FALSE(Offer(handler, "travel", 2));
    EXPECT_EQ(1u, host.posted.size());
    EXPECT_EQ((Log{"FireVisitEvent dropin.leave"}), host.log);
    EXPECT_FALSE(handler.Notify("viewstatus", 1));
    EXPECT_TRUE(handler.Notify("about", 1));
    EXPECT_FALSE(handler.Notify("about", 2));
}

}  // namespace

namespace {

TEST_F(CmdHandleUITest, HotkeyAndHideMeShowAndHideThePets)
{
    EXPECT_TRUE(Offer(handler, "hideme", 1));
    EXPECT_TRUE(Offer(handler, "hideme", 1));
    EXPECT_EQ((Log{"SetPetsVisible 3", "PostToAll 24 0", "SetPetsVisible 2", "PostToAll 24 5"}), host.log);

    host.log.clear();
    EXPECT_TRUE(Offer(handler, "hotkey", 1));
    EXPECT_TRUE(Offer(handler, "hideme", 1));
    EXPECT_EQ((Log{"SetPetsVisible 3", "Sound 0"}), host.log) << "hidden by the hot key: hideme only sets the flag";
    EXPECT_TRUE(Offer(handler, "hideme", 1));
    EXPECT_EQ((Log{"SetPetsVisible 3", "Sound 0", "SetPetsVisible 2", "PostToAll 24 5"}), host.log);
}

TEST_F(CmdHandleUITest, AboutClearBufferAndPkEnd)
{
    EXPECT_TRUE(Offer(handler, "about", 1));
    EXPECT_TRUE(Offer(handler, "clearbuffer", 1));
    EXPECT_TRUE(Offer(handler, "pkend", 1));
    EXPECT_EQ((Log{"OpenWindow CHtmlAbout shown " + std::to_string(SW_SHOWNORMAL), "ClearAllUserData",
                   "PostToAll " + std::to_string(0x1403) + " 0"}),
              host.log);
}

}  // namespace
