// The settings window over the sample page, against the loopback world's accounts "setter1" to
// "setter3" (password "setter123"). The local data live in a temporary data root; the registry
// values the switches write are put back as they were. The IM session never signs in: the
// signature stays in the own record. The window shows without the activation.
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/TextConv.h"
#include "foundation/sys/RegistryValue.h"
#include "game/settings/CHtmlsetting.h"
#include "game/settings/OpenSettingsWindows.h"
#include "game/tests/GameShellFake.h"
#include "game/tests/GameTestHelpers.h"
#include "game/tests/WorldWindowTest.h"
#include "im/im_manager_t.h"
#include "net/CBusinessInterface.h"
#include "net/FixedField.h"
#include "net/ProtocolIds.h"
#include "outside/htmlayout/DomElement.h"
#include "testing/FixturePorts.h"
#include "testing/ScreenShot.h"
#include "testing/TempFolder.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/PageBehaviors.h"
#include "ui/PageHelpers.h"
#include "ui/tests/HtmlWindowFixture.h"
#include "userdata/UserRegistry.h"

namespace game_test {
namespace {

namespace dom = htmlayout::dom;

// The tray icon choices that reached the stand-in main window (wParam each).
std::vector<WPARAM> gTrayChoices;

LRESULT CALLBACK SettingsMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    static const UINT trayIconCustom = RegisterWindowMessageA("WM_TRAYICONCUSTOM");
    if (message == trayIconCustom)
        gTrayChoices.push_back(wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeMainWindow()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = &SettingsMainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "SettingsTestMain";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "SettingsTestMain", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                           nullptr);
}

// A registry value as it was before the test, put back after it.
class SavedValue {
public:
    explicit SavedValue(const char* path)
        : value_(path, HKEY_LOCAL_MACHINE), existed_(value_.Exists()), text_(value_.Read())
    {
    }
    ~SavedValue()
    {
        if (existed_)
            value_.Write(text_);
        else
            value_.Remove();
    }

private:
    RegUtil::registry_string<std::string> value_;
    bool existed_;
    std::string text_;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path)
{
    return std::ifstream(path, std::ios::binary).good();
}

// A press and release of the left button at the middle of the element, as a user clicks it.
void Click(HWND page, HELEMENT e)
{
    const POINT at = ui_test::ElementMiddle(e);
    SendMessageA(page, WM_MOUSEMOVE, 0, ui_test::At(at.x, at.y));
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, ui_test::At(at.x, at.y));
    SendMessageA(page, WM_LBUTTONUP, 0, ui_test::At(at.x, at.y));
}

std::string ValueText(HWND page, const char* id)
{
    std::string text = "<missing>";
    GetValueTextById(page, id, text);
    return text;
}

void SetValue(HWND page, const char* id, const std::string& text)
{
    std::u16string wide;
    AnsiToWide(text.c_str(), wide);
    dom::element(FirstById(page, id)).set_value(json::value(reinterpret_cast<const wchar_t*>(wide.c_str())));
}

// Chooses the option of that value in a shortcut slot, as the slot's list does.
void ChooseShortcut(HWND page, const char* slot, int value)
{
    dom::element options = dom::element(FirstById(page, slot)).child(2);
    for (unsigned i = 0; i < options.children_count(); ++i) {
        dom::element option = options.child(i);
        const bool chosen = AttributeOf(option, "value") == std::to_string(value);
        option.set_state(chosen ? UINT(STATE_CHECKED | STATE_CURRENT) : 0u,
                         chosen ? 0u : UINT(STATE_CHECKED | STATE_CURRENT), false);
    }
}

// The page window of a skin window the opener made: the plain popup it owns.
struct PageSearch {
    HWND skin;
    HWND page = nullptr;
};

BOOL CALLBACK FindPage(HWND w, LPARAM data)
{
    auto* search = reinterpret_cast<PageSearch*>(data);
    if (GetWindow(w, GW_OWNER) == search->skin && !(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_LAYERED))
        search->page = w;
    return TRUE;
}

HWND PageOf(HWND skin)
{
    PageSearch search{skin};
    EnumThreadWindows(GetCurrentThreadId(), &FindPage, reinterpret_cast<LPARAM>(&search));
    return search.page;
}

std::string ClassOf(HWND page, const std::string& id)
{
    return AttributeOf(FirstById(page, id.c_str()), "class");
}

class SettingsWindowTest : public game_test::WorldWindowTest {
protected:
    void SetUp() override
    {
        WorldWindowTest::SetUp();
        shell.dataRoot = userData.Path() + "felbix\\";
        shell.mainWindow = MakeMainWindow();
        gTrayChoices.clear();
        shell.StartIm();
    }
    void TearDown() override
    {
        Forget();
        shell.EndIm();
        shell.ResetClient();
        DestroyWindow(shell.mainWindow);
    }

    // The object made by Open and its window, gone.
    void Forget()
    {
        if (object_ && object_->m_hWnd && IsWindow(object_->m_hWnd))
            object_->DestroyWindow();
        Pump();
        object_.reset();
    }

    // Read from the reply log, which hears every reply before the windows (they take theirs).
    int AwaitReply(int replyId)
    {
        const size_t from = replies.heard.size();
        int result = -1000;
        Until([&] {
            for (size_t i = from; i < replies.heard.size() && result == -1000; ++i) {
                if (replies.heard[i].first == replyId)
                    result = replies.heard[i].second;
            }
            return result != -1000;
        });
        return result;
    }

    // The account logged in with its pet selected and its profile read, as after pet selection.
    void LogIn(const std::string& name, const std::string& password = "setter123")
    {
        shell.ConnectGameServer();
        shell.client->Login(name, password, "test", 1);
        ASSERT_EQ(AwaitReply(kRepLogin), 0);
        shell.client->GetProfile();
        ASSERT_EQ(AwaitReply(kRepGetProfile), 0);
        shell.client->GetRoles();
        ASSERT_EQ(AwaitReply(kRepGetRoles), 0);
        RoleList* roles = nullptr;
        ASSERT_TRUE(shell.client->GetRoleList(roles) && roles && !roles->empty());
        shell.client->SelectRole(roles->front().roleId);
        ASSERT_EQ(AwaitReply(kRepSelectRole), 0);
        ASSERT_NE(shell.client->selectedRole, nullptr);
    }

    // The profile as the world holds it now, into the client's cache.
    void ReadProfileAgain()
    {
        shell.client->GetProfile();
        ASSERT_EQ(AwaitReply(kRepGetProfile), 0);
    }

    UserProfile& Profile()
    {
        UserProfile* profile = nullptr;
        shell.client->GetProfileData(profile);
        return *profile;
    }

    // A settings object made now (its records filled from what the client holds) with its window
    // shown without the activation. It replaces the one made before, as the opener keeps one: the
    // earlier one would take the answers meant for this one.
    CHtmlsetting& Open()
    {
        Forget();
        object_ = std::make_unique<CHtmlsetting>(shell);
        CHtmlsetting& window = *object_;
        EXPECT_TRUE(window.Create(shell.mainWindow, 0));
        window.ShowWindow(SW_SHOWNOACTIVATE);
        Pump();
        return window;
    }

    // The logged-in account's folder in the data root, for files the test writes there.
    void MakeAccountFolder()
    {
        CreateDirectoryA((userData.Path() + "felbix").c_str(), nullptr);
        CreateDirectoryA((userData.Path() + "felbix\\" + shell.client->LoginName()).c_str(), nullptr);
    }

    std::string AccountFile(const std::string& name)
    {
        return userData.Native("felbix\\" + shell.client->LoginName() + "\\" + name);
    }

    TempFolder userData;
    ReplyLog replies;
    SavedValue autoLoginValue{UserRegistry::kAutoLoginPath};
    SavedValue autoRunValue{UserRegistry::kAutoRunPath};
    std::unique_ptr<CHtmlsetting> object_;
};

// The form shows the account's profile, the signature, the settings file's values and the
// switches as the registry holds them; the first tab page is up.
TEST_F(SettingsWindowTest, FormShowsTheAccountAndItsSwitches)
{
    LogIn("setter1");
    MakeAccountFolder();
    userData.WriteFile("felbix\\setter1\\uisetting.ini",
                       "[chat]\r\nsendmsgkey=0\r\n[floattool]\r\nenable=1\r\n[shortcut]\r\naction1=2\r\naction3=5\r\n"
                       "action4=42\r\n");
    UserRegistry(UserDataPlaces{}).SetAutoLoginUser("setter1");
    UserDataPlaces places;
    places.programFolder = "C:\\felbix\\";
    UserRegistry(places).SetAutoRun(false);
    shell.ImSession()->SetSignature("今天很开心");
    CHtmlsetting& window = Open();
    HWND page = window.Page();
    ASSERT_NE(page, nullptr);

    const UserProfile& p = Profile();
    EXPECT_EQ(ValueText(page, "mastername"), FieldText(p.nick));
    EXPECT_FALSE(FieldText(p.nick).empty());
    EXPECT_EQ(ValueText(page, "celltel"), FieldText(p.mobile));
    EXPECT_EQ(ValueText(page, "tel"), FieldText(p.phone));
    EXPECT_EQ(ValueText(page, "qq"), FieldText(p.qq));
    EXPECT_EQ(ValueText(page, "msn"), FieldText(p.msn));
    EXPECT_EQ(ValueText(page, "sign"), "今天很开心");
    EXPECT_EQ(TextOf(FirstById(page, "birthday")), FieldText(p.birth));
    EXPECT_EQ(AttributeOf(FirstById(page, "birthday"), "value"), FieldText(p.birth));
    EXPECT_EQ(GetRadioIndex(page, "xingbie"), p.sex == '1' ? 1 : 0);
    EXPECT_EQ(GetRadioIndex(page, "msgsend"), 0);
    EXPECT_EQ(GetRadioIndex(page, "petsize"), 2);
    EXPECT_EQ(GetRadioIndex(page, "petactive"), 1);
    EXPECT_TRUE(IsCheckedById(page, "allowsound"));
    EXPECT_TRUE(IsCheckedById(page, "autologin"));
    EXPECT_FALSE(IsCheckedById(page, "autorun"));
    EXPECT_TRUE(IsCheckedById(page, "allowfloattool"));
    EXPECT_EQ(window.Loaded().petName, "小设1");

    // Each slot's caption is its action's option; an action without an option shows nothing.
    const std::pair<const char*, const char*> slots[] = {{"shortcutselect", "（无）"},
                                                         {"shortcutselect2", "查看状态"},
                                                         {"shortcutselect3", "（无）"},
                                                         {"shortcutselect4", "拍照"},
                                                         {"shortcutselect5", ""}};
    for (const auto& [slot, caption] : slots) {
        dom::element e(FirstById(page, slot));
        EXPECT_EQ(TextOf(e.child(0)), caption) << slot;
    }
    EXPECT_EQ(GetValueIntById(page, "shortcutselect4"), 5);

    EXPECT_EQ(ClassOf(page, "content1"), "visible");
    for (int i = 2; i <= 7; ++i)
        EXPECT_EQ(ClassOf(page, "content" + std::to_string(i)), "yinc") << i;
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(
        felbix_test::SaveScreen(ui_test::WindowRect(window.m_hWnd), FELBIX_SHOT_DIR "/settings-window.png", &pixels));
    Click(page, FirstById(page, "setup7"));
    Pump();
    EXPECT_TRUE(
        felbix_test::SaveScreen(ui_test::WindowRect(window.m_hWnd), FELBIX_SHOT_DIR "/settings-tab7.png", &pixels));
    window.DestroyWindow();

    // Another account's automatic login is not this one's.
    UserRegistry(UserDataPlaces{}).SetAutoLoginUser("setter2");
    EXPECT_FALSE(IsCheckedById(Open().Page(), "autologin"));
}

// A tab button shows its page and hides the six others.
TEST_F(SettingsWindowTest, TabButtonsShowTheirPage)
{
    LogIn("setter1");
    CHtmlsetting& window = Open();
    HWND page = window.Page();
    for (int tab : {4, 7, 6, 2, 5, 3, 1}) {
        Click(page, FirstById(page, ("setup" + std::to_string(tab)).c_str()));
        for (int i = 1; i <= 7; ++i) {
            EXPECT_EQ(ClassOf(page, "content" + std::to_string(i)), i == tab ? "visible" : "yinc")
                << "tab " << tab << " page " << i;
        }
        EXPECT_EQ(ClassOf(page, "setup" + std::to_string(tab)), "tab on");
        if (tab == 4) {
            Pump();
            std::vector<uint32_t> pixels;
            const std::string path = std::string(FELBIX_SHOT_DIR "/settings-tab") + std::to_string(tab) + ".png";
            EXPECT_TRUE(felbix_test::SaveScreen(ui_test::WindowRect(window.m_hWnd), path.c_str(), &pixels));
        }
    }
}

// "idok" sends only what changed and the window closes when every request it sent is answered,
// at once when none went out. The world keeps what it was sent.
TEST_F(SettingsWindowTest, ApplySendsWhatChangedAndClosesWhenAnswered)
{
    LogIn("setter1");
    struct Case {
        const char* what;
        std::function<void(HWND)> edit;
        std::vector<int> sent;                  // the replies heard, in order of the requests
        std::function<void()> check = nullptr;  // what the world keeps, read back
    } cases[] = {
        {"nothing changed", [](HWND) {}, {}},
        {"the fourth shortcut", [](HWND page) { ChooseShortcut(page, "shortcutselect4", 7); }, {kRepChgShortCut}},
        // Twenty double-byte characters: the 32-byte field keeps fifteen, never half of one.
        {"a nick longer than its field",
         [](HWND page) {
             std::string nick;
             for (int i = 0; i < 20; ++i)
                 nick += "长";
             SetValue(page, "mastername", nick);
         },
         {kRepChangeProfile},
         [this] {
             std::string nick;
             for (int i = 0; i < 15; ++i)
                 nick += "长";
             EXPECT_EQ(FieldText(Profile().nick), nick);
         }},
        {"nick and QQ",
         [](HWND page) {
             SetValue(page, "mastername", "新昵称");
             SetValue(page, "qq", "7654321");
         },
         {kRepChangeProfile}},
        {"the sex", [](HWND page) { SetRadioIndex(page, "xingbie", 1); }, {kRepChangeProfile}},
        {"the signature alone", [](HWND page) { SetValue(page, "sign", "换个签名"); }, {}},
        {"a password without its repetition",
         [](HWND page) {
             SetValue(page, "password0", "setter123");
             SetValue(page, "password1", "other123");
         },
         {}},
        {"profile and shortcut together",
         [](HWND page) {
             SetValue(page, "tel", "0571-1234567");
             ChooseShortcut(page, "shortcutselect", 3);
         },
         {kRepChangeProfile, kRepChgShortCut}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        replies.heard.clear();
        CHtmlsetting& window = Open();
        HWND skin = window.m_hWnd;
        HWND page = window.Page();
        c.edit(page);
        Click(page, FirstById(page, "idok"));
        ASSERT_TRUE(Until([&] { return !IsWindow(skin); }));
        std::vector<int> heard;
        for (const auto& [id, result] : replies.heard) {
            if (id == kRepChangePwd || id == kRepChangeProfile || id == kRepChgShortCut) {
                heard.push_back(id);
                EXPECT_EQ(result, 0) << id;
            }
        }
        std::sort(heard.begin(), heard.end());
        std::vector<int> expected = c.sent;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(heard, expected);
        EXPECT_FALSE(window.PasswordPending() || window.ProfilePending() || window.ShortcutPending());
        ReadProfileAgain();
        if (c.check)
            c.check();
    }
    EXPECT_EQ(shell.ImSession()->GetMyInfo()->Signature(), "换个签名");
    EXPECT_TRUE(shell.boxes.empty());

    // What the world keeps: the profile read again, the shortcuts asked for again, and the
    // account's own settings file.
    EXPECT_EQ(FieldText(Profile().nick), "新昵称");
    EXPECT_EQ(FieldText(Profile().qq), "7654321");
    EXPECT_EQ(FieldText(Profile().phone), "0571-1234567");
    EXPECT_EQ(Profile().sex, '1');
    shell.client->GetShortCut();
    ASSERT_EQ(AwaitReply(kRepGetShortCut), 0);
    EXPECT_EQ(shell.client->ShortcutActions(), (ShortcutSettings{3, 0, 0, 7, 0}));
    const std::string ini = ReadFile(AccountFile("uisetting.ini"));
    EXPECT_NE(ini.find("action0=3"), std::string::npos) << ini;
    EXPECT_NE(ini.find("action3=7"), std::string::npos) << ini;
}

// The window takes every password, profile and shortcut answer, whatever its result, so no
// receiver after it hears one. One it did not ask for changes nothing: the form stays open with
// its request still waiting, nothing is said and the settings file is not written.
TEST_F(SettingsWindowTest, AnswersItDidNotAskForAreTakenAndChangeNothing)
{
    LogIn("setter1");
    MakeAccountFolder();
    CHtmlsetting& window = Open();
    HWND skin = window.m_hWnd;
    HWND page = window.Page();
    ReplyLog later;
    const std::string ini = ReadFile(AccountFile("uisetting.ini"));
    auto unasked = [&] {
        for (int id : {kRepChangePwd, kRepChangeProfile, kRepChgShortCut}) {
            for (int result : {0, 13})
                dispatcher.OnProtocol(id, result);
        }
        for (int i = 0; i < 5; ++i)
            ui_test::Pump();
    };
    unasked();
    EXPECT_TRUE(later.heard.empty());
    EXPECT_TRUE(IsWindow(skin));
    EXPECT_TRUE(shell.resultCodes.empty());
    EXPECT_EQ(ReadFile(AccountFile("uisetting.ini")), ini);

    // With its own profile change on the way, the others' answers leave it waiting.
    SetValue(page, "qq", "1234567");
    Click(page, FirstById(page, "idok"));
    ASSERT_TRUE(window.ProfilePending());
    for (int id : {kRepChangePwd, kRepChgShortCut})
        dispatcher.OnProtocol(id, 0);
    ui_test::Pump();
    EXPECT_TRUE(window.ProfilePending());
    EXPECT_TRUE(IsWindow(skin));
    ASSERT_TRUE(Until([&] { return !IsWindow(skin); }));
    EXPECT_TRUE(later.heard.empty());
    EXPECT_TRUE(shell.resultCodes.empty());
}

// A password change with two different new passwords asks first: "yes" leaves the form for
// re-entry with nothing sent, "no" sends the change with the first new password and applies the
// rest. A matching change goes to the world; a refused one is said.
TEST_F(SettingsWindowTest, DifferentNewPasswordsAskBeforeTheFirstIsSent)
{
    LogIn("setter2");
    const struct {
        int answer;
        bool closes;
        std::vector<int> sent;
    } cases[] = {{IDOK, false, {}}, {IDCANCEL, true, {kRepChangePwd, kRepChangeProfile}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer == IDOK ? "yes" : "no");
        replies.heard.clear();
        shell.boxes.clear();
        shell.boxAnswer = c.answer;
        CHtmlsetting& window = Open();
        HWND skin = window.m_hWnd;
        HWND page = window.Page();
        SetValue(page, "password0", "setter123");
        SetValue(page, "password1", "first123");
        SetValue(page, "password2", "second123");
        SetValue(page, "msn", c.answer == IDOK ? "yes@example.com" : "no@example.com");
        Click(page, FirstById(page, "idok"));
        ASSERT_EQ(shell.boxes, std::vector<std::string>{"两次密码不一致，是否重填？"});
        EXPECT_EQ(window.PasswordPending(), c.closes);
        if (c.closes) {
            ASSERT_TRUE(Until([&] { return !IsWindow(skin); }));
        }
        for (int i = 0; i < 5; ++i)
            Pump();
        EXPECT_EQ(IsWindow(skin) != FALSE, !c.closes);
        EXPECT_FALSE(window.PasswordPending());
        std::vector<int> heard;
        for (const auto& reply : replies.heard)
            if (reply.first == kRepChangePwd || reply.first == kRepChangeProfile)
                heard.push_back(reply.first);
        EXPECT_EQ(heard, c.sent);
    }
    // The account now logs in with the first of the two new passwords; back as it was.
    shell.ResetClient();
    LogIn("setter2", "first123");
    shell.client->ChangePwd("first123", "setter123");
    ASSERT_EQ(AwaitReply(kRepChangePwd), 0);
    shell.ResetClient();
    LogIn("setter2");

    // The same new password twice: the world takes it, and the account logs in with it.
    shell.boxAnswer = IDOK;
    shell.boxes.clear();
    const struct {
        const char* old;
        int result;
    } changes[] = {{"wrong-old", 13}, {"setter123", 0}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.old);
        shell.resultCodes.clear();
        CHtmlsetting& window = Open();
        HWND skin = window.m_hWnd;
        HWND page = window.Page();
        SetValue(page, "password0", change.old);
        SetValue(page, "password1", "changed123");
        SetValue(page, "password2", "changed123");
        Click(page, FirstById(page, "idok"));
        EXPECT_TRUE(window.PasswordPending());
        ASSERT_TRUE(Until([&] { return !IsWindow(skin); }));
        EXPECT_EQ(shell.resultCodes, change.result == 0 ? std::vector<int>{} : std::vector<int>{change.result});
    }
    EXPECT_TRUE(shell.boxes.empty());
    shell.ResetClient();
    LogIn("setter2", "changed123");
    // Back as it was, for the next run against the same world.
    shell.client->ChangePwd("changed123", "setter123");
    EXPECT_EQ(AwaitReply(kRepChangePwd), 0);
}

// The switches take effect when clicked, and stay after a cancel.
TEST_F(SettingsWindowTest, SwitchesTakeEffectWhenClicked)
{
    LogIn("setter1");
    UserDataPlaces places;
    places.programFolder = "C:\\felbix\\";
    UserRegistry(places).SetAutoRun(false);
    UserRegistry(places).SetAutoLoginUser("");
    CHtmlsetting& window = Open();
    HWND skin = window.m_hWnd;
    HWND page = window.Page();
    RegUtil::registry_string<std::string> run(UserRegistry::kAutoRunPath, HKEY_LOCAL_MACHINE);
    auto autoLogin = [] {
        std::string user = "?";
        UserRegistry(UserDataPlaces{}).GetAutoLoginUser(user);
        return user;
    };

    Click(page, FirstById(page, "autorun"));
    ASSERT_TRUE(IsCheckedById(page, "autorun"));
    EXPECT_TRUE(run.Exists());
    EXPECT_NE(run.Read().find("start.exe"), std::string::npos) << run.Read();
    Click(page, FirstById(page, "autologin"));
    EXPECT_EQ(autoLogin(), "setter1");
    Click(page, FirstById(page, "allowfloattool"));
    EXPECT_NE(ReadFile(AccountFile("uisetting.ini")).find("enable=1"), std::string::npos);

    Click(page, FirstById(page, "setup3"));
    std::vector<dom::element> sendKeys = dom::element::root_element(page).find_all("[name='msgsend']");
    ASSERT_EQ(sendKeys.size(), 2u);
    Click(page, sendKeys[0]);
    EXPECT_NE(ReadFile(AccountFile("uisetting.ini")).find("sendmsgkey=0"), std::string::npos);
    Click(page, sendKeys[1]);
    EXPECT_NE(ReadFile(AccountFile("uisetting.ini")).find("sendmsgkey=1"), std::string::npos);

    Click(page, FirstById(page, "setup1"));
    std::vector<dom::element> icons = dom::element::root_element(page).find_all("[name='icon']");
    ASSERT_EQ(icons.size(), 2u);
    Click(page, icons[1]);
    Pump();
    EXPECT_EQ(gTrayChoices, std::vector<WPARAM>{1});

    // Off again: the launcher's value goes, the automatic login is emptied; a cancel keeps that.
    Click(page, FirstById(page, "autorun"));
    EXPECT_FALSE(run.Exists());
    Click(page, FirstById(page, "autologin"));
    Click(page, FirstById(page, "idcancel"));
    ASSERT_TRUE(Until([&] { return !IsWindow(skin); }));
    EXPECT_FALSE(run.Exists());
    EXPECT_EQ(autoLogin(), "");
    EXPECT_NE(ReadFile(AccountFile("uisetting.ini")).find("enable=1"), std::string::npos);
}

// "clearbuff" deletes the files of the logged-in account's own folder and nothing else; a login
// name that is no plain folder name deletes nothing.
TEST_F(SettingsWindowTest, ClearingDeletesOnlyTheOwnAccountsFolder)
{
    LogIn("setter1");
    const char* const own[] = {"felbix\\setter1\\uisetting.ini", "felbix\\setter1\\profile.dat",
                               "felbix\\setter1\\cache\\page.bin"};
    const char* const others[] = {"felbix\\setter2\\uisetting.ini", "felbix\\accounts.dat", "outside.txt"};
    auto writeAll = [&] {
        CreateDirectoryA((userData.Path() + "felbix").c_str(), nullptr);
        for (const char* dir : {"felbix\\setter1", "felbix\\setter1\\cache", "felbix\\setter2"})
            CreateDirectoryA((userData.Path() + dir).c_str(), nullptr);
        for (const char* name : own)
            userData.WriteFile(name, "x");
        for (const char* name : others)
            userData.WriteFile(name, "x");
    };

    // Names that are no plain folder name, then the account's own.
    for (const char* name : {"..", "..\\setter2", "setter1\\..\\setter2", "a#b", "", "setter1"}) {
        SCOPED_TRACE(name);
        writeAll();
        shell.client->loginName = name;
        CHtmlsetting& window = Open();
        HWND page = window.Page();
        Click(page, FirstById(page, "clearbuff"));
        const bool plain = std::string(name) == "setter1";
        for (const char* file : own)
            EXPECT_EQ(FileExists(userData.Native(file)), !plain) << file;
        for (const char* file : others)
            EXPECT_TRUE(FileExists(userData.Native(file))) << file;
        window.DestroyWindow();
    }
}

// The opener keeps one object: a reopened window shows the values last applied, not a fresh copy
// from the server, while the three switches are read again from the registry and the settings
// file. Another account gets a fresh object.
TEST_F(SettingsWindowTest, ReopeningShowsTheAppliedValuesAndRereadsTheSwitches)
{
    LogIn("setter3");
    UserDataPlaces places;
    places.programFolder = "C:\\felbix\\";
    UserRegistry(places).SetAutoRun(false);
    UserRegistry(places).SetAutoLoginUser("");
    HWND skin = OpenSettingsWindow(shell, shell.mainWindow);
    ASSERT_NE(skin, nullptr);
    ShowWindow(skin, SW_SHOWNOACTIVATE);
    Pump();
    HWND page = PageOf(skin);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ValueText(page, "mastername"), "设置丙");
    SetValue(page, "mastername", "丙的新名");
    Click(page, FirstById(page, "idok"));
    ASSERT_TRUE(Until([&] { return !IsWindow(skin); }));

    // The profile in the client is left as the server sent it; the switches change outside.
    UserRegistry(places).SetAutoLoginUser("setter3");
    MakeAccountFolder();
    userData.WriteFile("felbix\\setter3\\uisetting.ini", "[floattool]\r\nenable=1\r\n");
    skin = OpenSettingsWindow(shell, shell.mainWindow);
    ASSERT_NE(skin, nullptr);
    page = PageOf(skin);
    EXPECT_EQ(ValueText(page, "mastername"), "丙的新名");
    EXPECT_TRUE(IsCheckedById(page, "autologin"));
    EXPECT_TRUE(IsCheckedById(page, "allowfloattool"));
    DestroyWindow(skin);

    // Another account: its own values.
    shell.ResetClient();
    LogIn("setter1");
    skin = OpenSettingsWindow(shell, shell.mainWindow);
    ASSERT_NE(skin, nullptr);
    page = PageOf(skin);
    EXPECT_EQ(ValueText(page, "mastername"), FieldText(Profile().nick));
    DestroyWindow(skin);
}

}  // namespace
}  // namespace game_test
