// The program's registered window messages, made before the entry point runs. Every user compares
// against these values, never against fixed numbers.
#pragma once

#include "foundation/core/ProgramMessages.h"
#include "foundation/core/WindowTypes.h"

struct AppMessages {
    UINT dialogMsg;       // "DIALOGMSG": registered only
    UINT preClose;        // "PRECLOSE": MainServer::Stop tells the main dialog
    UINT rightMenu;       // "RIGHTMENU": show a pet menu (wParam 1 or 2)
    UINT systemMenu;      // "SYSTEMMENU": show the tray menu
    UINT switchUser;      // "SWITCHUSER": the tray icon is reset
    UINT trayIconIM;      // "WM_TRAYICONIM": tray callback while messages wait
    UINT trayIconCustom;  // "WM_TRAYICONCUSTOM": the custom tray icon was chosen
};

const AppMessages& GetAppMessages();
// The number of the message of that name for the whole session: the system's registered message
// under Windows, a number of the same range natively.
UINT RegisterAppMessage(const char* name);

// The main dialog's tray icon, its blink timer and the command ids of its menus: the static menus
// and the dynamic items.
enum : int {
    kTrayIconId = 203,
    kBlinkTimer = 1,
    kFirstMenuCommand = 32772,
    kLastMenuCommand = 32793,
};

// MainServer's tick timer and its period.
enum : int { kTickTimer = 1, kTickMilliseconds = 100 };
