// The Flash window over our Flash control: creation, the movie's commands reaching the listener,
// the test pattern on the screen (saved as flash-window.png beside the test programs) and the
// layered window's off-screen bitmaps.
#include "gfx/flash/CFlashWnd.h"

#include <string>
#include <vector>

#include "outside/flash/FlashControl.h"
#include "outside/flash/FlashControlRegistration.h"
#include "testing/ScreenShot.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"

using namespace ShockwaveFlashObjects;

namespace {

// One received command with copies of its arguments, so a test can compare them after the call
// that delivered them has returned.
struct Command {
    std::string command;
    std::vector<std::string> args;
};

// Keeps the commands in order of arrival, which lets a test check both how many came through and
// which came first.
class RecordingListener : public FlashCommandHost {
public:
    void OnFlashCommand(const std::string& command, const std::vector<std::string>& args) override
    {
        commands.push_back({command, args});
    }
    std::vector<Command> commands;
};

// The program's answer as far as the Flash window asks.
class BehaviorServerSwitch : public FlashHost {
public:
    bool BehaviorServerRuns() override { return runs; }
    // Starts off, so a test that expects a command to arrive has to switch it on first. The tests
    // flip it while the Flash window already exists.
    bool runs = false;
};

// Counts the callback for a missing class instead of reacting to it.
class RecordingFlashWnd : public CFlashWnd {
public:
    explicit RecordingFlashWnd(FlashHost& host) : CFlashWnd(host) {}
    void OnClassNotRegistered() override { ++classNotRegistered; }
    int classNotRegistered = 0;
};

// Empties the thread's message queue without blocking, because PeekMessageA returns at once when
// nothing is queued. WaitUntil gets it as its idle step, so windows can go on painting while a
// test waits.
void Pump()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// A plain top-level window that the mini-game window stands in for.
class ParentWindow {
public:
    ParentWindow(int x, int y, int width, int height)
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = ParentProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        windowClass.lpszClassName = "FlashTestParent";
        // The result is ignored: from the second ParentWindow in the process on, the class name is
        // already taken and the first registration serves.
        RegisterClassA(&windowClass);
        // Topmost, so that ordinary windows do not cover the area a test captures. WS_VISIBLE is
        // missing, so the window stays hidden until a test shows it.
        window_ = CreateWindowExA(WS_EX_TOPMOST, "FlashTestParent", "game", WS_POPUP, x, y, width, height, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    // Destroying a parent destroys its child windows too. The tests declare the parent before the
    // CFlashWnd, so the CFlashWnd is destructed first.
    ~ParentWindow() { DestroyWindow(window_); }
    HWND get() const { return window_; }

private:
    HWND window_ = nullptr;
};

// COM on the test's thread, before the control's class is registered and after it is revoked.
struct ComScope {
    ComScope() { CoInitialize(nullptr); }
    ~ComScope() { CoUninitialize(); }
};

class FlashWndTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test tries to create a control
    // whose class is not registered.
    void SetUp() override { ASSERT_TRUE(registration_.IsRegistered()); }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse, so COM is up before the registration is made and until it is gone.
    ComScope com_;
    FlashControlRegistration registration_;
    BehaviorServerSwitch behaviour_;
};

// Raises the movie's command event through the control. True means that the control returned S_OK,
// not that a listener got the command: the tests expect true for dropped commands as well.
bool FireCommand(CFlashWnd& flash, const char16_t* command, const char16_t* args)
{
    // The cast relies on OLECHAR being a 16-bit unit like char16_t. Both strings stay owned here
    // and are freed after the call.
    BSTR c = SysAllocString(reinterpret_cast<const OLECHAR*>(command));
    BSTR a = SysAllocString(reinterpret_cast<const OLECHAR*>(args));
    const HRESULT result = flash.GetControl()->TestFireFSCommand(c, a);
    SysFreeString(c);
    SysFreeString(a);
    return result == S_OK;
}

// Takes the screen's pixels of an area, 0x00RRGGBB top row first, and keeps them as a PNG file.
std::vector<uint32_t> CaptureScreen(const RECT& area, const char* path)
{
    std::vector<uint32_t> pixels = felbix_test::ReadScreen(area);
    // Clears the top byte, so that a pixel compares equal to a plain 0xRRGGBB constant whatever
    // the capture left there.
    for (uint32_t& v : pixels)
        v &= 0xFFFFFFu;
    felbix_test::SavePng(pixels, area.right - area.left, area.bottom - area.top, path);
    return pixels;
}

const DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

}  // namespace

TEST_F(FlashWndTest, ChildWindowPlaysTheMovieInPlace)
{
    ParentWindow parent(40, 40, 320, 240);
    CFlashWnd flash{behaviour_};
    flash.SetMovie(u"C:\\games\\fish.swf");
    // Left, top, right, bottom: a control of 280 by 200 pixels, set 10 pixels into the parent.
    RECT rect = {10, 10, 290, 210};
    ASSERT_TRUE(flash.Create(CLSID_FelbixFlash, rect, 0, kChildStyle, parent.get(), GetModuleHandleA(nullptr)));
    EXPECT_TRUE(flash.IsActive());
    EXPECT_TRUE(flash.IsChild());
    EXPECT_FALSE(flash.IsTransparent());
    EXPECT_EQ(flash.GetFlashVersion(), FlashControl::kVersion);
    EXPECT_FALSE(flash.IsTwoPass());
    EXPECT_EQ(GetParent(flash.GetHwnd()), parent.get());

    // The control was given the movie and plays it; a child window never goes layered.
    auto* control = static_cast<FlashControl*>(flash.GetControl());
    EXPECT_EQ(control->MoviePath(), u"C:\\games\\fish.swf");
    EXPECT_TRUE(control->IsPlaying());
    flash.Draw(nullptr, nullptr, FALSE);
    EXPECT_EQ(GetWindowLongA(flash.GetHwnd(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    EXPECT_EQ(flash.GetOffscreenBitmap(), nullptr);
}

TEST_F(FlashWndTest, MovieCommandsReachTheListenerOnlyWhileBothExist)
{
    ParentWindow parent(40, 40, 200, 150);
    CFlashWnd flash{behaviour_};
    flash.SetMovie(u"game.swf");
    RECT rect = {0, 0, 200, 150};
    ASSERT_TRUE(flash.Create(CLSID_FelbixFlash, rect, 0, kChildStyle, parent.get(), GetModuleHandleA(nullptr)));
    RecordingListener listener;

    // Without a listener the command is dropped.
    behaviour_.runs = true;
    // The server is running here, so the missing listener is the one reason for the command to be
    // dropped.
    EXPECT_TRUE(FireCommand(flash, u"quitgame", u""));
    behaviour_.runs = false;
    EXPECT_TRUE(listener.commands.empty());

    // Without the behaviour server too.
    flash.SetListener(&listener);
    EXPECT_TRUE(FireCommand(flash, u"quitgame", u""));
    EXPECT_TRUE(listener.commands.empty());

    behaviour_.runs = true;
    EXPECT_TRUE(FireCommand(flash, u"quitgame", u""));
    // The arguments come as one string and are expected split at the spaces into three, while the
    // empty string above gives an empty list rather than one empty argument.
    EXPECT_TRUE(FireCommand(flash, u"score", u"120 \u91d1\u5e01 3"));
    ASSERT_EQ(listener.commands.size(), 2u);
    EXPECT_EQ(listener.commands[0].command, "quitgame");
    EXPECT_TRUE(listener.commands[0].args.empty());
    EXPECT_EQ(listener.commands[1].command, "score");
    // Narrow text is GBK: 金币 is D7 F0 B1 D2.
    EXPECT_EQ(listener.commands[1].args, (std::vector<std::string>{"120", "\xBD\xF0\xB1\xD2", "3"}));
}

TEST_F(FlashWndTest, EventInterfaceAnswersOnlyTheCommandWithTwoStrings)
{
    ParentWindow parent(40, 40, 200, 150);
    CFlashWnd flash{behaviour_};
    RECT rect = {0, 0, 200, 150};
    ASSERT_TRUE(flash.Create(CLSID_FelbixFlash, rect, 0, kChildStyle, parent.get(), GetModuleHandleA(nullptr)));
    RecordingListener listener;
    flash.SetListener(&listener);
    behaviour_.runs = true;

    // DISPPARAMS holds arguments in reverse order, so values[1] is the first parameter, the
    // command, and values[0] the second, its arguments.
    VARIANTARG values[2];
    VariantInit(&values[0]);
    VariantInit(&values[1]);
    V_VT(&values[0]) = VT_I4;
    V_I4(&values[0]) = 7;
    V_VT(&values[1]) = VT_BSTR;
    V_BSTR(&values[1]) = SysAllocString(reinterpret_cast<const OLECHAR*>(u"quitgame"));
    // Two ways to miss the expected form: the right count with a number in place of the second
    // string, then a proper string but just one argument. Both calls must still return S_OK.
    DISPPARAMS notStrings = {values, nullptr, 2, 0};
    DISPPARAMS oneArgument = {&values[1], nullptr, 1, 0};
    EXPECT_EQ(flash.Invoke(kDispIdFSCommand, IID_NULL, 0, DISPATCH_METHOD, &notStrings, nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(flash.Invoke(kDispIdFSCommand, IID_NULL, 0, DISPATCH_METHOD, &oneArgument, nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(
        flash.Invoke(kDispIdReadyStateChange, IID_NULL, 0, DISPATCH_METHOD, &notStrings, nullptr, nullptr, nullptr),
        S_OK);
    // The variants are not passed to VariantClear, so the string is freed by hand.
    SysFreeString(V_BSTR(&values[1]));
    EXPECT_TRUE(listener.commands.empty());

    // The site answers the event interface with the sink, and nothing it does not implement.
    void* out = nullptr;
    EXPECT_EQ(flash.QueryInterface(DIID__IShockwaveFlashEvents, &out), S_OK);
    // The cast matters: with several base interfaces, the address of this base can differ from
    // that of the object.
    EXPECT_EQ(out, static_cast<_IShockwaveFlashEvents*>(&flash));
    // Gives back the reference that the successful QueryInterface added. The refused one below
    // adds none and must set out to null.
    flash.Release();
    EXPECT_EQ(flash.QueryInterface(IID_IOleInPlaceFrame, &out), S_OK);
    flash.Release();
    EXPECT_EQ(flash.QueryInterface(IID_IPersistStorage, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
}

TEST_F(FlashWndTest, UnregisteredClassFailsCreate)
{
    ParentWindow parent(40, 40, 200, 150);
    RecordingFlashWnd flash{behaviour_};
    // {0E5C7A11-2B44-4F6D-8A93-5D1C2E7F9B60}: registered nowhere.
    const CLSID unknown = {0x0E5C7A11, 0x2B44, 0x4F6D, {0x8A, 0x93, 0x5D, 0x1C, 0x2E, 0x7F, 0x9B, 0x60}};
    RECT rect = {0, 0, 200, 150};
    EXPECT_FALSE(flash.Create(unknown, rect, 0, kChildStyle, parent.get(), GetModuleHandleA(nullptr)));
    // The callback must come exactly once for a failed Create.
    EXPECT_EQ(flash.classNotRegistered, 1);
    EXPECT_EQ(flash.GetControl(), nullptr);
}

TEST_F(FlashWndTest, TestPatternShowsOnTheScreen)
{
    const int left = 60, top = 80, width = 280, height = 210;
    ParentWindow parent(left, top, width, height);
    CFlashWnd flash{behaviour_};
    flash.SetMovie(u"fish.swf");
    RECT rect = {0, 0, width, height};
    ASSERT_TRUE(flash.Create(CLSID_FelbixFlash, rect, 0, kChildStyle, parent.get(), GetModuleHandleA(nullptr)));
    ShowWindow(parent.get(), SW_SHOWNOACTIVATE);
    UpdateWindow(parent.get());

    // Seven colour bars over the top two thirds: sample the middle of each.
    const uint32_t bars[] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0x0000FF};
    const RECT area = {left, top, left + width, top + height};
    std::vector<uint32_t> pixels;
    // Reads through the reference to pixels, so it sees the latest capture and must not be called
    // before the first one.
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; };
    auto barsShow = [&] {
        // With a width of 280 each bar is 40 pixels wide, so the samples lie at x = 20, 60 and so
        // on up to 260. They are taken at y = 70, inside the bars, which end at 140.
        for (int i = 0; i < 7; ++i)
            if (at(width * i / 7 + width / 14, height / 3) != bars[i])
                return false;
        return true;
    };
    // The picture need not be on the screen at once, so the area is captured again until the bars
    // match or the wait gives up.
    EXPECT_TRUE(felbix_test::WaitUntil(
        [&] {
            pixels = CaptureScreen(area, FELBIX_SHOT_DIR "/flash-window.png");
            return barsShow();
        },
        Pump));
    // The checker band below: black and white squares of 8 pixels.
    const int bandTop = height * 2 / 3;
    // The band starts at y = 140. Columns 2 and 10 lie in neighbouring squares, and row 150 is one
    // square further down, where the colours swap.
    EXPECT_EQ(at(2, bandTop + 2), 0x000000u);
    EXPECT_EQ(at(10, bandTop + 2), 0xFFFFFFu);
    EXPECT_EQ(at(2, bandTop + 10), 0xFFFFFFu);
}

TEST_F(FlashWndTest, LayeredWindowRecreatesItsBitmapsAfterAResize)
{
    CFlashWnd flash{behaviour_};
    flash.SetMovie(u"fish.swf");
    RECT rect = {100, 100, 260, 220};
    ASSERT_TRUE(flash.Create(CLSID_FelbixFlash, rect, WS_EX_LAYERED | WS_EX_TOOLWINDOW, WS_POPUP, nullptr,
                             GetModuleHandleA(nullptr)));
    ASSERT_TRUE(flash.IsTransparent());
    EXPECT_FALSE(flash.IsChild());
    flash.Draw(nullptr, nullptr, FALSE);
    HBITMAP first = flash.GetOffscreenBitmap();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(flash.GetOffscreenSize().cx, 160);
    EXPECT_EQ(flash.GetOffscreenSize().cy, 120);

    // The same size keeps the bitmap; the pattern's pixels are opaque in it.
    flash.Draw(nullptr, nullptr, FALSE);
    EXPECT_EQ(flash.GetOffscreenBitmap(), first);
    // GetObjectA fills a whole DIBSECTION just for a bitmap made as a DIB section, so the returned
    // size also proves that the pixels can be read directly.
    DIBSECTION section = {};
    ASSERT_EQ(GetObjectA(first, sizeof(section), &section), static_cast<int>(sizeof(section)));
    const auto* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
    // Offset 76799, the fourth byte of the last 4-byte pixel. That byte is the alpha, as is
    // bits[3] for the first pixel.
    const size_t last = static_cast<size_t>(160) * 120 * 4 - 1;
    EXPECT_EQ(bits[3], 255);
    EXPECT_EQ(bits[last], 255);

    // SWP_NOMOVE makes the zero position ignored. The width grows from 160 to 200 while the height
    // shrinks from 120 to 90.
    SetWindowPos(flash.GetHwnd(), nullptr, 0, 0, 200, 90, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    flash.Draw(nullptr, nullptr, FALSE);
    ASSERT_NE(flash.GetOffscreenBitmap(), nullptr);
    EXPECT_EQ(flash.GetOffscreenSize().cx, 200);
    EXPECT_EQ(flash.GetOffscreenSize().cy, 90);
}
