#include "game/GameWindowsProgram.h"

#include <cstring>

#include "game/CHtmSelectPet.h"
#include "game/CHtmlLogin.h"
#include "game/OpenAccountWindows.h"
#include "game/OpenActivityWindows.h"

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
    // The new-pet windows come here as they are built.
    notBuilt_.OpenWindow(windowClass, parent, show);
}
