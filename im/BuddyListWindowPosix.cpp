#include "im/BuddyListWindow.h"

HWND CreateBuddyListWindow(HWND)
{
    return nullptr;
}
