/*
 * Ties a C++ object to a window through the window's user data. Create stores the object pointer
 * there, the window procedure reads it back for each message and calls OnMessage, and Destroy
 * clears it before the window goes. The window holds a raw pointer, so the object must stay at its
 * address while the window exists.
 */
#include "foundation/sys/WndObject.h"

#include "foundation/sys/Retry.h"

namespace {

LRESULT CALLBACK WndObjectProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Null while CreateWindowExA is still running and after Destroy has begun, so creation and
    // teardown messages get the default handling only and OnMessage does not see them.
    auto* object = reinterpret_cast<WndObject*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (object) {
        LRESULT result = 0;
        if (object->OnMessage(msg, wParam, lParam, &result))
            return result;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

void RegisterWndObjectClass()
{
    WNDCLASSA wc = {};
    wc.style = CS_BYTEALIGNCLIENT | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WndObjectProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = kWndObjectClass;
    // Fails harmlessly once the class exists.
    RegisterClassA(&wc);
}

}  // namespace

int WndObject::GetStyle(int)
{
    return 0;
}

void WndObject::OnTimer(int) {}

void WndObject::OnPaint(WPARAM) {}

bool WndObject::OnMessage(UINT msg, WPARAM wParam, LPARAM, LRESULT*)
{
    if (msg == WM_TIMER)
        OnTimer(static_cast<int>(wParam));
    else if (msg == WM_PAINT)
        OnPaint(wParam);
    // Not consumed, so DefWindowProcA still runs. For WM_PAINT it validates the window; without
    // that Windows would keep sending the message.
    return false;
}

WndObject::~WndObject()
{
    // The overrides of a derived class are already gone here. A derived class whose handlers must
    // not run during its own teardown calls Destroy earlier; the second call then does nothing.
    Destroy();
}

bool WndObject::Create(HWND parent)
{
    RegisterWndObjectClass();
    if (!hwnd_) {
        HWND window = CreateWindowExA(
            static_cast<DWORD>(GetStyle(1)), kWndObjectClass, kWndObjectClass, static_cast<DWORD>(GetStyle(0)), 200,
            200, 1, 1, parent ? parent : GetDesktopWindow(), nullptr, GetModuleHandleA(nullptr), nullptr);
        if (window) {
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
            hwnd_ = window;
        }
    }
    return hwnd_ != nullptr;
}

void WndObject::Destroy()
{
    if (!hwnd_)
        return;
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    // Windows destroys a window only on the thread that created it, so Destroy and the destructor
    // belong on that thread.
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}

// Without a window these fail: a null window would make Win32 act on the thread instead (a
// thread timer, a thread message) and report success for something the object never receives.

UINT_PTR WndObject::SetTimer(UINT id, UINT milliseconds)
{
    // The :: is needed: the member of the same name hides the Win32 function, and a plain call
    // would look up the member.
    return hwnd_ ? ::SetTimer(hwnd_, id, milliseconds, nullptr) : 0;
}

bool WndObject::KillTimer(UINT id)
{
    return hwnd_ && ::KillTimer(hwnd_, id) != FALSE;
}

void WndObject::SetText(const char* text)
{
    if (hwnd_)
        SetWindowTextA(hwnd_, text);
}

bool WndObject::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return hwnd_ && PostMessageRetry(hwnd_, msg, wParam, lParam);
}

bool PostMessageRetry(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RetryUpTo(kPostMessageTries, [&] { return PostMessageA(window, msg, wParam, lParam) != FALSE; });
}
