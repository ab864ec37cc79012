/*
 * Picks one of three account windows by its exact, case-sensitive class name and opens it. True
 * means the name was known, not that a window exists.
 */
#include "game/OpenAccountWindows.h"

#include <cstdio>
#include <cstring>

#include "game/CHtmlDetail.h"
#include "game/CHtmlGetPasswd.h"
#include "game/CHtmlRegAccount.h"

bool OpenAccountWindow(const char* windowClass, HWND parent, int show)
{
    if (!windowClass)
        return false;
    bool made = false;
    if (std::strcmp(windowClass, "CHtmlGetPasswd") == 0)
        made = CHtmlGetPasswd::Open(parent) != nullptr;
    else if (std::strcmp(windowClass, "CHtmlRegAccount") == 0)
        made = CHtmlRegAccount::Open(parent, show) != nullptr;
    else if (std::strcmp(windowClass, "CHtmlDetail") == 0)
        made = CHtmlDetail::Open(parent) != nullptr;
    else
        return false;
    // A failed open is only logged and still gives true; false is kept for a null or unknown name.
    if (!made) {
        std::printf("[CPP] %s: the window could not be made\n", windowClass);
        std::fflush(stdout);
    }
    return true;
}
