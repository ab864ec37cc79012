// htmlayout::dom::element: a counted handle of a page element with the element operations of
// the engine's SDK. Copies take a use, destruction gives it back.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "outside/htmlayout/EventHandler.h"
#include "outside/htmlayout/HtmlayoutApi.h"
#include "outside/htmlayout/JsonValue.h"

namespace htmlayout {
namespace dom {

// Wraps a raw engine handle so that page elements can be passed around as plain values. Handles
// got by querying go through the converting constructor and use(), while create() and clone()
// store theirs directly. A non-null he stands for one use held by this object, and unuse() gives
// it up. The getters preset a local, let the engine fill it in and return it without passing on
// the result code, so a failed call shows only as an empty or default result. Searches pass a
// result object through the engine to the static callbacks at the end.
class element {
public:
    element() = default;
    element(HELEMENT h) { use(h); }  // NOLINT: handles convert as in the SDK
    element(const element& e) { use(e.he); }
    element& operator=(const element& e)
    {
        if (this != &e) {
            HELEMENT keep = he;
            // The new use is taken before the old one is given back, so when both objects hold the
            // same element its count never drops to zero in between.
            use(e.he);
            if (keep)
                HTMLayout_UnuseElement(keep);
        }
        return *this;
    }
    // The temporary takes a use and the copy assignment takes a second; the temporary's destructor
    // returns one, leaving exactly one held here.
    element& operator=(HELEMENT h) { return *this = element(h); }
    ~element() { unuse(); }

    // Hands out the raw handle without a use of its own. A handle taken from a temporary, as in
    // HELEMENT h = e.parent(), is no longer backed by that temporary once the statement ends.
    operator HELEMENT() const { return he; }  // NOLINT
    bool is_valid() const { return he != nullptr; }
    bool operator==(const element& o) const { return he == o.he; }
    bool operator!=(const element& o) const { return he != o.he; }

    // h stays null if the engine sets nothing, and the result is then an empty element to be
    // tested with is_valid(). The other lookups that go through a local h work the same way.
    static element root_element(HWND hwnd)
    {
        HELEMENT h = nullptr;
        HTMLayoutGetRootElement(hwnd, &h);
        return element(h);
    }
    static element focus_element(HWND hwnd)
    {
        HELEMENT h = nullptr;
        HTMLayoutGetFocusElement(hwnd, &h);
        return element(h);
    }
    // A new element, not yet in any page.
    static element create(const char* tagname, const wchar_t* text = nullptr)
    {
        element e;
        HTMLayoutCreateElement(tagname, text, &e.he);  // comes with its use
        return e;
    }
    element clone() const
    {
        // Filled through &e.he as in create(), without use(); an extra use taken here would never
        // be given back.
        element e;
        HTMLayoutCloneElement(he, &e.he);
        return e;
    }
    static element element_by_uid(HWND hwnd, UINT uid)
    {
        HELEMENT h = nullptr;
        HTMLayoutGetElementByUID(hwnd, uid, &h);
        return element(h);
    }

    // Tree.
    unsigned children_count() const
    {
        UINT n = 0;
        HTMLayoutGetChildrenCount(he, &n);
        return n;
    }
    element child(unsigned index) const
    {
        HELEMENT h = nullptr;
        HTMLayoutGetNthChild(he, index, &h);
        return element(h);
    }
    element parent() const
    {
        HELEMENT h = nullptr;
        HTMLayoutGetParentElement(he, &h);
        return element(h);
    }
    // Climbs until parent() comes back empty and keeps the last valid element, so an element
    // without a parent is its own root.
    element root() const
    {
        element r = *this;
        for (element p = parent(); p.is_valid(); p = p.parent())
            r = p;
        return r;
    }
    unsigned index() const
    {
        // The preset 0 is also the index of a first child, so 0 alone does not prove that the
        // element has a parent.
        UINT i = 0;
        HTMLayoutGetElementIndex(he, &i);
        return i;
    }
    element next_sibling() const
    {
        element p = parent();
        // The bound keeps child() within range: with 3 children and index 2, 2 + 1 < 3 is false
        // and the result is empty.
        return p.is_valid() && index() + 1 < p.children_count() ? p.child(index() + 1) : element();
    }
    element prev_sibling() const
    {
        element p = parent();
        // The index is unsigned, so the test for > 0 must come before the subtraction; 0 - 1 would
        // wrap to a huge index.
        return p.is_valid() && index() > 0 ? p.child(index() - 1) : element();
    }
    void insert(const element& e, unsigned index) { HTMLayoutInsertElement(e.he, he, index); }
    // Relies on the engine placing an element at the end when the index is beyond the last child.
    void append(const element& e) { insert(e, 0x7FFFFFFF); }
    // Takes the element out of its parent but keeps the handle and its use, so it can be inserted
    // again. The overload with a handler argument does something unrelated: it removes an event
    // handler.
    void detach() { HTMLayoutDetachElement(he); }
    void destroy()
    {
        // The engine call needs the handle, so it comes before unuse(), which leaves this object
        // empty.
        HTMLayoutDeleteElement(he);
        unuse();
    }
    void clear() { HTMLayoutClearChildren(he); }
    bool is_ancestor_of(const element& e) const
    {
        // Starts at the parent of e, so an element does not count as its own ancestor.
        for (element p = e.parent(); p.is_valid(); p = p.parent())
            if (p == *this)
                return true;
        return false;
    }

    const char* get_element_type() const
    {
        LPCSTR t = nullptr;
        HTMLayoutGetElementType(he, &t);
        // Unlike the attribute getters, which can return null, this falls back to an empty string
        // and can be compared directly.
        return t ? t : "";
    }
    UINT get_element_uid() const
    {
        UINT uid = 0;
        HTMLayoutGetElementUID(he, &uid);
        return uid;
    }
    HWND get_element_hwnd(bool rootWindow) const
    {
        HWND h = nullptr;
        HTMLayoutGetElementHwnd(he, &h, rootWindow);
        return h;
    }

    // Attributes.
    const wchar_t* get_attribute(const char* name) const
    {
        LPCWSTR v = nullptr;
        HTMLayoutGetAttributeByName(he, name, &v);
        // The engine's own pointer, not a copy; null when the engine supplied no value, so check
        // it before use.
        return v;
    }
    void set_attribute(const char* name, const wchar_t* value) { HTMLayoutSetAttributeByName(he, name, value); }
    // A null value is what removes the attribute, so set_attribute() with null has the same
    // effect.
    void remove_attribute(const char* name) { HTMLayoutSetAttributeByName(he, name, nullptr); }
    unsigned get_attribute_count() const
    {
        UINT n = 0;
        HTMLayoutGetAttributeCount(he, &n);
        return n;
    }
    const char* get_attribute_name(unsigned n) const
    {
        LPCSTR name = nullptr;
        HTMLayoutGetNthAttribute(he, n, &name, nullptr);
        return name;
    }
    // A literal 0 is ambiguous between this overload and the one taking a name, since it converts
    // equally well to a null pointer; write 0u for the first attribute.
    const wchar_t* get_attribute(unsigned n) const
    {
        LPCWSTR v = nullptr;
        HTMLayoutGetNthAttribute(he, n, nullptr, &v);
        return v;
    }
    void clear_attributes() { HTMLayoutClearAttributes(he); }

    // State and style.
    UINT get_state() const
    {
        UINT s = 0;
        HTMLayoutGetElementState(he, &s);
        return s;
    }
    // True if at least one of the bits is set, not only if all are: state 1 tested with bits 3
    // gives 1 & 3 = 1, so true.
    bool get_state(UINT bits) const { return (get_state() & bits) != 0; }
    void set_state(UINT bitsToSet, UINT bitsToClear = 0, bool update = true)
    {
        HTMLayoutSetElementState(he, bitsToSet, bitsToClear, update);
    }
    const wchar_t* get_style_attribute(const char* name) const
    {
        LPCWSTR v = nullptr;
        HTMLayoutGetStyleAttribute(he, name, &v);
        return v;
    }
    void set_style_attribute(const char* name, const wchar_t* value) { HTMLayoutSetStyleAttribute(he, name, value); }
    bool visible() const
    {
        BOOL v = FALSE;
        HTMLayoutIsElementVisible(he, &v);
        return v != FALSE;
    }
    bool enabled() const
    {
        BOOL v = FALSE;
        HTMLayoutIsElementEnabled(he, &v);
        return v != FALSE;
    }

    // Content.
    std::u16string text() const
    {
        LPWSTR t = nullptr;
        HTMLayoutGetElementInnerText16(he, &t);
        // The cast depends on wchar_t being 16 bits wide, as it is on Windows. The text is copied
        // up to its first zero character.
        return t ? std::u16string(reinterpret_cast<const char16_t*>(t)) : std::u16string();
    }
    void set_text(const wchar_t* text, size_t length)
    {
        HTMLayoutSetElementInnerText16(he, text, static_cast<UINT>(length));
    }
    // Null text is passed on with length 0; otherwise the text must be zero-terminated, because
    // its length is counted here.
    void set_text(const wchar_t* text) { set_text(text, text ? lstrlenW(text) : 0); }
    // UTF-8.
    std::string get_html(bool outer = true) const
    {
        LPBYTE h = nullptr;
        HTMLayoutGetElementHtml(he, &h, outer);
        return h ? std::string(reinterpret_cast<const char*>(h)) : std::string();
    }
    void set_html(const unsigned char* html, size_t length, UINT where = SIH_REPLACE_CONTENT)
    {
        HTMLayoutSetElementHtml(he, html, static_cast<DWORD>(length), where);
    }
    void update(bool render_now = false) { HTMLayoutUpdateElement(he, render_now); }
    // A plain int argument such as update(1) is ambiguous between the bool and UINT overloads;
    // pass true or an unsigned value.
    void update(UINT flags) { HTMLayoutUpdateElementEx(he, flags); }
    RECT get_location(UINT area = ROOT_RELATIVE | CONTENT_BOX) const
    {
        RECT rc{};
        HTMLayoutGetElementLocation(he, &rc, area);
        return rc;
    }
    void scroll_to_view(bool toTopOfView = false) { HTMLayoutScrollToView(he, toTopOfView ? 1 : 0); }

    // Controls.
    UINT get_ctl_type() const
    {
        UINT t = CTL_NO;
        HTMLayoutControlGetType(he, &t);
        return t;
    }
    json::value get_value() const
    {
        json::value v;
        HTMLayoutControlGetValue(he, &v);
        return v;
    }
    void set_value(const json::value& v) { HTMLayoutControlSetValue(he, &v); }

    // Finding.
    element find_first(const char* selector) const
    {
        element found;
        // first_cb overwrites found through the pointer passed as param; with no match it is not
        // called and found stays empty.
        HTMLayoutSelectElements(he, selector, &first_cb, &found);
        return found;
    }
    std::vector<element> find_all(const char* selector) const
    {
        std::vector<element> out;
        // Matches are appended in the order the engine reports them, and each entry holds its own
        // use for as long as the vector keeps it.
        HTMLayoutSelectElements(he, selector, &all_cb, &out);
        return out;
    }
    element find_nearest_parent(const char* selector) const
    {
        HELEMENT h = nullptr;
        HTMLayoutSelectParent(he, selector, 0, &h);
        return element(h);
    }
    // First element below this one whose attribute `name` equals `value` (document order).
    element find_by_attribute(const char* name, const wchar_t* value) const
    {
        element found;
        // The null tag name leaves the tag unrestricted, and first_cb ends the walk at the first
        // match.
        HTMLayoutVisitElements(he, nullptr, name, value, &first_cb, &found, 0);
        return found;
    }

    // Events.
    bool send_event(UINT code, UINT_PTR reason = 0, HELEMENT source = nullptr)
    {
        BOOL handled = FALSE;
        // Without a source the element names itself as the source. The call returns after the
        // handlers have run, which is why it can report handled; post_event() only queues the
        // event and has no result.
        HTMLayoutSendEvent(he, code, source ? source : he, reason, &handled);
        return handled != FALSE;
    }
    void post_event(UINT code, UINT_PTR reason = 0, HELEMENT source = nullptr)
    {
        HTMLayoutPostEvent(he, code, source ? source : he, reason);
    }
    void attach(event_handler* h)
    {
        // The handler pointer goes along as the tag that element_proc gets back. It must not be
        // null, since subscribed_to is read here, and the object must outlive the attachment
        // because this class does not own it.
        HTMLayoutAttachEventHandlerEx(he, &event_handler::element_proc, h, h->subscribed_to);
    }
    // The procedure and the pointer must be the same pair that attach() registered, as together
    // they identify the attachment.
    void detach(event_handler* h) { HTMLayoutDetachEventHandler(he, &event_handler::element_proc, h); }
    void set_capture() { HTMLayoutSetCapture(he); }
    void release_capture() { HTMLayoutReleaseCapture(he); }
    void set_timer(UINT ms) { HTMLayoutSetTimer(he, ms); }

private:
    void use(HELEMENT h)
    {
        // Overwrites he without giving back an earlier use, so a caller that already holds one
        // must save it first, as the copy assignment does.
        he = h;
        if (he && HTMLayout_UseElement(he) != HLDOM_OK)
            he = nullptr;
    }
    void unuse()
    {
        if (he)
            HTMLayout_UnuseElement(he);
        // Clearing the handle makes a second call do nothing, which the destructor relies on after
        // destroy().
        he = nullptr;
    }
    static BOOL CALLBACK first_cb(HELEMENT h, LPVOID param)
    {
        *static_cast<element*>(param) = element(h);
        // TRUE tells the engine to stop; going on would let later matches overwrite the first.
        return TRUE;
    }
    static BOOL CALLBACK all_cb(HELEMENT h, LPVOID param)
    {
        static_cast<std::vector<element>*>(param)->push_back(element(h));
        // FALSE lets the enumeration continue to the next match.
        return FALSE;
    }

    HELEMENT he = nullptr;
};

}  // namespace dom
}  // namespace htmlayout
