// The protocol, dialog and channel command handlers against recording fakes of the neighbours: command word and
// parameters in, the effect in the fakes' log and the handled answer out.
#include "net/ProtocolDispatcher.h"

#include <memory>
#include <string>
#include <vector>

#include "app/CmdHandleChannel.h"
#include "app/CmdHandleDialog.h"
#include "app/CmdHandleProtocol.h"
#include "app/CmdHandleUI.h"
#include "app/ScriptEvtHandle.h"
#include "app/chann_mgr_t.h"
#include "app/UserIdFromJid.h"
#include "app/tests/ShellFakes.h"
#include "foundation/core/CmdDispatcher.h"
#include "foundation/core/CmdObject.h"
#include "foundation/script/ScriptVal.h"
#include "testing/LogCapture.h"
#include "testing/gtest.h"

namespace {

using Log = std::vector<std::string>;

// One command and what it must cause. The effect is the complete log, so an empty one means that
// no window opens.
struct Case {
    const char* word;
    int32_t type;
    bool handled;
    Log effect;
};

// Offers a command straight to any handler and returns its answer. A user id of 0 means none and
// leaves slot 10 unset, which is how the tests below ask about a buddy without naming one.
bool Offer(CmdDispatcher::CmdHandle& handler, const char* word, int32_t type, int32_t userId = 0)
{
    CmdObject cmd(word, type);
    if (userId != 0)
        cmd.SetLong(10, userId);
    return handler.OnCmd(&cmd);
}

// The answer hangs on the type and not on the word: an unknown word of type 2 is handled with no
// effect, while login of type 1 or 8 is left to others. The row in capitals shows that case makes
// no difference.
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
        // New for each row, so the log holds the lines of this command alone.
        ShellFakes fakes;
        CmdHandleProtocol handler;
        EXPECT_EQ(c.handled, Offer(handler, c.word, c.type)) << c.word << " " << c.type;
        EXPECT_EQ(c.effect, fakes.log.lines) << c.word << " " << c.type;
    }
}

// Logging out is handled in every row, but the visit is left only when both conditions hold. The
// last row has a fight in progress without a login and must stay silent.
TEST(CmdHandleProtocolTest, LogoutLeavesAVisitOnlyWhileLoggedInAndVisiting)
{
    struct {
        bool loggedIn;
        const char* state;
        bool leaves;
    } cases[] = {
        {true, "st_dropining", true},
        {true, "st_pking", true},
        {true, "st_idle", false},
        {false, "st_pking", false},
    };
    for (const auto& c : cases) {
        ShellFakes fakes;
        fakes.im.loggedIn = c.loggedIn;
        fakes.im.visitState = c.state;
        CmdHandleProtocol handler;
        EXPECT_TRUE(Offer(handler, "logout", 2));
        // Both branches are spelled as Log so that they have one type, and the comparison is with
        // the whole log.
        EXPECT_EQ(c.leaves ? Log{"FireVisitEvent dropin.leave"} : Log{}, fakes.log.lines) << c.state;
    }
}

// Notify answers whether a word is available without running it. An empty word is refused even
// with the right type.
TEST(CmdHandleProtocolTest, NotifyAnswersTypeTwoAndSkillsOnlyWithOwnPet)
{
    ShellFakes fakes;
    CmdHandleProtocol handler;
    EXPECT_TRUE(handler.Notify("login", 2));
    EXPECT_FALSE(handler.Notify("", 2));
    EXPECT_FALSE(handler.Notify("login", 1));
    EXPECT_FALSE(handler.Notify("myJiNeng", 2));
    // Changed on the same handler, which shows that the pet is looked up at each call and not
    // remembered.
    fakes.world.ownAvatar = true;
    EXPECT_TRUE(handler.Notify("myJiNeng", 2));
}

// Offers words that other handlers know, with types 2 and 4, and expects a refusal with an empty
// log.
TEST(CmdHandleChannelTest, HandlesNothing)
{
    ShellFakes fakes;
    CmdHandleChannel handler;
    EXPECT_FALSE(Offer(handler, "login", 2));
    EXPECT_FALSE(Offer(handler, "dropin", 4));
    EXPECT_FALSE(handler.Notify("dropin", 4));
    EXPECT_TRUE(fakes.log.lines.empty());
}

// Words a handler acts on while answering false, so that the dispatcher goes on: after their
// effect the dispatcher logs them as unhandled, as it does a word nobody knows.
TEST(AnsweredFalseTest, WordsActedOnButAnsweredFalseAreLoggedAsUnhandled)
{
    ShellFakes fakes;
    fakes.world.ownAvatar = true;
    CmdHandleUI ui;
    CmdHandleDialog dialog;
    CmdHandleChannel channel;
    CmdDispatcher commands;
    // With these three in the list, the unhandled line appears only if each of them answers false,
    // so it also proves that none stopped the search.
    commands.AddHandler(&channel);
    commands.AddHandler(&ui);
    commands.AddHandler(&dialog);
    struct Case {
        const char* word;
        int32_t type;
        // The beginning of the first log line the word must cause. Where it is null, just the
        // answer and the unhandled line are checked.
        const char* effect;
    } cases[] = {
        {"changeprofile", 1, "Kept CHtmlsetting"},
        {"search", 1, "Kept CHtmlSearch"},
        {"shot", 1, "Kept CHtmlShot shot"},
        {"nosuchword", 1, nullptr},
        {"petcentre", 8, nullptr},
        {"buddyconn", 4, nullptr},
    };
    for (const Case& c : cases) {
        fakes.log.lines.clear();
        // Made anew for each word, so that Take returns the text of this dispatch alone.
        LogCapture capturedLog;
        EXPECT_FALSE(commands.OnCmd(new CmdObject(c.word, c.type))) << c.word;
        // For petcentre the expected text ends in petcentre, 8 and a line break. The comparison is
        // exact, so a second logged line would fail it.
        EXPECT_EQ(capturedLog.Take(), "[CPP] CmdDispatcher::OnCmd unhandled CMD : " + std::string(c.word) + ", " +
                                          std::to_string(c.type) + "\n")
            << c.word;
        if (c.effect != nullptr) {
            // Must come before lines[0] is read, which is undefined on an empty list, so it stops
            // the test instead of going on.
            ASSERT_FALSE(fakes.log.lines.empty()) << c.word;
            // A search backwards from position 0 can match only at the start, so this asks whether
            // the line begins with the effect and ignores what follows.
            EXPECT_EQ(fakes.log.lines[0].rfind(c.effect, 0), 0u) << c.word << ": " << fakes.log.lines[0];
        }
    }
    // The handlers are locals registered by address, and this runs while they still exist.
    commands.Clear();
}

// Checks both sides of the limit: 99 is refused and 100 passes. An event that carries no evtprio
// is refused as well.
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

// Gives each test an own address and a partner. The partner's address is set even though no visit
// is on, so a test has to set the visit state itself when it needs one.
class CmdHandleDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fakes.im.ownAddress = "me@pets.example";
        fakes.im.partnerAddress = "pal@pets.example";
    }

    ShellFakes fakes;
    CmdHandleDialog handler;
};

// The page hall is in the pet centre's list and still gets the notice, which shows that the
// notices are looked up first; shop has no notice and goes on to the pet centre. A word found in
// neither place is not handled, nor is hall with the wrong type.
TEST_F(CmdHandleDialogTest, NoticesComeBeforeThePetCentre)
{
    fakes.windows.petCentrePages = {"hall", "shop"};
    EXPECT_TRUE(Offer(handler, "hall", 8));
    EXPECT_TRUE(Offer(handler, "Auction", 8));
    EXPECT_TRUE(Offer(handler, "mywallet", 8));
    EXPECT_TRUE(Offer(handler, "shop", 8));
    EXPECT_FALSE(Offer(handler, "unknown", 8));
    EXPECT_FALSE(Offer(handler, "hall", 2));
    EXPECT_EQ((Log{"Notice 亲爱的市民们：由于市长外出公干，市政大厅暂停办公，请留好您手中的彩虹碎片。",
                   "Notice 公告：施工中，暂时不营业。", "Notice 抱歉！本功能暂不开放。", "PetCentre shop"}),
              fakes.log.lines);
}

// One pet info window exists at a time: asking again destroys the old one and makes another, even
// for the same pet. The fake keeps every handle it gave out, so the old ones can still be checked.
TEST_F(CmdHandleDialogTest, PetInfoWindowIsReplacedAndClosedByCloseAll)
{
    EXPECT_TRUE(Offer(handler, "viewstatus", 8));
    EXPECT_TRUE(Offer(handler, "viewstatus", 8));
    ASSERT_EQ(2u, fakes.windows.petInfoWindows.size());
    EXPECT_FALSE(fakes.log.IsWindow(fakes.windows.petInfoWindows[0]));
    EXPECT_TRUE(fakes.log.IsWindow(fakes.windows.petInfoWindows[1]));
    EXPECT_EQ(fakes.windows.petInfoWindows[1], handler.GetPetInfoWindow());
    EXPECT_EQ("PetInfo " + std::to_string(UserIdFromJid("me@pets.example")), fakes.log.lines.back());

    EXPECT_TRUE(Offer(handler, "viewstatus2", 8));
    // The expected id is that of the bare name, so the server part of the partner's address has no
    // influence on it.
    EXPECT_EQ("PetInfo " + std::to_string(UserIdFromJid("pal")), fakes.log.lines.back());

    handler.CloseAll();
    // The third window, made by viewstatus2 in place of the second.
    EXPECT_FALSE(fakes.log.IsWindow(fakes.windows.petInfoWindows[2]));
    EXPECT_EQ(nullptr, handler.GetPetInfoWindow());
    EXPECT_EQ("ClosePetCentre", fakes.log.lines.back());
}

// Viewing needs a buddy who is online: no id, the offline 7 and the unknown 9 are each handled
// without a window. Deleting needs a roster entry but no presence, so it works for 7 and does
// nothing for 9.
TEST_F(CmdHandleDialogTest, BuddyStatusAndDeleteNeedARosterBuddy)
{
    fakes.im.roster[7] = MakeRecord("seven@pets.example", 0);
    fakes.im.roster[8] = MakeRecord("eight@pets.example", 1);
    EXPECT_TRUE(Offer(handler, "viewbuddystatus", 8));
    EXPECT_TRUE(Offer(handler, "viewbuddystatus", 8, 7));
    EXPECT_TRUE(Offer(handler, "viewbuddystatus", 8, 9));
    EXPECT_TRUE(fakes.log.lines.empty());
    EXPECT_TRUE(Offer(handler, "viewbuddystatus", 8, 8));
    EXPECT_EQ((Log{"PetInfo 8"}), fakes.log.lines);

    fakes.log.lines.clear();
    EXPECT_TRUE(Offer(handler, "delfriend", 8, 9));
    EXPECT_TRUE(Offer(handler, "delfriend", 8, 7));
    EXPECT_EQ((Log{"DeleteBuddy seven@pets.example"}), fakes.log.lines);
    handler.CloseAll();
}

// Adds one condition at a time: the right pet without a visit, then a visit with another pet
// shown, then both together. The request is made only in the last step.
TEST_F(CmdHandleDialogTest, AddFriendOnlyDuringAVisitWithThePartnersPetShown)
{
    const int partnerId = UserIdFromJid(fakes.im.partnerAddress);
    fakes.world.petInRow2 = partnerId;
    EXPECT_TRUE(Offer(handler, "addfriend", 8));
    EXPECT_TRUE(fakes.log.lines.empty());

    fakes.im.visitState = "st_dropining";
    // One off the partner's id stands for a pet that belongs to somebody else.
    fakes.world.petInRow2 = partnerId + 1;
    EXPECT_TRUE(Offer(handler, "addfriend", 8));
    EXPECT_TRUE(fakes.log.lines.empty());

    fakes.world.petInRow2 = partnerId;
    EXPECT_TRUE(Offer(handler, "addfriend", 8));
    EXPECT_EQ((Log{"RequestAddBuddy pal@pets.example"}), fakes.log.lines);
}

// Goes through three rosters: a namesake on another server, a full list, and the partner already
// in it. The visit state here is a fight, which counts as a visit for this word too.
TEST_F(CmdHandleDialogTest, AddFriendComparesTheFullAddressAndKeepsTheLimit)
{
    fakes.im.visitState = "st_pking";
    fakes.world.petInRow2 = UserIdFromJid(fakes.im.partnerAddress);
    // A buddy whose local part is the same but on another server is somebody else.
    fakes.im.roster[UserIdFromJid("pal")] = MakeRecord("pal@elsewhere.example", 1);
    // One buddy against a limit of 5 leaves room, so the request goes out.
    fakes.im.buddyLimit = 5;
    EXPECT_TRUE(Offer(handler, "addfriend", 8));
    EXPECT_EQ((Log{"RequestAddBuddy pal@pets.example"}), fakes.log.lines);

    // A full list: the pet says the tip with the limit.
    fakes.log.lines.clear();
    // One buddy against a limit of 1 is already full. The limit replaces the %d of the tip, which
    // gives the 1 in the expected message.
    fakes.im.buddyLimit = 1;
    fakes.desktop.tips["IDS_TIP_ADDBUDDYFAILED"] = "好友已满 %d 个";
    EXPECT_TRUE(Offer(handler, "addfriend", 8));
    EXPECT_EQ((Log{"PetMessage 好友已满 1 个"}), fakes.log.lines);

    fakes.log.lines.clear();
    // Takes the place of the namesake under the same id. The list is still full, yet no tip
    // appears, so an existing buddy is noticed before the limit is checked.
    fakes.im.roster[UserIdFromJid("pal")] = MakeRecord("pal@pets.example", 1);
    EXPECT_TRUE(Offer(handler, "addfriend", 8));
    EXPECT_TRUE(fakes.log.lines.empty());
}

// The two words act through other parts of the program, so one log line each is the whole effect.
// Notify offers viewstatus only with an own pet and type 8.
TEST_F(CmdHandleDialogTest, OtherWordsAndNotify)
{
    EXPECT_TRUE(Offer(handler, "chgcolor", 8));
    EXPECT_TRUE(Offer(handler, "relogin", 8));
    EXPECT_EQ((Log{"OpenChangeColor", "SwitchToPlaceholderUser"}), fakes.log.lines);
    EXPECT_FALSE(handler.Notify("viewstatus", 8));
    fakes.world.ownAvatar = true;
    EXPECT_TRUE(handler.Notify("viewstatus", 8));
    EXPECT_FALSE(handler.Notify("viewstatus", 1));
}

}  // namespace

namespace {

// Surrounds the handler with a working dispatcher, because some of its words don't act themselves
// but dispatch a further command. Such a command ends in the Taker and can be read in the same log
// as the fakes' lines.
class CmdHandleUITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The running framework's dispatcher: its script events and channel manager first.
        fakes.desktop.dispatcher = [this] { return &commands; };
        // The fake desktop reports a running framework along with the dispatcher above, so the
        // handler meets the state of a started program.
        fakes.desktop.running = [] { return true; };
        commands.AddHandler(&events);
        commands.AddHandler(&channels);
        // Added last because it answers true to every command and would keep any handler after it
        // from being asked.
        commands.AddHandler(&taker);
    }

    // Records the dialog commands the shortcuts dispatch.
    class Taker : public CmdDispatcher::CmdHandle {
    public:
        explicit Taker(ShellLog& log) : log_(log) {}
        bool OnCmd(CmdObject* cmd) override
        {
            // Writes the name and type, so a shop page dispatched for groceries reads cmd grocery
            // 8.
            log_.Record("cmd " + cmd->GetName() + " " + std::to_string(cmd->GetType()));
            return true;
        }
        // Never claims a word as available, so it takes no part in answers to Notify.
        bool Notify(const char*, int) override { return false; }

    private:
        ShellLog& log_;
    };

    // Must stay above the Taker, which is built with a reference to the log in here.
    ShellFakes fakes;
    CmdDispatcher commands;
    ScriptEvtHandle events;
    chann_mgr_t channels;
    Taker taker{fakes.log};
    CmdHandleUI handler;
};

// Runs each word twice, with the sub-type it asks about owned and then without it. Owned, the word
// dispatches a type 8 command that the Taker logs; not owned, it opens the panel with its item
// type.
TEST_F(CmdHandleUITest, ShopShortcutsOpenTheShopOrTheQuickPanel)
{
    // Each word asks about a sub-type of daily goods (0 food, 1 cleaning) and has the panel offer
    // an item type.
    struct Case {
        const char* word;
        int ownedSubType;
        const char* shopPage;
        const char* panel;
    } cases[] = {
        {"lite_grocery", 0, "cmd grocery 8", "LitePanel 1"},
        {"lite_toggery", 1, "cmd toggery 8", "LitePanel 3"},
        {"lite_hospital", 0, "cmd hospital 8", "LitePanel 6"},
    };
    for (const Case& c : cases) {
        fakes.world.ownedSubTypes = {c.ownedSubType};
        fakes.log.lines.clear();
        EXPECT_TRUE(Offer(handler, c.word, 1));
        EXPECT_EQ((Log{c.shopPage}), fakes.log.lines) << c.word;

        // Owning another kind does not count.
        fakes.world.ownedSubTypes = {c.ownedSubType == 0 ? 1 : 0, 2, 3};
        fakes.log.lines.clear();
        EXPECT_TRUE(Offer(handler, c.word, 1));
        EXPECT_EQ((Log{c.panel}), fakes.log.lines) << c.word;
        // An open panel keeps its type and ignores the next word, so it has to be closed before
        // the following row.
        handler.CloseAll();
    }

    // With nothing owned both words would open the panel. The first, in capitals, opens it with
    // type 3, and the second leaves no line at all.
    fakes.world.ownedSubTypes.clear();
    fakes.log.lines.clear();
    EXPECT_TRUE(Offer(handler, "LITE_TOGGERY", 1));
    EXPECT_TRUE(Offer(handler, "lite_grocery", 1));
    EXPECT_EQ((Log{"LitePanel 3"}), fakes.log.lines) << "an open panel keeps its shop type";
    EXPECT_EQ(SW_SHOWNORMAL, fakes.log.windows[handler.GetLitePanel()]);

    handler.CloseAll();
    EXPECT_EQ(nullptr, handler.GetLitePanel());
}

// Asking for the settings again destroys the first window and keeps the second. These words answer
// false after acting, whereas buddylist answers true even when it does nothing.
TEST_F(CmdHandleUITest, KeptWindowsAreReopenedAndClosedByCloseAll)
{
    EXPECT_FALSE(Offer(handler, "changeprofile", 1)) << "the dispatcher goes on and logs it";
    EXPECT_FALSE(Offer(handler, "changeprofile", 1));
    ASSERT_EQ(2u, fakes.windows.keptWindows.size());
    EXPECT_FALSE(fakes.log.IsWindow(fakes.windows.keptWindows[0]));
    EXPECT_EQ(fakes.windows.keptWindows[1], handler.GetSettingsWindow());

    EXPECT_FALSE(Offer(handler, "shotani", 1));
    EXPECT_TRUE(Offer(handler, "buddylist", 1));
    EXPECT_EQ((Log{"Kept CHtmlsetting", "Kept CHtmlsetting", "Kept CHtmlShot shotani"}), fakes.log.lines)
        << "no buddy list without own pet and login";
    // The list needs both the own pet and the login; before these two lines the same word left no
    // trace.
    fakes.world.ownAvatar = true;
    fakes.im.loggedIn = true;
    EXPECT_TRUE(Offer(handler, "buddylist", 1));
    EXPECT_EQ("BuddyList", fakes.log.lines.back()) << "the IM side makes the buddy list";

    handler.CloseAll();
    // Goes over the replaced window as well as those still open, so nothing the handler ever made
    // may remain.
    for (HWND window : fakes.windows.keptWindows)
        EXPECT_FALSE(fakes.log.IsWindow(window));
}

// Five words are handled, but just two leave something to see: playwithme posts a single event and
// dropinleft leaves the visit, for which the state was set to a fight. The same travel with type 2
// is refused.
TEST_F(CmdHandleUITest, SimpleWords)
{
    fakes.world.events["playwithme"] = {"playwithme", 1, 0};
    // Without a visit or fight in progress there would be nothing for dropinleft to leave.
    fakes.im.visitState = "st_pking";
    EXPECT_TRUE(Offer(handler, "travel", 1));
    EXPECT_TRUE(Offer(handler, "openshortcut", 1));
    EXPECT_TRUE(Offer(handler, "viewresources", 1));
    EXPECT_TRUE(Offer(handler, "playwithme", 1));
    EXPECT_TRUE(Offer(handler, "dropinleft", 1));
    EXPECT_FALSE(Offer(handler, "travel", 2));
    EXPECT_EQ(1u, fakes.behavior.posted.size());
    EXPECT_EQ((Log{"FireVisitEvent dropin.leave"}), fakes.log.lines);
    EXPECT_FALSE(handler.Notify("viewstatus", 1));
    EXPECT_TRUE(handler.Notify("about", 1));
    EXPECT_FALSE(handler.Notify("about", 2));
}

}  // namespace

namespace {

// Shows that hideme and the hot key keep separate states. Two calls of hideme alternate between
// the two pairs of log lines and end where they began, which is the starting point of the second
// half.
TEST_F(CmdHandleUITest, HotkeyAndHideMeShowAndHideThePets)
{
    EXPECT_TRUE(Offer(handler, "hideme", 1));
    EXPECT_TRUE(Offer(handler, "hideme", 1));
    EXPECT_EQ((Log{"SetPetsVisible 3", "PostToAll 24 0", "SetPetsVisible 2", "PostToAll 24 5"}), fakes.log.lines);

    fakes.log.lines.clear();
    EXPECT_TRUE(Offer(handler, "hotkey", 1));
    // Adds nothing to the log because the hot key has already hidden the pets. The next hideme
    // takes the flag back, and the pets then return although the hot key was not pressed again.
    EXPECT_TRUE(Offer(handler, "hideme", 1));
    EXPECT_EQ((Log{"SetPetsVisible 3", "Sound 0"}), fakes.log.lines)
        << "hidden by the hot key: hideme only sets the flag";
    EXPECT_TRUE(Offer(handler, "hideme", 1));
    EXPECT_EQ((Log{"SetPetsVisible 3", "Sound 0", "SetPetsVisible 2", "PostToAll 24 5"}), fakes.log.lines);
}

// Offers three unrelated words in a row and compares the log once, so their order counts. The
// message 0x1403 appears in decimal, as PostToAll 5123 0.
TEST_F(CmdHandleUITest, AboutClearBufferAndPkEnd)
{
    EXPECT_TRUE(Offer(handler, "about", 1));
    EXPECT_TRUE(Offer(handler, "clearbuffer", 1));
    EXPECT_TRUE(Offer(handler, "pkend", 1));
    EXPECT_EQ((Log{"About shown " + std::to_string(SW_SHOWNORMAL), "ClearAllUserData",
                   "PostToAll " + std::to_string(0x1403) + " 0"}),
              fakes.log.lines);
}

}  // namespace
