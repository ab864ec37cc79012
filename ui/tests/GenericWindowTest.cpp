// The generic HTML window: a frame page of "ui.zip" with another page of ours inside, or a web
// page fetched into it; and the skin's "page" button that opens it. No site listens on port 1
// of the loopback address: a web page there fails at once, and shows why.
#include "ui/CWinHtml.h"
#include "ui/OpenHtmlWindow.h"
#include "ui/WebPages.h"
#include "ui/tests/HtmlWindowFixture.h"

#include "testing/LogCapture.h"
#include "testing/gtest.h"

namespace ui_test {
namespace {

using felbix_test::KeepsHolding;
using felbix_test::milliseconds;
using felbix_test::WaitUntil;

// The frame page has a "page" button at the top left: its link opens the frame page again with
// "help.htm" inside.
const char kFrameSkin[] =
    "<style>\n"
    "#elem { image: url(skin/bg.png); client: 20 30 200 110; type: background }\n"
    "#elem { image: url(skin/close.png); client: 218 4 40 40; type: closebtn }\n"
    "#elem { image: url(skin/close.png frame.htm help.htm); client: 4 4 16 16; type: page }\n"
    "</style>\n";

bool HasElement(HWND page, const char* id)
{
    HELEMENT root = nullptr;
    if (!page || HTMLayoutGetRootElement(page, &root) != HLDOM_OK || !root)
        return false;
    std::vector<HELEMENT> found;
    CollectElementsById(found, root, id);
    return !found.empty() && found[0] != nullptr;
}

struct Found {
    std::vector<HWND> pages;
};
BOOL CALLBACK CollectHelpPages(HWND w, LPARAM data)
{
    if (IsWindowVisible(w) && HasElement(w, "helptext"))
        reinterpret_cast<Found*>(data)->pages.push_back(w);
    return TRUE;
}
std::vector<HWND> HelpPages()
{
    Found found;
    EnumThreadWindows(GetCurrentThreadId(), &CollectHelpPages, reinterpret_cast<LPARAM>(&found));
    return found.pages;
}

class GenericWindowTest : public ::testing::Test {
protected:
    GenericWindowTest()
        : fixture({{"frame.htm", FixturePage(kFrameSkin)},
                   {"help.htm", "<html><body><p id=helptext>帮助</p></body></html>"},
                   {"HTTP://127.0.0.1:1/help", "<html><body><p id=helptext>帮助</p></body></html>"}})
    {
        SetHtmlWindowParent(nullptr);
    }

    HtmlWindowFixture fixture;
};

TEST_F(GenericWindowTest, OurPagesAndWebPagesShowInsideAndNothingElseOpens)
{
    const struct Case {
        const char* content;
        bool inside;   // the content goes into the window
        bool web;      // as a web page (which fails here, showing why)
        bool refused;  // a log line tells why nothing opened
    } cases[] = {
        {"help.htm", true, false, false},
        {"http://127.0.0.1:1/help", true, true, false},
        // Only the lower-case "http" makes an address: the rest names an entry of "ui.zip", which
        // is looked up there and nowhere else.
        {"HTTP://127.0.0.1:1/help", true, false, false},
        {"HTTP://127.0.0.1:1/other", false, false, true},
        {"httpx.htm", false, false, true},
        {"file:///c:/windows/win.ini", false, false, true},
        {"javascript:alert(1)", false, false, true},
        {"..\\..\\secret.htm", false, false, true},
        {"c:\\pages\\help.htm", false, false, true},
        {"missing.htm", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        LogCapture log;
        auto* window = new CWinHtml("frame.htm", c.content);
        ASSERT_NE(window->Create(nullptr, 0), nullptr);
        HWND skin = window->m_hWnd;
        HWND page = window->GetPageWindow()->m_hWnd;
        EXPECT_EQ(window->ShowsContent(), c.inside);
        EXPECT_EQ(HasElement(page, "helptext"), c.inside && !c.web);
        if (c.web) {
            EXPECT_TRUE(WaitUntil([&] { return HasElement(page, "webfailure"); }, Pump));
        }
        // The frame page stays whenever the content is not shown inside.
        EXPECT_EQ(HasElement(page, "head"), !c.inside);
        EXPECT_EQ(log.Text().find("web page refused") != std::string::npos, c.refused) << log.Text();
        // The close button acts once what the window shows has completed, and the object goes
        // with its window.
        const SkinPart* close = window->GetCloseButton().Part();
        ASSERT_NE(close, nullptr);
        const LPARAM onButton = At(close->x + 5, close->y + 5);
        SendMessageA(skin, WM_LBUTTONDOWN, MK_LBUTTON, onButton);
        SendMessageA(skin, WM_LBUTTONUP, 0, onButton);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(skin); }, Pump));
    }
}

TEST_F(GenericWindowTest, ThePageButtonOpensAWindowOnItsLinkEachTimeItIsPressed)
{
    TestWindow window("frame.htm");
    ASSERT_NE(window.Create(nullptr, 0), nullptr);
    window.ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(window.GetPageButton().IsCreated());
    const SkinPart* button = window.GetPageButton().Part();
    const LPARAM onButton = At(button->x + 3, button->y + 3);
    for (size_t n = 1; n <= 2; ++n) {
        SendMessageA(window.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, onButton);
        SendMessageA(window.m_hWnd, WM_LBUTTONUP, 0, onButton);
        ASSERT_TRUE(WaitUntil([&] { return HelpPages().size() == n; }, Pump)) << n;
    }
    // Each is a window of its own, in the middle of the work area.
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    for (HWND page : HelpPages()) {
        HWND skin = GetWindow(page, GW_OWNER);
        const RECT rc = WindowRect(skin);
        EXPECT_LE(std::abs((rc.left + rc.right) / 2 - (work.left + work.right) / 2), 1);
        EXPECT_LE(std::abs((rc.top + rc.bottom) / 2 - (work.top + work.bottom) / 2), 1);
        DestroyWindow(skin);
    }
    EXPECT_TRUE(WaitUntil([&] { return HelpPages().empty(); }, Pump));
    window.DestroyWindow();
}

}  // namespace
}  // namespace ui_test
