// The client's headers come before windows.h, whose macros clash with their names.
#include "net/CBusinessInterface.h"

#include "game/OpenGameWindows.h"

#include <cstring>

#include "game/CHtmlGame.h"
#include "game/CHtmlGameWin.h"
#include "im/IMMsg.h"

OpenGameWindows::OpenGameWindows(GameShell& shell) : shell_(shell) {}

OpenGameWindows::~OpenGameWindows()
{
    if (list_ && list_->m_hWnd && IsWindow(list_->m_hWnd))
        ::DestroyWindow(list_->m_hWnd);
}

bool OpenGameWindows::OpenPage(const char* word)
{
    if (word == nullptr || std::strcmp(word, "game") != 0)
        return false;
    if (!list_)
        list_ = std::make_unique<CHtmlGame>(shell_);
    list_->Open(shell_.MainWindow());
    return true;
}

IMDialog* OpenGameWindows::CreateGameWindow(IMMsg* message)
{
    if (message == nullptr || message->GetKind() != IMMsg::kGameWindow)
        return nullptr;
    return new CHtmlGameWin(shell_);
}
