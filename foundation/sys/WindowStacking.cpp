#include "foundation/sys/WindowStacking.h"

#include <vector>

namespace {

constexpr UINT kRestack = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

// Marks a window of the other band that Wine keeps in the topmost band after a pass.
const char kKeptInTopmostBand[] = "FelbixKeptInTopmostBand";

bool HasTopmostStyle(HWND window)
{
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// The shown windows the window owns, first to last in the list.
std::vector<HWND> ShownOwnedBy(HWND owner)
{
    std::vector<HWND> owned;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
        if (GetWindow(w, GW_OWNER) == owner && IsWindowVisible(w))
            owned.push_back(w);
    return owned;
}

void SetOwner(HWND window, HWND owner)
{
    SetWindowLongPtrA(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

// One move of the window, with its shown owned windows without an owner meanwhile.
template <class Move>
void MoveOverOwned(HWND window, Move&& move)
{
    const std::vector<HWND> owned = ShownOwnedBy(window);
    for (HWND w : owned)
        SetOwner(w, nullptr);
    move();
    for (HWND w : owned)
        SetOwner(w, window);
}

// The shown windows of this program in the topmost band, first to last in the list.
std::vector<HWND> ProgramTopmostWindows()
{
    std::vector<HWND> found;
    const DWORD program = GetCurrentProcessId();
    for (HWND w = GetTopWindow(nullptr); w && HasTopmostStyle(w); w = GetWindow(w, GW_HWNDNEXT)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == program && IsWindowVisible(w) && IsTopmost(w))
            found.push_back(w);
    }
    return found;
}

// Whether a shown window lies before the window in the list.
bool ShownWindowBefore(HWND window)
{
    for (HWND w = GetWindow(window, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
        if (IsWindowVisible(w))
            return true;
    return false;
}

// The program's topmost windows that lay over a window taken through the topmost band, first
// again in the band, the lowest first: each a change of order, so the display follows.
void PutBackOver(const std::vector<HWND>& over)
{
    for (auto w = over.rbegin(); w != over.rend(); ++w) {
        if (IsWindow(*w))
            MoveOverOwned(*w, [&] { SetWindowPos(*w, HWND_TOPMOST, 0, 0, 0, 0, kRestack); });
    }
}

// Takes a window of the other band (its owned windows without an owner) up on the display:
// first of all windows through the topmost band, then the program's topmost windows that lay over
// it first again, the lowest first (each a change of order, so the display follows), and the
// window back to the top of its band, which changes the list alone.
void PassThroughTopmostBand(HWND window)
{
    const std::vector<HWND> over = ProgramTopmostWindows();
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kRestack);
    PutBackOver(over);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kRestack);
    // An owned window right over its owner stays in the band, as Wine keeps it over its owner
    // (without an owner for the move it would leave, but a window manager then stacks it under its
    // owner): it is marked as the window of the other band it is.
    if (HasTopmostStyle(window))
        SetPropA(window, kKeptInTopmostBand, reinterpret_cast<HANDLE>(1));
    else
        RemovePropA(window, kKeptInTopmostBand);
}

}  // namespace

bool IsTopmost(HWND window)
{
    return HasTopmostStyle(window) && !GetPropA(window, kKeptInTopmostBand);
}

void RaiseInBand(HWND window, HWND below, StackBand band)
{
    if (!window || !IsWindow(window))
        return;
    const bool topmost = band == StackBand::kTopmost || IsTopmost(window);
    if (band == StackBand::kTopmost)
        RemovePropA(window, kKeptInTopmostBand);
    MoveOverOwned(window, [&] {
        if (below)
            SetWindowPos(window, below, 0, 0, 0, 0, kRestack);
        SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0, kRestack);
        if (!topmost && ShownWindowBefore(window))
            PassThroughTopmostBand(window);
    });
    // The windows it owns lie under it now (they had no owner while it moved): the lowest comes
    // up first, so they keep their order.
    const std::vector<HWND> owned = ShownOwnedBy(window);
    for (auto w = owned.rbegin(); w != owned.rend(); ++w)
        RaiseInBand(*w, window);
}

void RaisePairInBand(HWND upper, HWND lower, StackBand band)
{
    if (!upper || !IsWindow(upper))
        return;
    if (lower && !IsWindow(lower))
        lower = nullptr;
    const bool topmost = band == StackBand::kTopmost;
    std::vector<HWND> over;
    if (!topmost) {
        for (HWND w : ProgramTopmostWindows())
            if (w != upper && w != lower)
                over.push_back(w);
    }
    const HWND through = topmost || !over.empty() ? HWND_TOPMOST : HWND_TOP;
    SetWindowPos(upper, through, 0, 0, 0, 0, kRestack);
    if (lower) {
        SetWindowPos(lower, through, 0, 0, 0, 0, kRestack);
        SetWindowPos(upper, through, 0, 0, 0, 0, kRestack);
    }
    if (over.empty())
        return;
    PutBackOver(over);
    if (lower)
        SetWindowPos(lower, HWND_NOTOPMOST, 0, 0, 0, 0, kRestack);
    SetWindowPos(upper, HWND_NOTOPMOST, 0, 0, 0, 0, kRestack);
}

void RaiseOnDisplay(HWND window, HWND below)
{
    if (window && IsWindowVisible(window))
        RaiseInBand(window, below);
}
