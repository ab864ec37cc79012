#include "game/CHtmlGive.h"

#include "ui/WindowClassTable.h"

CHtmlGive::CHtmlGive(GameShell& shell) : Base(FindWindowClass("CHtmlGive")->page), shell_(shell) {}

HWND CHtmlGive::CreateAsChild(HWND parent)
{
    return Create(parent, 0);
}
