/*
 * Shows a system message box and swaps its text control for an HTML window while the dialog
 * initialises. ShowHtmlMessageBox installs a hook for the calling thread and runs MessageBoxA; the
 * hook procedure recognises the dialog by its title and hands it to Convert, which replaces the
 * text, resizes the box and moves the buttons. The hook procedure takes no argument of its own, so
 * the caption, hook and module reach it through the variables below.
 */
#include "vantro/document/HtmlMessageBox.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "vantro/paint/HtmlDC.h"
#include "vantro/document/HtmlWindow.h"

namespace {

// Null means that no dialog is waiting to be converted.
const char* g_pendingCaption = nullptr;
HHOOK g_hook = nullptr;
HINSTANCE g_ownerModule = nullptr;

bool IsButton(HWND window)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    // Cuts the name after six characters, so a class whose name merely starts with "Button" counts
    // as well.
    name[6] = 0;
    return lstrcmpiA(name, "BUTTON") == 0;
}

void Convert(HWND box)
{
    HWND text = nullptr;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The message text is found by its control id; an id of -1 becomes 0xFFFFFFFF as a UINT
        // and passes too.
        if (static_cast<UINT>(GetDlgCtrlID(child)) >= 0xFFFF) {
            text = child;
            break;
        }
    }
    if (!text)
        return;
    RECT boxRect;
    RECT textRect;
    GetWindowRect(box, &boxRect);
    GetWindowRect(text, &textRect);
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    GetWindowWorkArea(box, &work);
    const int maxW = (work.right - work.left) / 2;
    const int maxH = (work.bottom - work.top) / 2;

    const int length = GetWindowTextLengthA(text);
    std::vector<char> message(static_cast<size_t>(std::max(length, 0)) + 1, 0);
    GetWindowTextA(text, message.data(), length + 1);
    // Text, font and id must all be read before the control is destroyed, as the HTML window takes
    // them over.
    const WPARAM font = static_cast<WPARAM>(SendMessageA(text, WM_GETFONT, 0, 0));
    const int id = GetDlgCtrlID(text);
    DestroyWindow(text);

    // Created at the largest size allowed, half the work area each way, so that the document size
    // asked for below is measured within that width.
    HWND html = CreateWindowExA(WS_EX_TRANSPARENT, kHtmlWindowClass, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, maxW, maxH,
                                box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), g_ownerModule, nullptr);
    if (!html)
        return;
    SendMessageA(html, WM_SETFONT, font, 0);
    SendMessageA(html, HTMLM_SETOPTION, HTMLOPT_PARENTCOLORS, 1);
    int margins[4] = {0, 0, 0, 0};
    SendMessageA(html, HTMLM_SETOPTION, HTMLOPT_MARGINS, reinterpret_cast<LPARAM>(margins));
    SetWindowTextA(html, message.data());
    int size[2] = {0, 0};
    SendMessageA(html, HTMLM_GETDOCSIZE, 0, reinterpret_cast<LPARAM>(size));

    std::vector<HWND> buttons;
    LONG left = 0x7FFFFFFF;
    LONG right = -0x7FFFFFFF;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsButton(child))
            continue;
        buttons.push_back(child);
        RECT r;
        GetWindowRect(child, &r);
        left = std::min(left, r.left);
        right = std::max(right, r.right);
    }
    // The box is never made narrower than its row of buttons: text 150 wide over buttons spanning
    // 240 gives 240.
    int width = size[0] + 1;
    if (!buttons.empty() && right - left > width)
        width = right - left;
    const int height = std::min(size[1], maxH);
    POINT topLeft = {textRect.left, textRect.top};
    ScreenToClient(box, &topLeft);
    MoveWindow(html, topLeft.x, topLeft.y, width, height, TRUE);

    // Growth against the old text control, negative when the box shrinks. The box moves by half of
    // it to keep its centre: a dx of 100 moves the left edge 50 to the left.
    const int dy = height - (textRect.bottom - textRect.top);
    const int dx = width - (textRect.right - textRect.left);
    SetWindowPos(box, nullptr, boxRect.left - dx / 2, boxRect.top - dy / 2, boxRect.right - boxRect.left + dx,
                 boxRect.bottom - boxRect.top + dy, SWP_NOZORDER | SWP_NOACTIVATE);
    for (HWND button : buttons) {
        RECT r;
        // Read after the box has moved, so the rectangle and ScreenToClient agree on its new
        // position; within the box a button shifts by dx / 2 and dy.
        GetWindowRect(button, &r);
        POINT p = {r.left + dx / 2, r.top + dy};
        ScreenToClient(box, &p);
        SetWindowPos(button, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOSENDCHANGING);
    }
}

// This kind of hook runs after the window procedure has handled the message, so at WM_INITDIALOG
// the dialog's controls already exist.
LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0 && g_pendingCaption) {
        const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (message->message == WM_INITDIALOG) {
            char title[512] = {};
            const int n = GetWindowTextA(message->hwnd, title, sizeof title);
            if (static_cast<size_t>(n) == std::strlen(g_pendingCaption) &&
                std::memcmp(title, g_pendingCaption, static_cast<size_t>(n)) == 0) {
                // Cleared before converting, because the messages Convert sends pass through this
                // hook again; it also limits each call to one dialog.
                g_pendingCaption = nullptr;
                Convert(message->hwnd);
            }
        }
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

}  // namespace

int ShowHtmlMessageBox(HWND owner, const char* html, const char* caption, UINT type)
{
    g_ownerModule = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)) : nullptr;
    g_pendingCaption = caption;
    // A nested box (from a window procedure run during this one) keeps the outer call's hook.
    HHOOK outer = g_hook;
    g_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, AfterMessage, g_ownerModule, GetCurrentThreadId());
    const int result = MessageBoxA(owner, html, caption, type);
    if (g_hook)
        UnhookWindowsHookEx(g_hook);
    g_hook = outer;
    g_pendingCaption = nullptr;
    return result;
}
