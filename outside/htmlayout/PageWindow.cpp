/*
 * Turns the messages of a native window into layout, painting, scrolling and element events for
 * the page shown in it. A map from window handle to PageWindow finds the object, and Proc routes
 * input to OnMouse, OnWheel or SendKey, which offer it to the page's handlers and then apply
 * defaults such as Activate, ChooseOption or ScrollTo. LaidOut brings layout, scroll bar and edit
 * controls up to date. Handlers may change the page or destroy the window, so nodes are held by
 * NodeRef and doomed_ and page_.Owns are tested after calling out.
 */
#include "outside/htmlayout/PageWindow.h"

#include <windowsx.h>

#include <algorithm>
#include <unordered_map>

#include "outside/htmlayout/AnsiText.h"
#include "outside/htmlayout/core/Controls.h"
#include "outside/htmlayout/core/Selector.h"
#include "outside/htmlayout/core/Utf.h"

namespace htmlayout {

namespace {

std::unordered_map<HWND, PageWindow*>& Windows()
{
    // The map is never freed, so lookups stay valid even while static objects are torn down at
    // exit. Each PageWindow in it is owned by its entry until Destroy takes it out.
    static auto* m = new std::unordered_map<HWND, PageWindow*>;
    return *m;
}

UINT PostedEventMessage()
{
    // Windows hands out the same number for the same text, from a range kept apart from WM_USER
    // and WM_APP, so the message cannot meet one the host defines for itself there. The number is
    // known only at run time, which is why Proc compares it with if and not in its switch.
    static const UINT msg = RegisterWindowMessageA("FelbixPagePostedEvent");
    return msg;
}

UINT FetchImagesMessage()
{
    static const UINT msg = RegisterWindowMessageA("FelbixPageFetchImages");
    return msg;
}

}  // namespace

UINT WebFetchedMessage()
{
    static const UINT msg = RegisterWindowMessageA("FelbixPageWebFetched");
    return msg;
}

namespace {

// Element timers use ids above this, so they never meet the host's own timers.
constexpr UINT_PTR kTimerBase = 0x48540000;
// The mouse rests when it has not moved for this long; then a popup is requested.
constexpr UINT_PTR kRestTimer = 0x48530001;
constexpr UINT kRestMs = 400;
// Where a popup shows: this far right of and below the mouse, inside the view.
constexpr int kPopupGapX = 12;
constexpr int kPopupGapY = 18;
// The styles that show a popup over the page.
constexpr const char* kPopupStyles[] = {"display", "position", "left", "top", "z-index"};

// The window a shown popup is painted in: over the page and over every window above the page (a
// preview owned by it, edit controls). It lets the mouse through to what is below.
LRESULT CALLBACK TipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // Mouse messages go on to the window below, so hovering and clicking behave as if the popup
    // were not there.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // Claims the background as erased; PaintPopup fills its whole area white first, so erasing
    // here would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // Empty until ShowPopup stores the PageWindow after creation, and again once the
        // destructor has cleared it; a paint at either time draws nothing.
        if (auto* w = reinterpret_cast<PageWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
            w->PaintPopup(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

const wchar_t* TipClass()
{
    static const wchar_t kName[] = L"FelbixPagePopup";
    // Runs once. If registration fails, every later call returns null as well; ShowPopup then
    // skips the separate window and the popup is still drawn inside the page by Render.
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &TipProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.lpszClassName = kName;
        return RegisterClassW(&wc) != 0;
    }();
    return registered ? kName : nullptr;
}

BOOL Invoke(const hl::HandlerEntry& h, HELEMENT he, UINT group, void* params)
{
    auto proc = reinterpret_cast<LPELEMENT_EVENT_PROC>(h.proc);
    // An entry without a procedure counts as not having handled the event, so dispatching can go
    // on.
    return proc ? proc(h.tag, he, group, params) : FALSE;
}

}  // namespace

hl::Node* NodeOf(HELEMENT he)
{
    // Handles come in from the host and may outlive their element, so the pointer is looked up as
    // live before it is dereferenced. A live node that is not an element, such as text, also gives
    // null.
    if (!hl::Node::IsLive(he))
        return nullptr;
    auto* n = static_cast<hl::Node*>(he);
    return n->IsElement() ? n : nullptr;
}

PageWindow* PageWindow::FromHwnd(HWND hwnd)
{
    auto it = Windows().find(hwnd);
    return it == Windows().end() ? nullptr : it->second;
}

// Returns the window's one PageWindow, making it on first use, so repeated calls give the same
// object. A null handle gives null and adds no entry.
PageWindow* PageWindow::Ensure(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    if (PageWindow* w = FromHwnd(hwnd))
        return w;
    auto* w = new PageWindow(hwnd);
    Windows()[hwnd] = w;
    return w;
}

void PageWindow::Destroy(HWND hwnd)
{
    auto it = Windows().find(hwnd);
    if (it == Windows().end())
        return;
    PageWindow* w = it->second;
    // Taken out of the map before anything else, so FromHwnd and Of no longer find a window that
    // is going away.
    Windows().erase(it);
    // A handler further up the stack may be what asked for this. While busy_ is above zero the
    // object must outlive the methods still running on it, so it is only marked; those methods
    // test doomed_ after each callout and stop early.
    if (w->busy_ > 0)
        w->doomed_ = true;
    else
        delete w;
}

PageWindow* PageWindow::Of(hl::Node* n)
{
    if (!n)
        return nullptr;
    hl::Page* p = n->OwnerPage();
    if (!p)
        return nullptr;
    // Finds the window by comparing page addresses, one window after another. A node that belongs
    // to no page, or to a page not held by a window in the map, gives null.
    for (auto& [hwnd, w] : Windows()) {
        if (&w->page_ == p)
            return w;
    }
    return nullptr;
}

PageWindow::PageWindow(HWND hwnd) : hwnd_(hwnd), page_(this), edits_(*this)
{
    layout_.SetContainer(&container_);
}

PageWindow::~PageWindow()
{
    if (tipWnd_) {
        // The back pointer is cleared before the popup window is destroyed, so no message sent
        // during DestroyWindow can reach this half-destroyed object.
        SetWindowLongPtrW(tipWnd_, GWLP_USERDATA, 0);
        DestroyWindow(tipWnd_);
    }
    dropList_.Close(false);
    for (auto& [id, uid] : timers_)
        KillTimer(hwnd_, id);
    KillTimer(hwnd_, kRestTimer);
    // Must come while page_ still holds its tree, since the handlers are called with their
    // elements. The references below are dropped afterwards, before the members themselves go.
    DetachAllHandlers();
    hoverChain_.clear();
    activeChain_.clear();
    pressed_ = hl::NodeRef();
    popup_ = popupOwner_ = restOwner_ = hl::NodeRef();
    if (backDc_) {
        // A bitmap cannot be deleted while selected into a device context, so the original one is
        // put back first. The same order is kept in Paint when the buffer is replaced.
        SelectObject(backDc_, backOld_);
        DeleteDC(backDc_);
    }
    if (backBitmap_)
        DeleteObject(backBitmap_);
}

void PageWindow::DetachAllHandlers()
{
    // Every handler attached to an element of the page learns that it is let go.
    std::vector<hl::NodeRef> all;
    // The elements are gathered and held first, because a handler told to detach may change the
    // tree, which would upset a walk still in progress.
    all.emplace_back(page_.root());
    hl::ForEachElementBelow(page_.root(), [&](hl::Node* n) {
        all.emplace_back(n);
        return false;
    });
    for (const hl::NodeRef& n : all) {
        // Works on a copy and empties the element's list before calling out. A handler that calls
        // DetachHandler from its own detach notice then finds nothing, and is not told twice.
        const std::vector<hl::HandlerEntry> list = n->handlers();
        n->handlers().clear();
        n->attached_behaviors().clear();
        for (const auto& h : list) {
            INITIALIZATION_PARAMS p{BEHAVIOR_DETACH};
            Invoke(h, H(n.get()), HANDLE_INITIALIZATION, &p);
        }
    }
}

const hl::Layout& PageWindow::LaidOut()
{
    // Setting the scroll bar or syncing the edit controls can send messages that lead back here.
    // The inner call gets the layout as it stands instead of starting a second pass inside the
    // first.
    if (inLayout_)
        return layout_;
    inLayout_ = true;
    bool changed = false;
    // The scroll bar follows the page's height before anything is drawn: when it comes or goes the
    // view narrows or widens and the page flows into it at once, so the first paint is the final
    // one (a second pass settles a page whose height changed with the width).
    for (int pass = 0; pass < 2; ++pass) {
        // Example: a client area 800 wide overflows, the bar appears and leaves 783. The first
        // pass lays out at 800, UpdateScrollBar reports the change, and the second lays out at
        // 783. There is no third pass, so a page whose height flips with its width cannot loop for
        // ever.
        RECT rc{};
        GetClientRect(hwnd_, &rc);
        if (!layout_.Update(page_, rc.right - rc.left, rc.bottom - rc.top))
            break;
        changed = true;
        if (!UpdateScrollBar())
            break;
    }
    // Images met while laying out (style backgrounds) are asked of the host soon after, not
    // here: callers hold on to the layout, and a host may do anything while it answers.
    if (!container_.missing_images().empty() && !fetchPosted_)
        fetchPosted_ = PostMessageW(hwnd_, FetchImagesMessage(), 0, 0) != FALSE;
    // Every change an edit control shows (values, states, boxes) lays the page out anew; scrolling
    // moves the controls itself.
    if (changed)
        edits_.Sync(page_, layout_, -scroll_.x, -scroll_.y, container_.ControlFont());
    inLayout_ = false;
    return layout_;
}

void PageWindow::FetchMissingImages()
{
    // Taken as a copy and cleared before the host is asked, since its answers may cause a layout
    // that records new missing images. Resetting fetchPosted_ first lets that layout post a fresh
    // message instead of losing them.
    Busy busy(this);
    fetchPosted_ = false;
    std::set<std::string>& missing = container_.missing_images();
    const std::vector<std::string> urls(missing.begin(), missing.end());
    missing.clear();
    // Each address is asked for once per page; what arrives shows with the next layout.
    if (!urls.empty() && page_.FetchImages(urls) && !doomed_) {
        layout_.Reflow();
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void PageWindow::ScrollIntoView(hl::Node* n)
{
    // Gives up quietly when the element has no box. Boxes are in document coordinates and shift
    // whenever an inner scroller moves, so they are read again at each step of the loop and once
    // more before the page itself scrolls.
    hl::ElementBoxes b;
    if (!LaidOut().BoxesOf(n, b))
        return;
    // The scrolling elements around it first, innermost out.
    for (uint32_t uid = layout_.ScrollerFor(n ? n->parent() : nullptr); uid; uid = OuterScroller(uid)) {
        hl::ScrollState s;
        if (!layout_.ScrollOf(uid, s) || !layout_.BoxesOf(n, b))
            break;
        // Going up, the scroller moves by the distance the element sticks out. Going down, it
        // moves by the smaller of two distances: with a view from 100 to 300, an element from 280
        // to 320 moves it by min(180, 20) = 20. One from 150 to 450 moves it by min(50, 150) = 50,
        // which lines up the top of an element taller than the view.
        if (b.border.y < s.view.y)
            ScrollElementTo(uid, s.top - (s.view.y - b.border.y));
        else if (b.border.y + b.border.height > s.view.y + s.view.height)
            ScrollElementTo(
                uid, s.top + std::min(b.border.y - s.view.y, b.border.y + b.border.height - s.view.y - s.view.height));
    }
    if (!layout_.BoxesOf(n, b))
        return;
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    if (b.border.y < scroll_.y)
        ScrollTo(b.border.y);
    else if (b.border.y + b.border.height > scroll_.y + rc.bottom)
        ScrollTo(b.border.y + b.border.height - rc.bottom);
}

uint32_t PageWindow::OuterScroller(uint32_t uid) const
{
    const hl::Node* n = page_.FindByUid(uid);
    // Starts at the parent, because asking for the scroller's own element could give the same
    // scroller again and the callers' loops would not end. Zero means no scroller is left.
    return n ? layout_.ScrollerFor(n->parent()) : 0;
}

bool PageWindow::ScrollElementTo(uint32_t uid, int top)
{
    LaidOut();
    // False means the layout did not scroll the element, as when there is nowhere further to go.
    // The wheel and key code take that as the sign to try the next scroller out.
    if (!layout_.ScrollTo(uid, top))
        return false;
    edits_.Sync(page_, layout_, -scroll_.x, -scroll_.y, container_.ControlFont());
    InvalidateRect(hwnd_, nullptr, FALSE);
    return true;
}

void PageWindow::DrawElementScrollBars(HDC dc)
{
    for (const uint32_t uid : layout_.Scrollers()) {
        hl::Box track, thumb;
        if (!layout_.ScrollBar(uid, track, thumb))
            continue;
        // Saved and restored for each bar, since a clip can only be narrowed by IntersectClipRect;
        // without this the clip of one scroller would also cut off the next one's bar.
        const int saved = SaveDC(dc);
        hl::Box clip;
        if (layout_.ClipOf(page_.FindByUid(uid), clip))
            IntersectClipRect(dc, clip.x - scroll_.x, clip.y - scroll_.y, clip.x + clip.width - scroll_.x,
                              clip.y + clip.height - scroll_.y);
        auto fill = [&](const hl::Box& b, COLORREF colour) {
            const RECT r{b.x - scroll_.x, b.y - scroll_.y, b.x + b.width - scroll_.x, b.y + b.height - scroll_.y};
            HBRUSH brush = CreateSolidBrush(colour);
            FillRect(dc, &r, brush);
            DeleteObject(brush);
        };
        fill(track, RGB(240, 240, 240));
        fill(hl::Box{thumb.x + 2, thumb.y + 1, thumb.width - 4, thumb.height - 2}, RGB(192, 192, 192));
        RestoreDC(dc, saved);
    }
}

namespace {

void CollectDrawingElements(hl::Node* n, std::vector<hl::Node*>& out)
{
    if (!n)
        return;
    // An element is listed once however many of its handlers draw. Parents come before their
    // children, so what a child draws lands on top.
    for (const hl::HandlerEntry& h : n->handlers()) {
        if (h.mask & HANDLE_DRAW) {
            out.push_back(n);
            break;
        }
    }
    for (hl::Node* child : n->children())
        CollectDrawingElements(child, out);
}

}  // namespace

void PageWindow::DrawElementHandlers(HDC dc, const RECT& area)
{
    std::vector<hl::Node*> drawing;
    CollectDrawingElements(page_.root(), drawing);
    // Holds every listed element for the whole loop, because a drawing handler may remove elements
    // that are still waiting in the plain pointer list.
    std::vector<hl::NodeRef> keep(drawing.begin(), drawing.end());
    for (hl::Node* n : drawing) {
        hl::ElementBoxes b;
        if (!layout_.BoxesOf(n, b) || b.border.width <= 0 || b.border.height <= 0)
            continue;
        const int ox = b.border.x - scroll_.x, oy = b.border.y - scroll_.y;
        const RECT box{ox, oy, ox + b.border.width, oy + b.border.height};
        RECT visible{};
        if (!IntersectRect(&visible, &box, &area))
            continue;
        const int saved = SaveDC(dc);
        // The clip must be set while the origin is still the window's corner: clip rectangles are
        // read in logical coordinates, so after the origin is moved below the same numbers would
        // name another place.
        IntersectClipRect(dc, visible.left, visible.top, visible.right, visible.bottom);
        hl::Box clip;
        if (layout_.ClipOf(n, clip))
            IntersectClipRect(dc, clip.x - scroll_.x, clip.y - scroll_.y, clip.x + clip.width - scroll_.x,
                              clip.y + clip.height - scroll_.y);
        // Handlers draw as if their element began at 0,0. With a border box at document (10, 500)
        // and the page scrolled by 480, the origin goes to (10, 20), and a content box at document
        // (15, 507) is passed as starting at (5, 7).
        SetViewportOrgEx(dc, ox, oy, nullptr);
        SelectObject(dc, container_.ControlFont());
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        const RECT whole{0, 0, b.border.width, b.border.height};
        const RECT content{b.content.x - b.border.x, b.content.y - b.border.y,
                           b.content.x - b.border.x + b.content.width, b.content.y - b.border.y + b.content.height};
        for (UINT layer : {DRAW_BACKGROUND, DRAW_CONTENT, DRAW_FOREGROUND}) {
            // Each layer is a dispatch of its own over the same element. Only the content layer
            // gets the content box; background and foreground get the whole border box.
            DRAW_PARAMS p{layer, dc, layer == DRAW_CONTENT ? content : whole, 0};
            hl::Page::DispatchTo(n, HANDLE_DRAW, [&](const hl::HandlerEntry& h, hl::Node* owner, bool) {
                return Invoke(h, H(owner), HANDLE_DRAW, &p) != FALSE;
            });
        }
        RestoreDC(dc, saved);
    }
}

// The area is in client coordinates while layout boxes are in document coordinates, hence the
// negative scroll offset in each draw. The order gives the stacking: page, control marks, element
// handlers, element scroll bars, then the popup. Paint and WM_PRINTCLIENT both come through here,
// so the device context need not be the window's own.
void PageWindow::Render(HDC dc, const RECT& area)
{
    const hl::Layout& l = LaidOut();
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    container_.BeginDraw(dc, area);
    l.Draw(reinterpret_cast<uintptr_t>(dc), -scroll_.x, -scroll_.y,
           hl::Box{area.left, area.top, area.right - area.left, area.bottom - area.top});
    container_.DrawControls(page_, l, -scroll_.x, -scroll_.y);
    container_.EndDraw();
    DrawElementHandlers(dc, area);
    DrawElementScrollBars(dc);
    // A popup stands over everything, the scroll bars and control marks too: its box is drawn again.
    hl::ElementBoxes b;
    if (popup_ && l.BoxesOf(popup_.get(), b)) {
        RECT box{b.border.x - scroll_.x, b.border.y - scroll_.y, b.border.x + b.border.width - scroll_.x,
                 b.border.y + b.border.height - scroll_.y};
        if (IntersectRect(&box, &box, &area)) {
            container_.BeginDraw(dc, box);
            l.Draw(reinterpret_cast<uintptr_t>(dc), -scroll_.x, -scroll_.y,
                   hl::Box{box.left, box.top, box.right - box.left, box.bottom - box.top});
            container_.EndDraw();
        }
    }
}

void PageWindow::Paint()
{
    // Laid out (and the scroll bar set, which may change the view) before the paint begins.
    LaidOut();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    const SIZE size{rc.right - rc.left, rc.bottom - rc.top};
    if (size.cx > 0 && size.cy > 0) {
        // The buffer is kept between paints and rebuilt only when the client size changes. Render
        // fills and draws just the invalid part, which is also the only part copied to the window.
        if (!backDc_ || size.cx != backSize_.cx || size.cy != backSize_.cy) {
            if (backDc_) {
                SelectObject(backDc_, backOld_);
                DeleteDC(backDc_);
            }
            if (backBitmap_)
                DeleteObject(backBitmap_);
            backDc_ = CreateCompatibleDC(dc);
            backBitmap_ = CreateCompatibleBitmap(dc, size.cx, size.cy);
            backOld_ = SelectObject(backDc_, backBitmap_);
            backSize_ = size;
        }
        // Drawn off screen, then shown at once: no flicker while the page is built up.
        Render(backDc_, ps.rcPaint);
        BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
               ps.rcPaint.bottom - ps.rcPaint.top, backDc_, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
    }
    EndPaint(hwnd_, &ps);
}

bool PageWindow::UpdateScrollBar()
{
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    // Both members are heights: cx is the page's, cy the view's. When neither has changed there is
    // nothing to set.
    const SIZE range{layout_.height(), rc.bottom - rc.top};
    if (range.cx == scrollRange_.cx && range.cy == scrollRange_.cy)
        return false;
    scrollRange_ = range;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    const bool overflows = range.cx > range.cy && range.cy > 0;
    // For a page of 1000 in a view of 400 the range is 0 to 999 with a page of 400, so the thumb's
    // last position is 999 - 400 + 1 = 600, the same as the limit in ScrollTo. A page that fits
    // gets the range 0 to 0, which hides the bar.
    si.nMax = overflows ? range.cx - 1 : 0;
    si.nPage = overflows ? static_cast<UINT>(range.cy) : 0;
    if (!overflows)
        scroll_.y = 0;
    si.nPos = scroll_.y;
    SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
    // Pulls the position back when the page has shrunk: scrolled to 600, a page now 700 high in a
    // view of 400 goes to 300.
    ScrollTo(scroll_.y);
    // The client area is measured again because showing or hiding the bar changes its width. True
    // tells LaidOut to lay out once more.
    RECT now{};
    GetClientRect(hwnd_, &now);
    return now.right != rc.right || now.bottom != rc.bottom;
}

// Clamps any request to what can be shown, so callers may pass a negative position or the full
// page height. A request that changes nothing returns before touching the bar, the edit controls
// or the screen.
void PageWindow::ScrollTo(int y)
{
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    const int most = std::max(0, layout_.height() - (rc.bottom - rc.top));
    y = std::clamp(y, 0, most);
    if (y == scroll_.y)
        return;
    scroll_.y = y;
    SetScrollPos(hwnd_, SB_VERT, y, TRUE);
    edits_.Sync(page_, layout_, -scroll_.x, -scroll_.y, container_.ControlFont());
    InvalidateRect(hwnd_, nullptr, FALSE);
}

NMHDR PageWindow::Header(UINT code) const
{
    NMHDR h{};
    h.hwndFrom = hwnd_;
    h.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_));
    h.code = code;
    return h;
}

LRESULT PageWindow::Notify(NMHDR* nm)
{
    // A registered callback takes the notification instead of the parent, not in addition to it.
    // With neither, the result is 0.
    if (callback_)
        return callback_(WM_NOTIFY, nm->idFrom, reinterpret_cast<LPARAM>(nm), callbackParam_);
    HWND parent = GetParent(hwnd_);
    return parent ? SendMessageW(parent, WM_NOTIFY, nm->idFrom, reinterpret_cast<LPARAM>(nm)) : 0;
}

bool PageWindow::LoadBytes(const BYTE* bytes, size_t length)
{
    // Forgetting the remote address first matters: LoadData and AttachBehavior look at remoteUrl_
    // to choose between the remote route and the host, and the new page's requests must go to the
    // host.
    CancelRemote();
    remoteUrl_.clear();
    return Show(bytes, length);
}

bool PageWindow::Show(const BYTE* bytes, size_t length)
{
    Busy busy(this);
    // A null pointer with a length is refused before anything is torn down, so the old page stays.
    // A length of zero is accepted and loads an empty page.
    if (!bytes && length)
        return false;
    // Handlers are told while the old tree still stands. All that refers to that tree (timers,
    // posted events, drop list, capture, popup, hover and pressed elements) is then let go before
    // page_.Load replaces it, so nothing left over can act on the new page.
    DetachAllHandlers();
    for (auto& [id, uid] : timers_)
        KillTimer(hwnd_, id);
    timers_.clear();
    posted_.clear();
    dropList_.Close(false);  // its options leave with the old page
    dropOwner_ = hl::NodeRef();
    dropOptions_.clear();
    ReleaseCapture();  // the element that held it leaves with the old page
    KillTimer(hwnd_, kRestTimer);
    popup_ = popupOwner_ = restOwner_ = hl::NodeRef();  // they leave with the old page
    popupSaved_.clear();
    const std::string utf8 =
        length ? PageTextUtf8(std::string_view(reinterpret_cast<const char*>(bytes), length)) : std::string();
    hoverChain_.clear();
    activeChain_.clear();
    pressed_ = hl::NodeRef();
    scroll_ = POINT{0, 0};
    layout_.ResetScroll();
    barDrag_ = 0;
    keyScroller_ = 0;
    container_.ForgetPictures();
    container_.missing_images().clear();
    layout_.Invalidate();
    page_.Load(utf8);
    // Loading calls out to the host and to behaviours, which may have destroyed the window. The
    // page did load, so the answer is still true, but the object must not lay out or draw any
    // more.
    if (doomed_)
        return true;
    LaidOut();  // places the new page's edit controls
    InvalidateRect(hwnd_, nullptr, TRUE);
    return true;
}

bool PageWindow::LoadData(const std::string& url, hl::DataType type, std::string& bytes)
{
    if (!remoteUrl_.empty())
        return RemoteData(url, type, bytes);
    Pending req;
    req.uri = hl::Utf8ToUtf16(url);
    // Requests can nest when the host starts another load while answering, so the outer one is
    // remembered on the stack and put back after Notify. DataReady sees only the innermost.
    Pending* outer = pending_;
    pending_ = &req;
    NMHL_LOAD_DATA nm{};
    nm.hdr = Header(HLN_LOAD_DATA);
    nm.uri = W(req.uri);
    nm.dataType = static_cast<UINT>(type);
    const LRESULT r = Notify(&nm.hdr);
    pending_ = outer;
    // The host can answer in two ways, and bytes passed through DataReady win over outData. An
    // answer given with no bytes still counts as one, so outData is not looked at and the load
    // fails.
    if (req.answered) {
        bytes = std::move(req.bytes);
        return !bytes.empty();
    }
    if (r != LOAD_DISCARD && nm.outData && nm.outDataSize) {
        bytes.assign(static_cast<const char*>(nm.outData), nm.outDataSize);
        return true;
    }
    return false;
}

bool PageWindow::DataReady(const std::u16string& uri, const BYTE* data, DWORD length)
{
    // Accepted only while LoadData is waiting, and only for exactly the address being asked for;
    // anything else returns false. Null data is recorded as an empty answer. The bytes are copied,
    // so the caller may free its buffer on return.
    if (pending_ && pending_->uri == uri) {
        pending_->answered = true;
        pending_->bytes.assign(reinterpret_cast<const char*>(data), data ? length : 0);
        return true;
    }
    return false;
}

void PageWindow::AttachBehavior(hl::Node* element, const std::string& name)
{
    if (!remoteUrl_.empty()) {
        AttachRemoteBehavior(element, name);
        return;
    }
    Busy busy(this);
    NMHL_ATTACH_BEHAVIOR nm{};
    nm.hdr = Header(HLN_ATTACH_BEHAVIOR);
    nm.element = H(element);
    nm.behaviorName = name.c_str();
    Notify(&nm.hdr);
    // The host may have removed the element while answering, so its handle is looked up again
    // before the handler is attached. No procedure means that nobody knew the behaviour.
    if (nm.elementProc && NodeOf(H(element)))
        AttachHandler(element, nm.elementProc, nm.elementTag, nm.elementEvents);
}

void PageWindow::DocumentComplete()
{
    NMHDR nm = Header(HLN_DOCUMENT_COMPLETE);
    Notify(&nm);
}

void PageWindow::AttachHandler(hl::Node* n, LPELEMENT_EVENT_PROC proc, LPVOID tag, UINT mask)
{
    if (!n || !proc)
        return;
    // A mask of 0 means that the handler is asked which events it wants. If it does not answer the
    // request it gets all of them.
    if (mask == 0) {
        UINT asked = HANDLE_ALL;
        if (!proc(tag, H(n), SUBSCRIPTIONS_REQUEST, &asked))
            asked = HANDLE_ALL;
        mask = asked;
    }
    hl::HandlerEntry e{reinterpret_cast<void*>(proc), tag, mask};
    auto& list = n->handlers();
    // Attaching a handler that is on the list already does nothing, so it is neither called twice
    // per event nor told of a second attach.
    if (std::find(list.begin(), list.end(), e) != list.end())
        return;
    list.push_back(e);
    INITIALIZATION_PARAMS p{BEHAVIOR_ATTACH};
    proc(tag, H(n), HANDLE_INITIALIZATION, &p);
}

bool PageWindow::DetachHandler(hl::Node* n, LPELEMENT_EVENT_PROC proc, LPVOID tag)
{
    auto& list = n->handlers();
    // The entry to look for is built with mask 0, so the search relies on the comparison of
    // entries leaving the mask out.
    hl::HandlerEntry e{reinterpret_cast<void*>(proc), tag, 0};
    auto it = std::find(list.begin(), list.end(), e);
    if (it == list.end())
        return false;
    // Removed before it is told, so a handler that detaches itself again or raises events from the
    // notice is no longer on the list.
    list.erase(it);
    INITIALIZATION_PARAMS p{BEHAVIOR_DETACH};
    proc(tag, H(n), HANDLE_INITIALIZATION, &p);
    return true;
}

bool PageWindow::SendBehaviorEvent(hl::Node* target, UINT code, hl::Node* source, UINT_PTR reason)
{
    Busy busy(this);
    if (!target)
        return false;
    hl::NodeRef keepSource(source);
    BEHAVIOR_EVENT_PARAMS p{code, H(target), H(source), reason};
    hl::NodeRef keepTarget(target);
    const bool handled =
        page_.Dispatch(target, HANDLE_BEHAVIOR_EVENT, [&](const hl::HandlerEntry& h, hl::Node* owner, bool sinking) {
            // The same parameter block goes to each handler in turn, so cmd is set anew every
            // time: with SINKING on the way down to the target, without it on the way back.
            p.cmd = sinking ? (code | SINKING) : code;
            // A window handler hears about the event's source; an element handler about itself.
            HELEMENT he = owner ? H(owner) : (source ? H(source) : H(target));
            return Invoke(h, he, HANDLE_BEHAVIOR_EVENT, &p) != FALSE;
        });
    // Following a link is the default action: it happens only when no handler took the click, the
    // page came from a remote address, and the target is still part of it.
    if (!handled && code == HYPERLINK_CLICK && !doomed_ && !remoteUrl_.empty() && page_.Owns(target))
        FollowRemoteLink(target);
    return handled;
}

void PageWindow::PostBehaviorEvent(hl::Node* target, UINT code, hl::Node* source, UINT_PTR reason)
{
    // Elements are stored by uid and not by pointer, so one that is deleted before the message
    // arrives is simply not found. Zero stands for no element.
    posted_.push_back({target ? target->uid() : 0, source ? source->uid() : 0, code, reason});
    PostMessageW(hwnd_, PostedEventMessage(), 0, 0);
}

void PageWindow::RunPostedEvents()
{
    Busy busy(this);
    std::vector<Posted> todo;
    // The whole list is taken at once. Events posted by the handlers below go into a new list and
    // run with their own message, so a handler that posts again cannot keep this loop going.
    // Further messages for events already run find the list empty.
    todo.swap(posted_);
    for (const Posted& e : todo) {
        hl::Node* target = page_.FindByUid(e.target);
        if (!target)
            continue;  // gone meanwhile
        SendBehaviorEvent(target, e.code, page_.FindByUid(e.source), e.reason);
    }
}

bool PageWindow::SendMouse(hl::Node* target, UINT cmd, UINT buttons, UINT altState, POINT pos)
{
    Busy busy(this);
    // While an element holds the capture, the mouse talks to it alone (while it is in the page).
    if (page_.capture() && !page_.Owns(page_.capture()))
        ReleaseCapture();
    if (page_.capture())
        target = page_.capture();
    if (!target)
        return false;
    MOUSE_PARAMS p{};
    p.target = H(target);
    p.pos_document = pos;
    p.button_state = buttons;
    p.alt_state = altState;
    return page_.Dispatch(target, HANDLE_MOUSE, [&](const hl::HandlerEntry& h, hl::Node* owner, bool sinking) {
        p.cmd = sinking ? (cmd | SINKING) : cmd;
        // Positions relative to the border box of the element whose handler runs.
        hl::ElementBoxes b;
        // With a border box at (40, 100) and the mouse at document (50, 130), the handler gets
        // (10, 30). It is worked out per handler, since each parent on the way has its own box. An
        // element without a box gets the document position.
        if (layout_.BoxesOf(owner ? owner : target, b))
            p.pos = POINT{pos.x - b.border.x, pos.y - b.border.y};
        else
            p.pos = pos;
        return Invoke(h, owner ? H(owner) : H(target), HANDLE_MOUSE, &p) != FALSE;
    });
}

// Sends one key event through the page's handlers and returns whether one took it; callers run
// their default action only on false. A null target also gives false.
bool PageWindow::SendKey(hl::Node* target, UINT cmd, UINT keyCode, UINT altState)
{
    Busy busy(this);
    if (!target)
        return false;
    KEY_PARAMS p{};
    p.target = H(target);
    p.key_code = keyCode;
    p.alt_state = altState;
    return page_.Dispatch(target, HANDLE_KEY, [&](const hl::HandlerEntry& h, hl::Node* owner, bool sinking) {
        p.cmd = sinking ? (cmd | SINKING) : cmd;
        return Invoke(h, owner ? H(owner) : H(target), HANDLE_KEY, &p) != FALSE;
    });
}

void PageWindow::MoveFocus(hl::Node* to, bool byMouse)
{
    Busy busy(this);
    hl::NodeRef old(page_.focus());
    // Also what stops the loop between page focus and window focus: SetFocus below can lead back
    // here through OnEditFocus, and by then the page's focus is already the new element.
    if (old.get() == to)
        return;
    if (dropList_.IsOpen() && dropOwner_.get() != to)
        dropList_.Close();
    hl::NodeRef next(to);
    auto fire = [&](hl::Node* target, UINT cmd) {
        FOCUS_PARAMS p{};
        p.target = H(target);
        p.by_mouse_click = byMouse;
        page_.Dispatch(target, HANDLE_FOCUS, [&](const hl::HandlerEntry& h, hl::Node* owner, bool sinking) {
            p.cmd = sinking ? (cmd | SINKING) : cmd;
            return Invoke(h, owner ? H(owner) : H(target), HANDLE_FOCUS, &p) != FALSE;
        });
    };
    if (old) {
        // The old element loses its state and the page its focus before FOCUS_LOST is sent, so a
        // handler sees the page without focus. That handler may remove the next element, hence the
        // ownership test before it is given the focus.
        old->set_state(old->state() & ~hl::STATE_FOCUS);
        page_.set_focus(nullptr);
        if (page_.Owns(old.get()))
            fire(old.get(), FOCUS_LOST);
    }
    if (next && page_.Owns(next.get())) {
        next->set_state(next->state() | hl::STATE_FOCUS);
        page_.set_focus(next.get());
        fire(next.get(), FOCUS_GOT);
        // The keyboard follows: into the element's edit control, else to the page window.
        if (page_.focus() == next.get() && !doomed_) {
            HWND want = KeyboardWindowOf(next.get());
            // The keyboard moves only if the FOCUS_GOT handlers left the focus here; one of them
            // may have passed it to another element.
            if (GetFocus() != want)
                SetFocus(want);
        }
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
}

HWND PageWindow::KeyboardWindowOf(hl::Node* n)
{
    if (!n)
        return hwnd_;
    // Edit controls are created and placed by the layout, so it must be current before their
    // windows are looked up. An editable drop-down has no field of its own; its caption has.
    LaidOut();
    HWND edit = edits_.WindowOf(n);
    if (!edit && hl::IsEditableDropDown(n))
        edit = edits_.WindowOf(hl::CaptionOf(n));
    return edit ? edit : hwnd_;
}

void PageWindow::SetCapture(hl::Node* n)
{
    page_.set_capture(n);
    ::SetCapture(hwnd_);
}

void PageWindow::ReleaseCapture()
{
    // Cleared before the system call, which sends WM_CAPTURECHANGED straight back into Proc. That
    // case also drops the pressed element and any scroll bar drag.
    page_.set_capture(nullptr);
    if (GetCapture() == hwnd_)
        ::ReleaseCapture();
}

void PageWindow::SetTimer(hl::Node* n, UINT ms)
{
    // uid 5 gives 0x48540005. uid 0x10005 has the same low 16 bits and moves on to 0x48540006 if
    // the first is in use. timers_ records which uid an id stands for, so OnTimer never has to
    // work it out backwards.
    const UINT_PTR id = kTimerBase + (n->uid() & 0xFFFF);
    // Ids are derived from uids; a clash is resolved by taking the next free one.
    UINT_PTR use = 0;
    for (auto& [tid, uid] : timers_) {
        if (uid == n->uid())
            use = tid;
    }
    // Zero stops the element's timer. Any other value for an element that has one reuses its id,
    // which restarts it with the new interval, so an element never has two.
    if (ms == 0) {
        if (use) {
            KillTimer(hwnd_, use);
            timers_.erase(use);
        }
        return;
    }
    if (!use) {
        use = id;
        while (timers_.count(use))
            ++use;
    }
    timers_[use] = n->uid();
    ::SetTimer(hwnd_, use, ms, nullptr);
}

void PageWindow::OnTimer(UINT_PTR id)
{
    Busy busy(this);
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    // If the element is gone, no handler runs and the timer is removed below. The entry is erased
    // by id and not through the iterator, because a handler may have changed timers_ in the
    // meantime.
    hl::Node* n = page_.FindByUid(it->second);
    bool keep = false;
    if (n) {
        TIMER_PARAMS p{0};
        keep = hl::Page::DispatchTo(n, HANDLE_TIMER, [&](const hl::HandlerEntry& h, hl::Node* owner, bool) {
            return Invoke(h, H(owner), HANDLE_TIMER, &p) != FALSE;
        });
    }
    // A tick that no handler wanted ends the timer.
    if (!keep) {
        KillTimer(hwnd_, id);
        timers_.erase(id);
    }
}

// Dispatches one message of the window. handled starts as FALSE and is set where the message needs
// no further processing; WM_SIZE, WM_SETFOCUS and WM_CAPTURECHANGED act but leave it FALSE.
LRESULT PageWindow::Proc(UINT msg, WPARAM wParam, LPARAM lParam, BOOL* handled)
{
    *handled = FALSE;
    if (msg == PostedEventMessage()) {
        RunPostedEvents();
        *handled = TRUE;
        return 0;
    }
    if (msg == FetchImagesMessage()) {
        FetchMissingImages();
        *handled = TRUE;
        return 0;
    }
    if (msg == WebFetchedMessage()) {
        OnFetched();
        *handled = TRUE;
        return 0;
    }
    switch (msg) {
    case WM_TIMER:
        if (wParam == kRestTimer) {
            OnRestTimer();
            *handled = TRUE;
        } else if (wParam == kFetchTimer) {
            OnFetchTimeout();
            *handled = TRUE;
        } else if (timers_.count(wParam)) {
            OnTimer(wParam);
            *handled = TRUE;
        }
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: {
        Busy busy(this);
        const UINT alt = AltState();
        // Keys go to the focus element; without one, to the body, so that handlers on the body
        // and the root both hear them.
        hl::NodeRef target(page_.focus());
        // The search stops at the first body element. A page without one sends its keys to the
        // root, so keys always have a target.
        if (!target) {
            hl::ForEachElementBelow(page_.root(), [&](hl::Node* n) {
                if (n->tag() == "body")
                    target = hl::NodeRef(n);
                return target.get() != nullptr;
            });
        }
        if (!target)
            target = hl::NodeRef(page_.root());
        // An open option list takes the keys that move through it.
        if (msg == WM_KEYDOWN && dropList_.OnKey(static_cast<UINT>(wParam))) {
            *handled = TRUE;
            return 0;
        }
        // Order of precedence for a key: an open option list, then the page's handlers, then
        // DefaultKey. DefaultKey runs for WM_KEYDOWN alone, so an action happens once per press
        // and not again for the character or the release.
        const UINT cmd = msg == WM_KEYDOWN ? KEY_DOWN : msg == WM_KEYUP ? KEY_UP : KEY_CHAR;
        *handled = SendKey(target.get(), cmd, static_cast<UINT>(wParam), alt);
        // What a key does when no handler took it: Tab order, controls, scrolling.
        if (!*handled && !doomed_ && msg == WM_KEYDOWN)
            *handled = DefaultKey(static_cast<UINT>(wParam), alt);
        // Tab has done its work as WM_KEYDOWN; the character that follows is marked handled so
        // that it goes no further.
        if (msg == WM_CHAR && wParam == '\t')
            *handled = TRUE;
        return 0;
    }
    case WM_GETDLGCODE: *handled = TRUE; return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_ERASEBKGND: *handled = TRUE; return 1;
    case WM_PAINT:
        Paint();
        *handled = TRUE;
        return 0;
    case WM_PRINTCLIENT: {
        RECT rc{};
        GetClientRect(hwnd_, &rc);
        Render(reinterpret_cast<HDC>(wParam), rc);
        *handled = TRUE;
        return 0;
    }
    case WM_SIZE: InvalidateRect(hwnd_, nullptr, FALSE); return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        OnMouse(msg, wParam, lParam);
        *handled = TRUE;
        return 0;
    case WM_MOUSELEAVE:
        // Windows ends leave tracking when it sends this message. Clearing the flag makes the next
        // mouse move ask for it again.
        tracking_ = false;
        KillTimer(hwnd_, kRestTimer);
        restOwner_ = hl::NodeRef();
        HidePopup();
        ClearHover();
        *handled = TRUE;
        return 0;
    case WM_MOUSEWHEEL:
        OnWheel(wParam, lParam);
        *handled = TRUE;
        return 0;
    case WM_VSCROLL: {
        RECT rc{};
        GetClientRect(hwnd_, &rc);
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        // The position comes from GetScrollInfo because the message carries only 16 bits of it:
        // 70000 would arrive as 4464 on a very long page.
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(hwnd_, SB_VERT, &si);
        int y = scroll_.y;
        switch (LOWORD(wParam)) {
        case SB_LINEUP: y -= 16; break;
        case SB_LINEDOWN: y += 16; break;
        case SB_PAGEUP: y -= rc.bottom; break;
        case SB_PAGEDOWN: y += rc.bottom; break;
        case SB_TOP: y = 0; break;
        case SB_BOTTOM: y = layout_.height(); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: y = si.nTrackPos; break;
        default: break;
        }
        ScrollTo(y);
        *handled = TRUE;
        return 0;
    }
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == hwnd_) {
            bool hand = false;
            // The whole chain is looked at, so an element inside a link or button shows the hand
            // too.
            for (const hl::NodeRef& n : hoverChain_) {
                const uint32_t k = hl::ControlKindOf(n.get());
                if (k == hl::kCtlHyperlink || k == hl::kCtlButton)
                    hand = true;
            }
            SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(hand ? IDC_HAND : IDC_ARROW)));
            *handled = TRUE;
            return TRUE;
        }
        return 0;
    case WM_SETFOCUS:
        // The keyboard goes on to the focus element's edit control, when it has one.
        if (HWND edit = KeyboardWindowOf(page_.focus()); edit != hwnd_)
            SetFocus(edit);
        return 0;
    case WM_COMMAND:
        if (edits_.OnCommand(wParam, lParam))
            *handled = TRUE;
        return 0;
    case WM_CAPTURECHANGED:
        // Runs when another window takes the mouse or it is released. The press is forgotten, so a
        // later button release over the same control does not count as a click. Capturing again
        // for this same window is ignored.
        if (reinterpret_cast<HWND>(lParam) != hwnd_) {
            page_.set_capture(nullptr);
            buttonCapture_ = false;
            barDrag_ = 0;
            pressed_ = hl::NodeRef();
            SetActiveChain(nullptr);
        }
        return 0;
    default: (void)lParam; return 0;
    }
}

namespace {

bool Enabled(const hl::Node* n)
{
    // A disabled element disables everything inside it, so the parents are checked as well.
    for (const hl::Node* p = n; p; p = p->parent()) {
        if (p->state() & hl::STATE_DISABLED)
            return false;
    }
    return true;
}

// The control an element belongs to (itself or the nearest control above it).
hl::Node* ControlOf(hl::Node* n)
{
    for (hl::Node* p = n; p; p = p->parent()) {
        if (p->IsElement() && hl::ControlKindOf(p) != hl::kCtlNo)
            return p;
    }
    return nullptr;
}

// A list shown as rows (not a drop-down): its rows are chosen as they are pressed.
bool IsListBox(uint32_t k)
{
    return k == hl::kCtlSelectSingle || k == hl::kCtlSelectMultiple;
}

// Elements that take the focus by Tab or by a click: controls and links, and whatever names a
// non-negative "tabindex"; a negative one takes an element out.
int TabIndex(const hl::Node* n, bool* focusable)
{
    int index = 0;
    bool can = false;
    switch (hl::ControlKindOf(n)) {
    case hl::kCtlNo:
    case hl::kCtlProgress:  // shows a value, takes no input
        break;
    default: can = true; break;
    }
    // An attribute that is not an integer is ignored and the control kind decides. So a div with
    // "0" can take the focus, and a button with "-1" cannot.
    if (const std::u16string* t = n->GetAttribute("tabindex")) {
        const hl::Value v = hl::Value::FromString(*t);
        if (v.type == hl::Value::T_INT) {
            index = v.i;
            can = v.i >= 0;
        }
    }
    *focusable = can;
    return index;
}

}  // namespace

UINT PageWindow::AltState()
{
    UINT alt = 0;
    if (GetKeyState(VK_CONTROL) < 0)
        alt |= CONTROL_KEY_PRESSED;
    if (GetKeyState(VK_SHIFT) < 0)
        alt |= SHIFT_KEY_PRESSED;
    if (GetKeyState(VK_MENU) < 0)
        alt |= ALT_KEY_PRESSED;
    return alt;
}

hl::Node* PageWindow::HitElement(POINT client)
{
    const hl::Layout& l = LaidOut();
    // Turns the client position into a document position for the hit test. Where nothing is hit
    // the root is returned, so mouse events on empty space still reach handlers there.
    hl::Node* n = page_.FindByUid(l.HitTest(client.x + scroll_.x, client.y + scroll_.y));
    return n ? n : page_.root();
}

std::vector<hl::Node*> PageWindow::TabOrder()
{
    const hl::Layout& l = LaidOut();
    std::vector<std::pair<int, hl::Node*>> found;
    hl::ForEachElementBelow(page_.root(), [&](hl::Node* n) {
        bool can = false;
        const int index = TabIndex(n, &can);
        hl::ElementBoxes b;
        // Disabled elements and those without a visible box are left out, so Tab never lands where
        // the user can see nothing.
        if (can && Enabled(n) && l.BoxesOf(n, b) && b.border.width > 0 && b.border.height > 0)
            found.emplace_back(index, n);
        return false;
    });
    // Positive indices first, in their order; then the rest in document order.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // With indices A 0, B 2, C 1, D 0 in document order the result is C, B, A, D. The sort
        // must be stable, since equal indices compare as equal and rely on it to keep document
        // order.
        const bool pa = a.first > 0, pb = b.first > 0;
        if (pa != pb)
            return pa;
        return pa && a.first < b.first;
    });
    std::vector<hl::Node*> out;
    for (auto& f : found)
        out.push_back(f.second);
    return out;
}

void PageWindow::MoveTab(bool back)
{
    const std::vector<hl::Node*> order = TabOrder();
    if (order.empty())
        return;
    const auto at = std::find(order.begin(), order.end(), page_.focus());
    size_t next = 0;
    // With no focus, or a focus outside the order, such as an element disabled since, Tab starts
    // at the first element and Shift+Tab at the last.
    if (at == order.end()) {
        next = back ? order.size() - 1 : 0;
    } else {
        const size_t i = static_cast<size_t>(at - order.begin());
        // Wraps at both ends. The size is added before subtracting because the index is unsigned:
        // going back from 0 among 3 gives (0 + 3 - 1) % 3 = 2.
        next = back ? (i + order.size() - 1) % order.size() : (i + 1) % order.size();
    }
    hl::NodeRef to(order[next]);
    MoveFocus(to.get(), false);
    if (!doomed_ && page_.Owns(to.get()))
        ScrollIntoView(to.get());
}

// Performs a control's default action for a click or key. Sends the event that belongs to the
// control's kind, and does nothing for a control that is disabled or has left the page.
void PageWindow::Activate(hl::Node* control, UINT reason)
{
    Busy busy(this);
    if (!control || !page_.Owns(control) || !Enabled(control))
        return;
    hl::NodeRef keep(control);
    switch (hl::ControlKindOf(control)) {
    case hl::kCtlButton: SendBehaviorEvent(control, BUTTON_CLICK, control, reason); break;
    case hl::kCtlCheckbox:
        // The state flips before the events go out, so handlers read the new value. The first
        // event may remove the control, so it is checked again before BUTTON_CLICK.
        control->set_state(control->state() ^ hl::STATE_CHECKED);
        InvalidateRect(hwnd_, nullptr, FALSE);
        SendBehaviorEvent(control, BUTTON_STATE_CHANGED, control, reason);
        if (!doomed_ && page_.Owns(control))
            SendBehaviorEvent(control, BUTTON_CLICK, control, reason);
        break;
    case hl::kCtlRadio: {
        // One of a group (the radio buttons of the page with the same name) is chosen.
        if (!(control->state() & hl::STATE_CHECKED)) {
            const std::u16string* name = control->GetAttribute("name");
            hl::ForEachElementBelow(page_.root(), [&](hl::Node* n) {
                if (n != control && hl::ControlKindOf(n) == hl::kCtlRadio) {
                    const std::u16string* other = n->GetAttribute("name");
                    if (name && other && *name == *other)
                        n->set_state(n->state() & ~hl::STATE_CHECKED);
                }
                return false;
            });
            control->set_state(control->state() | hl::STATE_CHECKED);
            InvalidateRect(hwnd_, nullptr, FALSE);
            SendBehaviorEvent(control, BUTTON_STATE_CHANGED, control, reason);
        }
        if (!doomed_ && page_.Owns(control))
            SendBehaviorEvent(control, BUTTON_CLICK, control, reason);
        break;
    }
    case hl::kCtlDropDown: OpenDropDown(control); break;
    case hl::kCtlHyperlink: {
        // Links without the "hyperlink" behaviour still report their clicks.
        const auto& b = control->attached_behaviors();
        // With that behaviour attached nothing is sent from here, so that one click is not
        // reported twice.
        if (std::find(b.begin(), b.end(), "hyperlink") != b.end())
            break;
        control->set_state(control->state() | hl::STATE_VISITED);
        SendBehaviorEvent(control, HYPERLINK_CLICK, control, reason);
        break;
    }
    default: break;
    }
}

void PageWindow::ChooseOption(hl::Node* list, hl::Node* option, UINT reason)
{
    if (!list || !option)
        return;
    // Choosing the option chosen already changes nothing, unless an editable caption was typed
    // over since: then the choice puts the option's text back.
    const hl::Node* caption = hl::IsEditableDropDown(list) ? hl::CaptionOf(list) : nullptr;
    if ((option->state() & hl::STATE_CHECKED) && (!caption || caption->InnerText() == option->InnerText()))
        return;
    hl::NodeRef keepList(list), keepOption(option);
    // Refusal by SelectOption means no redraw and no event. The list and the option are held
    // because handlers of the event may remove them. The event goes to the list, with the option
    // as its source.
    if (!hl::SelectOption(list, option))
        return;
    InvalidateRect(hwnd_, nullptr, FALSE);
    SendBehaviorEvent(list, SELECT_SELECTION_CHANGED, option, reason);
}

void PageWindow::OpenDropDown(hl::Node* list)
{
    dropList_.Close(false);
    // The marks of a list opened earlier are taken off here, since dropOwner_ is about to be
    // replaced and nothing would point to that list any more.
    if (dropOwner_ && page_.Owns(dropOwner_.get()))
        dropOwner_->set_state(dropOwner_->state() & ~(hl::STATE_OWNS_POPUP | hl::STATE_EXPANDED));
    dropOwner_ = hl::NodeRef();
    dropOptions_.clear();
    std::vector<hl::NodeRef> options;
    std::vector<std::u16string> rows;
    int current = -1;
    // options and rows are filled side by side, so the row number passed to DropListClosed is the
    // index of its option. The current row stays -1 when none is chosen.
    for (hl::Node* o : hl::OptionsOf(list)) {
        if (o->state() & hl::STATE_CHECKED)
            current = static_cast<int>(options.size());
        options.emplace_back(o);
        rows.push_back(o->InnerText());
    }
    // A list without options does not open, and its state is not touched.
    if (options.empty())
        return;
    hl::ElementBoxes b;
    RECT anchor{0, 0, 0, 0};
    if (LaidOut().BoxesOf(list, b))
        anchor = RECT{b.border.x - scroll_.x, b.border.y - scroll_.y, b.border.x + b.border.width - scroll_.x,
                      b.border.y + b.border.height - scroll_.y};
    // Converts the box's two corners from client to screen coordinates, as the option list is a
    // window of its own.
    MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&anchor), 2);
    dropOwner_ = hl::NodeRef(list);
    dropOptions_ = std::move(options);
    list->set_state(list->state() | hl::STATE_OWNS_POPUP | hl::STATE_EXPANDED);
    InvalidateRect(hwnd_, nullptr, FALSE);
    // A list that fails to open is treated as closed without a choice, which takes the popup and
    // expanded marks off again.
    if (!dropList_.Open(GetAncestor(hwnd_, GA_ROOT), anchor, std::move(rows), current, container_.ControlFont(),
                        [this](int row) { DropListClosed(row); }))
        DropListClosed(-1);
}

void PageWindow::DropListClosed(int row)
{
    Busy busy(this);
    hl::NodeRef list = dropOwner_;
    std::vector<hl::NodeRef> options;
    // The members are emptied before anything is called. The event sent by ChooseOption may open
    // another list, which then sets them afresh without this method wiping them.
    options.swap(dropOptions_);
    dropOwner_ = hl::NodeRef();
    if (!list || !page_.Owns(list.get()))
        return;
    list->set_state(list->state() & ~(hl::STATE_OWNS_POPUP | hl::STATE_EXPANDED));
    InvalidateRect(hwnd_, nullptr, FALSE);
    // A row of -1 means nothing was chosen. The page may have changed while the list was open, so
    // the option must still lie inside the list to be chosen.
    if (row >= 0 && static_cast<size_t>(row) < options.size() && list->IsAncestorOf(options[row].get()))
        ChooseOption(list.get(), options[row].get(), BY_MOUSE_CLICK);
}

bool PageWindow::DefaultKey(UINT key, UINT alt)
{
    if (key == VK_TAB) {
        MoveTab((alt & SHIFT_KEY_PRESSED) != 0);
        return true;
    }
    hl::Node* f = page_.focus();
    // A focused control that is disabled is treated as no control, so its keys fall through to
    // scrolling.
    const uint32_t kind = f && Enabled(f) ? hl::ControlKindOf(f) : hl::kCtlNo;
    switch (kind) {
    case hl::kCtlButton:
    case hl::kCtlHyperlink:
        if (key == VK_SPACE || key == VK_RETURN) {
            Activate(f, BY_KEY_CLICK);
            return true;
        }
        break;
    case hl::kCtlCheckbox:
    case hl::kCtlRadio:
        if (key == VK_SPACE) {
            Activate(f, BY_KEY_CLICK);
            return true;
        }
        break;
    case hl::kCtlDropDown:
    case hl::kCtlSelectSingle:
    case hl::kCtlSelectMultiple: {
        if (kind == hl::kCtlDropDown && (key == VK_F4 || (key == VK_DOWN && (alt & ALT_KEY_PRESSED)))) {
            OpenDropDown(f);
            return true;
        }
        if (key != VK_UP && key != VK_DOWN)
            break;
        const std::vector<hl::Node*> options = hl::OptionsOf(f);
        // The arrow is used up even though there is nothing to choose; otherwise it would scroll
        // the page behind the list.
        if (options.empty())
            return true;
        size_t i = 0;
        bool any = false;
        for (size_t k = 0; k < options.size(); ++k) {
            if (options[k]->state() & hl::STATE_CHECKED)
                i = k, any = true;
        }
        // With three options and the second chosen, Up gives the first and Down the third; at
        // either end the choice stays. With nothing chosen, both keys take the first option.
        if (any)
            i = key == VK_UP ? (i ? i - 1 : 0) : std::min(i + 1, options.size() - 1);
        ChooseOption(f, options[i], BY_KEY_CLICK);
        return true;
    }
    default: break;
    }
    // Scrollers inside the page get the key first, from the innermost outward, and the page moves
    // only when none of them could.
    if (KeyScrollElement(key))
        return true;
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    // A page that fits leaves the key unhandled.
    if (layout_.height() <= rc.bottom)
        return false;
    switch (key) {
    case VK_UP: ScrollTo(scroll_.y - 16); return true;
    case VK_DOWN: ScrollTo(scroll_.y + 16); return true;
    case VK_PRIOR: ScrollTo(scroll_.y - rc.bottom); return true;
    case VK_NEXT: ScrollTo(scroll_.y + rc.bottom); return true;
    case VK_HOME: ScrollTo(0); return true;
    case VK_END: ScrollTo(layout_.height()); return true;
    default: return false;
    }
}

bool PageWindow::KeyScrollElement(UINT key)
{
    LaidOut();
    hl::ScrollState s;
    // The element with the focus decides which scroller moves. Only if it lies in none does the
    // one last used by mouse or wheel get the keys, and only while it still exists in the layout.
    uint32_t uid = layout_.ScrollerFor(page_.focus());
    if (!uid && layout_.ScrollOf(keyScroller_, s))
        uid = keyScroller_;
    // An element that cannot move further that way leaves the key to the one around it.
    for (; uid; uid = OuterScroller(uid)) {
        if (!layout_.ScrollOf(uid, s))
            return false;
        int top = s.top;
        switch (key) {
        case VK_UP: top -= 16; break;
        case VK_DOWN: top += 16; break;
        case VK_PRIOR: top -= s.view.height; break;
        case VK_NEXT: top += s.view.height; break;
        case VK_HOME: top = 0; break;
        case VK_END: top = s.Most(); break;
        default: return false;
        }
        if (ScrollElementTo(uid, top))
            return true;
    }
    return false;
}

bool PageWindow::PressScrollBar(POINT doc)
{
    LaidOut();
    // doc is in document coordinates. Returns false when no scroll bar lies there, and the press
    // then goes on to the page as usual.
    const uint32_t uid = layout_.ScrollBarAt(doc.x, doc.y);
    hl::Box track, thumb;
    hl::ScrollState s;
    if (!uid || !layout_.ScrollBar(uid, track, thumb) || !layout_.ScrollOf(uid, s))
        return false;
    keyScroller_ = uid;
    if (GetCapture() != hwnd_)
        ::SetCapture(hwnd_);
    buttonCapture_ = true;
    if (thumb.Contains(doc.x, doc.y)) {
        barDrag_ = uid;
        // Remembers where on the thumb it was grabbed, so that it does not jump. With the thumb at
        // 100 and a press at 110 the offset is 10, and dragging to 150 puts the thumb's top at
        // 140.
        barGrab_ = doc.y - thumb.y;
    } else {
        // A press on the track beside the thumb moves by one view height towards the mouse and
        // starts no drag.
        ScrollElementTo(uid, doc.y < thumb.y ? s.top - s.view.height : s.top + s.view.height);
    }
    return true;
}

void PageWindow::OnWheel(WPARAM wParam, LPARAM lParam)
{
    Busy busy(this);
    POINT client{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Wheel messages carry screen coordinates, unlike the other mouse messages, which arrive in
    // client coordinates.
    ScreenToClient(hwnd_, &client);
    const POINT doc{client.x + scroll_.x, client.y + scroll_.y};
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    if (dropList_.IsOpen()) {
        dropList_.OnWheel(delta);
        return;
    }
    hl::NodeRef hit(HitElement(client));
    // Handlers hear the wheel's delta (WHEEL_DELTA a notch, positive away from the user) in
    // button_state; one that handles it keeps the page where it is.
    if (SendMouse(hit.get(), MOUSE_WHEEL, static_cast<UINT>(delta), AltState(), doc) || doomed_)
        return;
    // One notch of 120 gives 48 pixels. Multiplying before dividing keeps the finer steps of
    // smooth wheels: a delta of 30 gives 12. A positive delta scrolls up, hence the subtraction
    // below.
    const int step = delta * 48 / WHEEL_DELTA;
    if (page_.Owns(hit.get())) {
        for (uint32_t uid = layout_.ScrollerFor(hit.get()); uid; uid = OuterScroller(uid)) {
            hl::ScrollState s;
            // The innermost scroller that can still move takes the whole step. It also becomes the
            // one the keyboard scrolls when the focus lies in no scroller.
            if (layout_.ScrollOf(uid, s) && ScrollElementTo(uid, s.top - step)) {
                keyScroller_ = uid;
                return;
            }
        }
    }
    ScrollTo(scroll_.y - step);
}

void PageWindow::MarkChain(std::vector<hl::NodeRef>& chain, hl::Node* from, uint32_t bit)
{
    // The old bits are cleared before the new ones are set, so elements in both chains end up
    // marked. The chain holds references, so an element removed from the page can still be
    // unmarked later.
    for (const hl::NodeRef& n : chain)
        n->set_state(n->state() & ~bit);
    chain.clear();
    for (hl::Node* n = from; n; n = n->parent()) {
        n->set_state(n->state() | bit);
        chain.emplace_back(n);
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void PageWindow::SetActiveChain(hl::Node* from)
{
    MarkChain(activeChain_, from, hl::STATE_ACTIVE);
}

void PageWindow::UpdateHover(hl::Node* deepest, POINT doc)
{
    // The front of the chain is the deepest element, as MarkChain fills it from there upward.
    // Moving within the same element sends nothing.
    hl::NodeRef old(hoverChain_.empty() ? nullptr : hoverChain_.front().get());
    if (old.get() == deepest)
        return;
    MarkChain(hoverChain_, deepest, hl::STATE_HOVER);
    const UINT alt = AltState();
    if (old && page_.Owns(old.get()))
        SendMouse(old.get(), MOUSE_LEAVE, 0, alt, doc);
    // The leave handler may have changed the page. The pointer is plain, so the caller must hold a
    // reference to the element for this test to be sound.
    if (deepest && !doomed_ && page_.Owns(deepest))
        SendMouse(deepest, MOUSE_ENTER, 0, alt, doc);
}

hl::Node* PageWindow::PopupOf(hl::Node* element)
{
    if (!element || !element->IsElement())
        return nullptr;
    const std::u16string* ref = element->GetAttribute("popup");
    if (!ref || ref->empty())
        ref = element->GetAttribute("titleid");
    if (ref && !ref->empty()) {
        // Both "tip" and "#tip" find the element with the id tip. A lone "#" names nothing, and
        // the search goes on to a popup child.
        std::u16string id = (*ref)[0] == u'#' ? ref->substr(1) : *ref;
        hl::Node* found = nullptr;
        if (!id.empty()) {
            hl::ForEachElementBelow(element->Top(), [&](hl::Node* n) {
                const std::u16string* v = n->GetAttribute("id");
                if (v && *v == id)
                    found = n;
                return found != nullptr;
            });
        }
        // An element that names itself is not its own popup.
        if (found && found != element)
            return found;
    }
    for (hl::Node* c : element->children()) {
        if (c->IsElement() && c->tag() == "popup")
            return c;
    }
    return nullptr;
}

void PageWindow::TrackPopup(hl::Node* deepest, POINT doc)
{
    hl::Node* owner = deepest;
    // Takes the nearest element, going outward, that has a popup, so resting on text inside it
    // counts as well.
    while (owner && !PopupOf(owner))
        owner = owner->parent();
    // Moving inside the element whose popup shows keeps it.
    if (popupOwner_ && owner == popupOwner_.get())
        return;
    HidePopup();
    restOwner_ = hl::NodeRef(owner);
    restPos_ = doc;
    if (owner)
        ::SetTimer(hwnd_, kRestTimer, kRestMs, nullptr);  // every move starts the wait again
    else
        KillTimer(hwnd_, kRestTimer);
}

void PageWindow::OnRestTimer()
{
    // Windows timers repeat, so this one is stopped at its first tick. restOwner_ is cleared too,
    // so a tick already in the queue shows nothing.
    KillTimer(hwnd_, kRestTimer);
    hl::NodeRef owner = restOwner_;
    restOwner_ = hl::NodeRef();
    // Only while the mouse is still over the element.
    bool hovered = false;
    for (const hl::NodeRef& n : hoverChain_)
        hovered = hovered || n.get() == owner.get();
    if (owner && hovered && page_.Owns(owner.get()))
        ShowPopup(owner.get(), restPos_);
}

bool PageWindow::ShowPopup(hl::Node* ownerNode, POINT pos)
{
    Busy busy(this);
    HidePopup();
    hl::NodeRef owner(ownerNode);
    hl::NodeRef popup(PopupOf(ownerNode));
    if (!owner || !popup || !page_.Owns(owner.get()))
        return false;
    // The marks are set before POPUP_REQUEST is sent, and the popup's contents are judged only
    // afterwards, because a handler may fill it in reply. If nothing worth showing comes of it,
    // both marks are taken off.
    owner->set_state(owner->state() | hl::STATE_OWNS_POPUP);
    popup->set_state(popup->state() | hl::STATE_POPUP);
    SendBehaviorEvent(popup.get(), POPUP_REQUEST, owner.get(), BY_MOUSE_CLICK);
    bool worth = false;
    if (!doomed_ && page_.Owns(popup.get()) && page_.Owns(owner.get())) {
        // A popup its handlers left without text or picture has nothing to tell.
        for (char16_t c : popup->InnerText())
            worth = worth || (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n' && c != 0xA0);
        hl::ForEachElementBelow(popup.get(), [&](hl::Node* n) {
            worth = worth || n->tag() == "img";
            return worth;
        });
    }
    if (!worth) {
        owner->set_state(owner->state() & ~hl::STATE_OWNS_POPUP);
        popup->set_state(popup->state() & ~hl::STATE_POPUP);
        return false;
    }
    popup_ = popup;
    popupOwner_ = owner;
    popupSaved_.clear();
    // Keeps the element's own values of the styles about to be overwritten. A key without a value
    // is not saved, and that is how HidePopup knows to leave it unset.
    for (const char* key : kPopupStyles) {
        auto it = popup->runtime_styles().find(key);
        if (it != popup->runtime_styles().end())
            popupSaved_[key] = it->second;
    }
    auto place = [&](int x, int y) {
        // Asked for anew at each placing: the layout between two placings must see the change.
        auto& styles = popup->runtime_styles();
        styles["display"] = "block";
        styles["position"] = "absolute";
        styles["left"] = std::to_string(x) + "px";
        styles["top"] = std::to_string(y) + "px";
        styles["z-index"] = "10000";
    };
    // Laid out once where it is wanted to learn its size and how its containing block shifts it,
    // then moved so that it stays inside the view (to the left of or above the mouse if need be).
    POINT want{pos.x + kPopupGapX, pos.y + kPopupGapY};
    place(want.x, want.y);
    hl::ElementBoxes b;
    LaidOut();
    if (layout_.BoxesOf(popup.get(), b)) {
        RECT rc{};
        GetClientRect(hwnd_, &rc);
        const int viewLeft = scroll_.x, viewTop = scroll_.y;
        const int viewRight = viewLeft + rc.right, viewBottom = viewTop + rc.bottom;
        POINT at = want;
        // With the view ending at 800, the mouse at 780 and a popup 100 wide, the wanted 792 would
        // run over; the popup goes to min(780 - 4 - 100, 800 - 100) = 676. One too wide for the
        // view starts at its left edge.
        if (at.x + b.margin.width > viewRight)
            at.x = std::max(viewLeft, std::min(pos.x - 4 - b.margin.width, viewRight - b.margin.width));
        if (at.y + b.margin.height > viewBottom)
            at.y = std::max(viewTop, pos.y - 4 - b.margin.height);
        // The styles are relative to the containing block while the boxes are in document
        // coordinates. If that block starts at 50, the popup first lands 50 too far right, and the
        // second placing takes those 50 off.
        const int shiftX = b.margin.x - want.x, shiftY = b.margin.y - want.y;
        if (at.x != want.x || at.y != want.y || shiftX || shiftY) {
            place(at.x - shiftX, at.y - shiftY);
            LaidOut();
        }
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
    if (IsWindowVisible(hwnd_) && layout_.BoxesOf(popup.get(), b) && b.border.width > 0 && b.border.height > 0 &&
        TipClass()) {
        POINT screen{b.border.x - scroll_.x, b.border.y - scroll_.y};
        ClientToScreen(hwnd_, &screen);
        // The window is made at the first popup and then only hidden and shown. Its back pointer
        // is set after creation, so messages sent while it is being created find none.
        if (!tipWnd_) {
            tipWnd_ =
                CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST, TipClass(), L"", WS_POPUP, 0, 0, 1,
                                1, GetAncestor(hwnd_, GA_ROOT), nullptr, GetModuleHandleW(nullptr), nullptr);
            if (tipWnd_)
                SetWindowLongPtrW(tipWnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        }
        if (tipWnd_) {
            SetWindowPos(tipWnd_, HWND_TOPMOST, screen.x, screen.y, b.border.width, b.border.height,
                         SWP_NOACTIVATE | SWP_SHOWWINDOW);
            InvalidateRect(tipWnd_, nullptr, FALSE);
        }
    }
    return true;
}

void PageWindow::PaintPopup(HDC dc)
{
    hl::ElementBoxes b;
    const hl::Layout& l = LaidOut();
    if (!popup_ || !l.BoxesOf(popup_.get(), b))
        return;
    // The popup's border box at the window's origin.
    const RECT area{0, 0, b.border.width, b.border.height};
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    container_.BeginDraw(dc, area);
    // Shifts the document so that the popup's top left corner falls on the window's own corner.
    // The page's scroll position plays no part here.
    l.Draw(reinterpret_cast<uintptr_t>(dc), -b.border.x, -b.border.y, hl::Box{0, 0, area.right, area.bottom});
    container_.EndDraw();
}

void PageWindow::HidePopup()
{
    if (!popup_)
        return;
    // Local references keep both elements alive while the members are emptied. After that a second
    // call returns at once.
    hl::NodeRef popup = popup_, owner = popupOwner_;
    popup_ = popupOwner_ = hl::NodeRef();
    auto& styles = popup->runtime_styles();
    // First all the styles set by ShowPopup go, then the saved ones come back. Restoring alone
    // would leave behind a "left" or "z-index" that the element never had.
    for (const char* key : kPopupStyles)
        styles.erase(key);
    for (const auto& [key, value] : popupSaved_)
        styles[key] = value;
    popupSaved_.clear();
    popup->set_state(popup->state() & ~hl::STATE_POPUP);
    if (owner)
        owner->set_state(owner->state() & ~hl::STATE_OWNS_POPUP);
    if (tipWnd_)
        ShowWindow(tipWnd_, SW_HIDE);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

bool PageWindow::RequestContextMenu(hl::Node* n)
{
    if (!n || !page_.Owns(n))
        return false;
    // Held because a handler may remove the element while its own menu request is still being
    // dispatched.
    hl::NodeRef keep(n);
    return SendBehaviorEvent(n, CONTEXT_MENU_REQUEST, n, BY_MOUSE_CLICK);
}

void PageWindow::ClearHover()
{
    if (hoverChain_.empty())
        return;
    hl::NodeRef old(hoverChain_.front().get());
    MarkChain(hoverChain_, nullptr, hl::STATE_HOVER);
    // The mouse is outside the window, so there is no real position to report; -1,-1 is passed
    // instead.
    if (page_.Owns(old.get()))
        SendMouse(old.get(), MOUSE_LEAVE, 0, AltState(), POINT{-1, -1});
}

// Handles one mouse message in a fixed order: a running scroll bar drag, then a press on a scroll
// bar, then the page. On the page, hover and focus are updated first, handlers are called next,
// and default actions follow. Any callout may destroy the window, hence the tests of doomed_ in
// between.
void PageWindow::OnMouse(UINT msg, WPARAM wParam, LPARAM lParam)
{
    Busy busy(this);
    const POINT client{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const POINT doc{client.x + scroll_.x, client.y + scroll_.y};
    hl::NodeRef hit(HitElement(client));
    const UINT alt = AltState();
    // The buttons still down after this message. On a release the released button is no longer
    // among them, so zero there means that the last one has gone up.
    UINT held = 0;
    if (wParam & MK_LBUTTON)
        held |= MAIN_MOUSE_BUTTON;
    if (wParam & MK_RBUTTON)
        held |= PROP_MOUSE_BUTTON;
    if (wParam & MK_MBUTTON)
        held |= MIDDLE_MOUSE_BUTTON;
    UINT button = MAIN_MOUSE_BUTTON;
    if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP || msg == WM_RBUTTONDBLCLK)
        button = PROP_MOUSE_BUTTON;
    if (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONUP)
        button = MIDDLE_MOUSE_BUTTON;
    // The thumb of an element's scroll bar keeps the mouse while it is dragged.
    if (barDrag_) {
        if (msg == WM_MOUSEMOVE) {
            // The page hears nothing of a drag: neither these moves nor the release below reach
            // its handlers.
            ScrollElementTo(barDrag_, layout_.ThumbToTop(barDrag_, doc.y - barGrab_));
            return;
        }
        if (msg == WM_LBUTTONUP) {
            barDrag_ = 0;
            buttonCapture_ = false;
            if (!page_.capture() && GetCapture() == hwnd_)
                ::ReleaseCapture();
            return;
        }
    }
    if ((msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) && PressScrollBar(doc))
        return;
    switch (msg) {
    case WM_MOUSEMOVE:
        if (!tracking_) {
            TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, hwnd_, 0};
            tracking_ = TrackMouseEvent(&t) != FALSE;
        }
        // A popup never stands in the mouse's way: over it, it goes, and the page below is hit.
        if (popup_ && hit && (hit.get() == popup_.get() || popup_->IsAncestorOf(hit.get()))) {
            HidePopup();
            // Hiding the popup changes the layout, so the point is tested again to find the
            // element that was under it.
            hit = hl::NodeRef(HitElement(client));
        }
        UpdateHover(hit.get(), doc);
        if (!doomed_)
            SendMouse(hit.get(), MOUSE_MOVE, held, alt, doc);
        if (!doomed_)
            TrackPopup(hit.get(), doc);
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: {
        // A press ends the popup and the wait for one.
        KillTimer(hwnd_, kRestTimer);
        restOwner_ = hl::NodeRef();
        HidePopup();
        // The window keeps the mouse while a button is held, so the release comes here.
        if (GetCapture() != hwnd_)
            ::SetCapture(hwnd_);
        buttonCapture_ = true;
        // A press may come without a move before it, so hover is brought up to date before the
        // press is reported.
        UpdateHover(hit.get(), doc);
        if (doomed_)
            return;
        hl::Node* control = ControlOf(hit.get());
        if (button == MAIN_MOUSE_BUTTON) {
            keyScroller_ = layout_.ScrollerFor(hit.get());
            SetActiveChain(hit.get());
            // A disabled control is not remembered, so neither the press default nor a click can
            // follow. The capture above makes sure the release arrives even if the mouse has left
            // the window.
            pressed_ = hl::NodeRef(control && Enabled(control) ? control : nullptr);
            hl::Node* focus = nullptr;
            // The nearest element, going outward, that can take the focus gets it, so clicking
            // inside a button focuses the button.
            for (hl::Node* p = hit.get(); p && !focus; p = p->parent()) {
                bool can = false;
                TabIndex(p, &can);
                if (can && Enabled(p))
                    focus = p;
            }
            if (focus)
                MoveFocus(focus, true);
            else if (GetFocus() != hwnd_ && !edits_.UidOf(GetFocus()))
                SetFocus(hwnd_);
            if (doomed_)
                return;
        }
        const bool dbl = msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK;
        const bool handled = SendMouse(hit.get(), dbl ? MOUSE_DCLICK : MOUSE_DOWN, button, alt, doc);
        // A handler that takes the press suppresses only the default below. pressed_ stays set, so
        // the release can still count as a click.
        if (doomed_ || handled || button != MAIN_MOUSE_BUTTON || !pressed_)
            return;
        const uint32_t kind = hl::ControlKindOf(pressed_.get());
        if (kind == hl::kCtlButton) {
            SendBehaviorEvent(pressed_.get(), BUTTON_PRESS, pressed_.get(), BY_MOUSE_CLICK);
        } else if (IsListBox(kind) && pressed_->tag() == "select") {
            // A list box: the row under the mouse is chosen (rows as the painting lays them).
            hl::ElementBoxes b;
            // A press above the content box is turned away first, since a negative distance would
            // become a huge row number. If rows were 20 high and the content began at 100, a press
            // at 145 would give 45 / 20 = 2, the third row. Presses below the last row choose
            // nothing.
            if (layout_.BoxesOf(pressed_.get(), b) && doc.y >= b.content.y) {
                const std::vector<hl::Node*> options = hl::OptionsOf(pressed_.get());
                const size_t row = static_cast<size_t>((doc.y - b.content.y) / GdiContainer::kListRowHeight);
                if (row < options.size())
                    ChooseOption(pressed_.get(), options[row], BY_MOUSE_CLICK);
            }
        }
        return;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        SendMouse(hit.get(), MOUSE_UP, button, alt, doc);
        if (doomed_)
            return;
        if (button == PROP_MOUSE_BUTTON && page_.Owns(hit.get())) {
            RequestContextMenu(hit.get());
            if (doomed_)
                return;
        }
        if (button == MAIN_MOUSE_BUTTON) {
            SetActiveChain(nullptr);
            // Taken over and cleared before Activate runs, because its handlers may start
            // something new or reload the page.
            hl::NodeRef pressed = pressed_;
            pressed_ = hl::NodeRef();
            // A click: pressed and released on the same control (a list box chose its row already).
            hl::Node* control = ControlOf(HitElement(client));
            // The point is hit-tested afresh for this, as the MOUSE_UP handlers may have changed
            // the page. Pressing a button, dragging off it and letting go elsewhere is therefore
            // no click.
            if (pressed && control == pressed.get() && !IsListBox(hl::ControlKindOf(control)))
                Activate(control, BY_MOUSE_CLICK);
            if (doomed_)
                return;
        }
        // The window's capture ends with the last button, unless an element still holds the page's
        // own capture. With two buttons down, letting go of one keeps it.
        if (!(held & (MAIN_MOUSE_BUTTON | PROP_MOUSE_BUTTON | MIDDLE_MOUSE_BUTTON)) && buttonCapture_) {
            buttonCapture_ = false;
            if (!page_.capture() && GetCapture() == hwnd_)
                ::ReleaseCapture();
        }
        return;
    }
    default: return;
    }
}

bool PageWindow::OnEditKey(HWND edit, UINT msg, WPARAM key)
{
    Busy busy(this);
    // Finds the element the edit control stands for. A window that belongs to no element of the
    // page returns false, which leaves the key to the control.
    hl::NodeRef n(page_.FindByUid(edits_.UidOf(edit)));
    if (!n)
        return false;
    if (msg == WM_CHAR && key == '\t')
        return true;  // Tab moves the focus, it is never typed
    if (msg == WM_KEYDOWN && key == VK_TAB) {
        MoveTab(GetKeyState(VK_SHIFT) < 0);
        return true;
    }
    const UINT alt = AltState();
    if (msg == WM_KEYDOWN && dropList_.OnKey(static_cast<UINT>(key)))
        return true;
    // In an editable drop-down's caption, Down or F4 opens the list.
    if (msg == WM_KEYDOWN && (key == VK_DOWN || key == VK_F4) && hl::IsDropDownCaption(n.get())) {
        // The caption is part of the drop-down, so its parent is the list to open.
        OpenDropDown(n->parent());
        return true;
    }
    const bool single = hl::ControlKindOf(n.get()) != hl::kCtlTextarea;
    if (msg == WM_CHAR)
        return single && (key == '\r' || key == '\n' || key == 0x1B);  // no beep in a one-line input
    // Typing stays in the control; the page hears Enter, Escape, function keys and shortcuts.
    const bool forPage = key == VK_RETURN || key == VK_ESCAPE || (key >= VK_F1 && key <= VK_F24) ||
                         (alt & (CONTROL_KEY_PRESSED | ALT_KEY_PRESSED));
    if (!forPage)
        return false;
    // The handlers' answer is returned, so a shortcut that nobody took still works in the control,
    // such as copying with Ctrl+C.
    return SendKey(n.get(), msg == WM_KEYDOWN ? KEY_DOWN : KEY_UP, static_cast<UINT>(key), alt);
}

void PageWindow::OnEditFocus(HWND edit)
{
    hl::Node* n = page_.FindByUid(edits_.UidOf(edit));
    // A caption's field stands for its drop-down.
    if (hl::IsDropDownCaption(n))
        n = n->parent();
    // When MoveFocus itself moved the keyboard here, the page's focus is already this element and
    // nothing more happens. Only a focus that came another way, such as a click into the control,
    // is passed on to the page.
    if (n && page_.focus() != n)
        MoveFocus(n, false);
}

}  // namespace htmlayout
