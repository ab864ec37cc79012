/*
 * Moves a dialog's controls in one batch, so that they land together. A pass starts in
 * LayoutDialog, which opens the batch, parks its handle on the dialog as a window property and
 * sends the client rectangle down the tree. Each control turns its stored margins and anchors into
 * a new rectangle and adds that to the batch. Controls must be constructed before their container
 * is first laid out, because their margins are measured against its rectangle while it still holds
 * dialog units.
 */
#include "ui/DialogLayout.h"

const char kDialogLayoutHdwp[] = "DialogLayout_HDWP";
const char kDialogLayoutTopLeft[] = "DialogLayout_TopLeft";
const char kDialogLayoutBottomRight[] = "DialogLayout_BottomRight";

namespace {

struct LayoutAtoms {
    ATOM hdwp;
    ATOM topLeft;
    ATOM bottomRight;
};

const LayoutAtoms& Atoms()
{
    // Being a function static, this registers the names once, on the first call, and later passes
    // reuse the same atoms.
    static const LayoutAtoms atoms = {::GlobalAddAtomA(kDialogLayoutHdwp), ::GlobalAddAtomA(kDialogLayoutTopLeft),
                                      ::GlobalAddAtomA(kDialogLayoutBottomRight)};
    return atoms;
}

// A property named by its atom.
LPCSTR AtomName(ATOM atom)
{
    return reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(atom));
}

HANDLE PackCorner(LONG x, LONG y)
{
    // MAKELONG keeps the low 16 bits of each coordinate, so (10, 20) packs to 0x0014000A and -1 is
    // held as 0xFFFF. Going through DWORD stops a negative y from being sign-extended into the
    // upper half of a 64-bit handle.
    return reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(static_cast<DWORD>(MAKELONG(x, y))));
}

// The deferral handle the dialog carries now (DeferWindowPos may hand back a new one).
HDWP CurrentDeferral(HWND dialog, HDWP given)
{
    HDWP held = static_cast<HDWP>(::GetPropA(dialog, AtomName(Atoms().hdwp)));
    return held != nullptr ? held : given;
}

}  // namespace

CLayoutContainer::CLayoutContainer(DialogTemplate& dialogTemplate)
    : template_(dialogTemplate), rect_{0, 0, dialogTemplate.GetWidth(), dialogTemplate.GetHeight()}
{
}

void CLayoutContainer::Layout(HWND dialog, HDWP deferral, const RECT& area)
{
    rect_ = area;
    for (const auto& child : children_)
        child->Layout(dialog, CurrentDeferral(dialog, deferral), rect_);
}

void CLayoutContainer::AddChild(std::unique_ptr<CLayoutNode> node)
{
    if (node != nullptr)
        children_.push_back(std::move(node));
}

CLayoutControl::CLayoutControl(DialogTemplate& dialogTemplate, const CLayoutContainer& container, int controlId,
                               int anchors)
    : id_(controlId), anchors_(anchors)
{
    const DialogTemplate::Item* item = dialogTemplate.FindItem(static_cast<DWORD>(controlId));
    if (item == nullptr)
        return;
    const RECT& box = container.GetRect();
    // With a 200 x 100 container, an item at (140, 80) sized 50 x 14 has margins 140, 80, 10 and
    // 6. At base units 6 x 13 they are stored as 210, 130, 15 and 10 pixels.
    const RECT units = {item->x - box.left, item->y - box.top, box.right - (item->x + item->cx),
                        box.bottom - (item->y + item->cy)};
    margins_ = dialogTemplate.DialogToPixels(units);
    known_ = true;
}

void CLayoutControl::Layout(HWND dialog, HDWP deferral, const RECT& area)
{
    HWND control = ::GetDlgItem(dialog, id_);
    if (!known_ || control == nullptr)
        return;
    // The window rectangle comes in screen coordinates; mapping it as two points brings it into
    // the client coordinates that `area` uses.
    RECT now;
    ::GetWindowRect(control, &now);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&now), 2);
    RECT result = now;
    const LONG width = now.right - now.left;
    const LONG height = now.bottom - now.top;
    // On each axis a single anchor moves the control at its present size, both anchors stretch it,
    // and none leaves it where it is. For margins 210 and 15, width 75 and an area 400 wide, right
    // alone gives 310 to 385, while left and right give 210 to 385.
    if (anchors_ & kAnchorLeft) {
        result.left = area.left + margins_.left;
        if (!(anchors_ & kAnchorRight))
            result.right = result.left + width;
    }
    if (anchors_ & kAnchorTop) {
        result.top = area.top + margins_.top;
        if (!(anchors_ & kAnchorBottom))
            result.bottom = result.top + height;
    }
    if (anchors_ & kAnchorRight) {
        result.right = area.right - margins_.right;
        if (!(anchors_ & kAnchorLeft))
            result.left = result.right - width;
    }
    if (anchors_ & kAnchorBottom) {
        result.bottom = area.bottom - margins_.bottom;
        if (!(anchors_ & kAnchorTop))
            result.top = result.bottom - height;
    }
    const LayoutAtoms& atoms = Atoms();
    ::SetPropA(control, AtomName(atoms.hdwp), deferral);
    ::SetPropA(control, AtomName(atoms.topLeft), PackCorner(result.left, result.top));
    ::SetPropA(control, AtomName(atoms.bottomRight), PackCorner(result.right, result.bottom));
    HDWP next = ::DeferWindowPos(deferral, control, nullptr, result.left, result.top, result.right - result.left,
                                 result.bottom - result.top, SWP_NOACTIVATE | SWP_NOZORDER);
    if (next != deferral)
        ::SetPropA(dialog, AtomName(atoms.hdwp), next);
}

void LayoutDialog(HWND dialog, CLayoutContainer& root)
{
    const LayoutAtoms& atoms = Atoms();
    // The count is only a starting size, as the system enlarges the batch when more windows are
    // deferred.
    HDWP deferral = ::BeginDeferWindowPos(root.GetChildCount());
    if (deferral == nullptr)
        return;
    ::SetPropA(dialog, AtomName(atoms.hdwp), deferral);
    RECT client;
    ::GetClientRect(dialog, &client);
    root.Layout(dialog, deferral, client);
    // The handle is taken back from the property, not from the local variable, because controls
    // may have replaced it during the pass.
    deferral = static_cast<HDWP>(::RemovePropA(dialog, AtomName(atoms.hdwp)));
    // A failed deferral has freed itself and left no handle to end.
    if (deferral != nullptr)
        ::EndDeferWindowPos(deferral);
}
