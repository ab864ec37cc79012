#include "foundation/sys/TopmostBand.h"

#include <algorithm>

std::vector<HWND> ShownTopmostWindows(std::initializer_list<HWND> without)
{
    std::vector<HWND> found;
    const DWORD program = GetCurrentProcessId();
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (!(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST))
            break;
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == program && IsWindowVisible(w) && std::find(without.begin(), without.end(), w) == without.end())
            found.push_back(w);
    }
    return found;
}

void RaiseTopmostAgain(const std::vector<HWND>& windows)
{
    // Each move changes the order (the window before it in the list is first), so Wine restacks
    // it on the display; the owners of those that are owned stay where they are.
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
        if (!IsWindow(*w))
            continue;
        // Wine keeps the windows a window owns above it in the list, so the owner of a shown one
        // (a box of its page) would never become first: they have no owner while it moves, and
        // come over it again after it, as they lie before it in the list.
        std::vector<HWND> owned;
        for (HWND x = GetTopWindow(nullptr); x; x = GetWindow(x, GW_HWNDNEXT))
            if (GetWindow(x, GW_OWNER) == *w && IsWindowVisible(x))
                owned.push_back(x);
        for (HWND x : owned)
            SetWindowLongPtrA(x, GWLP_HWNDPARENT, 0);
        SetWindowPos(*w, HWND_TOPMOST, 0, 0, 0, 0, flags);
        for (HWND x : owned)
            SetWindowLongPtrA(x, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(*w));
    }
}
