#include <windows.h>

#include <functional>
#include <vector>

#include "foundation/sys/WndObject.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"

namespace {

const UINT kPing = WM_APP + 5;

// Records what reaches the object.
class Recorder : public WndObject {
public:
    explicit Recorder(int style = 0) : style_(style) {}

    int GetStyle(int which) override { return which == 0 ? style_ : 0; }
    void OnTimer(int id) override { timers.push_back(id); }
    void OnPaint(WPARAM) override { ++paints; }
    bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        messages.push_back(msg);
        if (msg == kPing) {
            pings.push_back(static_cast<int>(wParam));
            *result = 77;
            return true;
        }
        return WndObject::OnMessage(msg, wParam, lParam, result);
    }

    bool Saw(UINT msg) const
    {
        for (UINT m : messages) {
            if (m == msg)
                return true;
        }
        return false;
    }

    std::vector<int> timers;
    std::vector<int> pings;
    std::vector<UINT> messages;
    int paints = 0;

private:
    int style_;
};

// Dispatches this thread's messages until `done` holds or the time runs out. A step dispatches a
// few messages only, so that a window that never validates itself cannot keep it busy with
// WM_PAINT for ever.
bool PumpUntil(const std::function<bool()>& done)
{
    return felbix_test::WaitUntil(done, [] {
        MSG msg;
        for (int i = 0; i < 16 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    });
}

// True when no message, paint or timer waits for this thread.
bool NothingWaits()
{
    MSG msg;
    return !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

// A second object window that sees a timer and a post set after the first's went: once both
// reached it, the first's would have reached a live first window too.
struct Witness {
    Witness()
    {
        window.Create(nullptr);
        window.SetTimer(1, 10);
        window.PostMessage(kPing, 1, 0);
    }
    bool Heard() const { return window.timers.size() >= 2 && !window.pings.empty(); }
    Recorder window;
};

DWORD WINAPI PostPingFromThread(LPVOID target)
{
    return PostMessageRetry(static_cast<HWND>(target), kPing, 9, 0) ? 1 : 0;
}

}  // namespace

TEST(WndObject, DefaultWindowIsHiddenAtItsPlaceAndCreatedOnce)
{
    Recorder object;
    EXPECT_EQ(object.GetHwnd(), nullptr);
    ASSERT_TRUE(object.Create(nullptr));
    HWND window = object.GetHwnd();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
    char name[64] = {};
    GetClassNameA(window, name, sizeof(name));
    EXPECT_STREQ(name, "WndObjectClass");
    GetWindowTextA(window, name, sizeof(name));
    EXPECT_STREQ(name, "WndObjectClass");
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(static_cast<WndObject*>(&object)));

    ASSERT_TRUE(object.Create(nullptr));
    EXPECT_EQ(object.GetHwnd(), window);

    object.SetText("felbix timer");
    GetWindowTextA(window, name, sizeof(name));
    EXPECT_STREQ(name, "felbix timer");

    // Messages of the creation came before the object was attached.
    EXPECT_FALSE(object.Saw(WM_NCCREATE));
    EXPECT_FALSE(object.Saw(WM_CREATE));
}

TEST(WndObject, PopupStyleGivesAOneByOneWindow)
{
    Recorder object(WS_POPUP);
    ASSERT_TRUE(object.Create(nullptr));
    RECT r;
    GetWindowRect(object.GetHwnd(), &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(r.right - r.left, 1);
    EXPECT_EQ(r.bottom - r.top, 1);
}

TEST(WndObject, ForwardsTimersAndMessages)
{
    Recorder object;
    ASSERT_TRUE(object.Create(nullptr));
    EXPECT_NE(object.SetTimer(7, 10), 0u);
    EXPECT_TRUE(object.PostMessage(kPing, 3, 0));
    ASSERT_TRUE(PumpUntil([&] { return object.timers.size() >= 2 && !object.pings.empty(); }));
    EXPECT_EQ(object.timers[0], 7);
    EXPECT_EQ(object.pings, std::vector<int>{3});
    EXPECT_TRUE(object.KillTimer(7));
    EXPECT_FALSE(object.KillTimer(7));

    // A consumed message returns the object's result.
    EXPECT_EQ(SendMessageA(object.GetHwnd(), kPing, 4, 0), 77);
    // Messages the object does not consume get the default procedure's answer.
    SetWindowTextA(object.GetHwnd(), "abc");
    EXPECT_EQ(SendMessageA(object.GetHwnd(), WM_GETTEXTLENGTH, 0, 0), 3);
    EXPECT_TRUE(object.Saw(WM_GETTEXTLENGTH));
}

TEST(WndObject, PostFromAnotherThreadArrives)
{
    Recorder object;
    ASSERT_TRUE(object.Create(nullptr));
    HWND window = object.GetHwnd();
    HANDLE thread = CreateThread(nullptr, 0, PostPingFromThread, window, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    DWORD posted = 0;
    GetExitCodeThread(thread, &posted);
    CloseHandle(thread);
    EXPECT_EQ(posted, 1u);
    ASSERT_TRUE(PumpUntil([&] { return !object.pings.empty(); }));
    EXPECT_EQ(object.pings, std::vector<int>{9});
}

TEST(WndObject, DestroyStopsTimersAndQueuedMessages)
{
    Recorder object;
    ASSERT_TRUE(object.Create(nullptr));
    HWND window = object.GetHwnd();
    object.SetTimer(1, 10);
    ASSERT_TRUE(object.PostMessage(kPing, 1, 0));
    object.messages.clear();
    object.Destroy();
    EXPECT_EQ(object.GetHwnd(), nullptr);
    EXPECT_FALSE(IsWindow(window));
    Witness witness;
    ASSERT_TRUE(PumpUntil([&] { return witness.Heard(); }));
    EXPECT_TRUE(object.timers.empty());
    EXPECT_TRUE(object.pings.empty());
    // The teardown messages reached the default procedure only.
    EXPECT_FALSE(object.Saw(WM_DESTROY));
    EXPECT_FALSE(object.Saw(WM_NCDESTROY));

    // Without a window nothing can be set or posted.
    EXPECT_EQ(object.SetTimer(1, 10), 0u);
    EXPECT_FALSE(object.KillTimer(1));
    EXPECT_FALSE(object.PostMessage(kPing, 2, 0));

    // The object can have a window again.
    ASSERT_TRUE(object.Create(nullptr));
    EXPECT_NE(object.GetHwnd(), window);
}

TEST(WndObject, DestructorDestroysTheWindow)
{
    HWND window = nullptr;
    {
        Recorder object;
        ASSERT_TRUE(object.Create(nullptr));
        window = object.GetHwnd();
        object.SetTimer(1, 10);
    }
    EXPECT_FALSE(IsWindow(window));
    // Nothing may reach the dead object.
    Witness witness;
    ASSERT_TRUE(PumpUntil([&] { return witness.Heard(); }));
}

TEST(WndObject, PostMessageRetryGivesUpOnADestroyedWindow)
{
    Recorder object;
    ASSERT_TRUE(object.Create(nullptr));
    HWND window = object.GetHwnd();
    object.Destroy();
    SetLastError(0);
    EXPECT_FALSE(PostMessageRetry(window, kPing, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(WndObject, PaintReachesOnPaintAndTheDefaultProcedure)
{
    Recorder object(WS_POPUP);
    ASSERT_TRUE(object.Create(nullptr));
    HWND window = object.GetHwnd();
    // Shown without activation: taking the focus back from a window costs seconds without a
    // window manager.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(PumpUntil(NothingWaits));
    object.paints = 0;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    EXPECT_EQ(object.paints, 1);
    // The default procedure validated the window: no second WM_PAINT is due.
    ASSERT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    ASSERT_TRUE(PumpUntil(NothingWaits));
    EXPECT_EQ(object.paints, 1);
}

TEST(WndObject, FailedCreateLeavesNoWindow)
{
    Recorder object(WS_CHILD);
    // A child window needs a real parent.
    EXPECT_FALSE(object.Create(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7ffe))));
    EXPECT_EQ(object.GetHwnd(), nullptr);
    EXPECT_EQ(object.SetTimer(1, 10), 0u);
}
