/*
 * Opens a page, looked up in the window class table, as a child window.
 */
#include "game/CHtmWishPool.h"

#include "ui/WindowClassTable.h"

CHtmWishPool::CHtmWishPool(GameShell& shell) : Base(FindWindowClass("CHtmWishPool")->page), shell_(shell) {}

HWND CHtmWishPool::CreateAsChild(HWND parent)
{
    return Create(parent, 0);
}
