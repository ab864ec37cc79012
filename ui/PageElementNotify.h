// The records a page's own behaviours send to the window that holds the page, with
// kPageElementMessage (foundation/core/ProgramMessages.h): the clicked element's page window,
// control id, kind of click and "id". Every HTML window, dialog and menu of the program receives
// them in its message map (conventionally as OnHtmlCommand).
#pragma once

#include <windows.h>

#include "foundation/core/ProgramMessages.h"
#include "outside/htmlayout/HtmlayoutApi.h"

// kPageElementMessage is sent (SendMessage, synchronous) to the parent or owner of the page
// window; lParam is the record's address, valid only during the send. The result is not used.

// wParam of kPageElementMessage and the record's code.
enum PageElementCode : int {
    kElementClick = 1110,       // a click (wParam also for a right click)
    kElementRightClick = 2,     // code only: a click with exactly the right button
    kElementDoubleClick = 1111  // a double click, and every MenuItemNotify
};

constexpr int kPageElementIdChars = 2048;

struct PageElementNotify {
    HWND host;   // the page window that shows the element
    int ctrlId;  // GetDlgCtrlID of that window
    int code;    // kElementClick, kElementRightClick or kElementDoubleClick
    // The element's "id", cut to 2047 characters, NUL-terminated, the rest zero.
    WCHAR id[kPageElementIdChars];
    HELEMENT element;  // the clicked element, valid while the message is handled
};

// Sent by "menuItem" with wParam kElementDoubleClick.
struct MenuItemNotify {
    HWND host;
    int ctrlId;
    int code;
    WCHAR id[kPageElementIdChars];
    bool checked;  // the element's checked state after the click
    HELEMENT element;
};
