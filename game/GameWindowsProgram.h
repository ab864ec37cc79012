// The game windows' face in the program: the windows that exist open here, each over the shell
// it is given; a window nobody has built yet still logs "not built yet" through the default's line.
#pragma once

#include <cstring>

#include "game/GameShell.h"
#include "game/GameWindowsFace.h"
#include "game/GameWindowsNotBuilt.h"
#include "game/OpenActivityWindows.h"
#include "game/OpenAttribWindows.h"
#include "game/OpenFightWindows.h"
#include "game/OpenGameWindows.h"
#include "game/OpenPackageWindows.h"
#include "game/OpenPhotoWindows.h"
#include "game/OpenSearchWindows.h"
#include "game/OpenSettingsWindows.h"
#include "game/OpenShopWindows.h"

class GameWindowsProgram : public GameWindowsFace {
public:
    explicit GameWindowsProgram(GameShell& shell) : shell_(shell), games_(shell) {}

    // "CHtmlLogin" and "CHtmSelectPet" show themselves as they are created; `show` applies to the
    // windows that leave it to their opener.
    void OpenWindow(const char* windowClass, HWND parent, int show) override;
    void OpenChangeColor(HWND parent) override;
    bool OpenPetCentrePage(const char* word) override
    {
        return OpenShopPage(shell_, word) || OpenActivityPage(shell_, word) || games_.OpenPage(word) ||
               OpenPackagePage(shell_, word, shell_.MainWindow()) || notBuilt_.OpenPetCentrePage(word);
    }
    void ClosePetCentre() override
    {
        CloseShopPage(shell_);
        CloseActivityPages();
        ClosePackageWindows();
        notBuilt_.ClosePetCentre();
    }
    HWND CreatePetInfoWindow(HWND parent, int userId) override { return OpenPetInfoWindow(shell_, parent, userId); }
    HWND CreateKeptWindow(const char* windowClass, const char* mode, HWND parent) override
    {
        if (windowClass && std::strcmp(windowClass, "CHtmlSearch") == 0)
            return OpenSearchWindow(shell_, parent);
        if (windowClass && std::strcmp(windowClass, "CHtmlsetting") == 0)
            return OpenSettingsWindow(shell_, parent);
        if (windowClass && std::strcmp(windowClass, "CHtmlShot") == 0)
            return OpenPhotoWindow(shell_, mode, parent);
        return notBuilt_.CreateKeptWindow(windowClass, mode, parent);
    }
    HWND CreateLitePanel(int shopType, int itemType, HWND parent) override
    {
        return OpenLitePanel(shell_, shopType, itemType, parent);
    }
    void OpenPkRequest(const PetInfo& challenger, HWND parent) override
    {
        OpenPkRequestWindow(shell_, challenger, parent);
    }
    void OpenPkBar(HWND parent) override { OpenPkBarWindow(shell_, parent); }
    IMDialog* CreateGameWindow(IMMsg* message) override { return games_.CreateGameWindow(message); }

private:
    GameShell& shell_;
    // The windows still to be built.
    GameWindowsNotBuilt notBuilt_;
    // The mini-game list and windows.
    OpenGameWindows games_;
};
