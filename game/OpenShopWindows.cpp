// The client's headers name a reply type that windows.h also declares as a function: they come
// first.
#include "net/CBusinessInterface.h"

#include "game/OpenShopWindows.h"

#include <cstring>
#include <memory>

#include "foundation/core/Log.h"
#include "game/CHtmlBuy.h"
#include "game/CHtmlLiteTrans.h"
#include "game/OpenPackageWindows.h"

namespace {

// One of each for the shell they were made for; their windows come and go, the objects stay until
// another shell asks (a new program run in the same process).
template <class Window>
Window& Kept(GameShell& shell)
{
    static std::unique_ptr<Window> kept;
    static GameShell* owner = nullptr;
    if (!kept || owner != &shell) {
        kept = std::make_unique<Window>(shell);
        owner = &shell;
    }
    return *kept;
}

bool IsOpen(HWND window)
{
    return window != nullptr && ::IsWindow(window);
}

}  // namespace

bool OpenShopPage(GameShell& shell, const char* word)
{
    static const char* const kWords[] = {"grocery", "pkshop", "toggery", "vipshop", "blackmarket", "hospital"};
    if (!word)
        return false;
    int shopType = 0;
    for (int i = 0; i < 6; ++i) {
        if (lstrcmpiA(word, kWords[i]) == 0)
            shopType = i + 1;
    }
    if (shopType == 0)
        return false;
    CHtmlBuy& shop = Kept<CHtmlBuy>(shell);
    shop.SetMirrorFinder([&shell] { return &ProgramMirror(shell); });
    if (!IsOpen(shop.m_hWnd) && !shop.Create(shell.MainWindow(), 0)) {
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "CHtmlBuy: the window could not be made\n");
        return true;
    }
    shop.SetShopType(shopType);
    shop.OpenShop(shopType);
    shop.ShowWindow(SW_SHOWNORMAL);
    return true;
}

void CloseShopPage(GameShell& shell)
{
    CHtmlBuy& shop = Kept<CHtmlBuy>(shell);
    if (IsOpen(shop.m_hWnd))
        shop.DestroyWindow();
}

HWND OpenLitePanel(GameShell& shell, int shopType, int itemType, HWND owner)
{
    return Kept<CHtmlLiteTrans>(shell).Open(shopType, itemType, owner);
}
