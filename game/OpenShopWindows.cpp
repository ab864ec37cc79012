#include "game/OpenShopWindows.h"

#include <cstring>

#include "foundation/core/Log.h"
#include "game/CHtmlBuy.h"
#include "game/CHtmlLiteTrans.h"

namespace {

// Made once and never deleted: their windows come and go, the objects stay until the end.
CHtmlBuy& ShopWindow(GameShell& shell)
{
    static CHtmlBuy* shop = new CHtmlBuy(shell, 1);
    return *shop;
}

CHtmlLiteTrans& LitePanel(GameShell& shell)
{
    static CHtmlLiteTrans* panel = new CHtmlLiteTrans(shell);
    return *panel;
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
    CHtmlBuy& shop = ShopWindow(shell);
    if (!shop.m_hWnd || !::IsWindow(shop.m_hWnd)) {
        if (!shop.Create(shell.MainWindow(), 0)) {
            Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "CHtmlBuy: the window could not be made\n");
            return true;
        }
    }
    shop.SetShopType(shopType);
    shop.OpenShop(shopType);
    shop.ShowWindow(SW_SHOWNORMAL);
    return true;
}

HWND OpenLitePanel(GameShell& shell, int shopType, int itemType, HWND owner)
{
    return LitePanel(shell).Open(shopType, itemType, owner);
}
