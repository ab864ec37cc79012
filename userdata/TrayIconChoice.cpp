/*
 * Posts the tray icon choice under a message number registered by name on first use.
 */
#include "userdata/TrayIconChoice.h"

#include "foundation/core/ProgramMessages.h"
#include "foundation/sys/WndObject.h"

bool PostTrayIconChoice(HWND mainDialog, int value)
{
    static const UINT message = RegisterWindowMessageA(kTrayIconCustomName);
    return PostMessageRetry(mainDialog, message, static_cast<WPARAM>(value), 0);
}
