// The speech-bubble viewer with the real Vantro.dll: the bubble's shape from its measured text,
// beside the row's main viewer; links, clicks and form values as answers; the display time.
#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/server/SceneUI.h"
#include "gfx/server/GfxClip.h"
#include "gfx/server/GfxServer.h"
#include "gfx/server/SceneViewerUI.h"
#include "gfx/server/VantroHost.h"
#include "gfx/server/tests/GfxServerFixture.h"
#include "testing/DisplayClick.h"
#include "testing/DisplayStacking.h"
#include "testing/PngFixture.h"
#include "testing/WaitFor.h"
#include "testing/XDisplay.h"
#include "testing/gtest.h"
#include "vantro/document/HtmlFormSubmit.h"
#include "vantro/document/HtmlSection.h"
#include "vantro/document/HtmlWindow.h"

namespace {

using felbix_test::WaitUntil;

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A bubble that records the links it would hand to the shell instead of starting a program.
class RecordingBubble : public SceneViewerUI {
public:
    std::vector<std::string> opened;

protected:
    void OpenLink(const char* href) override { opened.push_back(href); }
};

class BubbleViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(vantro.started);
        ASSERT_TRUE(bubble.Create(nullptr));
        ASSERT_NE(nullptr, bubble.GetHtmlWindow());
    }
    // The notice the HTML control sends its parent when a link is followed.
    void FollowLink(const char* href)
    {
        HtmlLinkNotify notify = {};
        notify.header.hwndFrom = bubble.GetHtmlWindow();
        notify.header.code = HTMLN_LINK;
        notify.href = href;
        notify.title = "";
        notify.openExternally = 1;
        SendMessageA(bubble.GetHwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
        EXPECT_EQ(0, notify.openExternally) << "the control must never open a bubble's link itself";
    }

    VantroStarted vantro;
    RecordingBubble bubble;
};

TEST_F(BubbleViewer, TheBubbleIsShapedFromThreeMeasuresOfItsText)
{
    const std::string text = "<p>小猫今天很开心，想和你一起去公园散步，然后回家吃一条大鱼。</p>";
    bubble.MeasureHtml(nullptr, text, 5.0f);

    // The same three measures on the control's context give the size the bubble took.
    HDC dc = GetDC(bubble.GetHtmlWindow());
    int m1 = 1, m2 = 1, m3 = 1;
    ASSERT_TRUE(VantroHost::Measure(dc, text.c_str(), 12288, &m1));
    ASSERT_TRUE(VantroHost::Measure(dc, text.c_str(), m1, &m2));
    const int width = static_cast<int>(std::ceil(std::sqrt(float(5u * uint32_t(m1) * uint32_t(m2))))) + 1;
    ASSERT_TRUE(VantroHost::Measure(dc, text.c_str(), width, &m3));
    ReleaseDC(bubble.GetHtmlWindow(), dc);
    EXPECT_GT(m1, 5) << "one line of text has a height";
    EXPECT_GT(m2, m1) << "laid out as narrow as it is high the text breaks into many lines";
    EXPECT_EQ(width, bubble.GetWidth());
    EXPECT_EQ(m3 + 1, bubble.GetHeight());
    // About five times as wide as high.
    const double ratio = double(bubble.GetWidth()) / bubble.GetHeight();
    EXPECT_GT(ratio, 2.0);
    EXPECT_LT(ratio, 10.0);

    // The control covers the bubble and holds the text.
    RECT client = {};
    GetWindowRect(bubble.GetHtmlWindow(), &client);
    EXPECT_EQ(width, client.right - client.left);
    EXPECT_EQ(m3 + 1, client.bottom - client.top);
    char shown[512] = {};
    GetWindowTextA(bubble.GetHtmlWindow(), shown, sizeof shown);
    EXPECT_EQ(text, shown);
    EXPECT_FALSE(bubble.IsDone());
}

TEST_F(BubbleViewer, LinksAnswerWithTheirAddressAndOnlyWebAddressesAreOpened)
{
    struct Case {
        const char* href;
        bool opened;
    } cases[] = {
        {"HTTP://example.com/Page", true},  // the scheme in capitals
        {"https://example.com/", true},
        {"http:", false},  // nothing after the scheme: not opened, still the answer
        {"http:x", false},
        {"file:///c:/windows/system32/calc.exe", false},
        {"FILE://server/share/a.exe", false},
        {"mailto:cat@example.com", false},
        {"yes", false},
        {"", false},
    };
    for (const Case& c : cases) {
        bubble.opened.clear();
        bubble.MeasureHtml(nullptr, "<a href=\"x\">x</a>", 5.0f);
        ASSERT_FALSE(bubble.IsDone());
        FollowLink(c.href);
        EXPECT_TRUE(bubble.IsDone()) << c.href;
        EXPECT_EQ(c.href, bubble.GetAnswer());
        EXPECT_EQ(c.opened ? std::vector<std::string>{c.href} : std::vector<std::string>{}, bubble.opened) << c.href;
        EXPECT_EQ(c.opened, SceneViewerUI::IsOpenableLink(c.href)) << c.href;
    }
}

TEST_F(BubbleViewer, AClickedLinkInTheControlEndsTheBubbleWithItsHref)
{
    // A document that is one big link: a click anywhere on its first line follows it.
    bubble.MeasureHtml(nullptr, "<a href=\"answer:yes\">好的好的好的好的好的好的好的好的</a>", 5.0f);
    bubble.Show(true, false);
    HWND control = bubble.GetHtmlWindow();
    // The control tells where its link lies.
    POINT at = {-1, -1};
    for (int y = 0; y < bubble.GetHeight() && at.x < 0; ++y)
        for (int x = 0; x < bubble.GetWidth() && at.x < 0; ++x) {
            POINT p = {x, y};
            if (SendMessageA(control, HTMLM_LINKFROMPOINT, reinterpret_cast<WPARAM>(&p), 0))
                at = p;
        }
    ASSERT_GE(at.x, 0) << "no link in the bubble";
    const LPARAM point = MAKELPARAM(at.x, at.y);
    SendMessageA(control, WM_MOUSEMOVE, 0, point);
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageA(control, WM_LBUTTONUP, 0, point);
    ASSERT_TRUE(WaitUntil([&] { return bubble.IsDone(); }, Pump));
    EXPECT_EQ("answer:yes", bubble.GetAnswer());
    EXPECT_TRUE(bubble.opened.empty());
}

TEST_F(BubbleViewer, AClickBesideTheLinksEndsTheBubbleWithoutAnAnswer)
{
    bubble.MeasureHtml(nullptr, "<a href=\"yes\">yes</a>", 5.0f);
    FollowLink("yes");
    bubble.MeasureHtml(nullptr, "<p>hello</p>", 5.0f);
    EXPECT_EQ("", bubble.GetAnswer()) << "a new text clears the answer";
    struct {
        NMHDR header;
        int32_t zero[3];
    } click = {{bubble.GetHtmlWindow(), 0, static_cast<UINT>(HTMLN_CLICK)}, {0, 0, 0}};
    SendMessageA(bubble.GetHwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&click));
    EXPECT_TRUE(bubble.IsDone());
    EXPECT_EQ("", bubble.GetAnswer());
}

TEST_F(BubbleViewer, TheDisplayTimeEndsTheBubble)
{
    bubble.MeasureHtml(nullptr, "<p>bye</p>", 0.2f);
    FollowLink("early");
    bubble.MeasureHtml(nullptr, "<p>bye</p>", 0.2f);
    EXPECT_FALSE(bubble.IsDone());
    ASSERT_TRUE(WaitUntil([&] { return bubble.IsDone(); }, Pump));
    EXPECT_EQ("", bubble.GetAnswer());
}

TEST_F(BubbleViewer, HidingTheBubbleStopsItsDisplayTime)
{
    bubble.MeasureHtml(nullptr, "<p>bye</p>", 0.2f);
    bubble.Show(false, false);
    EXPECT_TRUE(felbix_test::KeepsHolding([&] { return !bubble.IsDone(); }, std::chrono::milliseconds(600), Pump));
}

TEST_F(BubbleViewer, AFormAnswersWithItsFirstValue)
{
    const std::string longValue(5000, 'a');
    struct Case {
        const char* what;
        std::vector<HtmlSubmitPair> pairs;
        std::string answer;
    } cases[] = {
        {"first field with a value", {{"name", nullptr}, {"pet", "小猫"}, {"submit", "OK"}}, "小猫"},
        {"a value of 5000 characters", {{"text", longValue.c_str()}, {"submit", "OK"}}, std::string(1023, 'a')},
        {"no value at all", {{"a", nullptr}, {"b", nullptr}}, ""},
        {"no pairs", {}, ""},
    };
    for (const Case& c : cases) {
        bubble.MeasureHtml(nullptr, "<form><input name=\"pet\"></form>", 5.0f);
        HtmlSubmitRecord record = {};
        record.cbSize = sizeof record;
        record.method = "post";
        record.action = "";
        record.name = "";
        record.count = static_cast<uint32_t>(c.pairs.size());
        record.pairs = c.pairs.data();
        EXPECT_EQ(1, SceneViewerUI::BubbleFormSubmitted(bubble.GetHtmlWindow(), &record, 0));
        ASSERT_TRUE(WaitUntil([&] { return bubble.IsDone(); }, Pump)) << c.what;
        EXPECT_EQ(c.answer, bubble.GetAnswer()) << c.what;
    }
}

TEST_F(BubbleViewer, ASubmitMessageFromAnywhereElseIsIgnored)
{
    // The message carries an address: one the form callback did not hand out is never read.
    static char forged[] = "forged answer";
    bubble.MeasureHtml(nullptr, "<p>hi</p>", 5.0f);
    PostMessageA(bubble.GetHwnd(), kBubbleSubmittedMessage, reinterpret_cast<WPARAM>(forged), 0);
    PostMessageA(bubble.GetHwnd(), kBubbleSubmittedMessage, 0x1234, 0);
    EXPECT_TRUE(felbix_test::KeepsHolding([&] { return !bubble.IsDone(); }, std::chrono::milliseconds(200), Pump));
    EXPECT_STREQ("forged answer", forged);
}

// A bubble scene in row 1: its bubble appears beside the main viewer with the measured width, and
// a followed link ends the scene with the link as the answer.
TEST(BubbleScene, ABubbleInRowOneShowsBesideTheMainViewerAndAnswersWithTheLink)
{
    GfxServerFixture f;
    ASSERT_TRUE(f.server->Init());
    auto* main = f.Entry(1, 0).viewer;
    main->StoreRect(400, 300, 160, 120);
    main->ApplyRect();

    auto* scene = static_cast<SceneUI*>(Scene::CreateScene("hello.ui"));
    ASSERT_NE(nullptr, scene);
    const std::string text = "<p>主人，<a href=\"play\">一起玩吧</a>？还是<a href=\"sleep\">睡觉</a>？</p>";
    scene->SetContent(text, 20.0f, 1);
    std::unique_ptr<GfxClip> clip(GfxServerFixture::Clip({{0.0f, scene}}));
    ASSERT_TRUE(f.server->PlayClip(clip.get(), 1));
    f.server->Update();

    auto* bubble = dynamic_cast<SceneViewerUI*>(f.Entry(1, 2).viewer);
    ASSERT_NE(nullptr, bubble);
    ASSERT_EQ(scene, f.Entry(1, 2).scene);
    HDC dc = GetDC(bubble->GetHtmlWindow());
    int m1 = 1, m2 = 1;
    VantroHost::Measure(dc, text.c_str(), 12288, &m1);
    VantroHost::Measure(dc, text.c_str(), m1, &m2);
    ReleaseDC(bubble->GetHtmlWindow(), dc);
    EXPECT_EQ(static_cast<int>(std::ceil(std::sqrt(float(5 * m1 * m2)))) + 1, bubble->GetWidth());

    // Beside the main viewer: touching one of its sides, not over it.
    RECT b = {}, m = {};
    GetWindowRect(bubble->GetHwnd(), &b);
    GetWindowRect(main->GetHwnd(), &m);
    RECT overlap = {};
    EXPECT_FALSE(IntersectRect(&overlap, &b, &m));
    EXPECT_TRUE(b.bottom == m.top || b.left == m.right || b.right == m.left || b.top == m.bottom)
        << b.left << "," << b.top << " " << m.left << "," << m.top;
    // Faded in: the window shows once the fade is done.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(bubble->GetHwnd()) != FALSE; }, Pump));

    f.server->Update();
    EXPECT_EQ(scene, f.Entry(1, 2).scene) << "a bubble without an answer stays";
    HtmlLinkNotify notify = {};
    notify.header.hwndFrom = bubble->GetHtmlWindow();
    notify.header.code = HTMLN_LINK;
    notify.href = "play";
    notify.title = "";
    SendMessageA(bubble->GetHwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
    f.server->Update();
    EXPECT_EQ(nullptr, f.Entry(1, 2).scene);
    EXPECT_EQ("play", scene->GetAnswer());
    EXPECT_FALSE(IsWindowVisible(bubble->GetHwnd())) << "the bubble fades out when its scene ends";
    f.server->StopRow(1);
}

// A plain window of one colour, shown without the activation. It has the system menu, as the
// program's popups do, so a window manager with managed windows takes it as it takes theirs.
class ColouredPopup {
public:
    ColouredPopup(const RECT& r, COLORREF colour, const char* windowClass, const char* title, DWORD exStyle)
        : class_(windowClass)
    {
        brush_ = CreateSolidBrush(colour);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = brush_;
        wc.lpszClassName = class_;
        RegisterClassA(&wc);
        hwnd_ = CreateWindowExA(exStyle, class_, title, WS_POPUP | WS_SYSMENU, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    }
    ~ColouredPopup()
    {
        DestroyWindow(hwnd_);
        UnregisterClassA(class_, GetModuleHandleA(nullptr));
        DeleteObject(brush_);
    }
    ColouredPopup(const ColouredPopup&) = delete;
    ColouredPopup& operator=(const ColouredPopup&) = delete;
    HWND Hwnd() const { return hwnd_; }

private:
    const char* class_;
    HBRUSH brush_ = nullptr;
    HWND hwnd_ = nullptr;
};

// A page of the program raised after the pets came onto the display: Wine lists it under the
// topmost pets, the display shows it over them (it went through the topmost band and back).
class RaisedPage : public ColouredPopup {
public:
    static constexpr uint32_t kColour = 0x2080FFu;  // as the screen shows it, 0x00RRGGBB

    explicit RaisedPage(const RECT& r) : ColouredPopup(r, RGB(0x20, 0x80, 0xFF), "FelbixRaisedPage", "page", 0)
    {
        const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
        SetWindowPos(Hwnd(), HWND_TOPMOST, 0, 0, 0, 0, flags);
        SetWindowPos(Hwnd(), HWND_NOTOPMOST, 0, 0, 0, 0, flags);
    }
};

// What the display shows of a bubble: how many of its pixels are dark (text), and how many are
// the page's under it.
struct BubbleLooks {
    long dark = 0, page = 0, all = 0;
};
BubbleLooks LookAtBubble(const felbix_test::Shot& shot, HWND bubble)
{
    BubbleLooks looks;
    RECT r = {};
    GetWindowRect(bubble, &r);
    r = shot.Clip(r);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t c = shot.At(x, y);
            ++looks.all;
            looks.page += c == RaisedPage::kColour;
            looks.dark += ((c >> 16) & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100 && (c & 0xFF) < 100;
        }
    return looks;
}

// A bubble shown beside a pet whose row lies under a page on the display comes onto the display
// over that page, with its skin just under it: its words show, and nothing of the page shows
// inside it. The same when the pets' bubbles are raised again, and when a page raised later
// covers a shown bubble.
TEST(BubbleScene, ABubbleShowsItsWordsOverAPageRaisedAfterThePets)
{
    GfxServerFixture f(kSceneConfig, GfxServerFixture::ZeroWeights(), {{"images/frame.png", FramePng()}});
    ASSERT_TRUE(f.server->Init());
    f.server->GetConfig().skin = FrameSkin();
    auto* main = f.Entry(1, 0).viewer;
    main->StoreRect(400, 300, 160, 120);
    main->ApplyRect();
    RaisedPage page(RECT{100, 50, 900, 700});

    auto* scene = static_cast<SceneUI*>(Scene::CreateScene("words.ui"));
    ASSERT_NE(nullptr, scene);
    scene->SetContent("<body bgcolor=#FFFFF0><p><b>打工回来啦！今天赚了好多钱。</b></p></body>", 20.0f, 1);
    std::unique_ptr<GfxClip> clip(GfxServerFixture::Clip({{0.0f, scene}}));
    ASSERT_TRUE(f.server->PlayClip(clip.get(), 1));
    f.server->Update();
    auto* bubble = dynamic_cast<SceneViewerUI*>(f.Entry(1, 2).viewer);
    ASSERT_NE(nullptr, bubble);
    HWND frame = bubble->GetSkinWnd().GetHwnd();
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(bubble->GetHwnd()) && IsWindowVisible(frame); }, Pump));

    const char* tag = std::getenv("FELBIX_SHOT_TAG");
    const std::string shotPath = std::string(FELBIX_SHOT_DIR "/bubble-") + (tag && *tag ? tag : "bare");
    felbix_test::Shot shot;
    felbix_test::DisplayStacking stacking;
    BubbleLooks looks;
    const auto shows = [&](const char* what) {
        if (!felbix_test::TakeShot(shotPath + "-" + what + ".png", shot))
            return false;
        stacking = felbix_test::DisplayStacking();
        looks = LookAtBubble(shot, bubble->GetHwnd());
        return stacking.Above(bubble->GetHwnd(), frame) && stacking.Above(frame, page.Hwnd()) && looks.dark > 20 &&
               looks.page == 0;
    };
    const auto report = [&] {
        return "X places: bubble " + std::to_string(stacking.PlaceOf(bubble->GetHwnd())) + ", skin " +
               std::to_string(stacking.PlaceOf(frame)) + ", page " + std::to_string(stacking.PlaceOf(page.Hwnd())) +
               "; of " + std::to_string(looks.all) + " pixels " + std::to_string(looks.dark) + " dark, " +
               std::to_string(looks.page) + " the page's";
    };
    EXPECT_TRUE(WaitUntil([&] { return shows("shown"); }, Pump)) << report();
    RECT around = {}, inside = {};
    GetWindowRect(frame, &around);
    GetWindowRect(bubble->GetHwnd(), &inside);
    EXPECT_EQ(shot.At((around.left + around.right) / 2, (around.top + inside.top) / 2), kFrameColour)
        << "the skin's frame shows above the bubble";

    // The page comes up over them again, and the bubbles are raised above it.
    SetWindowPos(page.Hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(page.Hwnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    f.server->RaiseBubbles();
    EXPECT_TRUE(WaitUntil([&] { return shows("raised"); }, Pump)) << report();

    // Pets that are not topmost (as the program's): a page raised over a shown bubble has it come
    // over the page again on the next update, hidden windows of both bands made since (a menu, a
    // window not shown yet) above the bubble and between it and the page.
    for (HWND w : {bubble->GetHwnd(), frame})
        SetWindowPos(w, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    std::vector<HWND> hidden;
    for (HWND band : {HWND_TOP, HWND_TOPMOST}) {
        hidden.push_back(CreateWindowExA(0, "STATIC", "hidden", WS_POPUP, 400, 250, 300, 200, nullptr, nullptr,
                                         GetModuleHandleA(nullptr), nullptr));
        SetWindowPos(hidden.back(), band, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    SetWindowPos(page.Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitUntil([&] { return felbix_test::DisplayStacking().Above(page.Hwnd(), bubble->GetHwnd()); }, Pump));
    f.server->Update();
    EXPECT_TRUE(WaitUntil([&] { return shows("covered"); }, Pump)) << report();
    for (HWND w : hidden)
        DestroyWindow(w);
    f.server->StopRow(1);
}

// A modal box of the program, in the topmost band over a page: one of its own colour, shown
// without the activation.
class TopmostBox : public ColouredPopup {
public:
    explicit TopmostBox(const RECT& r)
        : ColouredPopup(r, RGB(0x30, 0xC0, 0x40), "FelbixTopmostBox", "box", WS_EX_TOPMOST)
    {
    }
};

// A bubble that comes while a box is up over a page (the pet thanks for an item whose box is
// still open) comes onto the display over the page, its skin just under it, and under the box,
// which stays over everything; when a page raised over the bubble covers it again (`cover`), the
// same. The pets are not topmost, as the program's are not.
void ShowABubbleUnderABox(bool cover)
{
    GfxServerFixture f(kSceneConfig, GfxServerFixture::ZeroWeights(), {{"images/frame.png", FramePng()}});
    ASSERT_TRUE(f.server->Init());
    f.server->GetConfig().skin = FrameSkin();
    auto* main = f.Entry(1, 0).viewer;
    main->StoreRect(400, 300, 160, 120);
    main->ApplyRect();
    auto* bubble = dynamic_cast<SceneViewerUI*>(f.Entry(1, 2).viewer);
    ASSERT_NE(nullptr, bubble);
    HWND frame = bubble->GetSkinWnd().GetHwnd();
    for (HWND w : {bubble->GetHwnd(), frame})
        SetWindowPos(w, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RaisedPage page(RECT{100, 50, 900, 700});
    // Over the page and over the pet, so over part of the bubble too.
    TopmostBox box(RECT{480, 150, 860, 460});
    ASSERT_TRUE(WaitUntil([&] { return felbix_test::DisplayStacking().Above(box.Hwnd(), page.Hwnd()); }, Pump));

    auto* scene = static_cast<SceneUI*>(Scene::CreateScene("thanks.ui"));
    ASSERT_NE(nullptr, scene);
    scene->SetContent("<body bgcolor=#FFFFF0><p><b>谢谢主人！</b></p></body>", 20.0f, 1);
    std::unique_ptr<GfxClip> clip(GfxServerFixture::Clip({{0.0f, scene}}));
    ASSERT_TRUE(f.server->PlayClip(clip.get(), 1));
    f.server->Update();
    ASSERT_EQ(bubble, dynamic_cast<SceneViewerUI*>(f.Entry(1, 2).viewer));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(bubble->GetHwnd()) && IsWindowVisible(frame); }, Pump));

    felbix_test::DisplayStacking stacking;
    const auto ordered = [&] {
        stacking = felbix_test::DisplayStacking();
        return stacking.Above(box.Hwnd(), bubble->GetHwnd()) && stacking.Above(bubble->GetHwnd(), frame) &&
               stacking.Above(frame, page.Hwnd());
    };
    const auto report = [&] {
        return "X places: box " + std::to_string(stacking.PlaceOf(box.Hwnd())) + ", bubble " +
               std::to_string(stacking.PlaceOf(bubble->GetHwnd())) + ", skin " +
               std::to_string(stacking.PlaceOf(frame)) + ", page " + std::to_string(stacking.PlaceOf(page.Hwnd()));
    };
    EXPECT_TRUE(WaitUntil(ordered, Pump)) << "shown: " << report();
    EXPECT_EQ(GetWindow(box.Hwnd(), GW_HWNDFIRST), box.Hwnd()) << "the box is first in the window list";

    // The page is raised while the box is up, as the program raises a page (through the topmost
    // band, which puts it over all on the display); the next update brings the bubble over it and
    // the box over both again.
    if (cover) {
        SetWindowPos(page.Hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetWindowPos(page.Hwnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ASSERT_TRUE(
            WaitUntil([&] { return felbix_test::DisplayStacking().Above(page.Hwnd(), bubble->GetHwnd()); }, Pump));
        f.server->Update();
        EXPECT_TRUE(WaitUntil(ordered, Pump)) << "covered: " << report();
    }
    f.server->StopRow(1);
}

TEST(BubbleScene, ABubbleShownWhileABoxIsUpComesOverThePageAndUnderTheBox)
{
    ShowABubbleUnderABox(false);
}

TEST(BubbleScene, APageRaisedOverABubbleUnderABoxIsCoveredAgain)
{
    ShowABubbleUnderABox(true);
}

// A window of the test with a button as large as a chat window's 发送, which can be put under a
// point of the screen; it counts the times the button is pressed. Shown without the activation.
class WindowWithAButton {
public:
    static constexpr int kButton = 1137;

    explicit WindowWithAButton(const RECT& r)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kClass;
        RegisterClassA(&wc);
        const int width = r.right - r.left, height = r.bottom - r.top;
        hwnd_ = CreateWindowExA(0, kClass, "chat", WS_POPUP, r.left, r.top, width, height, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        button_ =
            CreateWindowExA(0, "BUTTON", "发送", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 64, 28, hwnd_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButton)), GetModuleHandleA(nullptr), nullptr);
        ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    }
    ~WindowWithAButton()
    {
        DestroyWindow(hwnd_);
        UnregisterClassA(kClass, GetModuleHandleA(nullptr));
    }
    WindowWithAButton(const WindowWithAButton&) = delete;
    WindowWithAButton& operator=(const WindowWithAButton&) = delete;
    HWND Hwnd() const { return hwnd_; }
    HWND Button() const { return button_; }
    // The button's middle at that point of the screen.
    void PutButtonAt(POINT at)
    {
        ScreenToClient(hwnd_, &at);
        MoveWindow(button_, at.x - 32, at.y - 14, 64, 28, TRUE);
    }

    int pressed = 0;

private:
    static constexpr const char* kClass = "FelbixWindowWithAButton";
    static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<WindowWithAButton*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self && msg == WM_COMMAND && LOWORD(wParam) == kButton && HIWORD(wParam) == BN_CLICKED)
            ++self->pressed;
        return DefWindowProcA(window, msg, wParam, lParam);
    }
    HWND hwnd_ = nullptr;
    HWND button_ = nullptr;
};

// Clicks a user makes, through the display, on a bubble that lies over a button of another
// window: nothing of the bubble's frame answers a click, so a click there presses the button
// under it and the bubble stays; a link takes its click and ends the bubble with its address; a
// click on the bubble's empty part ends it without an answer and presses nothing. Each point is
// where the display shows the bubble over the button.
TEST(BubbleClicks, TheFramePassesAClickToTheButtonUnderItAndTheBubbleKeepsItsOwn)
{
    GfxServerFixture f(kSceneConfig, GfxServerFixture::ZeroWeights(), {{"images/frame.png", FramePng()}});
    ASSERT_TRUE(f.server->Init());
    f.server->GetConfig().skin = FrameSkin();
    auto* main = f.Entry(1, 0).viewer;
    main->StoreRect(400, 300, 160, 120);
    main->ApplyRect();
    WindowWithAButton chat(RECT{100, 50, 900, 700});

    enum Where { kFrame, kLink, kEmpty };
    constexpr uint32_t kPaper = 0xFFFFF0u;
    struct Case {
        const char* what;
        const char* text;
        Where where;
        bool pressed;
        bool done;
        const char* answer;
    } cases[] = {
        {"link", "<body bgcolor=#FFFFF0><p><a href=\"play\">一起玩吧一起玩吧一起玩吧</a></p></body>", kLink, false,
         true, "play"},
        {"empty", "<body bgcolor=#FFFFF0><p>好</p></body>", kEmpty, false, true, ""},
        {"frame", "<body bgcolor=#FFFFF0><p>今天天气真好，我们出去玩吧。</p></body>", kFrame, true, false, ""},
    };
    const char* tag = std::getenv("FELBIX_SHOT_TAG");
    const std::string shotPath = std::string(FELBIX_SHOT_DIR "/bubble-click-") + (tag && *tag ? tag : "bare");
    for (const Case& c : cases) {
        chat.pressed = 0;
        auto* scene = static_cast<SceneUI*>(Scene::CreateScene("say.ui"));
        ASSERT_NE(nullptr, scene);
        scene->SetContent(c.text, 20.0f, 1);
        std::unique_ptr<GfxClip> clip(GfxServerFixture::Clip({{0.0f, scene}}));
        ASSERT_TRUE(f.server->PlayClip(clip.get(), 1));
        f.server->Update();
        auto* bubble = dynamic_cast<SceneViewerUI*>(f.Entry(1, 2).viewer);
        ASSERT_NE(nullptr, bubble);
        HWND frame = bubble->GetSkinWnd().GetHwnd();
        ASSERT_TRUE(WaitUntil(
            [&] {
                const felbix_test::DisplayStacking stacking;
                return IsWindowVisible(bubble->GetHwnd()) && IsWindowVisible(frame) &&
                       stacking.Above(bubble->GetHwnd(), frame) && stacking.Above(frame, chat.Hwnd());
            },
            Pump))
            << c.what;

        RECT around = {}, inside = {};
        GetWindowRect(frame, &around);
        GetWindowRect(bubble->GetHwnd(), &inside);
        POINT at = {(around.left + around.right) / 2, (around.top + inside.top) / 2};
        if (c.where == kEmpty) {
            at = {inside.right - 3, inside.bottom - 3};
        } else if (c.where == kLink) {
            at = {-1, -1};
            for (int y = 0; y < bubble->GetHeight() && at.x < 0; ++y)
                for (int x = bubble->GetWidth() / 2; x < bubble->GetWidth() && at.x < 0; ++x) {
                    POINT p = {x, y};
                    if (SendMessageA(bubble->GetHtmlWindow(), HTMLM_LINKFROMPOINT, reinterpret_cast<WPARAM>(&p), 0))
                        at = p;
                }
            ASSERT_GE(at.x, 0) << "no link in the bubble";
            ClientToScreen(bubble->GetHtmlWindow(), &at);
        }
        ASSERT_EQ(c.where == kFrame, !PtInRect(&inside, at)) << c.what;
        chat.PutButtonAt(at);
        RECT button = {};
        GetWindowRect(chat.Button(), &button);
        ASSERT_TRUE(PtInRect(&button, at)) << c.what << ": the button lies under the point";
        // The display shows the bubble there, over the button (whose edges show beside it).
        felbix_test::Shot shot;
        const auto shows = [&] {
            if (!felbix_test::TakeShot(shotPath + "-" + c.what + ".png", shot))
                return false;
            return c.where == kLink || shot.At(at.x, at.y) == (c.where == kFrame ? kFrameColour : kPaper);
        };
        EXPECT_TRUE(WaitUntil(shows, Pump)) << c.what << ": the display shows the bubble's frame or paper there";

        ASSERT_TRUE(felbix_test::ClickOnDisplay(at.x, at.y)) << c.what;
        if (c.pressed) {
            EXPECT_TRUE(WaitUntil([&] { return chat.pressed == 1; }, Pump)) << c.what << ": the button is pressed";
        } else {
            EXPECT_TRUE(WaitUntil([&] { return bubble->IsDone(); }, Pump)) << c.what << ": the bubble takes the click";
        }
        f.server->Update();
        EXPECT_EQ(c.done, bubble->IsDone()) << c.what;
        EXPECT_EQ(c.answer, scene->GetAnswer()) << c.what;
        EXPECT_EQ(c.done ? nullptr : scene, f.Entry(1, 2).scene) << c.what << ": a bubble not clicked stays";
        EXPECT_EQ(c.pressed ? 1 : 0, chat.pressed) << c.what;
        f.server->StopRow(1);
        Pump();
    }
}

}  // namespace

// A short saying in the sample talk template's table stays on one line: the bubble is as high as
// one line of it and as wide as the shape rule makes it.
TEST_F(BubbleViewer, AShortChineseSayingStaysOnOneLine)
{
    for (const char* say : {"陪我玩一会儿吧。", "该睡觉了。"}) {
        const std::string text = std::string(
                                     "<html>\n<body bgcolor=#FFFFF0 style=\"margin: 4px; background-color: "
                                     "#FFFFF0; font-size: 12px;\">\n<table width=\"100%\" cellspacing=\"0\" "
                                     "cellpadding=\"2\">\n\n<tr><td>") +
                                 say + "</td></tr>\n</table>\n</body>\n</html>\n";
        HDC dc = GetDC(bubble.GetHtmlWindow());
        int oneLine = 1;
        ASSERT_TRUE(VantroHost::Measure(dc, text.c_str(), 12288, &oneLine));
        ReleaseDC(bubble.GetHtmlWindow(), dc);
        bubble.MeasureHtml(nullptr, text, 5.0f);
        EXPECT_EQ(bubble.GetHeight(), oneLine + 1) << say << " in a bubble " << bubble.GetWidth() << " wide";
    }
}
