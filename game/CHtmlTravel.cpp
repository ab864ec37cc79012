/*
 * Makes the travel window, its page file taken from the window class table.
 */
#include "game/CHtmlTravel.h"

#include "ui/WindowClassTable.h"

CHtmlTravel::CHtmlTravel(GameShell& shell) : Base(FindWindowClass("CHtmlTravel")->page), shell_(shell) {}

HWND CHtmlTravel::CreateAsChild(HWND parent)
{
    return Create(parent, 0);
}
