/*
 * Stores the box of a control window under a window property, forwards wheel turns along the focus
 * chain and subclasses embedded controls. SubclassFormControl swaps in FormControlWndProc and
 * leaves the old procedure, the document and the focus item as window properties, which the new
 * procedure reads back on each message. Keys that move through the document go to the parent
 * window, focus changes go to the document, and what is not answered here goes on to the old
 * procedure. WM_DESTROY undoes the subclassing.
 */
#include "vantro/document/HtmlChildWindows.h"

#include <cstdint>

#include "vantro/document/HtmlBoxContainer.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlFormControls.h"

void SetBoxProperty(HWND window, void* value)
{
    SetPropA(window, kBoxProperty, value);
}

void* GetBoxProperty(HWND window)
{
    return GetPropA(window, kBoxProperty);
}

void RemoveBoxProperty(HWND window)
{
    RemovePropA(window, kBoxProperty);
}

LRESULT ForwardMouseWheel(HWND window, int delta, POINT point)
{
    // The unsigned cast keeps the sign in the high word: a delta of -120 becomes 0xFF880000, which
    // a receiver reads back as -120.
    WPARAM wParam = static_cast<WPARAM>(static_cast<uint32_t>(delta) << 16);
    if (GetKeyState(VK_CONTROL) & 0x8000)
        wParam |= MK_CONTROL;
    if (GetKeyState(VK_SHIFT) & 0x8000)
        wParam |= MK_SHIFT;
    const LPARAM lParam = MAKELPARAM(point.x, point.y);
    HWND target = GetFocus();
    if (!target)
        return SendMessageA(window, WM_MOUSEWHEEL, wParam, lParam);
    const HWND desktop = GetDesktopWindow();
    // Climbs from the focus window through its parents, ending at the first non-zero answer, at
    // the desktop or at a window without a parent.
    while (target && target != desktop) {
        if (SendMessageA(target, WM_MOUSEWHEEL, wParam, lParam) != 0)
            break;
        target = GetParent(target);
    }
    return 0;
}

UINT WheelRollMessage()
{
    // Only Windows 95 (4.0 of the 9x line) and NT 3.x lack the native wheel message.
    static const UINT message = [] {
        // GetVersion holds the major version in the lowest byte, the minor in the next, and sets
        // the top bit on the 9x line. The static runs this once, so the message is registered at
        // most once.
        const DWORD version = GetVersion();
        const BYTE major = LOBYTE(LOWORD(version)), minor = HIBYTE(LOWORD(version));
        const bool nineX = (version & 0x80000000u) != 0;
        const bool old = nineX ? (major == 4 && minor == 0) : (major == 3 && minor == 0);
        return old ? RegisterWindowMessageA("MSWHEEL_ROLLMSG") : 0u;
    }();
    return message;
}

void SubclassFormControl(HWND window, HtmlDocument* document, HtmlFocusItem* item)
{
    if (!window)
        return;
    // The old procedure is known only from this call, so it is stored at once: until the property
    // exists, FormControlWndProc falls back to DefWindowProcA.
    const LONG_PTR previous = SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormControlWndProc));
    SetPropA(window, kOldProcProperty, reinterpret_cast<HANDLE>(previous));
    SetPropA(window, kDocumentProperty, document);
    SetPropA(window, kFocusProperty, item);
}

namespace {

bool KeyDown(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

}  // namespace

LRESULT CALLBACK FormControlWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, kOldProcProperty));
    auto* document = static_cast<HtmlDocument*>(GetPropA(window, kDocumentProperty));
    auto* item = static_cast<HtmlFocusItem*>(GetPropA(window, kFocusProperty));
    if (!previous)
        return DefWindowProcA(window, message, wParam, lParam);

    switch (message) {
    // The properties go while the window still exists, but `previous` was read before, so the call
    // at the end still hands WM_DESTROY to the old procedure.
    case WM_DESTROY:
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(window, kOldProcProperty);
        RemovePropA(window, kDocumentProperty);
        RemovePropA(window, kFocusProperty);
        RemovePropA(window, kBoxProperty);
        // The cast gives null for a null item or one that is no window box. The window comparison
        // keeps a box that already holds another window from forgetting that one.
        if (auto* box = dynamic_cast<HtmlWindowBox*>(item); box && box->window == window)
            box->ForgetWindow();
        break;
    case WM_SETFOCUS:
        // An item that already has the document's focus is just scrolled into view instead of
        // being focused again.
        if (document && item) {
            if (document->FocusedItem() != item)
                document->SetFocus(item, true);
            else
                document->ScrollIntoView(item);
        }
        break;
    case WM_GETDLGCODE: {
        LRESULT code = CallWindowProcA(previous, window, message, wParam, lParam);
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        // lParam is null when the question is general, and otherwise points to the message in
        // hand. For a Tab key-down, Tab is claimed only if the document has a stop in that
        // direction; if not, a dialog manager can move the focus out of the document.
        if (!msg || msg->message != WM_KEYDOWN) {
            code |= DLGC_WANTTAB;
        } else if (msg->wParam == VK_TAB && document) {
            const bool travels = KeyDown(VK_SHIFT) ? document->CanTabBackward() : document->CanTabForward();
            if (travels)
                code |= DLGC_WANTTAB;
        }
        return code;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_TAB:
            // Tab with Alt or Ctrl is no tab stop move and goes to the control.
            if (KeyDown(VK_MENU) || KeyDown(VK_CONTROL))
                break;
            SendMessageA(GetParent(window), WM_KEYDOWN, wParam, lParam);
            return 0;
        case VK_RETURN:
        case VK_ESCAPE: return 0;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        // Unlike Tab, the arrows break out of the switch, so the control gets them as well and its
        // caret or selection can still move.
        case VK_DOWN: SendMessageA(GetParent(window), WM_KEYDOWN, wParam, lParam); break;
        default: break;
        }
        break;
    default: break;
    }
    return CallWindowProcA(previous, window, message, wParam, lParam);
}
