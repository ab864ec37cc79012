// The web-page window over a data folder of the test's own: "ui.zip" holds a skinned page per page
// file and one more page of ours, "config.zip" the "[weburl]" addresses. No site listens on port 1
// of the loopback address: a web page there fails at once and shows why.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "data/ZipBuilder.h"
#include "foundation/data/IniSection.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "game/centre/CHtmlUrl.h"
#include "net/CBusinessInterface.h"
#include "testing/FixturePorts.h"
#include "ui/CWinHtml.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/WebPages.h"
#include "game/tests/GameShellFake.h"
#include "game/tests/GameTestHelpers.h"
#include "testing/LogCapture.h"
#include "testing/ScreenShot.h"
#include "testing/gtest.h"
#include "ui/PageBehaviors.h"
#include "ui/tests/HtmlWindowFixture.h"

namespace game_test {
namespace {

// A skinned page whose body holds one element of that id.
std::string PageWith(const char* id)
{
    return std::string("<html><head>") + ui_test::kSkinBlocks + "</head><body><div id=\"" + id +
           "\">content</div></body></html>";
}

// The window of the page file, as the pet centre opens it: page file set, made, shown.
HWND OpenPage(CHtmlUrl& url, const char* pageFile)
{
    url.SetPageName(pageFile);
    const HWND window = url.CreateAsChild(nullptr);
    if (window)
        ShowWindow(window, SW_SHOWNOACTIVATE);
    ui_test::Pump();
    return window;
}

const char kWebUrls[] =
    "[scene]\nfps=25\n"
    "[weburl]\n"
    "; the pages of the pet centre\n"
    "topuser.htm = http://127.0.0.1:1/felbix/top.html\n"
    "club.htm=ours.htm\n"
    "upper.htm=HTTP://127.0.0.1:1/Club\n"
    "twoaddr.htm=http://127.0.0.1:1/a,http://127.0.0.1:1/b\n"
    "spaced.htm=ours.htm other.htm\n"
    "repeat.htm=http://127.0.0.1:1/first\n"
    "repeat.htm=http://127.0.0.1:1/second\n"
    "file.htm=file:///c:/windows/win.ini\n"
    "drive.htm=c:\\windows\\notepad.exe\n"
    "updir.htm=../config.zip\n"
    "updir2.htm=skin\\..\\..\\config.zip\n"
    "absolute.htm=/etc/passwd\n"
    "ftp.htm=ftp://example.com/x\n"
    "script.htm=javascript:alert(1)\n"
    "missing.htm=nothere.htm\n"
    "[im]\nboxRealm=localhost\n";

class WebPageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPageBehaviors();
        ZipBuilder ui;
        for (const char* page : {"topuser.htm", "club.htm", "upper.htm", "twoaddr.htm", "spaced.htm", "repeat.htm",
                                 "file.htm", "drive.htm", "updir.htm", "updir2.htm", "absolute.htm", "ftp.htm",
                                 "script.htm", "missing.htm", "nokey.htm"})
            ui.Add(page, PageWith("own"));
        ui.Add("ours.htm", PageWith("ours"));
        ui_test::HtmlWindowFixture::AddSkin(ui);
        ui.Save(data.Data("ui.zip"));
        ZipBuilder config;
        config.Add("config.txt", kWebUrls);
        config.Save(data.Data("config.zip"));
        data.Start();
    }
    void TearDown() override { ui_test::Pump(); }

    DataMgrFixture data;
    GameShellFake shell;
};

TEST_F(WebPageWindowTest, OurPagesAndWebPagesShowInTheWindowAndNothingElseOpens)
{
    struct Case {
        const char* page;     // the page file the pet centre sets
        const char* address;  // what the window reports it loaded
        const char* shows;    // the id the window's content holds at once
        bool web;             // a web page follows (here: the message why it failed)
        bool refused;         // a log line tells why nothing opened
    };
    const Case cases[] = {
        {"topuser.htm", "http://127.0.0.1:1/felbix/top.html", "own", true, false},
        {"upper.htm", "HTTP://127.0.0.1:1/Club", "own", true, false},
        {"club.htm", "ours.htm", "ours", false, false},
        {"repeat.htm", "http://127.0.0.1:1/first", "own", true, false},
        // Not one address: nothing opens, and nothing needs saying.
        {"twoaddr.htm", "", "own", false, false},
        {"spaced.htm", "", "own", false, false},
        {"nokey.htm", "", "own", false, false},
        // Neither a page of ours nor a web address.
        {"file.htm", "", "own", false, true},
        {"drive.htm", "", "own", false, true},
        {"updir.htm", "", "own", false, true},
        {"updir2.htm", "", "own", false, true},
        {"absolute.htm", "", "own", false, true},
        {"ftp.htm", "", "own", false, true},
        {"script.htm", "", "own", false, true},
        {"missing.htm", "", "own", false, true},
    };
    // One object for every page, as the pet centre keeps one and sets its page file each time.
    CHtmlUrl url(shell, "topuser.htm");
    for (const Case& c : cases) {
        LogCapture log;
        url.SetPageName(c.page);
        const HWND window = url.CreateAsChild(nullptr);
        ASSERT_NE(window, nullptr) << c.page;
        ShowWindow(window, SW_SHOWNOACTIVATE);
        const HWND page = url.GetPageWindow()->m_hWnd;
        EXPECT_EQ(url.GetAddress(), c.address) << c.page;
        // The page of ours shows until a web page has arrived.
        EXPECT_NE(FirstById(page, c.shows), nullptr) << c.page;
        EXPECT_EQ(FirstById(page, std::string(c.shows) == "own" ? "ours" : "own"), nullptr) << c.page;
        if (c.web) {
            EXPECT_TRUE(felbix_test::WaitUntil([&] { return FirstById(page, "webfailure") != nullptr; }, ui_test::Pump))
                << c.page;
        }
        const std::string logged = log.Text();
        EXPECT_EQ(logged.find("web page refused") != std::string::npos, c.refused) << c.page << ": " << logged;
        // The window keeps its own page's skin whatever its content.
        EXPECT_EQ(ui_test::WindowRect(window).right - ui_test::WindowRect(window).left, 240) << c.page;
        DestroyWindow(window);
    }
}

TEST_F(WebPageWindowTest, ASectionOfAMissingArchiveOrEntryIsEmpty)
{
    std::map<std::string, std::string> map{{"left", "over"}};
    EXPECT_EQ(LoadIniSectionMap("config.zip", "config.txt", "[weburl]", map, 0, ';'), 14);
    EXPECT_EQ(map["repeat.htm"], "http://127.0.0.1:1/first");
    EXPECT_EQ(map["topuser.htm"], "http://127.0.0.1:1/felbix/top.html");
    for (const auto& [archive, entry] : {std::pair<const char*, const char*>{"nothere.zip", "config.txt"},
                                         std::pair<const char*, const char*>{"config.zip", "nothere.txt"}}) {
        EXPECT_EQ(LoadIniSectionMap(archive, entry, "[weburl]", map, 0, ';'), 0) << archive << " " << entry;
        EXPECT_TRUE(map.empty()) << archive << " " << entry;
        map["left"] = "over";
    }
}

// The sample set's two web pages are the loopback world's (scripts/run serves them on the port
// "[weburl]" names), and ours: a leaderboard and a club page, shown in the window when there is
// no "[weburl]" (here: no "config.zip").
TEST(WebPageWindowSample, TheLeaderboardAndTheClubShowTheirOwnContentWithoutAnAddress)
{
    RegisterPageBehaviors();
    {
        DataMgrFixture config;
        ASSERT_TRUE(config.CopySample(FELBIX_SAMPLE_DATA_DIR, "config.zip"));
        config.Start();
        std::map<std::string, std::string> map;
        LoadIniSectionMap("config.zip", "config.txt", "[weburl]", map, 0, ';');
        EXPECT_EQ(map["topuser.htm"], "http://127.0.0.1:18480/topuser.htm");
        EXPECT_EQ(map["club.htm"], "http://127.0.0.1:18480/club.htm");
    }
    DataMgrFixture data;
    ASSERT_TRUE(data.CopySample(FELBIX_SAMPLE_DATA_DIR, "ui.zip"));
    data.Start();
    GameShellFake shell;
    CHtmlUrl url(shell, "topuser.htm");
    struct Case {
        const char* page;
        const char* element;
        size_t rows;  // rows of its table (header included)
    };
    for (const Case& c : {Case{"topuser.htm", "board", 11}, Case{"club.htm", "members", 2}}) {
        const HWND window = OpenPage(url, c.page);
        ASSERT_NE(window, nullptr) << c.page;
        const HWND page = url.GetPageWindow()->m_hWnd;
        HELEMENT table = FirstById(page, c.element);
        ASSERT_NE(table, nullptr) << c.page;
        EXPECT_EQ(htmlayout::dom::element(table).find_all("tr").size(), c.rows) << c.page;
        EXPECT_EQ(url.GetAddress(), "") << c.page;
        UpdateWindow(page);
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(felbix_test::SaveScreen(ui_test::WindowRect(window),
                                            (std::string(FELBIX_SHOT_DIR "/web-") + c.page + ".png").c_str(), &pixels));
        DestroyWindow(window);
    }
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

// The loopback world's web site (the game server of the "game_gameserver" fixture) behind the
// sample pages: "[weburl]" and "[url]" point at it.
class WebSiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPageBehaviors();
        SetHtmlWindowParent(nullptr);
        const int port = FixturePort("game_gameserver.ports", "world-web");
        ASSERT_NE(port, 0) << "the game server fixture is not running";
        site = "http://127.0.0.1:" + std::to_string(port) + "/";
        ASSERT_TRUE(data.CopySample(FELBIX_SAMPLE_DATA_DIR, "ui.zip"));
        ZipBuilder config;
        config.Add("config.txt", "[url]\n#home!=" + site + "\n[weburl]\ntopuser.htm=" + site + "topuser.htm\n");
        config.Save(data.Data("config.zip"));
        data.Start();
    }
    void TearDown() override { ui_test::Pump(); }

    // Dark pixels of what the screen shows of the window: its text.
    static size_t TextPixels(HWND window, const char* shot)
    {
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        ui_test::Pump();
        std::vector<uint32_t> px;
        felbix_test::SaveScreen(ui_test::WindowRect(window), shot, &px);
        size_t n = 0;
        for (uint32_t p : px)
            n += ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
        return n;
    }

    std::string site;
    DataMgrFixture data;
    GameShellFake shell;
};

std::u16string TextOf(HELEMENT he)
{
    return he ? htmlayout::dom::element(he).text() : std::u16string();
}

TEST_F(WebSiteTest, TheRankingOfThePetCentreIsTheWorldsOwn)
{
    CHtmlUrl url(shell, "topuser.htm");
    const HWND window = OpenPage(url, "topuser.htm");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(url.GetAddress(), site + "topuser.htm");
    const HWND page = url.GetPageWindow()->m_hWnd;
    // The pets of the loopback world, the most experienced first: once the world's page (with its
    // link to the club) has replaced the packaged one, which has a board of its own.
    ASSERT_TRUE(felbix_test::WaitUntil(
        [&] {
            return FirstById(page, "toclub") && FirstById(page, "board") &&
                   htmlayout::dom::element(FirstById(page, "board")).find_all("tr").size() > 1;
        },
        ui_test::Pump));
    const std::u16string board = TextOf(FirstById(page, "board"));
    EXPECT_NE(board.find(u"小白"), std::u16string::npos);
    EXPECT_LT(board.find(u"小白"), board.find(u"咪咪"));
    // The page shows its text.
    EXPECT_GT(TextPixels(page, FELBIX_SHOT_DIR "/web-topuser-site.png"), 300u);
    std::vector<uint32_t> whole;
    felbix_test::SaveScreen(ui_test::WindowRect(window), FELBIX_SHOT_DIR "/web-topuser-window.png", &whole);
    DestroyWindow(window);
}

TEST_F(WebSiteTest, TheGenericWindowsCloseButtonWaitsForTheWebPage)
{
    auto* window = new CWinHtml("webpage.htm", site + "club.htm");
    ASSERT_NE(window->Create(nullptr, 0), nullptr);
    window->ShowWindow(SW_SHOWNOACTIVATE);
    const HWND skin = window->m_hWnd;
    const HWND page = window->GetPageWindow()->m_hWnd;
    // The frame page says it is opening the page, which arrives with the messages the window gets.
    EXPECT_NE(FirstById(page, "opening"), nullptr);
    const SkinPart* close = window->GetCloseButton().Part();
    ASSERT_NE(close, nullptr);
    const LPARAM on = MAKELPARAM(close->x + 5, close->y + 5);
    SendMessageA(skin, WM_LBUTTONDOWN, MK_LBUTTON, on);
    SendMessageA(skin, WM_LBUTTONUP, 0, on);
    ASSERT_TRUE(felbix_test::WaitUntil([&] { return FirstById(page, "news") != nullptr; }, ui_test::Pump));
    ASSERT_TRUE(IsWindow(skin));
    SendMessageA(skin, WM_LBUTTONDOWN, MK_LBUTTON, on);
    SendMessageA(skin, WM_LBUTTONUP, 0, on);
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return !IsWindow(skin); }, ui_test::Pump));
}

struct HelpFound {
    HWND page = nullptr;
};
BOOL CALLBACK FindHelp(HWND w, LPARAM data)
{
    if (IsWindowVisible(w) && FirstById(w, "help")) {
        reinterpret_cast<HelpFound*>(data)->page = w;
        return FALSE;
    }
    return TRUE;
}

// The fight help sits on the fight school's window, not on the fight's picker: opened in the
// middle of the screen it would cover the picker while the round's clock runs.
TEST_F(WebSiteTest, TheFightSchoolsHelpButtonOpensTheSitesHelpInAWindowOfItsOwn)
{
    auto* spells = new CWinHtml("pkspell.htm", "");
    ASSERT_NE(spells->Create(nullptr, 0), nullptr);
    EXPECT_FALSE(spells->GetPageButton().IsCreated()) << "no help over the fight's picker";
    spells->DestroyWindow();

    // Any window on the school's page has its help button.
    auto* school = new CWinHtml("pkschool.htm", "");
    ASSERT_NE(school->Create(nullptr, 0), nullptr);
    school->ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(school->GetPageButton().IsCreated());
    const SkinPart* button = school->GetPageButton().Part();
    const LPARAM on = MAKELPARAM(button->x + 8, button->y + 8);
    SendMessageA(school->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, on);
    SendMessageA(school->m_hWnd, WM_LBUTTONUP, 0, on);
    HelpFound found;
    ASSERT_TRUE(felbix_test::WaitUntil(
        [&] {
            EnumThreadWindows(GetCurrentThreadId(), &FindHelp, reinterpret_cast<LPARAM>(&found));
            return found.page != nullptr;
        },
        ui_test::Pump));
    EXPECT_NE(TextOf(FirstById(found.page, "title")).find(u"战斗道具"), std::u16string::npos);
    EXPECT_GT(TextPixels(found.page, FELBIX_SHOT_DIR "/web-help-page.png"), 200u);
    const HWND frame = GetWindow(found.page, GW_OWNER);
    std::vector<uint32_t> whole;
    felbix_test::SaveScreen(ui_test::WindowRect(frame), FELBIX_SHOT_DIR "/web-help-window.png", &whole);
    DestroyWindow(frame);
    school->DestroyWindow();
}

}  // namespace
}  // namespace game_test
