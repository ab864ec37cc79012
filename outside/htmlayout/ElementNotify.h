// The record that list behaviours send with WM_USER+100 to the window holding the page; its
// layout is the program's page-element notification record.
#pragma once
#include "outside/htmlayout/HtmlayoutApi.h"

namespace htmlayout {

struct element_notify {
    HWND host;   // the page window
    int ctrlId;  // its dialog control id
    int code;
    WCHAR id[2048];  // the element's "id", cut to 2047 characters
    HELEMENT element;
};

constexpr UINT kElementNotifyMessage = WM_USER + 100;

// Sends the record for `he` with wParam and code `code` to the parent (or owner) of its page
// window; nothing when the element is in no window.
void SendElementNotify(HELEMENT he, int code);

}  // namespace htmlayout
