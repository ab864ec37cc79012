/*
 * Replaces the procedure of the system's tooltip class so that tooltips made afterwards show HTML.
 * Each one gets a TooltipState at WM_CREATE, held in a window property until WM_DESTROY. A move
 * that also sizes the tooltip loads its text into the document; the message that follows the move
 * lays it out and places the window, and WM_PAINT draws it. The saved procedure still gets the
 * messages not fully handled here.
 */
#include "vantro/document/HtmlTooltips.h"

#include <commctrl.h>

#include <vector>

#include "vantro/document/HtmlDCMeasure.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/paint/HtmlDC.h"
#include "vantro/paint/HtmlDefaults.h"

namespace {

// The class procedure replaced. Kept after the class gets it back: tooltips made meanwhile still
// run through TooltipProc and pass on to it.
WNDPROC g_savedProc = nullptr;
bool g_inForce = false;
// Set while Place moves the window, because its SetWindowPos sends WM_WINDOWPOSCHANGED, which
// would otherwise call Place again.
bool g_placing = false;

struct TooltipState {
    TooltipState() : defaults(g_htmlDefaults), document(defaults)
    {
        defaults.backColor = GetSysColor(COLOR_INFOBK);
        defaults.textColor = GetSysColor(COLOR_INFOTEXT);
        defaults.marginLeft = 2;
        defaults.marginTop = 2;
        defaults.marginRight = 5;
        defaults.marginBottom = 5;
        document.SetMargins(2, 2, 5, 5);
    }
    // Must stay ahead of document, which is built from it; members are also destroyed in reverse
    // order, so the defaults outlast the document.
    HtmlDefaults defaults;
    HtmlDocument document;
};

TooltipState* StateOf(HWND window)
{
    return static_cast<TooltipState*>(GetPropA(window, kTooltipProperty));
}

LRESULT CallSaved(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // CallWindowProcA is needed because the saved value may be a handle the system made rather
    // than a plain function address.
    return g_savedProc ? CallWindowProcA(g_savedProc, window, message, wParam, lParam)
                       : DefWindowProcA(window, message, wParam, lParam);
}

void Place(HWND window, TooltipState& state)
{
    g_placing = true;
    {
        HtmlDC dc(nullptr, nullptr, false);
        HtmlDCMeasure measure(dc);
        // Text wraps at 300; the document is then cut to the size its content really takes.
        state.document.Layout(RECT{0, 0, 300, 5}, measure);
    }
    const int w = state.document.ContentWidth();
    const int h = state.document.ContentHeight();
    state.document.SetRect(RECT{0, 0, w, h});
    POINT p = {0, 0};
    GetCursorPos(&p);
    RECT r = {p.x + 4, p.y + 22, p.x + 4 + w, p.y + 22 + h};
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    GetWindowWorkArea(window, &work);
    // Keeps the right edge 4 pixels inside: with work.right 1000 and r.right 1030 the move is 34
    // and the edge lands on 996. Below, a tooltip without room under the pointer goes above it.
    if (r.right >= work.right) {
        const LONG move = r.right - (work.right - 4);
        r.left -= move;
        r.right -= move;
    }
    if (r.bottom >= work.bottom) {
        r.bottom = p.y;
        r.top = p.y - h;
    }
    // SWP_NOSENDCHANGING keeps this move from sending WM_WINDOWPOSCHANGING, which would load the
    // text again.
    SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOSENDCHANGING | SWP_NOACTIVATE | SWP_NOZORDER);
    g_placing = false;
}

LRESULT CALLBACK TooltipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: SetPropA(window, kTooltipProperty, new TooltipState); break;
    // The property is removed and the state freed together, so StateOf gives null for messages
    // after this one.
    case WM_DESTROY: delete static_cast<TooltipState*>(RemovePropA(window, kTooltipProperty)); break;
    case WM_PAINT: {
        TooltipState* state = StateOf(window);
        if (!state)
            break;
        PAINTSTRUCT paint;
        HDC hdc = BeginPaint(window, &paint);
        RECT update = paint.rcPaint;
        if (IsRectEmpty(&update))
            GetClientRect(window, &update);
        {
            HtmlDC dc(&update, hdc, false);
            HPALETTE old = SelectPalette(hdc, HalftonePalette(), TRUE);
            RealizePalette(hdc);
            state->document.Draw(dc);
            if (old)
                SelectPalette(hdc, old, TRUE);
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_WINDOWPOSCHANGING: {
        TooltipState* state = StateOf(window);
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        // Either flag sends the message on to the saved procedure; the text is loaded just for a
        // change of both size and position.
        if (!state || (pos->flags & (SWP_NOSIZE | SWP_NOMOVE)))
            break;
        const int length = GetWindowTextLengthA(window);
        if (length > 0) {
            std::vector<char> text(static_cast<size_t>(length) + 1, 0);
            GetWindowTextA(window, text.data(), length + 1);
            if (text[0]) {
                // The font has to be in the defaults before LoadString builds the document from
                // the text.
                SetFontFrom(state->defaults, reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
                state->document.LoadString(text.data());
            }
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        TooltipState* state = StateOf(window);
        if (state && !g_placing)
            Place(window, *state);
        return 0;
    }
    case TTM_UPDATE: InvalidateRect(window, nullptr, TRUE); break;
    default: break;
    }
    return CallSaved(window, message, wParam, lParam);
}

// A class procedure can be changed only through a window of that class, so both callers make a
// tooltip for this and destroy it again.
HWND MakeTooltip(HINSTANCE module)
{
    return CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, nullptr, nullptr, module, nullptr);
}

}  // namespace

int EnableHtmlTooltips(HINSTANCE module)
{
    if (g_inForce)
        return 1;
    HWND tooltip = MakeTooltip(module);
    if (!tooltip)
        return 0;
    // The call returns the previous procedure. Windows that already exist, this one included, keep
    // the procedure they were created with.
    g_savedProc =
        reinterpret_cast<WNDPROC>(SetClassLongPtrA(tooltip, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TooltipProc)));
    g_inForce = true;
    return DestroyWindow(tooltip) ? 1 : 0;
}

void RestoreTooltips()
{
    if (!g_inForce)
        return;
    // Made while the class is still replaced, this tooltip runs through TooltipProc and gets a
    // state of its own, which WM_DESTROY frees.
    HWND tooltip = MakeTooltip(nullptr);
    if (tooltip) {
        SetClassLongPtrA(tooltip, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_savedProc));
        DestroyWindow(tooltip);
    }
    g_inForce = false;
}
