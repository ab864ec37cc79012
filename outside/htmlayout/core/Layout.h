// Element boxes of a page, laid out by litehtml. The page's tree goes to litehtml as markup in
// which every element carries its uid; the boxes come back by uid. States reach litehtml as
// pseudo-classes of its elements. A layout is redone only when the markup or the medium changed,
// when the view size changed on a page with media queries, or on demand; a change of states, or
// of the view size alone, re-styles and re-flows the document litehtml already holds. When no
// node changed anywhere since the last layout (Node::Revision), the page is not even written out.
// Elements whose style says "overflow: auto" or "overflow: scroll" scroll their content
// vertically inside their content box: the offset moves their children's boxes up, survives
// re-layouts under the element's uid, and the element draws a scroll bar (its track and thumb
// are here, so that the window layer and the tests agree on them).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "outside/htmlayout/core/Node.h"

namespace litehtml {
class document;
class element;
}  // namespace litehtml

namespace hl {

class Page;
class PageContainer;

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

struct ScrollState {
    Box view;         // the content box the children show through (page coordinates)
    int content = 0;  // height of the children from the view's top, unscrolled
    int top = 0;      // how far the children are moved up
    int Most() const { return content > view.height ? content - view.height : 0; }
};

struct ElementBoxes {
    Box content, padding, border, margin;  // page coordinates
};

class Layout {
public:
    Layout();
    ~Layout();
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    // Who measures and draws: the window layer's container, or (null) the layout's own, which
    // measures by rule of thumb. Not owned; it must outlive its use here.
    void SetContainer(PageContainer* container);
    PageContainer& container() const { return *container_; }

    // Lays the page out for a view of the given size (at least 1 pixel wide). True when it was
    // laid out anew.
    bool Update(const Page& page, int width, int height = 600);
    // The next Update lays out anew even when nothing it compares changed (a new page).
    void Invalidate() { markup_.clear(); }
    // The next Update flows the page again even when nothing it compares changed: images arrived,
    // and litehtml asks for their sizes while it flows and draws (not while it builds the
    // document), so the document it holds is kept.
    void Reflow() { reflow_ = true; }
    bool BoxesOf(const Node* n, ElementBoxes& out) const;
    int width() const { return width_; }
    int height() const { return height_; }

    // Draws the laid-out page onto the container's surface with the page's origin at (x, y);
    // `clip` is in surface coordinates.
    void Draw(uintptr_t surface, int x, int y, const Box& clip) const;
    // Uid of the deepest element at a point of the page; 0 where there is none. Content that a
    // scrolling (or otherwise clipping) element hides is not hit.
    uint32_t HitTest(int x, int y) const;

    // Scrolling elements. Width of the bar drawn at the right edge of the padding box.
    static constexpr int kScrollBarWidth = 12;
    // The element with that uid scrolls: "overflow: scroll", or "auto" with more content than
    // fits.
    bool ScrollOf(uint32_t uid, ScrollState& out) const;
    // The nearest scrolling element at or above the element; 0 when there is none.
    uint32_t ScrollerFor(const Node* n) const;
    // Scrolls the element to `top` (held within its range); true when the content moved.
    bool ScrollTo(uint32_t uid, int top);
    // Track and thumb of the element's scroll bar, page coordinates.
    bool ScrollBar(uint32_t uid, Box& track, Box& thumb) const;
    // The scrolling element whose bar is at the point; 0 when none.
    uint32_t ScrollBarAt(int x, int y) const;
    // The offset of the bar's thumb that shows the content at `top`, and back.
    int ThumbToTop(uint32_t uid, int thumbY) const;
    // Every scrolling element, in document order of their uids.
    std::vector<uint32_t> Scrollers() const;
    // Where the element can be seen: its clipping ancestors' content boxes intersected. False
    // when nothing clips it.
    bool ClipOf(const Node* n, Box& out) const;
    // Forgets every offset (a new page).
    void ResetScroll() { wantedTop_.clear(); }

private:
    std::unique_ptr<PageContainer> own_;
    PageContainer* container_;
    const Page* page_ = nullptr;
    std::shared_ptr<litehtml::document> doc_;
    std::string markup_;
    uint64_t revision_ = 0;  // Node::Revision() when the page was last compared
    bool reflow_ = false;
    // States of the elements as the document has them (uid -> styled state bits, none when 0).
    void ApplyStates(const std::map<uint32_t, uint32_t>& states);
    void CollectBoxes();
    // After every render: finds the scrolling elements and moves their content by their offsets.
    void ApplyScrolls();
    std::map<uint32_t, ScrollState> scrolls_;
    std::map<uint32_t, int> wantedTop_;  // the offsets asked for, kept across layouts
    std::map<uint32_t, std::shared_ptr<litehtml::element>> elements_;
    std::map<uint32_t, uint32_t> states_;
    int width_ = 0;
    int height_ = 0;
    int viewHeight_ = 0;
    bool contrast_ = false;
    bool mediaQueries_ = false;  // the page or a sheet of it may hold some
    std::map<uint32_t, ElementBoxes> boxes_;
};

}  // namespace hl
