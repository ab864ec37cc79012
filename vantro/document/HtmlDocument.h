// The document's layout side: it owns the content tree, lays it out for a width into placed
// boxes (its child list), and keeps what navigation needs of a layout: the links, the named
// anchors and the keyboard focus list. Loading, drawing, scrolling and the animated background
// come with the scrolling container the document derives from.
#pragma once

#include <memory>
#include <vector>

#include "vantro/document/HtmlBoxContainer.h"
#include "vantro/document/HtmlMeasureDC.h"
#include "vantro/sections/HtmlContent.h"

class HtmlLink;
struct HtmlDefaults;

class HtmlDocument : public HtmlBoxContainer {
public:
    explicit HtmlDocument(HtmlDefaults& defaults);
    ~HtmlDocument() override;

    // Lays the root out into rect: boxes, links, anchors and focus list are made anew.
    virtual void Layout(const RECT& rect, HtmlMeasureDC& dc);
    // A link that is not an anchor of this document was followed; the plain document does nothing.
    virtual void Navigate(HtmlLink* link);

    // Takes a new content tree; the boxes of the old one go.
    void SetRoot(std::unique_ptr<HtmlContent> root);
    HtmlContent* Root() const { return root_.get(); }
    HtmlDefaults& Defaults() const { return *defaults_; }
    int ContentWidth() const { return contentWidth_; }
    int ContentHeight() const { return contentHeight_; }
    int LineHeight() const { return lineHeight_; }
    int zoom;

    // Links and anchors of the current layout.
    HtmlLink* CreateLink(const HtmlString& href, const HtmlString& title, const HtmlString& id, COLORREF colour,
                         COLORREF hoverColour, bool hasTitle);
    size_t LinkCount() const { return links_.size(); }
    HtmlLink* Link(size_t i) const { return links_[i].get(); }
    void SetAnchor(const char* name, POINT at);
    // A leading '#' is skipped; false when no anchor has the name.
    bool FindAnchor(const char* name, POINT* at) const;
    void GoToAnchor(const char* name);
    void FollowLink(HtmlLink* link);

    // Keyboard focus.
    void AddFocusItem(HtmlFocusItem* item);
    void SetFocus(HtmlFocusItem* item, bool scrollIntoView);
    HtmlFocusItem* FocusedItem() const { return focused_; }
    size_t FocusCount() const { return focusList_.size(); }
    HtmlFocusItem* FocusAt(size_t i) const { return focusList_[i]; }
    int IndexOf(HtmlFocusItem* item) const;
    HtmlFocusItem* TabStopOfGroup(HtmlFocusItem* item) const;
    bool NextInGroup();
    bool PreviousInGroup();
    bool NextItem();
    bool PreviousItem();
    void FocusFirstOrLast(bool first);
    void SetHasFocus(bool on);
    bool FocusCuesShown() const { return focusCues_; }
    void ActivateFocused();
    bool CanTabForward() const;
    bool CanTabBackward() const;
    bool HasFocusItems() const { return !focusList_.empty(); }

protected:
    // Empties the focus list, recycles or destroys the boxes and destroys the links and anchors.
    void ResetLayoutState();

private:
    struct Anchor {
        HtmlString name;
        POINT at;
    };
    bool InGroupOf(HtmlFocusItem* entry, HtmlFocusItem* of) const;
    bool MoveInGroup(int step);
    bool MoveItem(int step);

    std::unique_ptr<HtmlContent> root_;
    int contentWidth_ = 0;
    int contentHeight_ = 0;
    std::vector<std::unique_ptr<HtmlLink>> links_;
    std::vector<std::vector<Anchor>> anchors_;
    HtmlDefaults* defaults_;
    HtmlFocusItem* focused_ = nullptr;
    std::vector<HtmlFocusItem*> focusList_;
    bool focusCues_ = false;
    int lineHeight_ = 0;
};
