// The shop window and the quick purchase panel against the loopback world, on the packed sample
// pages and the sample item table: the goods, the cart's double clicks, the two sort orders, the
// balance checks, buying (once per press until the answer) with the package and balances after,
// the result box's way to the package, the clothes shop's try-on in the item preview beside it,
// each shop's title, and the panel's offer and purchase. Every test uses an
// account of its own; windows show without taking the foreground.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/TextConv.h"
#include "game/GameWindowsProgram.h"
#include "game/centre/CHtmlBuy.h"
#include "game/centre/CHtmlDlgBuyResult.h"
#include "game/centre/CHtmlLiteTrans.h"
#include "game/centre/CHtmlMirror.h"
#include "game/centre/ShopCart.h"
#include "game/kit/PackageHost.h"
#include "game/tests/GameShellFake.h"
#include "game/tests/GameTestHelpers.h"
#include "net/CBusinessInterface.h"
#include "net/ProtocolDispatcher.h"
#include "net/ProtocolIds.h"
#include "net/UserProfile.h"
#include "outside/htmlayout/DomElement.h"
#include "testing/FixturePorts.h"
#include "testing/LogCapture.h"
#include "testing/ScreenShot.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/PageBehaviors.h"
#include "ui/tests/HtmlWindowFixture.h"
#include "world/tables/ItemTables.h"

namespace {

using ui_test::HtmlWindowFixture;
using ui_test::Pump;

using Replies = game_test::ReplyLog;

using game_test::SampleItems;

std::string Ansi(const std::u16string& wide)
{
    std::string out;
    WideToAnsi(wide.c_str(), out);
    return out;
}

HELEMENT Find(HWND page, const char* id)
{
    return game_test::FirstById(page, id);
}

std::string TextOf(HWND page, const char* id)
{
    return game_test::TextOf(Find(page, id));
}

std::string AttributeOf(HWND page, const char* id, const char* name)
{
    return game_test::AttributeOf(Find(page, id), name);
}

// The ids of the elements below `root` whose id starts with the prefix, in document order.
void IdsBelow(htmlayout::dom::element e, const std::string& prefix, std::vector<std::string>& out)
{
    for (unsigned i = 0; i < e.children_count(); ++i) {
        htmlayout::dom::element child = e.child(i);
        const wchar_t* id = child.get_attribute("id");
        if (id) {
            const std::string text = Ansi(reinterpret_cast<const char16_t*>(id));
            if (text.compare(0, prefix.size(), prefix) == 0)
                out.push_back(text);
        }
        IdsBelow(child, prefix, out);
    }
}

std::vector<std::string> CellIds(HWND page)
{
    std::vector<std::string> ids;
    if (HELEMENT table = Find(page, "shoptable"))
        IdsBelow(htmlayout::dom::element(table), "clickshopitem", ids);
    return ids;
}

std::string Cell(int itemId)
{
    return "clickshopitem" + std::to_string(itemId);
}

void Send(HWND window, WPARAM code, const std::string& id)
{
    PageElementNotify record{};
    for (size_t i = 0; i < id.size() && i + 1 < kPageElementIdChars; ++i)
        record.id[i] = static_cast<WCHAR>(id[i]);
    record.code = static_cast<int>(code);
    SendMessageA(window, kPageElementMessage, code, reinterpret_cast<LPARAM>(&record));
}

void DoubleClick(HWND window, const std::string& id)
{
    Send(window, kElementDoubleClick, id);
}

void Click(HWND window, const std::string& id)
{
    Send(window, kElementClick, id);
}

class ShopWindowsTest : public ::testing::Test {
protected:
    ShopWindowsTest() : ui(FELBIX_SAMPLE_DATA_DIR "/ui.zip")
    {
        RegisterPageBehaviors();
        shell.items = SampleItems();
    }
    ~ShopWindowsTest() override
    {
        shop.reset();
        Pump();
        shell.ResetClient();
    }

    void Step()
    {
        shell.client->Poll();
        Pump();
    }
    bool Until(const std::function<bool()>& done)
    {
        return felbix_test::WaitUntil(done, [this] { Step(); });
    }
    // No further reply of that id comes while the client is polled a while: a request that had
    // gone out would be answered at once on the loopback connection.
    bool NothingMore(int replyId, size_t count)
    {
        return felbix_test::KeepsHolding([&] { return replies.Count(replyId) == count; },
                                         felbix_test::milliseconds(400), [this] { Step(); });
    }
    bool Answered(int replyId, size_t count, int result = 0)
    {
        return Until([&] { return replies.Count(replyId) >= count; }) && replies.heard.back().second == result;
    }

    // A fresh account with one adopted pet, selected; its balances are the world's defaults
    // (500 gold, 20 badges, 3000 copper).
    void FreshPet(const std::string& prefix)
    {
        const int port = FixturePort("game_gameserver.ports", "world-account");
        ASSERT_NE(port, 0);
        CBusinessInterface& client = *shell.client;
        client.Connect("127.0.0.1", port, "/accountDispatcher", &dispatcher);
        ASSERT_TRUE(client.AskVerifyCode());
        ASSERT_TRUE(Answered(kRepAskVerifyCode, 1));
        std::string code;
        client.GetVerifyCode(code);
        RegistrationData data = {};
        const std::string name =
            prefix + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 100000000);
        std::strcpy(data.userName, name.c_str());
        std::strcpy(data.password, "secret1");
        ASSERT_TRUE(client.RegUser(code, data));
        ASSERT_TRUE(Answered(kRepRegUser, 1));
        ASSERT_TRUE(client.Login(name, "secret1", "felbix-test", 1));
        ASSERT_TRUE(Answered(kRepLogin, 1));
        ASSERT_TRUE(client.AdoptRole(1, "pet", {1, 2, 3, 4, 5, 6, 7, 8}));
        ASSERT_TRUE(Answered(kRepAdoptRole, 1));
        ASSERT_TRUE(client.GetRoles());
        ASSERT_TRUE(Answered(kRepGetRoles, 1));
        RoleList* roles = nullptr;
        client.GetRoleList(roles);
        ASSERT_EQ(roles->size(), 1u);
        ASSERT_TRUE(client.SelectRole(roles->front().roleId));
        ASSERT_TRUE(Answered(kRepSelectRole, 1));
        ASSERT_NE(client.selectedRole, nullptr);
    }
    UserProfile& Balances()
    {
        UserProfile* profile = nullptr;
        shell.client->GetProfileData(profile);
        return *profile;
    }
    int32_t Held(int itemId)
    {
        int32_t count = 0;
        for (const PackageItem& entry : shell.client->selectedRole->package)
            count += entry.itemId == itemId ? entry.count : 0;
        return count;
    }

    // The shop window of that type, shown without activation, with its goods listed.
    CHtmlBuy* OpenShop(int32_t shopType, size_t cells)
    {
        shop = std::make_unique<CHtmlBuy>(shell, shopType);
        if (!shop->Create(nullptr, 0))
            return nullptr;
        shop->ShowWindow(SW_SHOWNOACTIVATE);
        shop->OpenShop(shopType);
        if (!Until([&] { return CellIds(shop->Page()).size() == cells; }))
            return nullptr;
        return shop.get();
    }

    HtmlWindowFixture ui;
    ProtocolDispatcher dispatcher;
    Replies replies;
    game_test::GameShellFake shell;
    std::unique_ptr<CHtmlBuy> shop;
};

// ---- the shop window ----

TEST_F(ShopWindowsTest, GoodsSortAndTheCartFollowsDoubleClicks)
{
    ASSERT_NO_FATAL_FAILURE(FreshPet("shopsort"));
    CHtmlBuy* window = OpenShop(1, 14);
    ASSERT_NE(window, nullptr);
    const HWND page = window->Page();
    EXPECT_EQ(TextOf(page, "shopname"), "杂货铺");
    EXPECT_EQ(shell.board["shoptype"], "1");

    // By price: gold x 100 + copper; the badge-only item counts 0 and comes first.
    const std::vector<std::string> byPrice = {Cell(55), Cell(11), Cell(22), Cell(20), Cell(14), Cell(12), Cell(21),
                                              Cell(13), Cell(25), Cell(15), Cell(26), Cell(31), Cell(28), Cell(10)};
    EXPECT_EQ(CellIds(page), byPrice);
    // A cell: picture, name, currency and price, stock ("无限量" from 999 on).
    EXPECT_EQ(TextOf(page, Cell(11).c_str()), "胡萝卜10库存 无限量");
    // Goods for badges alone show the copper icon and the copper price 0.
    EXPECT_EQ(TextOf(page, Cell(55).c_str()), "幸运星0库存 20");
    const char* icon = nullptr;
    EXPECT_EQ(ShownPrice(window->Cart().FindGoods(55)->entry, icon), 0);
    EXPECT_STREQ(icon, "images/tong.png");
    EXPECT_EQ(ShownPrice(window->Cart().FindGoods(10)->entry, icon), 2);
    EXPECT_STREQ(icon, "images/jinbS.PNG");
    EXPECT_EQ(TextOf(page, Cell(10).c_str()), "小鱼干2库存 50");

    // By stock, descending, from the drop-down's option.
    const HELEMENT byStock = Find(page, "sort2");
    ASSERT_NE(byStock, nullptr);
    window->OnBehaviorEvent(Find(page, "sortmode"), byStock, SELECT_SELECTION_CHANGED, 0);
    std::vector<int32_t> stock;
    for (const std::string& id : CellIds(page)) {
        int32_t itemId = 0;
        ASSERT_TRUE(ItemIdAfter(id, "clickshopitem", itemId));
        stock.push_back(window->Cart().FindGoods(itemId)->entry.stock);
    }
    ASSERT_EQ(stock.size(), 14u);
    for (size_t i = 1; i < stock.size(); ++i)
        EXPECT_GE(stock[i - 1], stock[i]) << i;
    window->OnBehaviorEvent(Find(page, "sortmode"), Find(page, "sort1"), SELECT_SELECTION_CHANGED, 0);
    EXPECT_EQ(CellIds(page), byPrice);

    // Every piece lowers the shown stock, an unlimited one's too: 999 shows 998 after one piece.
    DoubleClick(window->m_hWnd, Cell(11));
    EXPECT_EQ(window->Cart().FindGoods(11)->entry.stock, 998);
    EXPECT_EQ(TextOf(page, Cell(11).c_str()), "胡萝卜10库存 998");
    EXPECT_EQ(TextOf(page, "buytable"), "胡萝卜 x 1");
    EXPECT_EQ(TextOf(page, "copper"), "10");
    EXPECT_EQ(AttributeOf(page, "money", "src"), "images/tong.PNG");

    // The last five pieces of the hat: its cell goes; one back from the cart brings it back.
    for (int i = 0; i < 5; ++i)
        DoubleClick(window->m_hWnd, Cell(31));
    EXPECT_EQ(CellIds(page).size(), 13u);
    EXPECT_EQ(Find(page, Cell(31).c_str()), nullptr);
    EXPECT_EQ(TextOf(page, "buytable"), "胡萝卜 x 1小黄帽 x 5");
    EXPECT_EQ(TextOf(page, "copper"), "510");
    DoubleClick(window->m_hWnd, "clickbuyitem31");
    EXPECT_EQ(TextOf(page, Cell(31).c_str()), "小黄帽100库存 1");
    EXPECT_EQ(TextOf(page, "buytable"), "胡萝卜 x 1小黄帽 x 4");

    // Gold outweighs copper only when its total is larger: 2 x 2 gold against 410 copper.
    DoubleClick(window->m_hWnd, Cell(10));
    DoubleClick(window->m_hWnd, Cell(10));
    EXPECT_EQ(TextOf(page, "copper"), "410");
    for (int i = 0; i < 4; ++i)
        DoubleClick(window->m_hWnd, "clickbuyitem31");
    DoubleClick(window->m_hWnd, "clickbuyitem11");
    EXPECT_EQ(TextOf(page, Cell(11).c_str()), "胡萝卜10库存 无限量");
    EXPECT_EQ(TextOf(page, "copper"), "4");
    EXPECT_EQ(AttributeOf(page, "money", "src"), "images/jinbS.PNG");
    EXPECT_EQ(TextOf(page, "buytable"), "小鱼干 x 2");

    // The largest total shows, ties going to copper, then badges.
    struct Totals {
        ShopTotals totals;
        int64_t amount;
        const char* icon;
    } totals[] = {
        {{0, 0, 0}, 0, "images/tong.PNG"},
        {{5, 5, 5}, 5, "images/tong.PNG"},
        // {gold, copper, badges}
        {{4, 3, 3}, 4, "images/jinbS.PNG"},
        {{1, 2, 3}, 3, "images/jinbS.PNG"},
        {{3, 1, 3}, 3, "images/jinbS.PNG"},
        {{1, 3, 3}, 3, "images/tong.PNG"},
        {{0, 0, 7}, 7, "images/jinbS.PNG"},
        {{9, 1, 2}, 9, "images/jinbS.PNG"},
    };
    for (const Totals& t : totals) {
        int64_t amount = -1;
        const char* shown = nullptr;
        LargestTotal(t.totals, amount, shown);
        EXPECT_EQ(amount, t.amount);
        EXPECT_STREQ(shown, t.icon);
    }

    // Ids that name nothing change nothing.
    DoubleClick(window->m_hWnd, "clickshopitem999");
    DoubleClick(window->m_hWnd, "clickbuyitem55");
    DoubleClick(window->m_hWnd, "clickshopitemx");
    EXPECT_EQ(TextOf(page, "buytable"), "小鱼干 x 2");
    EXPECT_TRUE(shell.boxes.empty());

    // For people to look at: the grocery with two cells' worth in the cart.
    DoubleClick(window->m_hWnd, Cell(13));
    DoubleClick(window->m_hWnd, Cell(21));
    RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(
        felbix_test::SaveScreen(ui_test::WindowRect(window->m_hWnd), FELBIX_SHOT_DIR "/game_shop.png", &pixels));
}

// The server may send the shop list again while the cart holds pieces of the old one: those do not
// go back into the new list, whose stock is the server's own, so no stock climbs above what a list
// offered or wraps.
TEST(ShopCartTest, APieceGoesBackOnlyToTheListItCameFrom)
{
    const auto list = [](int32_t stock) {
        ShopItemInfo row;
        row.entry.itemId = 7;
        row.entry.stock = stock;
        row.entry.copperPrice = 5;
        return std::vector<ShopItemInfo>{row};
    };
    bool changed = true;
    ShopCart cart;
    cart.SetGoods(list(INT32_MAX));
    ASSERT_EQ(cart.Add(7, 1), ShopCart::AddResult::kAdded);
    EXPECT_EQ(cart.FindGoods(7)->entry.stock, INT32_MAX - 1);
    cart.SetGoods(list(INT32_MAX));
    EXPECT_TRUE(cart.Remove(7, 1, changed));
    EXPECT_FALSE(changed);
    ASSERT_NE(cart.FindGoods(7), nullptr);
    EXPECT_EQ(cart.FindGoods(7)->entry.stock, INT32_MAX);
    EXPECT_EQ(cart.FindLine(7), nullptr);

    // An unlimited row is counted down and back up like any other, never past what the list offered.
    cart.SetGoods(list(kUnlimitedStock));
    cart.Add(7, 1);
    EXPECT_EQ(cart.FindGoods(7)->entry.stock, kUnlimitedStock - 1);
    EXPECT_TRUE(cart.Remove(7, 1, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(cart.FindGoods(7)->entry.stock, kUnlimitedStock);
    // The largest counted stock goes down and back up to itself.
    cart.SetGoods(list(kUnlimitedStock - 1));
    cart.Add(7, 1);
    EXPECT_EQ(cart.FindGoods(7)->entry.stock, kUnlimitedStock - 2);
    EXPECT_TRUE(cart.Remove(7, 1, changed));
    EXPECT_EQ(cart.FindGoods(7)->entry.stock, kUnlimitedStock - 1);

    // Two pieces of an earlier list and one of the list shown: one goes back, the stock ends as offered.
    cart.SetGoods(list(3));
    cart.Add(7, 1);
    cart.Add(7, 1);
    cart.SetGoods(list(3));
    cart.Add(7, 1);
    EXPECT_EQ(cart.FindGoods(7)->entry.stock, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(cart.Remove(7, 1, changed));
    EXPECT_EQ(cart.FindGoods(7)->entry.stock, 3);
    EXPECT_FALSE(cart.Remove(7, 1, changed));

    // A row the new list lacks does not come back for a piece of the old list.
    cart.SetGoods(list(1));
    cart.Add(7, 1);
    EXPECT_EQ(cart.FindGoods(7), nullptr);
    cart.SetGoods({});
    EXPECT_TRUE(cart.Remove(7, 1, changed));
    EXPECT_FALSE(changed);
    EXPECT_TRUE(cart.Goods().empty());
}

// One item in two rows, one of them at the largest stock: a sort between taking a piece and putting
// it back reorders the rows, and the piece still goes back to the row it came from (brought back
// with stock 1 when it ran out), so no row climbs above what it offered or wraps.
TEST(ShopCartTest, APieceGoesBackToTheRowItCameFromWhateverTheSort)
{
    const auto row = [](int32_t stock, int32_t copper) {
        ShopItemInfo info;
        info.entry.itemId = 7;
        info.entry.stock = stock;
        info.entry.copperPrice = copper;
        return info;
    };
    struct Case {
        const char* what;
        int32_t smallStock;  // the first row's, priced 1; the second row holds INT32_MAX, priced 9
        int32_t sortMode;    // applied after taking
        int taken;
    } cases[] = {
        {"by stock, the full row sorts first", 5, ShopCart::kByStock, 1},
        {"by stock, two pieces", 5, ShopCart::kByStock, 2},
        {"the small row ran out", 1, ShopCart::kByStock, 1},
        {"the small row ran out, by price", 1, ShopCart::kByPrice, 1},
        {"both rows give pieces", 2, ShopCart::kByStock, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopCart cart;
        cart.SetGoods({row(c.smallStock, 1), row(INT32_MAX, 9)});
        for (int i = 0; i < c.taken; ++i)
            ASSERT_EQ(cart.Add(7, 1), ShopCart::AddResult::kAdded);
        cart.SetSortMode(c.sortMode);
        cart.ShopTableHtml("%5%;");
        bool changed = false;
        for (int i = 0; i < c.taken; ++i) {
            ASSERT_TRUE(cart.Remove(7, 1, changed));
            EXPECT_TRUE(changed);
        }
        EXPECT_EQ(cart.FindLine(7), nullptr);
        std::vector<std::pair<int32_t, int32_t>> stocks;  // (copper price, stock)
        for (const ShopItemInfo& g : cart.Goods())
            stocks.emplace_back(g.entry.copperPrice, g.entry.stock);
        std::sort(stocks.begin(), stocks.end());
        EXPECT_EQ(stocks, (std::vector<std::pair<int32_t, int32_t>>{{1, c.smallStock}, {9, INT32_MAX}}));
    }
}

TEST_F(ShopWindowsTest, BuyingChecksBalancesSendsOnceAndFillsThePackage)
{
    ASSERT_NO_FATAL_FAILURE(FreshPet("shopbuy"));
    CHtmlBuy* window = OpenShop(1, 14);
    ASSERT_NE(window, nullptr);
    const HWND page = window->Page();

    // Nothing chosen yet.
    Click(window->m_hWnd, "buy");
    EXPECT_EQ(shell.buyResults, (std::vector<std::string>{"提示|请先选择商品！"}));

    // Each balance is checked (gold, badges, copper), a total equal to its balance passes.
    struct Case {
        const char* what;
        int itemId;
        int32_t gold, badges, copper;
        const char* shown;  // empty: it passes the checks (and is not sent here)
    } cases[] = {
        {"gold short", 10, 1, 20, 3000, "提示|金币不够呀！得先去赚钱哦！"},
        {"badges short", 55, 500, 2, 3000, "提示|徽章不够呀！得先去赚钱哦！"},
        {"copper short", 11, 500, 20, 9, "提示|铜币不够呀！得先去赚钱哦！"},
    };
    for (const Case& c : cases) {
        shell.buyResults.clear();
        Balances().gold = c.gold;
        Balances().badges = c.badges;
        Balances().copper = c.copper;
        DoubleClick(window->m_hWnd, Cell(c.itemId));
        Click(window->m_hWnd, "buy");
        EXPECT_EQ(shell.buyResults, (std::vector<std::string>{c.shown})) << c.what;
        EXPECT_FALSE(window->PurchasePending()) << c.what;
        DoubleClick(window->m_hWnd, "clickbuyitem" + std::to_string(c.itemId));
        ASSERT_TRUE(window->Cart().Lines().empty()) << c.what;
    }
    EXPECT_TRUE(NothingMore(kRepBuyItem, 0));

    // The real balances again; a cart of exactly 2 gold and 20 copper with 2 gold to spend.
    Balances().gold = 2;
    Balances().badges = 20;
    Balances().copper = 3000;
    shell.buyResults.clear();
    DoubleClick(window->m_hWnd, Cell(10));
    DoubleClick(window->m_hWnd, Cell(11));
    DoubleClick(window->m_hWnd, Cell(11));
    Click(window->m_hWnd, "buy");
    EXPECT_TRUE(window->PurchasePending());
    // The second press before the answer sends nothing; the cart waits for the answer.
    Click(window->m_hWnd, "buy");
    EXPECT_EQ(window->Cart().Lines().size(), 2u);
    ASSERT_TRUE(Answered(kRepBuyItem, 1));
    EXPECT_TRUE(NothingMore(kRepBuyItem, 1));
    EXPECT_FALSE(window->PurchasePending());

    EXPECT_EQ(
        shell.buyResults,
        (std::vector<std::string>{
            "购买完成！|成功购买物品3件，失败0件。<br>我们的商品都很好销，在您犹豫的瞬间，可能已被其它用户抢购了！"}));
    EXPECT_TRUE(window->Cart().Lines().empty());
    EXPECT_EQ(TextOf(page, "buytable"), "");
    EXPECT_EQ(TextOf(page, "copper"), "0");
    EXPECT_EQ(shell.board["result"], "0");
    EXPECT_EQ(shell.events.back(), "buyitem");

    // The server's balances (it charged 2 gold and 20 copper of 500 and 3000) and the package.
    EXPECT_EQ(Balances().gold, 498);
    EXPECT_EQ(Balances().badges, 20);
    EXPECT_EQ(Balances().copper, 2980);
    EXPECT_EQ(Held(10), 1);
    EXPECT_EQ(Held(11), 2);
    // The server's own package agrees.
    ASSERT_TRUE(shell.client->GetPackage());
    ASSERT_TRUE(Answered(kRepGetPackage, 1));
    EXPECT_EQ(Held(10), 1);
    EXPECT_EQ(Held(11), 2);

    // A later purchase is sent again.
    DoubleClick(window->m_hWnd, Cell(11));
    Click(window->m_hWnd, "buy");
    ASSERT_TRUE(Answered(kRepBuyItem, 2));
    EXPECT_EQ(Held(11), 3);
    EXPECT_EQ(Balances().copper, 2970);
}

TEST_F(ShopWindowsTest, AnItemMissingFromTheTableIsLeftOutWithALogLine)
{
    ASSERT_NO_FATAL_FAILURE(FreshPet("shopgap"));
    shell.items.erase(12);
    LogCapture log(LogLevel::kWarning);
    CHtmlBuy* window = OpenShop(1, 13);
    ASSERT_NE(window, nullptr);
    const HWND page = window->Page();
    EXPECT_EQ(Find(page, Cell(12).c_str()), nullptr);
    EXPECT_NE(log.Text().find("item 12 is not in the item table"), std::string::npos) << log.Text();
    // The entry after it shows its own item, not the one before.
    EXPECT_EQ(TextOf(page, Cell(21).c_str()), "沐浴露40库存 60");
    EXPECT_EQ(AttributeOf(page, Cell(21).c_str(), "id"), Cell(21));
    EXPECT_EQ(window->Cart().FindGoods(21)->item.icon, "item/bodywash.png");
}

TEST_F(ShopWindowsTest, ItemTextsShowAsTextAndTemplatesAreNoFormats)
{
    ASSERT_NO_FATAL_FAILURE(FreshPet("shoptext"));
    shell.items[11].name = "%2%<i>x";
    shell.items[12].name = "<b>坏</b>%s%n";
    CHtmlBuy* window = OpenShop(1, 14);
    ASSERT_NE(window, nullptr);
    const HWND page = window->Page();
    EXPECT_EQ(TextOf(page, Cell(11).c_str()), "%2%<i>x10库存 无限量");
    EXPECT_EQ(TextOf(page, Cell(12).c_str()), "<b>坏</b..30库存 无限量");
    DoubleClick(window->m_hWnd, Cell(12));
    EXPECT_EQ(TextOf(page, "buytable"), "<b>坏<.. x 1");

    // The fill itself: numbered placeholders only, each filled once.
    struct Case {
        const char* rowTemplate;
        std::vector<std::string> values;
        const char* filled;
    } cases[] = {
        {"a%1%b%2%c", {"X", "Y"}, "aXbYc"},
        {"%2%%1%", {"%2%", "%1%"}, "%1%%2%"},
        {"100% %s %d %3% %%1%", {"v"}, "100% %s %d %3% %v"},
        {"%12%", {"a", "b"}, "%12%"},
        {"end%", {"a"}, "end%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillRowTemplate(c.rowTemplate, c.values), c.filled) << c.rowTemplate;
}

TEST_F(ShopWindowsTest, TheToolTipNamesTheItemAndItsSpecies)
{
    ASSERT_NO_FATAL_FAILURE(FreshPet("shoptip"));
    CHtmlBuy* window = OpenShop(1, 14);
    ASSERT_NE(window, nullptr);
    const HWND page = window->Page();
    const HELEMENT tip = Find(page, "itemtip");
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(ui_test::ElementShown(tip));
    // The mouse rests on the picture in a goods cell: the page asks the window for the cell's tip.
    ui_test::RestMouseAt(
        page, ui_test::ElementMiddle(htmlayout::dom::element(Find(page, Cell(11).c_str())).find_first("img")));
    ASSERT_TRUE(Until([&] { return ui_test::ElementShown(tip); }));
    htmlayout::dom::element popup(tip);
    ASSERT_EQ(popup.children_count(), 6u);
    const char* expected[] = {"胡萝卜",  "需要等级：1", "适用宠物：vu 嘟贝 ", "胡萝卜：体力加八点",
                              "体力 +8", "新鲜到货"};
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(Ansi(popup.child(i).text()), expected[i]) << i;
    ui_test::Pump();
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(
        felbix_test::SaveScreen(ui_test::WindowRect(window->m_hWnd), FELBIX_SHOT_DIR "/game_shop_tip.png", &pixels));
    // Without a species list the third paragraph stays the label alone.
    HTMLayoutScrollToView(Find(page, Cell(10).c_str()), 0);
    ui_test::RestMouseAt(page, ui_test::ElementMiddle(Find(page, Cell(10).c_str())));
    ASSERT_TRUE(Until([&] { return ui_test::ElementShown(tip) && Ansi(popup.child(0).text()) != "胡萝卜"; }));
    EXPECT_EQ(Ansi(popup.child(2).text()), "适用宠物：");
    // Off the goods the tip goes.
    ui_test::RestMouseAt(page, ui_test::ElementMiddle(Find(page, "hint")));
    EXPECT_FALSE(ui_test::ElementShown(tip));
}

CHtmlDlgBuyResult* g_runningBox = nullptr;
const char* g_press = nullptr;

void CALLBACK PressBoxButton(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_runningBox && g_runningBox->m_hWnd && IsWindow(g_runningBox->m_hWnd)) {
        Click(g_runningBox->m_hWnd, g_press);
        g_runningBox = nullptr;
    }
}

TEST_F(ShopWindowsTest, TheResultBoxsCancelAsksForThePackage)
{
    for (const char* button : {"OK", "Cancel"}) {
        CHtmlDlgBuyResult box(u"购买完成！", u"成功购买物品1件，失败0件。");
        // Once the box runs, its button is pressed from inside its own message loop.
        g_runningBox = &box;
        g_press = button;
        const UINT_PTR timer = SetTimer(nullptr, 0, 10, &PressBoxButton);
        const INT_PTR answer = box.DoModal(nullptr);
        KillTimer(nullptr, timer);
        EXPECT_EQ(answer, std::strcmp(button, "OK") == 0 ? IDOK : IDCANCEL) << button;
        EXPECT_EQ(box.PackageAsked(), std::strcmp(button, "Cancel") == 0) << button;
    }
}

TEST_F(ShopWindowsTest, ThePetCentresShopWordsOpenTheirShop)
{
    ASSERT_NO_FATAL_FAILURE(FreshPet("shopword"));
    GameWindowsProgram program(shell, GameHosts{});
    EXPECT_FALSE(program.OpenPetCentrePage("nothing"));
    EXPECT_TRUE(replies.heard.empty() || replies.heard.back().first != kRepGetShopItems);

    // The clothes shop: shop 3's eight goods.
    const size_t lists = replies.Count(kRepGetShopItems);
    EXPECT_FALSE(program.OpenPetCentrePage("TOGGERY")) << "page names are exact";
    EXPECT_TRUE(program.OpenPetCentrePage("toggery"));
    ASSERT_TRUE(Answered(kRepGetShopItems, lists + 1));
    EXPECT_EQ(shell.board["shoptype"], "3");
    std::vector<ShopItem> goods;
    shell.client->GetShopItemList(goods);
    ASSERT_EQ(goods.size(), 8u);
    EXPECT_EQ(goods[0].itemId, 31);
    // With the pet centre's item preview beside it in try-on mode; the grocery hides it, and it
    // goes with the pet centre.
    CHtmlMirror* mirror = program.PetCentre().FindSubWindow("mirror");
    ASSERT_NE(mirror, nullptr);
    const HWND preview = mirror->m_hWnd;
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(IsWindowVisible(preview));
    EXPECT_TRUE(mirror->IsShopPreview());
    EXPECT_TRUE(program.OpenPetCentrePage("grocery"));
    EXPECT_FALSE(IsWindowVisible(preview));
    program.ClosePetCentre();
    EXPECT_FALSE(IsWindow(preview));

    // The quick purchase panel's window, made hidden for its opener to show.
    const size_t recommended = replies.Count(kRepGetRecommandItems);
    const HWND panel = program.CreateLitePanel(6, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(IsWindowVisible(panel));
    EXPECT_EQ(program.CreateLitePanel(1, nullptr), panel) << "an open panel stays as it is";
    ASSERT_TRUE(Answered(kRepGetRecommandItems, recommended + 1));
    DestroyWindow(panel);
}

// ---- trying clothes on in the item preview ----

// The own pet as the preview copies it: a scarf in slot 10, some strength; no package.
class OwnPet : public PackageHost {
public:
    OwnPet()
    {
        pet.equippedItems[9] = 40;
        pet.attributes[6] = 57;
    }
    bool HasOwnPet() override { return true; }
    bool OwnPetRecord(PetInfo& out) override
    {
        out = pet;
        return true;
    }
    int OwnPetLevel() override { return 1; }
    std::vector<PackageItem> PackageEntries(int, int) override { return {}; }
    bool PackageEntry(int, PackageItem&) override { return false; }
    void ConsumeEntry(int) override {}
    bool FindOwnedItem(int, PackageItem&) override { return false; }
    bool BuddyVisiting() override { return false; }
    void PostDialogCommand(const char*) override {}
    PetInfo pet;
};

class ShopTryOnTest : public ShopWindowsTest {
protected:
    ShopTryOnTest() : mirror(shell, &own, nullptr) {}
    ~ShopTryOnTest() override
    {
        shop.reset();
        Pump();
    }

    // The shop window made at that place (shown without activation) and opened on that shop.
    CHtmlBuy& OpenAt(int32_t shopType, int x, int y)
    {
        if (!shop) {
            shop = std::make_unique<CHtmlBuy>(shell, shopType);
            shop->SetMirrorFinder([this] { return &mirror; });
        }
        if (!shop->m_hWnd) {
            EXPECT_NE(shop->Create(nullptr, 0), nullptr);
            shop->ShowWindow(SW_SHOWNOACTIVATE);
        }
        SetWindowPos(shop->m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        shop->SetShopType(shopType);
        shop->OpenShop(shopType);
        return *shop;
    }
    std::string TitlePicture() const
    {
        return shop->GetTitleWindow() ? shop->GetTitleWindow()->Part().image : std::string();
    }
    // The preview stands at the shop's left edge (or its right edge), overlapping it by four
    // pixels, bottoms level.
    bool Beside(bool left) const
    {
        const RECT own = ui_test::WindowRect(mirror.m_hWnd);
        const RECT shopRect = ui_test::WindowRect(shop->m_hWnd);
        const bool edge = left ? own.right == shopRect.left + 4 : own.left == shopRect.right - 4;
        return edge && own.bottom == shopRect.bottom;
    }

    OwnPet own;
    CHtmlMirror mirror;
};

TEST_F(ShopTryOnTest, ClothesGoOnThePreviewBesideTheClothesShopOnly)
{
    ASSERT_NO_FATAL_FAILURE(FreshPet("tryon"));
    CHtmlBuy& window = OpenAt(3, 420, 160);
    ASSERT_TRUE(Until([&] { return CellIds(window.Page()).size() == 8u; }));
    EXPECT_EQ(TitlePicture(), "skin/shop_title2.png");
    // Made for the try-on, owned by the shop, shown beside it without taking the activation.
    ASSERT_NE(mirror.m_hWnd, nullptr);
    EXPECT_TRUE(mirror.IsShopPreview());
    EXPECT_EQ(GetWindow(mirror.m_hWnd, GW_OWNER), window.m_hWnd);
    EXPECT_TRUE(IsWindowVisible(mirror.m_hWnd));
    EXPECT_NE(GetActiveWindow(), mirror.m_hWnd);
    EXPECT_TRUE(Beside(true));
    const HWND page = mirror.GetPageWindow()->m_hWnd;
    EXPECT_EQ(TextOf(page, "strength"), "57");
    EXPECT_NE(Find(page, "_icon10"), nullptr) << "the pet's own scarf";

    // A click tries on: the hat goes to slot 1 and the vest to slot 11 of the copy; the pet keeps
    // its clothes, nothing goes to the cart or the server.
    const size_t sent = replies.heard.size();
    Click(window.m_hWnd, Cell(31));
    Click(window.m_hWnd, Cell(41));
    EXPECT_EQ(mirror.ShownPet().equippedItems[0], 31);
    EXPECT_EQ(mirror.ShownPet().equippedItems[10], 41);
    EXPECT_EQ(mirror.ShownPet().equippedItems[9], 40);
    EXPECT_EQ(AttributeOf(page, "_icon1", "src"), "item/yellowhat.png");
    EXPECT_NE(Find(page, "_icon11"), nullptr);
    PetInfo pet;
    own.OwnPetRecord(pet);
    EXPECT_EQ(pet.equippedItems[0], 0);
    EXPECT_EQ(pet.equippedItems[10], 0);
    EXPECT_TRUE(window.Cart().Lines().empty());
    EXPECT_TRUE(NothingMore(kRepTakeAvatar, 0));
    EXPECT_EQ(replies.heard.size(), sent);
    // A data-changed notice (after a purchase, say) keeps what is tried on.
    SendMessageA(mirror.m_hWnd, kHtmlRefreshMessage, 0, 0);
    EXPECT_EQ(mirror.ShownPet().equippedItems[0], 31);

    // For people to look at: the clothes shop with the preview wearing the hat and the vest.
    RedrawWindow(window.Page(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    RECT both{};
    const RECT a = ui_test::WindowRect(mirror.m_hWnd), b = ui_test::WindowRect(window.m_hWnd);
    UnionRect(&both, &a, &b);
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(felbix_test::SaveScreen(both, FELBIX_SHOT_DIR "/game_shop_tryon.png", &pixels));

    // Dragging the shop by its skin hides the preview; letting go brings it back beside the shop
    // where it now stands. A press on the close button is no drag.
    const RECT skin = ui_test::WindowRect(window.m_hWnd);
    SendMessageA(window.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(537, 14));
    EXPECT_TRUE(IsWindowVisible(mirror.m_hWnd));
    SendMessageA(window.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(400, 400));
    SendMessageA(window.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 10));
    EXPECT_FALSE(IsWindowVisible(mirror.m_hWnd));
    SetWindowPos(window.m_hWnd, nullptr, skin.left + 60, skin.top + 30, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(window.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(200, 10));
    EXPECT_TRUE(IsWindowVisible(mirror.m_hWnd));
    EXPECT_TRUE(Beside(true));
    EXPECT_EQ(mirror.ShownPet().equippedItems[0], 31);
    // Dragged by its title tab, likewise.
    SendMessageA(window.TitleHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 10));
    EXPECT_FALSE(IsWindowVisible(mirror.m_hWnd));
    SendMessageA(window.TitleHandle(), WM_LBUTTONUP, 0, MAKELPARAM(50, 10));
    EXPECT_TRUE(IsWindowVisible(mirror.m_hWnd));
    EXPECT_TRUE(Beside(true));

    // Near the screen's left edge it stands at the shop's right edge.
    OpenAt(3, 100, 160);
    EXPECT_TRUE(IsWindowVisible(mirror.m_hWnd));
    EXPECT_TRUE(Beside(false));

    // Another shop hides it (and a click tries nothing on); the clothes shop shows it again.
    OpenAt(1, 420, 160);
    EXPECT_FALSE(IsWindowVisible(mirror.m_hWnd));
    Click(window.m_hWnd, Cell(43));
    EXPECT_EQ(mirror.ShownPet().equippedItems[2], 0);
    SendMessageA(window.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 10));
    SendMessageA(window.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(200, 10));
    EXPECT_FALSE(IsWindowVisible(mirror.m_hWnd)) << "a drag of another shop brings no preview";
    OpenAt(3, 420, 160);
    EXPECT_TRUE(IsWindowVisible(mirror.m_hWnd));

    // Closing the shop takes the preview along and forgets the try-on.
    const HWND first = mirror.m_hWnd;
    PostMessageA(window.m_hWnd, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Until([&] { return !IsWindow(window.m_hWnd); }));
    EXPECT_FALSE(IsWindow(first));
    OpenAt(3, 420, 160);
    ASSERT_NE(mirror.m_hWnd, nullptr);
    EXPECT_EQ(mirror.ShownPet().equippedItems[0], 0);
    EXPECT_EQ(mirror.ShownPet().equippedItems[9], 40);
}

TEST_F(ShopTryOnTest, EachShopShowsItsTitleAndNoPreview)
{
    ASSERT_NO_FATAL_FAILURE(FreshPet("titles"));
    // shop type, the title picture it shows
    const std::pair<int32_t, const char*> shops[] = {
        {1, "skin/shop_title0.png"}, {2, "skin/shop_title1.png"}, {4, "skin/shop_title4.png"},
        {5, "skin/shop_title3.png"}, {6, "skin/shop_title5.png"}, {9, "skin/shop_title0.png"},
    };
    for (const auto& [type, picture] : shops) {
        OpenAt(type, 420, 160);
        EXPECT_EQ(TitlePicture(), picture) << type;
        EXPECT_EQ(shop->TitleIndex(), static_cast<unsigned>(ShopKindOf(type).title)) << type;
        EXPECT_EQ(mirror.m_hWnd, nullptr) << type;
        // The title stays on the skin's top edge, clear of the page and its shop name.
        const RECT title = ui_test::WindowRect(shop->TitleHandle());
        const RECT pageRect = ui_test::WindowRect(shop->Page());
        EXPECT_LE(title.bottom, pageRect.top) << type;
    }
    // The title follows the window.
    const RECT before = ui_test::WindowRect(shop->TitleHandle());
    OpenAt(2, 470, 200);
    const RECT after = ui_test::WindowRect(shop->TitleHandle());
    EXPECT_EQ(after.left - before.left, 50);
    EXPECT_EQ(after.top - before.top, 40);
    // An index the page has no title for keeps the one shown.
    EXPECT_FALSE(shop->SelectTitle(6));
    EXPECT_EQ(TitlePicture(), "skin/shop_title1.png");
}

// ---- the quick purchase panel ----

TEST_F(ShopWindowsTest, QuickPanelOffersItsKindAndBuysItWithOneLine)
{
    ASSERT_NO_FATAL_FAILURE(FreshPet("shoplite"));
    // The recommended goods of the loopback world, of the item types the three words ask for.
    struct Case {
        int32_t itemType;
        int32_t itemId;
        const char* icon;
        const char* price;
        const char* currency;
    } cases[] = {
        {1, 13, "item/drumstick.png", "45", "image/tongbS.png"},
        {3, 25, "item/vitamin.png", "50", "image/tongbS.png"},
        {6, 62, "item/cloth.png", "10", "image/tongbS.png"},
        {7, 60, "item/horseplan.png", "3", "image//jinbS.PNG"},
    };
    for (const Case& c : cases) {
        CHtmlLiteTrans panel(shell);
        const HWND window = panel.Open(c.itemType, nullptr);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWNOACTIVATE);
        ASSERT_TRUE(Until([&] { return panel.Offers(); })) << c.itemType;
        // Shop 0 and count 0: the server takes the item from where it is sold and uses one.
        EXPECT_EQ(panel.Line().shop, 0);
        EXPECT_EQ(panel.Line().itemId, c.itemId);
        EXPECT_EQ(panel.Line().quantity, 0);
        const HWND page = panel.Page();
        EXPECT_EQ(AttributeOf(page, "itemimage", "src"), c.icon);
        EXPECT_EQ(AttributeOf(page, "moneytype", "src"), c.currency);
        EXPECT_EQ(TextOf(page, "moneynum"), c.price);
        if (c.itemType == 1) {
            // For people to look at: the panel offering food.
            RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            Pump();
            std::vector<uint32_t> pixels;
            EXPECT_TRUE(
                felbix_test::SaveScreen(ui_test::WindowRect(window), FELBIX_SHOT_DIR "/game_lite_panel.png", &pixels));
        }

        // A second answer adds its rows to those of the first; the first match still wins.
        const size_t rows = panel.Rows().size();
        const size_t answers = replies.Count(kRepGetRecommandItems);
        ASSERT_TRUE(shell.client->GetRecommandItems());
        ASSERT_TRUE(Answered(kRepGetRecommandItems, answers + 1));
        EXPECT_EQ(panel.Rows().size(), 2 * rows);
        EXPECT_EQ(panel.Line().itemId, c.itemId);

        // One click buys one piece.
        const int32_t before = Held(c.itemId);
        const size_t bought = replies.Count(kRepBuyItem);
        Click(window, "BuyAndUse");
        ASSERT_TRUE(Answered(kRepBuyItem, bought + 1));
        EXPECT_EQ(Held(c.itemId), before + 1);

        Click(window, "IDCANCEL");
        ASSERT_TRUE(Until([&] { return !IsWindow(window); }));
    }
    // No recommendation of the kind: nothing is offered and the click sends nothing.
    CHtmlLiteTrans panel(shell);
    const HWND window = panel.Open(8, nullptr);
    ASSERT_NE(window, nullptr);
    const size_t answers = replies.Count(kRepGetRecommandItems);
    ASSERT_TRUE(Until([&] { return replies.Count(kRepGetRecommandItems) == answers + 1; }));
    EXPECT_FALSE(panel.Offers());
    EXPECT_EQ(TextOf(panel.Page(), "moneynum"), "$moneynum");
    const size_t bought = replies.Count(kRepBuyItem);
    Click(window, "buyanduse");
    EXPECT_TRUE(NothingMore(kRepBuyItem, bought));
    DestroyWindow(window);
}

}  // namespace
