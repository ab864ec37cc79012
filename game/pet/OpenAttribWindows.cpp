/*
 * Wraps CHtmlAttrib::Open and hands back just the window handle, so a caller needs only forward
 * declarations and not the window class itself.
 */
#include "game/pet/OpenAttribWindows.h"

#include "foundation/core/Log.h"
#include "game/pet/CHtmlAttrib.h"

HWND OpenPetInfoWindow(GameShell& shell, PetInfoHost* tables, PaperDollHost* dolls, HWND parent, int userId)
{
    CHtmlAttrib* window = CHtmlAttrib::Open(shell, tables, dolls, parent, userId);
    if (!window) {
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "CHtmlAttrib: the window could not be made\n");
        return nullptr;
    }
    return window->m_hWnd;
}
