// The engine's C functions over the page core and the page windows.
#include <algorithm>
#include <cstring>

#include "outside/htmlayout/AnsiText.h"
#include "outside/htmlayout/HtmlayoutApi.h"
#include "outside/htmlayout/JsonValue.h"
#include "outside/htmlayout/PageWindow.h"
#include "outside/htmlayout/core/Controls.h"
#include "outside/htmlayout/core/Markup.h"
#include "outside/htmlayout/core/Selector.h"
#include "outside/htmlayout/core/Utf.h"

using htmlayout::H;
using htmlayout::NodeOf;
using htmlayout::PageWindow;
using htmlayout::U16;
using htmlayout::W;

namespace {

// Only the wide name is registered. This one must spell the same, so that a window created through
// the ANSI functions finds that class.
const char kClassNameA[] = "FelbixHtmlPage";
const WCHAR kClassNameW[] = {'F', 'e', 'l', 'b', 'i', 'x', 'H', 't', 'm', 'l', 'P', 'a', 'g', 'e', 0};

LRESULT CALLBACK PageWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return HTMLayoutProc(hwnd, msg, wParam, lParam);
}

void RegisterPageClass()
{
    static bool done = false;
    if (done)
        return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // CS_GLOBALCLASS lets other modules of the process create windows of a class registered under
    // the program's instance handle; without CS_DBLCLKS the window would get no double-click
    // messages.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = PageWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = kClassNameW;
    // A class that already exists counts as registered. After any other failure done stays false,
    // so the next request for the name tries again.
    done = RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Text handed out by the getters stays valid until the next call of the same kind, as the
// engine's callers expect of its own buffers.
std::u16string& Scratch16(int slot)
{
    // Slot 0 holds style values and slot 1 inner text, so a call of one kind leaves the other's
    // result alone. The buffers serve all windows: the next call of the same kind overwrites them
    // whichever element it is for.
    static std::u16string s[4];
    return s[slot];
}
std::string& Scratch8(int slot)
{
    static std::string s[3];
    return s[slot];
}

// A hidden window is painted whole when it shows: a window filled before it shows (a list of a
// hundred rows) asks the window server nothing per change.
void InvalidateShown(HWND hwnd)
{
    if (IsWindowVisible(hwnd))
        InvalidateRect(hwnd, nullptr, FALSE);
}

// Does nothing for an element that is in no page, so callers need not check for that first.
void Refresh(hl::Node* n)
{
    if (PageWindow* w = PageWindow::Of(n))
        InvalidateShown(w->hwnd());
}

// Content that enters a page gets the behaviours its styles name.
void Entered(hl::Node* n)
{
    if (PageWindow* w = PageWindow::Of(n)) {
        w->page().AttachBehaviors(n);
        InvalidateShown(w->hwnd());
    }
}

// The page is laid out again from its tree whenever that changed; measuring anew and
// re-styling come with it. Drawing waits for the window's next paint unless asked for now.
void Update(hl::Node* n, bool now)
{
    PageWindow* w = PageWindow::Of(n);
    if (!w)
        return;
    w->LaidOut();
    InvalidateRect(w->hwnd(), nullptr, FALSE);
    // Paints before returning; the invalidation above is what gives it something to paint.
    if (now)
        UpdateWindow(w->hwnd());
}

}  // namespace

extern "C" {

// Asking for the name, here or in the wide form, is what registers the class, so it has to come
// before the first window is created by that name.
LPCSTR HLAPI HTMLayoutClassNameA()
{
    RegisterPageClass();
    return kClassNameA;
}

LPCWSTR HLAPI HTMLayoutClassNameW()
{
    RegisterPageClass();
    return kClassNameW;
}

LRESULT HLAPI HTMLayoutProcND(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, BOOL* pbHandled)
{
    BOOL local = FALSE;
    // Gives the code below one valid place to write to when the caller passes no flag.
    BOOL* handled = pbHandled ? pbHandled : &local;
    *handled = FALSE;
    // Comes before Ensure, so that the last message a window receives only tears its page down.
    // handled stays FALSE, so HTMLayoutProc still passes the message on to DefWindowProcW.
    if (msg == WM_NCDESTROY) {
        PageWindow::Destroy(hwnd);
        return 0;
    }
    PageWindow* w = PageWindow::Ensure(hwnd);
    if (!w)
        return 0;
    return w->Proc(msg, wParam, lParam, handled);
}

// For hosts that want default handling included: whatever the page leaves unhandled goes to
// DefWindowProcW, and the page's own result counts only when it set the flag.
LRESULT HLAPI HTMLayoutProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    BOOL handled = FALSE;
    const LRESULT r = HTMLayoutProcND(hwnd, msg, wParam, lParam, &handled);
    return handled ? r : DefWindowProcW(hwnd, msg, wParam, lParam);
}

VOID HLAPI HTMLayoutSetCallback(HWND hwnd, LPHTMLAYOUT_NOTIFY cb, LPVOID cbParam)
{
    if (PageWindow* w = PageWindow::FromHwnd(hwnd))
        w->SetCallback(cb, cbParam);
}

BOOL HLAPI HTMLayoutLoadHtml(HWND hwnd, LPCBYTE html, UINT htmlSize)
{
    PageWindow* w = PageWindow::FromHwnd(hwnd);
    return w && w->LoadBytes(html, htmlSize);
}

// The last argument is ignored, so this loads just as HTMLayoutLoadHtml does.
BOOL HLAPI HTMLayoutLoadHtmlEx(HWND hwnd, LPCBYTE html, UINT htmlSize, LPCWSTR)
{
    return HTMLayoutLoadHtml(hwnd, html, htmlSize);
}

BOOL HLAPI HTMLayoutLoadFile(HWND hwnd, LPCWSTR filename)
{
    PageWindow* w = PageWindow::FromHwnd(hwnd);
    if (!w || !filename)
        return FALSE;
    const std::u16string name = U16(filename);
    // http and https pages are fetched off the window's thread and shown when they arrive; no
    // other scheme is fetched.
    if (name.find(u"://") != std::u16string::npos && name.compare(0, 7, u"file://") != 0)
        return w->LoadUrl(hl::Utf16ToUtf8(name)) ? TRUE : FALSE;
    // Only the seven characters of the prefix are cut; the rest is used as the path unchanged.
    const std::u16string path = name.compare(0, 7, u"file://") == 0 ? name.substr(7) : name;
    HANDLE f = CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return FALSE;
    // Pages are small; anything this large is not one.
    constexpr size_t kMaxPage = 16u << 20;
    std::string bytes;
    char buf[8192];
    DWORD got = 0;
    // Stops once the limit is passed, so at most one buffer beyond it is held in memory. The size
    // check after the loop then tells a file of exactly 16,777,216 bytes, which loads, from one a
    // byte longer, which is refused.
    while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0 && bytes.size() <= kMaxPage)
        bytes.append(buf, got);
    CloseHandle(f);
    if (bytes.size() > kMaxPage)
        return FALSE;
    return w->LoadBytes(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
}

BOOL HLAPI HTMLayoutDataReady(HWND hwnd, LPCWSTR uri, LPBYTE data, DWORD dataLength)
{
    PageWindow* w = PageWindow::FromHwnd(hwnd);
    return w && uri && w->DataReady(U16(uri), data, dataLength);
}

BOOL HLAPI HTMLayoutSetMediaType(HWND hwnd, LPCWSTR mediaType)
{
    PageWindow* w = PageWindow::FromHwnd(hwnd);
    if (!w || !mediaType)
        return FALSE;
    w->page().SetMediaType(hl::Utf16ToUtf8(U16(mediaType)));
    return TRUE;
}

BOOL HLAPI HTMLayoutAppendMasterCSS(LPCBYTE utf8, UINT numBytes)
{
    // Null is accepted with a length of 0, as an empty sheet. The sheet is set on the Page class
    // rather than on one window, and no window is repainted here.
    if (!utf8 && numBytes)
        return FALSE;
    hl::Page::AppendMasterCss(std::string_view(reinterpret_cast<const char*>(utf8), numBytes));
    return TRUE;
}

BOOL HLAPI HTMLayoutSetMasterCSS(LPCBYTE utf8, UINT numBytes)
{
    if (!utf8 && numBytes)
        return FALSE;
    hl::Page::SetMasterCss(std::string_view(reinterpret_cast<const char*>(utf8), numBytes));
    return TRUE;
}

HLDOM_RESULT HLAPI HTMLayoutWindowAttachEventHandler(HWND hwnd, LPELEMENT_EVENT_PROC pep, LPVOID tag, UINT subscription)
{
    PageWindow* w = PageWindow::FromHwnd(hwnd);
    if (!w)
        return HLDOM_INVALID_HWND;
    if (!pep)
        return HLDOM_INVALID_PARAMETER;
    auto& list = w->page().window_handlers();
    // A subscription of 0 stands for all events.
    hl::HandlerEntry e{reinterpret_cast<void*>(pep), tag, subscription ? subscription : static_cast<UINT>(HANDLE_ALL)};
    // Attaching the same procedure and tag again changes the mask of the existing entry, so the
    // handler is not called twice for one event.
    auto it = std::find(list.begin(), list.end(), e);
    if (it != list.end())
        it->mask = e.mask;
    else
        list.push_back(e);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutWindowDetachEventHandler(HWND hwnd, LPELEMENT_EVENT_PROC pep, LPVOID tag)
{
    PageWindow* w = PageWindow::FromHwnd(hwnd);
    if (!w)
        return HLDOM_INVALID_HWND;
    auto& list = w->page().window_handlers();
    // The mask of 0 is only a filler: entries have to compare by procedure and tag alone, or an
    // attached handler would not be found here.
    auto it = std::find(list.begin(), list.end(), hl::HandlerEntry{reinterpret_cast<void*>(pep), tag, 0});
    if (it == list.end())
        return HLDOM_OK_NOT_HANDLED;
    list.erase(it);
    return HLDOM_OK;
}

// Takes a use that keeps the element alive for the caller; each one is given back with
// HTMLayout_UnuseElement.
HLDOM_RESULT HLAPI HTMLayout_UseElement(HELEMENT he)
{
    hl::Node* n = NodeOf(he);
    if (!n)
        return HLDOM_INVALID_HANDLE;
    n->AddUse();
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayout_UnuseElement(HELEMENT he)
{
    hl::Node* n = NodeOf(he);
    if (!n)
        return HLDOM_INVALID_HANDLE;
    // Giving back a use that was never taken would free an element others still hold.
    return n->DropUse() ? HLDOM_OK : HLDOM_OPERATION_FAILED;
}

// The result is cleared before the window is looked up, so a failed call leaves null rather than
// an old handle. No use is taken for the caller: to keep the element, call HTMLayout_UseElement on
// it.
HLDOM_RESULT HLAPI HTMLayoutGetRootElement(HWND hwnd, HELEMENT* phe)
{
    if (!phe)
        return HLDOM_INVALID_PARAMETER;
    *phe = nullptr;
    PageWindow* w = PageWindow::FromHwnd(hwnd);
    if (!w)
        return HLDOM_INVALID_HWND;
    *phe = H(w->page().root());
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutGetFocusElement(HWND hwnd, HELEMENT* phe)
{
    if (!phe)
        return HLDOM_INVALID_PARAMETER;
    *phe = nullptr;
    PageWindow* w = PageWindow::FromHwnd(hwnd);
    if (!w)
        return HLDOM_INVALID_HWND;
    *phe = H(w->page().focus());
    return HLDOM_OK;
}

// Declares var in the calling function and returns from that function when the handle is not
// valid, so it must stand as a statement of its own and not as the body of an if. Placed first, it
// makes a bad handle win over a bad pointer in the result code.
#define NODE_OR_FAIL(var, he)   \
    hl::Node* var = NodeOf(he); \
    if (!var)                   \
        return HLDOM_INVALID_HANDLE;

HLDOM_RESULT HLAPI HTMLayoutGetChildrenCount(HELEMENT he, UINT* count)
{
    NODE_OR_FAIL(n, he);
    if (!count)
        return HLDOM_INVALID_PARAMETER;
    *count = static_cast<UINT>(n->ElementChildCount());
    return HLDOM_OK;
}

// idx is a position among element children, the numbering that HTMLayoutGetChildrenCount counts,
// not a position in the full child list that HTMLayoutSetElementHtml works with.
HLDOM_RESULT HLAPI HTMLayoutGetNthChild(HELEMENT he, UINT idx, HELEMENT* phe)
{
    NODE_OR_FAIL(n, he);
    if (!phe)
        return HLDOM_INVALID_PARAMETER;
    *phe = H(n->ElementChild(idx));
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutGetParentElement(HELEMENT he, HELEMENT* p_parent_he)
{
    NODE_OR_FAIL(n, he);
    if (!p_parent_he)
        return HLDOM_INVALID_PARAMETER;
    *p_parent_he = H(n->parent());
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutGetElementIndex(HELEMENT he, UINT* p_index)
{
    NODE_OR_FAIL(n, he);
    if (!p_index)
        return HLDOM_INVALID_PARAMETER;
    *p_index = static_cast<UINT>(n->ElementIndex());
    return HLDOM_OK;
}

// Hands out the element's own tag string, not a copy, so the pointer is good only while the
// element lives.
HLDOM_RESULT HLAPI HTMLayoutGetElementType(HELEMENT he, LPCSTR* p_type)
{
    NODE_OR_FAIL(n, he);
    if (!p_type)
        return HLDOM_INVALID_PARAMETER;
    *p_type = n->tag().c_str();
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutGetElementHwnd(HELEMENT he, HWND* p_hwnd, BOOL rootWindow)
{
    NODE_OR_FAIL(n, he);
    if (!p_hwnd)
        return HLDOM_INVALID_PARAMETER;
    // An element that is in no page gets a null window, and the call still succeeds.
    PageWindow* w = PageWindow::Of(n);
    // An input's own window (its edit control) unless the page's window is asked for.
    HWND own = w && !rootWindow ? w->edits().WindowOf(n) : nullptr;
    *p_hwnd = own ? own : w ? w->hwnd() : nullptr;
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutGetElementUID(HELEMENT he, UINT* puid)
{
    NODE_OR_FAIL(n, he);
    if (!puid)
        return HLDOM_INVALID_PARAMETER;
    *puid = n->uid();
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutGetElementByUID(HWND hwnd, UINT uid, HELEMENT* phe)
{
    if (!phe)
        return HLDOM_INVALID_PARAMETER;
    *phe = nullptr;
    PageWindow* w = PageWindow::FromHwnd(hwnd);
    if (!w)
        return HLDOM_INVALID_HWND;
    hl::Node* n = w->page().FindByUid(uid);
    // An unknown id is reported as a bad parameter, with the result already set to null.
    if (!n)
        return HLDOM_INVALID_PARAMETER;
    *phe = H(n);
    return HLDOM_OK;
}

// Works in two passes: the first collects the elements that pass the filters, the second calls
// back. A callback may therefore change the tree without upsetting the walk.
HLDOM_RESULT HLAPI HTMLayoutVisitElements(HELEMENT he, LPCSTR tagName, LPCSTR attributeName, LPCWSTR attributeValue,
                                          HTMLayoutElementCallback* callback, LPVOID param, DWORD depth)
{
    NODE_OR_FAIL(n, he);
    if (!callback)
        return HLDOM_INVALID_PARAMETER;
    // A null or empty name or a star matches every tag. The rest is lowercased, because the
    // comparison with the element's tag below is exact.
    const std::string tag =
        tagName && *tagName && std::strcmp(tagName, "*") != 0 ? hl::AsciiLower(tagName) : std::string();
    const std::u16string value = U16(attributeValue);
    // These references keep the collected elements alive while the callbacks run.
    std::vector<hl::NodeRef> found;
    hl::ForEachElementBelow(n, [&](hl::Node* e) {
        // Counts the steps from the element up to he: a child is at 1 and a grandchild at 2, so a
        // depth of 1 visits children only. 0 sets no limit.
        if (depth) {
            DWORD d = 0;
            for (hl::Node* p = e; p && p != n; p = p->parent())
                ++d;
            if (d > depth)
                return false;
        }
        if (!tag.empty() && e->tag() != tag)
            return false;
        // With no value given, having the attribute is enough; an empty value asks for an
        // attribute that is present and empty.
        if (attributeName && *attributeName) {
            const std::u16string* v = e->GetAttribute(attributeName);
            if (!v || (attributeValue && *v != value))
                return false;
        }
        found.emplace_back(e);
        return false;
    });
    for (const hl::NodeRef& e : found) {
        // An earlier callback may have made this handle invalid, so it is checked again just
        // before use.
        if (!NodeOf(H(e.get())))
            continue;
        // A nonzero result from the callback ends the visit, which still counts as a success.
        if (callback(H(e.get()), param))
            break;
    }
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutSelectElements(HELEMENT he, LPCSTR CSS_selectors, HTMLayoutElementCallback* callback,
                                           LPVOID param)
{
    NODE_OR_FAIL(n, he);
    if (!callback || !CSS_selectors)
        return HLDOM_INVALID_PARAMETER;
    auto sel = hl::Selector::Parse(CSS_selectors);
    if (!sel)
        return HLDOM_INVALID_PARAMETER;
    // Matches are gathered and held before the first callback, so a callback can move or remove
    // elements while the list is being worked through.
    std::vector<hl::NodeRef> found;
    for (hl::Node* e : hl::SelectAll(n, *sel))
        found.emplace_back(e);
    for (const hl::NodeRef& e : found) {
        if (callback(H(e.get()), param))
            break;
    }
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutSelectElementsW(HELEMENT he, LPCWSTR CSS_selectors, HTMLayoutElementCallback* callback,
                                            LPVOID param)
{
    // Checked before the conversion, which would turn a null selector into an empty one.
    if (!CSS_selectors)
        return HLDOM_INVALID_PARAMETER;
    const std::string utf8 = hl::Utf16ToUtf8(U16(CSS_selectors));
    return HTMLayoutSelectElements(he, utf8.c_str(), callback, param);
}

HLDOM_RESULT HLAPI HTMLayoutSelectParent(HELEMENT he, LPCSTR selector, UINT depth, HELEMENT* heFound)
{
    NODE_OR_FAIL(n, he);
    if (!heFound || !selector)
        return HLDOM_INVALID_PARAMETER;
    *heFound = nullptr;
    auto sel = hl::Selector::Parse(selector);
    if (!sel)
        return HLDOM_INVALID_PARAMETER;
    UINT level = 0;
    // The search starts at the element itself: a depth of 1 tests only that, 2 adds its parent,
    // and 0 goes up to the root. When nothing matches, the call succeeds with a null result.
    for (hl::Node* p = n; p && (depth == 0 || level < depth); p = p->parent(), ++level) {
        if (sel->Matches(p)) {
            *heFound = H(p);
            break;
        }
    }
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutGetElementLocation(HELEMENT he, LPRECT p_location, UINT areas)
{
    NODE_OR_FAIL(n, he);
    if (!p_location)
        return HLDOM_INVALID_PARAMETER;
    // Cleared first, so that an element without a box gives an empty rectangle along with success.
    SetRectEmpty(p_location);
    PageWindow* w = PageWindow::Of(n);
    hl::ElementBoxes boxes;
    // Elements out of a page or not shown have no box.
    if (!w || !w->LaidOut().BoxesOf(n, boxes))
        return HLDOM_OK;
    // The order has to follow the area bits: 0x00 is content, 0x10 padding, 0x20 border and 0x30
    // margin. For 0x20 the index is 2, the border box.
    const hl::Box* pick[] = {&boxes.content, &boxes.padding, &boxes.border, &boxes.margin};
    const hl::Box& b = *pick[(areas & 0x30) >> 4];
    int ox = 0, oy = 0;
    // The low four bits choose the point to measure from. Values without a case leave it at 0, 0,
    // which gives the box in page coordinates.
    switch (areas & 0x0F) {
    case SELF_RELATIVE:  // from the element's own border box corner, where mouse positions start
        // With the border box at 100, 50 and the content box at 105, 55, the content rectangle
        // comes out starting at 5, 5.
        ox = boxes.border.x, oy = boxes.border.y;
        break;
    case CONTAINER_RELATIVE: {
        hl::ElementBoxes parent;
        // With no parent, or one without a box, the measuring point stays at the page's corner.
        if (n->parent() && w->LaidOut().BoxesOf(n->parent(), parent))
            ox = parent.content.x, oy = parent.content.y;
        break;
    }
    case VIEW_RELATIVE: {  // the window's client area: the page may be scrolled
        const POINT o = w->Origin();
        // Negated because the offset is subtracted below, so the origin is in effect added: with
        // an origin of 0, -30 a box at y 100 comes out at 70.
        ox = -o.x, oy = -o.y;
        break;
    }
    default: break;
    }
    SetRect(p_location, b.x - ox, b.y - oy, b.x - ox + b.width, b.y - oy + b.height);
    return HLDOM_OK;
}

// The second argument is ignored, and for an element in no page the call succeeds without doing
// anything.
HLDOM_RESULT HLAPI HTMLayoutScrollToView(HELEMENT he, UINT)
{
    NODE_OR_FAIL(n, he);
    if (PageWindow* w = PageWindow::Of(n))
        w->ScrollIntoView(n);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutIsElementVisible(HELEMENT he, BOOL* pVisible)
{
    NODE_OR_FAIL(n, he);
    if (!pVisible)
        return HLDOM_INVALID_PARAMETER;
    PageWindow* w = PageWindow::Of(n);
    BOOL visible = w != nullptr;
    // One hidden ancestor is enough to hide the element, and the walk stops at the first. Only
    // styles count: an element scrolled out of sight is still visible here, while one in no page
    // is not.
    for (hl::Node* p = n; visible && p; p = p->parent()) {
        // A <popup> is hidden unless its styles show it (as the engine does while it pops up).
        const std::string display = w->page().StyleOf(p, "display");
        if (display == "none" || (display.empty() && p->tag() == "popup") ||
            w->page().StyleOf(p, "visibility") == "hidden")
            visible = FALSE;
    }
    *pVisible = visible;
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutIsElementEnabled(HELEMENT he, BOOL* pEnabled)
{
    NODE_OR_FAIL(n, he);
    if (!pEnabled)
        return HLDOM_INVALID_PARAMETER;
    *pEnabled = TRUE;
    // Being disabled is inherited from any ancestor, by state bit or by attribute. The attribute
    // counts by its presence, so even a value of false disables.
    for (hl::Node* p = n; p; p = p->parent()) {
        if ((p->state() & hl::STATE_DISABLED) || p->GetAttribute("disabled"))
            *pEnabled = FALSE;
    }
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutGetAttributeCount(HELEMENT he, LPUINT p_count)
{
    NODE_OR_FAIL(n, he);
    if (!p_count)
        return HLDOM_INVALID_PARAMETER;
    *p_count = static_cast<UINT>(n->attributes().size());
    return HLDOM_OK;
}

// Either result pointer may be null when only the other is wanted. The strings belong to the
// element, so they hold only until its attributes change.
HLDOM_RESULT HLAPI HTMLayoutGetNthAttribute(HELEMENT he, UINT idx, LPCSTR* p_name, LPCWSTR* p_value)
{
    NODE_OR_FAIL(n, he);
    if (idx >= n->attributes().size())
        return HLDOM_INVALID_PARAMETER;
    const auto& a = n->attributes()[idx];
    if (p_name)
        *p_name = a.first.c_str();
    if (p_value)
        *p_value = W(a.second);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutGetAttributeByName(HELEMENT he, LPCSTR name, LPCWSTR* p_value)
{
    NODE_OR_FAIL(n, he);
    if (!name || !p_value)
        return HLDOM_INVALID_PARAMETER;
    const std::u16string* v = n->GetAttribute(name);
    *p_value = v ? W(*v) : nullptr;
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutSetAttributeByName(HELEMENT he, LPCSTR name, LPCWSTR value)
{
    NODE_OR_FAIL(n, he);
    if (!name || !*name)
        return HLDOM_INVALID_PARAMETER;
    // A null value removes the attribute, while an empty string sets it to empty;
    // HTMLayoutSetStyleAttribute treats both as removal.
    if (value)
        n->SetAttribute(name, U16(value));
    else
        n->RemoveAttribute(name);
    Refresh(n);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutClearAttributes(HELEMENT he)
{
    NODE_OR_FAIL(n, he);
    n->ClearAttributes();
    Refresh(n);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutGetElementState(HELEMENT he, UINT* pstateBits)
{
    NODE_OR_FAIL(n, he);
    if (!pstateBits)
        return HLDOM_INVALID_PARAMETER;
    *pstateBits = n->state();
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutSetElementState(HELEMENT he, UINT stateBitsToSet, UINT stateBitsToClear, BOOL)
{
    NODE_OR_FAIL(n, he);
    // Moving the focus fires events whose handlers may drop the element, so it is held until the
    // state is written.
    hl::NodeRef keep(n);
    PageWindow* w = PageWindow::Of(n);
    // The focus is one element of the page: giving or taking it moves it, with its events.
    if (w && (stateBitsToSet & STATE_FOCUS)) {
        w->MoveFocus(n, false);
    } else if (w && (stateBitsToClear & STATE_FOCUS) && w->page().focus() == n) {
        w->MoveFocus(nullptr, false);
    }
    // The focus bit is kept out of the plain bit change, because MoveFocus has dealt with it; in
    // an element of no page it is left as it is.
    const UINT other = ~static_cast<UINT>(STATE_FOCUS);
    // Clears before it sets, so a bit named in both masks ends up set. State 6 with 2 to clear and
    // 8 to set becomes 12. The state is read after the focus move, so changes made by handlers are
    // kept.
    n->set_state((n->state() & ~(stateBitsToClear & other)) | (stateBitsToSet & other));
    Refresh(n);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutGetStyleAttribute(HELEMENT he, LPCSTR name, LPCWSTR* p_value)
{
    NODE_OR_FAIL(n, he);
    if (!name || !p_value)
        return HLDOM_INVALID_PARAMETER;
    PageWindow* w = PageWindow::Of(n);
    std::string v;
    // In a page the value comes from the page's styles; outside one there are only the styles set
    // on the element itself, whose keys are stored in lower case.
    if (w) {
        v = w->page().StyleOf(n, name);
    } else {
        auto it = n->runtime_styles().find(hl::AsciiLower(name));
        if (it != n->runtime_styles().end())
            v = it->second;
    }
    // A style without a value is reported as null with success, not as an empty string.
    if (v.empty()) {
        *p_value = nullptr;
        return HLDOM_OK;
    }
    Scratch16(0) = hl::Utf8ToUtf16(v);
    *p_value = W(Scratch16(0));
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutSetStyleAttribute(HELEMENT he, LPCSTR name, LPCWSTR value)
{
    NODE_OR_FAIL(n, he);
    if (!name || !*name)
        return HLDOM_INVALID_PARAMETER;
    // Stored in lower case to match the lookup in HTMLayoutGetStyleAttribute and the comparison
    // with behavior below.
    const std::string key = hl::AsciiLower(name);
    if (value && *value)
        n->runtime_styles()[key] = hl::Utf16ToUtf8(U16(value));
    else
        n->runtime_styles().erase(key);
    // Goes through Entered to attach what the style now names; the other styles need only the
    // repaint.
    if (key == "behavior")
        Entered(n);
    Refresh(n);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutGetElementHtml(HELEMENT he, LPBYTE* utf8bytes, BOOL outer)
{
    NODE_OR_FAIL(n, he);
    if (!utf8bytes)
        return HLDOM_INVALID_PARAMETER;
    // Even for an empty result the pointer is valid, since the first character of an empty string
    // is its terminating zero.
    Scratch8(0) = hl::SerializeNode(n, outer != FALSE);
    *utf8bytes = reinterpret_cast<LPBYTE>(&Scratch8(0)[0]);
    return HLDOM_OK;
}

// Parses the markup and places the nodes in or around the element. The SIH codes work on the
// element's children, the SOH codes on its place in the parent, so those fail for an element
// without one.
HLDOM_RESULT HLAPI HTMLayoutSetElementHtml(HELEMENT he, const BYTE* html, DWORD htmlLength, UINT where)
{
    NODE_OR_FAIL(n, he);
    if (!html && htmlLength)
        return HLDOM_INVALID_PARAMETER;
    if (where > SOH_INSERT_AFTER)
        return HLDOM_INVALID_PARAMETER;
    // Replacing detaches the element, which could otherwise free it while it is still in use here.
    hl::NodeRef keep(n);
    // Relies on the numeric order of the codes: those from SOH_REPLACE up work in the parent.
    hl::Node* parent = where >= SOH_REPLACE ? n->parent() : n;
    if (!parent)
        return HLDOM_OPERATION_FAILED;
    const std::string_view text(reinterpret_cast<const char*>(html), html ? htmlLength : 0);
    // Parsed for the tag of the element that will receive the nodes, which for the SOH codes is
    // the parent.
    std::vector<hl::Node*> nodes = hl::ParseFragment(text, parent->tag());
    size_t at = 0;
    const auto& kids = parent->children();
    switch (where) {
    case SIH_REPLACE_CONTENT:
        n->ClearChildren();
        at = 0;
        break;
    case SIH_INSERT_AT_START: at = 0; break;
    case SIH_APPEND_AFTER_LAST: at = kids.size(); break;
    default: {
        // Finds the element among all children, text included. With children a, n, b the position
        // is 1: replacing or inserting before starts there, inserting after starts at 2.
        at = static_cast<size_t>(std::find(kids.begin(), kids.end(), n) - kids.begin());
        if (where == SOH_INSERT_AFTER)
            ++at;
        break;
    }
    }
    // at moves on with each node, so the nodes keep the order they had in the markup.
    for (hl::Node* c : nodes) {
        parent->InsertChildAt(c, at++);
    }
    // Detached only after the insertions, as the positions were counted with the old element in
    // place.
    if (where == SOH_REPLACE)
        n->Detach();
    // Behaviours are attached in a second pass, when the whole fragment is in place and a replaced
    // element is gone. Release then gives up the reference held since parsing; done earlier, a
    // handler that removes the node could free it under this loop.
    for (hl::Node* c : nodes) {
        if (c->IsElement())
            Entered(c);
        c->Release();
    }
    Refresh(parent);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutGetElementInnerText(HELEMENT he, LPBYTE* utf8bytes)
{
    NODE_OR_FAIL(n, he);
    if (!utf8bytes)
        return HLDOM_INVALID_PARAMETER;
    // Uses a slot of its own, so text fetched here does not overwrite HTML fetched before it.
    Scratch8(1) = hl::Utf16ToUtf8(n->InnerText());
    *utf8bytes = reinterpret_cast<LPBYTE>(&Scratch8(1)[0]);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutSetElementInnerText(HELEMENT he, LPCBYTE utf8bytes, UINT length)
{
    NODE_OR_FAIL(n, he);
    if (!utf8bytes && length)
        return HLDOM_INVALID_PARAMETER;
    // Null with a length of 0 sets an empty text.
    n->SetInnerText(
        hl::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(utf8bytes), utf8bytes ? length : 0)));
    Refresh(n);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutGetElementInnerText16(HELEMENT he, LPWSTR* utf16words)
{
    NODE_OR_FAIL(n, he);
    if (!utf16words)
        return HLDOM_INVALID_PARAMETER;
    Scratch16(1) = n->InnerText();
    *utf16words = reinterpret_cast<LPWSTR>(&Scratch16(1)[0]);
    return HLDOM_OK;
}

// length counts UTF-16 units, not bytes, and the text needs no terminating zero.
HLDOM_RESULT HLAPI HTMLayoutSetElementInnerText16(HELEMENT he, LPCWSTR utf16words, UINT length)
{
    NODE_OR_FAIL(n, he);
    if (!utf16words && length)
        return HLDOM_INVALID_PARAMETER;
    n->SetInnerText(utf16words ? U16(utf16words, length) : std::u16string());
    Refresh(n);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutCreateElement(LPCSTR tagname, LPCWSTR textOrNull, HELEMENT* phe)
{
    if (!phe || !tagname || !*tagname)
        return HLDOM_INVALID_PARAMETER;
    // The new element is in no page yet, so no behaviours are attached here; that happens in
    // HTMLayoutInsertElement. The caller gives its use back with HTMLayout_UnuseElement.
    hl::Node* n = hl::Node::NewElement(tagname);
    n->AdoptAsUse();
    if (textOrNull && *textOrNull)
        n->SetInnerText(U16(textOrNull));
    *phe = H(n);  // the caller holds the one use of the new element
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutCloneElement(HELEMENT he, HELEMENT* phe)
{
    NODE_OR_FAIL(n, he);
    if (!phe)
        return HLDOM_INVALID_PARAMETER;
    hl::Node* copy = n->Clone();
    copy->AdoptAsUse();  // the caller holds the one use of the copy
    *phe = H(copy);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutInsertElement(HELEMENT he, HELEMENT hparent, UINT index)
{
    NODE_OR_FAIL(n, he);
    NODE_OR_FAIL(parent, hparent);
    if (!parent->InsertChild(n, index))
        return HLDOM_INVALID_PARAMETER;
    // Has to follow the insertion, because the page is found through the tree the element is now
    // in.
    Entered(n);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutDetachElement(HELEMENT he)
{
    NODE_OR_FAIL(n, he);
    hl::Node* parent = n->parent();
    // An element without a parent is already detached, which counts as success.
    if (!parent)
        return HLDOM_OK;
    if (PageWindow* w = PageWindow::Of(n)) {
        // The mouse capture is given up while the element can still be traced to its page, whether
        // it or something inside it holds the capture. Otherwise the page would go on sending the
        // mouse to an element it no longer contains.
        if (w->page().capture() && (w->page().capture() == n || n->IsAncestorOf(w->page().capture())))
            w->ReleaseCapture();
    }
    n->Detach();
    // Goes through the old parent, since the detached element no longer leads to the page.
    Refresh(parent);
    return HLDOM_OK;
}

// Deleting is detaching: an element whose use the caller holds lives on until that use is given
// back.
HLDOM_RESULT HLAPI HTMLayoutDeleteElement(HELEMENT he)
{
    return HTMLayoutDetachElement(he);
}

HLDOM_RESULT HLAPI HTMLayoutClearChildren(HELEMENT he)
{
    NODE_OR_FAIL(n, he);
    n->ClearChildren();
    Refresh(n);
    return HLDOM_OK;
}

// Sorts the element children from firstIndex up to but not including lastIndex. An end past the
// last child is clipped, so a very large value means all the rest, and an empty or reversed range
// does nothing.
HLDOM_RESULT HLAPI HTMLayoutSortElements(HELEMENT he, UINT firstIndex, UINT lastIndex, ELEMENT_COMPARATOR* cmpFunc,
                                         LPVOID cmpFuncParam)
{
    NODE_OR_FAIL(n, he);
    if (!cmpFunc)
        return HLDOM_INVALID_PARAMETER;
    const UINT count = static_cast<UINT>(n->ElementChildCount());
    if (lastIndex > count)
        lastIndex = count;
    if (firstIndex >= lastIndex)
        return HLDOM_OK;
    // The references keep the children alive while the comparator, which is the caller's code,
    // runs.
    std::vector<hl::NodeRef> items;
    for (UINT i = firstIndex; i < lastIndex; ++i)
        items.emplace_back(n->ElementChild(i));
    // Stable, so children that compare equal keep their order. The comparator has to give a
    // consistent ordering, as std::stable_sort requires.
    std::stable_sort(items.begin(), items.end(), [&](const hl::NodeRef& a, const hl::NodeRef& b) {
        return cmpFunc(H(a.get()), H(b.get()), cmpFuncParam) < 0;
    });
    // Moves each child to its final place from the front, so the places already filled stay right.
    // With x, c, a, b sorted from index 1, a goes to 1, giving x, a, c, b, and then b to 2, giving
    // x, a, b, c.
    for (UINT i = 0; i < items.size(); ++i)
        n->InsertChild(items[i].get(), firstIndex + i);
    Refresh(n);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutUpdateElement(HELEMENT he, BOOL renderNow)
{
    NODE_OR_FAIL(n, he);
    Update(n, renderNow != FALSE);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutUpdateElementEx(HELEMENT he, UINT flags)
{
    NODE_OR_FAIL(n, he);
    // Attaching behaviours can run handlers, so the element is held until the end.
    hl::NodeRef keep(n);
    if (flags & (RESET_STYLE_THIS | RESET_STYLE_DEEP))
        Entered(n);
    // Checked again, because such a handler may have made the handle invalid; there is then
    // nothing left to lay out.
    if (NodeOf(he))
        Update(n, (flags & REDRAW_NOW) != 0);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutControlGetType(HELEMENT he, UINT* pType)
{
    NODE_OR_FAIL(n, he);
    if (!pType)
        return HLDOM_INVALID_PARAMETER;
    *pType = hl::ControlKindOf(n);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutControlGetValue(HELEMENT he, json::value* pVal)
{
    NODE_OR_FAIL(n, he);
    if (!pVal)
        return HLDOM_INVALID_PARAMETER;
    *pVal = json::value(hl::ControlValue(n));
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutControlSetValue(HELEMENT he, const json::value* pVal)
{
    NODE_OR_FAIL(n, he);
    if (!pVal)
        return HLDOM_INVALID_PARAMETER;
    // A value the control does not take is reported as a failed operation, and nothing is
    // repainted.
    if (!hl::SetControlValue(n, pVal->core()))
        return HLDOM_OPERATION_FAILED;
    Refresh(n);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutAttachEventHandler(HELEMENT he, LPELEMENT_EVENT_PROC pep, LPVOID tag)
{
    return HTMLayoutAttachEventHandlerEx(he, pep, tag, 0);
}

HLDOM_RESULT HLAPI HTMLayoutAttachEventHandlerEx(HELEMENT he, LPELEMENT_EVENT_PROC pep, LPVOID tag, UINT subscription)
{
    NODE_OR_FAIL(n, he);
    if (!pep)
        return HLDOM_INVALID_PARAMETER;
    PageWindow::AttachHandler(n, pep, tag, subscription);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutDetachEventHandler(HELEMENT he, LPELEMENT_EVENT_PROC pep, LPVOID tag)
{
    NODE_OR_FAIL(n, he);
    return PageWindow::DetachHandler(n, pep, tag) ? HLDOM_OK : HLDOM_OK_NOT_HANDLED;
}

HLDOM_RESULT HLAPI HTMLayoutSendEvent(HELEMENT he, UINT appEventCode, HELEMENT heSource, UINT_PTR reason, BOOL* handled)
{
    NODE_OR_FAIL(n, he);
    PageWindow* w = PageWindow::Of(n);
    // The event is handled before this returns. An element in no page counts as not handled and
    // the call still succeeds, whereas HTMLayoutPostEvent fails in that case.
    const bool h = w && w->SendBehaviorEvent(n, appEventCode, NodeOf(heSource), reason);
    if (handled)
        *handled = h;
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutPostEvent(HELEMENT he, UINT appEventCode, HELEMENT heSource, UINT_PTR reason)
{
    NODE_OR_FAIL(n, he);
    PageWindow* w = PageWindow::Of(n);
    if (!w)
        return HLDOM_OPERATION_FAILED;
    w->PostBehaviorEvent(n, appEventCode, NodeOf(heSource), reason);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutSetCapture(HELEMENT he)
{
    NODE_OR_FAIL(n, he);
    PageWindow* w = PageWindow::Of(n);
    if (!w)
        return HLDOM_OPERATION_FAILED;
    w->SetCapture(n);
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutReleaseCapture(HELEMENT he)
{
    NODE_OR_FAIL(n, he);
    // The element only names the page: whichever element of it holds the capture loses it.
    if (PageWindow* w = PageWindow::Of(n))
        w->ReleaseCapture();
    return HLDOM_OK;
}

HLDOM_RESULT HLAPI HTMLayoutSetTimer(HELEMENT he, UINT milliseconds)
{
    NODE_OR_FAIL(n, he);
    // Timers run through the page's window, so an element in no page cannot have one.
    PageWindow* w = PageWindow::Of(n);
    if (!w)
        return HLDOM_OPERATION_FAILED;
    w->SetTimer(n, milliseconds);
    return HLDOM_OK;
}

}  // extern "C"
