// The login and pet selection windows over the sample pages, against the loopback game server in
// world mode (account demo/demo123 with two pets) and a throw-away XMPP server with the same
// account. The shell around them is a recording fake.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "net/CBusinessInterface.h"
#include "userdata/AccountProfile.h"
#include "userdata/RecentAccounts.h"
#include "userdata/UserRegistry.h"
#include "foundation/core/ProgramMessages.h"
#include "foundation/core/TextConv.h"
#include "game/GameWindowsProgram.h"
#include "game/account/CHtmSelectPet.h"
#include "game/account/CHtmlLogin.h"
#include "game/tests/GameShellFake.h"
#include "outside/htmlayout/DomElement.h"
#include "outside/htmlayout/DropList.h"
#include "ui/PageHelpers.h"
#include "testing/FixturePorts.h"
#include "testing/LogCapture.h"
#include "testing/TempFolder.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/OpenWindowSet.h"
#include "ui/PageBehaviors.h"
#include "ui/tests/HtmlWindowFixture.h"
#include "testing/ScreenShot.h"

namespace game_test {
namespace {

namespace dom = htmlayout::dom;

using felbix_test::WaitUntil;
using ui_test::At;
using ui_test::HtmlWindowFixture;

// A port where nothing listens on loopback: the connection is refused at once.
int ClosedPort()
{
    return 1;
}

// The exit requests that reached the stand-in main window, in order (message, wParam).
std::vector<std::pair<UINT, WPARAM>> gMainMessages;

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP_EXITREQUEST || message == WM_APP_EXITNOW)
        gMainMessages.emplace_back(message, wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeMainWindow()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = &MainWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "GameTestMain";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "GameTestMain", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
}

HELEMENT ById(HWND page, const char* id)
{
    std::u16string wide;
    AnsiToWide(id, wide);
    return dom::element::root_element(page).find_by_attribute("id", reinterpret_cast<const wchar_t*>(wide.c_str()));
}

void SetValue(HELEMENT e, const char* text)
{
    std::u16string wide;
    AnsiToWide(text, wide);
    dom::element(e).set_value(json::value(reinterpret_cast<const wchar_t*>(wide.c_str())));
}

std::string Text(HELEMENT e)
{
    std::string out;
    const std::u16string text = dom::element(e).text();
    WideToAnsi(text.c_str(), out);
    return out;
}

// A press and release of the left button at the middle of the element, as a user clicks it.
void Click(HWND page, HELEMENT e)
{
    RECT box{};
    HTMLayoutGetElementLocation(e, &box, VIEW_RELATIVE | BORDER_BOX);
    const LPARAM at = At((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(page, WM_LBUTTONUP, 0, at);
}

// The option list of the account drop-down: its child of type "select".
dom::element AccountList(HWND page)
{
    dom::element username(ById(page, "username"));
    for (unsigned i = 0; i < username.children_count(); ++i)
        if (const wchar_t* type = username.child(i).get_attribute("type"); type && lstrcmpiW(type, L"select") == 0)
            return username.child(i);
    return dom::element();
}

// The drop-down list open on the screen, null while none is.
HWND OpenDropList()
{
    HWND list = FindWindowA(htmlayout::DropList::ClassName(), nullptr);
    return list && IsWindowVisible(list) ? list : nullptr;
}

// A press on the arrow part of the account field, where its list opens.
void PressAccountArrow(HWND page)
{
    RECT box{};
    HTMLayoutGetElementLocation(ById(page, "username"), &box, VIEW_RELATIVE | CONTENT_BOX);
    const LPARAM at = At(box.right - 6, (box.top + box.bottom) / 2);
    SendMessageA(page, WM_MOUSEMOVE, 0, at);
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(page, WM_LBUTTONUP, 0, at);
}

// A click on a row of the open list.
void ChooseRow(HWND list, int row, int rows)
{
    RECT rc{};
    GetClientRect(list, &rc);
    const int height = rc.bottom / rows;
    const LPARAM at = At(rc.right / 2, row * height + height / 2);
    SendMessageA(list, WM_MOUSEMOVE, 0, at);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
}

class GameWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPageBehaviors();
        shell.accountPort = FixturePort("game_gameserver.ports", "world-account");
        shell.imPort = ProsodyPort(FELBIX_PROSODY_DIR);
        ASSERT_NE(shell.accountPort, 0) << "the game server fixture is not running";
        ASSERT_NE(shell.imPort, 0) << "the XMPP server fixture is not running";
        shell.dispatcher = &dispatcher;
        shell.dataRoot = userData.Path();
        shell.mainWindow = MakeMainWindow();
        gMainMessages.clear();
        UserRegistry(Places()).SetAutoLoginUser("");
        shell.StartIm();
    }
    void TearDown() override
    {
        for (HWND w : OpenSkinWindows())
            DestroyWindow(w);
        Pump();
        shell.EndIm();
        shell.ResetClient();
        DestroyWindow(shell.mainWindow);
        UserRegistry(Places()).SetAutoLoginUser("");
    }

    UserDataPlaces Places() const
    {
        UserDataPlaces places;
        places.dataRoot = userData.Path();
        return places;
    }

    // One framework tick: a reply of the game server reaches the windows.
    void Pump()
    {
        shell.client->Poll();
        ui_test::Pump();
    }

    bool Until(const std::function<bool()>& done)
    {
        return WaitUntil(done, [this] { Pump(); });
    }

    static BOOL CALLBACK Collect(HWND w, LPARAM out)
    {
        if (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_LAYERED)
            reinterpret_cast<std::vector<HWND>*>(out)->push_back(w);
        return TRUE;
    }
    static std::vector<HWND> OpenSkinWindows()
    {
        std::vector<HWND> found;
        EnumThreadWindows(GetCurrentThreadId(), &Collect, reinterpret_cast<LPARAM>(&found));
        return found;
    }

    // Whether the main window got that message (with that wParam, or any when -1).
    bool MainGot(UINT message, WPARAM wParam = static_cast<WPARAM>(-1))
    {
        Pump();
        bool got = false;
        for (const auto& [m, w] : gMainMessages)
            got = got || (m == message && (wParam == static_cast<WPARAM>(-1) || w == wParam));
        return got;
    }

    // The form filled as a user types it, then the login button pressed.
    void TypeAndLogin(CHtmlLogin& login, const char* name, const char* password, bool save)
    {
        HWND page = login.GetPageWindow()->m_hWnd;
        SetValue(dom::element(ById(page, "username")).child(0), name);
        SetValue(ById(page, "passwd"), password);
        dom::element(ById(page, "savepasswd"))
            .set_state(save ? UINT(STATE_CHECKED) : 0u, save ? 0u : UINT(STATE_CHECKED));
        Click(page, ById(page, "action_login"));
    }

    // A logged-in account, as the login window leaves it.
    void LogInDemo()
    {
        shell.ConnectGameServer();
        shell.client->Login("demo", "demo123", CHtmlLogin::kClientString, 1);
        if (im_manager_t* im = shell.Im())
            im->SetCredentials("demo", "demo123", false);
        bool loggedIn = false;
        struct Watch : ProtocolDispatcher::ProtocolHandle {
            bool* done;
            explicit Watch(bool* d) : done(d) {}
            bool OnProtocol(int id, int result) override { return id == 256 && result == 0 && (*done = true); }
        } watch(&loggedIn);
        ASSERT_TRUE(Until([&] { return loggedIn; }));
    }

    HtmlWindowFixture pages{FELBIX_SAMPLE_DATA_DIR "/ui.zip"};
    TempFolder userData;
    ProtocolDispatcher dispatcher;
    GameShellFake shell;
};

TEST_F(GameWindowsTest, TypedLoginRemembersTheAccountAndHandsOverToPetSelection)
{
    CHtmlLogin* login = CHtmlLogin::Open(shell, nullptr);
    ASSERT_NE(login, nullptr);
    HWND window = login->m_hWnd;
    EXPECT_TRUE(IsWindowVisible(window));
    // Capitals are the same account: recorded and sent in lower case.
    TypeAndLogin(*login, "DEMO", "demo123", true);
    ASSERT_TRUE(Until([&] { return !IsWindow(window); })) << "a successful login closes the window";
    EXPECT_EQ(shell.commands, (std::vector<std::string>{"selectpet"}));
    EXPECT_TRUE(shell.resultCodes.empty());
    EXPECT_FALSE(MainGot(WM_APP_EXITNOW)) << "handing over does not end the program";
    EXPECT_EQ(ImProcessData::Process().userName, "demo") << "the IM side signs in with the same account";

    std::vector<std::string> accounts;
    RecentAccounts(Places()).LoadAccountList(accounts);
    EXPECT_EQ(accounts, (std::vector<std::string>{"demo"}));
    char remembered[256] = "";
    AccountProfile(Places()).ReadAccountProfile("demo", remembered);
    EXPECT_STREQ(remembered, "demo123");

    // The next login window offers the account with its password.
    CHtmlLogin* again = CHtmlLogin::Open(shell, nullptr);
    ASSERT_NE(again, nullptr);
    HWND page = again->GetPageWindow()->m_hWnd;
    dom::element list = AccountList(page);
    ASSERT_EQ(list.children_count(), 2u);
    EXPECT_EQ(Text(list.child(0)), "demo");
    EXPECT_EQ(Text(list.child(1)), "清除记录");
    EXPECT_TRUE(IsCheckedById(page, "savepasswd"));
    std::string password;
    GetValueTextById(page, "passwd", password);
    EXPECT_EQ(password, "demo123");

    // The window as a user sees it: painted, then read back from the screen.
    Pump();
    RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    const RECT rc = ui_test::WindowRect(again->m_hWnd);
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(felbix_test::SaveScreen(rc, FELBIX_SHOT_DIR "/login-window.png", &pixels));
}

// The typed login's form shows the last account used here with its remembered password; the
// launcher's account and password (-usr, -pwd) serve only its own login type, not this form.
TEST_F(GameWindowsTest, TheFormShowsTheLastAccountWhateverTheLauncherNames)
{
    RecentAccounts(Places()).AddRecentAccount("older");
    AccountProfile(Places()).WriteAccountProfile("older", "older-pw");
    AccountProfile(Places()).WriteAccountProfile("kept", "kept-pw");
    const struct {
        const char* user;
        const char* password;
    } cases[] = {{"", ""}, {"launched", "launched-pw"}, {"kept", "launched-pw"}};
    for (const auto& c : cases) {
        shell.user = c.user;
        shell.password = c.password;
        CHtmlLogin* login = CHtmlLogin::Open(shell, nullptr);
        ASSERT_NE(login, nullptr) << c.user;
        HWND page = login->GetPageWindow()->m_hWnd;
        std::string name;
        GetValueTextById(page, "username", name);
        EXPECT_EQ(name, "older") << c.user;
        std::string password;
        GetValueTextById(page, "passwd", password);
        EXPECT_EQ(password, "older-pw") << c.user;
        login->DestroyWindow();
        Pump();
    }
}

// The account field is a text field where the user sees it: a click on its text puts the caret
// there, End goes to the text's end and BackSpace takes a letter, with the list left closed.
TEST_F(GameWindowsTest, TheAccountFieldEditsWhereItIsClicked)
{
    RecentAccounts(Places()).AddRecentAccount("abcdefgh");
    CHtmlLogin* login = CHtmlLogin::Open(shell, nullptr);
    ASSERT_NE(login, nullptr);
    HWND page = login->GetPageWindow()->m_hWnd;
    HWND field = nullptr;
    HTMLayoutGetElementHwnd(dom::element(ById(page, "username")).child(0), &field, FALSE);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(Until([&] { return IsWindowVisible(field) != FALSE; })) << "the field is on the page";
    const auto caret = [&] {
        DWORD start = 0, end = 0;
        SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return start == end ? static_cast<int>(start) : -1;
    };
    const auto settle = [this] {
        for (int i = 0; i < 20; ++i) {
            Pump();
            Sleep(5);
        }
    };
    // The middle of the text, as the field draws it.
    const LRESULT fourth = SendMessageW(field, EM_POSFROMCHAR, 4, 0);
    POINT at{static_cast<short>(LOWORD(fourth)), static_cast<short>(HIWORD(fourth)) + 4};
    ClientToScreen(field, &at);
    ASSERT_EQ(WindowFromPoint(at), field) << "a click on the text reaches the field";
    SetCursorPos(at.x + 1, at.y);
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, click, sizeof(INPUT));
    ASSERT_TRUE(Until([&] { return caret() == 4; })) << caret();
    for (WORD key : {WORD(VK_END), WORD(VK_BACK)}) {
        INPUT press[2] = {};
        press[0].type = press[1].type = INPUT_KEYBOARD;
        press[0].ki.wVk = press[1].ki.wVk = key;
        press[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, press, sizeof(INPUT));
        settle();
    }
    std::string name;
    GetValueTextById(page, "username", name);
    EXPECT_EQ(name, "abcdefg");
    EXPECT_EQ(caret(), 7);
    EXPECT_EQ(OpenDropList(), nullptr) << "the keys stay with the text";
    login->DestroyWindow();
    Pump();
}

// The account field is a drop-down of the recent accounts: choosing one or typing a name shows
// its remembered password; "清除记录" asks, then forgets every account.
TEST_F(GameWindowsTest, AccountDropDownFillsTheFormAndClearsTheRecords)
{
    RecentAccounts(Places()).AddRecentAccount("alice");
    RecentAccounts(Places()).AddRecentAccount("bob");
    AccountProfile(Places()).WriteAccountProfile("alice", "alice-pw");
    CHtmlLogin* login = CHtmlLogin::Open(shell, nullptr);
    ASSERT_NE(login, nullptr);
    HWND page = login->GetPageWindow()->m_hWnd;
    HWND field = nullptr;
    HTMLayoutGetElementHwnd(dom::element(ById(page, "username")).child(0), &field, FALSE);
    ASSERT_NE(field, nullptr) << "the caption is a text field";
    auto form = [&] {
        std::string name, password;
        GetValueTextById(page, "username", name);
        GetValueTextById(page, "passwd", password);
        return name + "/" + password + (IsCheckedById(page, "savepasswd") ? "/saved" : "/-");
    };
    EXPECT_EQ(form(), "bob//-") << "the most recent account, without a password";
    EXPECT_EQ(OpenDropList(), nullptr) << "the list stays closed until asked for";

    // A screenshot with the list closed, then open.
    RECT window = ui_test::WindowRect(login->m_hWnd);
    RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(felbix_test::SaveScreen(window, FELBIX_SHOT_DIR "/login-account-closed.png", &pixels));
    PressAccountArrow(page);
    HWND list = OpenDropList();
    ASSERT_NE(list, nullptr);
    Pump();
    UpdateWindow(list);
    RECT shown = ui_test::WindowRect(list);
    RECT both{};
    UnionRect(&both, &window, &shown);
    EXPECT_TRUE(felbix_test::SaveScreen(both, FELBIX_SHOT_DIR "/login-account-open.png", &pixels));

    // Choosing the other account fills its password.
    ChooseRow(list, 1, 3);
    EXPECT_EQ(OpenDropList(), nullptr);
    EXPECT_EQ(form(), "alice/alice-pw/saved");

    // Typing: a new name has no password, a known one brings its own.
    SetFocus(field);
    const struct {
        const char* typed;
        const char* shown;
    } typing[] = {{"carol", "carol//-"}, {"alice", "alice/alice-pw/saved"}};
    for (const auto& t : typing) {
        SendMessageA(field, EM_SETSEL, 0, -1);
        for (const char* c = t.typed; *c; ++c)
            SendMessageW(field, WM_CHAR, static_cast<WPARAM>(*c), 0);
        EXPECT_EQ(form(), t.shown);
    }

    // "清除记录" (the last row, chosen by the keys): a no changes nothing, a yes forgets all.
    for (const int answer : {IDCANCEL, IDOK}) {
        shell.boxAnswer = answer;
        shell.boxes.clear();
        SendMessageW(field, WM_KEYDOWN, VK_DOWN, 0);
        ASSERT_NE(OpenDropList(), nullptr);
        SendMessageW(field, WM_KEYDOWN, VK_END, 0);
        SendMessageW(field, WM_KEYDOWN, VK_RETURN, 0);
        EXPECT_EQ(shell.boxes, (std::vector<std::string>{"将清除所有的登陆记录，是否继续？"}));
        std::vector<std::string> accounts;
        RecentAccounts(Places()).LoadAccountList(accounts);
        std::string name;
        GetValueTextById(page, "username", name);
        if (answer == IDCANCEL) {
            EXPECT_EQ(name, "alice") << "the field keeps its account";
            EXPECT_EQ(AccountList(page).children_count(), 3u);
            EXPECT_EQ(accounts.size(), 2u);
        } else {
            EXPECT_EQ(name, "");
            EXPECT_EQ(AccountList(page).children_count(), 0u);
            EXPECT_TRUE(accounts.empty());
            PressAccountArrow(page);
            EXPECT_EQ(OpenDropList(), nullptr) << "an empty list does not open";
        }
    }
    DestroyWindow(login->m_hWnd);
}

// A refused login: the server's text in a box, nothing remembered; only a launcher start keeps
// the window, any other client type ends the program.
TEST_F(GameWindowsTest, RefusedLoginsAreShownAndNeverRemembered)
{
    const struct {
        const char* clientType;
        const char* password;
        bool serverDown;
        bool endsProgram;
    } cases[] = {
        {"1", "wrong-password", false, false},
        {"2", "wrong-password", false, true},
        {"1", "demo123", true, false},
        {"3", "demo123", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clientType) + " " + c.password + (c.serverDown ? " server down" : ""));
        shell.clientType = c.clientType;
        shell.user = "demo";
        shell.password = c.password;
        shell.resultCodes.clear();
        gMainMessages.clear();
        const int port = shell.accountPort;
        if (c.serverDown)
            shell.accountPort = ClosedPort();
        CHtmlLogin* login = CHtmlLogin::Open(shell, nullptr);
        ASSERT_NE(login, nullptr);
        HWND window = login->m_hWnd;
        const bool typed = shell.clientType != "2";
        EXPECT_EQ(IsWindowVisible(window) != 0, typed) << "client type 2 never shows the form";
        if (typed)
            TypeAndLogin(*login, "demo", c.password, true);
        ASSERT_TRUE(Until([&] { return !shell.resultCodes.empty(); }));
        EXPECT_NE(shell.resultCodes[0], 0);
        EXPECT_TRUE(IsWindow(window)) << "the window stays after a refusal";
        EXPECT_EQ(MainGot(WM_APP_EXITNOW), c.endsProgram);
        EXPECT_TRUE(shell.commands.empty());
        char remembered[256] = "";
        AccountProfile(Places()).ReadAccountProfile("demo", remembered);
        EXPECT_STREQ(remembered, "") << "a refused password is not remembered";
        std::string autoUser;
        UserRegistry(Places()).GetAutoLoginUser(autoUser);
        EXPECT_EQ(autoUser, "");
        DestroyWindow(window);
        shell.accountPort = port;
    }
}

// Client type "2" logs in at once with the command line, never shows the form, and the IM side
// gets the same credentials.
TEST_F(GameWindowsTest, CommandLineLoginOfClientTypeTwo)
{
    shell.clientType = "2";
    shell.user = "demo";
    shell.password = "demo123";
    ImProcessData::Process().userName.clear();
    CHtmlLogin* login = CHtmlLogin::Open(shell, nullptr);
    ASSERT_NE(login, nullptr);
    HWND window = login->m_hWnd;
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(ImProcessData::Process().userName, "demo");
    ASSERT_TRUE(Until([&] { return !IsWindow(window); }));
    EXPECT_EQ(shell.commands, (std::vector<std::string>{"selectpet"}));
    EXPECT_FALSE(MainGot(WM_APP_EXITNOW));
}

// The remembered automatic login sends the stored account at once and gives IM its credentials.
TEST_F(GameWindowsTest, AutomaticLoginAlsoSignsTheImSideIn)
{
    AccountProfile(Places()).WriteAccountProfile("demo", "demo123");
    UserRegistry(Places()).SetAutoLoginUser("demo");
    ImProcessData::Process().userName.clear();
    CHtmlLogin* login = CHtmlLogin::Open(shell, nullptr);
    ASSERT_NE(login, nullptr);
    HWND window = login->m_hWnd;
    EXPECT_EQ(ImProcessData::Process().userName, "demo");
    ASSERT_TRUE(Until([&] { return !IsWindow(window); }));
    EXPECT_EQ(shell.commands, (std::vector<std::string>{"selectpet"}));
}

// Clicks on the form's fields and switches leave a login under way alone; the switches keep
// "log in automatically" only with "remember the password".
TEST_F(GameWindowsTest, ClicksOnTheFormKeepThePendingLogin)
{
    CHtmlLogin* login = CHtmlLogin::Open(shell, nullptr);
    ASSERT_NE(login, nullptr);
    HWND window = login->m_hWnd;
    HWND page = login->GetPageWindow()->m_hWnd;
    TypeAndLogin(*login, "demo", "demo123", false);
    const int connects = shell.connects;
    for (const char* id : {"passwd", "savepasswd", "autologin", "username"})
        Click(page, ById(page, id));
    EXPECT_EQ(shell.connects, connects) << "no click but the login's reconnects the game server";
    EXPECT_TRUE(IsCheckedById(page, "autologin"));
    EXPECT_TRUE(IsCheckedById(page, "savepasswd")) << "automatic login checks remember-password";
    Click(page, ById(page, "savepasswd"));
    EXPECT_FALSE(IsCheckedById(page, "savepasswd"));
    EXPECT_FALSE(IsCheckedById(page, "autologin")) << "forgetting the password stops the automatic login";
    ASSERT_TRUE(Until([&] { return !IsWindow(window); })) << "the login sent before the clicks completes";
    EXPECT_EQ(shell.commands, (std::vector<std::string>{"selectpet"}));
}

// The links hand over to registration and password recovery; an empty form sends nothing.
TEST_F(GameWindowsTest, LinksAndEmptyFields)
{
    const struct {
        const char* id;
        const char* command;
    } links[] = {{"regaccount", "reg"}, {"getpass", "getpasswd"}};
    for (const auto& link : links) {
        shell.commands.clear();
        gMainMessages.clear();
        CHtmlLogin* login = CHtmlLogin::Open(shell, nullptr);
        ASSERT_NE(login, nullptr);
        HWND window = login->m_hWnd;
        HWND page = login->GetPageWindow()->m_hWnd;
        Click(page, ById(page, link.id));
        ASSERT_TRUE(Until([&] { return !IsWindow(window); }));
        EXPECT_EQ(shell.commands, (std::vector<std::string>{link.command}));
        EXPECT_FALSE(MainGot(WM_APP_EXITNOW));
    }
    CHtmlLogin* login = CHtmlLogin::Open(shell, nullptr);
    ASSERT_NE(login, nullptr);
    TypeAndLogin(*login, "", "x", false);
    TypeAndLogin(*login, "demo", "", false);
    // A name the game-server client refuses to send is no silent click either.
    shell.commands.clear();
    TypeAndLogin(*login, "de;mo", "demo123", false);
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"请填帐号！", "请填密码！", "输入的内容不能包含“;”"}));
    EXPECT_TRUE(felbix_test::KeepsHolding([&] { return shell.resultCodes.empty() && shell.commands.empty(); },
                                          felbix_test::milliseconds(400), [this] { Pump(); }));
    // Cancel ends the program.
    HWND page = login->GetPageWindow()->m_hWnd;
    HWND window = login->m_hWnd;
    Click(page, ById(page, "action_cancel"));
    ASSERT_TRUE(Until([&] { return !IsWindow(window); }));
    EXPECT_TRUE(MainGot(WM_APP_EXITNOW));
}

// Pet selection: the first pet fills the row; "OK" signs the IM session in for it, the map
// server's answer switches the framework to the account and closes the window.
TEST_F(GameWindowsTest, PetSelectionSignsInToImAndSwitchesTheUser)
{
    LogInDemo();
    CHtmSelectPet* select = CHtmSelectPet::Open(shell, nullptr, nullptr);
    ASSERT_NE(select, nullptr);
    HWND window = select->m_hWnd;
    HWND page = select->GetPageWindow()->m_hWnd;
    // The first pet is chosen once both the roles and the profile are there, in either order.
    ASSERT_TRUE(Until([&] { return select->Selected() == 0; }));
    EXPECT_TRUE(select->RolesLoaded());
    HELEMENT row = ById(page, "_ch0");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Text(ById(page, "name")), "咪咪");
    EXPECT_EQ(Text(ById(page, "desc")), "20级小猫（公）");
    EXPECT_EQ(shell.board["petnum"], "2") << "the count of every pet of the account";
    EXPECT_EQ(shell.board["pettype"], "小猫");
    EXPECT_EQ(shell.avatar0.experience, 2000);
    EXPECT_EQ(shell.events, (std::vector<std::string>{"selectpet"}));

    const RECT rc = ui_test::WindowRect(window);
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(felbix_test::SaveScreen(rc, FELBIX_SHOT_DIR "/selectpet-window.png", &pixels));

    // The IM sign-in waits on this thread; the page says nothing of the wait, before or after it.
    const std::string pageHint = Text(ById(page, "hint"));
    Click(page, ById(page, "OK"));
    EXPECT_EQ(Text(ById(page, "hint")), pageHint);
    ASSERT_TRUE(Until([&] { return !IsWindow(window); }));
    ASSERT_NE(shell.ImSession(), nullptr);
    EXPECT_TRUE(shell.ImSession()->IsLoggedIn());
    EXPECT_EQ(shell.ImSession()->GetMyInfo()->jid, "demo@localhost");
    EXPECT_EQ(shell.switchedUsers, (std::vector<std::string>{"demo"}));
    EXPECT_EQ(shell.events.back(), "loginok");
    EXPECT_EQ(shell.imReplacements, 0);
    EXPECT_TRUE(shell.board.empty()) << "the window's board values go with it";
}

// A wrong IM password: the text for state 15 (or an unknown error), a fresh IM session, the
// window stays.
TEST_F(GameWindowsTest, FailedImSignInKeepsTheWindowAndStartsAFreshSession)
{
    LogInDemo();
    shell.ImSession()->SetCredentials("demo", "not-the-password", false);
    CHtmSelectPet* select = CHtmSelectPet::Open(shell, nullptr, nullptr);
    ASSERT_NE(select, nullptr);
    // Entering before a pet is chosen only asks for one: wait for the first pet, which needs the
    // profile as well as the roles.
    ASSERT_TRUE(Until([&] { return select->Selected() == 0; }));
    const std::string pageHint = Text(ById(select->GetPageWindow()->m_hWnd, "hint"));
    select->EnterGame();
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].rfind("很抱歉，", 0), 0u) << shell.boxes[0];
    EXPECT_EQ(Text(ById(select->GetPageWindow()->m_hWnd, "hint")), pageHint) << "the wait's line goes with it";
    EXPECT_EQ(shell.imReplacements, 1);
    EXPECT_TRUE(IsWindow(select->m_hWnd));
    EXPECT_TRUE(shell.switchedUsers.empty());
}

// "Cancel" and the close button log out; the reply brings the login window back, and ends the
// program for any client type but "1", and with a remembered automatic login (which would log
// straight back in); that setting is kept.
TEST_F(GameWindowsTest, LogoutReturnsToLogin)
{
    const struct {
        const char* clientType;
        bool autoLogin;
        UINT exitMessage;  // 0: the program goes on
    } cases[] = {{"1", false, 0},
                 {"2", false, WM_APP_EXITNOW},
                 {"1", true, WM_APP_EXITREQUEST},
                 {"2", true, WM_APP_EXITREQUEST}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clientType) + (c.autoLogin ? " auto-login" : ""));
        shell.clientType = c.clientType;
        shell.commands.clear();
        gMainMessages.clear();
        UserRegistry(Places()).SetAutoLoginUser(c.autoLogin ? "demo" : "");
        LogInDemo();
        CHtmSelectPet* select = CHtmSelectPet::Open(shell, nullptr, nullptr);
        ASSERT_NE(select, nullptr);
        HWND window = select->m_hWnd;
        HWND page = select->GetPageWindow()->m_hWnd;
        ASSERT_TRUE(Until([&] { return select->RolesLoaded(); }));
        const int replaced = shell.imReplacements;
        Click(page, ById(page, "Cancel"));
        ASSERT_TRUE(Until([&] { return !IsWindow(window); }));
        EXPECT_EQ(shell.commands, (std::vector<std::string>{"login"}));
        EXPECT_EQ(shell.imReplacements, replaced + 1);
        EXPECT_EQ(MainGot(WM_APP_EXITNOW, 1), c.exitMessage == WM_APP_EXITNOW);
        EXPECT_EQ(MainGot(WM_APP_EXITREQUEST, 1), c.exitMessage == WM_APP_EXITREQUEST);
        std::string autoUser = "?";
        UserRegistry(Places()).GetAutoLoginUser(autoUser);
        EXPECT_EQ(autoUser, c.autoLogin ? "demo" : "");
    }
}

// The program's face opens the windows that exist and logs the others.
TEST_F(GameWindowsTest, TheFaceOpensLoginAndSelection)
{
    GameWindowsProgram face(shell, GameHosts{});
    const size_t before = OpenSkinWindows().size();
    face.OpenWindow("CHtmlLogin", nullptr, -1);
    EXPECT_EQ(OpenSkinWindows().size(), before + 1);
    face.OpenWindow("CHtmlGetPasswd", nullptr, -1);
    EXPECT_EQ(OpenSkinWindows().size(), before + 2);
    face.OpenWindow("CHtmlRegPet", nullptr, SW_SHOWNOACTIVATE);
    EXPECT_EQ(OpenSkinWindows().size(), before + 3) << "the species window";
    LogCapture log;
    face.OpenWindow("CHtmlNoSuchWindow", nullptr, -1);
    EXPECT_EQ(face.CreateKeptWindow("CHtmlNoSuchEither", "", nullptr), nullptr);
    EXPECT_EQ(OpenSkinWindows().size(), before + 3) << "a class without a window is only logged";
    EXPECT_NE(log.Text().find("unknown window class : CHtmlNoSuchWindow"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("unknown window class : CHtmlNoSuchEither"), std::string::npos) << log.Text();
    EXPECT_EQ(log.Text().find("not built yet"), std::string::npos) << log.Text();
}

}  // namespace
}  // namespace game_test
