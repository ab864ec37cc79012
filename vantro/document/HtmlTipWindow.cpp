/*
 * Shows a piece of HTML in a popup near a screen point. The constructor lays the text out first
 * and creates the window at the size that gave, and the window's extra data then leads WindowProc
 * back to the object. Once the window exists it governs the object's life: WM_NCDESTROY deletes
 * it, and DestroyTip gets there by destroying the window. TheSectionState() records the current
 * tip and the pressed section, and both must be kept in step with what is destroyed here.
 */
#include "vantro/document/HtmlTipWindow.h"

#include "vantro/document/HtmlDCMeasure.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/paint/HtmlDC.h"

namespace {

// The window data once the tip object is gone.
constexpr LONG_PTR kTipGone = 1;

// Null both before WM_NCCREATE has stored the object and after WM_NCDESTROY has marked it gone;
// such messages get the default handling.
HtmlTipWindow* TipOf(HWND window)
{
    const LONG_PTR data = GetWindowLongPtrA(window, 0);
    return data == 0 || data == kTipGone ? nullptr : reinterpret_cast<HtmlTipWindow*>(data);
}

}  // namespace

HtmlTipWindow::HtmlTipWindow(HtmlSection* owner, const char* text, POINT p)
    : HtmlBoxContainer(HtmlSectionKind::TipWindow), defaults_(g_htmlDefaults), text_(text)
{
    defaults_.charset = owner ? owner->charset : 1;
    document_ = new HtmlDocument(defaults_);
    Add(document_);
    HWND ownerWindow = owner ? owner->GetWindow() : nullptr;

    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        if (HFONT font = CreateFontIndirectA(&metrics.lfStatusFont)) {
            SetFontFrom(defaults_, font);
            DeleteObject(font);
        }
    }
    // The whole primary screen is the starting value for the work area.
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    GetPointWorkArea(p.x, p.y, &work);
    document_->zoom = 2;
    defaults_.backColor = GetSysColor(COLOR_INFOBK);
    defaults_.textColor = GetSysColor(COLOR_INFOTEXT);
    document_->LoadString(text);
    document_->SetMargins(2, 2, 2, 5);

    int width = 0;
    int height = 0;
    {
        // Measured without a window: text wraps at 400, and the window then takes the content's
        // size, which may be narrower.
        HtmlDC dc(nullptr, nullptr, false);
        HtmlDCMeasure measure(dc);
        document_->Layout(RECT{0, 0, 400, 30}, measure);
        width = document_->ContentWidth();
        height = document_->ContentHeight();
    }
    // For a pointer at (100, 200) and content of 150 by 40 this gives left 104, top 222, right 257
    // and bottom 262.
    RECT r = {p.x + 4, p.y + 22, 0, 0};
    r.right = r.left + width + 3;
    r.bottom = r.top + height;
    if (r.right > work.right) {
        // The tip's right edge ends 4 pixels beyond the work area.
        const LONG move = r.right - (work.right + 4);
        r.left -= move;
        r.right -= move;
    }
    // Without room below, the tip goes above the pointer: p.y 690 and height 40 give 650 to 690.
    if (r.bottom > work.bottom) {
        r.bottom = p.y;
        r.top = p.y - height;
    }
    HINSTANCE module =
        ownerWindow ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(ownerWindow, GWLP_HINSTANCE)) : nullptr;
    // WindowProc gets this object through WM_NCCREATE and may run before the call returns, while
    // window_ is still null, so the document has to be ready by now.
    window_ = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kTipWindowClass, "", WS_POPUP | WS_BORDER, r.left,
                              r.top, r.right - r.left, r.bottom - r.top, ownerWindow, nullptr, module, this);
    if (!window_)
        return;
    TheSectionState().tipShownTick = GetTickCount();
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

HtmlTipWindow::~HtmlTipWindow()
{
    HtmlSectionState& state = TheSectionState();
    // DestroyTip has already cleared the state when it starts the deletion. The test covers a
    // window destroyed in another way, such as with its owner, and leaves a different tip's entry
    // alone.
    if (state.tipWindow == this) {
        state.tipWindow = nullptr;
        state.tipOwner = nullptr;
    }
    // The document reads this object's defaults while it goes.
    Clear(true);
}

void HtmlTipWindow::SetRect(const RECT& r)
{
    rect = r;
    HtmlDC dc(nullptr, nullptr, false);
    HtmlDCMeasure measure(dc);
    document_->Layout(r, measure);
}

void HtmlTipWindow::Draw(HtmlDC& dc)
{
    for (int i = 0; i < Count(); ++i)
        Child(i)->Draw(dc);
}

// InvalidateRect with a null window would redraw every window on the screen, and window_ is null
// before creation and after WM_NCDESTROY.
void HtmlTipWindow::Invalidate(const RECT* r)
{
    if (window_)
        InvalidateRect(window_, r, FALSE);
}

LRESULT CALLBACK HtmlTipWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        if (GetWindowLongPtrA(window, 0) == 0) {
            auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
            SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        // A result of FALSE would make the system abandon the window's creation.
        return TRUE;
    }
    HtmlTipWindow* tip = TipOf(window);
    if (!tip)
        return DefWindowProcA(window, message, wParam, lParam);
    HtmlSectionState& state = TheSectionState();
    switch (message) {
    case WM_NCDESTROY:
        // The mark is set before the delete so that a message arriving later cannot reach the
        // freed object, and window_ is cleared so that the destructor finds no window to use.
        SetWindowLongPtrA(window, 0, kTipGone);
        tip->window_ = nullptr;
        delete tip;
        return 0;
    case WM_SIZE:
        tip->SetRect(RECT{0, 0, static_cast<LONG>(LOWORD(lParam)), static_cast<LONG>(HIWORD(lParam))});
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC hdc = BeginPaint(window, &paint);
        RECT update = paint.rcPaint;
        if (IsRectEmpty(&update))
            GetClientRect(window, &update);
        {
            // The inner block ends the HtmlDC before EndPaint gives up the hdc it draws on.
            HtmlDC dc(&update, hdc, false);
            HPALETTE old = SelectPalette(hdc, HalftonePalette(), TRUE);
            RealizePalette(hdc);
            tip->Draw(dc);
            if (old)
                SelectPalette(hdc, old, TRUE);
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(window, &p);
            if (tip->SetCursorAt(p))
                return 0;
        }
        break;
    case WM_LBUTTONDOWN: {
        // The casts to short keep the sign of coordinates: a low word of 0xFFFE is -2.
        const POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // This may delete the tip through WM_NCDESTROY, so the pointer is compared with the
        // window's data before it is used again.
        DestroyTip();
        if (state.pressed) {
            state.pressed->CancelPress();
            state.pressed = nullptr;
        }
        // A click closes the tip unless Ctrl keeps it open.
        if (!IsWindow(window) || TipOf(window) != tip)
            return 0;
        if (HtmlSection* section = tip->ChildAt(p)) {
            state.pressed = section;
            section->OnButtonDown(p);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        const POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (HtmlSection* pressed = state.pressed) {
            // A click needs the release over the section that was pressed. OnClick may change
            // state.pressed, which is why it is read again below.
            if (tip->ChildAt(p) == pressed)
                pressed->OnClick(p);
            if (state.pressed) {
                state.pressed->CancelPress();
                state.pressed = nullptr;
            }
        }
        return 0;
    }
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterTipWindowClass(HINSTANCE module)
{
    WNDCLASSA existing;
    if (GetClassInfoA(module, kTipWindowClass, &existing))
        return true;
    WNDCLASSA wc = {};
    wc.style = CS_BYTEALIGNCLIENT;
    wc.lpfnWndProc = HtmlTipWindow::WindowProc;
    // Room for the object pointer at offset 0. The system clears these bytes, and TipOf takes 0 as
    // no object.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = module;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(9));
    wc.lpszClassName = kTipWindowClass;
    return RegisterClassA(&wc) != 0;
}

// The system's half of the tips.
HtmlTipWindow* HtmlSection::CreateTip(const char* text, POINT screen)
{
    // On success the window owns the object, so it must go through DestroyWindow and not a plain
    // delete. Recording it in the section state is left to the caller.
    auto* tip = new HtmlTipWindow(this, text, screen);
    if (!tip->Window()) {
        delete tip;
        return nullptr;
    }
    return tip;
}

void DestroyTip()
{
    HtmlSectionState& state = TheSectionState();
    if (!state.tipWindow || HtmlCtrlDown())
        return;
    HtmlTipWindow* tip = state.tipWindow;
    // Cleared before the window goes, so code run by its last messages finds no current tip.
    state.tipWindow = nullptr;
    state.tipOwner = nullptr;
    // The window's last message deletes the object.
    if (HWND window = tip->Window())
        DestroyWindow(window);
    else
        delete tip;
}

long HtmlMessageTime()
{
    return GetMessageTime();
}

bool HtmlCtrlDown()
{
    // The high bit tells that the key is down; the low bit is the toggle state and is masked off.
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

POINT HtmlCursorPosition()
{
    POINT p = {0, 0};
    GetCursorPos(&p);
    return p;
}
