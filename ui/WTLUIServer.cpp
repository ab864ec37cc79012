#include "ui/WTLUIServer.h"

#include "foundation/core/NotBuiltYet.h"

WTLUIServer::WTLUIServer() = default;
WTLUIServer::~WTLUIServer() = default;

COLORREF WTLUIServer::GetColor(int index)
{
    LogNotBuiltYet("WTLUIServer::GetColor (colour table)");
    // Until the colour table is read, menus stay legible in the system's menu colours.
    switch (index) {
    case 76:
        return GetSysColor(COLOR_MENUTEXT);
    case 77:
        return GetSysColor(COLOR_HIGHLIGHT);
    default:
        return GetSysColor(COLOR_MENU);
    }
}
