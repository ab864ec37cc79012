#include "game/GameWindowsProgram.h"

#include <cstring>

#include "game/CHtmSelectPet.h"
#include "game/CHtmlLogin.h"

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
    // Password recovery, registration, the profile form and the new-pet windows come here as
    // they are built; "forgot password" and "register" on the login page already lead to them.
    GameWindowsNotBuilt::OpenWindow(windowClass, parent, show);
}
