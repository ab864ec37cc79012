/*
 * Hide and ShowBeside look the preview up afresh through the installed finder, so no window handle
 * is kept here between calls.
 */
#include "ui/MirrorWnd.h"

namespace MirrorWnd {
namespace {

Finder g_finder = nullptr;

HWND Preview()
{
    HWND preview = g_finder ? g_finder() : nullptr;
    return preview && IsWindow(preview) ? preview : nullptr;
}

}  // namespace

void SetFinder(Finder finder)
{
    g_finder = finder;
}

void Hide()
{
    if (HWND preview = Preview())
        ShowWindow(preview, SW_HIDE);
}

void ShowBeside(HWND caller, bool callerShowsPreview)
{
    HWND preview = Preview();
    if (!preview || !callerShowsPreview || !caller)
        return;
    // Moved while still hidden, so it does not flash up at its former place.
    PlaceBeside(preview, caller, -4);
    ShowWindow(preview, SW_SHOWNOACTIVATE);
}

void PlaceBeside(HWND preview, HWND other, int gap)
{
    RECT own{};
    RECT beside{};
    if (!GetWindowRect(preview, &own) || !GetWindowRect(other, &beside))
        return;
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // With gap -4 and a preview 200 wide, a neighbour at left 300 gives 104; one at 150 gives -46,
    // so the preview goes to the right side.
    int left = beside.left - gap - width;
    if (left <= 0)
        left = beside.right + gap;
    SetWindowPos(preview, nullptr, left, beside.bottom - height, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

}  // namespace MirrorWnd
