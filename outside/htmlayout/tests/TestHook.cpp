/*
 * Finds an element of a window's page by its id and sends the page the events a user's mouse would
 * cause there. Every entry point starts from the window handle and gets the PageWindow behind it,
 * and those that take an id then search the tree from the page's root. An event can run handlers
 * that change the page or close the window, so nodes are held by reference while events go out,
 * and the click functions look the window up again between steps.
 */
#include "outside/htmlayout/tests/TestHook.h"

#include "outside/htmlayout/AnsiText.h"
#include "outside/htmlayout/PageWindow.h"
#include "outside/htmlayout/core/Controls.h"
#include "outside/htmlayout/core/Selector.h"

namespace htmlayout {

namespace hook {

namespace {

// Compares the whole value exactly, case included. A null root gives null, so a page without a
// tree needs no check by the caller.
hl::Node* ByAttr(hl::Node* root, const char* name, const std::u16string& value)
{
    hl::Node* found = nullptr;
    if (!root)
        return nullptr;
    hl::ForEachElementBelow(root, [&](hl::Node* n) {
        const std::u16string* v = n->GetAttribute(name);
        if (v && *v == value)
            found = n;
        return found != nullptr;
    });
    return found;
}

hl::Node* Find(HWND hwnd, const char* id, PageWindow** win)
{
    PageWindow* w = PageWindow::FromHwnd(hwnd);
    // Written before the checks below, so the caller gets the window, or null, even when no
    // element is found.
    if (win)
        *win = w;
    if (!w || !id)
        return nullptr;
    return ByAttr(w->page().root(), "id", AnsiToU16(id));
}

}  // namespace

HELEMENT FindById(HWND hwnd, const char* id)
{
    return H(Find(hwnd, id, nullptr));
}

bool RaiseClick(HWND hwnd, const char* id, UINT buttons)
{
    PageWindow* w = nullptr;
    hl::NodeRef n(Find(hwnd, id, &w));
    if (!n)
        return false;
    const UINT steps[] = {MOUSE_DOWN, MOUSE_UP};
    for (UINT cmd : steps) {
        if (!(w = PageWindow::FromHwnd(hwnd)))
            return true;  // a handler closed the window
        w->SendMouse(n.get(), cmd, buttons, 0, POINT{0, 0});
    }
    w = PageWindow::FromHwnd(hwnd);
    // Only the main button pressed alone activates; a combination of buttons sends the press and
    // release and nothing more.
    if (w && buttons == MAIN_MOUSE_BUTTON && hl::IsButton(n.get()))
        w->Activate(n.get(), BY_MOUSE_CLICK);
    if (w && buttons == PROP_MOUSE_BUTTON)
        w->RequestContextMenu(n.get());
    return true;
}

bool RaiseDoubleClick(HWND hwnd, const char* id)
{
    PageWindow* w = nullptr;
    hl::NodeRef n(Find(hwnd, id, &w));
    if (!n)
        return false;
    const UINT steps[] = {MOUSE_DOWN, MOUSE_UP, MOUSE_DCLICK, MOUSE_UP};
    for (UINT cmd : steps) {
        if (!(w = PageWindow::FromHwnd(hwnd)))
            return true;
        w->SendMouse(n.get(), cmd, MAIN_MOUSE_BUTTON, 0, POINT{0, 0});
    }
    return true;
}

bool RaiseSelection(HWND hwnd, const char* selectId, const char* option)
{
    PageWindow* w = nullptr;
    hl::NodeRef select(Find(hwnd, selectId, &w));
    if (!select || !option)
        return false;
    const std::u16string name = AnsiToU16(option);
    hl::Node* opt = ByAttr(select.get(), "id", name);
    // An option's id wins over another option's equal value.
    if (!opt)
        opt = ByAttr(select.get(), "value", name);
    if (!opt || !hl::SelectOption(select.get(), opt))
        return false;
    // Handlers of the event may take the option out of the page; this reference keeps it alive
    // until the event returns.
    hl::NodeRef keep(opt);
    w->SendBehaviorEvent(select.get(), SELECT_SELECTION_CHANGED, opt, BY_MOUSE_CLICK);
    return true;
}

bool RaisePopupRequest(HWND hwnd, const char* ownerId)
{
    PageWindow* w = nullptr;
    hl::NodeRef owner(Find(hwnd, ownerId, &w));
    if (!owner || !PageWindow::PopupOf(owner.get()))
        return false;
    // As if the mouse rested at the middle of the element.
    hl::ElementBoxes b;
    // Stays at the origin when the element has no boxes. Otherwise a border box at x 10 with width
    // 41 gives 10 + 20 = 30.
    POINT at{0, 0};
    if (w->LaidOut().BoxesOf(owner.get(), b))
        at = POINT{b.border.x + b.border.width / 2, b.border.y + b.border.height / 2};
    w->ShowPopup(owner.get(), at);
    return true;
}

HWND OpenDropList(HWND hwnd)
{
    PageWindow* w = PageWindow::FromHwnd(hwnd);
    return w ? w->dropList().hwnd() : nullptr;
}

}  // namespace hook
}  // namespace htmlayout
