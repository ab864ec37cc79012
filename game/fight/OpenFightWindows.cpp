/*
 * Opens the fight windows: each function has the window class's static Open make the window, then
 * shows it and takes it to the foreground. When Open returns null, a warning goes to the log and
 * the caller gets no sign of it.
 */
#include "game/fight/OpenFightWindows.h"

#include "foundation/core/Log.h"
#include "game/fight/CHtmlPkBar.h"
#include "game/fight/CHtmlPkRequest.h"

namespace {

void ShowInFront(HWND window)
{
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
}

}  // namespace

void OpenPkRequestWindow(FightHost* fights, const PetInfo& challenger, HWND parent)
{
    if (CHtmlPkRequest* prompt = CHtmlPkRequest::Open(fights, challenger, parent))
        ShowInFront(prompt->m_hWnd);
    else
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "CHtmlPkRequest: the window could not be made\n");
}

void OpenPkBarWindow(GameShell& shell, FightHost* fights, HWND parent)
{
    if (CHtmlPkBar* bar = CHtmlPkBar::Open(shell, fights, parent))
        ShowInFront(bar->m_hWnd);
    else
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "CHtmlPkBar: the window could not be made\n");
}
