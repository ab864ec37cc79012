// The game windows' face of the build without windows: each window asked for logs "not built yet"
// and none is made.
#pragma once

#include "game/GameWindowsFace.h"

class GameWindowsNotBuilt : public GameWindowsFace {
public:
    void OpenWindow(const char* windowClass, HWND parent, int show) override;
    void OpenChangeColor(HWND parent) override;
    bool OpenPetCentrePage(const char* word) override;
    void ClosePetCentre() override {}
    HWND CreatePetInfoWindow(HWND parent, int userId) override;
    HWND CreateKeptWindow(const char* windowClass, const char* mode, HWND parent) override;
    HWND CreateLitePanel(int itemType, HWND parent) override;
    void OpenPkRequest(const PetInfo& challenger, HWND parent) override;
    void OpenPkBar(HWND parent) override;
    IMDialog* CreateGameWindow(IMMsg* message) override;
};
