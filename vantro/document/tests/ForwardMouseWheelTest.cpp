// The wheel forwarded to the focus window and up its parents until one takes it.
#include <windows.h>

#include <string>
#include <vector>

#include "testing/gtest.h"
#include "vantro/document/HtmlChildWindows.h"

namespace {

// Checks how ForwardMouseWheel delivers a wheel turn, using real windows whose shared procedure
// records each WM_MOUSEWHEEL in g_heard and answers 1 only for g_taker. The fixture builds the
// chain top, middle, inner and a separate popup, other; a test sets the focus, picks the taker,
// makes the call and compares the recorded windows, in order, with the expected path. The record
// and the taker are globals because a window procedure cannot reach the fixture, so SetUp resets
// both before each test.
struct Heard {
    HWND window;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Heard> g_heard;
HWND g_taker = nullptr;  // the window that answers 1

LRESULT CALLBACK WheelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEWHEEL) {
        g_heard.push_back({window, wParam, lParam});
        // Answers 0 itself instead of asking DefWindowProcA, which passes an untaken wheel to the
        // parent and would put the parent into the record a second time.
        return window == g_taker ? 1 : 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class ForwardMouseWheelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = WheelProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "WheelTestWindow";
        // Fails when an earlier test in the same process has registered the class; the result is
        // ignored because the windows need only the name.
        RegisterClassA(&wc);
        top = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, wc.hInstance, nullptr);
        middle = CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD, 0, 0, 40, 40, top, nullptr, wc.hInstance, nullptr);
        inner =
            CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD, 0, 0, 30, 30, middle, nullptr, wc.hInstance, nullptr);
        other =
            CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_TRUE(top && middle && inner && other);
        g_heard.clear();
        g_taker = nullptr;
        // A Ctrl or Shift left down would add its flag to wParam and break the exact comparisons.
        BYTE keys[256] = {};
        SetKeyboardState(keys);
    }
    void TearDown() override
    {
        BYTE keys[256] = {};
        SetKeyboardState(keys);
        // Takes middle and inner with it, as they are its descendants.
        DestroyWindow(top);
        DestroyWindow(other);
    }
    std::vector<HWND> Windows() const
    {
        std::vector<HWND> out;
        for (const Heard& h : g_heard)
            out.push_back(h.window);
        return out;
    }

    HWND top = nullptr, middle = nullptr, inner = nullptr, other = nullptr;
};

TEST_F(ForwardMouseWheelTest, WithoutFocusTheWindowGetsItAndItsAnswerComesBack)
{
    SetFocus(nullptr);
    ASSERT_EQ(GetFocus(), nullptr);
    g_taker = other;
    EXPECT_EQ(ForwardMouseWheel(other, -120, POINT{15, 25}), 1);
    ASSERT_EQ(Windows(), std::vector<HWND>{other});
    // -120 is 0xFF88 in 16 bits and fills the high word; the low word holds no key flags, and
    // nothing is sign-extended above 32 bits.
    EXPECT_EQ(g_heard[0].wParam, static_cast<WPARAM>(0xFF880000u));
    EXPECT_EQ(g_heard[0].lParam, MAKELPARAM(15, 25));
}

TEST_F(ForwardMouseWheelTest, ClimbsFromTheFocusUntilAWindowTakesIt)
{
    SetFocus(inner);
    ASSERT_EQ(GetFocus(), inner);
    const struct {
        HWND taker;
        std::vector<HWND> reached;
    } cases[] = {
        {inner, {inner}},
        {middle, {inner, middle}},
        {nullptr, {inner, middle, top}},  // nobody takes it: up to the top-level window
    };
    for (const auto& c : cases) {
        g_heard.clear();
        g_taker = c.taker;
        EXPECT_EQ(ForwardMouseWheel(other, 120, POINT{1, 2}), 0) << "the answer is not returned";
        EXPECT_EQ(Windows(), c.reached);
    }
}

TEST_F(ForwardMouseWheelTest, ControlAndShiftJoinTheDelta)
{
    SetFocus(nullptr);
    const struct {
        bool control, shift;
        WPARAM expected;
    } cases[] = {
        {false, false, 120u << 16},
        {true, false, (120u << 16) | MK_CONTROL},
        {false, true, (120u << 16) | MK_SHIFT},
        {true, true, (120u << 16) | MK_CONTROL | MK_SHIFT},
    };
    for (const auto& c : cases) {
        BYTE keys[256] = {};
        // The high bit of a key's byte marks it as down.
        keys[VK_CONTROL] = c.control ? 0x80 : 0;
        keys[VK_SHIFT] = c.shift ? 0x80 : 0;
        SetKeyboardState(keys);
        g_heard.clear();
        ForwardMouseWheel(other, 120, POINT{0, 0});
        ASSERT_EQ(g_heard.size(), 1u);
        EXPECT_EQ(g_heard[0].wParam, c.expected) << c.control << c.shift;
    }
}

}  // namespace
