// The document: it loads HTML-lite text into a content tree, lays it out for a width into placed
// boxes (its child list, which scrolls), draws them with the background, and keeps what
// navigation needs of a layout: the links, the named anchors and the keyboard focus list, plus
// the animated background picture.
#pragma once

#include <memory>
#include <vector>

#include "vantro/document/HtmlScrollContainer.h"
#include "vantro/document/HtmlMeasureDC.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/document/HtmlContent.h"

class HtmlLink;

class HtmlDocument : public HtmlScrollContainer {
public:
    explicit HtmlDocument(HtmlDefaults& defaults);
    ~HtmlDocument() override;

    void Draw(HtmlDC& dc) override;
    // The background animation's timer; every other timer goes to the base.
    void OnTimer(int id) override;
    bool ExtentChanged(HtmlSection* who, int bar) override;

    // Lays the root out into rect: boxes, links, anchors and focus list are made anew; the view
    // keeps its scroll position as far as the new content allows.
    virtual void Layout(const RECT& rect, HtmlMeasureDC& dc);
    // A brush that fills the whole view instead of the background; the plain document has none.
    virtual bool GetBackgroundBrush(HDC dc, HBRUSH* brush);
    // A link that is not an anchor of this document was followed; the plain document does nothing.
    virtual void Navigate(HtmlLink* link);

    // Loading. A text that builds no tree keeps the old one. baseFolder (where relative includes
    // and pictures are looked up) may be null.
    void LoadText(const char* bytes, uint32_t length, const char* baseFolder);
    void LoadString(const char* text);
    // Builds the text onto the end of the current tree (a new one when there is none).
    void AppendString(const char* text);
    // An RCDATA or "HTML" (23) resource of the module; false when there is none.
    bool LoadResource(HMODULE module, const char* name);
    // A UTF-16 file is read as UTF-8; false for a missing or empty file.
    bool LoadFile(const char* path);
    const HtmlString& Source() const { return source_; }
    // Stops the animation and destroys every box, link and the tree.
    void ClearDocument();

    void SetZoom(int level);
    void GetMargins(int* left, int* top, int* right, int* bottom) const;
    void SetMargins(int left, int top, int right, int bottom);
    HtmlString GetTitle() const;
    void SetResourceModule(HMODULE module) { resourceModule_ = module; }
    // The host's callbacks go into the defaults record the document reads.
    void SetImageCallback(HtmlImageCallback callback) { defaults_->imageCallback = callback; }
    void SetBitmapCallback(HtmlBitmapCallback callback) { defaults_->bitmapCallback = callback; }
    void SetGlobalCallback(HtmlGlobalCallback callback) { defaults_->globalCallback = callback; }
    void SetSubmitCallback(HtmlSubmitCallback callback) { defaults_->submitCallback = callback; }
    HMODULE ResourceModule() const { return resourceModule_; }
    int AnimationTimer() const { return animationTimer_; }
    int AnimationFrame() const { return animationFrame_; }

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
    void ScrollIntoView(HtmlFocusItem* item);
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
    // After every load: the background animation starts again and nothing has the focus.
    void AfterLoad();
    void StopAnimation();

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
    int animationTimer_ = -1;
    int animationFrame_ = 0;
    HtmlString source_;
    HMODULE resourceModule_ = nullptr;
};

// How many documents exist; the shared GDI objects go when the last one does.
int LiveDocumentCount();
