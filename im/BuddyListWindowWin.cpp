/*
 * Keeps one list object and replaces its window on each call.
 */
#include "im/BuddyListWindow.h"

#include "im/BuddyListProgram.h"
#include "im/CHtmlBuddyList.h"

HWND CreateBuddyListWindow(HWND parent, GameClientFace& client)
{
    // Declared before the list so that it is destroyed after it: the list's destructor still calls
    // its source.
    static BuddyListProgram session(client);
    static CHtmlBuddyList list(session);
    if (list.m_hWnd && list.IsWindow())
        list.DestroyWindow();
    return list.Create(parent);
}
