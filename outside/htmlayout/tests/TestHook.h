// Raising what a user's mouse would on an element named by id, without painting or hit
// testing: tests of pages and windows drive them through these.
#pragma once
#include "outside/htmlayout/HtmlayoutApi.h"

namespace htmlayout {
namespace hook {

// First element of the window's page whose "id" is `id` (narrow text in the ANSI code page).
HELEMENT FindById(HWND hwnd, const char* id);

// Press and release on the element (a button also reports BUTTON_CLICK, the right button
// CONTEXT_MENU_REQUEST). False without it.
bool RaiseClick(HWND hwnd, const char* id, UINT buttons = MAIN_MOUSE_BUTTON);
// Press, release, double click, release.
bool RaiseDoubleClick(HWND hwnd, const char* id);
// Chooses an option of a list control (the option named by its id, else by its value) and
// reports SELECT_SELECTION_CHANGED with the option as source.
bool RaiseSelection(HWND hwnd, const char* selectId, const char* option);
// The mouse resting on an element: its popup is requested and shown (PageWindow::PopupOf).
// False when it has none.
bool RaisePopupRequest(HWND hwnd, const char* ownerId);
// The window of the drop-down list the page has open, null while none is.
HWND OpenDropList(HWND hwnd);

}  // namespace hook
}  // namespace htmlayout
