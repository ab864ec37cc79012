// The client's headers name a reply type that windows.h also declares as a function: they come
// first.
#include "net/CBusinessInterface.h"

#include "game/GameWindowsProgram.h"

#include <cstring>

#include "game/CHtmSelectPet.h"
#include "game/CHtmlLogin.h"
#include "game/OpenAccountWindows.h"
#include "game/OpenPackageWindows.h"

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
    // The new-pet windows come here as they are built.
    notBuilt_.OpenWindow(windowClass, parent, show);
}

bool GameWindowsProgram::OpenPetCentrePage(const char* word)
{
    // The shop pages, then the package pages.
    return OpenShopPage(shell_, word) || OpenPackagePage(shell_, word, shell_.MainWindow()) ||
           notBuilt_.OpenPetCentrePage(word);
}

void GameWindowsProgram::ClosePetCentre()
{
    CloseShopPage(shell_);
    ClosePackageWindows();
    notBuilt_.ClosePetCentre();
}
