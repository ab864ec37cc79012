// The program's own window messages, declared once for every folder that posts or handles them:
// the fixed numbers and the names of the registered ones. The numbers are the system's own; one
// number may mean different things to windows that never receive each other's (0x1401 to the main
// dialog and to an HTML window, 0x464 to a page's holder and to a speech bubble, 0x568 to the
// fight's action bar and, as the animation player's movie command, to a movie window). Messages
// of a module's own interface stay with that module (Vantro's HTMLM_*, the animation player's
// movie command, the window templates' WM_MOUSEENTER, the page engine's own posts).
#pragma once

#include "foundation/core/WindowTypes.h"

enum : UINT {
    // Sent by a page's behaviours (the program's and the page engine's lists) to the window that
    // holds the page; lParam the element's record (ui/PageElementNotify.h).
    kPageElementMessage = 0x464,  // WM_USER + 100
    // Posted to a speech bubble's viewer: a form of its page was submitted (wParam: the text).
    kBubbleSubmittedMessage = 0x464,  // WM_USER + 100
    // Posted by a 3D scene's pre-render thread to the scene's window: wParam 1 when the cache is
    // complete.
    kSceneRenderedMessage = 0x500,  // WM_USER + 256
    // Posted by a scene whose preparation finished to its timeline, which then prepares the next.
    kClipPrepareNextMessage = 0x501,  // WM_USER + 257
    // From the fight's skill and item picker to its action bar: wParam is the chosen value.
    WM_APP_PKCHOSEN = 0x568,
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
    // Posted by the buddy list to itself: ask the user about the waiting buddy requests (outside
    // the IM poll).
    kBuddyListAskRequestsMessage = 0x82A1,  // WM_APP + 0x2A1
    // Posted by the buddy list to itself by a right click on a row (wParam: the row's UID): the
    // menu runs after the page's mouse handling, since a command may rebuild the rows.
    kBuddyListRowMenuMessage = 0x82A2,  // WM_APP + 0x2A2
};

// The names of the program's registered messages (RegisterWindowMessageA), registered where they
// are used: one number for the whole session.
inline constexpr char kDialogMsgName[] = "DIALOGMSG";  // registered only
// To the main dialog: MainServer::Stop tells it the program ends.
inline constexpr char kPreCloseName[] = "PRECLOSE";
// To the main dialog: show a pet menu (wParam 1 or 2) or the tray menu.
inline constexpr char kRightMenuName[] = "RIGHTMENU";
inline constexpr char kSystemMenuName[] = "SYSTEMMENU";
// To the main dialog: the tray icon is reset.
inline constexpr char kSwitchUserName[] = "SWITCHUSER";
// The tray icon's callback, and the one it has while messages wait.
inline constexpr char kTrayIconName[] = "WM_TRAYICON";
inline constexpr char kTrayIconImName[] = "WM_TRAYICONIM";
// To the main dialog: the custom tray icon was chosen (wParam the choice).
inline constexpr char kTrayIconCustomName[] = "WM_TRAYICONCUSTOM";
// Posted by the IM hub to the main dialog: wParam 1 start blinking, 0 stop.
inline constexpr char kImNotifyName[] = "WMIMNOTIFY";
// Posted by the player search to itself: put the focus into the account field.
inline constexpr char kSearchFocusAccountName[] = "FelbixSearchFocusAccount";
// Posted to a skin window after a box over it ended: raise its page above it again.
inline constexpr char kRaisePageName[] = "FelbixRaisePage";
