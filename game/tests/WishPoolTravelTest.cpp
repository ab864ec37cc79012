// The wish pool and the travel form over the packed sample pages, against the loopback world's
// accounts "wisher1" to "wisher4" (pets 781 to 784, five attributes raised above the 80 a reset
// brings back; "wisher2" has too little gold for a reset). The own pet's record is filled from
// the client's selected role, as the program fills it; the wish pool's close runs on a clock the
// test moves. The windows show without the activation.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/core/ProgramMessages.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "game/centre/CHtmWishPool.h"
#include "game/centre/CHtmlTravel.h"
#include "game/kit/WindowTimers.h"
#include "game/tests/GameShellFake.h"
#include "game/tests/GameTestHelpers.h"
#include "im/im_manager_t.h"
#include "im/tests/AcceptingHub.h"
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
#include "ui/OpenWindowSet.h"
#include "ui/PageBehaviors.h"
#include "ui/PageHelpers.h"
#include "ui/tests/HtmlWindowFixture.h"

namespace game_test {
namespace {

namespace dom = htmlayout::dom;

// Window timers on a clock the test moves: a timer fires (WM_TIMER, sent) when the clock passes
// its time, and again every period until it is killed.
class TestClock : public WindowTimers {
public:
    // One armed timer. "due" is an absolute time on the test's clock, while "elapse" is the period
    // added to it at each firing.
    struct Armed {
        HWND window;
        UINT_PTR id;
        UINT elapse;
        uint64_t due;
    };
    // Arming a window and id that are already armed replaces the old entry, as SetTimer does for a
    // window's timer, so Find meets at most one entry for the pair. The first firing is due
    // elapseMs after the clock's current time.
    void Set(HWND window, UINT_PTR id, UINT elapseMs) override
    {
        Kill(window, id);
        armed.push_back({window, id, elapseMs, now + elapseMs});
    }
    void Kill(HWND window, UINT_PTR id) override
    {
        // Walks from the end so that an erase shifts only entries already looked at.
        for (size_t i = armed.size(); i-- > 0;)
            if (armed[i].window == window && armed[i].id == id)
                armed.erase(armed.begin() + static_cast<long>(i));
    }
    // The pointer leads into the vector, so a later Set or Kill may leave it dangling; read it
    // before the clock moves.
    const Armed* Find(HWND window, UINT_PTR id) const
    {
        for (const Armed& a : armed)
            if (a.window == window && a.id == id)
                return &a;
        return nullptr;
    }
    // Moves the clock in one jump and sends each due entry one WM_TIMER. The message is sent, not
    // posted, so the window's handler has run by the time this returns.
    void Advance(uint64_t ms)
    {
        now += ms;
        for (size_t i = 0; i < armed.size(); ++i) {
            if (armed[i].due > now)
                continue;
            // Works on a copy because the handler may call Set or Kill, which move or erase the
            // entries while the message is being sent.
            const Armed fired = armed[i];
            // The next due time is written before the message goes out; afterwards the entry at
            // this index may be gone or be another timer's.
            armed[i].due += fired.elapse;
            // A window may be destroyed while its timer is still armed; its entry then stays in
            // the list but nothing is sent.
            if (IsWindow(fired.window))
                SendMessageA(fired.window, WM_TIMER, fired.id, 0);
        }
    }
    uint64_t now = 0;
    std::vector<Armed> armed;
};

// The own pet's record as the program fills it: from the client's selected role.
GameShellFake* gShell = nullptr;
class OwnRecordFromRole : public AcceptingHub {
public:
    BuddyAnswer OnBuddyRequest(const std::string&) override { return BuddyAnswer::Later; }
    void FillOwnRecord(PetInfo& own) override
    {
        // Without a shell or a selected role the record is left as it was, so the role must be
        // selected before the record is published.
        const RoleRecord* role = gShell ? gShell->client->selectedRole : nullptr;
        if (!role)
            return;
        // The indexes match one to one: the role's value 6 becomes attribute 6, which the wish
        // pool shows as strength.
        for (int i = 0; i < 12; ++i)
            own.attributes[i] = role->values[i];
    }
};

// The page is a window of its own inside the form. Clicks and element lookups need this handle,
// while closing and the close timer go by the form's handle. Null as long as the form has no page.
HWND PageOf(const CHtmWishPool& pool)
{
    return pool.GetPageWindow() ? pool.GetPageWindow()->m_hWnd : nullptr;
}
HWND PageOf(const CHtmlTravel& travel)
{
    return travel.GetPageWindow() ? travel.GetPageWindow()->m_hWnd : nullptr;
}

// Looks the element up at each call, so the text is the page's current one even after the form was
// closed and opened again.
std::string Text(HWND page, const char* id)
{
    return TextOf(FirstById(page, id));
}

bool Disabled(HELEMENT e)
{
    // A null element counts as not disabled.
    return e && dom::element(e).get_state(STATE_DISABLED);
}

// A press and release of the left button at the middle of the element, as a user clicks it.
void Click(HWND page, HELEMENT e)
{
    // The move goes first so that the page has the element under the pointer when the press comes.
    // The messages are sent, so what the click does directly is done on return; only posted
    // messages and the server's answers need a wait.
    const POINT at = ui_test::ElementMiddle(e);
    SendMessageA(page, WM_MOUSEMOVE, 0, ui_test::At(at.x, at.y));
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, ui_test::At(at.x, at.y));
    SendMessageA(page, WM_LBUTTONUP, 0, ui_test::At(at.x, at.y));
}

// What the screen shows of the window, saved for people to look at.
void Shot(HWND window, HWND page, const char* path)
{
    // Waiting messages are handled first and the page is then made to paint at once, so that the
    // picture holds its latest state.
    ui_test::Pump();
    UpdateWindow(page);
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(felbix_test::SaveScreen(ui_test::WindowRect(window), path, &pixels)) << path;
}

// A window that counts the data-changed notices it is handed.
int gNotices = 0;
LRESULT CALLBACK CountNotices(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The notice is only counted and then passed on to the default handling like other messages.
    if (message == kHtmlRefreshMessage)
        ++gNotices;
    return DefWindowProcA(window, message, wParam, lParam);
}
HWND MakeNoticeCounter()
{
    WNDCLASSA c{};
    c.lpfnWndProc = CountNotices;
    c.lpszClassName = "WishPoolNoticeCounter";
    // From the second test on, the class is already registered and this call fails. Its result is
    // not needed, since the window can be made from the class registered the first time.
    RegisterClassA(&c);
    return CreateWindowExA(0, c.lpszClassName, "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// The forms are locals of the test bodies, so they are destroyed before TearDown ends the IM
// session and the client. The members go in reverse order after that, the clock and the reply log
// first and the data folder last.
class PetCentreFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPageBehaviors();
        // Both packages must be in the data folder before the data manager starts on it. A failed
        // assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(data.CopySample(FELBIX_SAMPLE_DATA_DIR, "ui.zip"));
        ASSERT_TRUE(data.CopySample(FELBIX_SAMPLE_DATA_DIR, "config.zip"));
        data.Start();
        shell.accountPort = FixturePort("game_gameserver.ports", "world-account");
        ASSERT_NE(shell.accountPort, 0) << "the game server fixture is not running";
        shell.dispatcher = &dispatcher;
        shell.mainWindow =
            CreateWindowExA(0, "STATIC", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // Another open HTML window, as the pet centre is one: it hears the data-changed notice.
        other = MakeNoticeCounter();
        // The counter is a global shared by the tests, so each one starts it from zero.
        gNotices = 0;
        // The set is given the address of the member, so TearDown has to erase that same address
        // before the fixture goes away.
        OpenWindowSet::Instance().Insert(&other);
        // The host is named before StartIm, so that the session has its source for the own record
        // from the start.
        shell.sessionHost = &ownRecord;
        shell.StartIm();
        gShell = &shell;
    }
    void TearDown() override
    {
        // Cleared first, so that a record filled during the shutdown finds no role and stays as it
        // is. The pump then handles waiting messages while the client and the windows still exist.
        gShell = nullptr;
        ui_test::Pump();
        shell.EndIm();
        shell.ResetClient();
        OpenWindowSet::Instance().Erase(&other);
        DestroyWindow(other);
        DestroyWindow(shell.mainWindow);
    }

    // Polls the client until the condition holds. The condition runs once per turn, so one that
    // sends something must guard against sending it again.
    bool Until(const std::function<bool()>& done) { return UntilClient(shell, done); }

    // The account logged in with its pet selected; the own record follows the selection.
    void LogIn(const char* account, int roleId)
    {
        shell.ConnectGameServer();
        shell.client->Login(account, "wisher123", "felbix-1.0", 1);
        bool asked = false;
        // The role requests go out once, after the login's answer. If either call returns false,
        // "asked" stays false and the next turn tries again; without the flag they would be sent
        // at each turn until the selection is answered.
        ASSERT_TRUE(Until([&] {
            if (!asked && replies.Heard(kRepLogin, 0))
                asked = shell.client->GetRoles() && shell.client->SelectRole(roleId);
            return replies.Heard(kRepSelectRole, 0);
        })) << account;
        // Published only after the selection was answered, because FillOwnRecord copies from the
        // selected role.
        shell.ImSession()->PublishMyInfo();
    }

    // Nothing more is on its way from the server: the answer to a later request came back.
    void AllAnswered()
    {
        // Counts instead of asking whether a heartbeat was heard, since an answer to an earlier
        // one would end the wait at once.
        const size_t beats = replies.Count(kRepHeartBeat);
        ASSERT_TRUE(shell.client->HeartBeat());
        ASSERT_TRUE(Until([&] { return replies.Count(kRepHeartBeat) > beats; }));
    }

    // Gives null when the window could not be made, for the caller to assert. The pump lets the
    // page settle before a test reads or clicks it.
    HWND Open(CpetCenterSubWnd& window)
    {
        const HWND handle = window.CreateAsChild(shell.mainWindow);
        if (handle)
            ShowWindow(handle, SW_SHOWNOACTIVATE);
        ui_test::Pump();
        return handle;
    }

    DataMgrFixture data;
    OwnRecordFromRole ownRecord;
    GameShellFake shell;
    ProtocolDispatcher dispatcher;
    ReplyLog replies;  // registered before the windows: it hears every reply
    TestClock clock;
    HWND other = nullptr;
};

// The delay is frames times frame time less 150, and at least 1: 24 x 70 = 1680 gives 1530, while
// 1 x 100 and 2 x 75 would give -50 and 0 and so become 1. No frames or no frame time means no
// clip, which has a fixed delay. The last case, 61,440,000 - 150, shows that a very long clip is
// not cut short.
TEST(WishPoolClose, ClosesTheLeadBeforeTheClipsEndOrAfterAMomentWithoutAClip)
{
    struct Case {
        int32_t frames, frameMs;
        UINT delay;
    };
    for (const Case& c : {Case{24, 70, 1530}, Case{12, 100, 1050}, Case{1, 100, 1}, Case{2, 75, 1},
                          Case{0, 0, CHtmWishPool::kCloseWithoutClipMs}, Case{5, 0, CHtmWishPool::kCloseWithoutClipMs},
                          Case{1024, 60000, 1024u * 60000u - 150u}})
        EXPECT_EQ(CHtmWishPool::CloseDelayMs(c.frames, c.frameMs), c.delay) << c.frames << " x " << c.frameMs;
}

TEST_F(PetCentreFormsTest, AConfirmedResetPlaysTheSecondClipAndClosesOnTheClock)
{
    // The login comes before the window opens, because the page shows the attributes of the own
    // record, which LogIn publishes.
    LogIn("wisher1", 781);
    CHtmWishPool pool(shell, clock);
    const HWND window = Open(pool);
    ASSERT_NE(window, nullptr);
    const HWND page = PageOf(pool);
    // Strength, agility, fitness, wisdom and charm: the record's attributes 6, 7, 9, 8 and 10.
    const std::vector<std::pair<const char*, const char*>> before = {
        {"strength", "95"}, {"agility", "88"}, {"fitness", "102"}, {"wisdom", "92"}, {"charm", "85"}};
    for (const auto& [id, value] : before)
        EXPECT_EQ(Text(page, id), value) << id;
    EXPECT_EQ(pool.Movie().GetMoviePath(), CHtmWishPool::kPoolClip);
    EXPECT_TRUE(IsWindowVisible(pool.Movie().m_hWnd));
    UserProfile* profile = nullptr;
    shell.client->GetProfileData(profile);
    // The number is copied because "profile" points at the client's own record, where the same
    // pointer later shows the gold after the reset.
    const int32_t gold = profile->gold;
    // The clip is a window of its own, and Shot makes only the page paint, so the clip is painted
    // here.
    UpdateWindow(pool.Movie().m_hWnd);
    Shot(window, page, FELBIX_SHOT_DIR "/wishpool.png");

    // The click runs the whole first half before it returns: the shell records the box and answers
    // it, the request is sent and the button is disabled.
    Click(page, FirstById(page, "OK"));
    ASSERT_EQ(shell.boxes, std::vector<std::string>{"您确认要重置所有的属性吗？"});
    EXPECT_TRUE(Disabled(pool.ConfirmButton()));
    // While the answer is on its way the button does nothing.
    Click(page, FirstById(page, "OK"));
    EXPECT_EQ(shell.boxes.size(), 1u);
    ASSERT_TRUE(Until([&] { return replies.Heard(kRepResetSkillPoint); }));
    // A second reset sent by mistake would be answered before this later heartbeat, so the count
    // of one is meaningful only after it.
    AllAnswered();
    EXPECT_EQ(replies.Count(kRepResetSkillPoint), 1u) << "one reset, one answer";
    EXPECT_TRUE(replies.Heard(kRepResetSkillPoint, 0));
    // A reset costs 10 gold.
    EXPECT_EQ(profile->gold, gold - 10);
    ASSERT_TRUE(Until([] { return gNotices == 1; })) << "the pet centre refreshes its balances";

    // The second clip plays; the window closes 150 ms before its end and not a millisecond sooner.
    EXPECT_EQ(pool.Movie().GetMoviePath(), CHtmWishPool::kResetClip);
    EXPECT_TRUE(Disabled(pool.ConfirmButton()));
    Shot(window, page, FELBIX_SHOT_DIR "/wishpool-reset.png");
    const int32_t playMs = pool.Movie().GetFrameCount() * pool.Movie().GetFrameMs();
    EXPECT_EQ(playMs, 24 * 70);
    // Looked up and read before the clock moves, since firing the timer may remove the entry that
    // the pointer leads to.
    const TestClock::Armed* timer = clock.Find(window, CHtmWishPool::kCloseTimer);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->elapse, static_cast<UINT>(playMs - 150));
    // The timer was armed for 1680 - 150 = 1530 ms and the clock has not moved since, so 1529 ms
    // leave it one millisecond short. The next step of 1 makes it due.
    clock.Advance(playMs - 151);
    ui_test::Pump();
    EXPECT_TRUE(IsWindow(window));
    clock.Advance(1);
    // The timer's message has been handled by now, but the close is waited for in the loop, as it
    // may take further messages.
    ASSERT_TRUE(Until([&] { return !IsWindow(window); }));
    // The form has to kill its timer when it closes, because an entry on this clock comes due
    // again every period.
    EXPECT_EQ(clock.Find(window, CHtmWishPool::kCloseTimer), nullptr);

    // Opened again, it shows the attributes after the reset, and the button works again.
    const HWND again = Open(pool);
    // The same form object is opened a second time, so this also shows that nothing of the
    // finished reset is left in it.
    ASSERT_NE(again, nullptr);
    // Only the ids of "before" are used here; the five values are all expected to be 80.
    for (const auto& [id, value] : before)
        EXPECT_EQ(Text(PageOf(pool), id), "80") << id;
    EXPECT_FALSE(Disabled(pool.ConfirmButton()));
    EXPECT_EQ(pool.Movie().GetMoviePath(), CHtmWishPool::kPoolClip);
    DestroyWindow(again);
}

TEST_F(PetCentreFormsTest, ARefusedResetShowsTheReasonAndTheButtonWorksAgain)
{
    LogIn("wisher2", 782);
    CHtmWishPool pool(shell, clock);
    const HWND window = Open(pool);
    ASSERT_NE(window, nullptr);
    const HWND page = PageOf(pool);
    // The second round shows that a refusal leaves the form able to ask again, not merely with a
    // button that looks enabled.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        Click(page, FirstById(page, "OK"));
        EXPECT_TRUE(Disabled(pool.ConfirmButton())) << attempt;
        // Waits for the exact count, because the first round's answer would already satisfy a
        // plain "heard" in the second.
        ASSERT_TRUE(Until([&] { return replies.Count(kRepResetSkillPoint) == static_cast<size_t>(attempt); }));
        EXPECT_TRUE(replies.Heard(kRepResetSkillPoint, 16));
        // The shell was handed code 16 once per attempt: {16} after the first and {16, 16} after
        // the second.
        EXPECT_EQ(shell.resultCodes, std::vector<int>(static_cast<size_t>(attempt), 16));
        EXPECT_FALSE(Disabled(pool.ConfirmButton())) << attempt;
        EXPECT_TRUE(IsWindow(window));
        EXPECT_EQ(pool.Movie().GetMoviePath(), CHtmWishPool::kPoolClip);
        // Only a successful reset may arm the close; a refused one leaves the window open with the
        // first clip.
        EXPECT_EQ(clock.Find(window, CHtmWishPool::kCloseTimer), nullptr);
    }
    EXPECT_EQ(Text(page, "strength"), "95") << "nothing was reset";
    DestroyWindow(window);
}

TEST_F(PetCentreFormsTest, NoInTheBoxSendsNothingAndAnAnswerAfterTheCloseIsStillTheWishPools)
{
    LogIn("wisher3", 783);
    CHtmWishPool pool(shell, clock);
    HWND window = Open(pool);
    ASSERT_NE(window, nullptr);
    // The shell gives this answer to the boxes that follow, until it is set back to IDOK below.
    shell.boxAnswer = IDCANCEL;
    Click(PageOf(pool), FirstById(PageOf(pool), "OK"));
    EXPECT_EQ(shell.boxes.size(), 1u);
    EXPECT_FALSE(Disabled(pool.ConfirmButton()));
    // Had the click sent a reset, its answer would have come before the heartbeat's, so its
    // absence now means that none was sent.
    AllAnswered();
    EXPECT_FALSE(replies.Heard(kRepResetSkillPoint));
    // "Cancel" closes the window.
    Click(PageOf(pool), FirstById(PageOf(pool), "Cancel"));
    ASSERT_TRUE(Until([&] { return !IsWindow(window); }));
    EXPECT_FALSE(replies.Heard(kRepResetSkillPoint));

    // Confirmed, then closed before the answer: the answer is claimed, the notice still goes out,
    // and nothing waits to close a window that is gone.
    shell.boxAnswer = IDOK;
    window = Open(pool);
    Click(PageOf(pool), FirstById(PageOf(pool), "OK"));
    // Sent directly after the click, with no polling of the client in between, so the window is
    // gone before the answer can be handled.
    SendMessageA(window, WM_CLOSE, 0, 0);
    ASSERT_FALSE(IsWindow(window));
    // Registered after the wish pool, so it hears only what the pool leaves unclaimed, while
    // "replies" stands before the pool and hears the answer either way.
    ReplyLog after;
    ASSERT_TRUE(Until([&] { return replies.Heard(kRepResetSkillPoint, 0); }));
    EXPECT_FALSE(after.Heard(kRepResetSkillPoint));
    ASSERT_TRUE(Until([] { return gNotices == 1; }));
    // The reset succeeded, yet no close timer was armed, since there is no window left to close.
    EXPECT_TRUE(clock.armed.empty());
}

TEST_F(PetCentreFormsTest, AResetThatCannotBeSentLeavesTheButtonUsable)
{
    // No connection to the server: nothing goes out, so no answer will come.
    CHtmWishPool pool(shell, clock);
    const HWND window = Open(pool);
    ASSERT_NE(window, nullptr);
    LogCapture log;
    // The box is still asked and answered with OK; only the sending after it fails, and the button
    // must not stay disabled waiting for an answer.
    Click(PageOf(pool), FirstById(PageOf(pool), "OK"));
    EXPECT_EQ(shell.boxes.size(), 1u);
    EXPECT_FALSE(Disabled(pool.ConfirmButton()));
    EXPECT_NE(log.Text().find("the reset could not be sent"), std::string::npos) << log.Text();
    DestroyWindow(window);
}

// The travel form as the request sends it, for states of the page.
TEST_F(PetCentreFormsTest, TheTravelFormReadsItsFieldsAsTheRequestSendsThem)
{
    // No login is needed here, because ReadFilter takes its values from the page and nothing is
    // sent.
    CHtmlTravel travel(shell);
    struct Case {
        const char* what;
        // Puts the freshly opened page into the state under test. The cases share one form object
        // but not a page, so the changes of one do not reach the next.
        std::function<void(HWND page)> fill;
        TravelFilter expected;
    };
    auto setValue = [](HWND page, const char* id, const json::value& v) {
        dom::element(FirstById(page, id)).set_value(v);
    };
    // Writes the text of the pet type field as if it were typed. The number at its start counts,
    // after blanks and with a sign: "12" gives 12, "3 小狗女孩" gives 3, " -7\n8" gives -7 and "x7"
    // gives 0.
    auto setCaption = [](HWND page, const char16_t* text) {
        dom::element caption = dom::element(FirstById(page, "petType")).find_first("caption");
        // On Windows wchar_t has 16 bits like char16_t, so the literal can be handed over as it
        // is.
        caption.set_text(reinterpret_cast<const wchar_t*>(text));
    };
    auto remove = [](HWND page, const char* id) {
        // Removes every element with the id, because a second one left on the page would be found
        // in place of the first.
        while (HELEMENT e = FirstById(page, id))
            dom::element(e).destroy();
    };
    // Builds the expected filter in the order of the form's fields. For the two genders -1 means
    // no choice, since 0 is a real choice there; for the ages, levels and pet type 0 means no
    // choice.
    auto filter = [](const char* province, const char* city, int userSex, int ageMin, int ageMax, int petType,
                     int petSex, int levelMin, int levelMax) {
        TravelFilter f;
        f.province = province;
        f.city = city;
        f.userSex = userSex;
        f.userAgeMin = ageMin;
        f.userAgeMax = ageMax;
        f.petType = petType;
        f.petSex = petSex;
        f.petLevelMin = levelMin;
        f.petLevelMax = levelMax;
        return f;
    };
    const Case cases[] = {
        {"nothing chosen", [](HWND) {}, filter("0", "0", -1, 0, 0, 0, -1, 0, 0)},
        {"a city of a province, both genders, ages and levels",
         [&](HWND page) {
             setValue(page, "state", json::value(3));
             // The cities are filled in directly so that the option 302 exists before it is chosen
             // in the next line.
             travel.FillCities("3");
             setValue(page, "city", json::value(302));
             // The index of the chosen radio button is what the filter carries: 1 here and 0 for
             // the pet, as the expected values show.
             SetRadioIndex(page, "playerGender", 1);
             SetRadioIndex(page, "petGender", 0);
             setValue(page, "ageMin", json::value(18));
             setValue(page, "ageMax", json::value(30));
             setValue(page, "petLevelMin", json::value(5));
             setValue(page, "petLevelMax", json::value(20));
         },
         filter("3", "302", 1, 18, 30, 0, 0, 5, 20)},
        {"a chosen pet type", [&](HWND page) { setValue(page, "petType", json::value(4)); },
         filter("0", "0", -1, 0, 0, 4, -1, 0, 0)},
        {"a typed type of two digits", [&](HWND page) { setCaption(page, u"12"); },
         filter("0", "0", -1, 0, 0, 12, -1, 0, 0)},
        {"a type with words after it", [&](HWND page) { setCaption(page, u"3 小狗女孩"); },
         filter("0", "0", -1, 0, 0, 3, -1, 0, 0)},
        {"a type that starts with a letter", [&](HWND page) { setCaption(page, u"x7"); },
         filter("0", "0", -1, 0, 0, 0, -1, 0, 0)},
        {"a type over lines, blanks and a sign before it", [&](HWND page) { setCaption(page, u" -7\n8"); },
         filter("0", "0", -1, 0, 0, -7, -1, 0, 0)},
        {"a real value in a select is cut to an integer",
         [&](HWND page) {
             // The option's own value is changed to 2.9 first, so that setting the list to 2.9
             // finds an option to choose. The filter then carries "2": the fraction is dropped,
             // not rounded up to 3.
             dom::element(FirstById(page, "state")).find_first("option[value='2']").set_attribute("value", L"2.9");
             setValue(page, "state", json::value(2.9));
         },
         filter("2", "0", -1, 0, 0, 0, -1, 0, 0)},
        {"missing fields give their fallbacks",
         [&](HWND page) {
             // Missing lists give empty strings, and missing ages and levels give -1, which
             // differs from the 0 of an empty field. The pet type still falls back to 0. The
             // gender buttons stay on the page, so their -1 means no choice.
             for (const char* id : {"state", "city", "ageMin", "ageMax", "petType", "petLevelMin", "petLevelMax"})
                 remove(page, id);
         },
         filter("", "", -1, -1, -1, 0, -1, -1, -1)},
    };
    for (const Case& c : cases) {
        const HWND window = Open(travel);
        ASSERT_NE(window, nullptr) << c.what;
        const HWND page = PageOf(travel);
        c.fill(page);
        const TravelFilter f = travel.ReadFilter();
        const TravelFilter& e = c.expected;
        EXPECT_EQ(f.province, e.province) << c.what;
        EXPECT_EQ(f.city, e.city) << c.what;
        EXPECT_EQ(f.userSex, e.userSex) << c.what;
        EXPECT_EQ(f.userAgeMin, e.userAgeMin) << c.what;
        EXPECT_EQ(f.userAgeMax, e.userAgeMax) << c.what;
        EXPECT_EQ(f.petType, e.petType) << c.what;
        EXPECT_EQ(f.petSex, e.petSex) << c.what;
        EXPECT_EQ(f.petLevelMin, e.petLevelMin) << c.what;
        EXPECT_EQ(f.petLevelMax, e.petLevelMax) << c.what;
        // Closed at the end of each round, so that the next Open loads the page afresh.
        DestroyWindow(window);
    }
}

TEST_F(PetCentreFormsTest, AProvinceFillsItsCitiesAndOneWithoutAListEmptiesThem)
{
    CHtmlTravel travel(shell);
    const HWND window = Open(travel);
    ASSERT_NE(window, nullptr);
    const HWND page = PageOf(travel);
    WCHAR title[16] = {};
    GetWindowTextW(window, title, 16);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(title)), u"旅游");
    // Reads the options at each call, so the same helper serves before and after the list is
    // filled anew.
    auto cities = [&] {
        std::vector<std::string> names;
        for (const dom::element& option : dom::element(FirstById(page, "city")).find_all("option"))
            names.push_back(TextOf(option));
        return names;
    };
    // The province is chosen in the list as a user chooses it: the list reports the chosen option.
    dom::element state(FirstById(page, "state"));
    // Hands the form the list's selection event with the chosen option as its target, which makes
    // the form fill the cities itself, without a direct call to FillCities.
    for (const dom::element& option : state.find_all("option")) {
        if (AttributeOf(option, "value") == "4")
            travel.OnBehaviorEvent(option, state, SELECT_SELECTION_CHANGED, 0);
    }
    // The whole list is compared, so options left over from before the choice would fail the test
    // too.
    EXPECT_EQ(cities(), (std::vector<std::string>{"成都", "绵阳"}));
    EXPECT_NE(travel.GetCityOptions("2").find("浦东新区"), std::string::npos);
    // The list still holds the two cities of province 4 here; a province without a list must clear
    // them rather than keep them.
    travel.FillCities("9");
    EXPECT_TRUE(cities().empty());
    EXPECT_EQ(travel.GetCityOptions("9"), "");
    DestroyWindow(window);
}

TEST_F(PetCentreFormsTest, EveryClickOnGoSendsATravelRequestAndCancelCloses)
{
    LogIn("wisher4", 784);
    CHtmlTravel travel(shell);
    const HWND window = Open(travel);
    ASSERT_NE(window, nullptr);
    const HWND page = PageOf(travel);
    HELEMENT go = dom::element::root_element(page).find_first("button[name='ok']");
    ASSERT_NE(go, nullptr);
    // The text of the whole page is kept, so that a change anywhere on the form would be noticed
    // after the answers.
    const std::u16string before = dom::element::root_element(page).text();
    // The second click follows without waiting for the first answer: unlike the wish pool's
    // button, this one is not disabled while a request is on its way.
    Click(page, go);
    Click(page, go);
    ASSERT_TRUE(Until([&] { return replies.Count(kRepTravel) == 2; }));
    EXPECT_TRUE(replies.Heard(kRepTravel, 0));
    EXPECT_TRUE(IsWindow(window)) << "sending leaves the form open";
    // The answers end up in the client's list of results, which is where they are checked, since
    // the form shows none of them.
    const size_t found = shell.client->TravelResults().size();
    EXPECT_GT(found, 0u);
    EXPECT_EQ(dom::element::root_element(page).text(), before) << "the form shows nothing of the answer";
    Shot(window, page, FELBIX_SHOT_DIR "/travel.png");
    Click(page, dom::element::root_element(page).find_first("button[name='cancel']"));
    ASSERT_TRUE(Until([&] { return !IsWindow(window); }));
}

}  // namespace
}  // namespace game_test
