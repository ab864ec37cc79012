// The client's headers name a reply type that windows.h also declares as a function: they come
// first.
#include "net/CBusinessInterface.h"

#include "game/GameWindowsProgram.h"

#include <cstring>

#include "game/CHtmSelectPet.h"
#include "game/CHtmlLogin.h"
#include "game/OpenAccountWindows.h"
#include "game/OpenActivityWindows.h"
#include "game/OpenPetWindows.h"

void GameWindowsProgram::OpenWindow(const char* windowClass, HWND parent, int show)
{
    if (windowClass == nullptr)
        return;
    if (std::strcmp(windowClass, "CHtmlLogin") == 0) {
        CHtmlLogin::Open(shell_, parent);
        return;
    }
    if (std::strcmp(windowClass, "CHtmSelectPet") == 0) {
        CHtmSelectPet::Open(shell_, parent);
        return;
    }
    // Password recovery, registration and the profile form.
    if (OpenAccountWindow(shell_, windowClass, parent, show))
        return;
    if (OpenActivityWindow(shell_, windowClass))
        return;
    if (OpenPetWindow(shell_, windowClass, parent, show))
        return;
    notBuilt_.OpenWindow(windowClass, parent, show);
}

void GameWindowsProgram::OpenChangeColor(HWND parent)
{
    OpenChangeColorWindow(shell_, parent);
}
