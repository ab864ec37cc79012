// The window commands of the pet status panel, snapshots, visits, fights and chat against a
// recording host: command word and parameter in, the host's log, the message boxes and the
// handled answer out.
#include "net/ProtocolDispatcher.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/CmdHandleUI.h"
#include "app/UserIdFromJid.h"
#include "app/resource.h"
#include "app/tests/FakeDialogMsg.h"
#include "app/tests/RecordingHost.h"
#include "foundation/core/CmdObject.h"
#include "testing/gtest.h"

namespace {

using Log = std::vector<std::string>;

constexpr int kNoParam = 0x7fffffff;

bool Offer(CmdHandleUI& handler, const char* word, int32_t param = kNoParam)
{
    CmdObject cmd(word, kCmdUI);
    if (param != kNoParam)
        cmd.SetLong(10, param);
    return handler.OnCmd(&cmd);
}

struct Case {
    const char* word;
    int32_t param;
    std::function<void(RecordingHost&)> setup;
    bool handled;
    Log effect;
    // Texts shown in the native message box.
    Log boxes;
};

void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        RecordingHost host;
        if (c.setup)
            c.setup(host);
        FakeDialogMsgTexts().clear();
        CmdHandleUI handler;
        const std::string label = std::string(c.word) + " " + std::to_string(c.param);
        EXPECT_EQ(c.handled, Offer(handler, c.word, c.param)) << label;
        EXPECT_EQ(c.effect, host.log) << label;
        EXPECT_EQ(c.boxes, FakeDialogMsgTexts()) << label;
    }
}

const char kPartner[] = "pal@pets.example";
const int kSeven = 7;

void Visiting(RecordingHost& host)
{
    host.visitState = "st_dropining";
    host.petInRow2 = 77;
    host.fighters = {77};
}

TEST(CmdHandleUIWords, SnapshotsTestDialogAndErrorBox)
{
    const auto rows = [](RecordingHost& host) { host.rowOfKind = {{1, 1}, {2, 3}}; };
    const auto ownOnly = [](RecordingHost& host) { host.rowOfKind = {{1, 1}}; };
    RunCases({
        {"shotcb", kNoParam, rows, false, {"Snapshot 1"}, {}},
        {"ShotCB2", kNoParam, rows, false, {"Snapshot 3"}, {}},
        // No buddy pet: no row, no picture (never another row's).
        {"shotcb2", kNoParam, ownOnly, false, {}, {}},
        {"test", kNoParam, nullptr, true, {"TestDialog"}, {}},
        {"pkchoose", kNoParam, nullptr, true, {"PkBar"}, {}},
        // The text comes from the program's string table.
        {"error", IDS_TRAY_TIP, nullptr, true, {}, {"Felbix在线"}},
        {"error", kNoParam, nullptr, true, {}, {}},
        // An id beyond 16 bits names no text; it must not wrap round to the tray tip.
        {"error", 0x10000 + IDS_TRAY_TIP, nullptr, true, {}, {""}},
    });
}

TEST(CmdHandleUIWords, OpenPkWindowStartsTheFightOrExplainsTheRules)
{
    const std::string rules = "Notice 提示串门的时候才能PK，另外双方的等级至少是 12 级，80% 体力， 20 点情绪。";
    RunCases({
        {"openpkwindow", kNoParam, Visiting, true, {"PostToAll " + std::to_string(0x1402) + " 0", "FireVisitEvent pk"}, {}},
        {"openpkwindow", kNoParam, [](RecordingHost& h) { Visiting(h); h.visitState = "st_pking"; }, true, {rules}, {}},
        {"openpkwindow", kNoParam, [](RecordingHost& h) { Visiting(h); h.canPK = false; }, true, {rules}, {}},
        {"openpkwindow", kNoParam, [](RecordingHost& h) { Visiting(h); h.petInRow2 = 0; h.fighters = {0}; }, true,
         {rules}, {}},
        {"openpkwindow", kNoParam, [](RecordingHost& h) { Visiting(h); h.fighters.clear(); }, true, {rules}, {}},
    });
}

TEST(CmdHandleUIWords, PkRequestPromptsOrRefuses)
{
    const auto partner = [](RecordingHost& host) { host.partnerAddress = kPartner; };
    RunCases({
        {"pkreq", kNoParam, partner, true, {std::string("PkRequest ") + kPartner}, {}},
        // A pet that may not fight refuses at once and opens no prompt.
        {"pkreq", kNoParam, [&](RecordingHost& h) { partner(h); h.canPK = false; }, true, {"Respond no"}, {}},
        {"pkreq", kNoParam, nullptr, true, {}, {}},
    });
}

TEST(CmdHandleUIWords, ChatOpensTheDialogOfABuddyOrThePartner)
{
    const int pal = UserIdFromJid(kPartner);
    const std::string opensSeven = "OpenDialog " + std::to_string(kSeven) + " kind 0 unread 1";
    const std::string opensPal = "OpenDialog " + std::to_string(pal) + " kind 0 unread 1";
    const auto roster = [](RecordingHost& host) {
        host.roster[kSeven] = MakeRecord("seven@pets.example", 1, "小七");
        host.roster[8] = MakeRecord("eight@pets.example", 0, "小八");
    };
    const auto partner = [](RecordingHost& host) { host.partnerAddress = kPartner; };
    const auto offlinePartner = [&](RecordingHost& host) {
        partner(host);
        host.partnerPresence = 0;
    };
    RunCases({
        {"chat", kSeven, roster, true, {opensSeven}, {}},
        {"chat", 8, roster, true, {}, {"小八不在线"}},
        {"chat", pal, partner, true, {opensPal}, {}},
        {"chat", pal, offlinePartner, true, {}, {"pal不在线"}},
        // The partner is taken only under its own id.
        {"chat", kSeven, partner, true, {}, {}},
        {"chat", kNoParam, partner, true, {}, {}},
        {"openchatwindow", kNoParam, partner, true, {opensPal}, {}},
        {"Chat2", kNoParam, partner, true, {opensPal}, {}},
        {"openchatwindow", kNoParam, roster, true, {}, {}},
    });
}

TEST(CmdHandleUIWords, DropInChecksLevelStateAndBuddy)
{
    const auto roster = [](RecordingHost& host) {
        host.roster[kSeven] = MakeRecord("seven@pets.example", 1, "小七");
        host.roster[8] = MakeRecord("eight@pets.example", 2, "小八");
        host.roster[9] = MakeRecord("nine@pets.example", 1, "");
    };
    const auto low = [&](RecordingHost& host) {
        roster(host);
        host.level = host.minTravelLevel - 1;
        host.visitState = "st_pking";
    };
    const auto atMinimum = [&](RecordingHost& host) {
        roster(host);
        host.level = host.minTravelLevel;
    };
    RunCases({
        // Below the level nothing else is looked at.
        {"dropin", kSeven, low, true, {"Notice 提示级别不够"}, {}},
        {"dropin", 404, low, true, {"Notice 提示级别不够"}, {}},
        {"dropin", kSeven, atMinimum, true, {"SetPartner seven@pets.example", "FireVisitEvent dropin"}, {}},
        {"dropin", kSeven, [&](RecordingHost& h) { roster(h); h.visitState = "st_dropining"; }, true,
         {"Notice 提示空闲状态才能串门"}, {}},
        {"dropin", 404, roster, true, {"Notice 提示找不到该玩家"}, {}},
        {"dropin", kNoParam, roster, true, {"Notice 提示找不到该玩家"}, {}},
        {"dropin", 9, roster, true, {"Notice 提示无法识别 nine 所使用的客户端版本"}, {}},
        {"dropin", 8, roster, true, {"Notice 提示对方正在忙碌"}, {}},
    });
}

class PetStatusPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.ownAvatar = true;
        ASSERT_TRUE(SetCursorPos(120, 130));
    }

    RecordingHost host;
    CmdHandleUI handler;
};

TEST_F(PetStatusPanelTest, OpensOncePerCursorSpotAndIsClosedByCloseAll)
{
    // Nothing to hide or time while there is no panel.
    EXPECT_TRUE(Offer(handler, "mousetipclose"));
    EXPECT_TRUE(Offer(handler, "mouseleave"));
    EXPECT_TRUE(host.log.empty());

    EXPECT_TRUE(Offer(handler, "mousetipopen"));
    EXPECT_TRUE(Offer(handler, "mousetipopen", 1));
    EXPECT_EQ((Log{"new PetStatus", "PetStatus.Create", "BesideTray Felbix",
                   "PetStatus.ShowTip " + std::to_string(SW_SHOW)}),
              host.log)
        << "the same cursor spot opens it once";
    ASSERT_EQ(1u, host.petStatusWindows.size());
    EXPECT_EQ(host.petStatusWindows[0], handler.GetPetStatusWindow());

    host.log.clear();
    EXPECT_TRUE(Offer(handler, "mousetipclose"));
    EXPECT_TRUE(Offer(handler, "CloseShortcut"));
    EXPECT_TRUE(Offer(handler, "mouseleave"));
    ASSERT_TRUE(SetCursorPos(140, 130));
    EXPECT_TRUE(Offer(handler, "mousetipopen"));
    const std::string hide = "PetStatus.ShowTip " + std::to_string(SW_HIDE);
    EXPECT_EQ((Log{hide, hide, "PetStatus.ArmHideTimer", "BesideTray Felbix",
                   "PetStatus.ShowTip " + std::to_string(SW_SHOW)}),
              host.log)
        << "a new spot shows the same panel again";

    host.log.clear();
    handler.CloseAll();
    EXPECT_FALSE(IsWindow(host.petStatusWindows[0]));
    EXPECT_EQ(nullptr, handler.GetPetStatusWindow());
    EXPECT_EQ((Log{"delete PetStatus"}), host.log);
    EXPECT_TRUE(Offer(handler, "mouseleave"));
    EXPECT_EQ((Log{"delete PetStatus"}), host.log);
}

TEST_F(PetStatusPanelTest, NeedsTheOwnPetAndParameterOne)
{
    EXPECT_TRUE(Offer(handler, "mousetipopen", 2));
    host.ownAvatar = false;
    EXPECT_TRUE(Offer(handler, "mousetipopen"));
    EXPECT_TRUE(host.log.empty());
    // Refused openings leave the spot free: the first real one opens the panel.
    host.ownAvatar = true;
    EXPECT_TRUE(Offer(handler, "mousetipopen"));
    EXPECT_EQ("PetStatus.ShowTip " + std::to_string(SW_SHOW), host.log.back());
}

TEST_F(PetStatusPanelTest, AClosedWindowIsMadeAgainOnTheSamePanel)
{
    EXPECT_TRUE(Offer(handler, "mousetipopen"));
    ASSERT_EQ(1u, host.petStatusWindows.size());
    DestroyWindow(host.petStatusWindows[0]);
    host.log.clear();
    ASSERT_TRUE(SetCursorPos(150, 160));
    EXPECT_TRUE(Offer(handler, "mousetipclose"));
    EXPECT_TRUE(Offer(handler, "mousetipopen"));
    EXPECT_EQ((Log{"PetStatus.Create", "BesideTray Felbix", "PetStatus.ShowTip " + std::to_string(SW_SHOW)}),
              host.log);
    ASSERT_EQ(2u, host.petStatusWindows.size());
    EXPECT_EQ(host.petStatusWindows[1], handler.GetPetStatusWindow());
}

}  // namespace
