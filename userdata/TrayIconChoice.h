// The settings window's "icon" switch: tells the main dialog which tray icon the user chose.
#pragma once

#include <windows.h>

// Posts the registered "WM_TRAYICONCUSTOM" with wParam = value, lParam 0, to the main dialog.
bool PostTrayIconChoice(HWND mainDialog, int value);
