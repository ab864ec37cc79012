/*
 * Makes a game window for a game-window message and gives null for any other, a null message
 * included.
 */
#include "game/OpenGameWindows.h"

#include "game/CHtmlGameWin.h"
#include "im/IMMsg.h"

IMDialog* OpenGameWindows::CreateGameWindow(IMMsg* message)
{
    if (message == nullptr || message->GetKind() != IMMsg::kGameWindow)
        return nullptr;
    return new CHtmlGameWin(shell_);
}
