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

// Sends WM_MOUSEWHEEL (delta in the high word, MK_CONTROL and MK_SHIFT from the keyboard, the
// point in screen coordinates) to the focus window and up its parents until one answers non-zero;
// 0 when none does. Without a focus window it goes to `window`, whose answer is returned.
LRESULT ForwardMouseWheel(HWND window, int delta, POINT point);

// The registered wheel message of systems without native wheel messages; 0 elsewhere.
UINT WheelRollMessage();

// Replaces the window's procedure; the previous one comes back when the window is destroyed.
void SubclassFormControl(HWND window, HtmlDocument* document, HtmlFocusItem* item);
LRESULT CALLBACK FormControlWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The window properties of a subclassed window.
constexpr const char* kOldProcProperty = "RICHgszOldProc";
constexpr const char* kDocumentProperty = "RICHgszSection";
constexpr const char* kFocusProperty = "=RICHgszFocus";
