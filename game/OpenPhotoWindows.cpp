#include "game/OpenPhotoWindows.h"

#include "foundation/core/NotBuiltYet.h"

HWND OpenPhotoWindow(GameShell&, const char*, HWND)
{
    LogNotBuiltYet("CHtmlShot (game windows)");
    return nullptr;
}
