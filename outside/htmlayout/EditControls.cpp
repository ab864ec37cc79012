#include "outside/htmlayout/EditControls.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "outside/htmlayout/AnsiText.h"
#include "outside/htmlayout/GdiContainer.h"
#include "outside/htmlayout/PageWindow.h"
#include "outside/htmlayout/core/Controls.h"
#include "outside/htmlayout/core/Selector.h"

namespace htmlayout {

namespace {

// Control ids of the edit windows; the page window tells them apart by handle, the ids only
// keep them off the ids a host gives its own children.
constexpr int kFirstId = 0x4800;

// The window procedure each subclassed control had before (a template argument loses the
// calling convention, a member keeps it).
struct BaseProc {
    WNDPROC proc;
};
std::map<HWND, BaseProc>& Bases()
{
    static auto* m = new std::map<HWND, BaseProc>;
    return *m;
}

// The last double click in one of our controls: a press soon after it, near it, is a triple click.
struct LastDoubleClick {
    HWND hwnd = nullptr;
    DWORD at = 0;
    POINT where{};
};
LastDoubleClick& DoubleClicked()
{
    static LastDoubleClick last;
    return last;
}

bool IsTripleClick(HWND hwnd, LPARAM lParam)
{
    const LastDoubleClick& last = DoubleClicked();
    const int dx = static_cast<short>(LOWORD(lParam)) - last.where.x;
    const int dy = static_cast<short>(HIWORD(lParam)) - last.where.y;
    return last.hwnd == hwnd && GetTickCount() - last.at <= GetDoubleClickTime() &&
           std::abs(dx) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 && std::abs(dy) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

}  // namespace

bool EditControls::IsEditKind(const hl::Node* n)
{
    const uint32_t k = hl::ControlKindOf(n);
    return k == hl::kCtlEdit || k == hl::kCtlPassword || k == hl::kCtlTextarea || k == hl::kCtlNumeric ||
           hl::IsDropDownCaption(n);
}

HWND EditControls::WindowOf(const hl::Node* n) const
{
    if (!n)
        return nullptr;
    auto it = edits_.find(n->uid());
    return it == edits_.end() ? nullptr : it->second.hwnd;
}

uint32_t EditControls::UidOf(HWND hwnd) const
{
    for (const auto& [uid, e] : edits_) {
        if (e.hwnd == hwnd)
            return uid;
    }
    return 0;
}

void EditControls::Clear()
{
    for (auto& [uid, e] : edits_) {
        if (IsWindow(e.hwnd))
            DestroyWindow(e.hwnd);
    }
    edits_.clear();
}

int EditControls::LineHeight(HFONT font)
{
    if (font != measuredFont_) {
        HDC dc = GetDC(owner_.hwnd());
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(owner_.hwnd(), dc);
        lineHeight_ = tm.tmHeight;
        measuredFont_ = font;
    }
    return lineHeight_;
}

void EditControls::Sync(hl::Page& page, const hl::Layout& layout, int ox, int oy, HFONT font)
{
    std::vector<hl::Node*> wanted;
    hl::ForEachElementBelow(page.root(), [&](hl::Node* n) {
        if (IsEditKind(n))
            wanted.push_back(n);
        return false;
    });
    // Controls whose element left the page go with it.
    for (auto it = edits_.begin(); it != edits_.end();) {
        const bool keep = std::any_of(wanted.begin(), wanted.end(), [&](hl::Node* n) { return n->uid() == it->first; });
        if (keep) {
            ++it;
            continue;
        }
        if (IsWindow(it->second.hwnd))
            DestroyWindow(it->second.hwnd);
        it = edits_.erase(it);
    }
    HWND parent = owner_.hwnd();
    // The page's painting must leave its controls alone.
    const LONG style = GetWindowLongW(parent, GWL_STYLE);
    if (!wanted.empty() && !(style & WS_CLIPCHILDREN))
        SetWindowLongW(parent, GWL_STYLE, style | WS_CLIPCHILDREN);
    for (hl::Node* n : wanted) {
        const uint32_t kind = hl::ControlKindOf(n);
        hl::ElementBoxes b;
        bool placed = layout.BoxesOf(n, b) && b.padding.width > 0 && b.padding.height > 0;
        // An editable drop-down's caption is its field; a caption that lays out without a box of
        // its own (empty, or inline) would leave the field hidden with the keyboard in it, so a
        // click on the text could not place the caret: the field fills the drop-down's content.
        if (!placed && hl::IsDropDownCaption(n)) {
            hl::ElementBoxes list;
            if (layout.BoxesOf(n->parent(), list) && list.content.width > 0 && list.content.height > 0) {
                b.padding = list.content;
                placed = true;
            }
        }
        // A control that a scrolling element has moved out of its box, even partly, is hidden:
        // a window cannot be clipped by the page's drawing.
        hl::Box clip;
        if (placed && layout.ClipOf(n, clip))
            placed = b.padding.x >= clip.x && b.padding.y >= clip.y &&
                     b.padding.x + b.padding.width <= clip.x + clip.width &&
                     b.padding.y + b.padding.height <= clip.y + clip.height;
        Entry& e = edits_[n->uid()];
        if (!e.hwnd || !IsWindow(e.hwnd)) {
            DWORD style = WS_CHILD | WS_TABSTOP;
            if (kind == hl::kCtlTextarea)
                style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;
            else
                style |= ES_AUTOHSCROLL;
            if (kind == hl::kCtlPassword)
                style |= ES_PASSWORD;
            if (n->GetAttribute("readonly"))
                style |= ES_READONLY;
            // The system's Unicode edit control: typed Chinese arrives as it is, whatever the code page.
            e.hwnd = CreateWindowExW(0, L"EDIT", L"", style, 0, 0, 0, 0, parent,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstId + edits_.size())),
                                     GetModuleHandleW(nullptr), nullptr);
            if (!e.hwnd) {
                edits_.erase(n->uid());
                continue;
            }
            SendMessageW(e.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            if (const std::u16string* max = n->GetAttribute("maxlength")) {
                const hl::Value v = hl::Value::FromString(*max);
                if (v.type == hl::Value::T_INT && v.i > 0)
                    SendMessageW(e.hwnd, EM_LIMITTEXT, static_cast<WPARAM>(v.i), 0);
            }
            Bases()[e.hwnd] = BaseProc{reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(e.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditControls::EditProc)))};
            e.shown = u"\x1";  // never a value: the first sync below fills the control
        }
        const std::u16string value = hl::ControlValue(n).ToString();
        if (value != e.shown) {
            filling_ = true;
            SetWindowTextW(e.hwnd, W(value));
            filling_ = false;
            e.shown = value;
        }
        EnableWindow(e.hwnd, (n->state() & hl::STATE_DISABLED) == 0);
        if (placed) {
            // A one-line input shows its line in the middle of its box, as a person expects it.
            int y = b.padding.y, h = b.padding.height;
            if (kind != hl::kCtlTextarea && h > LineHeight(font) + 2) {
                y += (h - LineHeight(font) - 2) / 2;
                h = LineHeight(font) + 2;
            }
            // A caption's field leaves its drop-down's arrow part free to be pressed.
            int w = b.padding.width;
            hl::ElementBoxes list;
            if (hl::IsDropDownCaption(n) && layout.BoxesOf(n->parent(), list))
                w = std::min(w, list.content.x + list.content.width - GdiContainer::kDropArrowWidth - b.padding.x);
            SetWindowPos(e.hwnd, nullptr, b.padding.x + ox, y + oy, std::max(w, 0), h,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        } else if (IsWindowVisible(e.hwnd)) {
            ShowWindow(e.hwnd, SW_HIDE);
        }
    }
}

bool EditControls::OnCommand(WPARAM wParam, LPARAM lParam)
{
    HWND from = reinterpret_cast<HWND>(lParam);
    const uint32_t uid = from ? UidOf(from) : 0;
    if (!uid)
        return false;
    if (HIWORD(wParam) != EN_CHANGE || filling_)
        return true;
    hl::NodeRef n(owner_.page().FindByUid(uid));
    if (!n)
        return true;
    const int len = GetWindowTextLengthW(from);
    std::u16string text(static_cast<size_t>(len < 0 ? 0 : len) + 1, u'\0');
    const int got = GetWindowTextW(from, reinterpret_cast<WCHAR*>(&text[0]), len + 1);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    hl::SetControlValue(n.get(), hl::Value::String(text));
    edits_[uid].shown = hl::ControlValue(n.get()).ToString();
    owner_.SendBehaviorEvent(n.get(), EDIT_VALUE_CHANGED, n.get(), BY_KEY_CLICK);
    return true;
}

LRESULT CALLBACK EditControls::EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto it = Bases().find(hwnd);
    if (it == Bases().end())
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    const WNDPROC base = it->second.proc;
    PageWindow* w = PageWindow::FromHwnd(GetParent(hwnd));
    switch (msg) {
    case WM_NCDESTROY: Bases().erase(it); return CallWindowProcW(base, hwnd, msg, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        // The page hears the keys of its inputs first (Tab moves the focus, handlers may take
        // Enter and others).
        if (w && w->OnEditKey(hwnd, msg, wParam))
            return 0;
        // Ctrl+A selects the whole text, as in every other text field; its character is no input.
        if (msg == WM_KEYDOWN && wParam == 'A' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
            CallWindowProcW(base, hwnd, EM_SETSEL, 0, -1);
            return 0;
        }
        if (msg == WM_CHAR && wParam == 0x01)
            return 0;
        break;
    case WM_LBUTTONDBLCLK:
        DoubleClicked() = LastDoubleClick{
            hwnd, GetTickCount(), {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}};
        break;
    case WM_LBUTTONDOWN:
        // A triple click selects the whole text; the control's own press would start a drag
        // selection from the caret instead.
        if (IsTripleClick(hwnd, lParam)) {
            DoubleClicked() = LastDoubleClick{};
            if (GetFocus() != hwnd)
                SetFocus(hwnd);
            CallWindowProcW(base, hwnd, EM_SETSEL, 0, -1);
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        // In a dialog, Tab still moves through the page's own order.
        return CallWindowProcW(base, hwnd, msg, wParam, lParam) | DLGC_WANTTAB;
    case WM_SETFOCUS: {
        const LRESULT r = CallWindowProcW(base, hwnd, msg, wParam, lParam);
        if ((w = PageWindow::FromHwnd(GetParent(hwnd))))
            w->OnEditFocus(hwnd);
        return r;
    }
    default: break;
    }
    return CallWindowProcW(base, hwnd, msg, wParam, lParam);
}

}  // namespace htmlayout
