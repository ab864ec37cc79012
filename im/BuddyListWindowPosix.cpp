#include "im/BuddyListWindow.h"

HWND CreateBuddyListWindow(HWND, CBusinessInterface&)
{
    return nullptr;
}
