#include "im/BuddyListWindow.h"

#include "im/BuddyListSession.h"
#include "im/CHtmlBuddyList.h"

HWND CreateBuddyListWindow(HWND parent)
{
    static BuddyListSession session;
    static CHtmlBuddyList list(session);
    if (list.m_hWnd && list.IsWindow())
        list.DestroyWindow();
    return list.Create(parent);
}
