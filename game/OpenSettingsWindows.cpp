/*
 * Makes no window: each call logs a line and returns null.
 */
#include "game/OpenSettingsWindows.h"

#include "foundation/core/NotBuiltYet.h"

HWND OpenSettingsWindow(GameShell&, HWND)
{
    LogNotBuiltYet("CHtmlsetting (game windows)");
    return nullptr;
}
