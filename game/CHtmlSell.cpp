#include "game/CHtmlSell.h"

#include "ui/WindowClassTable.h"

CHtmlSell::CHtmlSell(GameShell& shell) : Base(FindWindowClass("CHtmlSell")->page), shell_(shell) {}

HWND CHtmlSell::CreateAsChild(HWND parent)
{
    return Create(parent, 0);
}
