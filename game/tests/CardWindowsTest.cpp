// The card album and the crafting shop against the loopback world: "collector1" to "collector3"
// have collected some cards, "crafter1" to "crafter4" own recipes and materials. The windows run on
// the packed sample pages and tables, are made as the pet centre makes them (CreateAsChild with an
// owner of the test's) and shown without activation; boxes are recorded instead of shown.
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data/ZipBuilder.h"
#include "game/centre/CHtmlCollection.h"
#include "game/centre/CHtmlCombine.h"
#include "game/kit/PackageHost.h"
#include "game/kit/RowTemplate.h"
#include "game/tests/GameShellFake.h"
#include "game/tests/GameTestHelpers.h"
#include "net/CBusinessInterface.h"
#include "game/tests/WorldWindowTest.h"
#include "net/ProtocolDispatcher.h"
#include "net/ProtocolIds.h"
#include "net/UserProfile.h"
#include "outside/htmlayout/DomElement.h"
#include "testing/FixturePorts.h"
#include "testing/ScreenShot.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/PageBehaviors.h"
#include "ui/tests/HtmlWindowFixture.h"
#include "world/tables/ItemTables.h"

namespace {

namespace dom = htmlayout::dom;
using game_test::AttributeOf;
using game_test::TextOf;

std::string ReadBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<dom::element> Select(HWND page, const char* selector)
{
    return dom::element::root_element(page).find_all(selector);
}

// A press and release of the left button at the middle of the element (a row: of its first
// cell), as a user clicks it.
void Click(HWND page, HELEMENT e)
{
    const dom::element cell = dom::element(e).find_first("td");
    const POINT at = ui_test::ElementMiddle(cell.is_valid() ? HELEMENT(cell) : e);
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, ui_test::At(at.x, at.y));
    SendMessageA(page, WM_LBUTTONUP, 0, ui_test::At(at.x, at.y));
}

// A click the page's command behaviour reports on the element of that id.
void Command(HWND window, const std::string& id)
{
    PageElementNotify record{};
    for (size_t i = 0; i < id.size() && i + 1 < kPageElementIdChars; ++i)
        record.id[i] = static_cast<WCHAR>(id[i]);
    record.code = kElementClick;
    SendMessageA(window, kPageElementMessage, kElementClick, reinterpret_cast<LPARAM>(&record));
}

// Another open window of the program: counts the data-changed notices it is sent.
class Listener : public CWinHtmlT<Listener> {
public:
    Listener() : CWinHtmlT<Listener>("collection.htm") {}
    BEGIN_MSG_MAP(Listener)
        MESSAGE_HANDLER(kHtmlRefreshMessage, OnDataChanged)
        CHAIN_MSG_MAP(CWinHtmlT<Listener>)
    END_MSG_MAP()
    std::vector<WPARAM> notices;

private:
    LRESULT OnDataChanged(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        notices.push_back(wParam);
        return 0;
    }
};

// The package of the selected pet as the client keeps it: recipes are items of type 7.
class CraftPackages : public PackageHost {
public:
    explicit CraftPackages(game_test::GameShellFake& shell) : shell_(shell) {}
    RoleRecord* Role() { return shell_.client->selectedRole; }
    bool HasOwnPet() override { return Role() != nullptr; }
    bool OwnPetRecord(PetInfo&) override { return false; }
    int OwnPetLevel() override { return 10; }
    std::vector<PackageItem> PackageEntries(int category, int) override
    {
        std::vector<PackageItem> out;
        for (const PackageItem& entry : Role() ? Role()->package : std::vector<PackageItem>()) {
            const auto item = shell_.items.find(entry.itemId);
            if (category == -1 || (category == 4 && item != shell_.items.end() && item->second.type == 7))
                out.push_back(entry);
        }
        return out;
    }
    bool PackageEntry(int, PackageItem&) override { return false; }
    void ConsumeEntry(int) override {}
    bool FindOwnedItem(int, PackageItem&) override { return false; }
    bool BuddyVisiting() override { return false; }
    void PostDialogCommand(const char*) override {}

private:
    game_test::GameShellFake& shell_;
};

class CardWindowsTest : public game_test::WorldWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tables) << "no sample config.zip in " << FELBIX_SAMPLE_DATA_DIR;
        WorldWindowTest::SetUp();
        // The sample item table as the program reads it from the packed data: texts in GBK.
        ASSERT_TRUE(ParseItemTable(game_test::PackedTableText("Items.txt"), shell.items));
        owner = CreateWindowExA(0, "STATIC", "centre", WS_POPUP, 40, 40, 744, 560, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(owner);
        ui_test::Pump();
        shell.ResetClient();
    }

    // The account logged in with its pet selected, as pet selection leaves it.
    void LogIn(const char* account, const char* password, int roleId)
    {
        game_test::SelectPetOf(shell, replies, account, password, roleId);
    }

    template <class W>
    HWND Open(W& window)
    {
        return WorldWindowTest::Open(window, owner);
    }

    const PackageItem* Entry(int itemId)
    {
        for (const PackageItem& entry : shell.client->selectedRole->package) {
            if (entry.itemId == itemId)
                return &entry;
        }
        return nullptr;
    }

    // The sample tables are in place before the album reads its table.
    static bool CopyTables(ui_test::HtmlWindowFixture& data)
    {
        const std::string tables = ReadBytes(FELBIX_SAMPLE_DATA_DIR "/config.zip");
        std::ofstream(data.dir.Native("data\\config.zip"), std::ios::binary).write(tables.data(), tables.size());
        return !tables.empty();
    }

    bool tables = CopyTables(pages);
    CraftPackages packages{shell};
    HWND owner = nullptr;
    // Made before the log, so the windows hear the replies first.
    CHtmlCollection collection{shell};
    CHtmlCombine combine{shell, &packages};
    game_test::ReplyLog replies;
};

// ---- the card album ----

std::vector<std::string> SlotIds(HWND page)
{
    std::vector<std::string> ids;
    for (const dom::element& slot : Select(page, "[name='item']"))
        ids.push_back(AttributeOf(slot, "id"));
    return ids;
}

std::string Picture(HWND page, size_t slot)
{
    const std::vector<dom::element> slots = Select(page, "[name='item']");
    return slot < slots.size() ? AttributeOf(slots[slot].find_first("[src]"), "src") : "<missing>";
}

std::vector<std::string> Numbers(int from, int to)
{
    std::vector<std::string> out;
    for (int id = from; id <= to; ++id)
        out.push_back(std::to_string(id));
    return out;
}

// The four paragraphs of the tip as the window fills it for that element.
std::vector<std::string> Tip(CHtmlCollection& window, HWND page, HELEMENT element)
{
    const HELEMENT tip = game_test::FirstById(page, "cardtip");
    window.FillCardTip(element, tip);
    std::vector<std::string> texts;
    for (unsigned i = 0; i < dom::element(tip).children_count(); ++i)
        texts.push_back(TextOf(dom::element(tip).child(i)));
    return texts;
}

TEST_F(CardWindowsTest, TheAlbumShowsCollectedCardsTabByTabWithTheirTips)
{
    LogIn("collector1", "card123", 775);
    ASSERT_NE(Open(collection), nullptr);
    HWND page = collection.GetPageWindow()->m_hWnd;
    // A new album opens on the fish: twenty slots, the table's first twenty fish, question marks
    // until the server has answered.
    EXPECT_EQ(collection.CurrentTab(), CHtmlCollection::kFish);
    EXPECT_EQ(SlotIds(page), Numbers(401, 420)) << "the 21st fish has no slot";
    EXPECT_EQ(Picture(page, 0), "images/collection/what.png");
    ASSERT_TRUE(Until([&] { return !collection.CollectedIds().empty(); }));
    EXPECT_EQ(Picture(page, 0), "images/collection/fish01.png");
    EXPECT_EQ(Picture(page, 1), "images/collection/what.png");
    EXPECT_EQ(Picture(page, 2), "images/collection/fish03.png");
    EXPECT_EQ(Picture(page, 19), "images/collection/fish20.png");
    EXPECT_EQ(AttributeOf(game_test::FirstById(page, "fish"), "class"), "tab on");

    // Owned and not owned, as the tip tells it; an element that is no card of the tab tells
    // nothing.
    const std::vector<dom::element> slots = Select(page, "[name='item']");
    EXPECT_EQ(Tip(collection, page, slots[0]),
              (std::vector<std::string>{"鲤鱼", "传说鲤鱼跳过龙门就能变成龙。", "你 拥有 这个卡片!", ""}));
    EXPECT_EQ(Tip(collection, page, slots[1])[2], "你 没有 这个卡片!");
    EXPECT_EQ(Tip(collection, page, game_test::FirstById(page, "fish")), (std::vector<std::string>(4, "")));

    // The flowers: the cards of that tab, two of them collected.
    Command(collection.m_hWnd, "flower");
    EXPECT_EQ(collection.CurrentTab(), CHtmlCollection::kFlower);
    EXPECT_EQ(SlotIds(page), Numbers(201, 220));
    EXPECT_EQ(Picture(page, 0), "images/collection/flower01.png");
    EXPECT_EQ(Picture(page, 1), "images/collection/flower02.png");
    EXPECT_EQ(Picture(page, 2), "images/collection/what.png");
    EXPECT_EQ(Tip(collection, page, slots[0])[0], "牡丹");
    // The fish 401 is no card of this tab.
    dom::element(slots[0]).set_attribute("id", L"401");
    EXPECT_EQ(Tip(collection, page, slots[0]), (std::vector<std::string>(4, "")));
    // Choosing the tab shown draws nothing again.
    Command(collection.m_hWnd, "flower");
    EXPECT_EQ(AttributeOf(slots[0], "id"), "401");

    // The mouse resting on a card shows its tip.
    Command(collection.m_hWnd, "guo");
    const HELEMENT tip = game_test::FirstById(page, "cardtip");
    ui_test::RestMouseAt(page, ui_test::ElementMiddle(Select(page, "[name='item']")[2]));
    ASSERT_TRUE(Until([&] { return ui_test::ElementShown(tip); }));
    EXPECT_EQ(TextOf(dom::element(tip).child(0)), "橘子");
    ui_test::Pump();
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(
        felbix_test::SaveScreen(ui_test::WindowRect(collection.m_hWnd), FELBIX_SHOT_DIR "/cards-album.png", &pixels));

    // The tab and the marks outlive the window; a new window asks the server again.
    Command(collection.m_hWnd, "kuang");
    DestroyWindow(collection.m_hWnd);
    ui_test::Pump();
    ASSERT_NE(Open(collection), nullptr);
    page = collection.GetPageWindow()->m_hWnd;
    EXPECT_EQ(collection.CurrentTab(), CHtmlCollection::kKuang);
    EXPECT_EQ(SlotIds(page), Numbers(101, 120));
    EXPECT_EQ(Picture(page, 0), "images/collection/kuang01.png") << "marked before the new answer";
    EXPECT_EQ(AttributeOf(game_test::FirstById(page, "kuang"), "class"), "tab on");
    EXPECT_EQ(AttributeOf(game_test::FirstById(page, "fish"), "class"), "tab");
}

TEST_F(CardWindowsTest, AnAccountWithoutCardsSeesQuestionMarksOnly)
{
    LogIn("collector2", "card123", 776);
    ASSERT_NE(Open(collection), nullptr);
    HWND page = collection.GetPageWindow()->m_hWnd;
    // The replies come in the order asked: once the package's is in, the album's was handled.
    shell.client->GetPackage();
    ASSERT_TRUE(Until([&] { return replies.Count(kRepGetPackage) > 0; }));
    EXPECT_EQ(replies.Count(kRepGetIcons), 0u) << "the album claims its replies";
    for (size_t i = 0; i < CHtmlCollection::kSlots; ++i)
        EXPECT_EQ(Picture(page, i), "images/collection/what.png") << i;
}

// The table's rows: only rows of five fields with whole numbers are cards, a category below
// twenty cards is never drawn.
TEST(CollectionTable, RowsOfFiveFieldsWithWholeNumbersAreCards)
{
    struct Case {
        const char* row;
        bool card;
    } cases[] = {
        {"7,甲,2,images/a.png,一张卡", true}, {"-8,乙,2,images/b.png,\"带,逗号的说明\"", true},
        {"9,丙,2,images/c.png", false},       {"10,丁,2,images/d.png,说明,多余", false},
        {"x1,戊,2,images/e.png,说明", false}, {"11,己,2x,images/f.png,说明", false},
        {"12,庚,,images/g.png,说明", false},
    };
    for (const Case& c : cases) {
        CollectionAlbum album;
        ParseCollectionTable(std::string("id,name,category,image,text\n") + c.row + "\n", album);
        EXPECT_EQ(album.count(2) ? album[2].size() : 0u, c.card ? 1u : 0u) << c.row;
    }
    CollectionAlbum album;
    EXPECT_TRUE(ParseCollectionTable("1,名,3,p.png,说明\n2,名二,3,q.png,说明二\n", album));
    ASSERT_EQ(album[3].size(), 1u) << "the first row is the header";
    EXPECT_EQ(album[3][0].id, 2);
    EXPECT_EQ(album[3][0].text, "说明二");
    EXPECT_FALSE(album[3][0].owned);
}

TEST_F(CardWindowsTest, ATabWithFewerCardsThanSlotsIsNeverDrawn)
{
    // Nineteen fish and twenty flowers.
    std::string table = "编号,名称,类别,图片,说明\n";
    for (int i = 1; i <= 19; ++i)
        table += std::to_string(400 + i) + ",鱼,4,images/collection/fish01.png,说明\n";
    for (int i = 1; i <= 20; ++i)
        table += std::to_string(200 + i) + ",花,2,images/collection/flower01.png,说明\n";
    ZipBuilder zip;
    zip.Add("collection.txt", table);
    ASSERT_TRUE(zip.Save(pages.dir.Native("data\\config.zip")));
    CHtmlCollection few(shell);
    ASSERT_NE(Open(few), nullptr);
    HWND page = few.GetPageWindow()->m_hWnd;
    EXPECT_EQ(SlotIds(page), std::vector<std::string>(CHtmlCollection::kSlots, "")) << "the page as it stands";
    Command(few.m_hWnd, "flower");
    EXPECT_EQ(SlotIds(page), Numbers(201, 220));
    Command(few.m_hWnd, "fish");
    EXPECT_EQ(SlotIds(page), Numbers(201, 220)) << "the slots keep what they show";
    DestroyWindow(few.m_hWnd);
}

// ---- the crafting shop ----

std::vector<std::string> RecipeNames(HWND page)
{
    std::vector<std::string> names;
    for (const dom::element& row : Select(page, "[id='CombineBody']"))
        names.push_back(AttributeOf(row, "name") + " " + TextOf(row));
    return names;
}

std::vector<std::string> MaterialRows(HWND page)
{
    std::vector<std::string> rows;
    for (const dom::element& row : Select(page, "[id='MeterialBody']")) {
        std::string line;
        for (unsigned i = 0; i < row.children_count(); ++i)
            line += (i ? "|" : "") + TextOf(row.child(i));
        rows.push_back(line);
    }
    return rows;
}

HELEMENT RecipeRow(HWND page, int itemId)
{
    for (const dom::element& row : Select(page, "[id='CombineBody']")) {
        if (AttributeOf(row, "name") == std::to_string(itemId))
            return row;
    }
    return nullptr;
}

TEST_F(CardWindowsTest, CraftingWithTheMaterialsMakesTheItem)
{
    LogIn("crafter1", "craft123", 771);
    ASSERT_NE(Open(combine), nullptr);
    HWND page = combine.GetPageWindow()->m_hWnd;
    // The pet's four recipes, each with its picture, name and count; no materials yet.
    EXPECT_EQ(RecipeNames(page), (std::vector<std::string>{"97701 木马配方数量：1", "97702 花裙配方数量：1",
                                                           "97703 盾牌配方数量：1", "97704 幸运星配方数量：2"}));
    EXPECT_EQ(AttributeOf(dom::element(RecipeRow(page, 97701)).find_first("img"), "src"), "item/cf_horserecipe.png");
    EXPECT_TRUE(MaterialRows(page).empty());
    EXPECT_EQ(TextOf(game_test::FirstById(page, "CombineCost")), "");

    // A click on the horse: its materials with what the pet owns, never the recipe itself, and
    // the cost in copper only.
    Click(page, RecipeRow(page, 97701));
    EXPECT_EQ(combine.ChosenRecipe(), 97701);
    ASSERT_TRUE(Until([&] { return !MaterialRows(page).empty(); }));
    EXPECT_EQ(MaterialRows(page), (std::vector<std::string>{"|硬木头|4/3", "|细竹条|2/2"}));
    const std::vector<dom::element> first = Select(page, "[id='MeterialBody']");
    EXPECT_EQ(AttributeOf(first[0].find_first("img"), "src"), "item/cf_wood.png");
    EXPECT_EQ(AttributeOf(first[0].find_first("td.own"), "width"), "30%") << "the page's own percent stays";
    const HELEMENT cost = game_test::FirstById(page, "CombineCost");
    EXPECT_EQ(TextOf(cost), "合成这件道具需要花费您50铜币");
    EXPECT_EQ(TextOf(dom::element(cost).find_first("b")), "50铜币");
    ui_test::Pump();
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(
        felbix_test::SaveScreen(ui_test::WindowRect(combine.m_hWnd), FELBIX_SHOT_DIR "/combine-recipe.png", &pixels));

    // Crafting: the box tells what was made, the window closes, the package and the copper follow,
    // and the other windows hear that the data changed.
    Listener other;
    ASSERT_NE(other.Create(owner, 0), nullptr);
    UserProfile* profile = nullptr;
    ASSERT_TRUE(shell.client->GetProfileData(profile));
    const int copper = profile->copper;
    Command(combine.m_hWnd, "CombineCommand");
    ASSERT_TRUE(Until([&] { return !IsWindow(combine.m_hWnd); }));
    EXPECT_TRUE(combine.Succeeded());
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"合成成功,合成了摇摇木马 x 1"}));
    ASSERT_NE(Entry(97721), nullptr);
    EXPECT_EQ(Entry(97721)->count, 1);
    EXPECT_EQ(Entry(97711)->count, 1);
    EXPECT_EQ(Entry(97712), nullptr);
    EXPECT_EQ(Entry(97701), nullptr) << "the recipe is used up";
    EXPECT_EQ(profile->copper, copper - 50);
    ASSERT_TRUE(Until([&] { return !other.notices.empty(); }));
    EXPECT_EQ(other.notices, (std::vector<WPARAM>{0}));
    other.DestroyWindow();

    // The next opening lists what is left.
    ASSERT_NE(Open(combine), nullptr);
    page = combine.GetPageWindow()->m_hWnd;
    EXPECT_EQ(RecipeNames(page).size(), 3u);
    EXPECT_EQ(combine.ChosenRecipe(), 97701) << "kept, as the object is";
    EXPECT_TRUE(MaterialRows(page).empty());
    // The kept choice was used up: crafting asks for a recipe of the list instead.
    shell.boxes.clear();
    Command(combine.m_hWnd, "CombineCommand");
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{kCombinePickFirst}));
    EXPECT_TRUE(IsWindow(combine.m_hWnd));
    DestroyWindow(combine.m_hWnd);
}

TEST_F(CardWindowsTest, AFailedAttemptListsTheWasteAndTheNextOneSucceeds)
{
    LogIn("crafter2", "craft123", 772);
    for (const char* expected :
         {"合成失败了……不过似乎有些别的东西出现在你的储物柜里。,废品揉皱的报纸 x 1,废品灰暗的星光砂 x 2",
          "合成成功,合成了幸运星星 x 1"}) {
        shell.boxes.clear();
        ASSERT_NE(Open(combine), nullptr);
        HWND page = combine.GetPageWindow()->m_hWnd;
        Click(page, RecipeRow(page, 97704));
        ASSERT_TRUE(Until([&] { return !MaterialRows(page).empty(); }));
        EXPECT_EQ(TextOf(game_test::FirstById(page, "CombineCost")), "合成这件道具需要花费您1金币5银币30铜币");
        Command(combine.m_hWnd, "CombineCommand");
        ASSERT_TRUE(Until([&] { return !IsWindow(combine.m_hWnd); }));
        EXPECT_EQ(shell.boxes, (std::vector<std::string>{expected}));
    }
    EXPECT_EQ(Entry(97731)->count, 1);
    EXPECT_EQ(Entry(97732)->count, 2);
    EXPECT_EQ(Entry(97724)->count, 1);
    EXPECT_EQ(Entry(97704), nullptr);
    EXPECT_EQ(Entry(97716), nullptr) << "six pieces of star sand, three each time";
}

TEST_F(CardWindowsTest, WithoutTheMaterialsTheServerRefusesAndNothingChanges)
{
    LogIn("crafter3", "craft123", 773);
    ASSERT_NE(Open(combine), nullptr);
    HWND page = combine.GetPageWindow()->m_hWnd;
    Click(page, RecipeRow(page, 97702));
    ASSERT_TRUE(Until([&] { return !MaterialRows(page).empty(); }));
    // Two of the three cloths: the window shows it and leaves the judgement to the server.
    EXPECT_EQ(MaterialRows(page), (std::vector<std::string>{"|碎花布|2/3", "|蝴蝶结丝带|1/1"}));
    EXPECT_EQ(TextOf(game_test::FirstById(page, "CombineCost")), "合成这件道具需要花费您1银币20铜币");
    const std::vector<PackageItem> before = shell.client->selectedRole->package;
    Command(combine.m_hWnd, "CombineCommand");
    ASSERT_TRUE(Until([&] { return !IsWindow(combine.m_hWnd); }));
    EXPECT_EQ(shell.resultCodes, (std::vector<int>{27}));
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(shell.client->selectedRole->package.size(), before.size());
    EXPECT_EQ(Entry(97713)->count, 2);

    // "Exit" closes without a request: the next reply the log hears is the package's.
    ASSERT_NE(Open(combine), nullptr);
    EXPECT_EQ(combine.ChosenRecipe(), 97702);
    Command(combine.m_hWnd, "Exit");
    ASSERT_TRUE(Until([&] { return !IsWindow(combine.m_hWnd); }));
    shell.client->GetPackage();
    ASSERT_TRUE(Until([&] { return replies.Count(kRepGetPackage) > 0; }));
    EXPECT_EQ(replies.Count(kRepExchange), 0u);

    // Crafting before choosing asks the user to pick a recipe and sends nothing: the window stays,
    // and the recipe query that follows is the first thing the server answers.
    CHtmlCombine fresh(shell, &packages);
    ASSERT_NE(Open(fresh), nullptr);
    page = fresh.GetPageWindow()->m_hWnd;
    Command(fresh.m_hWnd, "CombineCommand");
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{kCombinePickFirst}));
    Click(page, RecipeRow(page, 97702));
    ASSERT_TRUE(Until([&] { return !MaterialRows(page).empty(); }));
    EXPECT_TRUE(IsWindow(fresh.m_hWnd));
    EXPECT_EQ(replies.Count(kRepExchange), 0u);
    EXPECT_EQ(shell.resultCodes, (std::vector<int>{27}));
    DestroyWindow(fresh.m_hWnd);
}

// ---- the templates the crafting page gives ----

TEST(FillFormatRow, ConversionsTakeTheValuesAndEveryOtherPercentStays)
{
    struct Case {
        const char* format;
        std::vector<std::string> values;
        const char* row;
    } cases[] = {
        {"<tr name=\"%d\"><td>%s</td><td>%i/%u</td></tr>",
         {"7", "名", "1", "2"},
         "<tr name=\"7\"><td>名</td><td>1/2</td></tr>"},
        {"<td width=\"30%\">%s</td>", {"x"}, "<td width=\"30%\">x</td>"},
        {"100%% %s", {"y"}, "100% y"},
        {"%n %x %5d %", {"z"}, "%n %x %5d %"},
        {"%s|%s", {"%s%d", "b"}, "%s%d|b"},
        {"%s-%s-%d", {"a"}, "a--"},
        {"", {"a"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillFormatRow(c.format, c.values), c.row) << c.format;
}

TEST(CombineTexts, TheCostNamesOnlyTheCoinsThatAreNotZero)
{
    struct Case {
        int gold, silver, copper;
        const char* text;
    } cases[] = {
        {0, 0, 50, "合成这件道具需要花费您<b>50铜币</b>"},
        {1, 5, 30, "合成这件道具需要花费您<b>1金币5银币30铜币</b>"},
        {2, 0, 0, "合成这件道具需要花费您<b>2金币</b>"},
        {0, 0, 0, "合成这件道具需要花费您<b></b>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombineCostText(c.gold, c.silver, c.copper), c.text);
}

}  // namespace
