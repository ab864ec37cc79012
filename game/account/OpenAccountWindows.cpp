/*
 * Matches the class name exactly, with case, against the account windows and opens the one found
 * under the parent; the show value reaches only CHtmlRegAccount.
 */
#include "game/account/OpenAccountWindows.h"

#include <cstring>

#include "foundation/core/Log.h"
#include "game/account/CHtmlDetail.h"
#include "game/account/CHtmlGetPasswd.h"
#include "game/account/CHtmlRegAccount.h"

bool OpenAccountWindow(GameShell& shell, const char* windowClass, HWND parent, int show)
{
    if (!windowClass)
        return false;
    bool made = false;
    if (std::strcmp(windowClass, "CHtmlGetPasswd") == 0)
        made = CHtmlGetPasswd::Open(shell, parent) != nullptr;
    else if (std::strcmp(windowClass, "CHtmlRegAccount") == 0)
        made = CHtmlRegAccount::Open(shell, parent, show) != nullptr;
    else if (std::strcmp(windowClass, "CHtmlDetail") == 0)
        made = CHtmlDetail::Open(shell, parent) != nullptr;
    else
        return false;
    if (!made) {
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "%s: the window could not be made\n",
            windowClass);
    }
    // True means the name was recognised, so a caller can't tell from it whether a window exists;
    // only the log shows that.
    return true;
}
