/*
 * Opens the two fight windows and brings them to the front. When one can't be made, a default
 * answer goes to the installed fight host in its place.
 */
#include "game/OpenFightWindows.h"

#include "foundation/core/Log.h"
#include "game/CHtmlPkBar.h"
#include "game/CHtmlPkRequest.h"
#include "game/FightHost.h"

namespace {

void ShowInFront(HWND window)
{
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
}

// Without its window the question is answered as its time-out would: the buddy does not wait.
template <class Answer>
void Unanswered(const char* window, Answer answer)
{
    Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "%s: the window could not be made\n", window);
    // With no host installed the failure is only logged and nothing is answered.
    if (FightHost* host = InstalledFightHost())
        answer(*host);
}

}  // namespace

void OpenPkRequestWindow(GameShell&, const PetInfo& challenger, HWND parent)
{
    // A prompt that can't be made counts as a refusal, Respond(false).
    if (CHtmlPkRequest* prompt = CHtmlPkRequest::Open(challenger, parent))
        ShowInFront(prompt->m_hWnd);
    else
        Unanswered("CHtmlPkRequest", [](FightHost& host) { host.Respond(false); });
}

void OpenPkBarWindow(GameShell& shell, HWND parent)
{
    // Here the answer sent on failure is the default action, so the round still gets a choice.
    if (CHtmlPkBar* bar = CHtmlPkBar::Open(shell, parent))
        ShowInFront(bar->m_hWnd);
    else
        Unanswered("CHtmlPkBar", [](FightHost& host) { host.ChooseSpell(CHtmlPkSpell::kDefaultAction); });
}
