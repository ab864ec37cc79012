// The engine kit's stock behaviours: "accesskeys", "expandable-list", "collapsible-list",
// "grid", "sortable-grid", "hyperlink" and "tabs".
#include <algorithm>
#include <cstring>

#include "outside/htmlayout/AnsiText.h"
#include "outside/htmlayout/DomElement.h"
#include "outside/htmlayout/ElementNotify.h"
#include "outside/htmlayout/EventHandler.h"

namespace htmlayout {

void SendElementNotify(HELEMENT he, int code)
{
    dom::element e(he);
    HWND host = e.get_element_hwnd(true);
    if (!host)
        return;
    element_notify n;
    std::memset(&n, 0, sizeof n);
    n.host = host;
    n.ctrlId = GetDlgCtrlID(host);
    n.code = code;
    if (const wchar_t* id = e.get_attribute("id"))
        lstrcpynW(n.id, id, 2048);
    n.element = he;
    SendMessageW(GetParent(host), kPageElementMessage, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(&n));
}

namespace {

using dom::element;

std::u16string Attr(const element& e, const char* name)
{
    const wchar_t* v = e.get_attribute(name);
    return U16(v);
}

// The child of `container` on the way from `target` up to it; invalid when target is outside.
element ChildOnPath(const element& container, HELEMENT target)
{
    for (element e(target); e.is_valid(); e = e.parent()) {
        element p = e.parent();
        if (p == container)
            return e;
    }
    return element();
}

// "accesskeys": a key press whose key is the "accesskey" of an element below raises event
// 0x112 at that element. Keys are a character or F1..F12, optionally after '^' (Ctrl) or '!'
// (Alt); a bare character also answers to Alt with it.
class accesskeys : public behavior {
public:
    accesskeys() : behavior(HANDLE_KEY, "accesskeys") {}
    BOOL handle_key(HELEMENT he, KEY_PARAMS& p) override
    {
        if (p.cmd != (KEY_DOWN | SINKING))
            return FALSE;
        std::u16string key;
        if (p.key_code >= VK_F1 && p.key_code <= VK_F12) {
            key = u"F" + AnsiToU16(std::to_string(p.key_code - VK_F1 + 1));
        } else if ((p.key_code >= '0' && p.key_code <= '9') || (p.key_code >= 'A' && p.key_code <= 'Z')) {
            key = std::u16string(1, static_cast<char16_t>(p.key_code));
        } else {
            return FALSE;
        }
        std::u16string full = key;
        if (p.alt_state & CONTROL_KEY_PRESSED)
            full = u"^" + key;
        else if (p.alt_state & ALT_KEY_PRESSED)
            full = u"!" + key;
        element root(he);
        for (const element& e : root.find_all("[accesskey]")) {
            std::u16string want = Attr(e, "accesskey");
            std::transform(want.begin(), want.end(), want.begin(),
                           [](char16_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; });
            const bool bareWithAlt = (p.alt_state & ALT_KEY_PRESSED) && want == key;
            if ((want == full || bareWithAlt) && e.enabled()) {
                element target = e;
                target.send_event(FIRST_APPLICATION_EVENT_CODE + 0x12, BY_KEY_CLICK, target);
                return TRUE;
            }
        }
        return FALSE;
    }
};

// "expandable-list": the children of the element are its items; pressing on one makes it the
// current, expanded item and collapses the one before. The page's window hears of it through
// kPageElementMessage: code 1 with the new item, then code 2 with the item expanded before.
// "collapsible-list" also collapses the current item when it is pressed again.
class expandable_list : public behavior {
public:
    expandable_list(const char* name, bool collapsible)
        : behavior(HANDLE_MOUSE | HANDLE_KEY | HANDLE_FOCUS, name), collapsible_(collapsible)
    {
    }

    BOOL handle_mouse(HELEMENT he, MOUSE_PARAMS& p) override
    {
        if (p.cmd != MOUSE_DOWN && p.cmd != MOUSE_DCLICK)
            return FALSE;
        element list(he);
        element item = ChildOnPath(list, p.target);
        if (!item.is_valid())
            return FALSE;
        Choose(list, item);
        return TRUE;
    }

    BOOL handle_key(HELEMENT he, KEY_PARAMS& p) override
    {
        if (p.cmd != KEY_DOWN || (p.key_code != VK_UP && p.key_code != VK_DOWN))
            return FALSE;
        element list(he);
        element cur = Current(list);
        const unsigned n = list.children_count();
        if (n == 0)
            return FALSE;
        unsigned i = cur.is_valid() ? cur.index() : 0;
        if (cur.is_valid())
            i = p.key_code == VK_UP ? (i > 0 ? i - 1 : 0) : std::min(i + 1, n - 1);
        Choose(list, list.child(i));
        return TRUE;
    }

private:
    static element Current(const element& list)
    {
        for (unsigned i = 0; i < list.children_count(); ++i) {
            element c = list.child(i);
            if (c.get_state(STATE_CURRENT))
                return c;
        }
        return element();
    }

    void Choose(element list, element item)
    {
        element prev = Current(list);
        if (prev == item) {
            if (collapsible_ && item.get_state(STATE_EXPANDED)) {
                item.set_state(STATE_COLLAPSED, STATE_EXPANDED);
                item.send_event(ELEMENT_COLLAPSED, BY_MOUSE_CLICK, item);
            } else if (!item.get_state(STATE_EXPANDED)) {
                item.set_state(STATE_EXPANDED, STATE_COLLAPSED);
                item.send_event(ELEMENT_EXPANDED, BY_MOUSE_CLICK, item);
            }
            return;
        }
        if (prev.is_valid())
            prev.set_state(STATE_COLLAPSED, STATE_CURRENT | STATE_EXPANDED);
        item.set_state(STATE_CURRENT | STATE_EXPANDED, STATE_COLLAPSED);
        item.send_event(ELEMENT_EXPANDED, BY_MOUSE_CLICK, item);
        if (prev.is_valid())
            prev.send_event(ELEMENT_COLLAPSED, BY_MOUSE_CLICK, prev);
        SendElementNotify(item, 1);
        if (prev.is_valid())
            SendElementNotify(prev, 2);
    }

    bool collapsible_;
};

// "grid": a table whose rows can be chosen. Pressing a row makes it current and raises
// TABLE_ROW_CLICK (TABLE_ROW_DBL_CLICK on a double click) at the table with the row as
// source; pressing a header cell raises TABLE_HEADER_CLICK with the cell as source.
class grid : public behavior {
public:
    explicit grid(const char* name = "grid") : behavior(HANDLE_MOUSE | HANDLE_KEY | HANDLE_FOCUS, name) {}

    BOOL handle_mouse(HELEMENT he, MOUSE_PARAMS& p) override
    {
        if (p.cmd != MOUSE_DOWN && p.cmd != MOUSE_DCLICK)
            return FALSE;
        element table(he);
        element cell;
        element row;
        for (element e(p.target); e.is_valid() && e != table; e = e.parent()) {
            const char* tag = e.get_element_type();
            if (!cell.is_valid() && (!std::strcmp(tag, "td") || !std::strcmp(tag, "th")))
                cell = e;
            if (!std::strcmp(tag, "tr")) {
                row = e;
                break;
            }
        }
        if (!row.is_valid() || row.find_nearest_parent("table") != table)
            return FALSE;
        if (IsHeader(row)) {
            if (cell.is_valid() && p.cmd == MOUSE_DOWN)
                OnHeader(table, cell);
            return TRUE;
        }
        Choose(table, row, p.cmd == MOUSE_DCLICK ? TABLE_ROW_DBL_CLICK : TABLE_ROW_CLICK, BY_MOUSE_CLICK);
        return TRUE;
    }

    BOOL handle_key(HELEMENT he, KEY_PARAMS& p) override
    {
        if (p.cmd != KEY_DOWN || (p.key_code != VK_UP && p.key_code != VK_DOWN))
            return FALSE;
        element table(he);
        std::vector<element> rows = DataRows(table);
        if (rows.empty())
            return FALSE;
        size_t i = 0;
        for (size_t k = 0; k < rows.size(); ++k) {
            if (rows[k].get_state(STATE_CURRENT))
                i = p.key_code == VK_UP ? (k ? k - 1 : 0) : std::min(k + 1, rows.size() - 1);
        }
        Choose(table, rows[i], TABLE_ROW_CLICK, BY_KEY_CLICK);
        return TRUE;
    }

protected:
    static bool IsHeader(const element& row)
    {
        element p = row.parent();
        if (p.is_valid() && !std::strcmp(p.get_element_type(), "thead"))
            return true;
        return row.children_count() > 0 && !std::strcmp(row.child(0).get_element_type(), "th");
    }
    static std::vector<element> DataRows(const element& table)
    {
        std::vector<element> out;
        for (const element& r : table.find_all("tr")) {
            if (!IsHeader(r) && r.find_nearest_parent("table") == table)
                out.push_back(r);
        }
        return out;
    }
    virtual void OnHeader(element table, element cell) { table.send_event(TABLE_HEADER_CLICK, BY_MOUSE_CLICK, cell); }

private:
    static void Choose(element table, element row, UINT code, UINT reason)
    {
        for (element& r : table.find_all("tr:current"))
            r.set_state(0, STATE_CURRENT);
        row.set_state(STATE_CURRENT, 0);
        table.send_event(code, reason, row);
    }
};

// "sortable-grid": a grid whose header cells sort the rows below them by that column's text,
// ascending first and descending on the next press.
class sortable_grid : public grid {
public:
    sortable_grid() : grid("sortable-grid") {}

protected:
    void OnHeader(element table, element cell) override
    {
        grid::OnHeader(table, cell);
        const unsigned column = cell.index();
        const bool descending = Attr(cell, "sort") == u"asc";
        for (const element& c : cell.parent().find_all("th")) {
            element h = c;
            h.remove_attribute("sort");
        }
        cell.set_attribute("sort", descending ? L"desc" : L"asc");
        std::vector<element> rows = DataRows(table);
        if (rows.size() < 2)
            return;
        element body = rows.front().parent();
        // Sorted among their siblings: rows share one parent (the table or its body).
        unsigned first = rows.front().index();
        unsigned last = first;
        for (const element& r : rows) {
            if (r.parent() == body)
                last = std::max(last, r.index());
        }
        SortContext ctx{column, descending};
        HTMLayoutSortElements(body, first, last + 1, &Compare, &ctx);
    }

private:
    struct SortContext {
        unsigned column;
        bool descending;
    };
    static INT CALLBACK Compare(HELEMENT a, HELEMENT b, LPVOID param)
    {
        const auto* ctx = static_cast<SortContext*>(param);
        element ra(a), rb(b);
        const std::u16string ta = ctx->column < ra.children_count() ? ra.child(ctx->column).text() : std::u16string();
        const std::u16string tb = ctx->column < rb.children_count() ? rb.child(ctx->column).text() : std::u16string();
        const int r = ta.compare(tb);
        return ctx->descending ? -r : r;
    }
};

// "hyperlink": a click on an element with "href" marks it visited and raises HYPERLINK_CLICK.
class hyperlink : public behavior {
public:
    hyperlink() : behavior(HANDLE_MOUSE, "hyperlink") {}
    BOOL handle_mouse(HELEMENT he, MOUSE_PARAMS& p) override
    {
        if (p.cmd == MOUSE_DOWN && p.button_state == MAIN_MOUSE_BUTTON)
            return TRUE;
        if (p.cmd != MOUSE_UP || p.button_state != MAIN_MOUSE_BUTTON)
            return FALSE;
        element link(he);
        if (!link.get_attribute("href"))
            return FALSE;
        link.set_state(STATE_VISITED, 0);
        link.send_event(HYPERLINK_CLICK, BY_MOUSE_CLICK, link);
        return TRUE;
    }
};

// "tabs": elements below with a "panel" attribute are tabs, elements whose "name" a tab names
// are their panels. The chosen tab is current; its panel is expanded and shown, the others are
// collapsed and hidden. The tab marked "selected" (else the first) is chosen on attach.
class tabs : public behavior {
public:
    tabs() : behavior(HANDLE_MOUSE | HANDLE_KEY | HANDLE_FOCUS | HANDLE_BEHAVIOR_EVENT, "tabs") {}

    void attached(HELEMENT he) override
    {
        element strip(he);
        std::vector<element> all = strip.find_all("[panel]");
        if (all.empty())
            return;
        element chosen = all.front();
        for (const element& t : all) {
            if (t.get_attribute("selected")) {
                chosen = t;
                break;
            }
        }
        Select(strip, chosen, false);
    }

    BOOL handle_mouse(HELEMENT he, MOUSE_PARAMS& p) override
    {
        if (p.cmd != MOUSE_DOWN)
            return FALSE;
        element strip(he);
        for (element e(p.target); e.is_valid() && e != strip; e = e.parent()) {
            if (e.get_attribute("panel")) {
                Select(strip, e, true);
                return TRUE;
            }
        }
        return FALSE;
    }

    BOOL handle_event(HELEMENT he, BEHAVIOR_EVENT_PARAMS& p) override
    {
        if (p.cmd != ACTIVATE_CHILD || !p.he)
            return FALSE;
        element tab(p.he);
        if (!tab.get_attribute("panel"))
            return FALSE;
        Select(element(he), tab, true);
        return TRUE;
    }

private:
    static void Select(element strip, element tab, bool notify)
    {
        const std::u16string name = Attr(tab, "panel");
        for (element& t : strip.find_all("[panel]"))
            t.set_state(0, STATE_CURRENT);
        tab.set_state(STATE_CURRENT, 0);
        for (element& t : strip.find_all("[panel]")) {
            const std::u16string other = Attr(t, "panel");
            for (element& panel : strip.find_all("[name]")) {
                if (Attr(panel, "name") != other)
                    continue;
                if (other == name) {
                    panel.set_state(STATE_EXPANDED, STATE_COLLAPSED);
                    panel.set_style_attribute("display", nullptr);
                    if (notify)
                        panel.send_event(ELEMENT_EXPANDED, BY_MOUSE_CLICK, tab);
                } else {
                    panel.set_state(STATE_COLLAPSED, STATE_EXPANDED);
                    panel.set_style_attribute("display", L"none");
                }
            }
        }
    }
};

accesskeys g_accesskeys;
expandable_list g_expandableList("expandable-list", false);
expandable_list g_collapsibleList("collapsible-list", true);
grid g_grid;
sortable_grid g_sortableGrid;
hyperlink g_hyperlink;
tabs g_tabs;

}  // namespace

void LinkStockBehaviors() {}

}  // namespace htmlayout
