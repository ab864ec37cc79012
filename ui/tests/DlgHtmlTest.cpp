// The modal HTML boxes under Wine, over the sample "DlgOK.htm" and "DlgYesNo.htm": what each way
// of answering returns, the texts they show, and how they sit on the screen. The boxes run
// modally on the test's thread; a thread timer acts on them from inside the modal loop.
#include "ui/tests/HtmlWindowFixture.h"
#include "testing/ScreenShot.h"

#include <cstdlib>
#include <functional>

#include "ui/PageElementNotify.h"
#include "testing/gtest.h"
#include "ui/CDlgHtml.h"
#include "foundation/core/HtmlEscape.h"
#include "ui/PageHelpers.h"
#include "ui/UIProgram.h"

namespace ui_test {
namespace {

using felbix_test::WaitUntil;

// "#32770" is the window class of the system's dialogs. The first visible one ends the search;
// without one the result stays untouched, so the caller must start it at null.
BOOL CALLBACK FindBoxProc(HWND window, LPARAM out)
{
    // A longer class name is cut to fit and then cannot equal the seven bytes looked for.
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "#32770" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
    }
    return TRUE;
}

// The box of this thread that is up, or null.
HWND FindBox()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBoxProc, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The pair carries the question in and the answer out: first is the owner to look for, second
// receives the first window it owns.
BOOL CALLBACK FindOwnedProc(HWND window, LPARAM out)
{
    auto* s = reinterpret_cast<std::pair<HWND, HWND>*>(out);
    if (GetWindow(window, GW_OWNER) == s->first) {
        s->second = window;
        return FALSE;
    }
    return TRUE;
}

// The page window the box owns.
HWND PageOf(HWND box)
{
    std::pair<HWND, HWND> search{box, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindOwnedProc, reinterpret_cast<LPARAM>(&search));
    return search.second;
}

// Null for a missing page window, for a page without a root and for an id not found, so callers
// check one thing only. With several matches the first one counts.
HELEMENT ById(HWND page, const char* id)
{
    HELEMENT root = nullptr;
    if (!page || HTMLayoutGetRootElement(page, &root) != HLDOM_OK)
        return nullptr;
    std::vector<HELEMENT> found;
    CollectElementsById(found, root, id);
    return found.empty() ? nullptr : found[0];
}

// A null element or a failed call gives an empty text, so an absent element reads like an empty
// one. WCHAR has 16 bits on Windows, which is what allows the cast.
std::u16string InnerText(HELEMENT element)
{
    LPWSTR text = nullptr;
    if (!element || HTMLayoutGetElementInnerText16(element, &text) != HLDOM_OK || !text)
        return std::u16string();
    return std::u16string(reinterpret_cast<const char16_t*>(text));
}

UINT ChildCount(HELEMENT element)
{
    UINT count = 0;
    HTMLayoutGetChildrenCount(element, &count);
    return count;
}

// Acts on the box once it is up with its page loaded. Should the act not end the box, it is ended
// with kStuck after a while, so a broken box fails the test instead of hanging it.
constexpr INT_PTR kStuck = 99;
// State of one run: what to do with the box, whether it was done, and how many timer ticks have
// passed since the start.
struct Driver {
    std::function<void(HWND box, HWND page)> act;
    bool acted = false;
    int ticks = 0;
};
// A timer procedure gets no pointer of ours, so the current driver is reached through this global.
// Only one run can be active at a time.
Driver* g_driver = nullptr;

// Called from the box's own message loop, as that loop dispatches the thread's timer messages.
// This is how the test acts while DoModal has not yet returned.
void CALLBACK DriverTick(HWND, UINT, UINT_PTR, DWORD)
{
    Driver& d = *g_driver;
    HWND box = FindBox();
    // 750 ticks of 20 ms are about 15 seconds. The count goes on after the act, so it also covers
    // an act that did not end the box.
    if (++d.ticks > 750 && box) {
        PostMessageA(box, WM_CLOSE, kStuck, 0);
        return;
    }
    HWND page = box ? PageOf(box) : nullptr;
    // The box can be up before its page is; acting then would find no elements, so the tick waits
    // for a visible page window.
    if (d.acted || !page || !IsWindowVisible(page))
        return;
    // Set before the call: an act may run messages itself, and a tick arriving then must not start
    // it a second time.
    d.acted = true;
    d.act(box, page);
}

// Runs a modal call with the act attached and returns its result. The driver lives on this stack
// frame, which works because the run returns only after the box is gone.
INT_PTR Drive(const std::function<INT_PTR()>& run, std::function<void(HWND, HWND)> act)
{
    Driver driver{std::move(act)};
    g_driver = &driver;
    // Without a window the system picks the timer's id, so the returned one is needed to stop it.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, DriverTick);
    const INT_PTR result = run();
    // The timer is stopped before the global is cleared, since a tick uses the driver without
    // checking it.
    KillTimer(nullptr, timer);
    g_driver = nullptr;
    // Catches a box that returned by itself before the act had its turn.
    EXPECT_TRUE(driver.acted);
    return result;
}

// Shows one box without an owner and returns the value it was ended with.
INT_PTR RunBox(const char* page, const char16_t* title, const char16_t* message, std::function<void(HWND, HWND)> act)
{
    CDlgHtml box(page, reinterpret_cast<const WCHAR*>(title), reinterpret_cast<const WCHAR*>(message));
    return Drive([&] { return box.DoModal(nullptr); }, std::move(act));
}

// The centre of an element, in its page window's client coordinates.
LPARAM CentreOf(HELEMENT element)
{
    RECT rc{};
    HTMLayoutGetElementLocation(element, &rc, ROOT_RELATIVE | BORDER_BOX);
    return At((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

void Click(HWND page, const char* id)
{
    HELEMENT element = ById(page, id);
    // A failed assertion leaves only this helper; the act continues, and a box that gets no answer
    // is then ended by the driver's time limit.
    ASSERT_NE(element, nullptr) << id;
    const LPARAM at = CentreOf(element);
    // The messages are sent, not posted, so the page has handled the whole click when this
    // returns. Both button messages carry the same point, the centre of the element.
    SendMessageA(page, WM_MOUSEMOVE, 0, at);
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(page, WM_LBUTTONUP, 0, at);
}

// What the page's "command" behaviour sends for a click on an element.
void NotifyClick(HWND page, const char* id, WPARAM code = 1110)
{
    // The record starts zeroed, which also ends the copied id with a zero. The id has to be plain
    // ASCII and short enough for the record's array.
    PageElementNotify record{};
    record.host = page;
    record.code = static_cast<int>(code);
    for (int i = 0; id[i]; ++i)
        record.id[i] = static_cast<WCHAR>(id[i]);
    SendMessageA(page, kPageElementMessage, code, reinterpret_cast<LPARAM>(&record));
}

// Posted, not sent, so the key passes through the modal loop like real input and is handled after
// the act has returned. The last value marks a release: repeat count 1, key was down, key goes up.
void PostKey(HWND window, UINT key)
{
    PostMessageA(window, WM_KEYDOWN, key, 1);
    PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

class DlgHtmlTest : public ::testing::Test {
protected:
    // The test framework builds a new object for each test, so each one gets its own fixture.
    HtmlWindowFixture fixture{FELBIX_SAMPLE_DATA_DIR "/ui.zip"};
};

TEST_F(DlgHtmlTest, EveryWayOfAnsweringReturnsItsValue)
{
    struct Case {
        const char* name;
        const char* page;
        std::function<void(HWND, HWND)> act;
        INT_PTR expected;
    };
    // The same two answers are reached by mouse, by element notice and by key, with the key going
    // once to the page window and once to the dialog, since either may have the focus.
    const Case cases[] = {
        {"click OK", "DlgYesNo.htm", [](HWND, HWND page) { Click(page, "OK"); }, IDOK},
        {"click Cancel", "DlgYesNo.htm", [](HWND, HWND page) { Click(page, "Cancel"); }, IDCANCEL},
        {"OK element notice", "DlgYesNo.htm", [](HWND, HWND page) { NotifyClick(page, "OK"); }, IDOK},
        {"Cancel element notice", "DlgYesNo.htm", [](HWND, HWND page) { NotifyClick(page, "Cancel"); }, IDCANCEL},
        {"Enter in the page", "DlgYesNo.htm", [](HWND, HWND page) { PostKey(page, VK_RETURN); }, IDOK},
        {"Escape in the page", "DlgYesNo.htm", [](HWND, HWND page) { PostKey(page, VK_ESCAPE); }, IDCANCEL},
        {"Enter in the dialog", "DlgYesNo.htm", [](HWND box, HWND) { PostKey(box, VK_RETURN); }, IDOK},
        {"Escape in the dialog", "DlgYesNo.htm", [](HWND box, HWND) { PostKey(box, VK_ESCAPE); }, IDCANCEL},
        {"OK of the one-button box", "DlgOK.htm", [](HWND, HWND page) { Click(page, "OK"); }, IDOK},
        {"Enter in the one-button box", "DlgOK.htm", [](HWND, HWND page) { PostKey(page, VK_RETURN); }, IDOK},
        {"Escape closes the one-button box", "DlgOK.htm", [](HWND, HWND page) { PostKey(page, VK_ESCAPE); }, IDCANCEL},
    };
    // Each row runs a box of its own; the trace names the row in a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunBox(c.page, u"标题", u"内容", c.act), c.expected);
    }
}

// A box over a window of the template holds the whole window: its page takes no keyboard and no
// click while the box is up, and takes them again after it; a page that was disabled stays so.
TEST_F(DlgHtmlTest, ABoxOverAWindowDisablesItsPageToo)
{
    // The second round starts with the page already disabled, which tells restoring the earlier
    // state from simply enabling the page.
    for (const bool disabledBefore : {false, true}) {
        TestWindow owner("about.htm", 100, 80);
        ASSERT_NE(owner.Create(nullptr, 0), nullptr);
        owner.ShowWindow(SW_SHOWNOACTIVATE);
        HWND page = owner.GetPageWindow()->m_hWnd;
        ASSERT_TRUE(IsWindowVisible(page));
        if (disabledBefore)
            EnableWindow(page, FALSE);
        // Starts as true, the failing value, so the check below cannot pass unless the act really
        // looked.
        bool pageEnabledDuring = true;
        const INT_PTR result = Drive([&] { return ShowMessageDlg(owner.m_hWnd, "用户名或者密码错误", "提示", 0); },
                                     [&](HWND, HWND boxPage) {
                                         // Has to be read before the click, which ends the box and
                                         // gives the page back its state.
                                         pageEnabledDuring = IsWindowEnabled(page) != FALSE;
                                         Click(boxPage, "OK");
                                     });
        EXPECT_EQ(result, IDOK);
        EXPECT_FALSE(pageEnabledDuring) << disabledBefore;
        // True in the first round, false in the second. The owner itself must be enabled after
        // both.
        EXPECT_EQ(IsWindowEnabled(page) != FALSE, !disabledBefore);
        EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));
        owner.DestroyWindow();
        Pump();
    }
}

TEST_F(DlgHtmlTest, OtherElementsAndDoubleClicksDoNotAnswer)
{
    // A double-click notice on OK and a click notice on the message leave the box up; Escape then
    // ends it with Cancel.
    EXPECT_EQ(RunBox("DlgYesNo.htm", u"标题", u"内容",
                     [](HWND, HWND page) {
                         // 1111 is the double-click code, against the default 1110 for a click. An
                         // answer to this notice would end the box with IDOK, so the IDCANCEL
                         // expected below shows that it was ignored.
                         NotifyClick(page, "OK", 1111);
                         NotifyClick(page, "msg");
                         // Ids are compared with their case: the button is "OK", so "ok" names
                         // nothing that answers.
                         NotifyClick(page, "ok");
                         PostKey(page, VK_ESCAPE);
                     }),
              IDCANCEL);
}

TEST_F(DlgHtmlTest, CloseButtonAnswersCancel)
{
    EXPECT_EQ(RunBox("DlgYesNo.htm", u"标题", u"内容",
                     [](HWND box, HWND page) {
                         // The close part of the sample skin: 16 x 16 at (234, 8).
                         ASSERT_NE(ById(page, "OK"), nullptr);
                         // (242, 16) is the middle of that part: 234 + 8 and 8 + 8. The click goes
                         // to the box, not the page, because the skin and its close part belong to
                         // the box window.
                         SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, At(242, 16));
                         SendMessageA(box, WM_LBUTTONUP, 0, At(242, 16));
                     }),
              IDCANCEL);
}

TEST_F(DlgHtmlTest, TitleIsMarkupAndEscapedTextStaysText)
{
    // The title goes in as markup and the message escaped, so one box shows both treatments side
    // by side.
    const std::string escaped = EscapeHtmlText("<b>x</b> & y");
    std::u16string message;
    // Widening byte by byte is enough here because the escaped text is pure ASCII.
    for (char c : escaped)
        message += static_cast<char16_t>(c);
    std::u16string title;
    std::u16string text;
    // The start values 0 and 7 differ from the expected 1 and 0, so neither check can pass without
    // the act having run.
    UINT titleChildren = 0;
    UINT messageChildren = 7;
    EXPECT_EQ(RunBox("DlgYesNo.htm", u"<b>粗</b>体", message.c_str(),
                     [&](HWND, HWND page) {
                         title = InnerText(ById(page, "title"));
                         titleChildren = ChildCount(ById(page, "title"));
                         text = InnerText(ById(page, "msg"));
                         messageChildren = ChildCount(ById(page, "msg"));
                         PostKey(page, VK_ESCAPE);
                     }),
              IDCANCEL);
    EXPECT_EQ(title, u"粗体");
    // The bold tag became an element of its own and vanished from the text; in the message the
    // tags stayed as characters and made no element.
    EXPECT_EQ(titleChildren, 1u);
    EXPECT_EQ(text, u"<b>x</b> & y");
    EXPECT_EQ(messageChildren, 0u);
}

TEST_F(DlgHtmlTest, EmptyTitleClearsThePagesTitle)
{
    // A start value that is not empty, so an empty result can only come from reading the page.
    std::u16string title = u"unread";
    // The null title must replace whatever the page itself has there, not leave it standing.
    RunBox("DlgOK.htm", nullptr, u"内容", [&](HWND, HWND page) {
        title = InnerText(ById(page, "title"));
        PostKey(page, VK_ESCAPE);
    });
    EXPECT_EQ(title, u"");
}

TEST_F(DlgHtmlTest, BoxIsTopmostCentredAndCarriesItsPageAlong)
{
    RECT box{};
    RECT page{};
    RECT pageAfter{};
    LONG exStyle = 0;
    // The expected place of the page is taken from the page's own skin block, so it follows the
    // sample if that part is moved.
    const SkinPart background = [] {
        PageSkin skin;
        CTextRes text("ui.zip", "DlgYesNo.htm");
        skin.Parse(text.GetText());
        return skin.background;
    }();
    // All positions are read inside the act, since the windows no longer exist when RunBox
    // returns.
    RunBox("DlgYesNo.htm", u"标题", u"内容", [&](HWND dialog, HWND pageWindow) {
        exStyle = GetWindowLongA(dialog, GWL_EXSTYLE);
        GetWindowRect(dialog, &box);
        GetWindowRect(pageWindow, &page);
        // Dragging the skin moves the page with it.
        SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, At(4, 60));
        // The pointer goes from (4, 60) to (34, 80), so the page has to end up 30 to the right and
        // 20 down.
        SendMessageA(dialog, WM_MOUSEMOVE, MK_LBUTTON, At(4 + 30, 60 + 20));
        SendMessageA(dialog, WM_LBUTTONUP, 0, At(4 + 30, 60 + 20));
        GetWindowRect(pageWindow, &pageAfter);
        PostKey(pageWindow, VK_ESCAPE);
    });
    EXPECT_NE(exStyle & WS_EX_TOPMOST, 0);
    EXPECT_NE(exStyle & WS_EX_LAYERED, 0);
    // The skin's size, centred on the screen (no owner), the page over the background part.
    EXPECT_EQ(box.right - box.left, 260);
    EXPECT_EQ(box.bottom - box.top, 150);
    const int centreX = GetSystemMetrics(SM_CXSCREEN) / 2;
    // Halving whole pixels can lose one on either side, hence the small tolerance.
    EXPECT_LE(std::abs((box.left + box.right) / 2 - centreX), 2);
    EXPECT_EQ(page.left, box.left + background.x);
    EXPECT_EQ(page.top, box.top + background.y);
    EXPECT_EQ(page.right - page.left, background.width);
    EXPECT_EQ(pageAfter.left, page.left + 30);
    EXPECT_EQ(pageAfter.top, page.top + 20);
}

TEST_F(DlgHtmlTest, MissingPageStillAnswersEscape)
{
    // The act runs only once a page window is visible, so this also shows that the box brings one
    // up when the page cannot be found.
    EXPECT_EQ(RunBox("missing.htm", u"标题", u"内容",
                     [](HWND box, HWND) {
                         // Without a page there is no skin to give the size, so the box keeps its
                         // template's width of 109 dialog units, converted here with the box's own
                         // font. The height is not checked.
                         RECT rc{0, 0, 109, 64};
                         MapDialogRect(box, &rc);
                         RECT window{};
                         GetWindowRect(box, &window);
                         EXPECT_EQ(window.right - window.left, rc.right);
                         PostKey(box, VK_ESCAPE);
                     }),
              IDCANCEL);
}

TEST_F(DlgHtmlTest, ProgramBoxTakesNarrowTextsAndAnswers)
{
    UIProgram ui;
    std::u16string title;
    std::u16string text;
    // The texts go in as narrow strings and are compared below with UTF-16 literals, so the
    // conversion on the way to the page is covered too.
    const INT_PTR result = Drive([&] { return ui.ShowHtmlBox("DlgYesNo.htm", "退出", "你确定要退出么？", nullptr); },
                                 [&](HWND, HWND page) {
                                     title = InnerText(ById(page, "title"));
                                     text = InnerText(ById(page, "msg"));
                                     PostKey(page, VK_RETURN);
                                 });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(title, u"退出");
    EXPECT_EQ(text, u"你确定要退出么？");
}

TEST_F(DlgHtmlTest, ScreenshotOfAMessageBox)
{
    bool shown = false;
    RunBox("DlgYesNo.htm", u"退出", u"你确定要退出么？", [&](HWND box, HWND page) {
        RECT rc = WindowRect(box);
        // The shot takes in 10 pixels of the screen around the box.
        const RECT area{rc.left - 10, rc.top - 10, rc.right + 10, rc.bottom + 10};
        const RECT pageRect = WindowRect(page);
        // A point 3 pixels in from the left edge of the page and 4 up from its bottom, relative to
        // the shot, where the page's plain background is expected.
        const int x = pageRect.left + 3 - area.left;
        const int y = pageRect.bottom - 4 - area.top;
        std::vector<uint32_t> pixels;
        UpdateWindow(page);
        // The page's own background shows a little after the box came up.
        shown = WaitUntil(
            [&] {
                felbix_test::SaveScreen(area, FELBIX_SHOT_DIR "/ui-dlgyesno.png", &pixels);
                // Pixels lie row by row, so the index is y times the width of the shot plus x. The
                // mask drops the top byte, which is no part of the colour.
                return (pixels[static_cast<size_t>(y) * (area.right - area.left) + x] & 0xFFFFFFu) == 0xE2ECFCu;
            },
            [] {
                MSG msg;
                while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    // Thread timer messages are the driver's ticks. Dropping them keeps its count
                    // still, so its time limit cannot close the box during this wait.
                    if (msg.message == WM_TIMER && msg.hwnd == nullptr)
                        continue;
                    TranslateMessage(&msg);
                    DispatchMessageA(&msg);
                }
            });
        // Sent on its way even when the colour never came, so the box ends and the failure is
        // reported by the check below.
        PostKey(page, VK_ESCAPE);
    });
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace ui_test
