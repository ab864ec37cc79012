/*
 * Makes no window: both arguments are ignored and null comes back.
 */
#include "im/BuddyListWindow.h"

HWND CreateBuddyListWindow(HWND, GameClientFace&)
{
    return nullptr;
}
