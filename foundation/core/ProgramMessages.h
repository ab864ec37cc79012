// The program's fixed window messages, declared once for every folder that posts or handles them.
// The numbers are the system's own; 0x1401 means one thing to the main dialog and another to an
// HTML window, which never receive each other's.
#pragma once

#include "foundation/core/WindowTypes.h"

enum : UINT {
    // To the main dialog: the user asks to exit (wParam 1: already confirmed, no question).
    WM_APP_EXITREQUEST = 0x1400,
    // To the main dialog: exit now (it re-posts WM_APP_EXITREQUEST with wParam 1).
    WM_APP_EXITNOW = 0x1401,
    // To the HTML windows: refresh the page; windows that do not handle it drop it.
    kHtmlRefreshMessage = 0x1401,
    // Posted to every HTML window: a fight begins (the pet centre and the pet information window
    // close) and a fight ends (the fight action bar closes).
    WM_APP_PKSTART = 0x1402,
    WM_APP_PKEND = 0x1403,
    // From the fight's skill and item picker to its action bar: wParam is the chosen value.
    WM_APP_PKCHOSEN = 0x568,
};
