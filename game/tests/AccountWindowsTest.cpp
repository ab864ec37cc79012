// The account windows against the loopback game server: password recovery, registration with its
// field checks and the server's answers, the name check when the name field loses the focus, and
// the profile form. The windows run on the packed sample pages; the page behaviours' host records
// the protocol commands they queue, and the modal boxes are recorded instead of shown.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/account/CHtmlDetail.h"
#include "game/account/CHtmlGetPasswd.h"
#include "game/account/CHtmlRegAccount.h"
#include "game/tests/GameShellFake.h"
#include "game/tests/GameTestHelpers.h"
#include "game/account/OpenAccountWindows.h"
#include "game/search/CHtmlSearch.h"
#include "net/CBusinessInterface.h"
#include "net/ProtocolDispatcher.h"
#include "net/ProtocolIds.h"
#include "outside/htmlayout/AnsiText.h"
#include "outside/htmlayout/DomElement.h"
#include "testing/FixturePorts.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/UIProgram.h"
#include "ui/PageHelpers.h"
#include "ui/PageBehaviors.h"
#include "ui/tests/HtmlWindowFixture.h"
#include "testing/ScreenShot.h"

namespace {

using ui_test::HtmlWindowFixture;
using ui_test::Pump;

// Callback for EnumThreadWindows: the counter comes as the address of an int, which must stay
// alive until the enumeration returns. Hidden windows are skipped, so a window that was made but
// not shown does not raise the count.
BOOL CALLBACK CountVisible(HWND window, LPARAM counter)
{
    if (IsWindowVisible(window))
        ++*reinterpret_cast<int*>(counter);
    // TRUE asks for the next window; FALSE would end the enumeration at the first one.
    return TRUE;
}

// The visible top-level windows of this thread.
int VisibleWindows()
{
    int count = 0;
    // EnumThreadWindows passes over child windows, so a page inside its outer window does not
    // count separately. It runs the callback before it returns, which is why a local counter is
    // enough.
    EnumThreadWindows(GetCurrentThreadId(), &CountVisible, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Looks up the port of a named loopback listener; Connect takes 0 to mean that there is no such
// listener and fails the test with the name.
int ServerPort(const char* name)
{
    return FixturePort("game_gameserver.ports", name);
}

using game_test::ReplyLog;

// Turns a narrow literal into the UTF-16 text the page elements return, reading its bytes in the
// process's ANSI code page. An empty literal or a failed conversion gives an empty string.
std::u16string U16(const char* ansi)
{
    std::u16string out;
    // With length -1 the count includes the terminating null: "abc" gives 4, "" gives 1 and a
    // failure 0. Hence the test for more than 1.
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
    if (n > 1) {
        // The second call writes the null as well, so the buffer needs room for it; the last
        // resize cuts it off again (for "abc" from 4 to 3), or comparisons with page text would
        // fail.
        out.resize(static_cast<size_t>(n));
        MultiByteToWideChar(CP_ACP, 0, ansi, -1, reinterpret_cast<WCHAR*>(&out[0]), n);
        out.resize(static_cast<size_t>(n - 1));
    }
    return out;
}

// Shared ground of the tests: one client on a loopback listener, a log of replies, a fake shell
// that records commands and boxes, and the windows opened so far. Everything runs on the test's
// own thread, so replies and window messages move on only when a test steps or waits.
class AccountWindowsTest : public ::testing::Test {
protected:
    AccountWindowsTest() : ui(FELBIX_SAMPLE_DATA_DIR "/ui.zip")
    {
        RegisterPageBehaviors();
        // Questions are answered with cancel unless a test says otherwise, so a form that asks
        // unexpectedly does not go out.
        shell.boxAnswer = IDCANCEL;
    }
    // Clears up after a test that stopped early. Windows that closed by themselves fail the
    // IsWindow check and are passed over. The pump handles what the destruction left in the queue,
    // and the client is reset last, while the fixture's members still exist.
    ~AccountWindowsTest() override
    {
        for (HWND window : windows) {
            if (IsWindow(window))
                DestroyWindow(window);
        }
        Pump();
        shell.ResetClient();
    }

    // Must come before a window that asks the server something on opening. A failed assertion
    // returns from this helper but not from the calling test, which then goes on without a
    // connection.
    void Connect(const char* listener)
    {
        const int port = ServerPort(listener);
        ASSERT_NE(port, 0) << listener;
        shell.client->Connect("127.0.0.1", port, "/accountDispatcher", &replies);
    }
    // Polling comes first, so that window messages posted while a reply is handled are pumped in
    // the same step.
    void Step()
    {
        shell.client->Poll();
        Pump();
    }
    // Waits while driving both the client and the message queue; a plain sleep would let neither
    // replies nor window closings through.
    bool Until(const std::function<bool()>& done)
    {
        return felbix_test::WaitUntil(done, [this] { Step(); });
    }
    // No reply of that id comes after the mark while the client is polled a while: a request
    // that had gone out would be answered at once on the loopback connection.
    bool NothingComes(size_t mark, int replyId)
    {
        // Absence can only be shown by waiting, so a passing check takes the whole 400 ms. In a
        // loop this adds up: the eleven field cases of the registration test spend about 4.4
        // seconds here.
        return felbix_test::KeepsHolding([&] { return !HeardSince(mark, replyId); }, felbix_test::milliseconds(400),
                                         [this] { Step(); });
    }
    // The log is not emptied between cases, so a test notes its size before acting and looks only
    // from there on. With a mark of 3, entries 0 to 2 are ignored; a mark equal to the size gives
    // false.
    bool HeardSince(size_t mark, int replyId) const
    {
        for (size_t i = mark; i < before_.heard.size(); ++i) {
            if (before_.heard[i].first == replyId)
                return true;
        }
        return false;
    }

    template <class Window>
    HWND PageOf(Window* window)
    {
        // Elements are looked up in the page window, while clicks and closing go to the outer
        // window. The two handles are not interchangeable.
        return window->GetPageWindow()->m_hWnd;
    }
    static HELEMENT Element(HWND page, const char* id) { return game_test::FirstById(page, id); }
    static void SetField(HWND page, const char* id, const std::u16string& text)
    {
        // The value is written straight into the element, without typing or a change of focus, so
        // the name check on leaving a field has to be triggered separately. A missing element
        // fails the test here but ends just this helper.
        HELEMENT e = Element(page, id);
        ASSERT_NE(e, nullptr) << id;
        htmlayout::dom::element(e).set_value(json::value(text));
    }
    static std::u16string Text(HWND page, const char* id)
    {
        HELEMENT e = Element(page, id);
        // A missing element gives a text of its own, so that a check for an empty label cannot
        // pass because the label is not there.
        return e ? htmlayout::dom::element(e).text() : u"<missing>";
    }
    static std::u16string Attribute(HWND page, const char* id, const char* name)
    {
        HELEMENT e = Element(page, id);
        // A missing element and a missing attribute both come back as an empty string, so callers
        // compare with a value that is not empty. The cast holds because wchar_t has 16 bits on
        // Windows.
        const wchar_t* value = e ? htmlayout::dom::element(e).get_attribute(name) : nullptr;
        return value ? std::u16string(reinterpret_cast<const char16_t*>(value)) : std::u16string();
    }
    // Hands the outer window the notification for a clicked element. It is sent, not posted, so
    // the handler has finished on return and what it shows at once can be checked without
    // stepping.
    static void Click(HWND window, const char* id)
    {
        // The record starts zeroed and the loop stops one place before the end of the id array, so
        // the id stays null-terminated even when it has to be cut.
        PageElementNotify record{};
        for (size_t i = 0; id[i] && i + 1 < kPageElementIdChars; ++i)
            record.id[i] = static_cast<WCHAR>(id[i]);
        record.code = kElementClick;
        SendMessageA(window, kPageElementMessage, kElementClick, reinterpret_cast<LPARAM>(&record));
    }
    // Counts the queued commands since the test last cleared the list. A test that loops over
    // cases has to clear it, or expect the sum.
    size_t Count(const char* command) const
    {
        size_t n = 0;
        // Comparing a std::string with the C string compares the text, and the result adds 0 or 1.
        for (const std::string& name : shell.commands)
            n += name == command;
        return n;
    }

    HtmlWindowFixture ui;
    // Members are destroyed in reverse order, so the dispatcher outlives the reply log and the
    // shell declared after it. Keep it ahead of them.
    ProtocolDispatcher dispatcher;
    // Made before any window of a test, so it stands ahead of them and hears a reply even when a
    // window then claims it.
    ReplyLog before_;
    ProtocolDispatcher& replies = dispatcher;
    game_test::GameShellFake shell;
    // Handles a test leaves to the destructor. A test adds a window right after opening it, so
    // that a failed assertion further down does not leave it on the screen for the next test.
    std::vector<HWND> windows;
};

// ---- password recovery ----

TEST_F(AccountWindowsTest, PasswordRecoveryShowsTheOutcomeAndReopensLoginOnce)
{
    struct Case {
        const char16_t* name;
        const char16_t* code;
        const char* shown;
    };
    // Just the first pair matches an account and its code. An unknown name, a wrong code and empty
    // fields lead to the same text, so the window does not tell which of them was wrong.
    const Case cases[] = {
        {u"demo", u"8888", "帐号和密码已经发到您的邮箱,请查收"},
        {u"nobody", u"8888", "请确认您的邮箱"},
        {u"demo", u"1234", "请确认您的邮箱"},
        {u"", u"", "请确认您的邮箱"},  // empty fields are sent all the same
    };
    Connect("world-account");
    for (const Case& c : cases) {
        // Cleared for each case, so that the count of 1 at the end belongs to this window alone.
        shell.commands.clear();
        CHtmlGetPasswd* window = CHtmlGetPasswd::Open(shell, nullptr);
        ASSERT_NE(window, nullptr);
        // The window closes by itself later in the loop; from then on the test uses this saved
        // handle and no longer the object.
        const HWND handle = window->m_hWnd;
        windows.push_back(handle);
        EXPECT_TRUE(IsWindowVisible(handle));
        const HWND page = PageOf(window);
        // The code arrives by a server reply after opening. It is seen twice: as the attribute the
        // page draws from and as the window's own text.
        ASSERT_TRUE(Until([&] { return Attribute(page, "vercodetext", "vcode") == u"8888"; }));
        EXPECT_EQ(window->GetVerifyCodeText(), "8888");
        SetField(page, "username", c.name);
        SetField(page, "vercode", c.code);
        Click(handle, "idok");
        // The text has to be caught before the window closes; Until looks again after each step,
        // so the short time it stays is enough.
        ASSERT_TRUE(Until([&] { return Text(page, "resulttext") == U16(c.shown); }));
        // The outcome stays a moment, then the window closes by itself and login comes back.
        ASSERT_TRUE(Until([&] { return !IsWindow(handle) && !shell.commands.empty(); }));
        // A second "login" would come from messages still under way when the first was seen. The
        // extra steps let it turn up, so that the count of exactly 1 means something.
        for (int i = 0; i < 5; ++i)
            Step();
        EXPECT_EQ(Count("login"), 1u);
    }
}

// A field the game-server client refuses to send (it holds the body's separator): the window says
// why and stays open for the user to put it right; nothing is sent.
TEST_F(AccountWindowsTest, PasswordRecoveryShowsARefusalBeforeSendingAndStays)
{
    Connect("world-account");
    CHtmlGetPasswd* window = CHtmlGetPasswd::Open(shell, nullptr);
    ASSERT_NE(window, nullptr);
    const HWND handle = window->m_hWnd;
    windows.push_back(handle);
    const HWND page = PageOf(window);
    ASSERT_TRUE(Until([&] { return !window->GetVerifyCodeText().empty(); }));
    // One of the two fields holds the separator and the other is valid, so both are shown to be
    // checked.
    for (const auto& [name, code] : {std::make_pair(u"de;mo", u"8888"), std::make_pair(u"demo", u"88;88")}) {
        SetField(page, "username", name);
        SetField(page, "vercode", code);
        const size_t mark = before_.heard.size();
        Click(handle, "idok");
        // Read right after the click, without a step: the refusal is made on this side and does
        // not wait for the server.
        EXPECT_EQ(Text(page, "resulttext"), U16("输入的内容不能包含“;”"));
        EXPECT_TRUE(NothingComes(mark, kRepGetPassword));
        EXPECT_TRUE(IsWindow(handle));
        EXPECT_EQ(Count("login"), 0u);
    }
    // Put right, the request goes out.
    SetField(page, "username", u"demo");
    // The last refused case left "88;88" in this field, so it has to be replaced as well as the
    // name.
    SetField(page, "vercode", u"8888");
    Click(handle, "idok");
    ASSERT_TRUE(Until([&] { return Text(page, "resulttext") == U16("帐号和密码已经发到您的邮箱,请查收"); }));
}

// Whichever way the user leaves, login has to come back exactly once; none would leave the user
// without a window, two would open login twice.
TEST_F(AccountWindowsTest, PasswordRecoveryCancelAndSkinCloseReopenLoginOnce)
{
    Connect("world-account");
    // Pass 0 leaves by the cancel button, pass 1 by the skin's close button with a WM_CLOSE queued
    // behind it.
    for (int way = 0; way < 2; ++way) {
        shell.commands.clear();
        CHtmlGetPasswd* window = CHtmlGetPasswd::Open(shell, nullptr);
        ASSERT_NE(window, nullptr);
        const HWND handle = window->m_hWnd;
        windows.push_back(handle);
        // Waiting for the code first means that the window is left in its settled state, not with
        // its opening request still unanswered.
        ASSERT_TRUE(Until([&] { return !window->GetVerifyCodeText().empty(); }));
        if (way == 0) {
            Click(handle, "idcancel");
        } else {
            window->OnCloseButton();
            PostMessageA(handle, WM_CLOSE, 0, 0);  // a second close on the way changes nothing
        }
        ASSERT_TRUE(Until([&] { return !IsWindow(handle); }));
        for (int i = 0; i < 5; ++i)
            Step();
        EXPECT_EQ(Count("login"), 1u) << way;
    }
}

// The submit button is not blocked while a request is under way: a user who corrects the name at
// once must get the answer for the corrected one.
TEST_F(AccountWindowsTest, ASecondSubmitBeforeTheReplySendsAgain)
{
    Connect("world-account");
    CHtmlGetPasswd* window = CHtmlGetPasswd::Open(shell, nullptr);
    ASSERT_NE(window, nullptr);
    windows.push_back(window->m_hWnd);
    const HWND page = PageOf(window);
    ASSERT_TRUE(Until([&] { return !window->GetVerifyCodeText().empty(); }));
    // The first request names an unknown account; the second, sent before any reply, a known one.
    SetField(page, "vercode", u"8888");
    SetField(page, "username", u"nobody");
    // Neither this click nor the next SetField polls the client, so the second request really goes
    // out before the first reply is read.
    Click(window->m_hWnd, "idok");
    SetField(page, "username", u"demo");
    Click(window->m_hWnd, "idok");
    // The first answer may show its refusal on the way; the wait looks past it until the text of
    // the known account appears.
    ASSERT_TRUE(Until([&] { return Text(page, "resulttext") == U16("帐号和密码已经发到您的邮箱,请查收"); }));
}

// ---- registration ----

struct Form {
    // The defaults form a registration that passes the form's checks on a listener whose code is
    // "AbCd", so a case changes just what it is about. If a default became invalid, cases about
    // other fields would report the wrong problem.
    const char16_t* name = u"newbie";
    const char16_t* passwd1 = u"secret12";
    const char16_t* passwd2 = u"secret12";
    const char16_t* realname = u"张小明";
    // Digits 7 to 14 of the number are the birth date, here 19800101: an adult, so no question
    // about age appears.
    const char16_t* prcid = u"110101198001011234";
    const char16_t* email = u"newbie@example.com";
    // Must match the listener's code, capitals included. Tests on "world-account", whose code is
    // "8888", set it themselves.
    const char16_t* code = u"AbCd";
    // Left empty on purpose: a recommender is not required, and the default form goes out without
    // one.
    const char16_t* recomm = u"";
};

class RegistrationTest : public AccountWindowsTest {
protected:
    // Connects before opening, since the window's request for the code needs the connection. Null
    // means the window could not be made. The window is noted for the destructor, so callers need
    // not add it themselves.
    CHtmlRegAccount* OpenOn(const char* listener)
    {
        Connect(listener);
        CHtmlRegAccount* window = CHtmlRegAccount::Open(shell, nullptr, SW_SHOWNORMAL);
        if (!window)
            return nullptr;
        windows.push_back(window->m_hWnd);
        return window;
    }
    // Writes all eight fields, empty ones included, so that nothing from the case before stays in
    // the form.
    void Fill(HWND page, const Form& form)
    {
        SetField(page, "username", form.name);
        SetField(page, "passwd1", form.passwd1);
        SetField(page, "passwd2", form.passwd2);
        SetField(page, "realname", form.realname);
        SetField(page, "prcid", form.prcid);
        SetField(page, "email", form.email);
        SetField(page, "regvericode", form.code);
        SetField(page, "recomm", form.recomm);
    }
};

TEST_F(RegistrationTest, EachFieldProblemShowsInItsLabelAndNothingIsSent)
{
    struct Case {
        const char* what;
        Form form;
        const char* label;
        const char* text;
    };
    // Starts from the valid form, applies one change and returns the result, so that each row of
    // the table shows just its difference.
    auto with = [](auto change) {
        Form f;
        change(f);
        return f;
    };
    // The rows change one thing each: "abc" is too short as a name and as a password, "9lives"
    // starts with a digit, and "abcd" differs from the code "AbCd" in case alone, which shows that
    // the comparison minds capitals.
    const Case cases[] = {
        {"empty name", with([](Form& f) { f.name = u""; }), "username_error", "请填帐号"},
        {"short name", with([](Form& f) { f.name = u"abc"; }), "username_error", "用户名长度不符合规范"},
        {"digit first", with([](Form& f) { f.name = u"9lives"; }), "username_error", "用户名必须用英文字母开头"},
        {"odd character", with([](Form& f) { f.name = u"new-bie"; }), "username_error", "用户名使用了不合规范的字符"},
        {"empty password", with([](Form& f) { f.passwd1 = f.passwd2 = u""; }), "passwd1_error", "密码不能为空"},
        {"short password", with([](Form& f) { f.passwd1 = f.passwd2 = u"abc"; }), "passwd1_error", "密码长度不合规范"},
        {"passwords differ", with([](Form& f) { f.passwd2 = u"secret13"; }), "passwd2_error", "两次输入的密码必须一致"},
        {"code of another case", with([](Form& f) { f.code = u"abcd"; }), "regvericode_error", "验证码输入错误"},
        {"no full name", with([](Form& f) { f.realname = u""; }), "realname_error", "请正确填写姓名"},
        {"no e-mail", with([](Form& f) { f.email = u""; }), "email_error", "邮箱必填"},
        {"bad e-mail", with([](Form& f) { f.email = u"newbie.example.com"; }), "email_error", "邮箱格式不正确"},
    };
    CHtmlRegAccount* window = OpenOn("regcode");
    ASSERT_NE(window, nullptr);
    const HWND page = PageOf(window);
    // Submitting before the code is here would test the form without a code, which has a message
    // of its own.
    ASSERT_TRUE(Until([&] { return window->GetVerifyCodeText() == "AbCd"; }));
    EXPECT_EQ(Attribute(page, "vercode", "vcode"), u"AbCd");
    EXPECT_EQ(Text(page, "vercode"), u"") << "the code is drawn from its attribute, not written as text";
    for (const Case& c : cases) {
        // A problem of the case before must not linger in its label.
        SetField(page, "username", u"x");
        // This submit is refused as well, since "x" is shorter than a name may be. It leaves a
        // problem on the form that the real submit below has to clear away.
        window->Submit();
        Fill(page, c.form);
        // Taken after the preparing submit, so the check for silence covers the case's own submit.
        const size_t mark = before_.heard.size();
        window->Submit();
        // The form's own checks run inside Submit, so the label is right without stepping.
        EXPECT_EQ(Text(page, c.label), U16(c.text)) << c.what;
        // The other six labels must be empty: one problem is shown at a time, and the one from the
        // submit before is gone.
        for (const char* other : {"username_error", "passwd1_error", "passwd2_error", "regvericode_error",
                                  "email_error", "prcid_error", "realname_error"}) {
            // One side is made a std::string because == between two char pointers would compare
            // addresses, not text.
            if (std::string(other) != c.label) {
                EXPECT_EQ(Text(page, other), u"") << c.what << " " << other;
            }
        }
        EXPECT_TRUE(NothingComes(mark, kRepRegUser)) << c.what;
    }
    EXPECT_TRUE(shell.boxes.empty());

    // For people to look at: the form with the last problem shown beside its field.
    RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Painting has to be finished before the screen is read. The test asks just that the picture
    // could be saved; its pixels are not examined.
    Pump();
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(
        felbix_test::SaveScreen(ui_test::WindowRect(window->m_hWnd), FELBIX_SHOT_DIR "/game_regaccount.png", &pixels));
}

// A field that holds the request's separator passes the form's own checks, but the game-server
// client refuses to send it: the reason shows beside that field (in a box for the recommender,
// which has no label), and nothing is sent.
TEST_F(RegistrationTest, ASeparatorTheClientRefusesShowsBesideItsField)
{
    struct Case {
        const char* what;
        Form form;
        const char* label;  // null: a box
    };
    auto with = [](auto change) {
        Form f;
        change(f);
        return f;
    };
    // The last row puts the separator into two fields at once and expects it beside the password,
    // which fixes the order in which the refusal is reported.
    const Case cases[] = {
        {"password", with([](Form& f) { f.passwd1 = f.passwd2 = u"secret;12"; }), "passwd1_error"},
        {"full name", with([](Form& f) { f.realname = u"张;明"; }), "realname_error"},
        {"identity number", with([](Form& f) { f.prcid = u"11010119800101;234"; }), "prcid_error"},
        {"recommender", with([](Form& f) { f.recomm = u"pal;1"; }), nullptr},
        {"password and full name", with([](Form& f) { f.passwd1 = f.passwd2 = f.realname = u"a;bcdef"; }),
         "passwd1_error"},
    };
    const std::string refused = "输入的内容不能包含“;”";
    CHtmlRegAccount* window = OpenOn("regcode");
    ASSERT_NE(window, nullptr);
    const HWND page = PageOf(window);
    ASSERT_TRUE(Until([&] { return window->GetVerifyCodeText() == "AbCd"; }));
    // "11010119800101;234" brings up the question about age. With the fixture's cancel the submit
    // would end there, and the separator would not get as far as the client.
    shell.boxAnswer = IDOK;  // an identity number that is no valid one asks first
    for (const Case& c : cases) {
        shell.boxes.clear();
        Fill(page, c.form);
        const size_t mark = before_.heard.size();
        window->Submit();
        std::vector<std::string> boxes = shell.boxes;
        // Works on a copy and drops the question about age, which may or may not have come, so
        // that just refusal boxes are compared. std::remove moves the kept entries to the front
        // and erase cuts off the rest.
        boxes.erase(std::remove(boxes.begin(), boxes.end(), std::string("您还未成年哦，要继续玩吗？")), boxes.end());
        for (const char* label : {"username_error", "passwd1_error", "passwd2_error", "regvericode_error",
                                  "email_error", "prcid_error", "realname_error"}) {
            // For the recommender the label is null, so this is false for all seven labels and
            // each must be empty. The null test has to come first, as the comparison needs a real
            // string.
            const bool here = c.label && std::string(label) == c.label;
            EXPECT_EQ(Text(page, label), here ? U16(refused.c_str()) : u"") << c.what << " " << label;
        }
        // Exact equality: no box where a label shows the reason, and exactly one for the
        // recommender.
        EXPECT_EQ(boxes, c.label ? std::vector<std::string>{} : std::vector<std::string>{refused}) << c.what;
        EXPECT_TRUE(NothingComes(mark, kRepRegUser)) << c.what;
        // Two rows of the table end at this label, so the picture is saved twice under one name.
        if (c.label && std::string(c.label) == "passwd1_error") {
            // For people to look at: the refusal beside the password, in the form's red.
            RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            Pump();
            std::vector<uint32_t> pixels;
            EXPECT_TRUE(felbix_test::SaveScreen(ui_test::WindowRect(window->m_hWnd),
                                                FELBIX_SHOT_DIR "/game_regaccount_refused.png", &pixels));
        }
    }
    // The form put right goes out.
    Fill(page, Form());
    // A fresh mark, though the refused cases sent nothing: it ties the reply awaited below to this
    // submit. That a reply comes is enough here; its result is not looked at.
    const size_t mark = before_.heard.size();
    window->Submit();
    EXPECT_TRUE(Until([&] { return HeardSince(mark, kRepRegUser); }));
}

// A form without a code gets the request to enter one, not the text for a wrong code, and stays
// unsent. The picture button then has to fetch a code again.
TEST_F(RegistrationTest, WithoutACodeTheSubmitAsksForOne)
{
    CHtmlRegAccount* window = OpenOn("nocode");
    ASSERT_NE(window, nullptr);
    const HWND page = PageOf(window);
    // There is no code text to wait for on this listener, so the test waits for the reply itself.
    ASSERT_TRUE(Until([&] { return before_.Heard(kRepAskVerifyCode); }));
    Form form;
    form.code = u"";
    Fill(page, form);
    const size_t mark = before_.heard.size();
    window->Submit();
    EXPECT_EQ(Text(page, "regvericode_error"), U16("请输入验证"));
    EXPECT_TRUE(NothingComes(mark, kRepRegUser));
    // "changepic" asks again.
    const size_t again = before_.heard.size();
    Click(window->m_hWnd, "changepic");
    // Looks from a new mark because the reply to the opening request is already in the log; Heard
    // would be true at once.
    ASSERT_TRUE(Until([&] { return HeardSince(again, kRepAskVerifyCode); }));
}

TEST_F(RegistrationTest, AMinorIsAskedAndOnlyAYesRegisters)
{
    struct Case {
        const char16_t* prcid;
        int answer;
        bool sent;
    };
    // The first and last rows hold the same number, born 20150101, and differ in the answer, which
    // shows that the answer decides. The third has 17 characters, one short of the 18 an identity
    // number has. Empty and malformed numbers are treated like a minor's.
    const Case cases[] = {
        {u"110101201501011234", IDCANCEL, false},  // too young
        {u"", IDCANCEL, false},                    // none
        {u"11010119800101123", IDCANCEL, false},   // malformed
        {u"110101201501011234", IDOK, true},
    };
    CHtmlRegAccount* window = OpenOn("regcode");
    ASSERT_NE(window, nullptr);
    const HWND page = PageOf(window);
    ASSERT_TRUE(Until([&] { return window->GetVerifyCodeText() == "AbCd"; }));
    for (const Case& c : cases) {
        shell.boxes.clear();
        // Has to be set before Submit, since the box is answered while Submit runs.
        shell.boxAnswer = c.answer;
        Form form;
        form.prcid = c.prcid;
        Fill(page, form);
        const size_t mark = before_.heard.size();
        window->Submit();
        // A fatal check, because the next line reads the first entry and an empty list has none.
        // It also fixes that the question is put once per submit.
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes[0], "您还未成年哦，要继续玩吗？");
        if (c.sent) {
            EXPECT_TRUE(Until([&] { return HeardSince(mark, kRepRegUser); }));
        } else {
            EXPECT_TRUE(NothingComes(mark, kRepRegUser));
        }
    }
}

// Covers the whole round: the success text, the return to login, and the new account being known
// to the server afterwards.
TEST_F(RegistrationTest, ARegistrationThatWentThroughReturnsToLogin)
{
    // The window closes by itself after success, so the lambda hands out just its handle and keeps
    // the object pointer out of reach of the lines below. Its checks are EXPECT and not ASSERT,
    // because a gtest ASSERT needs a function that returns void.
    const HWND handle = [&] {
        CHtmlRegAccount* window = OpenOn("world-account");
        EXPECT_NE(window, nullptr);
        // Does by hand what a fatal assertion would do. The empty handle lets the wait below end
        // at once; the test has failed by then already.
        if (!window)
            return HWND{};
        const HWND page = PageOf(window);
        EXPECT_TRUE(Until([&] { return window->GetVerifyCodeText() == "8888"; }));
        Form form;
        form.name = u"NewPlayer";  // lower-cased before the checks
        form.code = u"8888";
        Fill(page, form);
        window->Submit();
        // Success uses the same label as the name's errors, so the text alone tells them apart
        // here.
        EXPECT_TRUE(Until([&] { return Text(page, "username_error") == U16("注册成功,转到登陆页面"); }));
        return window->m_hWnd;
    }();
    ASSERT_TRUE(Until([&] { return !IsWindow(handle); }));
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(Count("login"), 1u);
    EXPECT_TRUE(shell.boxes.empty());

    // The account exists now under its lower-case name: a second registration is refused.
    CHtmlRegAccount* again = CHtmlRegAccount::Open(shell, nullptr, SW_SHOWNORMAL);
    // Opened directly and not with OpenOn, which would connect again; the second attempt goes over
    // the connection that made the account.
    ASSERT_NE(again, nullptr);
    windows.push_back(again->m_hWnd);
    ASSERT_TRUE(Until([&] { return !again->GetVerifyCodeText().empty(); }));
    Form form;
    form.name = u"newplayer";
    form.code = u"8888";
    Fill(PageOf(again), form);
    // "NewPlayer" and "newplayer" must count as one account. If the name were sent with its
    // capitals the first time, this submit could find the name free.
    again->Submit();
    EXPECT_TRUE(Until([&] { return Text(PageOf(again), "username_error") == U16("用户已经注册"); }));
}

TEST_F(RegistrationTest, TheServersRefusalsShowInTheirLabelsOrABox)
{
    struct Case {
        const char* listener;
        const char* label;  // null: a result box with the code
        const char* text;
        int code;
    };
    // Codes 12, 15 and 21 have a label and a text of their own; 7 stands for a code without one
    // and goes to the result box. The last column is compared just for that row.
    const Case cases[] = {
        {"reg12", "username_error", "用户已经注册", 12},
        {"reg15", "username_error", "注册无效的字符", 15},
        {"reg21", "realname_error", "非法用户名称", 21},
        {"reg7", nullptr, nullptr, 7},
    };
    for (const Case& c : cases) {
        shell.resultCodes.clear();
        CHtmlRegAccount* window = OpenOn(c.listener);
        ASSERT_NE(window, nullptr);
        const HWND page = PageOf(window);
        ASSERT_TRUE(Until([&] { return window->GetVerifyCodeText() == "AbCd"; })) << c.listener;
        Fill(page, Form());
        const size_t mark = before_.heard.size();
        window->Submit();
        // The log stands ahead of the window, so hearing the reply does not yet mean that the
        // window has dealt with it. The pump after it lets the window finish.
        ASSERT_TRUE(Until([&] { return HeardSince(mark, kRepRegUser); })) << c.listener;
        Pump();
        if (c.label) {
            EXPECT_EQ(Text(page, c.label), U16(c.text)) << c.listener;
        } else {
            // Exactly one box, with the server's own number in it.
            EXPECT_EQ(shell.resultCodes, std::vector<int>{c.code});
        }
        // A refusal keeps the window open; nothing goes back to login.
        EXPECT_TRUE(IsWindow(window->m_hWnd)) << c.listener;
        // The commands are not cleared in this loop, so this holds for the cases so far taken
        // together.
        EXPECT_EQ(Count("login"), 0u) << c.listener;
        // The next case connects to another listener, so this window and the client behind it have
        // to go first.
        DestroyWindow(window->m_hWnd);
        shell.ResetClient();
    }
}

TEST_F(RegistrationTest, LeavingTheNameFieldChecksTheName)
{
    // The last two columns are independent: a name can be refused by the form itself, accepted by
    // the server, or refused by the server.
    struct Case {
        const char16_t* name;
        const char* shown;
        bool asked;  // the server was asked
        bool red;    // shown as an error
    };
    // A free name after a refused one: the label loses the error's red.
    const Case cases[] = {
        {u"9lives", "用户名必须用英文字母开头", false, true},
        {u"freshname", "可用的用户名", true, false},
        {u"demo", "非法用户名称", true, true},
    };
    CHtmlRegAccount* window = OpenOn("world-account");
    ASSERT_NE(window, nullptr);
    // Registered after the window: sees only what the window leaves.
    ReplyLog after;
    const HWND page = PageOf(window);
    ASSERT_TRUE(Until([&] { return !window->GetVerifyCodeText().empty(); }));
    for (const Case& c : cases) {
        SetField(page, "username", c.name);
        const size_t mark = before_.heard.size();
        // The two logs grow separately, since one stands before the window and the other after it;
        // a mark taken in one means nothing in the other.
        const size_t afterMark = after.heard.size();
        HELEMENT field = Element(page, "username");
        BOOL handled = FALSE;
        // Sends the field the event it would get on losing the focus, because SetField does not
        // move the focus. Whether a handler took it is not looked at.
        HTMLayoutSendEvent(field, kFocusLostEvent, field, 0, &handled);
        if (c.asked) {
            ASSERT_TRUE(Until([&] { return HeardSince(mark, kRepCheckAccount); }));
            Pump();
            // The answer is left for other receivers.
            bool passedOn = false;
            // This log stands behind the window, so an answer found here was not claimed by the
            // window.
            for (size_t i = afterMark; i < after.heard.size(); ++i)
                passedOn = passedOn || after.heard[i].first == kRepCheckAccount;
            EXPECT_TRUE(passedOn);
        } else {
            EXPECT_TRUE(NothingComes(mark, kRepCheckAccount));
        }
        // "demo" is taken, and the page shows the same text that the registration shows for code
        // 21.
        EXPECT_EQ(Text(page, "username_error"), U16(c.shown));
        const wchar_t* colour = htmlayout::dom::element(Element(page, "username_error")).get_style_attribute("color");
        ASSERT_NE(colour, nullptr);
        // Two truth values are compared, so it fails both when an error is not red and when a good
        // name still is. The colour is matched as exact text, "#FF0000" in capitals.
        EXPECT_EQ(htmlayout::U16ToAnsi(reinterpret_cast<const char16_t*>(colour)) == "#FF0000", c.red);
    }
}

// The window tells the user's leaving from a plain WM_CLOSE: the first two ways ask for login, the
// last one just closes.
TEST_F(RegistrationTest, CancelAndTheSkinCloseGoBackToLoginWhileAPlainCloseDoesNot)
{
    for (int way = 0; way < 3; ++way) {
        shell.commands.clear();
        CHtmlRegAccount* window = OpenOn("world-account");
        ASSERT_NE(window, nullptr);
        const HWND handle = window->m_hWnd;
        if (way == 0)
            Click(handle, "cancelreg");
        else if (way == 1)
            window->OnCloseButton();
        else
            PostMessageA(handle, WM_CLOSE, 0, 0);
        ASSERT_TRUE(Until([&] { return !IsWindow(handle); }));
        // Matters most for the plain close, where the expected count is 0: a late "login" needs
        // the chance to appear before it is ruled out.
        for (int i = 0; i < 5; ++i)
            Step();
        EXPECT_EQ(Count("login"), way < 2 ? 1u : 0u) << way;
        // Each pass goes through OpenOn, which connects again, so the client of this pass is put
        // away first.
        shell.ResetClient();
    }
}

// ---- the profile form ----

class ProfileTest : public AccountWindowsTest {
protected:
    // Logs in with the loopback server's "demo" account. The wait ends when the login reply
    // arrives and does not look at its result.
    void LogIn()
    {
        Connect("world-account");
        ASSERT_TRUE(shell.client->Login("demo", "demo123", "felbix-test", 1));
        ASSERT_TRUE(Until([&] { return before_.Heard(kRepLogin); }));
    }
};

// Follows the profile from the form to the server and back: what was typed, the defaults that were
// not touched, and the place chosen in the two lists.
TEST_F(ProfileTest, TheProfileReachesTheServerAndPetSelectionFollows)
{
    LogIn();
    CHtmlDetail* window = CHtmlDetail::Open(shell, nullptr);
    ASSERT_NE(window, nullptr);
    const HWND handle = window->m_hWnd;
    windows.push_back(handle);
    const HWND page = PageOf(window);
    // Female by default, and today's date as the birthday.
    EXPECT_TRUE(IsCheckedById(page, "MM"));
    EXPECT_FALSE(IsCheckedById(page, "GG"));
    std::string birth;
    GetValueTextById(page, "Birth", birth);
    // Two dashes are what a date of the form 1990-5-6 has; today's date itself is not compared, so
    // the test does not depend on the clock.
    EXPECT_EQ(std::count(birth.begin(), birth.end(), '-'), 2) << birth;
    ASSERT_NE(window->GetPicker(), nullptr);
    // Copied while the window is open, for the comparison with the stored area after it has
    // closed. Both numbers must be above 0, so a place is chosen from the start.
    const std::pair<int, int> place = window->GetPicker()->GetSelection();
    EXPECT_GT(place.first, 0);
    EXPECT_GT(place.second, 0);

    SetField(page, "Nick", u"小明");
    SetField(page, "Phone", u"010-12345678");
    SetField(page, "Mobile", u"13800000000");
    SetField(page, "QQ", u"123456");
    SetField(page, "MSN", u"ming@example.com");
    SetField(page, "Birth", u"1990-5-6");
    Click(handle, "OK");
    ASSERT_TRUE(Until([&] { return !IsWindow(handle); }));
    ASSERT_TRUE(Until([&] { return Count("selectpet") == 1; }));
    // A profile that was accepted brings no result box.
    EXPECT_TRUE(shell.resultCodes.empty());

    // What the server keeps is what the form said, with the e-mail left empty.
    ASSERT_TRUE(shell.client->GetProfile());
    ASSERT_TRUE(Until([&] { return before_.Heard(kRepGetProfile); }));
    UserProfile* stored = nullptr;
    // The client sets the pointer to a profile the test does not free; null would mean that there
    // is none, so it is checked before use.
    shell.client->GetProfileData(stored);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::string(stored->nick), "小明");
    // Sex is kept as a character: '1' with "MM" checked, as here, and '0' with "GG".
    EXPECT_EQ(stored->sex, '1');
    EXPECT_EQ(std::string(stored->birth), "1990-5-6");
    EXPECT_EQ(std::string(stored->extra), "");
    // The area is the two list numbers joined by a dash: a selection of 1 and 2 is stored as
    // "1-2".
    EXPECT_EQ(std::string(stored->area), std::to_string(place.first) + "-" + std::to_string(place.second));
    EXPECT_EQ(std::string(stored->mobile), "13800000000");
    EXPECT_EQ(std::string(stored->phone), "010-12345678");
    EXPECT_EQ(std::string(stored->qq), "123456");
    EXPECT_EQ(std::string(stored->msn), "ming@example.com");
    EXPECT_FALSE(std::string(stored->job).empty());
}

// Reads the form without a server, since ReadProfile fills a record and sends nothing.
TEST_F(ProfileTest, ReadsSexOccupationAndCutsLongFields)
{
    CHtmlDetail* window = CHtmlDetail::Open(shell, nullptr);
    ASSERT_NE(window, nullptr);
    windows.push_back(window->m_hWnd);
    const HWND page = PageOf(window);
    UserProfile profile{};
    EXPECT_FALSE(window->ReadProfile(profile));                       // no nickname
    SetField(page, "Nick", u"一二三四五六七八九十一二三四五六七八");  // 36 bytes in GBK
    SetField(page, "QQ", u"12345678901234567890");
    // Both buttons are set, so that exactly one is checked whatever setting one of them does to
    // the other.
    SetCheckedById(page, "MM", false);
    SetCheckedById(page, "GG", true);
    ASSERT_TRUE(window->ReadProfile(profile));
    EXPECT_EQ(profile.sex, '0');
    // Eighteen characters of two bytes make 36; the cut at 30 leaves 15 whole ones.
    EXPECT_EQ(std::string(profile.nick).size(), 30u);  // whole characters only
    // Twenty digits are cut to the first 15.
    EXPECT_EQ(std::string(profile.qq), "123456789012345");
    // No occupation was chosen, so this is the one the form starts with.
    EXPECT_EQ(std::string(profile.job), "1");
}

// An empty nickname keeps the form open and unsent. Leaving by "Cancel" still has to go on to the
// choice of a pet, or the user would be stuck after login.
TEST_F(ProfileTest, NoNicknameSendsNothingAndCancelStillLeadsToPetSelection)
{
    LogIn();
    CHtmlDetail* window = CHtmlDetail::Open(shell, nullptr);
    ASSERT_NE(window, nullptr);
    const HWND handle = window->m_hWnd;
    windows.push_back(handle);
    const size_t mark = before_.heard.size();
    Click(handle, "OK");
    EXPECT_TRUE(NothingComes(mark, kRepRegUserInfo));
    EXPECT_TRUE(IsWindow(handle));
    // The skin's close button does nothing here.
    window->OnCloseButton();
    Pump();
    EXPECT_TRUE(IsWindow(handle));
    Click(handle, "Cancel");
    ASSERT_TRUE(Until([&] { return !IsWindow(handle); }));
    ASSERT_TRUE(Until([&] { return Count("selectpet") == 1; }));
}

// On the screen: the sex buttons are round, and the hint breaks between its sentences instead of
// leaving its last characters alone on a line.
TEST_F(ProfileTest, TheSexButtonsAreRoundAndTheHintLeavesNoWordAlone)
{
    CHtmlDetail* window = CHtmlDetail::Open(shell, nullptr);
    ASSERT_NE(window, nullptr);
    windows.push_back(window->m_hWnd);
    const HWND page = PageOf(window);
    for (const char* id : {"GG", "MM"}) {
        RECT box{};
        // The border box is measured, since equal width and height of the outline are what make a
        // rounded button a circle.
        ASSERT_EQ(HTMLayoutGetElementLocation(Element(page, id), &box, VIEW_RELATIVE | BORDER_BOX), HLDOM_OK);
        EXPECT_EQ(box.right - box.left, box.bottom - box.top) << id;
    }
    Pump();
    RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT hint{};
    ASSERT_EQ(HTMLayoutGetElementLocation(Element(page, "hint"), &hint, VIEW_RELATIVE | CONTENT_BOX), HLDOM_OK);
    POINT origin{0, 0};
    ClientToScreen(page, &origin);
    // The element's place is relative to the page, but the picture is taken from the screen, so
    // the rectangle is moved by the page's origin.
    OffsetRect(&hint, origin.x, origin.y);
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(felbix_test::SaveScreen(hint, FELBIX_SHOT_DIR "/profile-hint.png", &pixels));
    const int width = hint.right - hint.left, height = hint.bottom - hint.top;
    // Ink: pixels much darker than the page's pale background. The lines of text are the bands of
    // rows with ink; the last one spans more than half the width, as a sentence does.
    const auto ink = [&](int x, int y) {
        // Pixels lie row by row. The sum of the three colour bytes is compared with 480, a mean of
        // 160: white gives 765 and black 0. Because they are summed, the order of the colours does
        // not matter.
        const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
        return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 160;
    };
    // A gap of a few rows inside a line of glyphs is no line break.
    constexpr int kLineGap = 3;
    // The count of blank rows starts at the gap size, so that the first row with ink opens a line
    // even when it is the topmost row.
    int lines = 0, left = width, right = -1, blank = kLineGap;
    for (int y = 0; y < height; ++y) {
        int rowLeft = width, rowRight = -1;
        for (int x = 0; x < width; ++x)
            if (ink(x, y)) {
                rowLeft = std::min(rowLeft, x);
                rowRight = std::max(rowRight, x);
            }
        if (rowRight < 0) {
            ++blank;
            continue;
        }
        // Two blank rows between rows of ink stay within one line; three start the next. The
        // extent is reset at that point, so after the loop left and right describe the last line.
        if (blank >= kLineGap) {
            ++lines;
            left = width;
            right = -1;
        }
        blank = 0;
        left = std::min(left, rowLeft);
        right = std::max(right, rowRight);
    }
    EXPECT_EQ(lines, 2);
    // The extent runs from the leftmost to the rightmost ink of the last line; a few characters
    // left over would not reach half the width.
    EXPECT_GT(right - left, width / 2) << "the last line of the hint";
}

// A field the game-server client refuses to send (it holds ';' or ','): the reason in a box, the
// buttons usable again and the form open to be put right; nothing is sent.
TEST_F(ProfileTest, ASeparatorTheClientRefusesIsShownAndTheFormStaysUsable)
{
    LogIn();
    CHtmlDetail* window = CHtmlDetail::Open(shell, nullptr);
    ASSERT_NE(window, nullptr);
    const HWND handle = window->m_hWnd;
    windows.push_back(handle);
    const HWND page = PageOf(window);
    // Reads the state from the element again at each call, as a click can change it.
    const auto disabled = [&](const char* id) {
        return htmlayout::dom::element(Element(page, id)).get_state(STATE_DISABLED) != 0;
    };
    for (const auto& [field, text] : {std::make_pair("Nick", u"小;明"), std::make_pair("QQ", u"123,456")}) {
        shell.boxes.clear();
        // Both fields are made valid before one is spoilt, so the second case does not still carry
        // the first one's separator.
        SetField(page, "Nick", u"小明");
        SetField(page, "QQ", u"123456");
        SetField(page, field, text);
        const size_t mark = before_.heard.size();
        Click(handle, "OK");
        EXPECT_EQ(shell.boxes, std::vector<std::string>{"输入的内容不能包含“;”或“,”"}) << field;
        EXPECT_TRUE(NothingComes(mark, kRepRegUserInfo)) << field;
        EXPECT_TRUE(IsWindow(handle)) << field;
        // A refusal brings no reply that could free the buttons later, so they must be usable as
        // soon as the click returns.
        EXPECT_FALSE(disabled("OK")) << field;
        EXPECT_FALSE(disabled("Cancel")) << field;
    }
    // The last case spoilt just this field; the nickname is valid already.
    SetField(page, "QQ", u"123456");
    Click(handle, "OK");
    ASSERT_TRUE(Until([&] { return !IsWindow(handle); }));
    ASSERT_TRUE(Until([&] { return Count("selectpet") == 1; }));
}

// The rows of ink (pixels much darker than the white field) of the text in a place list, read
// from the screen: the left part of the list's content box, clear of its arrow.
struct InkRows {
    int top = -1, bottom = -1;  // relative to the content box; -1 without ink
    int height = 0;             // of the content box
};

// Returns the record with top at -1 when the list is missing, cannot be located or the picture
// fails, so callers check top before they use the other numbers.
InkRows PlaceListInk(HWND page, const char* id, const char* shot)
{
    InkRows ink;
    HELEMENT list = game_test::FirstById(page, id);
    RECT box{};
    if (!list || HTMLayoutGetElementLocation(list, &box, VIEW_RELATIVE | CONTENT_BOX) != HLDOM_OK)
        return ink;
    POINT origin{0, 0};
    ClientToScreen(page, &origin);
    OffsetRect(&box, origin.x, origin.y);
    // Keeps the left three fifths: a box 100 wide is read up to 60. The arrow is dark as well and
    // would count as ink.
    box.right = box.left + (box.right - box.left) * 3 / 5;
    std::vector<uint32_t> pixels;
    if (!felbix_test::SaveScreen(box, shot, &pixels))
        return ink;
    const int width = box.right - box.left;
    ink.height = box.bottom - box.top;
    for (int y = 0; y < ink.height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 160) {
                // The first row with ink sets the top once, and each later one moves the bottom
                // down. One dark pixel is enough for a row, hence the break.
                if (ink.top < 0)
                    ink.top = y;
                ink.bottom = y;
                break;
            }
        }
    }
    return ink;
}

// On the screen: the profile form's place lists show their names whole, as the search window's
// lists show the same names ("北京", "东城区"), though the form's row is taller than the lists.
TEST_F(ProfileTest, ThePlaceListsShowTheirNamesWholeAsTheSearchWindowDoes)
{
    // The search window serves as the measure: the same names in the same kind of list, so no
    // fixed pixel height has to be written down here.
    CHtmlDetail* profile = CHtmlDetail::Open(shell, nullptr);
    ASSERT_NE(profile, nullptr);
    windows.push_back(profile->m_hWnd);
    CHtmlSearch search(shell);
    const HWND made = search.CreateSearchWindow(nullptr);
    ASSERT_NE(made, nullptr);
    windows.push_back(made);
    // Creating the search window does not suffice for a picture of the screen; it is shown here
    // without taking the activation.
    ShowWindow(made, SW_SHOWNOACTIVATE);
    // Side by side, so that neither covers the other.
    RECT left{};
    GetWindowRect(profile->m_hWnd, &left);
    SetWindowPos(profile->m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The profile form is moved to the corner, and the search window starts 10 pixels right of its
    // edge: with a form 400 wide, at 410. The pictures come from the screen, so a window on top
    // would be read instead.
    SetWindowPos(made, nullptr, left.right - left.left + 10, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    for (HWND page : {PageOf(profile), search.Page()})
        RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(
        felbix_test::SaveScreen(ui_test::WindowRect(profile->m_hWnd), FELBIX_SHOT_DIR "/profile-form.png", &pixels));
    for (const char* id : {"state", "city"}) {
        const std::string name(id);
        const InkRows mine =
            PlaceListInk(PageOf(profile), id, (FELBIX_SHOT_DIR "/profile-place-" + name + ".png").c_str());
        const InkRows theirs =
            PlaceListInk(search.Page(), id, (FELBIX_SHOT_DIR "/search-place-" + name + ".png").c_str());
        // The measure is checked first; without ink there, the comparison below would say nothing
        // about the profile form.
        ASSERT_GE(theirs.top, 0) << id << ": the search window's list shows no name";
        ASSERT_GE(mine.top, 0) << id << ": the profile form's list shows no name";
        // A name cut by the list's edge ends on its last row and is shorter than the whole one.
        EXPECT_LT(mine.bottom, mine.height - 1) << id;
        // With the check above it asks for a free row at both edges: in a box 16 high the ink must
        // lie within rows 1 to 14.
        EXPECT_GT(mine.top, 0) << id;
        // Heights are compared and not positions, because the two lists may place the same text
        // differently within their boxes.
        EXPECT_EQ(mine.bottom - mine.top, theirs.bottom - theirs.top) << id;
    }
}

// A refusal by the server differs from one by the client: the code is shown once, the form closes,
// and the choice of a pet follows as after success.
TEST_F(ProfileTest, ARefusedProfileShowsItsCodeAndClosesAllTheSame)
{
    Connect("profile14");
    CHtmlDetail* window = CHtmlDetail::Open(shell, nullptr);
    ASSERT_NE(window, nullptr);
    const HWND handle = window->m_hWnd;
    windows.push_back(handle);
    SetField(PageOf(window), "Nick", u"小明");
    Click(handle, "OK");
    ASSERT_TRUE(Until([&] { return !IsWindow(handle); }));
    EXPECT_EQ(shell.resultCodes, std::vector<int>{14});
    ASSERT_TRUE(Until([&] { return Count("selectpet") == 1; }));
}

TEST_F(AccountWindowsTest, OpensTheAccountWindowsByClassOnly)
{
    Connect("world-account");
    for (const char* name : {"CHtmlGetPasswd", "CHtmlRegAccount", "CHtmlDetail"}) {
        // Counted anew for each class, since the windows opened before stay on the screen.
        const int before = VisibleWindows();
        EXPECT_TRUE(OpenAccountWindow(shell, name, nullptr, SW_SHOWNORMAL)) << name;
        EXPECT_GT(VisibleWindows(), before) << name;
    }
    // A class name this opener does not serve gives false, and so does a null name; neither ends
    // the test run.
    EXPECT_FALSE(OpenAccountWindow(shell, "CHtmlLogin", nullptr, SW_SHOWNORMAL));
    EXPECT_FALSE(OpenAccountWindow(shell, nullptr, nullptr, SW_SHOWNORMAL));
    // These windows were opened by name and their handles are not in the fixture's list, so they
    // are told to close together. The pump lets them go while the shell they use still exists.
    UIProgram().PostToAllHtmlWindows(WM_CLOSE, 0);
    Pump();
}

}  // namespace
