/*
 * Posts the choice as the wParam of a registered window message, whose number is fetched once.
 */
#include "app/TrayIconChoice.h"

#include "foundation/WndObject.h"

bool PostTrayIconChoice(HWND mainDialog, int value)
{
    static const UINT message = RegisterWindowMessageA("WM_TRAYICONCUSTOM");
    return PostMessageRetry(mainDialog, message, static_cast<WPARAM>(value), 0);
}
