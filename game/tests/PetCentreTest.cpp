// The pet centre over the packed sample pages and its town movie: a click on each building of the
// movie queues its page, and every page reaches its window (one at a time, in the centre's
// bottom-right corner, closing with the centre); the refusals during a fight; moving and dragging
// the centre; the balances of a fresh account of the loopback world ("centre…"), with a screenshot
// of the centre and its grocery. Windows show without taking the foreground where the centre
// lets them.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/ProgramMessages.h"
#include "foundation/core/TextConv.h"
#include "foundation/data/ResourceMgr.h"
#include "game/GameWindowsProgram.h"
#include "game/activity/CHtmlGame.h"
#include "game/activity/CHtmlJob.h"
#include "game/activity/CHtmlPkSchool.h"
#include "game/activity/CHtmlSchool.h"
#include "game/centre/CHtmWishPool.h"
#include "game/centre/CHtmlBuy.h"
#include "game/centre/CHtmlCollection.h"
#include "game/centre/CHtmlCombine.h"
#include "game/centre/CHtmlGive.h"
#include "game/centre/CHtmlMirror.h"
#include "game/centre/CHtmlPackage.h"
#include "game/centre/CHtmlSell.h"
#include "game/centre/CHtmlUrl.h"
#include "game/kit/ActivityKinds.h"
#include "game/kit/PackageHost.h"
#include "game/kit/PaperDollHost.h"
#include "game/tests/GameShellFake.h"
#include "game/tests/GameTestHelpers.h"
#include "im/im_manager_t.h"
#include "net/CBusinessInterface.h"
#include "net/ProtocolIds.h"
#include "net/UserProfile.h"
#include "outside/pelto/FrameSequence.h"
#include "testing/FixturePorts.h"
#include "testing/ScreenShot.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/PageBehaviors.h"
#include "ui/tests/HtmlWindowFixture.h"
#include "ui/tests/ScreenChecks.h"
#include "world/tables/ItemTables.h"

namespace game_test {
namespace {

using ui_test::Pump;

std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The package and the dialog commands as the program answers them: no pet, no items; the
// commands are written down.
class CommandLog : public PackageHost {
public:
    bool HasOwnPet() override { return false; }
    bool OwnPetRecord(PetInfo&) override { return false; }
    int OwnPetLevel() override { return 0; }
    std::vector<PackageItem> PackageEntries(int, int) override { return {}; }
    bool PackageEntry(int, PackageItem&) override { return false; }
    void ConsumeEntry(int) override {}
    bool FindOwnedItem(int, PackageItem&) override { return false; }
    bool BuddyVisiting() override { return false; }
    void PostDialogCommand(const char* name) override { commands.push_back(name); }
    std::vector<std::string> commands;
};

// The activity windows' host: no pet, a still clock.
class QuietActivities : public ActivityHost {
public:
    PetInfo* OwnPet() override { return nullptr; }
    void FireEventArgs(const char*, const char*) override {}
    void ShowGains(int, const std::string&) override {}
    uint32_t Now() override { return 0; }
    std::string TipText(const char*) override { return std::string(); }
};

// The paper dolls' source of a program without the pet's previews: the windows with a doll (the
// mirror) still make its window over their page.
class NoDolls : public PaperDollHost {
public:
    bool FindSpecies(int, SpeciesPreview&) override { return false; }
    AvatarPreview* CreatePreview(const PetInfo&, const std::string&, const std::string&) override { return nullptr; }
};

bool Live(HWND window)
{
    return window && IsWindow(window);
}

bool Shown(HWND window)
{
    return Live(window) && IsWindowVisible(window);
}

class PetCentreTest : public ::testing::Test {
protected:
    PetCentreTest()
    {
        RegisterPageBehaviors();
        const std::string tables = ReadFile(FELBIX_SAMPLE_DATA_DIR "/config.zip");
        std::ofstream(ui.dir.Native("data\\config.zip"), std::ios::binary).write(tables.data(), tables.size());
        shell.dispatcher = &dispatcher;
    }
    ~PetCentreTest() override
    {
        program.reset();
        Pump();
        shell.EndIm();
        shell.ResetClient();
    }

    CHtmPetCentre& Centre() { return program->PetCentre(); }
    PetCentreWindows& Windows() { return Centre().Windows(); }

    // The windows of the centre's family whose window is open now.
    std::vector<HWND> OpenFamily()
    {
        PetCentreWindows& w = Windows();
        std::vector<HWND> open;
        for (HWND window : {w.WishPool().m_hWnd, w.Games().m_hWnd, w.Job().m_hWnd, w.School().m_hWnd,
                            w.PkSchool().m_hWnd, w.Combine().m_hWnd, w.Collection().m_hWnd, w.Sell().m_hWnd,
                            w.Give().m_hWnd, w.Shop().m_hWnd, w.Package().m_hWnd, w.WebPage().m_hWnd}) {
            if (Live(window))
                open.push_back(window);
        }
        return open;
    }

    // Whether the window's bottom-right corner is the centre's.
    bool InCentresCorner(HWND window)
    {
        RECT own{}, centre{};
        GetWindowRect(window, &own);
        GetWindowRect(Centre().m_hWnd, &centre);
        return own.right == centre.right && own.bottom == centre.bottom;
    }

    // A press and release of the left button at the middle of the movie's area of that label.
    bool ClickBuilding(const std::string& label)
    {
        for (const FrameSequence::Area& area : town.areas) {
            if (area.label != label)
                continue;
            const LPARAM at = ui_test::At(area.x + area.width / 2, area.y + area.height / 2);
            HWND movie = Centre().Movie().m_hWnd;
            SendMessageA(movie, WM_MOUSEMOVE, 0, at);
            SendMessageA(movie, WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageA(movie, WM_LBUTTONUP, 0, at);
            return true;
        }
        return false;
    }

    // The town's movie as the sample data packs it.
    void ReadTown()
    {
        int size = 0;
        std::unique_ptr<unsigned char[]> bytes(ReadArchiveEntry("ui.zip", CHtmPetCentre::kMovie, &size));
        ASSERT_TRUE(bytes && size > 0);
        ASSERT_TRUE(FrameSequence::Parse(std::string(reinterpret_cast<char*>(bytes.get()), size_t(size)), town));
    }

    // The visit machine of an IM session that never signs in, in the fight state.
    void Fight()
    {
        shell.StartIm();
        im_manager_t* im = shell.Im();
        im->StartVisitClient();
        for (const char* event : {"login", "dropin", "pk"})
            im->FireVisitEvent(event);
        ASSERT_EQ(im->GetVisitState(), "st_pking");
    }

    ui_test::HtmlWindowFixture ui{FELBIX_SAMPLE_DATA_DIR "/ui.zip"};
    ProtocolDispatcher dispatcher;
    ReplyLog replies;
    GameShellFake shell;
    CommandLog commands;
    QuietActivities activities;
    NoDolls dolls;
    // The movie's commands go to the package source; the activity windows take their host.
    GameHosts Hosts()
    {
        GameHosts hosts;
        hosts.packages = &commands;
        hosts.activities = &activities;
        hosts.dolls = &dolls;
        return hosts;
    }
    std::unique_ptr<GameWindowsProgram> program = std::make_unique<GameWindowsProgram>(shell, Hosts());
    FrameSequence town;
};

// The windows of the buildings come above the town's movie, page and skin, in every mode of the
// windows (the test also runs under a window manager with managed windows), and the movie stays
// drawn beside them; the mirror, which covers the movie's corner, comes up beside the clothes
// shop and the package's wardrobe, over the town too. Screenshots of each over the centre land in the build
// folder.
TEST_F(PetCentreTest, TheBuildingsWindowsShowOverTheTown)
{
    const char* tag = std::getenv("FELBIX_SHOT_TAG");
    const std::string mode = tag && *tag ? tag : "bare";
    PetCentreWindows& w = Windows();
    const auto of = [](auto& window) {
        return [&window] {
            HWND page = nullptr, title = nullptr;
            window.Companions(page, title);
            return std::make_pair(window.m_hWnd, page);
        };
    };
    const struct {
        const char* page;
        std::function<std::pair<HWND, HWND>()> windows;  // skin and page
        std::function<std::pair<HWND, HWND>()> beside;   // the window it opens beside itself
    } cases[] = {{"grocery", of(w.Shop()), nullptr},
                 {"toggery", of(w.Shop()), of(w.Mirror())},
                 {"yigui", of(w.Package()), of(w.Mirror())},
                 {"wishpool", of(w.WishPool()), nullptr},
                 {"collection", of(w.Collection()), nullptr}};
    // Each over a centre of its own: the first window the centre shows.
    for (const auto& c : cases) {
        ASSERT_TRUE(Centre().OpenPage(c.page)) << c.page;
        HWND movie = Centre().Movie().m_hWnd;
        ASSERT_TRUE(Shown(movie));
        RECT m{};
        GetWindowRect(movie, &m);
        // The movie's top-left corner, which the windows in the centre's bottom-right corner leave free.
        const RECT movieCorner{m.left + 10, m.top + 10, m.left + 60, m.top + 60};
        const auto [skin, page] = c.windows();
        ASSERT_TRUE(Shown(skin) && Shown(page)) << c.page;
        const std::string shot = FELBIX_SHOT_DIR "/petcentre-" + mode + "-" + c.page;
        EXPECT_TRUE(
            felbix_test::WaitUntil([&] { return ui_test::ScreenShowsPage(skin, page, shot + "-page.png"); }, Pump))
            << c.page;
        // On a bare display the town's movie still covers what of the mirror lies over it.
        if (c.beside && mode == "managed") {
            const auto [besideSkin, besidePage] = c.beside();
            ASSERT_TRUE(Shown(besideSkin) && Shown(besidePage)) << c.page << ": the window beside";
            // Its page below the pet's preview, which stands over the page's upper part.
            RECT p{}, preview{};
            GetWindowRect(besidePage, &p);
            GetWindowRect(w.Mirror().Preview(), &preview);
            const RECT below{p.left + 8, std::max(p.top, preview.bottom) + 8, p.right - 8, p.bottom - 8};
            ASSERT_GT(below.bottom - below.top, 16) << c.page << ": the page below the preview";
            EXPECT_TRUE(felbix_test::WaitUntil(
                [&] { return ui_test::ScreenShowsOwnPixels(besidePage, below, shot + "-beside.png"); }, Pump))
                << c.page << ": the window beside";
        } else if (!c.beside) {
            EXPECT_TRUE(felbix_test::WaitUntil(
                [&] { return ui_test::ScreenShowsOwnPixels(movie, movieCorner, shot + "-movie.png"); }, Pump))
                << c.page << ": the movie beside the window";
        }
        RECT centre{};
        GetWindowRect(Centre().m_hWnd, &centre);
        std::vector<uint32_t> shown;
        felbix_test::SaveScreen(centre, (shot + ".png").c_str(), &shown);
        Centre().Close();
        Pump();
    }
}

// Each building of the movie, clicked, queues its page; the page opens its window (and only that
// one) in the centre's corner, or only shows the centre.
TEST_F(PetCentreTest, EveryBuildingOfTheTownReachesItsWindow)
{
    ASSERT_FALSE(Centre().OpenPage("travel")) << "no page of the centre";
    EXPECT_FALSE(Live(Centre().m_hWnd)) << "an unknown page does not show the centre";
    EXPECT_FALSE(Centre().OpenPage("petcentre")) << "the centre itself";
    ASSERT_TRUE(Shown(Centre().m_hWnd));
    ASSERT_TRUE(Shown(Centre().Movie().m_hWnd));
    ASSERT_NO_FATAL_FAILURE(ReadTown());
    // The town as the user first sees it, the mouse over the clothes shop.
    for (const FrameSequence::Area& area : town.areas) {
        if (area.label == "clothe")
            SendMessageA(Centre().Movie().m_hWnd, WM_MOUSEMOVE, 0,
                         ui_test::At(area.x + area.width / 2, area.y + area.height / 2));
    }
    Pump();
    RECT rc{};
    GetWindowRect(Centre().m_hWnd, &rc);
    std::vector<uint32_t> shown;
    EXPECT_TRUE(felbix_test::SaveScreen(rc, FELBIX_SHOT_DIR "/petcentre_town.png", &shown));

    PetCentreWindows& w = Windows();
    enum Opens { kNothing, kWindow, kShop, kPackage, kWeb };
    const struct {
        const char* label;
        const char* page;
        Opens opens;
        HWND* window;  // kWindow
        int number;    // the shop type or package category
        const char* webPage;
    } cases[] = {
        {"wishpool", "wishpool", kWindow, &w.WishPool().m_hWnd, 0, nullptr},
        {"game", "game", kWindow, &w.Games().m_hWnd, 0, nullptr},
        {"job", "work", kWindow, &w.Job().m_hWnd, 0, nullptr},
        {"hospital", "hospital", kShop, nullptr, 6, nullptr},
        {"grocer", "grocery", kShop, nullptr, 1, nullptr},
        {"pkshop", "pkshop", kShop, nullptr, 2, nullptr},
        {"clothe", "toggery", kShop, nullptr, 3, nullptr},
        {"blackmarket", "blackmarket", kShop, nullptr, 5, nullptr},
        {"vip", "vipshop", kShop, nullptr, 4, nullptr},
        {"quest", "quest", kNothing, nullptr, 0, nullptr},
        {"school", "school", kWindow, &w.School().m_hWnd, 0, nullptr},
        {"pkschool", "pkschool", kWindow, &w.PkSchool().m_hWnd, 0, nullptr},
        {"compound", "compound", kWindow, &w.Combine().m_hWnd, 0, nullptr},
        {"rm", "hotsell", kNothing, nullptr, 0, nullptr},
        {"chucg", "package", kPackage, nullptr, 0, nullptr},
        {"sircp", "collection", kWindow, &w.Collection().m_hWnd, 0, nullptr},
        {"mywallet", "mywallet", kNothing, nullptr, 0, nullptr},
        {"petcentre", "petcentre", kNothing, nullptr, 0, nullptr},
        {"auction", "auction", kNothing, nullptr, 0, nullptr},
        {"hall", "hall", kNothing, nullptr, 0, nullptr},
        {"topuser", "topuser", kWeb, nullptr, 0, "topuser.htm"},
        {"club", "club", kWeb, nullptr, 0, "club.htm"},
        {"give", "give", kWindow, &w.Give().m_hWnd, 0, nullptr},
        {"sell", "sell", kWindow, &w.Sell().m_hWnd, 0, nullptr},
        {"riyongpin", "riyongpin", kPackage, nullptr, 0, nullptr},
        {"yigui", "yigui", kPackage, nullptr, 1, nullptr},
        {"touzhi", "touzhi", kPackage, nullptr, 2, nullptr},
        {"juben", "juben", kPackage, nullptr, 3, nullptr},
        {"wuchan", "wuchan", kPackage, nullptr, 5, nullptr},
        {"peifang", "peifang", kPackage, nullptr, 4, nullptr},
        {"zhawu", "zhawu", kPackage, nullptr, 6, nullptr},
    };
    ASSERT_EQ(Centre().PageTable().size(), std::size(cases)) << "every label of the table is a case";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        commands.commands.clear();
        ASSERT_TRUE(ClickBuilding(c.label)) << "the town has a building for every label";
        ASSERT_EQ(commands.commands, std::vector<std::string>{c.page}) << "queued, not opened in the click";
        const std::vector<HWND> before = OpenFamily();
        EXPECT_EQ(Centre().OpenPage(c.page), c.opens != kNothing);
        EXPECT_TRUE(Shown(Centre().m_hWnd));
        HWND opened = nullptr;
        switch (c.opens) {
        case kNothing: EXPECT_EQ(OpenFamily(), before) << "nothing opens or closes"; continue;
        case kWindow: opened = *c.window; break;
        case kShop:
            opened = w.Shop().m_hWnd;
            EXPECT_EQ(w.Shop().ShopType(), c.number);
            break;
        case kPackage:
            opened = w.Package().m_hWnd;
            EXPECT_EQ(w.Package().GetCategory(), c.number);
            break;
        case kWeb:
            opened = w.WebPage().m_hWnd;
            EXPECT_EQ(w.WebPage().GetPageName(), c.webPage);
            break;
        }
        ASSERT_TRUE(Shown(opened));
        EXPECT_EQ(GetWindow(opened, GW_OWNER), Centre().m_hWnd);
        EXPECT_TRUE(InCentresCorner(opened));
        EXPECT_EQ(OpenFamily(), std::vector<HWND>{opened}) << "one window of the centre at a time";
    }

    // Labels the table does not hold and other commands of the movie are ignored.
    commands.commands.clear();
    Centre().OnFlashCommand("fscommand", "travel");
    Centre().OnFlashCommand("fscommand", "Clothe");
    Centre().OnFlashCommand("play", "clothe");
    EXPECT_TRUE(commands.commands.empty());
}

// During a fight the shops, the package and the wish pool are refused with a box; the others
// open, and the centre stays shown behind the boxes.
TEST_F(PetCentreTest, AFightRefusesTheShopsThePackageAndTheWishPool)
{
    ASSERT_NO_FATAL_FAILURE(Fight());
    const struct {
        const char* page;
        const char* box;  // null: opens
    } cases[] = {
        {"wishpool", "你正在 PK"}, {"hospital", "你正在 PK"}, {"grocery", "你正在 PK"},
        {"pkshop", "你正在 PK"},   {"toggery", "你正在 PK"},  {"blackmarket", "你正在 PK"},
        {"vipshop", "你正在 PK"},  {"package", "你正在PK"},   {"riyongpin", "你正在PK"},
        {"yigui", "你正在PK"},     {"touzhi", "你正在PK"},    {"juben", "你正在PK"},
        {"peifang", "你正在PK"},   {"wuchan", "你正在PK"},    {"zhawu", "你正在PK"},
        {"work", nullptr},         {"school", nullptr},       {"game", nullptr},
        {"compound", nullptr},     {"collection", nullptr},   {"give", nullptr},
        {"sell", nullptr},         {"topuser", nullptr},      {"club", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        shell.boxes.clear();
        EXPECT_TRUE(Centre().OpenPage(c.page));
        EXPECT_TRUE(Shown(Centre().m_hWnd));
        if (c.box) {
            EXPECT_EQ(shell.boxes, std::vector<std::string>{c.box});
            EXPECT_FALSE(Shown(Windows().Shop().m_hWnd));
            EXPECT_FALSE(Shown(Windows().Package().m_hWnd));
            EXPECT_FALSE(Shown(Windows().WishPool().m_hWnd));
        } else {
            EXPECT_TRUE(shell.boxes.empty());
            EXPECT_EQ(OpenFamily().size(), 1u);
        }
    }
}

// A window of the family makes way for the next; choosing the open one again keeps it; the fight
// broadcast closes the centre with all it owns, and the objects keep their state.
TEST_F(PetCentreTest, OneWindowAtATimeAndAllCloseWithTheCentre)
{
    PetCentreWindows& w = Windows();
    ASSERT_TRUE(Centre().OpenPage("school"));
    const HWND school = w.School().m_hWnd;
    ASSERT_TRUE(Shown(school));
    ASSERT_TRUE(Centre().OpenPage("grocery"));
    EXPECT_FALSE(Live(school)) << "the shop takes the school's place";
    const HWND shop = w.Shop().m_hWnd;
    EXPECT_EQ(w.Shop().ShopType(), 1);
    ASSERT_TRUE(Centre().OpenPage("toggery"));
    EXPECT_EQ(w.Shop().m_hWnd, shop) << "the same shop window, another shop";
    EXPECT_EQ(w.Shop().ShopType(), 3);
    ASSERT_TRUE(Shown(w.Mirror().m_hWnd)) << "the clothes shop's preview";

    // Dragging the centre pauses the movie and puts the preview away; the end brings it back.
    RECT centre{};
    GetWindowRect(Centre().m_hWnd, &centre);
    const LPARAM skin = ui_test::At(6, centre.bottom - centre.top - 8);
    SendMessageA(Centre().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, skin);
    EXPECT_FALSE(Centre().Movie().IsDrawing());
    EXPECT_FALSE(IsWindowVisible(w.Mirror().m_hWnd));
    SendMessageA(Centre().m_hWnd, WM_LBUTTONUP, 0, skin);
    EXPECT_TRUE(Centre().Movie().IsDrawing());
    EXPECT_TRUE(IsWindowVisible(w.Mirror().m_hWnd));

    // The web pages: a new window for the other page, the same for the same page.
    ASSERT_TRUE(Centre().OpenPage("topuser"));
    EXPECT_FALSE(Live(shop));
    EXPECT_FALSE(Live(w.Mirror().m_hWnd)) << "the preview goes with the shop it stood beside";
    const HWND top = w.WebPage().m_hWnd;
    ASSERT_TRUE(Centre().OpenPage("club"));
    EXPECT_FALSE(Live(top));
    const HWND club = w.WebPage().m_hWnd;
    EXPECT_EQ(w.WebPage().GetPageName(), "club.htm");
    ASSERT_TRUE(Centre().OpenPage("club"));
    EXPECT_EQ(w.WebPage().m_hWnd, club);
    Pump();
    std::vector<uint32_t> shown;
    EXPECT_TRUE(felbix_test::SaveScreen(centre, FELBIX_SHOT_DIR "/petcentre_club.png", &shown));

    // Moving the centre takes the open window and the movie along.
    ASSERT_TRUE(Centre().OpenPage("package"));
    SetWindowPos(Centre().m_hWnd, nullptr, centre.left - 37, centre.top + 21, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(InCentresCorner(w.Package().m_hWnd));
    RECT moved{}, movie{};
    GetWindowRect(Centre().m_hWnd, &moved);
    GetWindowRect(Centre().Movie().m_hWnd, &movie);
    EXPECT_EQ(movie.left - moved.left, CHtmPetCentre::kMovieX);
    EXPECT_EQ(movie.top - moved.top, CHtmPetCentre::kMovieY);
    EXPECT_EQ(movie.right - movie.left, CHtmPetCentre::kMovieWidth);

    // A fight begins: everything goes; the next page makes the windows again where the centre was.
    const HWND package = w.Package().m_hWnd;
    PostMessageA(Centre().m_hWnd, WM_APP_PKSTART, 0, 0);
    ASSERT_TRUE(felbix_test::WaitUntil([&] { return !Live(Centre().m_hWnd); }, [] { Pump(); }));
    EXPECT_FALSE(Live(package));
    EXPECT_FALSE(Live(Centre().Movie().m_hWnd));
    EXPECT_TRUE(OpenFamily().empty());
    EXPECT_EQ(w.Shop().ShopType(), 3) << "the objects stay";
    ASSERT_TRUE(Centre().OpenPage("yigui"));
    RECT again{};
    GetWindowRect(Centre().m_hWnd, &again);
    EXPECT_EQ(again.left, moved.left) << "where it was closed";
    EXPECT_EQ(again.top, moved.top);
    EXPECT_TRUE(InCentresCorner(w.Package().m_hWnd));
    program->ClosePetCentre();
    EXPECT_FALSE(Live(Centre().m_hWnd));
    EXPECT_TRUE(OpenFamily().empty());
}

// The balances of a fresh account of the loopback world (500 gold, 3000 copper, 20 badges), and
// again after the data-changed notice, whatever its kind.
TEST_F(PetCentreTest, TheBalancesFollowTheDataChangedNotice)
{
    const int port = FixturePort("game_gameserver.ports", "world-account");
    ASSERT_NE(port, 0) << "the game server fixture is not running";
    CBusinessInterface& client = *shell.client;
    const auto answered = [&](int replyId) {
        return UntilClient(shell, [&] { return replies.Heard(replyId); }) && replies.heard.back().second == 0;
    };
    client.Connect("127.0.0.1", port, "/accountDispatcher", &dispatcher);
    ASSERT_TRUE(client.AskVerifyCode());
    ASSERT_TRUE(answered(kRepAskVerifyCode));
    std::string code;
    client.GetVerifyCode(code);
    RegistrationData data = {};
    const std::string name =
        "centre" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 100000000);
    std::strcpy(data.userName, name.c_str());
    std::strcpy(data.password, "centre1");
    ASSERT_TRUE(client.RegUser(code, data));
    ASSERT_TRUE(answered(kRepRegUser));
    ASSERT_TRUE(client.Login(name, "centre1", "felbix-test", 1));
    ASSERT_TRUE(answered(kRepLogin));
    ASSERT_TRUE(client.AdoptRole(1, "pet", {1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_TRUE(answered(kRepAdoptRole));
    ASSERT_TRUE(client.GetRoles());
    ASSERT_TRUE(answered(kRepGetRoles));
    RoleList* roles = nullptr;
    client.GetRoleList(roles);
    ASSERT_TRUE(roles && !roles->empty());
    ASSERT_TRUE(client.SelectRole(roles->front().roleId));
    ASSERT_TRUE(answered(kRepSelectRole));

    ASSERT_TRUE(Centre().OpenPage("grocery"));
    HWND page = Centre().Page();
    ASSERT_NE(page, nullptr);
    const auto balances = [&] {
        return TextOf(FirstById(page, "mygold")) + " " + TextOf(FirstById(page, "mycopper")) + " " +
               TextOf(FirstById(page, "mybadge"));
    };
    EXPECT_EQ(balances(), "500 3000 20");
    UserProfile* profile = nullptr;
    client.GetProfileData(profile);
    ASSERT_NE(profile, nullptr);
    for (WPARAM kind : {WPARAM(0), WPARAM(1), WPARAM(7)}) {
        profile->copper += 111;
        profile->gold -= 1;
        SendMessageA(Centre().m_hWnd, kHtmlRefreshMessage, kind, 0);
        EXPECT_EQ(balances(), std::to_string(profile->gold) + " " + std::to_string(profile->copper) + " 20") << kind;
    }

    // The town with the grocery's goods in its corner: the sample item table names them.
    std::string gbk;
    Utf8ToAnsi(ReadFile(FELBIX_ITEM_TABLE).c_str(), gbk);
    ParseItemTable(gbk, shell.items);
    ASSERT_TRUE(Centre().OpenPage("grocery"));
    CHtmlBuy& shop = Windows().Shop();
    ASSERT_TRUE(UntilClient(shell, [&] { return replies.Count(kRepGetShopItems) == 2; }));
    RECT rc{};
    GetWindowRect(Centre().m_hWnd, &rc);
    ASSERT_TRUE(Shown(shop.m_hWnd));
    PumpClient(shell);
    std::vector<uint32_t> shown;
    EXPECT_TRUE(felbix_test::SaveScreen(rc, FELBIX_SHOT_DIR "/petcentre_grocery.png", &shown));
}

}  // namespace
}  // namespace game_test
