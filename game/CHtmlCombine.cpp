/*
 * Takes its page from the window class table and opens it under a parent.
 */
#include "game/CHtmlCombine.h"

#include "ui/WindowClassTable.h"

CHtmlCombine::CHtmlCombine(GameShell& shell) : Base(FindWindowClass("CHtmlCombine")->page), shell_(shell) {}

HWND CHtmlCombine::CreateAsChild(HWND parent)
{
    return Create(parent, 0);
}
