#include "im/BuddyListWindow.h"

#include "im/BuddyListProgram.h"
#include "im/CHtmlBuddyList.h"

HWND CreateBuddyListWindow(HWND parent)
{
    static BuddyListProgram session;
    static CHtmlBuddyList list(session);
    if (list.m_hWnd && list.IsWindow())
        list.DestroyWindow();
    return list.Create(parent);
}
