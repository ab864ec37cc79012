// The game windows' face in the program: the windows open here, each over the shell it is given and
// the hosts of its group; a window class it does not know is logged as unknown and nothing opens.
// The pet centre owns the windows of its buildings: every pet-centre page goes through it.
#pragma once

#include <windows.h>

#include <cstring>
#include <memory>

#include "game/CHtmPetCentre.h"
#include "game/GameWindowsFace.h"
#include "game/activity/OpenGameWindows.h"
#include "game/fight/OpenFightWindows.h"
#include "game/kit/GameHosts.h"
#include "game/kit/GameShell.h"
#include "game/photo/OpenPhotoWindows.h"
#include "game/search/OpenSearchWindows.h"
#include "game/settings/OpenSettingsWindows.h"

class CHtmlLiteTrans;

class GameWindowsProgram : public GameWindowsFace {
public:
    // The hosts are kept for the program's life (each may be null: see GameHosts).
    GameWindowsProgram(GameShell& shell, const GameHosts& hosts);
    // Every window, timer and picture of the game windows goes with it: the pet centre's buildings
    // (an activity's countdown included), the quick purchase panel, the kept search and settings
    // windows.
    ~GameWindowsProgram() override;

    // "CHtmlLogin" and "CHtmSelectPet" show themselves as they are created; `show` applies to the
    // windows that leave it to their opener. The activity windows' classes open their pet-centre
    // pages.
    void OpenWindow(const char* windowClass, HWND parent, int show) override;
    void OpenChangeColor(HWND parent) override;
    bool OpenPetCentrePage(const char* word) override;
    void ClosePetCentre() override { centre_.Close(); }
    HWND CreatePetInfoWindow(HWND parent, int userId) override;
    HWND CreateKeptWindow(const char* windowClass, const char* mode, HWND parent) override
    {
        if (windowClass && std::strcmp(windowClass, "CHtmlSearch") == 0)
            return OpenSearchWindow(shell_, parent);
        if (windowClass && std::strcmp(windowClass, "CHtmlsetting") == 0)
            return OpenSettingsWindow(shell_, parent);
        if (windowClass && std::strcmp(windowClass, "CHtmlShot") == 0)
            return OpenPhotoWindow(shell_, hosts_, mode, parent);
        LogUnknownWindowClass(windowClass);
        return nullptr;
    }
    // The quick purchase panel's window (hidden; an open one is returned as it is).
    HWND CreateLitePanel(int itemType, HWND parent) override;
    void OpenPkRequest(const PetInfo& challenger, HWND parent) override
    {
        OpenPkRequestWindow(hosts_.fights, challenger, parent);
    }
    void OpenPkBar(HWND parent) override { OpenPkBarWindow(shell_, hosts_.fights, parent); }
    IMDialog* CreateGameWindow(IMMsg* message) override { return games_.CreateGameWindow(message); }

    CHtmPetCentre& PetCentre() { return centre_; }

private:
    static void LogUnknownWindowClass(const char* windowClass);

    GameShell& shell_;
    const GameHosts hosts_;
    // The game windows the IM hub opens.
    OpenGameWindows games_;
    CHtmPetCentre centre_;
    std::unique_ptr<CHtmlLiteTrans> litePanel_;
};
