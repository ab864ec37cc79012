// The window commands of the pet status panel, snapshots, visits, fights and chat against a
// recording fakes: command word and parameter in, the fakes' log, the message boxes and the
// handled answer out.
#include "net/ProtocolDispatcher.h"

#include <functional>
#include <string>
#include <vector>

#include "app/CmdHandleUI.h"
#include "app/UserIdFromJid.h"
#include "app/resource.h"
#include "app/tests/ShellFakes.h"
#include "foundation/core/CmdObject.h"
#include "testing/gtest.h"

namespace {

using Log = std::vector<std::string>;

// Marks a row without a parameter. It is the largest int32_t, so that one value can't itself be
// offered as a parameter.
constexpr int kNoParam = 0x7fffffff;

// Hands one command straight to the handler, with no dispatcher between, and returns its answer.
// Without a parameter the slot 10 is left unset rather than set to zero, so the handler meets a
// command that lacks it.
bool Offer(CmdHandleUI& handler, const char* word, int32_t param = kNoParam)
{
    CmdObject cmd(word, kCmdUI);
    if (param != kNoParam)
        cmd.SetLong(10, param);
    return handler.OnCmd(&cmd);
}

// One row of a table: a command, the state it meets and what must come of it. The log and the
// boxes are compared whole and in order, so an empty list states that nothing may happen.
struct Case {
    const char* word;
    int32_t param;
    // Prepares the fakes before the command is offered. A null entry leaves them at their
    // defaults.
    std::function<void(ShellFakes&)> setup;
    bool handled;
    Log effect;
    // Texts shown in the native message box.
    Log boxes;
};

// Runs each row on new fakes and a new handler, so that no row depends on the one before it and
// rows can be added or moved freely.
void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        ShellFakes fakes;
        // A null setup makes an empty std::function, and calling that would throw.
        if (c.setup)
            c.setup(fakes);
        // Drops boxes a setup may have caused. The log is not cleared, so a setup that logs
        // something would show up in the row's effect.
        fakes.im.messages.clear();
        CmdHandleUI handler;
        const std::string label = std::string(c.word) + " " + std::to_string(c.param);
        EXPECT_EQ(c.handled, Offer(handler, c.word, c.param)) << label;
        EXPECT_EQ(c.effect, fakes.log.lines) << label;
        EXPECT_EQ(c.boxes, fakes.im.messages) << label;
    }
}

const char kPartner[] = "pal@pets.example";
const int kSeven = 7;

// The state in which a fight may start: on a visit, with the partner's pet 77 shown and listed as
// a fighter. The refusal rows start from here and spoil one condition each.
void Visiting(ShellFakes& fakes)
{
    fakes.im.visitState = "st_dropining";
    fakes.world.petInRow2 = 77;
    fakes.world.fighters = {77};
}

// The snapshot words find a pet's row by its kind: kind 2 sits in row 3, so the second word logs
// Snapshot 3. They answer false even after taking the picture. The last error row adds 0x10000 to
// a known id and expects an empty text, which shows that the id is not cut to 16 bits.
TEST(CmdHandleUIWords, SnapshotsTestDialogAndErrorBox)
{
    const auto rows = [](ShellFakes& fakes) { fakes.world.rowOfKind = {{1, 1}, {2, 3}}; };
    const auto ownOnly = [](ShellFakes& fakes) { fakes.world.rowOfKind = {{1, 1}}; };
    const auto table = [](ShellFakes& fakes) { fakes.desktop.strings[IDS_TRAY_TIP] = "Felbix在线"; };
    RunCases({
        {"shotcb", kNoParam, rows, false, {"Snapshot 1"}, {}},
        {"ShotCB2", kNoParam, rows, false, {"Snapshot 3"}, {}},
        // No buddy pet: no row, no picture (never another row's).
        {"shotcb2", kNoParam, ownOnly, false, {}, {}},
        {"test", kNoParam, nullptr, true, {"TestDialog"}, {}},
        {"pkchoose", kNoParam, nullptr, true, {"PkBar"}, {}},
        // The text comes from the program's string table, by the id as given.
        {"error", IDS_TRAY_TIP, table, true, {}, {"Felbix在线"}},
        {"error", kNoParam, table, true, {}, {}},
        {"error", 0x10000 + IDS_TRAY_TIP, table, true, {}, {""}},
    });
}

// The first row meets every condition and expects the post to all, then the visit event, in that
// order. Each other row breaks one condition and expects the same notice, with nothing posted or
// fired.
TEST(CmdHandleUIWords, OpenPkWindowStartsTheFightOrExplainsTheRules)
{
    const std::string rules = "Notice 提示串门的时候才能PK，另外双方的等级至少是 12 级，80% 体力， 20 点情绪。";
    RunCases({
        {"openpkwindow",
         kNoParam,
         Visiting,
         true,
         {"PostToAll " + std::to_string(0x1402) + " 0", "FireVisitEvent pk"},
         {}},
        {"openpkwindow",
         kNoParam,
         [](ShellFakes& h) {
             Visiting(h);
             // Set after Visiting, which would otherwise overwrite it. A fight already under way
             // counts as a refusal.
             h.im.visitState = "st_pking";
         },
         true,
         {rules},
         {}},
        {"openpkwindow",
         kNoParam,
         [](ShellFakes& h) {
             Visiting(h);
             h.world.canPK = false;
         },
         true,
         {rules},
         {}},
        {"openpkwindow",
         kNoParam,
         [](ShellFakes& h) {
             Visiting(h);
             h.world.petInRow2 = 0;
             // Zero is listed as a fighter on purpose: the row shows that a missing pet is refused
             // for its id 0 and not just for being absent from the list.
             h.world.fighters = {0};
         },
         true,
         {rules},
         {}},
        {"openpkwindow",
         kNoParam,
         [](ShellFakes& h) {
             Visiting(h);
             // Here the pet 77 is still shown but is no fighter, the reverse of the row before.
             h.world.fighters.clear();
         },
         true,
         {rules},
         {}},
    });
}

// With a partner the request opens a prompt that names the address. With no partner nothing
// happens, yet the word still counts as handled.
TEST(CmdHandleUIWords, PkRequestPromptsOrRefuses)
{
    const auto partner = [](ShellFakes& fakes) { fakes.im.partnerAddress = kPartner; };
    RunCases({
        {"pkreq", kNoParam, partner, true, {std::string("PkRequest ") + kPartner}, {}},
        // A pet that may not fight refuses at once and opens no prompt.
        {"pkreq",
         kNoParam,
         [&](ShellFakes& h) {
             partner(h);
             h.world.canPK = false;
         },
         true,
         {"Respond no"},
         {}},
        {"pkreq", kNoParam, nullptr, true, {}, {}},
    });
}

// With an id, the word chat looks for a roster buddy or the partner of that id. The words
// openchatwindow and Chat2 need no id and take the partner, so a roster alone gives them nothing
// to open.
TEST(CmdHandleUIWords, ChatOpensTheDialogOfABuddyOrThePartner)
{
    // Worked out by the same function as the application's ids, so the expected lines don't depend
    // on how an address maps to a number.
    const int pal = UserIdFromJid(kPartner);
    const std::string opensSeven = "OpenDialog " + std::to_string(kSeven) + " kind 0 unread 1";
    const std::string opensPal = "OpenDialog " + std::to_string(pal) + " kind 0 unread 1";
    const auto roster = [](ShellFakes& fakes) {
        fakes.im.roster[kSeven] = MakeRecord("seven@pets.example", 1, "小七");
        // The second argument is the presence: 0 makes this buddy offline, so chat shows a box
        // with the name instead of opening a dialog.
        fakes.im.roster[8] = MakeRecord("eight@pets.example", 0, "小八");
    };
    const auto partner = [](ShellFakes& fakes) { fakes.im.partnerAddress = kPartner; };
    const auto offlinePartner = [&](ShellFakes& fakes) {
        partner(fakes);
        // The partner has no roster record here, so the box names it by the part of the address
        // before the at sign.
        fakes.im.partnerPresence = 0;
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

// Each row reaches a different refusal. The low level comes first: its setup is also in a fight
// and one row asks for the unknown id 404, yet the level notice is the one shown.
TEST(CmdHandleUIWords, DropInChecksLevelStateAndBuddy)
{
    const auto roster = [](ShellFakes& fakes) {
        fakes.im.roster[kSeven] = MakeRecord("seven@pets.example", 1, "小七");
        // Presence 2 is a buddy who is there but busy, unlike the 1 of the others.
        fakes.im.roster[8] = MakeRecord("eight@pets.example", 2, "小八");
        // The empty last argument leads to the notice about an unknown client version, which then
        // names the buddy by the local part of the address.
        fakes.im.roster[9] = MakeRecord("nine@pets.example", 1, "");
        fakes.im.roster[10] = MakeRecord("<b>ten</b>&@pets.example", 1, "");
    };
    const auto low = [&](ShellFakes& fakes) {
        roster(fakes);
        // One below the minimum is the highest level still refused; the setup after this one takes
        // the minimum itself, which is enough. Rows that use the roster alone rely on the fakes'
        // default level.
        fakes.im.level = fakes.client.minTravelLevel - 1;
        fakes.im.visitState = "st_pking";
    };
    const auto atMinimum = [&](ShellFakes& fakes) {
        roster(fakes);
        fakes.im.level = fakes.client.minTravelLevel;
    };
    RunCases({
        // Below the level nothing else is looked at.
        {"dropin", kSeven, low, true, {"Notice 提示级别不够"}, {}},
        {"dropin", 404, low, true, {"Notice 提示级别不够"}, {}},
        {"dropin", kSeven, atMinimum, true, {"SetPartner seven@pets.example", "FireVisitEvent dropin"}, {}},
        {"dropin",
         kSeven,
         [&](ShellFakes& h) {
             roster(h);
             h.im.visitState = "st_dropining";
         },
         true,
         {"Notice 提示空闲状态才能串门"},
         {}},
        {"dropin", 404, roster, true, {"Notice 提示找不到该玩家"}, {}},
        {"dropin", kNoParam, roster, true, {"Notice 提示找不到该玩家"}, {}},
        {"dropin", 9, roster, true, {"Notice 提示无法识别 nine 所使用的客户端版本"}, {}},
        // The buddy's name is shown as text, never read as markup.
        {"dropin", 10, roster, true, {"Notice 提示无法识别 &lt;b&gt;ten&lt;/b&gt;&amp; 所使用的客户端版本"}, {}},
        {"dropin", 8, roster, true, {"Notice 提示对方正在忙碌"}, {}},
    });
}

// Keeps one handler for a whole test, unlike the tables above, because the panel and the last
// cursor spot live on from one command to the next.
class PetStatusPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fakes.world.ownAvatar = true;
        fakes.desktop.cursorX = 120;
        fakes.desktop.cursorY = 130;
    }

    // Declared before the handler, so the fakes are there when it is built and outlast it when it
    // is destroyed.
    ShellFakes fakes;
    CmdHandleUI handler;
};

// Follows one panel through its life: made on the first opening, hidden and shown again without
// being remade, and deleted by CloseAll. The log is cleared between the stages, so each comparison
// covers its own stage.
TEST_F(PetStatusPanelTest, OpensOncePerCursorSpotAndIsClosedByCloseAll)
{
    // Nothing to hide or time while there is no panel.
    EXPECT_TRUE(Offer(handler, "mousetipclose"));
    EXPECT_TRUE(Offer(handler, "mouseleave"));
    EXPECT_TRUE(fakes.log.lines.empty());

    EXPECT_TRUE(Offer(handler, "mousetipopen"));
    // The parameter 1 opens the panel just as a missing one does; this call adds nothing to the
    // log because the cursor has not moved.
    EXPECT_TRUE(Offer(handler, "mousetipopen", 1));
    EXPECT_EQ(
        (Log{"new PetStatus", "PetStatus.Create", "BesideTray Felbix", "PetStatus.ShowTip " + std::to_string(SW_SHOW)}),
        fakes.log.lines)
        << "the same cursor spot opens it once";
    ASSERT_EQ(1u, fakes.ui.petStatusWindows.size());
    EXPECT_EQ(fakes.ui.petStatusWindows[0], handler.GetPetStatusWindow());

    fakes.log.lines.clear();
    EXPECT_TRUE(Offer(handler, "mousetipclose"));
    EXPECT_TRUE(Offer(handler, "CloseShortcut"));
    EXPECT_TRUE(Offer(handler, "mouseleave"));
    // Only x changes, from 120 to 140, and that is enough to make a new spot.
    fakes.desktop.cursorX = 140;
    fakes.desktop.cursorY = 130;
    EXPECT_TRUE(Offer(handler, "mousetipopen"));
    // Expected twice, once for mousetipclose and once for CloseShortcut. The word mouseleave
    // doesn't hide the panel but arms its timer.
    const std::string hide = "PetStatus.ShowTip " + std::to_string(SW_HIDE);
    EXPECT_EQ((Log{hide, hide, "PetStatus.ArmHideTimer", "BesideTray Felbix",
                   "PetStatus.ShowTip " + std::to_string(SW_SHOW)}),
              fakes.log.lines)
        << "a new spot shows the same panel again";

    fakes.log.lines.clear();
    handler.CloseAll();
    EXPECT_FALSE(fakes.log.IsWindow(fakes.ui.petStatusWindows[0]));
    EXPECT_EQ(nullptr, handler.GetPetStatusWindow());
    EXPECT_EQ((Log{"delete PetStatus"}), fakes.log.lines);
    // The panel is gone, so this must leave the log at its single line.
    EXPECT_TRUE(Offer(handler, "mouseleave"));
    EXPECT_EQ((Log{"delete PetStatus"}), fakes.log.lines);
}

// Tries the two refusals one after the other: a parameter other than 1, then no own pet. Both
// count as handled though nothing opens.
TEST_F(PetStatusPanelTest, NeedsTheOwnPetAndParameterOne)
{
    EXPECT_TRUE(Offer(handler, "mousetipopen", 2));
    fakes.world.ownAvatar = false;
    EXPECT_TRUE(Offer(handler, "mousetipopen"));
    EXPECT_TRUE(fakes.log.lines.empty());
    // Refused openings leave the spot free: the first real one opens the panel.
    fakes.world.ownAvatar = true;
    EXPECT_TRUE(Offer(handler, "mousetipopen"));
    EXPECT_EQ("PetStatus.ShowTip " + std::to_string(SW_SHOW), fakes.log.lines.back());
}

// The handler keeps its panel object when the window alone is destroyed. The next opening
// therefore logs a Create but no new PetStatus.
TEST_F(PetStatusPanelTest, AClosedWindowIsMadeAgainOnTheSamePanel)
{
    EXPECT_TRUE(Offer(handler, "mousetipopen"));
    ASSERT_EQ(1u, fakes.ui.petStatusWindows.size());
    // Destroys the window without telling the handler, as if it had been closed from elsewhere.
    fakes.log.DestroyWindow(fakes.ui.petStatusWindows[0]);
    fakes.log.lines.clear();
    // A new spot is needed, since a second opening at the old one would be ignored.
    fakes.desktop.cursorX = 150;
    fakes.desktop.cursorY = 160;
    // Leaves no line in the log: there is no window to hide.
    EXPECT_TRUE(Offer(handler, "mousetipclose"));
    EXPECT_TRUE(Offer(handler, "mousetipopen"));
    EXPECT_EQ((Log{"PetStatus.Create", "BesideTray Felbix", "PetStatus.ShowTip " + std::to_string(SW_SHOW)}),
              fakes.log.lines);
    ASSERT_EQ(2u, fakes.ui.petStatusWindows.size());
    EXPECT_EQ(fakes.ui.petStatusWindows[1], handler.GetPetStatusWindow());
}

}  // namespace
