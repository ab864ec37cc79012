// A window of another process for tests of other programs' windows: a maximised top-level window titled
// by the command line, in the foreground, until it is closed. Its maximised place is the place it
// is made at (100, 100, 300 by 200).
#include <windows.h>

namespace {

constexpr int kLeft = 100, kTop = 100, kWidth = 300, kHeight = 200;

LRESULT CALLBACK HelperProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_GETMINMAXINFO) {
        // Maximised where it was made: with no window manager, Wine shows a maximised window at
        // the maximised place and moves it back to its first place when the X server reports
        // it, at a time of its own; with both places one, it stays where the tests first see it.
        MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMaxPosition = {kLeft, kTop};
        info->ptMaxSize = {kWidth, kHeight};
        return 0;
    }
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HelperProc;
    wc.hInstance = instance;
    wc.lpszClassName = "FelbixForeignWindow";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    if (!RegisterClassA(&wc))
        return 1;
    HWND window = CreateWindowExA(0, wc.lpszClassName, commandLine, WS_OVERLAPPEDWINDOW, kLeft, kTop, kWidth, kHeight,
                                  nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    ShowWindow(window, SW_SHOWMAXIMIZED);
    SetForegroundWindow(window);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
