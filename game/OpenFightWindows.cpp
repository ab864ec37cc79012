#include "game/OpenFightWindows.h"

#include "foundation/core/NotBuiltYet.h"

void OpenPkRequestWindow(GameShell&, const PetInfo&, HWND)
{
    LogNotBuiltYet("CHtmlPkRequest (game windows)");
}

void OpenPkBarWindow(GameShell&, HWND)
{
    LogNotBuiltYet("CHtmlPkBar (game windows)");
}
