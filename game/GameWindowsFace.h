// What the shell asks of the game windows: it opens them by class as the commands name them, with
// the main dialog as parent. The program answers with GameWindowsProgram; the build without
// windows with GameWindowsNotBuilt.
#pragma once

#include "foundation/core/WindowTypes.h"

class IMDialog;
class IMMsg;
struct PetInfo;

class GameWindowsFace {
public:
    virtual ~GameWindowsFace() = default;

    // A new self-deleting window of that class ("CHtmlLogin" …), shown with `show` unless it is -1.
    virtual void OpenWindow(const char* windowClass, HWND parent, int show) = 0;
    // A new pet colour window in change-colour mode, shown.
    virtual void OpenChangeColor(HWND parent) = 0;
    // Opens the pet centre's page of that word; false when the pet centre does not know it.
    virtual bool OpenPetCentrePage(const char* word) = 0;
    virtual void ClosePetCentre() = 0;
    // The pet information window of the user id; null when it could not be made.
    virtual HWND CreatePetInfoWindow(HWND parent, int userId) = 0;
    // A new window of a kept class ("CHtmlsetting" …) with its mode (the photo window's word).
    virtual HWND CreateKeptWindow(const char* windowClass, const char* mode, HWND parent) = 0;
    // The quick purchase panel's window (hidden): it offers a recommended item of that item type.
    // An open panel keeps its type. Null when it could not be made.
    virtual HWND CreateLitePanel(int itemType, HWND parent) = 0;
    // A new fight challenge prompt for the challenger's record, shown and brought to the front.
    virtual void OpenPkRequest(const PetInfo& challenger, HWND parent) = 0;
    // A new fight action bar, shown and brought to the front.
    virtual void OpenPkBar(HWND parent) = 0;
    // The game window the IM hub opens for a message of the game-window kind; null when none is
    // made.
    virtual IMDialog* CreateGameWindow(IMMsg* message) = 0;
};
