// The helpers every HTML window shares: page elements by their "id" (text, numbers, attributes,
// states, values, progress bars, radio groups, placeholders), placing windows (at the parent's
// corner, at the program's notification-area icon), the result-code and message boxes, and the
// remaining time of activity timers.
//
// A window argument is the engine's window of a page; the search starts at its root. The In
// variants search below an element instead. The element with an id is the first one in document
// order. A missing element makes a setter do nothing and a getter give its "missing" answer.
// Narrow texts are in the ANSI code page.
#pragma once

#include <windows.h>

#include <string>

#include "outside/htmlayout/HtmlayoutApi.h"
#include "ui/PageTexts.h"
#include "ui/PlaceNearPoint.h"

// Re-measures and redraws the whole page.
void UpdateRootElement(HWND page);
// Gives the keyboard focus to the element's own window; the window that had it, or null (also
// when the element has no window of its own).
HWND FocusElementById(HWND page, const char* id);
// Attributes "value" and "maxvalue" as decimal texts.
void SetProgressById(HWND page, const char* id, int value, int maximum);
void SetTextByIdW(HWND page, const WCHAR* id, const WCHAR* text);
void SetTextById(HWND page, const char* id, const char* text);
void SetTextByIdIn(HELEMENT start, const char* id, const char* text);
void SetNumberById(HWND page, const char* id, int number);
// Null value removes the attribute; the element is re-measured in place.
void SetAttributeById(HWND page, const char* id, const char* name, const char* value);
void SetAttributeByIdIn(HELEMENT start, const char* id, const char* name, const char* value);
// The control's value when it is a text, else empty; out unchanged without the element.
void GetValueTextById(HWND page, const char* id, std::string& out);
// The same into a buffer, cut to capacity - 1 bytes and terminated; unchanged without the element.
void GetValueTextByIdBuf(HWND page, const char* id, char* buffer, int capacity);
// An integer value as is, a real one truncated toward zero, anything else 0; -1 without the element.
int GetValueIntById(HWND page, const char* id);
bool IsCheckedById(HWND page, const char* id);
void SetCheckedById(HWND page, const char* id, bool checked);
void SetStateById(HWND page, const char* id, UINT bitsToSet, UINT bitsToClear);
// The text in red beside a form field.
void SetErrorTextById(HWND page, const char* id, const char* text);
// A text beside a form field that is no error: in the page's own colour, also where an error was
// shown before.
void SetPlainTextById(HWND page, const char* id, const char* text);
// Every placeholder in the element's content replaced and the result set as its text (markup
// becomes text). Nothing is written when the placeholder is not there.
void ReplaceInTextById(HWND page, const char* id, const char* placeholder, const char* replacement);
void ReplaceInTextByIdIn(HELEMENT start, const char* id, const char* placeholder, const char* replacement);
// In every leaf below the element (and the element itself when it has no children): the
// placeholder in its markup replaced by the replacement shown as text.
void ReplaceInLeafTexts(HELEMENT element, const char* placeholder, const char* replacement);
void ReplaceNumberInLeafTexts(HELEMENT element, const char* placeholder, int number);
// The index, in document order, of the first checked radio button of the group; -1 when none is.
int GetRadioIndex(HWND page, const char* group);
// Checks the button at that index and unchecks the rest of the group.
void SetRadioIndex(HWND page, const char* group, int index);
// Non-empty: the element's content := the markup (narrow text); empty: its text := empty.
void SetElementHtmlAnsi(HELEMENT element, const char* markup);

// Moves the window (keeping its size) so that its bottom-right corner is that of its parent's
// (or owner's) window, and brings it to the top.
void AlignToParentCorner(HWND window);
// Places the window at the notification-area button whose tool tip holds the text. False, with
// the window where it was, when the tray's tool bar or its process cannot be found.
bool FindTrayIconRect(HWND window, const char* tipText);

// The modal box on "DlgOK.htm" titled "提示" with the result code's text; 0.
int ShowResultCodeDlg(HWND parent, int code);
// The modal box ("DlgYesNo.htm" for flags 1 or 4, else "DlgOK.htm"); IDOK or IDCANCEL, or the
// dialog's failure answer. Text and title are read as markup: callers escape text not theirs.
INT_PTR ShowMessageDlg(HWND parent, const char* text, const char* title, unsigned flags);
INT_PTR ShowMessageDlgW(HWND parent, const WCHAR* text, const WCHAR* title, unsigned flags);

// "%02i:%02i" of the time left of an activity timer started at `start` for `duration` ms.
std::string FormatTimeLeft(uint32_t start, uint32_t duration);

// The shop page's row templates read from "buy.htm" of "ui.zip"; false when the page cannot be
// read (the templates are then unchanged).
bool LoadShopRowTemplates(std::string& shopRow, std::string& cartRow);
