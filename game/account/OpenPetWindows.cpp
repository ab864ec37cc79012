/*
 * Opens the pet windows with the new-pet host and paper-doll source taken from the hosts, either
 * by exact class name or directly in change-colour mode. Both ways log a window that was not made.
 */
#include "game/account/OpenPetWindows.h"

#include <cstring>

#include "foundation/core/Log.h"
#include "game/account/CHtmlRegPet.h"
#include "game/account/CHtmlRetPet2.h"
#include "game/kit/GameHosts.h"

namespace {

void LogNotMade(const char* windowClass)
{
    Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "%s: the window could not be made\n", windowClass);
}

}  // namespace

bool OpenPetWindow(GameShell& shell, const GameHosts& hosts, const char* windowClass, HWND parent, int show)
{
    if (!windowClass)
        return false;
    bool made = false;
    if (std::strcmp(windowClass, "CHtmlRegPet") == 0)
        made = CHtmlRegPet::Open(shell, hosts.newPets, hosts.dolls, parent, show) != nullptr;
    else if (std::strcmp(windowClass, "CHtmlRetPet2") == 0)
        made = CHtmlRetPet2::Open(shell, hosts.newPets, hosts.dolls, parent, show) != nullptr;
    else
        return false;
    if (!made)
        LogNotMade(windowClass);
    return true;
}

void OpenChangeColorWindow(GameShell& shell, const GameHosts& hosts, HWND parent)
{
    // No show value is passed, so the default -1 applies: shown normally and brought to the
    // foreground. The caller gets no result.
    if (!CHtmlRetPet2::OpenChangeColor(shell, hosts.newPets, hosts.dolls, parent))
        LogNotMade("CHtmlRetPet2");
}
