// The gift box and the sell window against the loopback world: the accounts "giver1" to "giver4"
// own the same package each (carrots… of the sample item table, a worn scarf, a certificate that
// cannot change hands), "taker1" receives. The package source is a small fake over the client's
// package with the sample item table; the roster is the test's. Windows are shown without
// activation; boxes are recorded instead of shown.
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/centre/CHtmlGive.h"
#include "game/centre/CHtmlSell.h"
#include "game/centre/GiftHost.h"
#include "game/centre/TradeLists.h"
#include "game/kit/PackageHost.h"
#include "game/tests/GameShellFake.h"
#include "game/tests/GameTestHelpers.h"
#include "net/CBusinessInterface.h"
#include "game/tests/WorldWindowTest.h"
#include "net/ProtocolDispatcher.h"
#include "net/ProtocolIds.h"
#include "net/UserProfile.h"
#include "outside/htmlayout/DomElement.h"
#include "outside/htmlayout/DropList.h"
#include "testing/FixturePorts.h"
#include "testing/ScreenShot.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/PageBehaviors.h"
#include "ui/tests/HtmlWindowFixture.h"
#include "world/tables/ItemTables.h"

namespace {

namespace dom = htmlayout::dom;

using game_test::SampleItems;

// The client's package sorted into the package window's categories by item type.
class FakePackages : public PackageHost {
public:
    explicit FakePackages(game_test::GameShellFake& shell) : shell_(shell) {}

    RoleRecord* Role() { return shell_.client->selectedRole; }
    static int CategoryOf(int type)
    {
        switch (type) {
        case 5: return 1;
        case 8: return 2;
        case 13: return 3;
        case 7: return 4;
        case 6: return 5;
        case 9: return 6;
        default: return 0;
        }
    }

    bool HasOwnPet() override { return Role() != nullptr; }
    bool OwnPetRecord(PetInfo&) override { return false; }
    int OwnPetLevel() override { return 10; }
    std::vector<PackageItem> PackageEntries(int category, int) override
    {
        std::vector<PackageItem> out;
        for (const PackageItem& entry : Role() ? Role()->package : std::vector<PackageItem>()) {
            auto item = shell_.items.find(entry.itemId);
            if (item != shell_.items.end() && CategoryOf(item->second.type) == category)
                out.push_back(entry);
        }
        return out;
    }
    bool PackageEntry(int key, PackageItem& out) override
    {
        for (const PackageItem& entry : Role() ? Role()->package : std::vector<PackageItem>()) {
            if (entry.entryId == key) {
                out = entry;
                return true;
            }
        }
        return false;
    }
    void ConsumeEntry(int) override {}
    bool FindOwnedItem(int, PackageItem&) override { return false; }
    bool BuddyVisiting() override { return false; }
    void PostDialogCommand(const char*) override {}

private:
    game_test::GameShellFake& shell_;
};

class FakeRoster : public GiftHost {
public:
    std::vector<BuddyInfo> Roster() override { return cards; }
    void Add(const std::string& jid, uint8_t presence, const std::string& petName)
    {
        BuddyInfo card;
        card.jid = jid;
        card.presence = presence;
        card.cardTexts[0] = petName;
        cards.push_back(card);
    }
    std::vector<BuddyInfo> cards;
};

// What reaches a window of its own: the data-changed notices, with the giver's package as it was
// when each arrived.
struct NoticeProbe {
    static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        auto* probe = reinterpret_cast<NoticeProbe*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (msg == kHtmlRefreshMessage && probe) {
            probe->kinds.push_back(static_cast<int>(wParam));
            probe->packages.push_back(probe->shell->client->selectedRole->package);
        }
        return DefWindowProcA(window, msg, wParam, lParam);
    }
    explicit NoticeProbe(game_test::GameShellFake& s) : shell(&s)
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TradeNoticeProbe";
        RegisterClassA(&wc);
        window =
            CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        OpenWindowSet::Instance().Insert(&window);
    }
    ~NoticeProbe()
    {
        OpenWindowSet::Instance().Erase(&window);
        DestroyWindow(window);
    }
    game_test::GameShellFake* shell;
    HWND window = nullptr;
    std::vector<int> kinds;
    std::vector<std::vector<PackageItem>> packages;
};

// The listener of a second client (the receiving buddy's).
struct Heard : CBusCallback {
    void OnProtocol(int replyId, int result) override { replies.emplace_back(replyId, result); }
    bool Got(int replyId) const
    {
        for (const auto& r : replies)
            if (r.first == replyId)
                return true;
        return false;
    }
    std::vector<std::pair<int, int>> replies;
};

void Send(HWND window, const std::string& id)
{
    PageElementNotify record{};
    for (size_t i = 0; i < id.size() && i + 1 < kPageElementIdChars; ++i)
        record.id[i] = static_cast<WCHAR>(id[i]);
    record.code = kElementClick;
    SendMessageA(window, kPageElementMessage, kElementClick, reinterpret_cast<LPARAM>(&record));
}

std::string Ansi(const wchar_t* wide)
{
    std::string out;
    if (wide)
        WideToAnsi(reinterpret_cast<const char16_t*>(wide), out);
    return out;
}

// The ids below the element that start with the prefix, in document order.
void IdsBelow(dom::element e, const std::string& prefix, std::vector<std::string>& out)
{
    for (unsigned i = 0; i < e.children_count(); ++i) {
        dom::element child = e.child(i);
        const std::string id = Ansi(child.get_attribute("id"));
        if (id.compare(0, prefix.size(), prefix) == 0 && !id.empty())
            out.push_back(id);
        IdsBelow(child, prefix, out);
    }
}

// The pieces of each key of a list, as "key×count".
std::vector<std::string> Pieces(const std::vector<PackageItemInfo>& rows)
{
    std::vector<std::string> out;
    for (const PackageItemInfo& row : rows)
        out.push_back(std::to_string(row.entry.entryId) + "x" + std::to_string(row.entry.count));
    return out;
}

std::vector<std::string> Pieces(const std::vector<PackageItem>& entries)
{
    std::vector<std::string> out;
    for (const PackageItem& entry : entries)
        out.push_back(std::to_string(entry.entryId) + "x" + std::to_string(entry.count));
    return out;
}

class TradeWindowsTest : public game_test::WorldWindowTest {
protected:
    void SetUp() override
    {
        WorldWindowTest::SetUp();
        shell.items = SampleItems();
    }
    void TearDown() override
    {
        for (HWND window : {give.m_hWnd, sell.m_hWnd}) {
            if (window && IsWindow(window))
                DestroyWindow(window);
        }
        Pump();
        shell.ResetClient();
    }

    // The account logged in with its pet selected, as pet selection leaves it.
    void SelectPet(const char* account, const char* password, int roleId)
    {
        game_test::SelectPetOf(shell, replies, account, password, roleId);
    }
    template <class Window>
    HWND Open(Window& window)
    {
        HWND made = WorldWindowTest::Open(window);
        EXPECT_NE(made, nullptr);
        return made;
    }
    template <class Window>
    static HWND PageOf(Window& window)
    {
        return window.GetPageWindow()->m_hWnd;
    }
    template <class Window>
    static std::vector<std::string> Ids(Window& window, const char* table, const char* prefix)
    {
        std::vector<std::string> ids;
        if (HELEMENT e = game_test::FirstById(PageOf(window), table))
            IdsBelow(dom::element(e), prefix, ids);
        return ids;
    }
    int32_t Copper()
    {
        UserProfile* profile = nullptr;
        shell.client->GetProfileData(profile);
        return profile ? profile->copper : -1;
    }
    // The package of a buddy's pet, as that buddy's own client reads it from the world.
    std::vector<PackageItem> PackageOf(const char* account, const char* password, int roleId)
    {
        Heard heard;
        CBusinessInterface other;
        other.ConnectAccountServer("127.0.0.1", shell.accountPort, &heard);
        other.Login(account, password, "felbix-test", 1);
        auto step = [&] { other.Poll(); };
        EXPECT_TRUE(felbix_test::WaitUntil([&] { return heard.Got(kRepLogin); }, step));
        other.GetRoles();
        EXPECT_TRUE(felbix_test::WaitUntil([&] { return heard.Got(kRepGetRoles); }, step));
        other.SelectRole(roleId);
        EXPECT_TRUE(felbix_test::WaitUntil([&] { return other.selectedRole != nullptr; }, step));
        return other.selectedRole ? other.selectedRole->package : std::vector<PackageItem>();
    }

    FakePackages packages{shell};
    FakeRoster roster;
    // Made before the log, so the windows hear the replies first.
    CHtmlGive give{shell, &packages, &roster};
    CHtmlSell sell{shell, &packages};
    game_test::ReplyLog replies;
};

TEST_F(TradeWindowsTest, AGiftLeavesTheGiversPackageAndArrivesInTheBuddys)
{
    SelectPet("giver1", "giver123", 761);
    roster.Add("taker1@localhost", 1, u8"点点");
    Open(give);
    NoticeProbe probe(shell);

    // Daily goods: carrots… the fish (3) and the drumsticks (2).
    EXPECT_EQ(Ids(give, "packagetable", "packageitem"),
              (std::vector<std::string>{"packageitem6201", "packageitem6202"}));
    for (int i = 0; i < 3; ++i)
        Send(give.m_hWnd, "packageitem6201");
    EXPECT_EQ(Ids(give, "packagetable", "packageitem"), (std::vector<std::string>{"packageitem6202"}));
    Send(give.m_hWnd, "giveitem6201");
    EXPECT_EQ(Pieces(give.GiftRows()), (std::vector<std::string>{"6201x2"}));
    EXPECT_EQ(Pieces(give.PackageRows()), (std::vector<std::string>{"6202x2", "6201x1"}));
    EXPECT_EQ(game_test::TextOf(game_test::FirstById(PageOf(give), "giveitem6201")), "× 2小鱼干");

    // Clothes: the worn scarf has no cell; the vest joins the gift.
    Send(give.m_hWnd, "yigui");
    EXPECT_EQ(shell.board["giftboxtype"], "1");
    EXPECT_EQ(shell.events, (std::vector<std::string>{"opengiftbox"}));
    EXPECT_EQ(Ids(give, "packagetable", "packageitem"), (std::vector<std::string>{"packageitem6203"}));
    Send(give.m_hWnd, "packageitem6204");
    Send(give.m_hWnd, "packageitem6203");
    EXPECT_EQ(Pieces(give.GiftRows()), (std::vector<std::string>{"6201x2", "6203x1"}));
    // Resting on a gift row tells its name and what it does.
    const HELEMENT tip = game_test::FirstById(PageOf(give), "itemtip");
    ui_test::RestMouseAt(PageOf(give), ui_test::ElementMiddle(game_test::FirstById(PageOf(give), "giveitem6203")));
    ASSERT_TRUE(Until([&] { return ui_test::ElementShown(tip); }));
    ASSERT_EQ(dom::element(tip).children_count(), 3u);
    EXPECT_EQ(game_test::TextOf(dom::element(tip).child(0)), "蓝背心");
    EXPECT_EQ(game_test::TextOf(dom::element(tip).child(1)), "蓝背心：魅力加六点");
    ui_test::Pump();
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(felbix_test::SaveScreen(ui_test::WindowRect(give.m_hWnd), FELBIX_SHOT_DIR "/giftbox.png", &pixels));
    ui_test::RestMouseAt(PageOf(give), POINT{2, 2});

    // The buddy is chosen; the gift goes. Only after the server's package arrived do the other
    // windows hear that the package changed, and then it no longer holds what was given.
    Send(give.m_hWnd, "give");
    ASSERT_TRUE(Until([&] { return !shell.boxes.empty(); }));
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"赠送成功！"}));
    EXPECT_TRUE(give.GiftRows().empty());
    EXPECT_EQ(Ids(give, "givetable", "giveitem"), std::vector<std::string>());
    EXPECT_EQ(shell.board["result"], "0");
    ASSERT_TRUE(Until([&] { return !probe.kinds.empty(); }));
    EXPECT_FALSE(give.IsRefreshPending());
    EXPECT_EQ(probe.kinds, (std::vector<int>{0}));
    EXPECT_EQ(Pieces(probe.packages.front()),
              (std::vector<std::string>{"6201x1", "6202x2", "6204x1", "6205x1", "6206x5", "6207x2"}));

    // The buddy's pet holds the fish (with the one it had) and the vest, with its text.
    const std::vector<PackageItem> taken = PackageOf("taker1", "taker123", 765);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].itemId, 10);
    EXPECT_EQ(taken[0].count, 3);
    EXPECT_EQ(taken[1].itemId, 41);
    EXPECT_EQ(taken[1].count, 1);
    EXPECT_EQ(taken[1].text, u8"永久");
}

TEST_F(TradeWindowsTest, TheBuddyListShowsOnlineBuddiesWithPetsByNameAsText)
{
    SelectPet("giver2", "giver123", 762);
    roster.Add("sleepy@localhost", 0, u8"睡睡");    // offline: preselected all the same
    roster.Add("taker2@localhost", 1, u8"点点");    // online with a pet
    roster.Add("nopet@localhost", 1, "");           // no pet
    roster.Add("<b>x&y\"@localhost", 2, u8"坏坏");  // busy, with markup in its name
    Open(give);
    HELEMENT select = game_test::FirstById(PageOf(give), "select");
    ASSERT_NE(select, nullptr);
    dom::element list(select);
    ASSERT_GE(list.children_count(), 3u);
    EXPECT_EQ(game_test::TextOf(list.child(0)), "sleepy");
    dom::element holder = list.child(2);
    ASSERT_EQ(holder.children_count(), 2u);
    const std::string values[] = {"taker2", "<b>x&y\""};
    for (unsigned i = 0; i < 2; ++i) {
        EXPECT_EQ(game_test::TextOf(holder.child(i)), values[i]);
        EXPECT_EQ(game_test::AttributeOf(holder.child(i), "value"), values[i]);
        EXPECT_EQ(holder.child(i).children_count(), 0u) << "the name made no element";
    }

    // A press on the drop-down opens the list; the second row chosen fills the caption with the
    // name as it is.
    HWND page = PageOf(give);
    const POINT at = ui_test::ElementMiddle(select);
    SendMessageA(page, WM_MOUSEMOVE, 0, ui_test::At(at.x, at.y));
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, ui_test::At(at.x, at.y));
    SendMessageA(page, WM_LBUTTONUP, 0, ui_test::At(at.x, at.y));
    HWND drop = FindWindowA(htmlayout::DropList::ClassName(), nullptr);
    ASSERT_TRUE(drop && IsWindowVisible(drop));
    ui_test::Pump();
    UpdateWindow(drop);
    RECT both{}, window = ui_test::WindowRect(give.m_hWnd), shown = ui_test::WindowRect(drop);
    UnionRect(&both, &window, &shown);
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(felbix_test::SaveScreen(both, FELBIX_SHOT_DIR "/giftbox-buddies.png", &pixels));
    RECT rc{};
    GetClientRect(drop, &rc);
    const LPARAM row = ui_test::At(rc.right / 2, rc.bottom * 3 / 4);
    SendMessageA(drop, WM_MOUSEMOVE, 0, row);
    SendMessageA(drop, WM_LBUTTONDOWN, MK_LBUTTON, row);
    SendMessageA(drop, WM_LBUTTONUP, 0, row);
    EXPECT_FALSE(IsWindow(drop) && IsWindowVisible(drop));
    EXPECT_EQ(game_test::TextOf(list.child(0)), "<b>x&y\"");
}

TEST_F(TradeWindowsTest, GiftsAreRefusedWithTheirText)
{
    SelectPet("giver2", "giver123", 762);
    // An empty roster leaves nobody to give to: nothing is sent.
    Open(give);
    Send(give.m_hWnd, "packageitem6201");
    const uint32_t before = shell.client->Sequence();
    Send(give.m_hWnd, "give");
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"你想送给谁呢！"}));
    EXPECT_EQ(shell.client->Sequence(), before);

    // The buddy list is filled as the window is made; the gift list stays with the object.
    roster.Add("nobody@localhost", 1, u8"点点");
    give.DestroyWindow();
    Open(give);
    EXPECT_EQ(Pieces(give.GiftRows()), (std::vector<std::string>{"6201x1"}));
    EXPECT_EQ(Pieces(give.PackageRows())[0], "6201x3") << "the package shows the full counts again";

    // An item that cannot change hands stays where it is.
    shell.boxes.clear();
    Send(give.m_hWnd, "juben");
    Send(give.m_hWnd, "packageitem6205");
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"该道具不可以赠送哦！"}));
    EXPECT_EQ(Ids(give, "packagetable", "packageitem"), (std::vector<std::string>{"packageitem6205"}));
    EXPECT_EQ(Pieces(give.GiftRows()), (std::vector<std::string>{"6201x1"}));

    // The server knows no such buddy: the gift fails with the one refusal text, whatever the
    // server's code, and its list stays for another try.
    shell.boxes.clear();
    Send(give.m_hWnd, "give");
    ASSERT_TRUE(Until([&] { return !shell.boxes.empty(); }));
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"赠送失败！"}));
    EXPECT_EQ(shell.board["result"], "21");
    EXPECT_EQ(Pieces(give.GiftRows()), (std::vector<std::string>{"6201x1"}));
    EXPECT_FALSE(give.IsRefreshPending());

    // A piece taken back while another category shows does not join that category's list.
    Send(give.m_hWnd, "giveitem6201");
    EXPECT_TRUE(give.GiftRows().empty());
    EXPECT_EQ(Ids(give, "packagetable", "packageitem"), (std::vector<std::string>{"packageitem6205"}));

    // With the list empty there is nothing to give.
    shell.boxes.clear();
    Send(give.m_hWnd, "give");
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"请先选择道具！"}));
}

TEST_F(TradeWindowsTest, SellingTwoItemsPaysTheirValueAndASecondPressSendsNothing)
{
    SelectPet("giver3", "giver123", 763);
    const int32_t copper = Copper();
    Open(sell);
    NoticeProbe probe(shell);
    // Fish at 2 copper, drumsticks at 4.
    Send(sell.m_hWnd, "packageitem6201");
    Send(sell.m_hWnd, "packageitem6201");
    Send(sell.m_hWnd, "packageitem6202");
    EXPECT_EQ(Pieces(sell.SellRows()), (std::vector<std::string>{"6201x2", "6202x1"}));
    EXPECT_EQ(game_test::TextOf(game_test::FirstById(PageOf(sell), "money")), "8");
    EXPECT_EQ(game_test::TextOf(game_test::FirstById(PageOf(sell), "sellitem6201")), "4 铜币小鱼干× 2");
    // Resting on a package cell shows the item's tip: name and count, level, pets, texts.
    const HELEMENT tip = game_test::FirstById(PageOf(sell), "itemtip");
    ui_test::RestMouseAt(PageOf(sell), ui_test::ElementMiddle(game_test::FirstById(PageOf(sell), "packageitem6202")));
    ASSERT_TRUE(Until([&] { return ui_test::ElementShown(tip); }));
    std::vector<std::string> lines;
    for (unsigned i = 0; i < dom::element(tip).children_count(); ++i)
        lines.push_back(game_test::TextOf(dom::element(tip).child(i)));
    EXPECT_EQ(lines, (std::vector<std::string>{"烤鸡腿 × 1", "需要等级：3", "适用宠物：", "烤鸡腿：体力加二十点",
                                               "体力 +20", ""}));
    ui_test::Pump();
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(felbix_test::SaveScreen(ui_test::WindowRect(sell.m_hWnd), FELBIX_SHOT_DIR "/sale.png", &pixels));
    ui_test::RestMouseAt(PageOf(sell), POINT{2, 2});

    Send(sell.m_hWnd, "sell");
    EXPECT_TRUE(sell.IsSalePending());
    // Until the answer a second press sends nothing and the lists stay as sent.
    const uint32_t sent = shell.client->Sequence();
    Send(sell.m_hWnd, "sell");
    Send(sell.m_hWnd, "packageitem6202");
    Send(sell.m_hWnd, "sellitem6201");
    EXPECT_EQ(shell.client->Sequence(), sent);
    EXPECT_EQ(Pieces(sell.SellRows()), (std::vector<std::string>{"6201x2", "6202x1"}));
    ASSERT_TRUE(Until([&] { return !sell.IsSalePending(); }));
    EXPECT_EQ(replies.Count(kRepSellItem), 0u) << "the window claimed the answer";
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"出售成功！"}));
    EXPECT_EQ(Copper(), copper + 8);
    EXPECT_TRUE(sell.SellRows().empty());
    EXPECT_EQ(game_test::TextOf(game_test::FirstById(PageOf(sell), "money")), "0");
    EXPECT_EQ(shell.events, (std::vector<std::string>{"sellitem"}));
    EXPECT_EQ(Pieces(shell.client->selectedRole->package),
              (std::vector<std::string>{"6201x1", "6202x1", "6203x1", "6204x1", "6205x1", "6206x5", "6207x2"}));
    ASSERT_TRUE(Until([&] { return probe.kinds.size() == 2; }));
    EXPECT_EQ(probe.kinds, (std::vector<int>{0, 2}));

    // The world agrees: the package read again holds what is left.
    ASSERT_TRUE(shell.client->GetPackage());
    ASSERT_TRUE(Until([&] { return replies.Count(kRepGetPackage) > 0; }));
    EXPECT_EQ(Pieces(shell.client->selectedRole->package)[0], "6201x1");
}

TEST_F(TradeWindowsTest, SalesAreRefusedAndTheListsFollowTheCategories)
{
    SelectPet("giver4", "giver123", 764);
    Open(sell);
    const uint32_t before = shell.client->Sequence();
    Send(sell.m_hWnd, "sell");
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"请先选择道具！"}));
    EXPECT_EQ(shell.client->Sequence(), before) << "nothing was sent";

    // The same category again changes nothing; another fires its event once.
    Send(sell.m_hWnd, "riyongpin");
    EXPECT_TRUE(shell.events.empty());
    Send(sell.m_hWnd, "yigui");
    EXPECT_EQ(shell.events, (std::vector<std::string>{"opencallback"}));
    EXPECT_EQ(shell.board["callbacktype"], "1");
    // The worn scarf is neither shown nor sold.
    EXPECT_EQ(Ids(sell, "packagetable", "packageitem"), (std::vector<std::string>{"packageitem6203"}));
    Send(sell.m_hWnd, "packageitem6204");
    EXPECT_TRUE(sell.SellRows().empty());

    // A piece taken back while another category shows goes back to the package only in its own.
    Send(sell.m_hWnd, "packageitem6203");
    Send(sell.m_hWnd, "juben");
    Send(sell.m_hWnd, "sellitem6203");
    EXPECT_TRUE(sell.SellRows().empty());
    EXPECT_EQ(Ids(sell, "packagetable", "packageitem"), (std::vector<std::string>{"packageitem6205"}));

    // The certificate cannot be sold: the server says no and the list stays for another try.
    Send(sell.m_hWnd, "packageitem6205");
    shell.boxes.clear();
    Send(sell.m_hWnd, "sell");
    ASSERT_TRUE(Until([&] { return !sell.IsSalePending(); }));
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"出售失败！"}));
    EXPECT_EQ(Pieces(sell.SellRows()), (std::vector<std::string>{"6205x1"}));
    EXPECT_EQ(shell.board["result"], "51");

    // Notices: 0 and 1 reload the package list, 2 does not; the sell list stays.
    auto& package = shell.client->selectedRole->package;
    package.push_back(PackageItem{6299, 53, 0, 0, 1, ""});
    SendMessageA(sell.m_hWnd, kHtmlRefreshMessage, 2, 0);
    EXPECT_EQ(Pieces(sell.PackageRows()), std::vector<std::string>());
    SendMessageA(sell.m_hWnd, kHtmlRefreshMessage, 1, 0);
    EXPECT_EQ(Pieces(sell.PackageRows()), (std::vector<std::string>{"6205x1", "6299x1"}));
    EXPECT_EQ(Pieces(sell.SellRows()), (std::vector<std::string>{"6205x1"}));
}

TEST(TradeRows, TemplatesAreFilledInOnePass)
{
    const std::vector<std::string> values = {"sellitem7", "a.png", "%2%&lt;", "3", "12"};
    struct Case {
        const char* row;
        const char* filled;
    } cases[] = {
        {"<div id=%1%><img src=%2%>%3% × %4% %5%</div>", "<div id=sellitem7><img src=a.png>%2%&lt; × 3 12</div>"},
        {"%1%%1%", "sellitem7sellitem7"},
        {"%6% %9% 100%", "%6% %9% 100%"},
        {"%s%d%n%", "%s%d%n%"},
        {"%", "%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillNumbered(c.row, values), c.filled) << c.row;
}

TEST(TradeRows, KeysAreReadOnlyFromTheirPrefix)
{
    struct Case {
        const char* id;
        bool read;
        int key;
    } cases[] = {
        {"packageitem6201", true, 6201}, {"packageitem-3", true, -3},  {"packageitem", false, 0},
        {"packageitemx1", false, 0},     {"packageitem12a", false, 0}, {"sellitem5", false, 0},
    };
    for (const Case& c : cases) {
        int key = 0;
        EXPECT_EQ(TradeKeyAfter(c.id, "packageitem", key), c.read) << c.id;
        if (c.read) {
            EXPECT_EQ(key, c.key) << c.id;
        }
    }
}

}  // namespace
