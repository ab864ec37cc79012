#include "app/UIHelper.h"

#include <windows.h>

namespace {
constexpr int kShowHotkeyId = 350;
}

bool UIHelper::RegisterShowHotkey(HWND window, bool on)
{
    if (!on)
        return UnregisterHotKey(window, kShowHotkeyId) != FALSE;
    // A switch of user registers again, perhaps with another key.
    UnregisterHotKey(window, kShowHotkeyId);
    return RegisterHotKey(window, kShowHotkeyId, MOD_CONTROL | MOD_SHIFT, static_cast<UINT>(GetHotkeyKey())) != FALSE;
}
