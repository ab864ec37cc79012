// The floor of the start-up, idle and exit benchmarks: the least a Winelib program of ours does to
// show a window under the same prefix. It makes one top-level window named "floor", shows it and
// runs the message loop until it is closed (start_bench ends it). Given an idle time, it says
// "idle from" once shown and keeps a 100 ms timer running, as the program's tick, with nothing
// done on it; after that time it says "idle to", then "closing at <ms>" (the system's monotonic
// clock) as it closes its window and ends, as idle_exit_bench reads it.
//   start_floor [idle ms]
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "testing/BenchClock.h"
#include "testing/BenchWords.h"

namespace {

enum : UINT_PTR { kTickTimer = 1, kEndTimer = 2 };

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kEndTimer) {
        KillTimer(window, kTickTimer);
        KillTimer(window, kEndTimer);
        std::printf("%s\n%s%.3f\n", kSayIdleTo, kSayClosingAt, BenchWallMs());
        std::fflush(stdout);
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = FloorProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = "FelbixStartFloor";
    if (!RegisterClassA(&windowClass))
        return 1;
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 320, 240, nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return 1;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    if (argc > 1) {
        std::printf("%s\n", kSayIdleFrom);
        std::fflush(stdout);
        SetTimer(window, kTickTimer, 100, nullptr);
        SetTimer(window, kEndTimer, static_cast<UINT>(std::atoi(argv[1])), nullptr);
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
