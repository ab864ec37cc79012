// The package window and the item preview against the loopback world: the accounts "bag2" to
// "bag4" own a package each. The world's answers change the client's caches; the package source is
// a small fake over them with an item table of its own. The windows run on the packed sample pages
// and are shown without activation; boxes are recorded instead of shown.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/CHtmPetCentre.h"
#include "game/centre/CHtmlMirror.h"
#include "game/centre/CHtmlPackage.h"
#include "game/kit/PackageHost.h"
#include "game/kit/PaperDollHost.h"
#include "game/tests/GameShellFake.h"
#include "game/tests/GameTestHelpers.h"
#include "game/tests/WorldWindowTest.h"
#include "gfx/server/AvatarPreview.h"
#include "net/CBusinessInterface.h"
#include "net/ProtocolDispatcher.h"
#include "net/ProtocolIds.h"
#include "outside/htmlayout/DomElement.h"
#include "testing/FixturePorts.h"
#include "testing/ScreenShot.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/PageBehaviors.h"
#include "ui/PageHelpers.h"
#include "ui/tests/HtmlWindowFixture.h"
#include "world/tables/ItemTables.h"

namespace {

namespace dom = htmlayout::dom;

constexpr int kSlotValues = 16;

std::string ReadBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ItemInfo Row(int id, const char* name, const char* icon, int type, int slot, int usable, int level)
{
    ItemInfo item;
    item.id = id;
    item.name = name;
    item.icon = icon;
    item.type = type;
    item.subKind = slot;
    item.stackable = type != 5;
    item.values11to16[4] = usable;
    item.values11to16[5] = level;
    item.texts21to25[1] = "效果";  // GBK, as the packed table holds it
    return item;
}

// The world's package as the own avatar regroups it: categories by item type, daily goods by kind,
// clothes by slot. The item table is the shell's.
class FakePackages : public PackageHost {
public:
    explicit FakePackages(game_test::GameShellFake& shell) : shell_(shell)
    {
        for (const ItemInfo& item : {
                 Row(9501, "胡萝卜", "item/pk_carrot.png", 1, 0, 1, 1),
                 Row(9502, "小鱼干", "item/pk_fish.png", 1, 0, 1, 1),
                 Row(9503, "泡泡浴", "item/pk_bubble.png", 2, 0, 1, 1),
                 Row(9505, "豪华蛋糕", "item/pk_bigcake.png", 1, 0, 1, 30),
                 Row(111008, "彩虹染剂", "item/pk_dye.png", 11, 0, 0, 1),
                 Row(9511, "蝴蝶结", "item/pk_bow.png", 5, 1, 0, 1),
                 Row(9519, "小礼帽", "item/pk_tophat.png", 5, 1, 0, 1),
                 Row(9512, "墨镜", "item/pk_glasses.png", 5, 3, 0, 1),
                 Row(9513, "红围巾", "item/pk_scarf.png", 5, 10, 0, 1),
                 Row(9514, "条纹背心", "item/pk_vest.png", 5, 11, 0, 2),
                 Row(9515, "牛仔短裤", "item/pk_shorts.png", 5, 12, 0, 2),
                 Row(9516, "运动鞋", "item/pk_shoes.png", 5, 13, 0, 1),
                 Row(9517, "星空背景", "item/pk_stars.png", 5, 15, 0, 1),
                 Row(9518, "小皇冠", "item/pk_crown.png", 5, 2, 0, 5),
                 Row(9521, "拳击手套", "item/pk_glove.png", 8, 0, 0, 3),
                 Row(9531, "寻宝记", "item/pk_script.png", 13, 0, 1, 1),
                 Row(9541, "蛋糕配方", "item/pk_recipe.png", 7, 0, 0, 1),
                 Row(9551, "松果", "item/pk_pinecone.png", 6, 0, 0, 1),
                 Row(9561, "旧报纸", "item/pk_paper.png", 9, 0, 0, 1),
             })
            shell_.items[item.id] = item;
    }

    RoleRecord* Role() { return shell_.client->selectedRole; }

    bool HasOwnPet() override { return Role() != nullptr; }
    bool OwnPetRecord(PetInfo& out) override
    {
        RoleRecord* role = Role();
        if (!role)
            return false;
        for (int i = 0; i < 12; ++i)
            out.attributes[i] = role->values[i];
        for (int i = 0; i < 16; ++i)
            out.equippedItems[i] = role->values[kSlotValues + i];
        return true;
    }
    int OwnPetLevel() override { return level; }
    std::vector<PackageItem> PackageEntries(int category, int subType) override
    {
        std::vector<PackageItem> out;
        if (!Role())
            return out;
        for (const PackageItem& entry : Role()->package) {
            auto it = shell_.items.find(entry.itemId);
            if (it == shell_.items.end()) {
                // Entries the table does not know are listed with the goods: the window has to
                // cope with them.
                if (category == 0)
                    out.push_back(entry);
                continue;
            }
            const ItemInfo& item = it->second;
            if (category == 0) {
                static const int kKinds[] = {1, 2, 3, 4, 12};
                const bool match = subType >= 0 && subType <= 4 ? item.type == kKinds[subType]
                                   : subType == 5               ? item.type == 11 || item.type == 10
                                                                : item.type <= 4 || item.type >= 10;
                if (match && item.type != 5 && item.type != 13)
                    out.push_back(entry);
            } else if (category == 1) {
                if (item.type == 5 && (subType < 0 || subType > 15 || item.subKind == subType))
                    out.push_back(entry);
            } else {
                static const int kTypes[] = {0, 5, 8, 13, 7, 6, 9};
                if (category >= 2 && category <= 6 && item.type == kTypes[category])
                    out.push_back(entry);
            }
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
    void ConsumeEntry(int key) override
    {
        ++consumed;
        auto& package = Role()->package;
        for (auto it = package.begin(); it != package.end(); ++it) {
            if (it->entryId == key) {
                if (--it->count <= 0)
                    package.erase(it);
                return;
            }
        }
    }
    bool FindOwnedItem(int itemId, PackageItem& out) override
    {
        for (const PackageItem& entry : Role() ? Role()->package : std::vector<PackageItem>()) {
            if (entry.itemId == itemId && entry.count > 0) {
                out = entry;
                return true;
            }
        }
        return false;
    }
    bool BuddyVisiting() override { return visiting; }
    void PostDialogCommand(const char* name) override { dialogCommands.push_back(name); }

    int level = 10;
    bool visiting = false;
    int consumed = 0;
    std::vector<std::string> dialogCommands;

private:
    game_test::GameShellFake& shell_;
};

// The turning preview's source: every pet it is asked to show, by the item in its slot 1.
class DollSource : public PaperDollHost {
public:
    bool FindSpecies(int, SpeciesPreview& out) override
    {
        out = SpeciesPreview{"skin/win_bg.png", "idle", "cat.cfg"};
        return true;
    }
    AvatarPreview* CreatePreview(const PetInfo& pet, const std::string&, const std::string&) override
    {
        hats.push_back(pet.equippedItems[0]);
        return new AvatarPreview(nullptr, nullptr);
    }
    std::vector<int> hats;
};

using Replies = game_test::ReplyLog;

// The package window and its preview paired as the pet centre pairs them (the package made first,
// so it hears the replies of its uses first), opened without the centre.
class PackageWindows {
public:
    PackageWindows(GameShell& shell, PackageHost* packages, PaperDollHost* dolls)
        : package_(shell, packages, &mirror_), mirror_(shell, packages, dolls)
    {
    }
    ~PackageWindows() { Close(); }

    bool OpenPage(const char* word, HWND parent, int show)
    {
        const int category = PetCentrePackageCategory(word);
        if (category < 0)
            return false;
        if (!package_.m_hWnd || !::IsWindow(package_.m_hWnd)) {
            if (!package_.Create(parent))
                return false;
        }
        package_.ShowWindow(show);
        package_.SelectTab(category, 0);
        return true;
    }
    void Close()
    {
        if (package_.m_hWnd && ::IsWindow(package_.m_hWnd))
            package_.DestroyWindow();
        if (mirror_.m_hWnd && ::IsWindow(mirror_.m_hWnd))
            mirror_.DestroyWindow();
    }
    CHtmlPackage& Package() { return package_; }
    CHtmlMirror& Mirror() { return mirror_; }

private:
    CHtmlPackage package_;
    CHtmlMirror mirror_;
};

class PackageWindowsTest : public game_test::WorldWindowTest {
protected:
    // The mirror shows the pet only with the paper dolls' source.
    explicit PackageWindowsTest(bool withDolls = false) : windows(shell, &packages, withDolls ? &doll : nullptr) {}
    void SetUp() override { WorldWindowTest::SetUp(); }
    void TearDown() override
    {
        windows.Close();
        Pump();
        shell.ResetClient();
    }

    // The account logged in with its pet selected, as pet selection leaves it.
    void SelectBag(const char* account, int roleId)
    {
        game_test::SelectPetOf(shell, replies, account, "bag123", roleId);
    }

    HWND Page() { return windows.Package().GetPageWindow()->m_hWnd; }
    HWND MirrorPage() { return windows.Mirror().GetPageWindow()->m_hWnd; }
    static HELEMENT Element(HWND page, const char* id) { return game_test::FirstById(page, id); }
    static std::string Text(HWND page, const char* id) { return game_test::TextOf(Element(page, id)); }
    static std::string Attribute(HELEMENT e, const char* name) { return game_test::AttributeOf(e, name); }
    static void Command(HWND window, const std::string& id, int code)
    {
        PageElementNotify record{};
        for (size_t i = 0; i < id.size() && i + 1 < kPageElementIdChars; ++i)
            record.id[i] = static_cast<WCHAR>(id[i]);
        record.code = code;
        SendMessageA(window, kPageElementMessage, kElementClick, reinterpret_cast<LPARAM>(&record));
    }
    void Click(const std::string& id) { Command(windows.Package().m_hWnd, id, kElementClick); }
    void DoubleClick(int key)
    {
        Command(windows.Package().m_hWnd, "useitem" + std::to_string(key), kElementDoubleClick);
    }
    // The keys of the cells the table shows.
    std::vector<int> Cells()
    {
        std::vector<int> keys;
        for (const PackageItemInfo& row : windows.Package().Rows()) {
            const std::string id = "useitem" + std::to_string(row.entry.entryId);
            if (Element(Page(), id.c_str()))
                keys.push_back(row.entry.entryId);
        }
        return keys;
    }
    const PackageItem* Entry(int key)
    {
        for (const PackageItem& entry : shell.client->selectedRole->package) {
            if (entry.entryId == key)
                return &entry;
        }
        return nullptr;
    }
    void Open(const char* word)
    {
        ASSERT_TRUE(windows.OpenPage(word, nullptr, SW_SHOWNOACTIVATE));
        ASSERT_TRUE(windows.Package().m_hWnd != nullptr);
        ui_test::Pump();
    }

    FakePackages packages{shell};
    DollSource doll;
    // Made before the log, so the windows hear the replies first.
    PackageWindows windows;
    Replies replies;
};

TEST_F(PackageWindowsTest, UsingFoodTakesOnePieceAndRedrawsTheTable)
{
    SelectBag("bag2", 722);
    Open("package");
    EXPECT_EQ(windows.Package().GetCategory(), 0);
    // Food: the carrots, the fish and the cake, each a cell with its picture and name.
    EXPECT_EQ(Cells(), (std::vector<int>{6101, 6102, 6104}));
    EXPECT_EQ(Text(Page(), "num"), "3");
    HELEMENT cell = Element(Page(), "useitem6101");
    EXPECT_NE(Text(Page(), "useitem6101").find("胡萝卜"), std::string::npos);
    EXPECT_EQ(Attribute(dom::element(cell).find_first("img"), "src"), "item/pk_carrot.png");
    EXPECT_EQ(Attribute(Element(Page(), "bigtable"), "class"), "xianshi");
    EXPECT_EQ(Attribute(Element(Page(), "smalltable"), "class"), "yinc");
    EXPECT_EQ(Attribute(Element(Page(), "riyongpin"), "class"), "tab on");
    EXPECT_EQ(Attribute(Element(Page(), "shipin"), "class"), "sub on");
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(felbix_test::SaveScreen(ui_test::WindowRect(windows.Package().m_hWnd),
                                        FELBIX_SHOT_DIR "/package-goods.png", &pixels));

    DoubleClick(6101);
    EXPECT_TRUE(windows.Package().IsUsePending());
    ASSERT_TRUE(Until([&] { return !windows.Package().IsUsePending(); }));
    EXPECT_EQ(packages.consumed, 1);
    ASSERT_NE(Entry(6101), nullptr);
    EXPECT_EQ(Entry(6101)->count, 4);
    EXPECT_EQ(shell.board["item_id"], "9501");
    EXPECT_EQ(shell.board["itemtype"], "1");
    EXPECT_EQ(shell.board["result"], "0");
    EXPECT_EQ(std::count(shell.events.begin(), shell.events.end(), "useitem"), 2) << "window made, item used";
    EXPECT_TRUE(shell.boxes.empty());

    // The cake needs level 30: a box, no request. The dye cannot be used but opens the colour
    // window.
    shell.client->GetPackage();
    const size_t packageReplies = replies.Count(kRepUseItem);
    DoubleClick(6104);
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"你的宠物等级太低了，不能使用这件道具。"}));
    Click("teshudaoju");
    EXPECT_EQ(Cells(), (std::vector<int>{6105}));
    DoubleClick(6105);
    EXPECT_FALSE(windows.Package().IsUsePending());
    EXPECT_EQ(packages.dialogCommands, (std::vector<std::string>{"chgcolor"}));
    ASSERT_TRUE(Until([&] { return replies.Count(kRepGetPackage) > 0; }));
    EXPECT_EQ(replies.Count(kRepUseItem), packageReplies) << "nothing was sent";

    // The last piece takes the cell away.
    Click("qingjiepin");
    EXPECT_EQ(Cells(), (std::vector<int>{6103}));
    DoubleClick(6103);
    ASSERT_TRUE(Until([&] { return !windows.Package().IsUsePending(); }));
    EXPECT_TRUE(Cells().empty());
    EXPECT_EQ(Text(Page(), "num"), "0");
}

// The item table as the program reads it from the packed sample data: names and texts in the
// program's code page, shown in the cell and the tip as they stand.
TEST_F(PackageWindowsTest, PackedItemTableShowsItsChineseNames)
{
    const std::string packed = ReadBytes(FELBIX_SAMPLE_DATA_DIR "/config.zip");
    ASSERT_FALSE(packed.empty()) << "no sample config.zip in " << FELBIX_SAMPLE_DATA_DIR;
    std::ofstream(pages.dir.Native("data\\config.zip"), std::ios::binary).write(packed.data(), packed.size());
    ASSERT_TRUE(ParseItemTable(game_test::PackedTableText("Items.txt"), shell.items));
    ASSERT_EQ(shell.items.count(9502), 1u);

    SelectBag("bag2", 722);
    Open("package");
    const HELEMENT cell = Element(Page(), "useitem6102");
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(Text(Page(), "useitem6102").find("小鱼干"), std::string::npos) << Text(Page(), "useitem6102");
    EXPECT_EQ(Attribute(dom::element(cell).find_first("img"), "src"), "item/pk_fish.png");

    const HELEMENT itemTip = Element(Page(), "itemtip");
    ASSERT_NE(itemTip, nullptr);
    ui_test::RestMouseAt(Page(), ui_test::ElementMiddle(Element(Page(), "popup6102")));
    ASSERT_TRUE(Until([&] { return ui_test::ElementShown(itemTip); }));
    ASSERT_GE(dom::element(itemTip).children_count(), 4u);
    std::string name, effect;
    WideToAnsi(dom::element(itemTip).child(0).text().c_str(), name);
    WideToAnsi(dom::element(itemTip).child(3).text().c_str(), effect);
    EXPECT_EQ(name.rfind("小鱼干 × ", 0), 0u) << name;
    EXPECT_EQ(effect, "饱食加十五点");
}

// The same windows with a paper dolls' source: the mirror shows the pet.
class PackageWindowsDollTest : public PackageWindowsTest {
protected:
    PackageWindowsDollTest() : PackageWindowsTest(true) {}
};

TEST_F(PackageWindowsDollTest, WearingShowsInTheMirrorAndARightClickTakesItOff)
{
    SelectBag("bag3", 723);
    Open("riyongpin");
    EXPECT_EQ(windows.Mirror().m_hWnd, nullptr) << "no preview beside the daily goods";
    Click("yigui");
    EXPECT_EQ(windows.Package().GetSubType(), 1);
    EXPECT_EQ(shell.board["packagetype1"], "1");
    EXPECT_EQ(shell.board["packagetype2"], "1");
    EXPECT_NE(std::find(shell.events.begin(), shell.events.end(), "useador"), shell.events.end());
    EXPECT_EQ(Cells(), (std::vector<int>{6111, 6119}));
    EXPECT_EQ(Attribute(Element(Page(), "avatar"), "class"), "xianshi");
    EXPECT_EQ(Attribute(Element(Page(), "comm"), "class"), "yinc");

    // Opened from the town's shelf the wardrobe shows its first slot, as its tab does.
    windows.Package().SelectTab(CHtmlPackage::kWardrobe, 0);
    EXPECT_EQ(windows.Package().GetSubType(), 1);
    EXPECT_EQ(Cells(), (std::vector<int>{6111, 6119}));

    // The preview stands beside the package, overlapping it by four pixels, bottoms level, and
    // shows the scarf the pet wears.
    HWND mirror = windows.Mirror().m_hWnd;
    ASSERT_NE(mirror, nullptr);
    EXPECT_TRUE(IsWindowVisible(mirror));
    EXPECT_FALSE(windows.Mirror().IsShopPreview());
    RECT own = ui_test::WindowRect(mirror), beside = ui_test::WindowRect(windows.Package().m_hWnd);
    EXPECT_TRUE(own.right == beside.left + 4 || own.left == beside.right - 4);
    EXPECT_EQ(own.bottom, beside.bottom);
    EXPECT_NE(Element(MirrorPage(), "_icon10"), nullptr);
    EXPECT_EQ(Element(MirrorPage(), "_icon1"), nullptr);
    EXPECT_EQ(Text(MirrorPage(), "strength"), "80");
    // The pet turns in the page's avatar part.
    HWND preview = windows.Mirror().Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(IsWindowVisible(preview));
    const RECT area = ui_test::WindowRect(preview);
    EXPECT_EQ(area.right - area.left, 196);
    EXPECT_EQ(area.bottom - area.top, 222);
    ASSERT_FALSE(doll.hats.empty());
    EXPECT_EQ(doll.hats.back(), 0);

    // The mouse resting on the bow's picture shows its tip, filled by the window.
    const HELEMENT itemTip = Element(Page(), "itemtip");
    ASSERT_NE(itemTip, nullptr);
    ui_test::RestMouseAt(Page(), ui_test::ElementMiddle(Element(Page(), "popup6111")));
    ASSERT_TRUE(Until([&] { return ui_test::ElementShown(itemTip); }));
    ASSERT_EQ(dom::element(itemTip).children_count(), 7u);
    std::string first, fourth, fifth;
    WideToAnsi(dom::element(itemTip).child(0).text().c_str(), first);
    WideToAnsi(dom::element(itemTip).child(3).text().c_str(), fourth);
    WideToAnsi(dom::element(itemTip).child(4).text().c_str(), fifth);
    EXPECT_EQ(first.rfind("蝴蝶结 × ", 0), 0u) << first;
    EXPECT_EQ(fourth.rfind("有效期：", 0), 0u) << fourth;
    EXPECT_EQ(fifth, "效果");
    ui_test::Pump();
    std::vector<uint32_t> tipPixels;
    EXPECT_TRUE(felbix_test::SaveScreen(ui_test::WindowRect(windows.Package().m_hWnd),
                                        FELBIX_SHOT_DIR "/game_package_tip.png", &tipPixels));

    // Putting the bow on: the cell goes (worn entries are not listed but counted), the mirror
    // shows it in slot 1.
    DoubleClick(6111);
    ASSERT_TRUE(Until([&] { return !windows.Package().IsUsePending(); }));
    EXPECT_EQ(Entry(6111)->equipped, 1);
    EXPECT_EQ(shell.client->selectedRole->values[kSlotValues], 9511);
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"使用道具成功！"}));
    EXPECT_EQ(Cells(), (std::vector<int>{6119}));
    EXPECT_EQ(Text(Page(), "num"), "2");
    ASSERT_TRUE(Until([&] { return Element(MirrorPage(), "_icon1") != nullptr; }));
    HELEMENT icon = Element(MirrorPage(), "_icon1");
    EXPECT_EQ(Attribute(icon, "src"), "item/pk_bow.png");
    EXPECT_EQ(Attribute(icon, "width"), "24");
    EXPECT_EQ(doll.hats.back(), 9511) << "the turning pet wears the bow";

    RECT both{};
    UnionRect(&both, &own, &beside);
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(felbix_test::SaveScreen(both, FELBIX_SHOT_DIR "/package-wardrobe.png", &pixels));
    // Resting on the worn bow in the preview tells what it is.
    const HELEMENT slotTip = Element(MirrorPage(), "info");
    EXPECT_FALSE(ui_test::ElementShown(slotTip));
    ui_test::RestMouseAt(MirrorPage(), ui_test::ElementMiddle(icon));
    ASSERT_TRUE(Until([&] { return ui_test::ElementShown(slotTip); }));
    EXPECT_EQ(Text(MirrorPage(), "info"), "名称:蝴蝶结效果:效果需要等级:1");
    ui_test::Pump();
    EXPECT_TRUE(felbix_test::SaveScreen(ui_test::WindowRect(mirror), FELBIX_SHOT_DIR "/game_mirror_tip.png", &pixels));

    // A right click on the bow in the preview takes it off: the preview claims the answer and
    // tells the package, which lists the bow again.
    const size_t answers = replies.Count(kRepTakeAvatar);
    ui_test::RightClick(MirrorPage(), Element(MirrorPage(), "_icon1"));
    ASSERT_TRUE(Until([&] { return Element(MirrorPage(), "_icon1") == nullptr; }));
    EXPECT_EQ(replies.Count(kRepTakeAvatar), answers) << "the preview claimed the answer";
    EXPECT_EQ(Entry(6111)->equipped, 0);
    ASSERT_TRUE(Until([&] { return Cells() == std::vector<int>{6111, 6119}; }));
    EXPECT_EQ(doll.hats.back(), 0);
    EXPECT_EQ(shell.boxes.size(), 1u) << "taking off says nothing";

    // Away from the wardrobe the preview hides; closing the package takes it along.
    Click("pk");
    EXPECT_FALSE(IsWindowVisible(mirror));
    EXPECT_EQ(Attribute(Element(Page(), "smalltable"), "class"), "xianshi");
    PostMessageA(windows.Package().m_hWnd, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Until([&] { return !IsWindow(windows.Package().m_hWnd); }));
    EXPECT_FALSE(IsWindow(mirror));
}

TEST_F(PackageWindowsTest, OtherCategoriesAreRefusedWithTheirText)
{
    SelectBag("bag4", 724);
    Open("touzhi");
    EXPECT_EQ(windows.Package().GetCategory(), 2);
    struct Case {
        const char* tab;
        int key;
        bool visiting;
        const char* box;  // null: the item is sent
    } cases[] = {
        {"pk", 6121, false, "PK道具只有在PK时才能用哦！"},
        {"juben", 6131, false, "剧本道具只有在串门时才能用哦！"},
        {"peifang", 6141, false, "配方要拿到道具合成店里才能使用。"},
        {"wuchan", 6151, false, "物产道具不能够使用哦！"},
        {"zawu", 6161, false, "杂物类道具不能够使用哦！"},
        {"juben", 6131, true, nullptr},
    };
    for (const Case& c : cases) {
        shell.boxes.clear();
        packages.visiting = c.visiting;
        Click(c.tab);
        EXPECT_EQ(Cells(), (std::vector<int>{c.key})) << c.tab;
        DoubleClick(c.key);
        if (c.box) {
            EXPECT_EQ(shell.boxes, (std::vector<std::string>{c.box})) << c.tab;
            EXPECT_FALSE(windows.Package().IsUsePending()) << c.tab;
        } else {
            EXPECT_TRUE(shell.boxes.empty()) << c.tab;
            EXPECT_TRUE(windows.Package().IsUsePending()) << c.tab;
            ASSERT_TRUE(Until([&] { return !windows.Package().IsUsePending(); }));
            EXPECT_EQ(shell.board["result"], "0");
        }
    }

    // The buttons queue the pet centre's commands.
    packages.dialogCommands.clear();
    for (const char* button : {"sell", "give2", "sendtosell", "buy"})
        Click(button);
    EXPECT_EQ(packages.dialogCommands, (std::vector<std::string>{"sell", "give", "send2sell", "grocery"}));
}

TEST_F(PackageWindowsTest, EntriesOfUnknownItemsAreLeftOutAndNoticesReloadOnlyForTheirKind)
{
    SelectBag("bag4", 724);
    // An entry between two known ones whose item the table lacks.
    auto& package = shell.client->selectedRole->package;
    package.insert(package.begin() + 1, PackageItem{6190, 9599, 0, 0, 2, ""});
    Open("package");
    std::vector<int> keys;
    for (const PackageItemInfo& row : windows.Package().Rows())
        keys.push_back(row.entry.entryId);
    EXPECT_EQ(keys, (std::vector<int>{6101, 6102, 6104}));
    for (const PackageItemInfo& row : windows.Package().Rows())
        EXPECT_EQ(row.item.id, row.entry.itemId) << "every row holds its own item";
    EXPECT_EQ(Element(Page(), "useitem6190"), nullptr);

    // Only the data-changed notice with wParam 0 reloads.
    package.erase(package.begin());
    for (WPARAM kind : {WPARAM(1), WPARAM(2)}) {
        SendMessageA(windows.Package().m_hWnd, kHtmlRefreshMessage, kind, 0);
        EXPECT_EQ(Cells(), (std::vector<int>{6101, 6102, 6104})) << kind;
    }
    SendMessageA(windows.Package().m_hWnd, kHtmlRefreshMessage, 0, 0);
    EXPECT_EQ(Cells(), (std::vector<int>{6102, 6104}));

    // A tab already shown neither fires its event nor reloads.
    const size_t events = shell.events.size();
    package.erase(std::find_if(package.begin(), package.end(), [](const PackageItem& e) { return e.entryId == 6102; }));
    Click("shipin");
    EXPECT_EQ(shell.events.size(), events);
    EXPECT_EQ(Cells(), (std::vector<int>{6102, 6104}));
}

TEST_F(PackageWindowsTest, TryOnChangesOnlyThePreview)
{
    SelectBag("bag4", 724);
    CHtmlMirror& mirror = windows.Mirror();
    mirror.SetShopPreview(true);
    ASSERT_NE(mirror.Create(nullptr), nullptr);
    mirror.ShowWindow(SW_SHOWNOACTIVATE);
    ui_test::Pump();
    // Slot 1 of the page claims a width of 5: icons are at least 10 pixels wide.
    SetAttributeById(MirrorPage(), "1", "width", "5");
    mirror.TryOnItem(9518);  // the crown, slot 2
    mirror.TryOnItem(9511);  // the bow, slot 1
    mirror.TryOnItem(9501);  // carrots have no slot
    mirror.TryOnItem(424242);
    EXPECT_EQ(mirror.ShownPet().equippedItems[0], 9511);
    EXPECT_EQ(mirror.ShownPet().equippedItems[1], 9518);
    EXPECT_EQ(mirror.ShownPet().equippedItems[9], 9513) << "the worn scarf stays";
    EXPECT_EQ(Attribute(Element(MirrorPage(), "_icon1"), "width"), "10");
    EXPECT_EQ(shell.client->selectedRole->values[kSlotValues], 0) << "the pet itself wears nothing new";

    // A right click takes the crown off the copy without a request.
    const size_t sent = replies.Count(kRepTakeAvatar);
    ui_test::RightClick(MirrorPage(), Element(MirrorPage(), "_icon2"));
    EXPECT_EQ(mirror.ShownPet().equippedItems[1], 0);
    EXPECT_EQ(Element(MirrorPage(), "_icon2"), nullptr);
    EXPECT_TRUE(felbix_test::KeepsHolding([&] { return replies.Count(kRepTakeAvatar) == sent; },
                                          felbix_test::milliseconds(300), [this] { Pump(); }));

    // Own mode shows the real record again.
    mirror.SetShopPreview(false);
    mirror.UpdateView();
    EXPECT_EQ(mirror.ShownPet().equippedItems[0], 0);
    EXPECT_EQ(Element(MirrorPage(), "_icon1"), nullptr);
}

TEST(PackageCells, TemplatesAreFilledInOnePassWithItemTextsAsText)
{
    struct Case {
        const char* name;
        std::string itemName;
        std::string cell;
    } cases[] = {
        {"plain", "胡萝卜", "<td id=useitem7 p=popup7><img src=\"a.png\">胡萝卜</td>"},
        {"cut after five characters", "一二三四五六", "<td id=useitem7 p=popup7><img src=\"a.png\">一二三四五..</td>"},
        {"markup shows as text", "<b>&", "<td id=useitem7 p=popup7><img src=\"a.png\">&lt;b&gt;&amp;</td>"},
        {"placeholders in a name stay", "%1%%3", "<td id=useitem7 p=popup7><img src=\"a.png\">%1%%3</td>"},
    };
    for (const Case& c : cases) {
        PackageItemInfo row;
        row.entry.entryId = 7;
        row.item.name = c.itemName;
        row.item.icon = "a.png";
        EXPECT_EQ(FillPackageCell("<td id=%1% p=%2%><img src=\"%3%\">%4%</td>", row), c.cell) << c.name;
    }
    // A template with printf directives is only text.
    PackageItemInfo row;
    EXPECT_EQ(FillPackageCell("%s%d%n%5%", row), "%s%d%n%5%");
}

}  // namespace
