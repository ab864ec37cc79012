/*
 * Passes timer calls straight to Windows; with no callback given, an elapsed timer reaches the
 * window as WM_TIMER.
 */
#include "game/kit/WindowTimers.h"

namespace {

class SystemTimers : public WindowTimers {
public:
    void Set(HWND window, UINT_PTR id, UINT elapseMs) override { ::SetTimer(window, id, elapseMs, nullptr); }
    void Kill(HWND window, UINT_PTR id) override { ::KillTimer(window, id); }
};

}  // namespace

WindowTimers& SystemWindowTimers()
{
    static SystemTimers system;
    return system;
}
