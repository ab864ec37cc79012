#include "game/OpenPhotoWindows.h"

#include <string>

#include "foundation/core/Log.h"
#include "game/CHtmlShot.h"
#include "game/PhotoHost.h"

namespace {

PhotoHost* g_source = nullptr;

// The photo window's object: made at the first photo command and kept for the run (not destroyed
// at exit, when the open-window set it leaves may have gone already); made again for another shell
// (a new program run in the same process), so that no window keeps a shell that has gone.
CHtmlShot* g_shot = nullptr;
GameShell* g_owner = nullptr;

}  // namespace

void SetPhotoSource(PhotoHost* source)
{
    g_source = source;
}

PhotoHost* GetPhotoSource()
{
    return g_source;
}

HWND OpenPhotoWindow(GameShell& shell, const char* mode, HWND parent)
{
    if (!g_shot || g_owner != &shell) {
        delete g_shot;
        g_shot = new CHtmlShot(shell);
        g_owner = &shell;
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
}
