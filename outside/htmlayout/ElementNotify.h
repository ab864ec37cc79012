// The record that list behaviours send with the program's page-element message
// (kPageElementMessage) to the window holding the page; its layout is the program's page-element
// notification record.
#pragma once
#include "foundation/core/ProgramMessages.h"
#include "outside/htmlayout/HtmlayoutApi.h"

namespace htmlayout {

struct element_notify {
    HWND host;   // the page window
    int ctrlId;  // its dialog control id
    int code;
    WCHAR id[2048];  // the element's "id", cut to 2047 characters
    HELEMENT element;
};

// Sends the record for `he` with wParam and code `code` to the parent (or owner) of its page
// window; nothing when the element is in no window.
void SendElementNotify(HELEMENT he, int code);

}  // namespace htmlayout
