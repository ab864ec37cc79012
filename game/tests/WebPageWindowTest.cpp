// The web-page window over a data folder of the test's own: "ui.zip" holds a skinned page per page
// file and one more page of ours, "config.zip" the "[weburl]" addresses. A recording browser takes
// what would open in the user's browser: no test starts one.
#include "net/CBusinessInterface.h"

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "data/ZipBuilder.h"
#include "foundation/data/IniSection.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "game/CHtmlUrl.h"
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

class RecordingBrowser : public WebPageHost {
public:
    void OpenInBrowser(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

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
    "topuser.htm = http://127.0.0.1/felbix/top.html\n"
    "club.htm=ours.htm\n"
    "upper.htm=HTTPS://Example.com/Club\n"
    "twoaddr.htm=http://a.example/,http://b.example/\n"
    "spaced.htm=ours.htm other.htm\n"
    "repeat.htm=http://first.example/\n"
    "repeat.htm=http://second.example/\n"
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
        SetWebPageHost(&browser);
    }
    void TearDown() override
    {
        SetWebPageHost(nullptr);
        ui_test::Pump();
    }

    DataMgrFixture data;
    GameShellFake shell;
    RecordingBrowser browser;
};

TEST_F(WebPageWindowTest, OurPagesShowInTheWindowWebAddressesInTheBrowserAndNothingElseOpens)
{
    struct Case {
        const char* page;     // the page file the pet centre sets
        const char* browser;  // what the browser was given; empty: nothing
        const char* address;  // what the window reports it opened
        const char* shows;    // the id the window's content holds
        bool refused;         // a log line tells why nothing opened
    };
    const Case cases[] = {
        {"topuser.htm", "http://127.0.0.1/felbix/top.html", "http://127.0.0.1/felbix/top.html", "own", false},
        {"upper.htm", "HTTPS://Example.com/Club", "HTTPS://Example.com/Club", "own", false},
        {"club.htm", "", "ours.htm", "ours", false},
        {"repeat.htm", "http://first.example/", "http://first.example/", "own", false},
        // Not one address: nothing opens, and nothing needs saying.
        {"twoaddr.htm", "", "", "own", false},
        {"spaced.htm", "", "", "own", false},
        {"nokey.htm", "", "", "own", false},
        // Neither a page of ours nor a web address.
        {"file.htm", "", "", "own", true},
        {"drive.htm", "", "", "own", true},
        {"updir.htm", "", "", "own", true},
        {"updir2.htm", "", "", "own", true},
        {"absolute.htm", "", "", "own", true},
        {"ftp.htm", "", "", "own", true},
        {"script.htm", "", "", "own", true},
        {"missing.htm", "", "", "own", true},
    };
    // One object for every page, as the pet centre keeps one and sets its page file each time.
    CHtmlUrl url(shell, "topuser.htm");
    for (const Case& c : cases) {
        browser.opened.clear();
        LogCapture log;
        const HWND window = OpenPage(url, c.page);
        ASSERT_NE(window, nullptr) << c.page;
        const HWND page = url.GetPageWindow()->m_hWnd;
        EXPECT_EQ(browser.opened, c.browser[0] ? std::vector<std::string>{c.browser} : std::vector<std::string>())
            << c.page;
        EXPECT_EQ(url.GetAddress(), c.address) << c.page;
        EXPECT_NE(FirstById(page, c.shows), nullptr) << c.page;
        EXPECT_EQ(FirstById(page, std::string(c.shows) == "own" ? "ours" : "own"), nullptr) << c.page;
        const std::string logged = log.Text();
        EXPECT_EQ(logged.find("web page refused") != std::string::npos, c.refused) << c.page << ": " << logged;
        // The window keeps its own page's skin whatever its content.
        EXPECT_EQ(ui_test::WindowRect(window).right - ui_test::WindowRect(window).left, 240) << c.page;
        DestroyWindow(window);
    }
}

TEST_F(WebPageWindowTest, WithoutABrowserAWebAddressIsRefusedWithALogLine)
{
    SetWebPageHost(nullptr);
    LogCapture log;
    CHtmlUrl url(shell, "topuser.htm");
    const HWND window = url.CreateAsChild(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(url.GetAddress(), "");
    EXPECT_NE(log.Text().find("web page refused"), std::string::npos) << log.Text();
    DestroyWindow(window);
}

TEST_F(WebPageWindowTest, ASectionOfAMissingArchiveOrEntryIsEmpty)
{
    std::map<std::string, std::string> map{{"left", "over"}};
    EXPECT_EQ(LoadIniSectionMap("config.zip", "config.txt", "[weburl]", map, 0, ';'), 14);
    EXPECT_EQ(map["repeat.htm"], "http://first.example/");
    EXPECT_EQ(map["topuser.htm"], "http://127.0.0.1/felbix/top.html");
    for (const auto& [archive, entry] : {std::pair<const char*, const char*>{"nothere.zip", "config.txt"},
                                         std::pair<const char*, const char*>{"config.zip", "nothere.txt"}}) {
        EXPECT_EQ(LoadIniSectionMap(archive, entry, "[weburl]", map, 0, ';'), 0) << archive << " " << entry;
        EXPECT_TRUE(map.empty()) << archive << " " << entry;
        map["left"] = "over";
    }
}

// The sample set's two web pages are ours: a leaderboard and a club page, shown in the window
// when "[weburl]" names no address for them.
TEST(WebPageWindowSample, TheLeaderboardAndTheClubShowTheirOwnContent)
{
    RegisterPageBehaviors();
    DataMgrFixture data;
    ASSERT_TRUE(data.CopySample(FELBIX_SAMPLE_DATA_DIR, "ui.zip"));
    ASSERT_TRUE(data.CopySample(FELBIX_SAMPLE_DATA_DIR, "config.zip"));
    data.Start();
    GameShellFake shell;
    RecordingBrowser browser;
    SetWebPageHost(&browser);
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
    EXPECT_TRUE(browser.opened.empty());
    SetWebPageHost(nullptr);
}

}  // namespace
}  // namespace game_test
