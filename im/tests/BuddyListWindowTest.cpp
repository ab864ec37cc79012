// The buddy list window over the sample page "friendlist.htm": the tree a fixture roster builds,
// the sort orders, the row menu commands, the buddy requests it asks about and the box they open
// over it (also under a window manager: im_buddy_request_openbox and _managed), its placement, and two
// accounts of the throw-away XMPP server that see each other's rows change.
#include "im/CHtmlBuddyList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/sys/RegistryValue.h"
#include "im/BuddyListProgram.h"
#include "im/ImSessionHost.h"
#include "im/tests/AcceptingHub.h"
#include "im/tests/HundredsLevels.h"
#include "im/im_client_t.h"
#include "im/im_manager_t.h"
#include "net/CBusinessInterface.h"
#include "outside/htmlayout/AnsiText.h"
#include "testing/FixturePorts.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/tests/HtmlWindowFixture.h"
#include "petrec/PetRules.h"
#include "testing/ScreenShot.h"
#include "testing/DisplayStacking.h"
#include "testing/XDisplay.h"
#include "ui/tests/ScreenChecks.h"
#include "foundation/sys/WindowStacking.h"

namespace {

using felbix_test::WaitUntil;
using htmlayout::dom::element;

BuddyInfo Card(const char* jid, uint8_t presence, int type, int exp, const char* pet, const char* nick,
               const char* status, const char* signature, std::vector<std::string> groups)
{
    BuddyInfo b;
    b.jid = jid;
    b.presence = presence;
    b.petType = static_cast<uint8_t>(type);
    b.experience = exp;
    b.cardTexts[0] = pet;
    b.cardTexts[1] = nick;
    b.cardTexts[2] = status;
    b.cardTexts[3] = signature;
    b.groups = std::move(groups);
    return b;
}

class FixtureSource : public BuddyListHost {
public:
    void Put(const BuddyInfo& b) { roster[ImUserId(b.jid)] = b; }

    const std::map<int, BuddyInfo>& GetBuddyMap() override { return roster; }
    const BuddyInfo* FindBuddy(int userId) override
    {
        auto it = roster.find(userId);
        return it != roster.end() ? &it->second : nullptr;
    }
    const PetInfo* GetMyInfo() override { return &own; }
    std::string OwnNick() override { return nick; }
    std::string OwnAccount() override { return account; }
    void SetRosterHandler(roster_handler_t* h) override { handler = h; }
    void QueueCommand(const std::string& name, int type, int userId) override
    {
        queued.push_back(name + " " + std::to_string(type) + " " + std::to_string(userId));
        if (name == "delfriend")
            roster.erase(userId);
    }
    std::vector<std::string> PendingBuddyRequests() override { return pending; }
    void AnswerBuddyRequest(const std::string& jid, bool accept) override
    {
        answers.push_back(jid + (accept ? " yes" : " no"));
        pending.erase(std::remove(pending.begin(), pending.end(), jid), pending.end());
    }
    bool AskBuddyRequest(HWND owner, const std::string& jid) override
    {
        asked.push_back(jid);
        askedOver = owner;
        // A request that arrives while the box is up.
        if (jid == "first@localhost")
            pending.push_back("second@localhost");
        return jid != "second@localhost";
    }
    const PetLevelTable& Levels() override { return levels; }

    HundredsLevels levels;
    std::map<int, BuddyInfo> roster;
    PetInfo own;
    std::string nick = "我的昵称";
    std::string account = "myacc";
    roster_handler_t* handler = nullptr;
    std::vector<std::string> queued;
    std::vector<std::string> pending;
    std::vector<std::string> answers;
    std::vector<std::string> asked;
    HWND askedOver = nullptr;
};

// The fixture roster: three groups, online and offline buddies, Chinese texts, a nick holding
// markup, a buddy in two groups and one in none.
void FillRoster(FixtureSource& source)
{
    source.Put(Card("mimi@localhost", 1, 1, 2500, "咪咪", "小美<b>粗</b>", "在玩游戏", "天天开心", {"同学"}));
    source.Put(Card("wang@localhost", 1, 2, 800, "旺财", "阿旺", "心情不错", "", {"同学", "家人"}));
    source.Put(Card("niu@localhost", 0, 4, 0, "", "", "", "", {"家人"}));
    source.Put(Card("lulu@localhost", 1, 5, 40, "露露", "Lulu", "去工作了", "", {"朋友"}));
    source.Put(Card("solo@localhost", 1, 3, 120, "豆豆", "单飞", "上课中", "$usernick&amp;", {}));
}

class BuddyListWindowTest : public ::testing::Test {
protected:
    BuddyListWindowTest() : fixture(FELBIX_SAMPLE_DATA_DIR "/ui.zip")
    {
        source.own.petType = 2;
        source.own.cardTexts[3] = "我的签名<i>";
        FillRoster(source);
    }
    ~BuddyListWindowTest() override
    {
        if (list.m_hWnd)
            list.DestroyWindow();
    }

    HWND Page() const { return list.GetPageWindow()->m_hWnd; }
    element Root() const { return element::root_element(Page()); }
    static std::string Ansi(const std::u16string& text) { return htmlayout::U16ToAnsi(text); }
    static std::string Attr(const element& e, const char* name)
    {
        const wchar_t* v = e.get_attribute(name);
        return v ? htmlayout::U16ToAnsi(htmlayout::U16(reinterpret_cast<const WCHAR*>(v))) : "<none>";
    }
    static element ById(const element& start, const char* id)
    {
        return start.find_by_attribute("id", reinterpret_cast<const wchar_t*>(htmlayout::AnsiToU16(id).c_str()));
    }

    // The tree as "group: nick|nick|…" lines, rows in page order.
    std::vector<std::string> Tree()
    {
        std::vector<std::string> lines;
        element tree = ById(Root(), "treeview");
        for (unsigned g = 0; g < tree.children_count(); ++g) {
            element group = tree.child(g);
            std::string line = Attr(group, "name") + ":";
            element items = ById(group, "allitem");
            for (unsigned r = 0; r < items.children_count(); ++r)
                line += (r ? "|" : "") + Account(items.child(r));
            lines.push_back(line);
        }
        return lines;
    }
    // The account of a row through the window's row map.
    std::string Account(const element& row)
    {
        const int id = list.UserIdOfRow(row.get_element_uid());
        for (const auto& [key, buddy] : source.roster)
            if (key == id)
                return buddy.jid.substr(0, buddy.jid.find('@'));
        return "?";
    }
    std::vector<element> RowsOf(const char* account)
    {
        std::vector<element> rows;
        for (const element& row : Root().find_all("[id='oneItem']"))
            if (Account(row) == account)
                rows.push_back(row);
        return rows;
    }

    ui_test::HtmlWindowFixture fixture;
    FixtureSource source;
    CHtmlBuddyList list{source};
};

TEST_F(BuddyListWindowTest, FixtureRosterBuildsTheTree)
{
    ASSERT_NE(list.Create(nullptr), nullptr);
    EXPECT_EQ(source.handler, &list) << "the window is the roster handler";
    EXPECT_EQ(CHtmlBuddyList::SortKind(), 4);
    // Descending status text (GBK: 在 D4, 心 D0, 上 C9, 去 C8, then none): online buddies first,
    // groups in the order the rows meet them.
    EXPECT_EQ((std::vector<std::string>{"同学:mimi|wang", "家人:wang|niu", "无分组:solo", "朋友:lulu"}), Tree());

    // The own card.
    EXPECT_EQ(Ansi(ById(Root(), "usernickaccount").text()), "我的昵称 (myacc)");
    EXPECT_EQ(Ansi(ById(Root(), "usersign").text()), "我的签名<i>");
    EXPECT_EQ(Attr(ById(Root(), "mypetimage"), "class"), "dogboy");

    // An online row; the nick's markup shows as text and makes no element.
    const std::vector<element> mimi = RowsOf("mimi");
    ASSERT_EQ(mimi.size(), 1u);
    EXPECT_EQ(Attr(mimi[0], "title"), "小美<b>粗</b> (mimi) - 天天开心");
    EXPECT_EQ(Attr(ById(mimi[0], "petstatus"), "src"), "images\\friendlist\\game.png");
    EXPECT_EQ(Attr(ById(mimi[0], "petimage"), "class"), "catgirl");
    EXPECT_EQ(Ansi(mimi[0].find_first(".nick").text()), "小美<b>粗</b>");
    EXPECT_FALSE(mimi[0].find_first("b").is_valid());
    EXPECT_EQ(Ansi(mimi[0].find_first(".level").text()), "25");
    EXPECT_EQ(Ansi(mimi[0].find_first(".petnick").text()), "咪咪");
    EXPECT_EQ(Ansi(mimi[0].find_first(".sign").text()), "天天开心");
    EXPECT_EQ(Ansi(mimi[0].find_first(".chenghao").text()), "");

    // An offline row.
    const std::vector<element> niu = RowsOf("niu");
    ASSERT_EQ(niu.size(), 1u);
    EXPECT_EQ(Attr(niu[0], "class"), "offlinebuddy-menu");
    EXPECT_EQ(Attr(niu[0], "title"), "离线");
    EXPECT_EQ(Attr(ById(niu[0], "petstatus"), "src"), "images\\friendlist\\offlinestatus.png");
    EXPECT_EQ(Attr(ById(niu[0], "petimage"), "class"), "petoffline");
    EXPECT_EQ(Ansi(niu[0].find_first(".level").text()), "");
    EXPECT_EQ(Ansi(niu[0].find_first(".chenghao").text()), "niu");

    // Status pictures of the others; group names in the group rows.
    EXPECT_EQ(Attr(ById(RowsOf("lulu")[0], "petstatus"), "src"), "images\\friendlist\\job.png");
    EXPECT_EQ(Attr(ById(RowsOf("solo")[0], "petstatus"), "src"), "images\\friendlist\\study.png");
    EXPECT_EQ(Attr(ById(RowsOf("wang")[0], "petstatus"), "src"), "images\\friendlist\\normal.png");
    // A buddy's text holding a placeholder or an entity shows as written.
    EXPECT_EQ(Ansi(RowsOf("solo")[0].find_first(".sign").text()), "$usernick&amp;");
    EXPECT_EQ(Ansi(RowsOf("solo")[0].find_first(".nick").text()), "单飞");
    EXPECT_EQ(Ansi(ById(Root(), "groupname").text()), "同学");
    EXPECT_EQ(Root().find_all("[id='onegroup']").size(), 4u) << "the page's own template copies are gone";
}

TEST_F(BuddyListWindowTest, RosterAndPresenceChangesRebuildTheList)
{
    ASSERT_NE(list.Create(nullptr), nullptr);
    source.roster.erase(ImUserId("solo@localhost"));
    source.handler->OnRosterChanged();
    EXPECT_EQ((std::vector<std::string>{"同学:mimi|wang", "家人:wang|niu", "朋友:lulu"}), Tree());
    source.roster[ImUserId("niu@localhost")] =
        Card("niu@localhost", 1, 4, 60, "牛牛", "老牛", "正在练习", "", {"家人"});
    source.handler->OnPresenceChanged();
    // 正 D5 sorts before 在 D4: the buddy's row comes first now.
    EXPECT_EQ((std::vector<std::string>{"家人:niu|wang", "同学:mimi|wang", "朋友:lulu"}), Tree());
    EXPECT_EQ(Attr(ById(RowsOf("niu")[0], "petstatus"), "src"), "images\\friendlist\\train.png");
}

TEST_F(BuddyListWindowTest, SortCommandsOnAnyElementReorderTheRows)
{
    ASSERT_NE(list.Create(nullptr), nullptr);
    struct Case {
        const char* command;
        std::vector<std::string> tree;
    };
    const Case cases[] = {
        // Pet names: "" (niu), 豆豆 B6B9, 露露 C2B6, 旺财 CDFA, 咪咪 DFE4.
        {"sortbypetnick", {"家人:niu|wang", "无分组:solo", "朋友:lulu", "同学:wang|mimi"}},
        {"SortByPetType", {"同学:mimi|wang", "家人:wang|niu", "无分组:solo", "朋友:lulu"}},
        {"sortbypetlevel", {"家人:niu|wang", "朋友:lulu", "无分组:solo", "同学:wang|mimi"}},
        // Nicks: "" (niu), Lulu, then GBK: 阿旺 B0A2, 单飞 B5A5, 小美 D0A1.
        {"sortbyusernick", {"家人:niu|wang", "朋友:lulu", "同学:wang|mimi", "无分组:solo"}},
    };
    for (const Case& c : cases) {
        list.OnMenuCommand(0, c.command);
        EXPECT_EQ(c.tree, Tree()) << c.command;
    }
    // A row's sort command sorts as well; an unknown word changes nothing.
    list.OnMenuCommand(RowsOf("mimi")[0].get_element_uid(), "sortbypettype");
    EXPECT_EQ(CHtmlBuddyList::SortKind(), 0);
    list.OnMenuCommand(0, "sortbymood");
    EXPECT_EQ(CHtmlBuddyList::SortKind(), 0);
    EXPECT_TRUE(source.queued.empty());
}

TEST_F(BuddyListWindowTest, MenuCommandsQueueTheShellsCommandsForTheRowsBuddy)
{
    ASSERT_NE(list.Create(nullptr), nullptr);
    const int wang = ImUserId("wang@localhost");
    const int niu = ImUserId("niu@localhost");
    const std::vector<element> wangRows = RowsOf("wang");
    ASSERT_EQ(wangRows.size(), 2u);
    const UINT first = wangRows[0].get_element_uid();
    const UINT second = wangRows[1].get_element_uid();
    const UINT offline = RowsOf("niu")[0].get_element_uid();

    list.OnMenuCommand(first, "viewbuddystatus");
    list.OnMenuCommand(second, "dropin");
    list.OnMenuCommand(second, "Give");
    list.OnMenuCommand(first, "chat");
    list.OnMenuCommand(offline, "chat");  // offline: nothing
    list.OnMenuCommand(offline, "give");
    const std::string w = std::to_string(wang);
    EXPECT_EQ((std::vector<std::string>{"viewbuddystatus 8 " + w, "dropin 1 " + w, "give 8 " + w, "chat 1 " + w,
                                        "give 8 " + std::to_string(niu)}),
              source.queued);

    // A buddy that left the roster since the rows were made: nothing.
    source.queued.clear();
    source.roster.erase(wang);
    list.OnMenuCommand(first, "chat");
    list.OnMenuCommand(second, "delfriend");
    EXPECT_TRUE(source.queued.empty());

    // Deleting rebuilds the list (the fixture drops the buddy when the command is queued).
    list.OnMenuCommand(offline, "delfriend");
    EXPECT_EQ(source.queued, std::vector<std::string>{"delfriend 8 " + std::to_string(niu)});
    EXPECT_EQ((std::vector<std::string>{"同学:mimi", "无分组:solo", "朋友:lulu"}), Tree());
}

// Keys for the popup menu that comes up next on this thread, sent from inside its loop.
std::vector<WPARAM> g_menuKeys;
bool g_menuDriven = false;
void CALLBACK DriveMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND menu = FindWindowA("#32768", nullptr);
    if (!menu || !IsWindowVisible(menu))
        return;
    KillTimer(nullptr, timer);
    g_menuDriven = true;
    for (WPARAM key : g_menuKeys)
        PostMessageA(menu, WM_KEYDOWN, key, 0);
}

TEST_F(BuddyListWindowTest, RightClickOnARowOffersThePagesMenuForItsBuddy)
{
    ASSERT_NE(list.Create(nullptr), nullptr);
    list.ShowWindow(SW_SHOWNOACTIVATE);
    struct Case {
        const char* account;
        std::vector<WPARAM> keys;
        std::string queued;
    };
    const std::string wang = std::to_string(ImUserId("wang@localhost"));
    const std::string niu = std::to_string(ImUserId("niu@localhost"));
    const Case cases[] = {
        // "buddymenu": chat, viewbuddystatus, dropin, …
        {"wang", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, "dropin 1 " + wang},
        // "offlinebuddymenu": give, delfriend, …
        {"niu", {VK_DOWN, VK_RETURN}, "give 8 " + niu},
        // Escape chooses nothing.
        {"wang", {VK_ESCAPE}, ""},
    };
    for (const Case& c : cases) {
        source.queued.clear();
        const RECT at = RowsOf(c.account).back().get_location(ROOT_RELATIVE | BORDER_BOX);
        const LPARAM point = ui_test::At((at.left + at.right) / 2, (at.top + at.bottom) / 2);
        g_menuKeys = c.keys;
        g_menuDriven = false;
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, DriveMenu);
        PostMessageA(Page(), WM_RBUTTONDOWN, MK_RBUTTON, point);
        PostMessageA(Page(), WM_RBUTTONUP, 0, point);
        // The menu came up and was answered, and is gone again.
        EXPECT_TRUE(
            WaitUntil([&] { return g_menuDriven && !IsWindowVisible(FindWindowA("#32768", nullptr)); }, ui_test::Pump))
            << c.account;
        ui_test::Pump();
        KillTimer(nullptr, timer);
        EXPECT_EQ(source.queued, c.queued.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.queued})
            << c.account;
    }
}

TEST_F(BuddyListWindowTest, WaitingBuddyRequestsAreAskedOneByOne)
{
    source.pending = {"first@localhost"};
    ASSERT_NE(list.Create(nullptr), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return source.pending.empty(); }, ui_test::Pump));
    EXPECT_EQ((std::vector<std::string>{"first@localhost", "second@localhost"}), source.asked);
    EXPECT_EQ((std::vector<std::string>{"first@localhost yes", "second@localhost no"}), source.answers);
    EXPECT_EQ(source.askedOver, list.m_hWnd);
}

// A source that asks as the program does, with the program's box.
class BoxAskingSource : public FixtureSource {
public:
    bool AskBuddyRequest(HWND owner, const std::string& jid) override
    {
        asked.push_back(jid);
        return program.AskBuddyRequest(owner, jid);
    }

    CBusinessInterface client;
    BuddyListProgram program{client, nullptr};
};

// A screenshot's path in the build folder, named after FELBIX_SHOT_TAG ("bare" without it).
std::string RequestShot(const std::string& what)
{
    const char* tag = std::getenv("FELBIX_SHOT_TAG");
    return std::string(FELBIX_SHOT_DIR "/im-buddy-request-") + (tag && *tag ? tag : "bare") + "-" + what + ".png";
}

// Checks the box a buddy request opens over the list from inside the box's loop, then answers it.
struct RequestBoxCheck {
    CHtmlBuddyList* list = nullptr;
    std::string what;
    bool done = false;
    std::string report;
};
RequestBoxCheck* g_requestBox = nullptr;

struct OwnedSearch {
    HWND owner;
    const char* className;  // any class when null
    HWND found;
};

BOOL CALLBACK FindShownOwned(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<OwnedSearch*>(data);
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    if (GetWindow(window, GW_OWNER) == search->owner && IsWindowVisible(window) &&
        (!search->className || std::string(name) == search->className)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND ShownOwned(HWND owner, const char* className)
{
    OwnedSearch search{owner, className, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindShownOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Once the box and its page show: X stacks the box's page over the box and the box over every
// window of the list, and the screen shows the box's close button (on its skin, where the list's
// page lies under the box).
void CALLBACK CheckRequestBox(HWND, UINT, UINT_PTR, DWORD)
{
    RequestBoxCheck* check = g_requestBox;
    if (!check || check->done)
        return;
    HWND box = ShownOwned(check->list->m_hWnd, "#32770");
    HWND boxPage = box ? ShownOwned(box, nullptr) : nullptr;
    if (!boxPage)
        return;
    check->done = true;
    HWND listSkin = check->list->m_hWnd;
    HWND listPage = check->list->GetPageWindow()->m_hWnd;
    HWND listTitle = check->list->TitleHandle();
    RECT r{};
    GetWindowRect(box, &r);
    // The close button's red disc, above its white cross.
    const RECT close{r.left + 240, r.top + 9, r.left + 244, r.top + 11};
    const auto shown = [&] {
        felbix_test::Shot whole;
        if (!felbix_test::TakeShot(RequestShot(check->what), whole))
            return false;
        const felbix_test::DisplayStacking display;
        int red = 0;
        for (int y = close.top; y < close.bottom; ++y)
            for (int x = close.left; x < close.right; ++x)
                red += whole.At(x, y) == 0xD22828u;
        check->report =
            "X places: box page " + std::to_string(display.PlaceOf(boxPage)) + ", box " +
            std::to_string(display.PlaceOf(box)) + ", list page " + std::to_string(display.PlaceOf(listPage)) +
            ", title " + std::to_string(display.PlaceOf(listTitle)) + ", skin " +
            std::to_string(display.PlaceOf(listSkin)) + "; red of the close button " + std::to_string(red) + " of 8";
        return display.Above(boxPage, box) && display.Above(box, listPage) && display.Above(box, listSkin) &&
               (!listTitle || display.Above(box, listTitle)) && red >= 7;
    };
    EXPECT_TRUE(WaitUntil(shown, ui_test::Pump)) << check->what << ": " << check->report;
    EXPECT_TRUE(felbix_test::KeepsHolding(shown, felbix_test::milliseconds(500), ui_test::Pump))
        << check->what << ": " << check->report;
    PostMessageA(box, WM_CLOSE, IDCANCEL, 0);
}

// The box of a buddy request over the list, opened as the program opens the list (owned by the
// hidden main window, shown with the activation, the desktop pet up): whole, with its frame and
// close button, whether the request waited for the list to open (its box comes while the list's
// show is not done) or came while the list was open. Once answered, the list's page stays in its
// band, where the windows opened later come over it.
TEST(BuddyListRequestBox, TheBoxShowsWholeOverTheListWhetherTheRequestWaitedOrCameLater)
{
    ui_test::HtmlWindowFixture fixture(FELBIX_SAMPLE_DATA_DIR "/ui.zip");
    HWND main =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND pet = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 900, 700, 60, 60, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(main && pet);
    ShowWindow(pet, SW_SHOWNOACTIVATE);
    for (const bool waited : {true, false}) {
        const std::string what = waited ? "waited" : "later";
        BoxAskingSource source;
        FillRoster(source);
        CHtmlBuddyList list(source);
        RequestBoxCheck check;
        check.list = &list;
        check.what = what;
        g_requestBox = &check;
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, CheckRequestBox);
        if (waited)
            source.pending = {"demo@localhost"};
        ASSERT_NE(list.Create(main), nullptr) << what;
        list.ShowWindow(SW_SHOWNORMAL);
        if (!waited) {
            ASSERT_TRUE(WaitUntil(
                [&] {
                    return ui_test::ScreenShowsPage(list.m_hWnd, list.GetPageWindow()->m_hWnd, RequestShot("list"));
                },
                ui_test::Pump));
            // As the session tells the list of a request that comes.
            source.pending = {"demo@localhost"};
            ASSERT_NE(source.handler, nullptr);
            source.handler->OnRosterChanged();
        }
        EXPECT_TRUE(WaitUntil([&] { return check.done && source.pending.empty(); }, ui_test::Pump)) << what;
        EXPECT_EQ(source.asked, std::vector<std::string>{"demo@localhost"}) << what;
        EXPECT_FALSE(IsTopmost(list.GetPageWindow()->m_hWnd)) << what;
        KillTimer(nullptr, timer);
        g_requestBox = nullptr;
        list.DestroyWindow();
        ui_test::Pump();
    }
    DestroyWindow(pet);
    DestroyWindow(main);
}

TEST_F(BuddyListWindowTest, ClosingKeepsThePlacementForTheNextOpening)
{
    ASSERT_NE(list.Create(nullptr), nullptr);
    list.SetWindowPos(nullptr, 137, 91, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    list.SendMessage(WM_CLOSE);
    EXPECT_FALSE(list.m_hWnd) << "closing destroys the window";
    EXPECT_EQ(source.handler, nullptr) << "a closed list is no roster handler";
    WINDOWPLACEMENT stored =
        RegUtil::registry_binary<WINDOWPLACEMENT>("Software\\felbix\\main", HKEY_LOCAL_MACHINE).Read();
    EXPECT_EQ(stored.rcNormalPosition.left, 137);
    EXPECT_EQ(stored.rcNormalPosition.top, 91);

    ASSERT_NE(list.Create(nullptr), nullptr);
    RECT rc{};
    list.GetWindowRect(&rc);
    EXPECT_EQ(rc.left, 137);
    EXPECT_EQ(rc.top, 91);
    EXPECT_EQ(Tree().size(), 4u) << "the reopened list is built again";
}

TEST_F(BuddyListWindowTest, FirstOpeningKeepsTheTemplatesPlace)
{
    // No stored placement (a value goes the same way whatever its type): the list is not moved
    // from where the window template made it, the screen's top-left corner.
    RegUtil::registry_string<std::string>("Software\\felbix\\main", HKEY_LOCAL_MACHINE).Remove();
    ASSERT_NE(list.Create(nullptr), nullptr);
    RECT work{}, rc{}, page{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    list.GetWindowRect(&rc);
    ::GetWindowRect(list.GetPageWindow()->m_hWnd, &page);
    EXPECT_LT(rc.left, (work.left + work.right) / 2);
    EXPECT_LT(rc.top, (work.top + work.bottom) / 2);
    EXPECT_TRUE(page.left > rc.left && page.right <= rc.right) << "the page is on its skin";
}

TEST_F(BuddyListWindowTest, Screenshot)
{
    ASSERT_NE(list.Create(nullptr), nullptr);
    list.SetWindowPos(nullptr, 30, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    list.ShowWindow(SW_SHOWNOACTIVATE);
    RECT rc{};
    list.GetWindowRect(&rc);
    std::vector<uint32_t> pixels;
    const char* path = FELBIX_SHOT_DIR "/im-buddylist.png";
    auto at = [&](int x, int y) {
        return pixels[static_cast<size_t>(y - rc.top) * (rc.right - rc.left) + (x - rc.left)] & 0xFFFFFFu;
    };
    // The display shows the window a little after it was shown: the page's card colour appears.
    EXPECT_TRUE(WaitUntil(
        [&] {
            felbix_test::SaveScreen(rc, path, &pixels);
            return at(rc.left + 150, rc.top + 20) == 0xD6E4FAu;
        },
        ui_test::Pump));
    ASSERT_TRUE(felbix_test::SaveScreen(rc, path, &pixels));
}

// --- Against the throw-away XMPP server ---

struct Account {
    Account(const char* user, const char* password, int roleId) : user(user)
    {
        im.reset(new im_manager_t(data));
        im->SetServer("127.0.0.1", ProsodyPort(FELBIX_PROSODY_DIR));
        im->SetSessionHost(&hub);
        im->SetCredentials(user, password, false);
        login = im->Login(roleId, "localhost", 10);
    }
    ~Account()
    {
        if (im)
            im->Logout();
    }
    std::string Address() const { return user + "@localhost"; }

    std::string user;
    ImProcessData data;
    AcceptingHub hub;
    std::unique_ptr<im_manager_t> im;
    bool login = false;
};

// A session source that keeps the commands it would queue.
class RecordingSession : public BuddyListProgram {
public:
    using BuddyListProgram::BuddyListProgram;
    std::string OwnNick() override { return "莉娜"; }
    std::string OwnAccount() override { return "lina"; }
    void QueueCommand(const std::string& name, int, int userId) override
    {
        queued.push_back(name + " " + std::to_string(userId));
    }
    std::vector<std::string> queued;
};

// A hub whose level table counts a level for every hundred points of experience.
class HundredsHub : public AcceptingHub {
public:
    const PetLevelTable& Levels() override { return levels; }

    HundredsLevels levels;
};

TEST(BuddyListProgram, TheRowsLevelsAreTheSessionHubs)
{
    CBusinessInterface client;
    ImProcessData data;
    im_manager_t session(data);
    BuddyListProgram source(client, &session);
    // A session without a hub has no levels.
    EXPECT_EQ(source.Levels().LevelOfExp(2500), 0);
    HundredsHub hub;
    session.SetSessionHost(&hub);
    EXPECT_EQ(&source.Levels(), &hub.levels);
    EXPECT_EQ(source.Levels().LevelOfExp(2500), 25);
    session.SetSessionHost(nullptr);
}

TEST(BuddyListOverXmpp, BuddiesSeeEachOthersRowsAndPresenceChangesRedrawThem)
{
    ASSERT_NE(ProsodyPort(FELBIX_PROSODY_DIR), 0) << "the XMPP server fixture did not start";
    ui_test::HtmlWindowFixture fixture(FELBIX_SAMPLE_DATA_DIR "/ui.zip");
    Account lina("lina", "lina1", 31);
    Account luka("luka", "luka2", 32);
    ASSERT_TRUE(lina.login && luka.login);
    auto pump = [&] {
        lina.im->Poll();
        luka.im->Poll();
        ui_test::Pump();
    };
    ASSERT_TRUE(WaitUntil([&] { return lina.im->IsPresent() && luka.im->IsPresent(); }, pump));

    CBusinessInterface client;
    RecordingSession linaSource(client, lina.im.get());
    RecordingSession lukaSource(client, luka.im.get());
    CHtmlBuddyList linaList(linaSource);
    CHtmlBuddyList lukaList(lukaSource);
    ASSERT_NE(linaList.Create(nullptr), nullptr);
    ASSERT_NE(lukaList.Create(nullptr), nullptr);

    lina.im->RequestAddBuddy(luka.Address());
    auto online = [](CHtmlBuddyList& list, const std::string& jid) {
        for (const BuddyInfo& b : list.Buddies())
            if (b.jid == jid && b.presence != 0)
                return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil([&] { return online(linaList, luka.Address()) && online(lukaList, lina.Address()); }, pump));

    // Each list shows the other's row in "无分组"; its menu reaches the right buddy.
    element linaRoot = element::root_element(linaList.GetPageWindow()->m_hWnd);
    std::vector<element> rows = linaRoot.find_all("[id='oneItem']");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(linaList.UserIdOfRow(rows[0].get_element_uid()), ImUserId(luka.Address()));
    linaList.OnMenuCommand(rows[0].get_element_uid(), "chat");
    EXPECT_EQ(linaSource.queued, std::vector<std::string>{"chat " + std::to_string(ImUserId(luka.Address()))});

    // Luka's new status line reaches Lina's list, which redraws the row's picture.
    luka.im->GetMyInfo()->cardTexts[0] = "卢卡的狗";
    luka.im->SetPresence(BoxClientHost::PresenceType::DoNotDisturb, 2, "正在工作：送信");
    auto statusPicture = [&] {
        std::vector<element> now = element::root_element(linaList.GetPageWindow()->m_hWnd).find_all("[id='oneItem']");
        if (now.size() != 1)
            return std::string();
        const wchar_t* src = now[0].find_by_attribute("id", L"petstatus").get_attribute("src");
        return src ? htmlayout::U16ToAnsi(htmlayout::U16(reinterpret_cast<const WCHAR*>(src))) : std::string();
    };
    ASSERT_TRUE(WaitUntil([&] { return statusPicture() == "images\\friendlist\\job.png"; }, pump));

    // Luka going offline turns the row into an offline row.
    lukaList.DestroyWindow();
    luka.im->Logout();
    ASSERT_TRUE(WaitUntil([&] { return statusPicture() == "images\\friendlist\\offlinestatus.png"; }, pump));
    linaList.DestroyWindow();
}

}  // namespace
