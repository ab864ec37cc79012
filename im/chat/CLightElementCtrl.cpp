/*
 * Turns an existing window into a strip of drawn, clickable items by subclassing it. Attach hooks
 * the window, makes a tooltip and builds the item list; from then on messages run through
 * SubclassProc to OnMessage, which hit-tests the items, changes their flags, repaints and reports
 * to the parent by WM_NOTIFY. The flags are the shared state: mouse handling sets them and Paint
 * reads them. A resize builds the list anew, so pointers to items last only until the next build.
 */
#include "im/chat/CLightElementCtrl.h"

#include <algorithm>

#include <commctrl.h>

#include "ui/MemorySurface.h"

namespace {

LONG Area(const RECT& r)
{
    return (r.right - r.left) * (r.bottom - r.top);
}

// The casts keep the sign, since coordinates left of or above the origin are negative: a low word
// of 0xFFF6 must give -10, not 65526.
POINT PointOf(LPARAM lp)
{
    return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
}

}  // namespace

// The subclass holds a raw pointer to this object, so it has to go when the object dies before its
// window. If the window went first, WM_NCDESTROY has nulled both handles and nothing is left to
// do.
CLightElementCtrl::~CLightElementCtrl()
{
    if (hwnd_)
        RemoveWindowSubclass(hwnd_, SubclassProc, 1);
    if (tip_)
        DestroyWindow(tip_);
}

// Returns false for a null window, when already attached, or when the subclass can't be set. A
// tooltip that can't be made is no failure: the strip then works without tips. The object must
// stay at its address while attached.
bool CLightElementCtrl::Attach(HWND control)
{
    if (!control || hwnd_ || !SetWindowSubclass(control, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this)))
        return false;
    hwnd_ = control;
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, control, nullptr,
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(control, GWLP_HINSTANCE)), nullptr);
    if (tip_)
        SendMessageW(tip_, TTM_SETDELAYTIME, TTDT_INITIAL, 200);
    BuildItems();
    return true;
}

void CLightElementCtrl::AddItem(int id, UINT tip, int image, const RECT& rect)
{
    LightElementItem item;
    item.id = id;
    item.tip = tip;
    item.image = image;
    item.rect = rect;
    items_.push_back(item);
}

// Rebuilding resets every flag: the parent sets its enabled states again.
void CLightElementCtrl::BuildItems()
{
    // The tooltip knows its tools by window and id, so the old ones are deleted while the list
    // still holds their ids.
    if (tip_) {
        for (const auto& item : items_) {
            TTTOOLINFOW info{};
            info.cbSize = sizeof(info);
            info.hwnd = hwnd_;
            info.uId = static_cast<UINT_PTR>(item.id);
            SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        }
    }
    items_.clear();
    RECT client{};
    GetClientRect(hwnd_, &client);
    AddItems(client);
    // Smallest first, because HitTest takes the first match: a 20x20 button (400) inside a 200x40
    // area (8000) is found before the area around it. Items of equal size keep the order in which
    // they were added.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const LightElementItem& a, const LightElementItem& b) { return Area(a.rect) < Area(b.rect); });
    if (!tip_)
        return;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const auto& item : items_) {
        if (item.tip == 0)
            continue;
        // A longer string is cut to 127 characters and the terminator.
        WCHAR text[128] = {0};
        LoadStringW(instance, item.tip, text, 128);
        TTTOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.uFlags = TTF_SUBCLASS;
        info.hwnd = hwnd_;
        info.uId = static_cast<UINT_PTR>(item.id);
        info.rect = item.rect;
        info.lpszText = text;
        SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

LightElementItem* CLightElementCtrl::FindItem(int id)
{
    for (auto& item : items_) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

// PtInRect leaves out the right and bottom edges, so of two items that share an edge only one
// matches there.
LightElementItem* CLightElementCtrl::HitTest(POINT point)
{
    for (auto& item : items_) {
        if (PtInRect(&item.rect, point))
            return &item;
    }
    return nullptr;
}

// Sent, not posted: the structure is on the stack and must outlive the parent's handling. The item
// points into the list, so the parent must not keep it.
void CLightElementCtrl::Notify(UINT code, LightElementItem* item)
{
    LightElementNotify notify{};
    notify.header.hwndFrom = hwnd_;
    notify.header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_));
    notify.header.code = code;
    notify.item = item;
    SendMessageW(GetParent(hwnd_), WM_NOTIFY, notify.header.idFrom, reinterpret_cast<LPARAM>(&notify));
}

void CLightElementCtrl::Relay(UINT msg, WPARAM wp, LPARAM lp)
{
    if (!tip_)
        return;
    MSG relay{hwnd_, msg, wp, lp, static_cast<DWORD>(GetMessageTime()), {}};
    SendMessageW(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
}

void CLightElementCtrl::Paint(HDC target)
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    // Off screen, then copied: no flicker while items change.
    MemorySurface surface;
    if (!surface.MakeCompatible(target, client.right, client.bottom))
        return;
    HDC dc = surface.dc();
    HBRUSH brush = CreateSolidBrush(background_);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    for (const auto& item : items_) {
        if (item.flags & LightElementItem::kHidden)
            continue;
        RECT rect = item.rect;
        // Only the copy moves, so a pressed item spanning 10 to 30 is drawn at 11 to 31 while its
        // hit area stays put.
        if (item.flags & LightElementItem::kPressed)
            OffsetRect(&rect, 1, 1);
        if (icons_)
            icons_->DrawIcon(dc, &rect, item.image, (item.flags & LightElementItem::kDisabled) != 0);
        if (item.flags & LightElementItem::kFramed) {
            HBRUSH frame = CreateSolidBrush(item.frameColour);
            FrameRect(dc, &rect, frame);
            DeleteObject(frame);
        }
    }
    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
}

LRESULT CLightElementCtrl::OnMessage(UINT msg, WPARAM wp, LPARAM lp, bool& handled)
{
    handled = true;
    switch (msg) {
    case WM_NCHITTEST: {
        POINT point = PointOf(lp);
        ScreenToClient(hwnd_, &point);
        LightElementItem* item = HitTest(point);
        if (item && !(item->flags & (LightElementItem::kDisabled | LightElementItem::kInert)))
            return HTCLIENT;
        // Once the point is passed through, no WM_MOUSEMOVE comes here to clear the highlight, so
        // it is cleared now.
        for (auto& other : items_) {
            if (other.flags & LightElementItem::kHot) {
                other.flags &= ~LightElementItem::kHot;
                InvalidateRect(hwnd_, nullptr, FALSE);
            }
        }
        // The mouse acts on the dialog below: dragging, double clicks.
        return HTTRANSPARENT;
    }
    case WM_MOUSEMOVE: {
        Relay(msg, wp, lp);
        LightElementItem* item = HitTest(PointOf(lp));
        bool changed = false;
        for (auto& other : items_) {
            if (&other != item && (other.flags & LightElementItem::kHot)) {
                other.flags &= ~LightElementItem::kHot;
                changed = true;
            }
        }
        // The hot flag also remembers that the parent was told: kHover goes out on entering an
        // item, not on each move within it.
        if (item && !(item->flags & LightElementItem::kHot)) {
            item->flags |= LightElementItem::kHot;
            changed = true;
            Notify(kHover, item);
        }
        if (changed)
            InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        Relay(msg, wp, lp);
        down_ = PointOf(lp);
        LightElementItem* item = HitTest(down_);
        if (item && !(item->flags & (LightElementItem::kDisabled | LightElementItem::kInert))) {
            item->flags |= LightElementItem::kPressed;
            // With the capture, a release outside the strip still arrives here and the pressed
            // look is undone.
            SetCapture(hwnd_);
            InvalidateRect(hwnd_, nullptr, FALSE);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        Relay(msg, wp, lp);
        bool repaint = false;
        // The pressed look and the capture are dropped before the parent hears of the click, so
        // its handler starts with the mouse free.
        for (auto& item : items_) {
            if (item.flags & LightElementItem::kPressed) {
                item.flags &= ~LightElementItem::kPressed;
                repaint = true;
            }
        }
        if (repaint)
            InvalidateRect(hwnd_, nullptr, FALSE);
        if (GetCapture() == hwnd_)
            ReleaseCapture();
        POINT point = PointOf(lp);
        LightElementItem* item = HitTest(point);
        // A click needs the release at the very point of the press; one pixel of movement cancels
        // it. A double click's second press doesn't update down_, so its release is compared with
        // the first press.
        if (item && point.x == down_.x && point.y == down_.y)
            Notify(kClick, item);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        LightElementItem* item = HitTest(PointOf(lp));
        if (item) {
            Notify(kDoubleClick, item);
        } else {
            PostMessageW(GetParent(hwnd_), WM_LBUTTONDBLCLK, wp, lp);
        }
        return 0;
    }
    case WM_RBUTTONDOWN: {
        Relay(msg, wp, lp);
        if (LightElementItem* item = HitTest(PointOf(lp)))
            Notify(kRightDown, item);
        return 0;
    }
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: Relay(msg, wp, lp); return 0;
    case WM_TIMER: return 0;
    case WM_SIZE:
        BuildItems();
        // The window's own procedure still has to see the new size.
        handled = false;
        return 0;
    // Paint covers the whole client area, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint validates the region even when Paint returns early; otherwise WM_PAINT would
        // keep coming.
        HDC dc = BeginPaint(hwnd_, &ps);
        Paint(dc);
        EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_NCDESTROY:
        // This is the window's last message, so the hook and the handles are dropped here, after
        // which Attach can take another window.
        RemoveWindowSubclass(hwnd_, SubclassProc, 1);
        hwnd_ = nullptr;
        tip_ = nullptr;  // owned by the strip's window: destroyed with it
        handled = false;
        return 0;
    default: handled = false; return 0;
    }
}

LRESULT CALLBACK CLightElementCtrl::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data)
{
    bool handled = false;
    LRESULT result = reinterpret_cast<CLightElementCtrl*>(data)->OnMessage(msg, wp, lp, handled);
    // Uses the parameter, not hwnd_, which is already null here after WM_NCDESTROY.
    return handled ? result : DefSubclassProc(hwnd, msg, wp, lp);
}
