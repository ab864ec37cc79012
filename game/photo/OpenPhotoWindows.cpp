#include "game/photo/OpenPhotoWindows.h"

#include <string>

#include "foundation/core/Log.h"
#include "game/kit/GameHosts.h"
#include "game/photo/CHtmlShot.h"

namespace {

// The photo window's object: made at the first photo command and kept for the run (not destroyed
// at exit, when the open-window set it leaves may have gone already); made again for another shell
// or other hosts (a new program run in the same process), so that no window keeps one that has gone.
CHtmlShot* g_shot = nullptr;
GameShell* g_owner = nullptr;
// The hosts it was made over.
GameHosts g_madeWith;

}  // namespace

HWND OpenPhotoWindow(GameShell& shell, const GameHosts& hosts, const char* mode, HWND parent)
{
    if (!g_shot || g_owner != &shell || g_madeWith.photos != hosts.photos || g_madeWith.packages != hosts.packages ||
        g_madeWith.dolls != hosts.dolls) {
        delete g_shot;
        g_shot = new CHtmlShot(shell, hosts.photos, hosts.packages, hosts.dolls);
        g_owner = &shell;
        g_madeWith = hosts;
    }
    if (g_shot->m_hWnd && ::IsWindow(g_shot->m_hWnd))
        ::DestroyWindow(g_shot->m_hWnd);
    HWND window = g_shot->Create(parent, mode ? mode : "shot");
    if (!window)
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "CHtmlShot: the window could not be made\n");
    return window;
}

CHtmlShot* KeptPhotoWindow()
{
    return g_shot;
}

void ForgetPhotoWindow()
{
    delete g_shot;
    g_shot = nullptr;
    g_owner = nullptr;
    g_madeWith = GameHosts();
}
