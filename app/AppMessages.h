// The program's registered window messages, made before the entry point runs. Every user compares
// against these values, never against fixed numbers.
#pragma once

#include <windows.h>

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

// Exit requests to the main dialog: 0x1400 (wParam 1: already confirmed) and 0x1401 (re-posts
// 0x1400 with wParam 1).
enum : UINT { WM_APP_EXITREQUEST = 0x1400, WM_APP_EXITNOW = 0x1401 };
