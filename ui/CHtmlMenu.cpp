#include "ui/CHtmlMenu.h"

#include "foundation/core/NotBuiltYet.h"

CHtmlMenu* CHtmlMenu::Instance()
{
    static CHtmlMenu menu;
    return &menu;
}

HWND CHtmlMenu::Create(HWND, DWORD, DWORD)
{
    LogNotBuiltYet("CHtmlMenu::Create (HTML menu window)");
    return nullptr;
}

void CHtmlMenu::DestroyWindow()
{
    if (hwnd_ != nullptr && IsWindow(hwnd_))
        ::DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}
