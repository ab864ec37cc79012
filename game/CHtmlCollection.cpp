/*
 * Creates a child window on the page its window class table entry names.
 */
#include "game/CHtmlCollection.h"

#include "ui/WindowClassTable.h"

CHtmlCollection::CHtmlCollection(GameShell& shell) : Base(FindWindowClass("CHtmlCollection")->page), shell_(shell) {}

HWND CHtmlCollection::CreateAsChild(HWND parent)
{
    return Create(parent, 0);
}
