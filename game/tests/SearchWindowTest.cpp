// The player search window over the sample page, logged in to the loopback world as "seeker1":
// what its searches send, how it shows what comes back, and its buddy requests and visits over
// two throw-away XMPP sessions ("seeker1" and "seeker2"). The windows show without the
// activation: these tests can run beside others.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/CBase64.h"
#include "game/GameWindowsProgram.h"
#include "game/search/CHtmlSearch.h"
#include "game/tests/GameShellFake.h"
#include "game/tests/GameTestHelpers.h"
#include "game/tests/WorldWindowTest.h"
#include "im/ImSessionHost.h"
#include "im/im_manager_t.h"
#include "net/CBusinessInterface.h"
#include "net/ProtocolIds.h"
#include "outside/htmlayout/DomElement.h"
#include "petrec/PetInfo.h"
#include "petrec/PetRules.h"
#include "testing/FixturePorts.h"
#include "testing/ScreenShot.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/PageBehaviors.h"
#include "ui/tests/HtmlWindowFixture.h"

namespace game_test {
namespace {

namespace dom = htmlayout::dom;

// Buddy requests and chat lines as the IM session hands them on; every request is accepted.
class RecordingHub : public ImSessionHost {
public:
    void PostIMText(const std::string& sender, const std::string& text) override
    {
        texts.push_back(sender + " " + text);
    }
    void NotifyBuddyOnline(int) override {}
    void NotifyBuddyOffline(int) override {}
    std::string GetTipText(const char*) override { return std::string(); }
    void ShowPetMessage(const std::string&) override {}
    BuddyAnswer OnBuddyRequest(const std::string& jid) override
    {
        requests.push_back(jid);
        return BuddyAnswer::Accept;
    }

    std::vector<std::string> requests;
    std::vector<std::string> texts;
};

std::string Unbase64(const std::string& text)
{
    std::string out;
    PublicLib::CBase64().Decode(out, text);
    return out;
}

// A request's body after its session token.
std::string AfterToken(const std::string& body)
{
    const size_t semicolon = body.find(';');
    return semicolon == std::string::npos ? std::string() : body.substr(semicolon + 1);
}

class SearchWindowTest : public game_test::WorldWindowTest {
protected:
    void SetUp() override
    {
        WorldWindowTest::SetUp();
        shell.imPort = ProsodyPort(FELBIX_PROSODY_DIR);
        shell.StartIm();
        shell.ConnectGameServer();
        shell.client->Login("seeker1", "seeker123", "felbix-test", 1);
        ASSERT_TRUE(Until([&] { return replies.Heard(kRepLogin); }));
        ASSERT_TRUE(replies.Heard(kRepLogin, 0));
        // The own address, as the IM sign-in sets it.
        shell.ImSession()->GetMyInfo()->jid = "seeker1@localhost";
    }
    void TearDown() override
    {
        window.reset();
        if (pal)
            pal->Logout();
        pal.reset();
        shell.EndIm();
        shell.ResetClient();
    }

    void Pump() override { PumpWithIm(pal.get()); }

    CHtmlSearch& Open()
    {
        window = std::make_unique<CHtmlSearch>(shell);
        const HWND made = window->CreateSearchWindow(nullptr);
        EXPECT_NE(made, nullptr);
        ShowWindow(made, SW_SHOWNOACTIVATE);
        return *window;
    }
    bool IsOpen() const { return window && window->m_hWnd && IsWindow(window->m_hWnd); }
    HELEMENT El(const char* id) { return FirstById(window->Page(), id); }
    void Type(const char* id, const std::u16string& text) { dom::element(El(id)).set_value(json::value(text)); }
    void SetInt(const char* id, int value) { dom::element(El(id)).set_value(json::value(value)); }
    // A press and release of the left button at the middle of the element, as a user clicks it.
    void Click(HELEMENT e)
    {
        ASSERT_NE(e, nullptr);
        const POINT at = ui_test::ElementMiddle(e);
        SendMessageA(window->Page(), WM_LBUTTONDOWN, MK_LBUTTON, ui_test::At(at.x, at.y));
        SendMessageA(window->Page(), WM_LBUTTONUP, 0, ui_test::At(at.x, at.y));
    }
    void Click(const char* id) { Click(El(id)); }
    // A click on a row of the table lands on one of its cells.
    void ClickRow(const dom::element& row) { Click(static_cast<HELEMENT>(row.child(1))); }
    void ClickRadio(const char* group, size_t index)
    {
        const std::string selector = std::string("[type='radio'][name='") + group + "']";
        std::vector<dom::element> buttons = dom::element(PageRoot()).find_all(selector.c_str());
        ASSERT_GT(buttons.size(), index) << group;
        Click(static_cast<HELEMENT>(buttons[index]));
    }
    HELEMENT PageRoot()
    {
        HELEMENT root = nullptr;
        HTMLayoutGetRootElement(window->Page(), &root);
        return root;
    }
    // The result table's rows with an id (the found players), in order.
    std::vector<dom::element> Rows()
    {
        std::vector<dom::element> rows;
        for (const dom::element& row : dom::element(El("result")).find_all("tr"))
            if (row.get_attribute("id"))
                rows.push_back(row);
        return rows;
    }
    std::string Cell(const dom::element& row, unsigned column) { return TextOf(row.child(column)); }
    bool Hidden(const char* id)
    {
        const wchar_t* display = dom::element(El(id)).get_style_attribute("display");
        return display && display[0] == L'n';
    }
    bool Disabled(const char* id) { return dom::element(El(id)).get_state(STATE_DISABLED); }
    // Searches by account through the form and waits for the answer.
    void SearchAccount(const char16_t* account)
    {
        const size_t heard = replies.Count(kRepSearchUser);
        Type("account", account);
        Click("search");
        ASSERT_TRUE(Until([&] { return replies.Count(kRepSearchUser) > heard; }));
    }
    // The window opened, the account searched and its row chosen.
    void ChooseFound(const char16_t* account)
    {
        Open();
        SearchAccount(account);
        std::vector<dom::element> rows = Rows();
        ASSERT_EQ(rows.size(), 1u);
        ClickRow(rows[0]);
        ASSERT_FALSE(Disabled("add"));
    }

    // Registered before any window, so it hears every reply.
    ReplyLog replies;
    std::unique_ptr<CHtmlSearch> window;
    ImProcessData palData;
    std::unique_ptr<im_manager_t> pal;
    RecordingHub hub, palHub;
};

// Each way of filling the form and what goes to the server: the request and its body after the
// session token, or nothing.
TEST_F(SearchWindowTest, SearchesSendWhatTheFormSays)
{
    std::vector<std::pair<uint16_t, std::string>> sent;
    shell.client->SetRequestTap([&](uint16_t id, const std::string& body) {
        sent.emplace_back(id, id == kReqSearchUser ? Unbase64(body) : body);
        return true;
    });
    struct Case {
        const char* name;
        std::function<void()> fill;
        uint16_t request;  // 0: nothing is sent
        std::string body;
    };
    const Case cases[] = {
        {"no search type clicked: by name", [&] { Type("account", u"seeker2"); }, kReqSearchUser, "seeker2;null;null;"},
        {"three names",
         [&] {
             Type("account", u"a");
             Type("usernick", u"小芳");
             Type("petnick", u"花花猫");
         },
         kReqSearchUser, u8"a;小芳;花花猫;"},
        {"nothing typed", [] {}, 0, ""},
        {"a name with the separator", [&] { Type("petnick", u"x;y"); }, 0, ""},
        // The first province and its first city are chosen when the window opens; both sexes
        // are "不限" (any).
        {"filter as it opens", [&] { ClickRadio("searchtype", 1); }, kReqSearchUserEx, "1;101;3;0;0;0;3;0;0;"},
        {"filter with every field",
         [&] {
             ClickRadio("searchtype", 1);
             dom::element state(El("state"));
             state.set_value(json::value(3));
             window->OnBehaviorEvent(static_cast<HELEMENT>(state.find_first("option[value='3']")),
                                     static_cast<HELEMENT>(state), SELECT_SELECTION_CHANGED, 0);
             SetInt("city", 302);
             ClickRadio("usersex", 1);
             SetInt("userage_min", 18);
             SetInt("userage_max", 30);
             SetInt("pettype", 2);
             ClickRadio("petsex", 0);
             SetInt("petlevel_min", 5);
             SetInt("petlevel_max", -3);
         },
         kReqSearchUserEx, "3;302;1;18;30;2;0;5;0;"},
        {"back to names",
         [&] {
             ClickRadio("searchtype", 1);
             ClickRadio("searchtype", 0);
             Type("usernick", u"老王");
         },
         kReqSearchUser, u8"null;老王;null;"},
    };
    for (const Case& c : cases) {
        Open();
        sent.clear();
        shell.boxes.clear();
        c.fill();
        Click("search");
        if (c.request == 0) {
            EXPECT_TRUE(sent.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].first, c.request) << c.name;
        EXPECT_EQ(AfterToken(sent[0].second), c.body) << c.name;
        EXPECT_TRUE(shell.boxes.empty()) << c.name;
    }
    // The refused name says why.
    Open();
    shell.boxes.clear();
    Type("account", u"a;b");
    Click("search");
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_NE(shell.boxes[0].find("不能包含"), std::string::npos);
}

// Names from the server go into the table as text; the own account's line and lines that make no
// address are left out; a failed answer empties a shown table.
TEST_F(SearchWindowTest, ResultsShowAsTextWithoutTheOwnLine)
{
    // Made through the game windows' face, the window comes anew each time.
    GameWindowsProgram program(shell, GameHosts{});
    const HWND first = program.CreateKeptWindow("CHtmlSearch", "", nullptr);
    const HWND second = program.CreateKeptWindow("CHtmlSearch", "", nullptr);
    EXPECT_FALSE(IsWindow(first));
    ASSERT_TRUE(IsWindow(second));
    DestroyWindow(second);

    Open();
    EXPECT_TRUE(Hidden("result"));
    EXPECT_TRUE(Hidden("add"));
    EXPECT_TRUE(Hidden("dropin"));
    SearchAccount(u"seeker3");
    EXPECT_FALSE(Hidden("result"));
    EXPECT_FALSE(Hidden("add"));
    EXPECT_TRUE(Disabled("add"));
    EXPECT_TRUE(Disabled("dropin"));
    std::vector<dom::element> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    dom::element row = rows[0];
    EXPECT_EQ(AttributeOf(row, "id"), "seeker3");
    EXPECT_EQ(Cell(row, 1), "<img src=x>");
    EXPECT_EQ(Cell(row, 2), "5");
    EXPECT_EQ(Cell(row, 3), "<b>坏</b>&amp;");
    EXPECT_EQ(Cell(row, 4), "seeker3");
    EXPECT_GE(std::atoi(Cell(row, 5).c_str()), 46);
    // The only picture is the pet's face; no element was made of the names.
    ASSERT_EQ(row.find_all("img").size(), 1u);
    EXPECT_EQ(AttributeOf(row.find_first("img"), "src"), "images/friendlist/doggirl.png");
    EXPECT_FALSE(row.find_first("b").is_valid());
    // As a user sees it with the row chosen.
    ClickRow(row);
    EXPECT_FALSE(Disabled("dropin"));
    Pump();
    UpdateWindow(window->Page());
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(
        felbix_test::SaveScreen(ui_test::WindowRect(window->m_hWnd), FELBIX_SHOT_DIR "/search-window.png", &pixels));

    // Nobody found: the shown table empties.
    SearchAccount(u"nobody");
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(window->Results().empty());

    // The own account is found, and left out.
    SearchAccount(u"seeker1");
    EXPECT_TRUE(Rows().empty());

    // An answer with lines the window cannot use: too short, an account with an address in it,
    // the own account in another case; a type digit without a picture shows the unknown face.
    const std::string zed = "Zed," + std::string("5bCP6Iqz") + ",," + "9,7,40";
    shell.client->HandleReply(kRepSearchUser, "0;4;a@b.example,,,1,1,1;short,line;" + zed + ";SEEKER1,,,0,1,1");
    rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(AttributeOf(rows[0], "id"), "Zed");
    EXPECT_EQ(Cell(rows[0], 3), "小芳");
    EXPECT_EQ(AttributeOf(rows[0].find_first("img"), "src"), "images/friendlist/petoffline.png");

    // A longer answer, rows in the server's order with each kind's face.
    shell.client->HandleReply(kRepSearchUser,
                              "0;5;lili,5Li95Li9,5bCP55m9,3,50,31;seeker2,5bCP6Iqz,6Iqx6Iqx54yr,1,24,25;"
                              "seeker4,6ICB546L,5aSn6buE,2,31,51;moo,6Zi/54mb,5ZOe5ZOe,4,1,12;"
                              "cowgirl,5bCP576O,5aae5aae,5,8,19");
    rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(Cell(rows[1], 1), "花花猫");
    EXPECT_EQ(AttributeOf(rows[4].find_first("img"), "src"), "images/friendlist/cowgirl.png");
    Pump();
    UpdateWindow(window->Page());
    EXPECT_TRUE(felbix_test::SaveScreen(ui_test::WindowRect(window->m_hWnd), FELBIX_SHOT_DIR "/search-window-rows.png",
                                        &pixels));
}

// Only a row with an id chooses a player; without one, "add" and "dropin" do nothing.
TEST_F(SearchWindowTest, RowsWithAnIdEnableTheButtons)
{
    Open();
    SearchAccount(u"seeker2");
    ASSERT_EQ(Rows().size(), 1u);
    window->AddBuddy();
    window->DropIn();
    Click("add");
    Click("dropin");
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_TRUE(IsOpen());

    ClickRow(Rows()[0]);
    EXPECT_FALSE(Disabled("add"));
    EXPECT_FALSE(Disabled("dropin"));
    EXPECT_EQ(window->SelectedAccount(), "seeker2");
    // A row without an id (here the header row, as the table would report it).
    dom::element header = dom::element(El("result")).find_first("tr");
    window->OnBehaviorEvent(static_cast<HELEMENT>(header), static_cast<HELEMENT>(header.parent()), TABLE_ROW_CLICK, 0);
    EXPECT_TRUE(Disabled("add"));
    EXPECT_EQ(window->SelectedAccount(), "");
    // A new answer forgets the chosen row.
    ClickRow(Rows()[0]);
    SearchAccount(u"seeker2");
    EXPECT_TRUE(Disabled("add"));
    EXPECT_EQ(window->SelectedAccount(), "");
    Click("close");
    EXPECT_TRUE(Until([&] { return !IsOpen(); }));
}

// Shown as the "search" command shows it (taking the activation), the window gives the keyboard
// to the account field.
TEST_F(SearchWindowTest, ShownWithTheActivationTheAccountFieldTakesTheKeyboard)
{
    window = std::make_unique<CHtmlSearch>(shell);
    const HWND made = window->CreateSearchWindow(nullptr);
    ASSERT_NE(made, nullptr);
    HWND account = nullptr;
    HTMLayoutGetElementHwnd(El("account"), &account, FALSE);
    ASSERT_NE(account, nullptr);
    ASSERT_NE(account, window->Page());
    ShowWindow(made, SW_SHOW);
    EXPECT_TRUE(Until([&] { return GetFocus() == account; }));
}

// Adding a buddy and visiting from the results, over two signed-in sessions: the refusals of a
// visit, the question before anything goes to someone who is not a buddy, the buddy request, the
// limit and the buddy already there, and the visit once they are buddies.
TEST_F(SearchWindowTest, BuddiesAndVisitsFromTheResults)
{
    im_manager_t* im = shell.Im();
    im->SetSessionHost(&hub);
    im->SetCredentials("seeker1", "seeker123", false);
    ASSERT_TRUE(im->Login(801, "localhost", 50));
    pal = std::make_unique<im_manager_t>(palData);
    pal->SetServer("127.0.0.1", shell.imPort);
    pal->SetSessionHost(&palHub);
    pal->SetCredentials("seeker2", "seeker123", false);
    ASSERT_TRUE(pal->Login(802, "localhost", 50));
    ASSERT_TRUE(Until([&] { return im->IsPresent() && pal->IsPresent(); }));
    ASSERT_EQ(im->GetVisitState(), "st_idle");
    const int palId = UserIdOfJid("seeker2@localhost");
    ASSERT_EQ(im->FindBuddy(palId), nullptr) << "the accounts start as strangers";
    shell.tipTexts["IDS_TIP_ADDBUDDYEXIST"] = "他已经是你的好友了。";
    shell.tipTexts["IDS_TIP_ADDBUDDYFAILED"] = "好友已经有 %d 个了，加不了新的好友啦。";

    // Below the world's level for outings (3).
    im->GetMyInfo()->level = 2;
    ChooseFound(u"seeker2");
    Click("dropin");
    ASSERT_FALSE(shell.boxes.empty());
    EXPECT_EQ(shell.boxes.back(), "3级才可以出去玩");
    // Busy: the own status says with what.
    im->GetMyInfo()->level = 10;
    im->FireVisitEvent("work");
    im->GetMyInfo()->cardTexts[2] = "正在工作：<送报纸>";
    Click("dropin");
    EXPECT_EQ(shell.boxes.back(), "正在工作：&lt;送报纸&gt;");
    im->FireVisitEvent("work.end");
    ASSERT_EQ(im->GetVisitState(), "st_idle");
    EXPECT_TRUE(IsOpen());

    // Not a buddy: the user is asked first; "no" sends nothing. The chat line after it arrives
    // first, so nothing went before it.
    shell.boxAnswer = IDCANCEL;
    const size_t boxes = shell.boxes.size();
    Click("dropin");
    ASSERT_EQ(shell.boxes.size(), boxes + 1);
    EXPECT_NE(shell.boxes.back().find("还不是你的好友"), std::string::npos);
    EXPECT_EQ(im->GetVisitState(), "st_idle");
    EXPECT_EQ(im->GetPartner() ? im->GetPartner()->jid : std::string(), "");
    ASSERT_TRUE(im->SendChat(palId, "marker", "seeker2@localhost"));
    ASSERT_TRUE(Until([&] { return !palHub.texts.empty(); }));
    EXPECT_TRUE(palHub.requests.empty());
    EXPECT_TRUE(IsOpen());

    // "Yes": only the buddy request goes; the visit has not started.
    shell.boxAnswer = IDOK;
    Click("dropin");
    EXPECT_TRUE(Until([&] { return !IsOpen(); }));
    ASSERT_TRUE(Until([&] { return !palHub.requests.empty(); }));
    EXPECT_EQ(palHub.requests, std::vector<std::string>{"seeker1@localhost"});
    EXPECT_EQ(im->GetVisitState(), "st_idle");
    EXPECT_EQ(pal->GetVisitState(), "st_idle");
    ASSERT_TRUE(Until([&] {
        const BuddyInfo* buddy = im->FindBuddy(palId);
        return buddy && buddy->presence != 0 && pal->FindBuddy(UserIdOfJid("seeker1@localhost"));
    }));

    // Already a buddy.
    ChooseFound(u"seeker2");
    Click("add");
    EXPECT_EQ(shell.boxes.back(), "他已经是你的好友了。");
    EXPECT_TRUE(IsOpen());
    // The list is full.
    shell.maxBuddyCnt = 1;
    ChooseFound(u"seeker4");
    Click("add");
    EXPECT_EQ(shell.boxes.back(), "好友已经有 1 个了，加不了新的好友啦。");
    EXPECT_TRUE(IsOpen());
    shell.maxBuddyCnt = 50;

    // A buddy: the visit starts at once and the other side takes it.
    ChooseFound(u"seeker2");
    Click("dropin");
    EXPECT_TRUE(Until([&] { return !IsOpen(); }));
    EXPECT_EQ(im->GetVisitState(), "st_dropining");
    ASSERT_NE(im->GetPartner(), nullptr);
    EXPECT_EQ(im->GetPartner()->jid, "seeker2@localhost");
    EXPECT_TRUE(Until([&] { return pal->GetVisitState() == "st_dropining"; }));
    im->FireVisitEvent("dropin.leave");
    EXPECT_TRUE(Until([&] { return pal->GetVisitState() == "st_idle"; }));
}

}  // namespace
}  // namespace game_test
