/*
 * Implements an HTML control as a Win32 window class, with one HtmlWindow object per window that
 * lays out, paints, scrolls and feeds input to its document. WindowProc creates the object at
 * WM_NCCREATE, keeps its pointer in the window's extra bytes, hands messages to Handle and deletes
 * the object at WM_NCDESTROY. New content is followed by Layout, which settles the scroll bars,
 * and by an invalidation that leads to Paint. An activated link goes through Navigate to a
 * callback, the parent window or an external opener. The hovered and pressed sections and the tip
 * sit in state not kept per window, so Detach must clear this control's entries.
 */
#include "vantro/document/HtmlWindow.h"

#include <algorithm>
#include <vector>

#include "vantro/document/HtmlDCMeasure.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlFormSubmit.h"
#include "vantro/document/HtmlLink.h"
#include "vantro/paint/HtmlDC.h"
#include "vantro/document/HtmlChildWindows.h"
#include "vantro/document/HtmlFormControls.h"
#include "vantro/document/HtmlTipWindow.h"

namespace {

// The window data once the object is gone.
constexpr LONG_PTR kWindowGone = 1;

// Tells Load how to read its pointer: as HTML text, as a resource name within a module, or as a
// file path.
enum LoadKind : UINT { kLoadText, kLoadResource, kLoadFile };

// The control's document: its links and background go through the window.
class HtmlWindowDocument : public HtmlDocument {
public:
    // Both references lead into the owning HtmlWindow, so the document must not outlive it.
    HtmlWindowDocument(HtmlWindow& window, HtmlDefaults& defaults) : HtmlDocument(defaults), window_(window) {}
    bool GetBackgroundBrush(HDC dc, HBRUSH* brush) override { return window_.ParentBrush(dc, brush); }
    void Navigate(HtmlLink* link) override { window_.Navigate(link); }

private:
    HtmlWindow& window_;
};

// The memory DC and bitmap the controls paint through, kept from paint to paint (making them
// costs more than drawing a bubble) and grown to the largest paint up to kKeptPixels. A larger
// paint, or one started inside another (from a callback), makes its own.
struct PaintBuffer {
    // Limits the area, not the sides: 1024 by 64 is 65536 pixels and fits, while 257 by 256 is
    // 65792 and does not.
    static constexpr long long kKeptPixels = 256 * 256;

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    // Size of the bitmap held, which can exceed the paint being served; both are 0 while nothing
    // is held.
    int width = 0, height = 0;
    // Set from Take to Give. A paint started inside another sees it and gets null, so it cannot
    // overwrite the pixels of the outer one.
    bool busy = false;

    // The DC with a bitmap compatible with window of at least w by h, its first w by h pixels black
    // as a new bitmap's; null when it cannot serve this paint.
    HDC Take(HDC window, int w, int h)
    {
        // The product is computed in long long so that large sides cannot overflow int before the
        // comparison.
        if (busy || w <= 0 || h <= 0 || static_cast<long long>(w) * h > kKeptPixels)
            return nullptr;
        if (!dc || w > width || h > height) {
            // Growing keeps the larger of each side, so alternating wide and tall paints do not
            // reallocate each time. With 300 by 100 held, a request for 100 by 200 makes 300 by
            // 200. A request for 100 by 400 would make 300 by 400, or 120000 pixels, which is over
            // the limit, so the bitmap becomes exactly 100 by 400.
            int newWidth = std::max(w, width), newHeight = std::max(h, height);
            if (static_cast<long long>(newWidth) * newHeight > kKeptPixels) {
                newWidth = w;
                newHeight = h;
            }
            Release();
            dc = CreateCompatibleDC(window);
            // The bitmap is made from the window's DC because a new memory DC holds a monochrome
            // bitmap, and one compatible with that would be monochrome too.
            bitmap = dc ? CreateCompatibleBitmap(window, newWidth, newHeight) : nullptr;
            // Dropping the DC as well leaves the buffer empty, so the next Take starts from
            // nothing instead of using a DC without a bitmap.
            if (!bitmap) {
                Release();
                return nullptr;
            }
            width = newWidth;
            height = newHeight;
            oldBitmap = SelectObject(dc, bitmap);
        }
        // A reused bitmap still holds the previous paint, so the part about to be used is cleared.
        // This counts on the DC's origin being back at (0, 0), which PaintThrough sees to.
        PatBlt(dc, 0, 0, w, h, BLACKNESS);
        busy = true;
        return dc;
    }
    // Must follow each successful Take, or later paints are refused the buffer. The DC and bitmap
    // stay for the next paint.
    void Give() { busy = false; }
    // Puts the old bitmap back first, since GDI does not delete a bitmap that is still selected
    // into a DC. With nothing held it changes nothing.
    void Release()
    {
        if (dc && oldBitmap)
            SelectObject(dc, oldBitmap);
        if (bitmap)
            DeleteObject(bitmap);
        if (dc)
            DeleteDC(dc);
        dc = nullptr;
        bitmap = nullptr;
        oldBitmap = nullptr;
        width = height = 0;
    }
};

// One buffer serves all the controls. PaintBuffer has no destructor, so its GDI objects stay until
// ReleaseHtmlPaintBuffer is called.
PaintBuffer& ThePaintBuffer()
{
    static PaintBuffer buffer;
    return buffer;
}

// Draws the window's update area into memory, then onto the window in one copy.
void PaintThrough(HtmlWindow& window, HDC memory, HDC hdc, const RECT& update)
{
    const int w = update.right - update.left;
    const int h = update.bottom - update.top;
    POINT oldOrigin;
    // Lets the sections draw in client coordinates on a bitmap only as large as the update area:
    // with an update starting at (40, 30), the point (40, 30) lands on pixel (0, 0).
    SetWindowOrgEx(memory, update.left, update.top, &oldOrigin);
    {
        HtmlDC dc(&update, memory, false);
        HPALETTE old = SelectPalette(memory, HalftonePalette(), TRUE);
        RealizePalette(memory);
        window.Draw(dc);
        if (old)
            SelectPalette(memory, old, TRUE);
    }
    // The origin has to be restored before the copy, which reads from (0, 0) of the bitmap, and
    // before a kept DC is taken again.
    SetWindowOrgEx(memory, oldOrigin.x, oldOrigin.y, nullptr);
    BitBlt(hdc, update.left, update.top, w, h, memory, 0, 0, SRCCOPY);
}

// Null before WM_NCCREATE has stored an object and after WM_NCDESTROY has stored kWindowGone;
// WindowProc then leaves the message to default handling.
HtmlWindow* WindowOf(HWND window)
{
    const LONG_PTR data = GetWindowLongPtrA(window, 0);
    return data == 0 || data == kWindowGone ? nullptr : reinterpret_cast<HtmlWindow*>(data);
}

// Each half is cast to short because coordinates are signed: a low word of 0xFFFF is x = -1, not
// 65535.
POINT PointOf(LPARAM lParam)
{
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// Copies at most size - 1 bytes and a NUL; the count copied.
LRESULT CopyText(const HtmlString& text, WPARAM size, LPARAM buffer)
{
    if (size == 0 || !buffer)
        return 0;
    // The size includes room for the NUL, as with WM_GETTEXT: a 10-byte text and a size of 5 copy
    // 4 bytes and return 4.
    const size_t n = std::min<size_t>(text.Length(), size - 1);
    char* out = reinterpret_cast<char*>(buffer);
    std::copy(text.Text(), text.Text() + n, out);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

// Converts from the ANSI code page in two calls, the first only to measure. The length of -1 makes
// n count the NUL, so the result is terminated; if the conversion fails the result is a lone NUL,
// and data() is still a valid string.
std::vector<WCHAR> Wide(const char* text)
{
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::vector<WCHAR> out(n > 0 ? static_cast<size_t>(n) : 1, 0);
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
    return out;
}

}  // namespace

// followTabStop says whether the window was created with WS_TABSTOP. Only then does AfterLoad add
// or remove that style to suit the content.
HtmlWindow::HtmlWindow(HWND window, bool followTabStop)
    : HtmlBoxContainer(HtmlSectionKind::Window), defaults_(g_htmlDefaults), hwnd_(window), followTabStop_(followTabStop)
{
    document_ = new HtmlWindowDocument(*this, defaults_);
    Add(document_);
}

HtmlWindow::~HtmlWindow()
{
    Detach();
    // The document reads this object's defaults while it goes.
    Clear(true);
}

// Cuts the object's ties to its window and to the shared state while hwnd_ is still valid. It runs
// at WM_DESTROY, at WM_NCDESTROY and from the destructor; after the first run hwnd_ is null, so no
// timer is killed again and methods that test hwnd_ return early.
void HtmlWindow::Detach()
{
    HtmlSectionState& state = TheSectionState();
    if (state.tipOwner && state.tipWindow)
        DestroyTip();
    if (hwnd_ && hoverTimer_ != -1)
        KillTimer(hwnd_, static_cast<UINT_PTR>(hoverTimer_));
    hoverTimer_ = -1;
    // A section belongs to this control if its GetWindow is hwnd_, so another control's hover or
    // press is left alone. The test needs hwnd_, which is why it is cleared only at the end.
    if (state.hovered && (state.hovered == this || state.hovered->GetWindow() == hwnd_))
        state.hovered = nullptr;
    if (state.pressed && (state.pressed == this || state.pressed->GetWindow() == hwnd_))
        state.pressed = nullptr;
    if (hwnd_)
        for (const auto& timer : timers_)
            KillTimer(hwnd_, static_cast<UINT_PTR>(timer.first));
    timers_.clear();
    hwnd_ = nullptr;
}

void HtmlWindow::SetRect(const RECT& r)
{
    rect = r;
    Layout();
}

// Fits the document to the client area and decides which scroll bars to show. The two depend on
// each other, since a bar takes space from the document and the narrower document may grow taller.
void HtmlWindow::Layout()
{
    if (!hwnd_)
        return;
    // ShowScrollBar changes the client size and so sends WM_SIZE into Handle during this call; the
    // flag keeps that from starting a nested layout.
    inLayout_ = true;
    RECT r;
    GetClientRect(hwnd_, &r);
    const LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE);
    // Works from the client area as it would be without bars: 283 pixels beside a 17-pixel bar
    // count as 300. Otherwise a bar once shown could keep itself in place.
    if (style & WS_VSCROLL)
        r.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        r.bottom += GetSystemMetrics(SM_CXHSCROLL);
    // Read before the ranges and bars change, so that a layout after a resize keeps the bars'
    // positions.
    const int oldX = GetScrollPos(hwnd_, SB_HORZ);
    const int oldY = GetScrollPos(hwnd_, SB_VERT);
    HtmlDC dc(nullptr, nullptr, false);
    HtmlDCMeasure measure(dc);
    document_->Layout(r, measure);
    int w = document_->ContentWidth();
    int h = document_->ContentHeight();
    // With automatic bars off, the single layout above stands and the bars and their ranges are
    // left as they are.
    if (autoScrollBars_) {
        hBarShown_ = vBarShown_ = false;
        // Each bar can be switched on only once per call, so the loop ends after at most two more
        // layouts. Take a 300 by 200 area, 17-pixel bars and content of 290 by 500: the vertical
        // bar leaves a width of 283, and if the content still needs 290 the horizontal bar follows
        // and leaves a height of 183.
        for (bool changed = true; changed;) {
            changed = false;
            if (h > r.bottom - r.top && !vBarShown_) {
                vBarShown_ = true;
                r.right -= GetSystemMetrics(SM_CXVSCROLL);
                changed = true;
            }
            if (w > r.right - r.left && !hBarShown_) {
                hBarShown_ = true;
                r.bottom -= GetSystemMetrics(SM_CXHSCROLL);
                changed = true;
            }
            if (changed) {
                document_->Layout(r, measure);
                w = document_->ContentWidth();
                h = document_->ContentHeight();
            }
        }
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        if (r.right - r.left < w) {
            info.nMin = 0;
            info.nMax = w;
            info.nPage = static_cast<UINT>(r.right - r.left);
            info.nPos = std::min(w, oldX);
            SetScrollInfo(hwnd_, SB_HORZ, &info, FALSE);
        }
        // SetScrollInfo also limits the position to nMax - nPage + 1, so a bar position beyond the
        // end of shortened content is pulled back.
        if (r.bottom - r.top < h) {
            info.nMin = 0;
            info.nMax = h;
            info.nPage = static_cast<UINT>(r.bottom - r.top);
            info.nPos = std::min(h, oldY);
            SetScrollInfo(hwnd_, SB_VERT, &info, FALSE);
        }
        ShowScrollBar(hwnd_, SB_HORZ, hBarShown_);
        ShowScrollBar(hwnd_, SB_VERT, vBarShown_);
        // Showing a bar shrank the client area: the document takes what is left.
        RECT client;
        GetClientRect(hwnd_, &client);
        if (!EqualRect(&client, &r))
            document_->Layout(client, measure);
    }
    inLayout_ = false;
}

// Serves both Paint and WM_PRINTCLIENT, so dc may belong to a memory bitmap or to another window's
// drawing, not just the screen.
void HtmlWindow::Draw(HtmlDC& dc)
{
    for (int i = 0; i < Count(); ++i)
        Child(i)->Draw(dc);
}

void HtmlWindow::Invalidate(const RECT* r)
{
    if (hwnd_)
        InvalidateRect(hwnd_, r, TRUE);
}

// UpdateWindow sends WM_PAINT before it returns, so Paint runs inside this call and the result is
// on screen afterwards.
void HtmlWindow::Update()
{
    if (!hwnd_)
        return;
    InvalidateRect(hwnd_, &rect, TRUE);
    UpdateWindow(hwnd_);
}

// GetActiveWindow is null while no window of this thread's queue is active, so tips stay hidden
// behind another application unless HTMLOPT_TIPSWHENINACTIVE is set.
bool HtmlWindow::CanShowTip()
{
    return tipsWhenInactive_ || GetActiveWindow() != nullptr;
}

// Ids count upwards and are not reused, so a late WM_TIMER for a stopped timer cannot reach
// another section. The target is called through the stored pointer, so a section must stop its
// timers before it is destroyed. Returns -1 when there is no window.
int HtmlWindow::StartTimer(HtmlSection* target, int ms)
{
    if (!hwnd_)
        return -1;
    const int id = nextTimerId_++;
    SetTimer(hwnd_, static_cast<UINT_PTR>(id), static_cast<UINT>(ms), nullptr);
    timers_[id] = target;
    return id;
}

void HtmlWindow::StopTimer(int id)
{
    if (hwnd_)
        KillTimer(hwnd_, static_cast<UINT_PTR>(id));
    timers_.erase(id);
}

// Brings both scroll bars into line with the document's own scroll position, limited to the top of
// each range. The result tells whether the change was dealt with here: false for a bar value other
// than 1 or without a window.
bool HtmlWindow::ExtentChanged(HtmlSection*, int bar)
{
    if (bar != 1 || !hwnd_)
        return false;
    int lo = 0;
    int hi = 0;
    GetScrollRange(hwnd_, SB_VERT, &lo, &hi);
    SetScrollPos(hwnd_, SB_VERT, std::min(document_->ScrollY(), hi), TRUE);
    GetScrollRange(hwnd_, SB_HORZ, &lo, &hi);
    SetScrollPos(hwnd_, SB_HORZ, std::min(document_->ScrollX(), hi), TRUE);
    RefreshCursor();
    return true;
}

// Moves one line per call whatever the size of delta, so 240 goes no further than 120. The
// vertical bar has precedence. SB_LINEUP and SB_LINEDOWN have the same values as SB_LINELEFT and
// SB_LINERIGHT, so they suit ScrollHorizontal too.
void HtmlWindow::OnMouseWheel(int delta)
{
    if (vBarShown_)
        ScrollVertical(delta > 0 ? SB_LINEUP : SB_LINEDOWN);
    else if (hBarShown_)
        ScrollHorizontal(delta > 0 ? SB_LINEUP : SB_LINEDOWN);
}

// Scrolling can bring another item under a pointer that has not moved. Sending WM_SETCURSOR makes
// Handle choose the cursor again; this is skipped when another window, such as a child control, is
// under the pointer.
void HtmlWindow::RefreshCursor()
{
    if (!hwnd_)
        return;
    POINT p;
    GetCursorPos(&p);
    if (WindowFromPoint(p) != hwnd_)
        return;
    SendMessageA(hwnd_, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

// Ends hover, press and tip. Each pointer is cleared before its section is called, so code that
// re-enters from OnMouseLeave or CancelPress does not find it still set. Callers pass true when
// the content or its position is about to change, and false for interruptions such as a loss of
// focus.
void HtmlWindow::ReleasePointer(bool leaveHovered)
{
    HtmlSectionState& state = TheSectionState();
    if (leaveHovered && state.hovered) {
        HtmlSection* hovered = state.hovered;
        state.hovered = nullptr;
        hovered->OnMouseLeave();
    }
    if (state.pressed) {
        HtmlSection* pressed = state.pressed;
        state.pressed = nullptr;
        pressed->CancelPress();
    }
    DestroyTip();
}

bool HtmlWindow::Load(UINT how, const void* what, HMODULE module)
{
    defaults_.backColor = GetSysColor(COLOR_BTNFACE);
    bool loaded = true;
    // Null text loads an empty document, whereas a null resource name or path is a failure. On
    // failure AfterLoad is skipped, so the scroll position and layout are not reset.
    switch (how) {
    case kLoadText: document_->LoadString(what ? static_cast<const char*>(what) : ""); break;
    case kLoadResource: loaded = what && document_->LoadResource(module, static_cast<const char*>(what)); break;
    default: loaded = what && document_->LoadFile(static_cast<const char*>(what)); break;
    }
    if (loaded)
        AfterLoad();
    return loaded;
}

void HtmlWindow::AfterLoad()
{
    if (!hwnd_)
        return;
    // The positions are reset before Layout, which reads them back from the bars and would
    // otherwise carry the old document's offset over to the new one.
    SetScrollPos(hwnd_, SB_HORZ, 0, FALSE);
    SetScrollPos(hwnd_, SB_VERT, 0, FALSE);
    document_->ScrollToX(0);
    document_->ScrollToY(0);
    Layout();
    InvalidateRect(hwnd_, nullptr, TRUE);
    // A document with nothing to focus takes the control out of the dialog's Tab order, and a
    // later one with focusable items puts it back.
    if (followTabStop_) {
        LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE);
        style = document_->HasFocusItems() ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
        SetWindowLongPtrA(hwnd_, GWL_STYLE, style);
    }
}

// Does not limit y; callers pass a value from 0 to the content height less the client height.
void HtmlWindow::SetScrollY(int y)
{
    SetScrollPos(hwnd_, SB_VERT, y, TRUE);
    document_->ScrollToY(y);
    InvalidateRect(hwnd_, nullptr, TRUE);
    RefreshCursor();
}

// Here m is the offset at which the content's end meets the bottom of the client area: 500 of
// content in a page of 200 gives 300. From 290, a page down goes to min(300, 490) = 300 and a page
// up to 290 - 199 = 91. For content shorter than the page m is negative, so the line and page down
// cases leave the position at 0.
void HtmlWindow::ScrollVertical(int code)
{
    RECT client;
    GetClientRect(hwnd_, &client);
    const int page = client.bottom - client.top;
    const int p = document_->ScrollY();
    const int m = document_->ContentHeight() - page;
    const int line = std::max(1, document_->LineHeight());
    int to = p;
    switch (code) {
    case SB_LINEUP: to = p < 1 ? p : p - line; break;
    case SB_LINEDOWN: to = p >= m ? p : p + line; break;
    case SB_PAGEUP: to = p < 1 ? p : std::max(0, p - (page - 1)); break;
    case SB_PAGEDOWN: to = p >= m ? p : std::min(m, p + page); break;
    case SB_THUMBTRACK: {
        // The thumb position is asked for because the one packed into the scroll message has only
        // 16 bits, too few for a long document.
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(hwnd_, SB_VERT, &info);
        to = info.nTrackPos;
        break;
    }
    case SB_TOP: to = 0; break;
    case SB_BOTTOM: to = m; break;
    // SB_THUMBPOSITION and SB_ENDSCROLL end here, as SB_THUMBTRACK has already moved the document
    // during the drag.
    default: return;
    }
    if (to == p)
        return;
    SetScrollPos(hwnd_, SB_VERT, to, TRUE);
    document_->ScrollToY(to);
    InvalidateRect(hwnd_, &rect, TRUE);
}

// Follows the same rules as ScrollVertical, with widths for heights. A line step is still the
// document's line height.
void HtmlWindow::ScrollHorizontal(int code)
{
    RECT client;
    GetClientRect(hwnd_, &client);
    const int page = client.right - client.left;
    const int p = document_->ScrollX();
    const int m = document_->ContentWidth() - page;
    const int line = std::max(1, document_->LineHeight());
    int to = p;
    switch (code) {
    case SB_LINELEFT: to = p < 1 ? p : p - line; break;
    case SB_LINERIGHT: to = p >= m ? p : p + line; break;
    case SB_PAGELEFT: to = p < 1 ? p : std::max(0, p - (page - 1)); break;
    case SB_PAGERIGHT: to = p >= m ? p : std::min(m, p + page); break;
    case SB_THUMBTRACK: {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(hwnd_, SB_HORZ, &info);
        to = info.nTrackPos;
        break;
    }
    case SB_LEFT: to = 0; break;
    case SB_RIGHT: to = m; break;
    default: return;
    }
    if (to == p)
        return;
    SetScrollPos(hwnd_, SB_HORZ, to, TRUE);
    document_->ScrollToX(to);
    InvalidateRect(hwnd_, &rect, TRUE);
}

void HtmlWindow::Paint()
{
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(hwnd_, &paint);
    RECT update = paint.rcPaint;
    // WM_PAINT can arrive with nothing invalid, and then the whole client area is drawn.
    if (IsRectEmpty(&update))
        GetClientRect(hwnd_, &update);
    // A transparent control draws straight onto the window, because the parent's background is
    // already there. Copying a bitmap that starts out black would cover it.
    if (transparent) {
        HtmlDC dc(&update, hdc, false);
        HPALETTE old = SelectPalette(hdc, HalftonePalette(), TRUE);
        RealizePalette(hdc);
        Draw(dc);
        if (old)
            SelectPalette(hdc, old, TRUE);
    } else {
        const int w = update.right - update.left;
        const int h = update.bottom - update.top;
        PaintBuffer& buffer = ThePaintBuffer();
        // Take refuses paints that are too large or nested in another, and the branch below then
        // makes a bitmap for this paint alone. Give has to wait until PaintThrough has copied the
        // pixels out.
        if (HDC kept = buffer.Take(hdc, w, h)) {
            PaintThrough(*this, kept, hdc, update);
            buffer.Give();
        } else {
            HDC memory = CreateCompatibleDC(hdc);
            HBITMAP bitmap = memory ? CreateCompatibleBitmap(hdc, w, h) : nullptr;
            if (bitmap) {
                HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
                PaintThrough(*this, memory, hdc, update);
                SelectObject(memory, oldBitmap);
                DeleteObject(bitmap);
            }
            if (memory)
                DeleteDC(memory);
        }
    }
    EndPaint(hwnd_, &paint);
}

// Must be called outside a paint, since it would delete the DC that a paint has taken. The next
// paint that can use the buffer makes a new one.
void ReleaseHtmlPaintBuffer()
{
    ThePaintBuffer().Release();
}

// Leaves *brush untouched and returns false when HTMLOPT_PARENTCOLORS is off, when there is no
// parent or when the parent answers 0.
bool HtmlWindow::ParentBrush(HDC dc, HBRUSH* brush)
{
    HWND parentWindow = hwnd_ ? GetParent(hwnd_) : nullptr;
    if (!parentColors_ || !parentWindow)
        return false;
    // Asks the way a static control does, so the parent can also set colours in dc. The brush
    // remains the parent's and must not be deleted here.
    HBRUSH answer = reinterpret_cast<HBRUSH>(
        SendMessageA(parentWindow, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd_)));
    if (!answer)
        return false;
    *brush = answer;
    return true;
}

// Tries the routes in order: without a parent the link opens externally, a global callback may
// supply the new content itself, and otherwise the parent is notified.
void HtmlWindow::Navigate(HtmlLink* link)
{
    HWND window = hwnd_;
    if (!window || !link)
        return;
    HWND parentWindow = GetParent(window);
    if (!parentWindow) {
        OpenLinkExternally(link->href.Text(), SW_SHOW);
        return;
    }
    if (defaults_.globalCallback) {
        // A returned block belongs to this code, which frees it whether or not it could be locked.
        // A null return means the callback declined, and the link goes on to NotifyLink.
        if (HGLOBAL block = defaults_.globalCallback(link->href.Text(), defaults_.userValue)) {
            const SIZE_T size = GlobalSize(block);
            const char* bytes = static_cast<const char*>(GlobalLock(block));
            if (bytes) {
                // The size is capped before it is narrowed to 32 bits. The link may go with the
                // old content, so it is not used after this call.
                document_->LoadText(bytes, static_cast<uint32_t>(std::min<SIZE_T>(size, 0x7FFFFFFF)), nullptr);
                GlobalUnlock(block);
                AfterLoad();
            }
            GlobalFree(block);
            return;
        }
    }
    NotifyLink(link);
}

// Needs a parent window, which Navigate has checked.
void HtmlWindow::NotifyLink(HtmlLink* link)
{
    HWND window = hwnd_;
    HWND parentWindow = GetParent(window);
    // The texts stay with the link even if the parent reloads the control during the call.
    const HtmlString href = link->href;
    const HtmlString title = link->hasTitle ? link->title : HtmlString("");
    // The parent chooses the string type: NFR_ANSI gets char pointers, and any other answer gets
    // wide copies.
    const bool ansi =
        SendMessageA(parentWindow, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(window), NF_QUERY) == NFR_ANSI;
    // These vectors live to the end of the function because notify points into them while the
    // parent handles the message.
    const std::vector<WCHAR> wideHref = ansi ? std::vector<WCHAR>() : Wide(href.Text());
    const std::vector<WCHAR> wideTitle = ansi ? std::vector<WCHAR>() : Wide(title.Text());
    HtmlLinkNotify notify = {};
    notify.header.hwndFrom = window;
    notify.header.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrA(window, GWLP_ID));
    notify.header.code = HTMLN_LINK;
    notify.href = ansi ? static_cast<const void*>(href.Text()) : wideHref.data();
    notify.title = ansi ? static_cast<const void*>(title.Text()) : wideTitle.data();
    // Starts at 1, so a parent that ignores the notification gets the link opened externally. A
    // parent that deals with the link itself writes 0.
    notify.openExternally = 1;
    SendMessageA(parentWindow, WM_NOTIFY, notify.header.idFrom, reinterpret_cast<LPARAM>(&notify));
    if (notify.openExternally)
        OpenLinkExternally(href.Text(), SW_SHOW);
}

// The id decides whether value is a flag, a number, a pointer to four ints or a function pointer.
// A result of 0 does not prove refusal: HTMLOPT_AUTOSCROLLBARS, HTMLOPT_TIPSWHENINACTIVE and the
// callback options store the value and still return 0.
LRESULT HtmlWindow::SetOption(int id, LPARAM value)
{
    switch (id) {
    // Kept in the shared section state, so it does not apply to this control alone.
    case HTMLOPT_TIPS: TheSectionState().showLinkTitles = value != 0; return 1;
    case HTMLOPT_ZOOM:
        if (value < 0 || value > 4)
            return 0;
        if (value != document_->zoom) {
            document_->SetZoom(static_cast<int>(value));
            Layout();
            InvalidateRect(hwnd_, nullptr, TRUE);
        }
        return 1;
    case HTMLOPT_MARGINS: {
        const int* m = reinterpret_cast<const int*>(value);
        if (!m || IsBadReadPtr(m, 4 * sizeof(int)))
            return 0;
        document_->SetMargins(m[0], m[1], m[2], m[3]);
        Layout();
        return 1;
    }
    case HTMLOPT_PARENTCOLORS: parentColors_ = value != 0; return 1;
    case HTMLOPT_AUTOSCROLLBARS: autoScrollBars_ = value != 0; return 0;
    case HTMLOPT_IMAGECALLBACK: document_->SetImageCallback(reinterpret_cast<HtmlImageCallback>(value)); return 0;
    case HTMLOPT_BITMAPCALLBACK: document_->SetBitmapCallback(reinterpret_cast<HtmlBitmapCallback>(value)); return 0;
    case HTMLOPT_GLOBALCALLBACK: document_->SetGlobalCallback(reinterpret_cast<HtmlGlobalCallback>(value)); return 0;
    case HTMLOPT_SUBMITCALLBACK: document_->SetSubmitCallback(reinterpret_cast<HtmlSubmitCallback>(value)); return 0;
    case HTMLOPT_TIPSWHENINACTIVE: tipsWhenInactive_ = value != 0; return 0;
    default: return 0;
    }
}

// HTMLOPT_AUTOSCROLLBARS and the callbacks can be set but not read back. A 0 can therefore mean
// off, zoom level 0 or an id that is not answered.
LRESULT HtmlWindow::GetOption(int id, LPARAM value)
{
    switch (id) {
    case HTMLOPT_TIPS: return TheSectionState().showLinkTitles ? 1 : 0;
    case HTMLOPT_ZOOM: return document_->zoom;
    case HTMLOPT_MARGINS: {
        int* m = reinterpret_cast<int*>(value);
        if (!m || IsBadWritePtr(m, 4 * sizeof(int)))
            return 0;
        document_->GetMargins(&m[0], &m[1], &m[2], &m[3]);
        Layout();
        return 1;
    }
    case HTMLOPT_PARENTCOLORS: return parentColors_ ? 1 : 0;
    case HTMLOPT_TIPSWHENINACTIVE: return tipsWhenInactive_ ? 1 : 0;
    default: return 0;
    }
}

// Called once the document has no further item in the direction of travel. GetNextDlgTabItem gives
// back this window when it is the only tab stop; focus then stays here, and if no item has it,
// FocusFirstOrLast picks one.
void HtmlWindow::TabAway(bool backward)
{
    HWND window = hwnd_;
    HWND dialog = GetParent(window);
    HWND next = dialog ? GetNextDlgTabItem(dialog, window, backward) : nullptr;
    if (next && next != window) {
        SetFocus(next);
        return;
    }
    if (!document_->FocusedItem())
        document_->FocusFirstOrLast(!backward);
}

void HtmlWindow::OnKeyDown(WPARAM key)
{
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (key) {
    case VK_SPACE: document_->ActivateFocused(); break;
    case VK_PRIOR: ScrollVertical(SB_PAGEUP); break;
    case VK_NEXT: ScrollVertical(SB_PAGEDOWN); break;
    case VK_HOME: ScrollVertical(SB_TOP); break;
    case VK_END: ScrollVertical(SB_BOTTOM); break;
    case VK_LEFT: document_->PreviousInGroup(); break;
    case VK_RIGHT: document_->NextInGroup(); break;
    // Up and Down first try to move within a group of items and scroll only if there was no move.
    // Left and Right do not scroll.
    case VK_UP:
        if (!document_->PreviousInGroup())
            ScrollVertical(SB_LINEUP);
        break;
    case VK_DOWN:
        if (!document_->NextInGroup())
            ScrollVertical(SB_LINEDOWN);
        break;
    case VK_TAB:
        // NextItem and PreviousItem return false at the ends of the document, and only then does
        // the focus leave the control.
        if (shift ? !document_->PreviousItem() : !document_->NextItem())
            TabAway(shift);
        break;
    default: break;
    }
}

// A case that returns has finished with the message, while one that breaks also passes it to
// DefWindowProcA. Changing one into the other changes what the system does with it.
LRESULT HtmlWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = hwnd_;
    HtmlSectionState& state = TheSectionState();
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (create->dwExStyle & WS_EX_TRANSPARENT)
            SetTransparent(true);
        // The window text given at creation is the first document.
        if (create->lpszName && *create->lpszName)
            Load(kLoadText, create->lpszName, nullptr);
        return 0;
    }
    case WM_DESTROY: Detach(); return 0;
    case WM_SIZE:
        // Minimising or a zero side would lay the document out in no space, and a resize caused by
        // Layout's own scroll bars is already being dealt with.
        if (wParam != SIZE_MINIMIZED && !inLayout_ && LOWORD(lParam) && HIWORD(lParam)) {
            SetRect(RECT{0, 0, LOWORD(lParam), HIWORD(lParam)});
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case WM_STYLECHANGED:
        if (!inLayout_) {
            if (wParam == static_cast<WPARAM>(GWL_EXSTYLE))
                SetTransparent((reinterpret_cast<const STYLESTRUCT*>(lParam)->styleNew & WS_EX_TRANSPARENT) != 0);
            // SWP_FRAMECHANGED makes the system recompute the frame for the new style, so it comes
            // before the layout that measures the client area.
            SetWindowPos(window, nullptr, 0, 0, 0, 0,
                         SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            SetRect(rect);
            InvalidateRect(window, nullptr, FALSE);
        }
        break;
    case WM_SETTEXT:
        // Comes before the load because the hovered and pressed pointers may lead to sections that
        // the new content replaces. The resource and file messages do the same.
        ReleasePointer(true);
        Load(kLoadText, reinterpret_cast<const char*>(lParam), nullptr);
        return 1;
    case WM_GETTEXT: return CopyText(document_->Source(), wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(document_->Source().Length());
    case WM_SETFONT: SetFontFrom(defaults_, reinterpret_cast<HFONT>(wParam)); return 0;
    case WM_PAINT: Paint(); return 0;
    // Returning 1 skips the system's erase, since an opaque Paint covers the whole update area
    // itself. For a transparent control the parent draws its background into the same DC.
    case WM_ERASEBKGND:
        if (transparent && GetParent(window))
            SendMessageA(GetParent(window), WM_ERASEBKGND, wParam, lParam);
        return 1;
    case WM_PRINTCLIENT: {
        if ((lParam & PRF_CHECKVISIBLE) && !IsWindowVisible(window))
            return 0;
        HDC hdc = reinterpret_cast<HDC>(wParam);
        if ((lParam & PRF_ERASEBKGND) && transparent && GetParent(window))
            SendMessageA(GetParent(window), WM_PRINTCLIENT, wParam, lParam);
        RECT client;
        GetClientRect(window, &client);
        {
            HtmlDC dc(&client, hdc, false);
            HPALETTE old = SelectPalette(hdc, HalftonePalette(), TRUE);
            RealizePalette(hdc);
            Draw(dc);
            if (old)
                SelectPalette(hdc, old, TRUE);
        }
        if (lParam & PRF_CHILDREN) {
            for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                RECT r;
                GetWindowRect(child, &r);
                MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
                POINT old;
                // Shifts the origin so that the child's own (0, 0) lands where the child sits: for
                // a child at (10, 20) the origin moves by (-10, -20). It is put back after each
                // child so that the offsets do not add up.
                OffsetWindowOrgEx(hdc, -r.left, -r.top, &old);
                SendMessageA(child, WM_PRINTCLIENT, wParam, 0x1E);
                SetWindowOrgEx(hdc, old.x, old.y, nullptr);
            }
        }
        return 0;
    }
    case WM_SETFOCUS: {
        if (!document_->FocusedItem()) {
            HWND from = reinterpret_cast<HWND>(wParam);
            // When focus comes from a sibling, the direction is worked out from the z-order, which
            // is also the dialog's Tab order. A sibling found ahead of this window means a forward
            // move, so true is passed; otherwise the move is backward.
            if (from && GetParent(from) == GetParent(window) && from != window) {
                bool preceding = false;
                for (HWND w = ::GetWindow(window, GW_HWNDPREV); w; w = ::GetWindow(w, GW_HWNDPREV))
                    if (w == from) {
                        preceding = true;
                        break;
                    }
                document_->FocusFirstOrLast(preceding);
            }
        }
        if (!document_->FocusCuesShown())
            document_->SetHasFocus(true);
        return 0;
    }
    case WM_KILLFOCUS: {
        ReleasePointer(false);
        HWND to = reinterpret_cast<HWND>(wParam);
        // The document keeps its focus state when the focus goes to one of its own child controls,
        // to another thread's window or to no window.
        if (to && !IsChild(window, to) && GetWindowThreadProcessId(to, nullptr) == GetCurrentThreadId() &&
            !document_->FocusCuesShown())
            document_->SetHasFocus(false);
        return 0;
    }
    case WM_MOUSEACTIVATE: {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(window, &p);
        RECT client;
        GetClientRect(window, &client);
        // A press on a scroll bar lies outside the client area and does not take the focus.
        if (PtInRect(&client, p))
            SetFocus(window);
        return MA_ACTIVATE;
    }
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(window, &p);
            if (SetCursorAt(p))
                return 0;
        }
        break;
    case WM_CANCELMODE:
    case WM_CHAR:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: ReleasePointer(false); return 0;
    // Breaks instead of returning because DefWindowProcA turns Alt key combinations into menu
    // commands.
    case WM_SYSKEYDOWN: ReleasePointer(false); break;
    case WM_NCLBUTTONDOWN: DestroyTip(); break;
    case WM_DRAWITEM:
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        // Native child controls send these messages to their parent, and the property on the
        // child's window leads to the section that handles them. WM_DRAWITEM carries the child
        // inside its structure, the others in lParam. A WM_COMMAND from a menu has an lParam of 0
        // and so finds no sink.
        HWND child = message == WM_DRAWITEM ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem
                                            : reinterpret_cast<HWND>(lParam);
        auto* sink = child ? static_cast<HtmlCommandSink*>(GetBoxProperty(child)) : nullptr;
        return sink ? static_cast<LRESULT>(sink->OnCommand(message, wParam, lParam)) : 0;
    }
    case WM_GETDLGCODE: {
        // With nothing to focus, only the arrow keys are claimed, which leaves Tab to the dialog.
        if (!document_->HasFocusItems())
            return DLGC_WANTARROWS;
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (msg && msg->message == WM_KEYDOWN) {
            if (msg->wParam != VK_TAB)
                return 1;
            const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
            // When the document has no item left in that direction, the focus moves to the next
            // dialog control during this query.
            if (shift ? !document_->CanTabBackward() : !document_->CanTabForward()) {
                if (HWND dialog = GetParent(window))
                    if (HWND next = GetNextDlgTabItem(dialog, window, shift))
                        if (next != window)
                            SetFocus(next);
            }
        }
        return DLGC_WANTARROWS | DLGC_WANTTAB;
    }
    case WM_KEYDOWN:
        // Ctrl+Tab is not a move between items and is left to default handling.
        if (wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000))
            break;
        OnKeyDown(wParam);
        if (wParam == VK_TAB)
            return 0;
        break;
    case WM_VSCROLL: ScrollVertical(LOWORD(wParam)); return 0;
    case WM_HSCROLL: ScrollHorizontal(LOWORD(wParam)); return 0;
    case WM_TIMER: {
        const int id = static_cast<int>(wParam);
        // No mouse message tells this window that the pointer has gone to another one, so the
        // timer checks. Once the pointer has left, the hovered section is told and the timer stops
        // until the next WM_MOUSEMOVE starts it again.
        if (id == hoverTimer_) {
            POINT p;
            GetCursorPos(&p);
            if (WindowFromPoint(p) != window) {
                if (state.hovered) {
                    HtmlSection* hovered = state.hovered;
                    state.hovered = nullptr;
                    hovered->OnMouseLeave();
                }
                StopTimer(hoverTimer_);
                hoverTimer_ = -1;
            }
            return 0;
        }
        auto found = timers_.find(id);
        // An id with no target is killed, so such a timer cannot go on firing.
        if (found != timers_.end())
            found->second->OnTimer(id);
        else
            KillTimer(window, wParam);
        return 0;
    }
    case WM_MOUSEMOVE: {
        const POINT p = PointOf(lParam);
        if (hoverTimer_ == -1)
            hoverTimer_ = StartTimer(this, 20);
        HtmlSection* under = ChildAt(p);
        // A tip goes away when the pointer is over a section other than its owner. Moves stamped
        // no later than the moment the tip appeared are ignored, so one already queued does not
        // remove it at once.
        if (static_cast<unsigned long>(GetMessageTime()) > state.tipShownTick && state.tipOwner &&
            state.tipOwner != under)
            DestroyTip();
        // Empty space counts as hovering over the window itself, which gets the enter and leave
        // calls but not OnMouseMove.
        if (!under)
            under = this;
        if (under != state.hovered) {
            if (state.hovered)
                state.hovered->OnMouseLeave();
            state.hovered = under;
            under->OnMouseEnter();
        }
        if (under != this)
            under->OnMouseMove(p);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        const POINT p = PointOf(lParam);
        DestroyTip();
        // A press still recorded here did not get its button release, for instance because that
        // happened over another window, so it is cancelled before a new one begins.
        if (state.pressed) {
            state.pressed->CancelPress();
            state.pressed = nullptr;
        }
        state.pressed = ChildAt(p);
        // Reaches the deepest section under the point.
        OnButtonDown(p);
        return 0;
    }
    case WM_LBUTTONUP: {
        const POINT p = PointOf(lParam);
        if (HtmlSection* pressed = state.pressed) {
            if (ChildAt(p) == pressed)
                pressed->OnClick(p);
            // Tested again because OnClick can run code that reloads the document, and
            // ReleasePointer has then cleared the press. The local pointer may no longer be valid,
            // so only state.pressed is used.
            if (state.pressed) {
                state.pressed->CancelPress();
                state.pressed = nullptr;
            }
        }
        return 0;
    }
    case WM_MOUSEWHEEL: {
        ReleasePointer(true);
        POINT p = PointOf(lParam);
        // Wheel messages carry screen coordinates, unlike the button and move messages, so the
        // point is converted before the hit test.
        ScreenToClient(window, &p);
        if (ChildAt(p))
            OnMouseWheel(static_cast<short>(HIWORD(wParam)));
        return 0;
    }
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED: {
        // Realising the palette below broadcasts WM_PALETTECHANGED; answering one's own broadcast
        // would start the cycle again.
        if (message == WM_PALETTECHANGED && reinterpret_cast<HWND>(wParam) == window)
            return 0;
        HDC hdc = GetDC(window);
        HPALETTE old = SelectPalette(hdc, HalftonePalette(), FALSE);
        const UINT changed = RealizePalette(hdc);
        if (changed)
            InvalidateRect(window, nullptr, TRUE);
        if (old)
            SelectPalette(hdc, old, FALSE);
        ReleaseDC(window, hdc);
        return static_cast<LRESULT>(changed);
    }

    case HTMLM_LOADRESOURCE:
        ReleasePointer(true);
        return Load(kLoadResource, reinterpret_cast<const char*>(lParam), reinterpret_cast<HMODULE>(wParam)) ? 1 : 0;
    case HTMLM_LOADFILE:
        ReleasePointer(true);
        return Load(kLoadFile, reinterpret_cast<const char*>(lParam), nullptr) ? 1 : 0;
    case HTMLM_SETOPTION: return SetOption(static_cast<int>(wParam), lParam);
    case HTMLM_GETOPTION: return GetOption(static_cast<int>(wParam), lParam);
    case HTMLM_GOTOANCHOR:
        if (lParam)
            document_->GoToAnchor(reinterpret_cast<const char*>(lParam));
        return 0;
    case HTMLM_GETSCROLLPOS: return document_->ScrollY();
    case HTMLM_SETSCROLLPOS: {
        RECT client;
        GetClientRect(window, &client);
        const int m = std::max(0, document_->ContentHeight() - static_cast<int>(client.bottom - client.top));
        int to = static_cast<int>(wParam);
        // -1 asks for the end. With 500 of content in a client height of 200, both -1 and 350
        // become 300, and -5 becomes 0.
        if (to == -1 || to > m)
            to = m;
        SetScrollY(std::max(0, to));
        return 0;
    }
    case HTMLM_GETTITLELENGTH: return static_cast<LRESULT>(document_->GetTitle().Length());
    case HTMLM_GETTITLE: return CopyText(document_->GetTitle(), wParam, lParam);
    case HTMLM_GETDOCSIZE: {
        int* size = reinterpret_cast<int*>(lParam);
        if (!size || IsBadWritePtr(size, 2 * sizeof(int)))
            return 0;
        size[0] = document_->ContentWidth();
        size[1] = document_->ContentHeight();
        return 1;
    }
    case HTMLM_APPENDHTMLW: {
        const auto* wide = reinterpret_cast<const WCHAR*>(lParam);
        if (!wide)
            return 0;
        const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        if (n <= 0)
            return 0;
        // n already counts the NUL, so the spare byte leaves a second one after it. The buffer
        // only has to last for the nested Handle call, which finishes before it is freed.
        std::vector<char> utf8(static_cast<size_t>(n) + 1, 0);
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
        return Handle(HTMLM_APPENDHTML, wParam, reinterpret_cast<LPARAM>(utf8.data()));
    }
    case HTMLM_APPENDHTML: {
        if (!lParam)
            return 0;
        document_->AppendString(reinterpret_cast<const char*>(lParam));
        // Comes before the scroll because the new end position depends on the content height with
        // the appended text.
        Layout();
        if (wParam == kHtmlAppendScrollToEnd) {
            RECT client;
            GetClientRect(window, &client);
            SetScrollY(std::max(0, document_->ContentHeight() - static_cast<int>(client.bottom - client.top)));
        }
        RefreshCursor();
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case HTMLM_LINKFROMPOINT: {
        const auto* at = reinterpret_cast<const POINT*>(wParam);
        if (!at)
            return 0;
        HtmlSection* under = ChildAt(*at);
        HtmlLink* link = nullptr;
        for (size_t i = 0; under && !link && i < document_->LinkCount(); ++i) {
            HtmlLink* candidate = document_->Link(i);
            // A link can be made of several boxes, for example when its text runs over a line end,
            // so the section that was hit is compared with each of them.
            for (HtmlItemSection* box : candidate->boxes)
                if (box == under)
                    link = candidate;
        }
        if (!link)
            return 0;
        auto* info = reinterpret_cast<HtmlLinkInfo*>(lParam);
        // The structure is filled only when its size matches this layout, though a link that was
        // found still returns 1. The pointers lead to the link's own strings, so the caller must
        // copy them before the content changes.
        if (info && info->cbSize == sizeof(HtmlLinkInfo)) {
            info->href = link->href.Text();
            info->title = link->title.Text();
        }
        return 1;
    }
    case HTMLM_SUBMITFORM:
        return lParam && SubmitFormByName(*document_, reinterpret_cast<const char*>(lParam), "submit") ? 1 : 0;
    case HTMLM_RESETFORM: return lParam && ResetFormByName(*document_, reinterpret_cast<const char*>(lParam)) ? 1 : 0;
    case HTMLM_GETITEMREGION: {
        const char* name = reinterpret_cast<const char*>(lParam);
        if (!name || !*name)
            return 0;
        for (size_t i = 0; i < document_->LinkCount(); ++i) {
            HtmlLink* link = document_->Link(i);
            // The first link whose title matches without regard to case wins, and links without a
            // title are passed over.
            if (link->hasTitle && lstrcmpiA(link->title.Text(), name) == 0)
                return reinterpret_cast<LRESULT>(LinkRegion(link));
        }
        return 0;
    }
    case HTMLM_SETUSERVALUE: defaults_.userValue = static_cast<int>(lParam); return 0;
    case HTMLM_SETRESOURCEMODULE: document_->SetResourceModule(reinterpret_cast<HMODULE>(lParam)); return 0;
    case HTMLM_SETDEFAULTS:
        // Changes g_htmlDefaults, the set that each new control starts from.
        return ApplyCallbackSet(g_htmlDefaults, reinterpret_cast<const HtmlCallbackSet*>(lParam)) ? 1 : 0;
    case HTMLM_NOTIFYSIZE: {
        RECT client;
        GetClientRect(window, &client);
        {
            HtmlDC dc(nullptr, nullptr, false);
            HtmlDCMeasure measure(dc);
            // Lays out the document directly and not through Layout, so the size is current but
            // the scroll bars do not change.
            document_->Layout(client, measure);
        }
        if (HWND parentWindow = GetParent(window)) {
            // The height goes in the upper 16 bits and the width in the lower: 300 wide by 500
            // high gives 500 * 65536 + 300 = 32768300. The mask keeps a large width from spilling
            // into the height.
            const LPARAM size = static_cast<LPARAM>((static_cast<uint32_t>(document_->ContentHeight()) << 16) |
                                                    (static_cast<uint32_t>(document_->ContentWidth()) & 0xFFFF));
            SendMessageA(parentWindow, HTMLN_DOCSIZE, reinterpret_cast<WPARAM>(window), size);
        }
        return 1;
    }
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK HtmlWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        if (GetWindowLongPtrA(window, 0) == 0) {
            const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
            auto* object = new HtmlWindow(window, (style & WS_TABSTOP) != 0);
            SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(object));
            // Both scroll bar styles are added at creation, and Layout then shows or hides each
            // bar to suit the content.
            SetWindowLongPtrA(window, GWL_STYLE, style | WS_VSCROLL | WS_HSCROLL);
        }
        return TRUE;
    }
    HtmlWindow* object = WindowOf(window);
    if (!object)
        return DefWindowProcA(window, message, wParam, lParam);
    // WM_NULL is also 0, so a WheelRollMessage of 0 must not match it.
    if (message != 0 && message == WheelRollMessage()) {
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        return ForwardMouseWheel(window, static_cast<int>(wParam), at);
    }
    if (message == WM_NCDESTROY) {
        object->Detach();
        // Stored before the delete so that a message arriving during the destructor finds no
        // object. As the value is not 0, it is also not taken for a window still waiting for its
        // object.
        SetWindowLongPtrA(window, 0, kWindowGone);
        delete object;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return object->Handle(message, wParam, lParam);
}

bool RegisterHtmlWindowClass(HINSTANCE module)
{
    WNDCLASSA existing;
    // An existing class counts as success, so this can be called more than once.
    if (GetClassInfoA(module, kHtmlWindowClass, &existing))
        return true;
    WNDCLASSA wc = {};
    wc.style = CS_BYTEALIGNCLIENT;
    wc.lpfnWndProc = HtmlWindow::WindowProc;
    // Reserves the slot at offset 0 where WindowProc keeps the object pointer; without it there
    // would be nowhere to store it.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = module;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(9));
    wc.lpszClassName = kHtmlWindowClass;
    return RegisterClassA(&wc) != 0;
}
