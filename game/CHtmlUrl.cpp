#include "game/CHtmlUrl.h"

CHtmlUrl::CHtmlUrl(GameShell& shell, const char* pageFile) : Base(pageFile), shell_(shell) {}

HWND CHtmlUrl::CreateAsChild(HWND parent)
{
    return Create(parent, 0);
}
