/*
 * Creates a game window for a message of the matching kind; a null message gives null.
 */
#include "game/activity/OpenGameWindows.h"

#include "game/activity/CHtmlGameWin.h"
#include "im/IMMsg.h"

IMDialog* OpenGameWindows::CreateGameWindow(IMMsg* message)
{
    if (message == nullptr || message->GetKind() != IMMsg::kGameWindow)
        return nullptr;
    return new CHtmlGameWin(shell_);
}
