// The child windows a document embeds (form controls, '<control>' windows): the property that
// ties a window to its box, and the subclassing that makes each of them one stop of the
// document's tab order. Tab and Shift+Tab go to the parent window (the control window), which
// moves through the document's focus list; the arrows reach it too; Enter and Escape never reach
// the control as key-downs. When the window takes the focus, the document's focus item follows.
#pragma once

#include <windows.h>

class HtmlDocument;
class HtmlFocusItem;

// The window property "RICH_MR-0": the box that handles the window's commands.
void SetBoxProperty(HWND window, void* value);
void* GetBoxProperty(HWND window);
void RemoveBoxProperty(HWND window);

// Replaces the window's procedure; the previous one comes back when the window is destroyed.
void SubclassFormControl(HWND window, HtmlDocument* document, HtmlFocusItem* item);
LRESULT CALLBACK FormControlWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The window properties of a subclassed window.
constexpr const char* kOldProcProperty = "RICHgszOldProc";
constexpr const char* kDocumentProperty = "RICHgszSection";
constexpr const char* kFocusProperty = "=RICHgszFocus";
