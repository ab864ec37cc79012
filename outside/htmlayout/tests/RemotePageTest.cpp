// Pages the engine fetches itself from the loopback world's web site (the game server of the
// ctest fixture "page_gameserver"): shown when they arrive with their style sheet and pictures
// resolved against their address, links of the site followed in the same window, and a short
// message in the page for whatever cannot be fetched.
#include <cstdlib>
#include <string>
#include <vector>

#include "outside/htmlayout/AnsiText.h"
#include "outside/htmlayout/WebFetch.h"
#include "outside/htmlayout/htmlayout.h"
#include "outside/htmlayout/core/Utf.h"
#include "outside/htmlayout/tests/TestHook.h"
#include "testing/FixturePorts.h"
#include "testing/ScreenShot.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"

namespace htmlayout_test {
namespace {

using felbix_test::KeepsHolding;
using felbix_test::milliseconds;
using felbix_test::WaitUntil;

// Stands in for a behaviour of the program's (its page commands): it counts its elements.
class Recorder : public htmlayout::behavior {
public:
    Recorder() : behavior(HANDLE_MOUSE, "command") {}
    void attached(HELEMENT) override { ++attaches; }
    int attaches = 0;
};
Recorder g_recorder;

class RemotePage : public ::testing::Test {
public:
    HWND page = nullptr;
    std::vector<std::string> asked;  // what the engine asked the host for
    int completes = 0;

    // One shown window for all cases (showing a window costs seconds without a window manager).
    static HWND shared;
    static void SetUpTestSuite()
    {
        shared = CreateWindowExA(0, HTMLayoutClassNameA(), "", WS_POPUP | WS_VISIBLE, 0, 0, 480, 360, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    }
    static void TearDownTestSuite() { DestroyWindow(shared); }

    void SetUp() override
    {
        page = shared;
        ASSERT_NE(page, nullptr);
        port = FixturePort("page_gameserver.ports", "world-web");
        ASSERT_NE(port, 0) << "no web site in page_gameserver.ports";
        HTMLayoutSetCallback(page, &Notify, this);
        Local("<html><body><p id=before>before</p></body></html>");
    }
    void TearDown() override
    {
        HTMLayoutSetCallback(page, nullptr, nullptr);
        Local("");
    }

    std::string Site(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    bool Fetch(const std::string& address)
    {
        const std::u16string wide = hl::Utf8ToUtf16(address);
        return HTMLayoutLoadFile(page, reinterpret_cast<LPCWSTR>(wide.c_str())) != FALSE;
    }
    void Local(const std::string& html)
    {
        HTMLayoutLoadHtml(page, reinterpret_cast<const BYTE*>(html.data()), static_cast<UINT>(html.size()));
    }
    HELEMENT ById(const char* id) { return htmlayout::hook::FindById(page, id); }
    // The mouse pressed and released on a link, as a user clicks it. The engine gives an inline
    // element no box of its own, so the click lands at the start of the paragraph that holds it
    // (the site's links begin their paragraphs).
    bool Click(const char* id)
    {
        RECT rc{};
        HELEMENT line = nullptr;
        if (!ById(id) || HTMLayoutGetParentElement(ById(id), &line) != HLDOM_OK || !line ||
            HTMLayoutGetElementLocation(line, &rc, VIEW_RELATIVE | CONTENT_BOX) != HLDOM_OK)
            return false;
        const LPARAM at = MAKELPARAM(rc.left + 4, (rc.top + rc.bottom) / 2);
        SendMessageW(page, WM_MOUSEMOVE, 0, at);
        SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(page, WM_LBUTTONUP, 0, at);
        return true;
    }
    // How many times the site has served the path.
    int Hits(const std::string& path) const
    {
        const htmlayout::FetchOutcome outcome = htmlayout::FetchWebAddress(Site("/probe/hits?" + path), {});
        return outcome.ok ? std::atoi(outcome.bytes.c_str()) : -1;
    }
    bool Arrived(const char* id)
    {
        return WaitUntil([&] { return ById(id) != nullptr; }, Pump);
    }
    std::u16string TextOf(const char* id)
    {
        HELEMENT he = ById(id);
        return he ? htmlayout::dom::element(he).text() : std::u16string();
    }
    // Paints and reads back what the window shows.
    std::vector<uint32_t> Screen()
    {
        InvalidateRect(page, nullptr, TRUE);
        UpdateWindow(page);
        Pump();
        RECT rc{};
        GetWindowRect(page, &rc);
        return felbix_test::ReadScreen(rc);
    }
    static bool Shows(const std::vector<uint32_t>& px, uint32_t rgb)
    {
        for (uint32_t p : px) {
            if ((p & 0xFFFFFF) == rgb)
                return true;
        }
        return false;
    }
    static size_t Dark(const std::vector<uint32_t>& px)
    {
        size_t n = 0;
        for (uint32_t p : px)
            n += ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
        return n;
    }
    static void Pump()
    {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }

private:
    static LRESULT CALLBACK Notify(UINT msg, WPARAM, LPARAM lParam, LPVOID param)
    {
        auto* self = static_cast<RemotePage*>(param);
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (msg != WM_NOTIFY || !self)
            return 0;
        if (hdr->code == HLN_DOCUMENT_COMPLETE)
            ++self->completes;
        if (hdr->code == HLN_LOAD_DATA) {
            auto* nm = reinterpret_cast<LPNMHL_LOAD_DATA>(hdr);
            self->asked.push_back(htmlayout::U16ToAnsi(htmlayout::U16(nm->uri)));
        }
        if (hdr->code == HLN_ATTACH_BEHAVIOR) {
            auto* nm = reinterpret_cast<LPNMHL_ATTACH_BEHAVIOR>(hdr);
            if (htmlayout::behavior* b = htmlayout::behavior::find(nm->behaviorName)) {
                nm->elementProc = &htmlayout::event_handler::element_proc;
                nm->elementTag = static_cast<htmlayout::event_handler*>(b);
                nm->elementEvents = b->subscribed_to;
            }
        }
        return 0;
    }
    int port = 0;
};
HWND RemotePage::shared = nullptr;

TEST_F(RemotePage, TheRankingShowsWhenItArrivesWithItsStyleSheetAndItsPictureRelativeToItsAddress)
{
    asked.clear();
    completes = 0;
    ASSERT_TRUE(Fetch(Site("/topuser.htm")));
    // The page shown stays, and answers, until the new one is here.
    EXPECT_NE(ById("before"), nullptr);
    EXPECT_EQ(completes, 0);
    ASSERT_TRUE(Arrived("board"));
    EXPECT_EQ(ById("before"), nullptr);
    EXPECT_EQ(completes, 1);
    EXPECT_GE(htmlayout::dom::element(ById("board")).find_all("tr").size(), 4u);
    EXPECT_EQ(TextOf("title"), hl::Utf8ToUtf16(u8"宠物排行榜"));
    // "pictures/cup.bmp" next to the page: its orange frame; "site.css": the page's cream.
    std::vector<uint32_t> px;
    EXPECT_TRUE(WaitUntil(
        [&] {
            px = Screen();
            return Shows(px, 0xD04010);
        },
        Pump));
    EXPECT_TRUE(Shows(px, 0xFFF8EC));
    // Its text: the title, the names and numbers of the ranking.
    EXPECT_GT(Dark(px), 200u);
    RECT rc{};
    GetWindowRect(page, &rc);
    std::vector<uint32_t> saved;
    EXPECT_TRUE(felbix_test::SaveScreen(rc, FELBIX_SHOT_DIR "/htmlayout-remote-topuser.png", &saved));
    // Nothing of a remote page is asked of the host.
    EXPECT_TRUE(asked.empty()) << asked[0];
}

TEST_F(RemotePage, LinksOfTheSiteAndRedirectsOpenInTheSameWindow)
{
    ASSERT_TRUE(Fetch(Site("/probe/redirect")));
    ASSERT_TRUE(Arrived("news"));
    // The picture of an address from the site's root.
    EXPECT_TRUE(WaitUntil([&] { return Shows(Screen(), 0x205020); }, Pump));
    ASSERT_TRUE(Click("totop"));
    ASSERT_TRUE(Arrived("board"));
    ASSERT_TRUE(Click("toclub"));
    EXPECT_TRUE(Arrived("news"));
}

// A sheet's pictures and imports lead from the sheet's own address; the page's own styles name
// pictures from the page's.
TEST_F(RemotePage, ASheetsPicturesComeFromTheSheetsFolder)
{
    ASSERT_TRUE(Fetch(Site("/probe/a/page.htm")));
    ASSERT_TRUE(Arrived("attr"));
    const struct {
        const char* what;
        uint32_t rgb;
    } pictures[] = {
        {"/probe/css/pic.bmp from the linked sheet", 0x1040C0},
        {"/probe/css/img/more.bmp from the sheet it imports", 0xC01080},
        {"/probe/a/block.bmp from the page's style block", 0x10A040},
        {"/probe/a/attr.bmp from a style attribute", 0x806010},
    };
    std::vector<uint32_t> px;
    WaitUntil(
        [&] {
            px = Screen();
            for (const auto& p : pictures) {
                if (!Shows(px, p.rgb))
                    return false;
            }
            return true;
        },
        Pump);
    for (const auto& p : pictures)
        EXPECT_TRUE(Shows(px, p.rgb)) << p.what;
    RECT rc{};
    GetWindowRect(page, &rc);
    std::vector<uint32_t> saved;
    EXPECT_TRUE(felbix_test::SaveScreen(rc, FELBIX_SHOT_DIR "/htmlayout-remote-sheet-pictures.png", &saved));
}

TEST_F(RemotePage, ARemotePageGetsOnlyTheEnginesBehavioursAndLeavesOtherSitesAlone)
{
    g_recorder.attaches = 0;
    ASSERT_TRUE(Fetch(Site("/probe/behaviors.htm")));
    ASSERT_TRUE(Arrived("cmd"));
    EXPECT_EQ(g_recorder.attaches, 0);
    // A link to another site stays here, the page too.
    ASSERT_TRUE(Click("away"));
    UINT state = 0;
    HTMLayoutGetElementState(ById("away"), &state);
    EXPECT_TRUE(state & STATE_VISITED) << "the click missed the link";
    EXPECT_TRUE(KeepsHolding([&] { return ById("cmd") != nullptr; }, milliseconds(300), Pump));
    // The engine's own "hyperlink" works: the site's club page.
    ASSERT_TRUE(Click("link"));
    EXPECT_TRUE(Arrived("news"));
    // The same markup as the host's own page gets the host's behaviour.
    Local("<html><body><div id=cmd style=\"behavior: command\">x</div></body></html>");
    EXPECT_EQ(g_recorder.attaches, 1);
}

TEST_F(RemotePage, WhatCannotBeFetchedShowsWhyInThePage)
{
    const struct Case {
        std::string address;
        const char* why;
    } cases[] = {
        {Site("/probe/loop"), u8"网页转向的次数太多。"},
        {Site("/probe/big.htm"), u8"网页太大，不能打开。"},
        {Site("/probe/tofile"), u8"网页转向了不能打开的地址。"},
        {Site("/nothing.htm"), u8"网站回答：404，没有这个网页。"},
        {"http://127.0.0.1:" + std::to_string(FixturePort("page_gameserver.ports", "refused")) + "/",
         u8"连接不上网站。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        Local("<html><body><p id=before>before</p></body></html>");
        completes = 0;
        ASSERT_TRUE(Fetch(c.address));
        ASSERT_TRUE(Arrived("webfailure"));
        EXPECT_EQ(completes, 1);
        const std::u16string text = TextOf("webfailure");
        EXPECT_NE(text.find(hl::Utf8ToUtf16(c.why)), std::u16string::npos) << hl::Utf16ToUtf8(text);
        EXPECT_TRUE(IsWindow(page));
    }
    // Only http and https are fetched.
    for (const char* other : {"ftp://127.0.0.1/", "gopher://127.0.0.1/", "http://user:pw@127.0.0.1/"})
        EXPECT_FALSE(Fetch(other)) << other;
}

// The mouse on a link asks for its picture while the page it leads to is on its way, and that page
// names the same picture: it waits for the fetch on its way rather than fetching it again.
TEST_F(RemotePage, APictureOnItsWayWhenTheNextPageArrivesIsFetchedOnce)
{
    const int before = Hits("/probe/shared.bmp");
    ASSERT_GE(before, 0);
    ASSERT_TRUE(Fetch(Site("/probe/hover.htm")));
    ASSERT_TRUE(Arrived("next"));
    ASSERT_TRUE(Click("next"));
    ASSERT_TRUE(Arrived("shared"));
    EXPECT_TRUE(WaitUntil([&] { return Shows(Screen(), 0x7030A0); }, Pump));
    EXPECT_TRUE(WaitUntil([&] { return Hits("/probe/shared.bmp") > before; }, Pump));
    EXPECT_TRUE(KeepsHolding([&] { return Hits("/probe/shared.bmp") == before + 1; }, milliseconds(500), Pump));
}

TEST_F(RemotePage, APageLoadedMeanwhileWins)
{
    ASSERT_TRUE(Fetch(Site("/club.htm")));
    Local("<html><body><p id=later>later</p></body></html>");
    EXPECT_TRUE(KeepsHolding([&] { return ById("later") != nullptr; }, milliseconds(500), Pump));
}

}  // namespace
}  // namespace htmlayout_test
