/*
 * Answers requests for game windows with a log line and, where a result is due, null or false, so
 * callers see the same answer as for a window that could not be made. It keeps no state and
 * ignores parents, modes and ids.
 */
#include "game/GameWindowsNotBuilt.h"

#include <string>

#include "foundation/core/NotBuiltYet.h"

void GameWindowsNotBuilt::OpenWindow(const char* windowClass, HWND, int)
{
    // The joined string is a temporary that lives until the call returns, so its pointer must not
    // be kept.
    LogNotBuiltYet((std::string(windowClass) + " (game windows)").c_str());
}

void GameWindowsNotBuilt::OpenChangeColor(HWND)
{
    LogNotBuiltYet("CHtmlRetPet2::InitChangeColor (game windows)");
}

bool GameWindowsNotBuilt::OpenPetCentrePage(const char*)
{
    LogNotBuiltYet("CHtmPetCentre::OpenPage (game windows)");
    // The same answer as for a word the pet centre does not know.
    return false;
}

HWND GameWindowsNotBuilt::CreatePetInfoWindow(HWND, int)
{
    LogNotBuiltYet("CHtmlAttrib::Create (game windows)");
    return nullptr;
}

HWND GameWindowsNotBuilt::CreateKeptWindow(const char* windowClass, const char*, HWND)
{
    LogNotBuiltYet((std::string(windowClass) + " (game windows)").c_str());
    return nullptr;
}

HWND GameWindowsNotBuilt::CreateLitePanel(int, HWND)
{
    LogNotBuiltYet("CHtmlLiteTrans (game windows)");
    return nullptr;
}

void GameWindowsNotBuilt::OpenPkRequest(const PetInfo&, HWND)
{
    LogNotBuiltYet("CHtmlPkRequest (game windows)");
}

void GameWindowsNotBuilt::OpenPkBar(HWND)
{
    LogNotBuiltYet("CHtmlPkBar (game windows)");
}

IMDialog* GameWindowsNotBuilt::CreateGameWindow(IMMsg*)
{
    LogNotBuiltYet("CHtmlGameWin (game window)");
    return nullptr;
}
