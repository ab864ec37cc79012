#include "game/OpenPhotoWindows.h"

#include <string>

#include "foundation/core/Log.h"
#include "game/CHtmlShot.h"

namespace {

// The photo window's object: made at the first photo command and kept for the run (not destroyed
// at exit, when the open-window set it leaves may have gone already); made again for another shell
// or other hosts (a new program run in the same process), so that no window keeps one that has gone.
CHtmlShot* g_shot = nullptr;
GameShell* g_owner = nullptr;
PhotoHost* g_photos = nullptr;
PackageHost* g_packages = nullptr;

}  // namespace

HWND OpenPhotoWindow(GameShell& shell, PhotoHost* photos, PackageHost* packages, const char* mode, HWND parent)
{
    if (!g_shot || g_owner != &shell || g_photos != photos || g_packages != packages) {
        delete g_shot;
        g_shot = new CHtmlShot(shell, photos, packages);
        g_owner = &shell;
        g_photos = photos;
        g_packages = packages;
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
    g_photos = nullptr;
    g_packages = nullptr;
}
