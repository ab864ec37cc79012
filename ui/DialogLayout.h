// The anchor layout of dialog controls: a container fills the dialog's client area and places
// each control by the edges it is anchored to, keeping the margins the template gave it.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "ui/DialogTemplate.h"

class CLayoutNode {
public:
    virtual ~CLayoutNode() = default;
    // Places the node inside `area` (dialog client pixels) through the deferral handle.
    virtual void Layout(HWND dialog, HDWP deferral, const RECT& area) = 0;
};

class CLayoutContainer : public CLayoutNode {
public:
    // The whole dialog of the template: (0, 0, width, height) in dialog units.
    explicit CLayoutContainer(DialogTemplate& dialogTemplate);

    void Layout(HWND dialog, HDWP deferral, const RECT& area) override;
    // Takes the node; children are laid out in the order they were added.
    virtual void AddChild(std::unique_ptr<CLayoutNode> node);

    // In dialog units until the first layout, in pixels after it.
    const RECT& GetRect() const { return rect_; }
    DialogTemplate& GetTemplate() { return template_; }
    int GetChildCount() const { return static_cast<int>(children_.size()); }

private:
    DialogTemplate& template_;
    RECT rect_;
    std::vector<std::unique_ptr<CLayoutNode>> children_;
};

class CLayoutControl : public CLayoutNode {
public:
    enum { kAnchorLeft = 1, kAnchorTop = 2, kAnchorRight = 4, kAnchorBottom = 8 };

    // The control's margins to the container's edges as the template lays them out. A control id
    // that the template lacks gives a node that leaves its control alone.
    CLayoutControl(DialogTemplate& dialogTemplate, const CLayoutContainer& container, int controlId, int anchors);

    void Layout(HWND dialog, HDWP deferral, const RECT& area) override;

    int GetControlId() const { return id_; }
    bool IsKnown() const { return known_; }
    // Left, top, right, bottom distances to the container's edges, in pixels.
    const RECT& GetMargins() const { return margins_; }

private:
    int id_;
    int anchors_;
    bool known_ = false;
    RECT margins_ = {0, 0, 0, 0};
};

// The properties every laid-out control gets: the deferral handle, and its new corners packed as
// left | top << 16 and right | bottom << 16. Their names are global atoms, registered on the first
// layout.
extern const char kDialogLayoutHdwp[];
extern const char kDialogLayoutTopLeft[];
extern const char kDialogLayoutBottomRight[];

// One layout pass of a dialog: defers the moves of all controls, keeps the deferral handle on the
// dialog as "DialogLayout_HDWP" while the tree lays itself out in the client area, then applies them.
void LayoutDialog(HWND dialog, CLayoutContainer& root);
