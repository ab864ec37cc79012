// Helpers shared by the template tests.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace atlwtl_test {

// Dispatches what is waiting in this thread's queue.
inline void PumpMessages()
{
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

inline void InitControls()
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
}

inline std::string WindowText(HWND hWnd)
{
    char buffer[256] = "";
    ::GetWindowTextA(hWnd, buffer, sizeof(buffer));
    return buffer;
}

// What handlers did, in order.
typedef std::vector<std::string> Trace;

}  // namespace atlwtl_test
