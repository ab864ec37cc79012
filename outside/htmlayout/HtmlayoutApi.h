// The page engine's C functions, notifications and event records, as the program calls them.
// Element handles (HELEMENT) are reference-counted: a kept or handed-on handle is taken with
// HTMLayout_UseElement and given back with HTMLayout_UnuseElement.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX  // std::min/std::max, not the window header's macros
#endif
#include <windows.h>

#include <cstdint>

#include "outside/htmlayout/core/Node.h"

namespace json {
// Only pointers to this class appear below, so a forward declaration is enough here. Code that
// creates a value or looks inside one needs its full definition.
class value;
}

// As a plain void*, a handle is not checked by the compiler: a pointer of another kind, even an
// HWND, converts to it silently.
typedef void* HELEMENT;
// On 32-bit x86 this is __stdcall, where the callee pops the arguments. Declarations, definitions
// and function pointers must agree on it, or the stack goes wrong after the call.
#define HLAPI WINAPI

// Errors are positive, while both OK codes are zero or below. A plain test for non-zero would
// count HLDOM_OK_NOT_HANDLED (-1) as a failure.
enum HLDOM_RESULT {
    HLDOM_OK = 0,
    HLDOM_INVALID_HWND = 1,
    HLDOM_INVALID_HANDLE = 2,
    HLDOM_PASSIVE_HANDLE = 3,
    HLDOM_INVALID_PARAMETER = 4,
    HLDOM_OPERATION_FAILED = 5,
    HLDOM_OK_NOT_HANDLED = -1,
};

// Event groups (subscription masks).
enum EVENT_GROUPS : UINT {
    // Zero adds no bit to a mask, so (mask & HANDLE_INITIALIZATION) is 0 whatever the mask.
    // Recognise this group by comparing with ==.
    HANDLE_INITIALIZATION = 0x0000,
    HANDLE_MOUSE = 0x0001,
    HANDLE_KEY = 0x0002,
    HANDLE_FOCUS = 0x0004,
    HANDLE_SCROLL = 0x0008,
    HANDLE_TIMER = 0x0010,
    HANDLE_SIZE = 0x0020,
    HANDLE_DRAW = 0x0040,
    HANDLE_DATA_ARRIVED = 0x0080,
    HANDLE_BEHAVIOR_EVENT = 0x0100,
    HANDLE_METHOD_CALL = 0x0200,
    // Covers the low 16 bits, more than the groups named above, which together make 0x03FF.
    HANDLE_ALL = 0xFFFF,
    // Has every bit set, so an & test for a group such as HANDLE_MOUSE matches it too. Compare the
    // whole value before testing single bits.
    SUBSCRIPTIONS_REQUEST = 0xFFFFFFFF,
};

// Phase flags combined with event codes.
enum PHASE_MASK : UINT { BUBBLING = 0, SINKING = 0x08000, HANDLED = 0x10000 };

enum INITIALIZATION_EVENTS : UINT { BEHAVIOR_DETACH = 0, BEHAVIOR_ATTACH = 1 };
struct INITIALIZATION_PARAMS {
    UINT cmd;
};

// Phase flags share the number with these codes: MOUSE_DOWN while sinking is 0x08004, and 0x18004
// once also handled. Strip SINKING and HANDLED before comparing with a plain code.
enum MOUSE_EVENTS : UINT {
    MOUSE_ENTER = 0,
    MOUSE_LEAVE = 1,
    MOUSE_MOVE = 2,
    MOUSE_UP = 3,
    MOUSE_DOWN = 4,
    MOUSE_DCLICK = 5,
    MOUSE_WHEEL = 6,  // button_state: the wheel delta (WHEEL_DELTA a notch, positive away from the user)
    MOUSE_TICK = 7,
    MOUSE_IDLE = 8,
    // Stands apart from the run 0 to 8, so a range check that ends at MOUSE_IDLE misses clicks.
    MOUSE_CLICK = 0xFF,
};
enum MOUSE_BUTTONS : UINT { MAIN_MOUSE_BUTTON = 1, PROP_MOUSE_BUTTON = 2, MIDDLE_MOUSE_BUTTON = 4 };
// Single bits that can be combined: Control with Shift is 3. The numbers match those of
// MOUSE_BUTTONS and both fields are UINT, so the compiler won't notice button_state and alt_state
// being swapped.
enum KEYBOARD_STATES : UINT { CONTROL_KEY_PRESSED = 1, SHIFT_KEY_PRESSED = 2, ALT_KEY_PRESSED = 4 };

struct MOUSE_PARAMS {
    UINT cmd;
    HELEMENT target;
    // Depends on the handling element, so it differs from one element to another for the same
    // event. For an element at (30,10) on the page, a pos_document of (50,40) gives (20,30) here.
    POINT pos;           // relative to the element that handles the event
    POINT pos_document;  // relative to the page
    // Unsigned, while a wheel delta can be negative: one notch towards the user is -120 and reads
    // as 4294967176 until cast to int.
    UINT button_state;
    UINT alt_state;
    UINT cursor_type;
    BOOL is_on_icon;
    HELEMENT dragging;
    UINT dragging_mode;
};

enum KEY_EVENTS : UINT { KEY_DOWN = 0, KEY_UP = 1, KEY_CHAR = 2 };
struct KEY_PARAMS {
    UINT cmd;
    HELEMENT target;
    UINT key_code;
    UINT alt_state;
};

enum FOCUS_EVENTS : UINT { FOCUS_LOST = 0, FOCUS_GOT = 1 };
struct FOCUS_PARAMS {
    UINT cmd;
    HELEMENT target;
    BOOL by_mouse_click;
    BOOL cancel;
};

// Unlike the other event records, this one has no leading cmd. Code that reads cmd before looking
// at the event group would pick up the timer id instead.
struct TIMER_PARAMS {
    UINT_PTR timerId;
};

enum DRAW_EVENTS : UINT { DRAW_BACKGROUND = 0, DRAW_CONTENT = 1, DRAW_FOREGROUND = 2 };
struct DRAW_PARAMS {
    UINT cmd;
    HDC hdc;
    RECT area;
    UINT reserved;
};

enum BEHAVIOR_EVENTS : UINT {
    BUTTON_CLICK = 0,
    BUTTON_PRESS = 1,
    BUTTON_STATE_CHANGED = 2,
    EDIT_VALUE_CHANGING = 3,
    EDIT_VALUE_CHANGED = 4,
    SELECT_SELECTION_CHANGED = 5,
    SELECT_STATE_CHANGED = 6,
    POPUP_REQUEST = 7,
    POPUP_READY = 8,
    POPUP_DISMISSED = 9,
    MENU_ITEM_ACTIVE = 0xA,
    MENU_ITEM_CLICK = 0xB,
    CONTEXT_MENU_REQUEST = 0x10,  // a right click released on the element (target and source)
    HYPERLINK_CLICK = 0x80,
    TABLE_HEADER_CLICK = 0x81,
    TABLE_ROW_CLICK = 0x82,
    TABLE_ROW_DBL_CLICK = 0x83,
    ELEMENT_COLLAPSED = 0x90,
    ELEMENT_EXPANDED = 0x91,
    ACTIVATE_CHILD = 0x92,
    // The application's own codes count up from here, for example 0x103 for its fourth, clear of
    // the codes above. They must stay below 0x8000, where the phase flags begin.
    FIRST_APPLICATION_EVENT_CODE = 0x100,
};
enum EVENT_REASON : UINT { BY_MOUSE_CLICK = 0, BY_KEY_CLICK = 1, SYNTHESIZED = 2 };

// heTarget: the element the event is about (it travels from there); he: its source (the new
// option of a selection change, the owner of a requested popup, the row of a row click).
// POPUP_REQUEST: heTarget is the popup element, he the element the mouse rests on.
struct BEHAVIOR_EVENT_PARAMS {
    UINT cmd;
    HELEMENT heTarget;
    HELEMENT he;
    // Wide enough for a pointer as well as an EVENT_REASON value. A pointer sent this way must
    // stay valid until the handlers have run.
    UINT_PTR reason;
};

// Element state bits: the page core's own values.
enum ELEMENT_STATE_BITS : UINT {
    // Taking the values from the core lets a state mask pass between this interface and the page
    // tree without translation. A state added to the core needs its own line here to be usable
    // under this enum.
    STATE_LINK = hl::STATE_LINK,
    STATE_HOVER = hl::STATE_HOVER,
    STATE_ACTIVE = hl::STATE_ACTIVE,
    STATE_FOCUS = hl::STATE_FOCUS,
    STATE_VISITED = hl::STATE_VISITED,
    STATE_CURRENT = hl::STATE_CURRENT,
    STATE_CHECKED = hl::STATE_CHECKED,
    STATE_DISABLED = hl::STATE_DISABLED,
    STATE_READONLY = hl::STATE_READONLY,
    STATE_EXPANDED = hl::STATE_EXPANDED,
    STATE_COLLAPSED = hl::STATE_COLLAPSED,
    STATE_INCOMPLETE = hl::STATE_INCOMPLETE,
    STATE_ANIMATING = hl::STATE_ANIMATING,
    STATE_FOCUSABLE = hl::STATE_FOCUSABLE,
    STATE_ANCHOR = hl::STATE_ANCHOR,
    STATE_SYNTHETIC = hl::STATE_SYNTHETIC,
    STATE_OWNS_POPUP = hl::STATE_OWNS_POPUP,
    STATE_TABFOCUS = hl::STATE_TABFOCUS,
    STATE_EMPTY = hl::STATE_EMPTY,
    STATE_BUSY = hl::STATE_BUSY,
    STATE_PRESSED = hl::STATE_PRESSED,
    STATE_POPUP = hl::STATE_POPUP,
};

// Where HTMLayoutSetElementHtml puts the markup.
enum SET_ELEMENT_HTML : UINT {
    // The SIH_ values work inside the element, which stays; the SOH_ values work on the element's
    // own place among its siblings. Adding y to <b>x</b> gives <b>xy</b> with
    // SIH_APPEND_AFTER_LAST, but <b>x</b>y with SOH_INSERT_AFTER.
    SIH_REPLACE_CONTENT = 0,
    SIH_INSERT_AT_START = 1,
    SIH_APPEND_AFTER_LAST = 2,
    SOH_REPLACE = 3,
    SOH_INSERT_BEFORE = 4,
    SOH_INSERT_AFTER = 5,
};

// HTMLayoutGetElementLocation areas.
enum ELEMENT_AREAS : UINT {
    // Two choices packed in one number: the low four bits pick the origin, the next four the box.
    // ROOT_RELATIVE | BORDER_BOX is 0x21. These aren't independent flags, since CONTAINER_RELATIVE
    // (3) equals ROOT_RELATIVE | SELF_RELATIVE; mask with 0x0F or 0xF0 and compare.
    ROOT_RELATIVE = 0x01,
    SELF_RELATIVE = 0x02,
    CONTAINER_RELATIVE = 0x03,
    VIEW_RELATIVE = 0x04,
    // Zero, so it is the box meant when only an origin is given.
    CONTENT_BOX = 0x00,
    PADDING_BOX = 0x10,
    BORDER_BOX = 0x20,
    MARGIN_BOX = 0x30,
};

// HTMLayoutUpdateElementEx flags.
enum UPDATE_ELEMENT_FLAGS : UINT {
    // Separate bits that can be joined: MEASURE_DEEP | REDRAW_NOW is 0x8002.
    RESET_STYLE_THIS = 0x0020,
    RESET_STYLE_DEEP = 0x0010,
    MEASURE_INPLACE = 0x0001,
    MEASURE_DEEP = 0x0002,
    REDRAW_NOW = 0x8000,
};

// Control types (HTMLayoutControlGetType); drop-down lists report CTL_DD_SELECT.
enum CTL_TYPE : UINT {
    CTL_NO = 0,
    CTL_UNKNOWN = 1,
    CTL_EDIT = 2,
    CTL_NUMERIC = 3,
    CTL_BUTTON = 4,
    CTL_CHECKBOX = 5,
    CTL_RADIO = 6,
    CTL_SELECT_SINGLE = 7,
    CTL_SELECT_MULTIPLE = 8,
    CTL_DD_SELECT = 9,
    CTL_TEXTAREA = 10,
    CTL_HTMLAREA = 11,
    CTL_PASSWORD = 12,
    CTL_PROGRESS = 13,
    CTL_SLIDER = 14,
    // The values 15 to 17 have no name, so a table indexed by control type needs 19 entries with
    // gaps.
    CTL_HYPERLINK = 18,
};

// Notifications to the host (WM_NOTIFY codes).
#define HLN_FIRST 0xAFF
// The codes run from 0xB00 here to 0xB07 for HLN_ATTACH_BEHAVIOR; HLN_FIRST itself is only the
// base. The brackets keep the sum whole inside a larger expression.
#define HLN_CREATE_CONTROL (HLN_FIRST + 0x01)
#define HLN_LOAD_DATA (HLN_FIRST + 0x02)
#define HLN_CONTROL_CREATED (HLN_FIRST + 0x03)
#define HLN_DATA_LOADED (HLN_FIRST + 0x04)
#define HLN_DOCUMENT_COMPLETE (HLN_FIRST + 0x05)
#define HLN_UPDATE_UI (HLN_FIRST + 0x06)
#define HLN_DESTROY_CONTROL (HLN_FIRST + 0x07)
#define HLN_ATTACH_BEHAVIOR (HLN_FIRST + 0x08)

enum HTMLAYOUT_RESOURCE_TYPE : UINT {
    HLRT_DATA_HTML = 0,
    HLRT_DATA_IMAGE = 1,
    HLRT_DATA_STYLE = 2,
    HLRT_DATA_CURSOR = 3,
    HLRT_DATA_SCRIPT = 4
};
// LOAD_OK is zero, so a callback that returns 0 for whatever it doesn't recognise also answers
// LOAD_OK to a load request.
enum LOAD_RESULT : UINT { LOAD_OK = 0, LOAD_DISCARD = 1, LOAD_DELAYED = 2 };

// prms is untyped: evtg tells which event record it points to, so check evtg before casting.
typedef BOOL(CALLBACK* LPELEMENT_EVENT_PROC)(LPVOID tag, HELEMENT he, UINT evtg, LPVOID prms);
// This and ELEMENT_COMPARATOR are function types, not pointers, so parameters below add the *.
// LPELEMENT_EVENT_PROC already is a pointer.
typedef BOOL(CALLBACK HTMLayoutElementCallback)(HELEMENT he, LPVOID param);
typedef INT(CALLBACK ELEMENT_COMPARATOR)(HELEMENT he1, HELEMENT he2, LPVOID param);
typedef LRESULT(CALLBACK* LPHTMLAYOUT_NOTIFY)(UINT uMsg, WPARAM wParam, LPARAM lParam, LPVOID vParam);

struct NMHL_LOAD_DATA {
    // Must stay first: a WM_NOTIFY receiver reads lParam as an NMHDR to get the code, then casts
    // the same address to the full record.
    NMHDR hdr;
    LPCWSTR uri;
    LPVOID outData;  // the host may answer here instead of calling HTMLayoutDataReady
    DWORD outDataSize;
    UINT dataType;
    HELEMENT principal;
    HELEMENT initiator;
};
typedef NMHL_LOAD_DATA* LPNMHL_LOAD_DATA;

struct NMHL_ATTACH_BEHAVIOR {
    NMHDR hdr;
    HELEMENT element;
    LPCSTR behaviorName;
    // This field, elementTag and elementEvents go together, like the pep, tag and subscription of
    // HTMLayoutAttachEventHandlerEx.
    LPELEMENT_EVENT_PROC elementProc;  // set by the host to attach a handler
    LPVOID elementTag;
    UINT elementEvents;
};
typedef NMHL_ATTACH_BEHAVIOR* LPNMHL_ATTACH_BEHAVIOR;

extern "C" {

// Window and loading.
LPCSTR HLAPI HTMLayoutClassNameA();
LPCWSTR HLAPI HTMLayoutClassNameW();
LRESULT HLAPI HTMLayoutProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Differs from HTMLayoutProc by reporting through pbHandled, so a host's own window procedure can
// decide whether to process the message further.
LRESULT HLAPI HTMLayoutProcND(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, BOOL* pbHandled);
VOID HLAPI HTMLayoutSetCallback(HWND hwnd, LPHTMLAYOUT_NOTIFY cb, LPVOID cbParam);
BOOL HLAPI HTMLayoutLoadHtml(HWND hwnd, LPCBYTE html, UINT htmlSize);
BOOL HLAPI HTMLayoutLoadHtmlEx(HWND hwnd, LPCBYTE html, UINT htmlSize, LPCWSTR baseUrl);
BOOL HLAPI HTMLayoutLoadFile(HWND hwnd, LPCWSTR filename);
// No request handle is passed, so uri is what ties the data to its request; use the one from
// NMHL_LOAD_DATA.
BOOL HLAPI HTMLayoutDataReady(HWND hwnd, LPCWSTR uri, LPBYTE data, DWORD dataLength);
BOOL HLAPI HTMLayoutSetMediaType(HWND hwnd, LPCWSTR mediaType);
// Takes no window, as does HTMLayoutSetMasterCSS, so the sheet isn't tied to a single page.
BOOL HLAPI HTMLayoutAppendMasterCSS(LPCBYTE utf8, UINT numBytes);
BOOL HLAPI HTMLayoutSetMasterCSS(LPCBYTE utf8, UINT numBytes);
HLDOM_RESULT HLAPI HTMLayoutWindowAttachEventHandler(HWND hwnd, LPELEMENT_EVENT_PROC pep, LPVOID tag,
                                                     UINT subscription);
// A handler is identified by pep and tag together, so pass the same pair that was attached.
HLDOM_RESULT HLAPI HTMLayoutWindowDetachEventHandler(HWND hwnd, LPELEMENT_EVENT_PROC pep, LPVOID tag);

// Handles.
HLDOM_RESULT HLAPI HTMLayout_UseElement(HELEMENT he);
HLDOM_RESULT HLAPI HTMLayout_UnuseElement(HELEMENT he);

// Finding elements.
HLDOM_RESULT HLAPI HTMLayoutGetRootElement(HWND hwnd, HELEMENT* phe);
HLDOM_RESULT HLAPI HTMLayoutGetFocusElement(HWND hwnd, HELEMENT* phe);
HLDOM_RESULT HLAPI HTMLayoutGetChildrenCount(HELEMENT he, UINT* count);
// Indexes shift when children are removed: after deleting child 0 of A, B, C, B becomes child 0.
// Loop from the last child down when deleting.
HLDOM_RESULT HLAPI HTMLayoutGetNthChild(HELEMENT he, UINT n, HELEMENT* phe);
HLDOM_RESULT HLAPI HTMLayoutGetParentElement(HELEMENT he, HELEMENT* p_parent_he);
HLDOM_RESULT HLAPI HTMLayoutGetElementIndex(HELEMENT he, UINT* p_index);
// Hands out a pointer rather than filling a buffer, and this header has no call to free it. Copy
// text that must be kept; the same goes for the attribute, style and content getters.
HLDOM_RESULT HLAPI HTMLayoutGetElementType(HELEMENT he, LPCSTR* p_type);
HLDOM_RESULT HLAPI HTMLayoutGetElementHwnd(HELEMENT he, HWND* p_hwnd, BOOL rootWindow);
// A plain number, not a counted handle, so keeping it holds no reference. HTMLayoutGetElementByUID
// turns it back into an element, given the window.
HLDOM_RESULT HLAPI HTMLayoutGetElementUID(HELEMENT he, UINT* puid);
HLDOM_RESULT HLAPI HTMLayoutGetElementByUID(HWND hwnd, UINT uid, HELEMENT* phe);
HLDOM_RESULT HLAPI HTMLayoutVisitElements(HELEMENT he, LPCSTR tagName, LPCSTR attributeName, LPCWSTR attributeValue,
                                          HTMLayoutElementCallback* callback, LPVOID param, DWORD depth);
HLDOM_RESULT HLAPI HTMLayoutSelectElements(HELEMENT he, LPCSTR CSS_selectors, HTMLayoutElementCallback* callback,
                                           LPVOID param);
HLDOM_RESULT HLAPI HTMLayoutSelectElementsW(HELEMENT he, LPCWSTR CSS_selectors, HTMLayoutElementCallback* callback,
                                            LPVOID param);
HLDOM_RESULT HLAPI HTMLayoutSelectParent(HELEMENT he, LPCSTR selector, UINT depth, HELEMENT* heFound);
HLDOM_RESULT HLAPI HTMLayoutGetElementLocation(HELEMENT he, LPRECT p_location, UINT areas);
HLDOM_RESULT HLAPI HTMLayoutScrollToView(HELEMENT he, UINT flags);
HLDOM_RESULT HLAPI HTMLayoutIsElementVisible(HELEMENT he, BOOL* pVisible);
HLDOM_RESULT HLAPI HTMLayoutIsElementEnabled(HELEMENT he, BOOL* pEnabled);

// Attributes, state, style.
HLDOM_RESULT HLAPI HTMLayoutGetAttributeCount(HELEMENT he, LPUINT p_count);
HLDOM_RESULT HLAPI HTMLayoutGetNthAttribute(HELEMENT he, UINT n, LPCSTR* p_name, LPCWSTR* p_value);
HLDOM_RESULT HLAPI HTMLayoutGetAttributeByName(HELEMENT he, LPCSTR name, LPCWSTR* p_value);
HLDOM_RESULT HLAPI HTMLayoutSetAttributeByName(HELEMENT he, LPCSTR name, LPCWSTR value);
HLDOM_RESULT HLAPI HTMLayoutClearAttributes(HELEMENT he);
HLDOM_RESULT HLAPI HTMLayoutGetElementState(HELEMENT he, UINT* pstateBits);
// Bits in neither mask keep their state, so one call can set STATE_CHECKED and clear
// STATE_DISABLED without reading the state first.
HLDOM_RESULT HLAPI HTMLayoutSetElementState(HELEMENT he, UINT stateBitsToSet, UINT stateBitsToClear, BOOL updateView);
HLDOM_RESULT HLAPI HTMLayoutGetStyleAttribute(HELEMENT he, LPCSTR name, LPCWSTR* p_value);
HLDOM_RESULT HLAPI HTMLayoutSetStyleAttribute(HELEMENT he, LPCSTR name, LPCWSTR value);

// Content.
HLDOM_RESULT HLAPI HTMLayoutGetElementHtml(HELEMENT he, LPBYTE* utf8bytes, BOOL outer);
HLDOM_RESULT HLAPI HTMLayoutSetElementHtml(HELEMENT he, const BYTE* html, DWORD htmlLength, UINT where);
HLDOM_RESULT HLAPI HTMLayoutGetElementInnerText(HELEMENT he, LPBYTE* utf8bytes);
HLDOM_RESULT HLAPI HTMLayoutSetElementInnerText(HELEMENT he, LPCBYTE utf8bytes, UINT length);
HLDOM_RESULT HLAPI HTMLayoutGetElementInnerText16(HELEMENT he, LPWSTR* utf16words);
// length counts UTF-16 words, whereas HTMLayoutSetElementInnerText counts UTF-8 bytes: the
// character 中 is 1 here and 3 there.
HLDOM_RESULT HLAPI HTMLayoutSetElementInnerText16(HELEMENT he, LPCWSTR utf16words, UINT length);
// There is no parent argument: the new element joins a page through HTMLayoutInsertElement.
HLDOM_RESULT HLAPI HTMLayoutCreateElement(LPCSTR tagname, LPCWSTR textOrNull, HELEMENT* phe);
HLDOM_RESULT HLAPI HTMLayoutCloneElement(HELEMENT he, HELEMENT* phe);
HLDOM_RESULT HLAPI HTMLayoutInsertElement(HELEMENT he, HELEMENT hparent, UINT index);
HLDOM_RESULT HLAPI HTMLayoutDetachElement(HELEMENT he);
HLDOM_RESULT HLAPI HTMLayoutDeleteElement(HELEMENT he);
HLDOM_RESULT HLAPI HTMLayoutClearChildren(HELEMENT he);
// cmpFuncParam reaches the comparator as its third argument, so it can carry a sort column or
// direction without globals.
HLDOM_RESULT HLAPI HTMLayoutSortElements(HELEMENT he, UINT firstIndex, UINT lastIndex, ELEMENT_COMPARATOR* cmpFunc,
                                         LPVOID cmpFuncParam);
HLDOM_RESULT HLAPI HTMLayoutUpdateElement(HELEMENT he, BOOL remeasure);
// Takes flags, not the BOOL of HTMLayoutUpdateElement: TRUE passed here would mean
// MEASURE_INPLACE.
HLDOM_RESULT HLAPI HTMLayoutUpdateElementEx(HELEMENT he, UINT flags);

// Form controls.
HLDOM_RESULT HLAPI HTMLayoutControlGetType(HELEMENT he, UINT* pType);
// pVal must point to an already constructed json::value.
HLDOM_RESULT HLAPI HTMLayoutControlGetValue(HELEMENT he, json::value* pVal);
HLDOM_RESULT HLAPI HTMLayoutControlSetValue(HELEMENT he, const json::value* pVal);

// Events.
HLDOM_RESULT HLAPI HTMLayoutAttachEventHandler(HELEMENT he, LPELEMENT_EVENT_PROC pep, LPVOID tag);
HLDOM_RESULT HLAPI HTMLayoutAttachEventHandlerEx(HELEMENT he, LPELEMENT_EVENT_PROC pep, LPVOID tag, UINT subscription);
HLDOM_RESULT HLAPI HTMLayoutDetachEventHandler(HELEMENT he, LPELEMENT_EVENT_PROC pep, LPVOID tag);
HLDOM_RESULT HLAPI HTMLayoutSendEvent(HELEMENT he, UINT appEventCode, HELEMENT heSource, UINT_PTR reason,
                                      BOOL* handled);
// Has no handled argument, unlike HTMLayoutSendEvent, so the caller can't learn from it whether a
// handler took the event.
HLDOM_RESULT HLAPI HTMLayoutPostEvent(HELEMENT he, UINT appEventCode, HELEMENT heSource, UINT_PTR reason);
HLDOM_RESULT HLAPI HTMLayoutSetCapture(HELEMENT he);
HLDOM_RESULT HLAPI HTMLayoutReleaseCapture(HELEMENT he);
HLDOM_RESULT HLAPI HTMLayoutSetTimer(HELEMENT he, UINT milliseconds);

}  // extern "C"
