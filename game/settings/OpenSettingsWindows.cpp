#include "game/settings/OpenSettingsWindows.h"

#include <memory>
#include <string>

#include "foundation/core/Log.h"
#include "game/settings/CHtmlsetting.h"

namespace {

// One object for the run, made at the first opening. A different account (a logout and a login in
// between) or another shell gets a fresh one: a form filled for one account never goes to another.
struct KeptSettings {
    std::unique_ptr<CHtmlsetting> window;
    GameShell* shell = nullptr;
    std::string account;
};

KeptSettings& Kept()
{
    static KeptSettings kept;
    return kept;
}

}  // namespace

HWND OpenSettingsWindow(GameShell& shell, HWND parent)
{
    KeptSettings& kept = Kept();
    const std::string account = shell.GameClient().LoginName();
    if (!kept.window || kept.shell != &shell || kept.account != account) {
        kept.window.reset();
        kept.window = std::make_unique<CHtmlsetting>(shell);
        kept.shell = &shell;
        kept.account = account;
    }
    CHtmlsetting& window = *kept.window;
    // The replies reach it through the fan-out that runs now (a handle is listed once).
    if (ProtocolDispatcher* dispatcher = ProtocolDispatcher::Current())
        dispatcher->AddHandle(&window);
    if (window.m_hWnd && ::IsWindow(window.m_hWnd))
        window.DestroyWindow();
    if (!window.Create(parent, 0)) {
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "CHtmlsetting: the window could not be made\n");
        return nullptr;
    }
    return window.m_hWnd;
}

void EndSettingsWindow()
{
    Kept() = KeptSettings{};
}
