/*
 * Turns a page into element boxes with litehtml and answers questions about geometry, scrolling
 * and hits from the result. Update writes the page out with a uid on each element, compares markup
 * and states with those of the document it holds, and then returns early, re-styles and re-flows
 * that document, or builds a new one. After a render, ApplyScrolls has to run before CollectBoxes,
 * because it moves the children whose boxes are then recorded. The lookups work on maps keyed by
 * uid, which stay in step with the document until the next Update or ScrollTo.
 */
#include "outside/htmlayout/core/Layout.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "outside/htmlayout/core/LiteHtml.h"
#include "outside/htmlayout/core/Markup.h"
#include "outside/htmlayout/core/Page.h"
#include "outside/htmlayout/core/PageContainer.h"
#include "outside/htmlayout/core/StyleSheet.h"
#include "outside/htmlayout/core/Utf.h"

namespace hl {

namespace {

// Update writes this attribute and UidOf reads it back, which is the sole link between litehtml's
// elements and the page's nodes.
constexpr char kUidAttribute[] = "data-hl-uid";

// What every page starts from: the display model of the elements our pages use and the look of
// the form controls (the window layer draws their marks and values over these boxes).
constexpr char kBaseCss[] =
    "html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6, "
    "noframes, ol, p, ul, center, dir, hr, menu, pre, panel, widget { display: block } popup { display: none }"
    "br { display: block }"
    "li { display: list-item } head, script, style, link, meta, title { display: none }"
    "table { display: table; border-spacing: 2px } tr { display: table-row } thead { display: table-header-group }"
    "tbody { display: table-row-group } tfoot { display: table-footer-group } td, th { display: table-cell; padding: "
    "1px }"
    "caption { display: table-caption } th { font-weight: bold } b, strong { font-weight: bold }"
    "i, em { font-style: italic } body { margin: 8px } p { margin: 1em 0 } ul, ol { padding-left: 40px }"
    "h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold } h2 { font-size: 1.5em; margin: 0.75em 0; font-weight: "
    "bold }"
    "h3 { font-size: 1.17em; margin: 0.83em 0; font-weight: bold } h4, h5, h6 { font-weight: bold; margin: 1em 0 }"
    "a[href] { color: #0645ad; text-decoration: underline } hr { border-top: 1px solid #a0a0a0; margin: 4px 0 }"
    "img { display: inline-block } input, button, select, textarea, progress { display: inline-block }"
    "input, select { width: 120px; height: 20px } option { display: none } widget popup { display: none }"
    "widget caption { display: block; white-space: nowrap }"
    "input, select, textarea { border: 1px solid #7f9db9; background-color: #ffffff; padding: 1px 2px }"
    "textarea { width: 200px; height: 60px } input:focus, select:focus, textarea:focus { border-color: #0078d7 }"
    "input[type=checkbox], input[type=radio] { width: 13px; height: 13px; border: none; padding: 0; margin: 3px;"
    " vertical-align: middle;"
    " background-color: transparent }"
    "button, input[type=button], input[type=submit], input[type=reset] { border: 1px solid #707070;"
    " background-color: #e6e6e6; padding: 2px 6px; text-align: center }"
    "input[type=button], input[type=submit], input[type=reset] { width: 80px }"
    "button:hover, input[type=button]:hover, input[type=submit]:hover { background-color: #e5f1fb; border-color: "
    "#0078d7 }"
    "button:active, input[type=button]:active, input[type=submit]:active { background-color: #cce4f7 }"
    "button:focus { border-color: #0078d7 } button:disabled, input:disabled, select:disabled { color: #a0a0a0 }"
    "progress { width: 120px; height: 12px; border: 1px solid #a0a0a0; background-color: #e6e6e6 }";

// States that reach litehtml as pseudo-classes, so that sheets can style them.
constexpr struct {
    uint32_t bit;
    // The name as set_pseudo_class takes it, without the colon.
    const char* name;
} kPseudoStates[] = {{STATE_HOVER, "hover"},         {STATE_ACTIVE, "active"},      {STATE_FOCUS, "focus"},
                     {STATE_VISITED, "visited"},     {STATE_CURRENT, "current"},    {STATE_CHECKED, "checked"},
                     {STATE_DISABLED, "disabled"},   {STATE_READONLY, "read-only"}, {STATE_EXPANDED, "expanded"},
                     {STATE_COLLAPSED, "collapsed"}, {STATE_BUSY, "busy"},          {STATE_PRESSED, "pressed"},
                     {STATE_POPUP, "popup"}};

uint32_t StyledState(const Node* n)
{
    uint32_t s = 0;
    for (const auto& p : kPseudoStates)
        s |= p.bit;
    // Bits outside the table are dropped, so a change in them does not cause a re-style.
    s &= n->state();
    // The attribute counts as the state, so ":disabled" rules match either way.
    if (n->GetAttribute("disabled"))
        s |= STATE_DISABLED;
    return s;
}

// The uid a document element carries from the page; 0 for elements litehtml made itself.
uint32_t UidOf(const litehtml::element::ptr& e)
{
    const char* uid = e->get_attr(kUidAttribute);
    return uid ? static_cast<uint32_t>(std::strtoul(uid, nullptr, 10)) : 0;
}

}  // namespace

// own_ is declared before container_ in the class, so it already exists when container_ takes its
// pointer.
Layout::Layout() : own_(new PageContainer), container_(own_.get()) {}
// Defined here because deleting own_ needs the complete PageContainer type, which the header only
// declares.
Layout::~Layout() = default;

void Layout::SetContainer(PageContainer* container)
{
    PageContainer* next = container ? container : own_.get();
    if (next == container_)
        return;
    // elements_ shares ownership of the document's elements, so it is emptied before the document
    // is released.
    elements_.clear();
    states_.clear();
    doc_.reset();  // its fonts belong to the old container
    container_ = next;
    Invalidate();
}

bool Layout::Update(const Page& page, int width, int height)
{
    if (width < 1)
        width = 1;
    if (height < 1)
        height = 1;
    // Nothing changed anywhere since the last layout of this page at this size: the markup and
    // states would come out the same, so the page is not written out again to find that.
    const uint64_t revision = Node::Revision();
    // An empty markup_ is the mark Invalidate leaves. It has to be tested here, since the revision
    // and the size may well be unchanged after that call.
    if (doc_ && !markup_.empty() && page_ == &page && revision == revision_ && width == width_ &&
        height == viewHeight_ && !reflow_)
        return false;
    revision_ = revision;
    // States are gathered beside the markup and not written into it. A moved hover therefore
    // leaves the markup equal, and the held document can be re-styled instead of rebuilt.
    std::map<uint32_t, uint32_t> states;
    // Run-time styles go along in the style attribute so that litehtml sees them.
    const AttributeHook hook = [&states](const Node* n, std::string& extra) {
        extra += std::string(" ") + kUidAttribute + "=\"" + std::to_string(n->uid()) + "\"";
        if (const uint32_t s = StyledState(n))
            states[n->uid()] = s;
        if (!n->runtime_styles().empty()) {
            std::string style;
            if (const std::u16string* s = n->GetAttribute("style"))
                style = Utf16ToUtf8(*s) + ";";
            // Run-time styles follow the element's own, so they win among equal declarations:
            // "color:red" with a run-time blue becomes "color:red;color:blue;".
            for (const auto& [k, v] : n->runtime_styles())
                style += k + ":" + v + ";";
            extra += " " + std::string("style=\"");
            // The attribute is enclosed in double quotes, so a double quote inside a style, as
            // around a font name, becomes a single one.
            for (char c : style)
                extra += c == '"' ? '\'' : c;
            extra += "\"";
            return true;  // replaces the element's own style attribute
        }
        return false;
    };
    std::string markup = SerializeNode(page.root(), true, hook, true);
    // These rewrites come before the comparison below, because markup_ holds the rewritten text of
    // the last build.
    DropUnclosedStyleComments(markup);
    const bool contrast = page.media_type() == "contrast-screen";
    if (contrast)
        RenameContrastMedium(markup);
    page_ = &page;
    const bool resized = width != width_ || height != viewHeight_;
    // A document without media queries flows into a view of another size (a scroll bar came or
    // went) as a fresh one would; litehtml re-evaluating media queries drops the styles that
    // come from attributes, so a page with any is made anew.
    if (doc_ && markup == markup_ && contrast == contrast_ && (!resized || !mediaQueries_)) {
        // Reached when some node changed but nothing that shows in the markup or the styled states
        // did.
        if (!resized && states == states_ && !reflow_)
            return false;
        reflow_ = false;
        // The same document, re-styled where states changed (a hover moved, a box was checked)
        // and flowed again.
        container_->page = &page;
        if (resized) {
            width_ = width;
            viewHeight_ = height;
            container_->clientWidth = width;
            container_->clientHeight = height;
        }
        // States go in before the render, since a rule such as ":focus" may change sizes.
        ApplyStates(states);
        doc_->render(width);
        ApplyScrolls();
        CollectBoxes();
        return true;
    }
    markup_ = std::move(markup);
    reflow_ = false;
    width_ = width;
    viewHeight_ = height;
    contrast_ = contrast;
    // Old results go first, so if no document can be made, BoxesOf finds nothing and the height is
    // 0.
    height_ = 0;
    boxes_.clear();
    elements_.clear();
    states_.clear();
    doc_.reset();
    // litehtml calls the container while it builds the document, for fonts and media features
    // among others, so page, size and contrast must be set by then.
    container_->page = &page;
    container_->clientWidth = width;
    container_->clientHeight = height;
    container_->contrast = contrast;
    litehtml::context ctx;
    ctx.load_master_stylesheet(kBaseCss);
    litehtml::css user;
    // Without a document litehtml could not follow an import; the master sheet has none to follow.
    std::string master = Page::MasterCss();
    for (size_t at = master.find("@import"); at != std::string::npos; at = master.find("@import", at))
        master[at + 1] = 'x';
    DropUnclosedStyleComment(master);
    if (contrast)
        RenameContrastMedium(master);
    user.parse_stylesheet(master.c_str(), nullptr, nullptr, litehtml::media_query_list::ptr());
    // litehtml applies selectors in their stored order, so they have to be sorted by specificity
    // after parsing.
    user.sort_selectors();
    // Cleared before the build and read right after it, so a value left by an earlier document
    // does not count.
    container_->importedMedia = false;
    doc_ = litehtml::document::createFromUTF8(markup_.c_str(), container_, &ctx, &user);
    // When this is true, a later change of size builds a new document instead of re-flowing this
    // one.
    mediaQueries_ = container_->importedMedia || MentionsMedia(markup_) || MentionsMedia(master);
    // Without a document the next Update cannot take either shortcut and tries the build again.
    if (!doc_)
        return true;
    std::vector<litehtml::element::ptr> todo;
    if (doc_->root())
        todo.push_back(doc_->root());
    // An explicit stack keeps deeply nested pages off the call stack. Children are pushed before
    // the uid is looked at, so elements below one that litehtml made itself are still found.
    while (!todo.empty()) {
        litehtml::element::ptr e = todo.back();
        todo.pop_back();
        for (size_t i = 0; i < e->get_children_count(); ++i)
            todo.push_back(e->get_child(static_cast<int>(i)));
        if (const uint32_t uid = UidOf(e))
            elements_[uid] = e;
    }
    // states_ was emptied above, so each styled state is set from scratch on the new elements.
    ApplyStates(states);
    doc_->render(width);
    ApplyScrolls();
    CollectBoxes();
    return true;
}

// Brings litehtml's pseudo-classes from states_ to the given states by touching just the bits that
// differ, then re-evaluates styles once for the whole document. It does not flow the page; Update
// renders afterwards.
void Layout::ApplyStates(const std::map<uint32_t, uint32_t>& states)
{
    bool changed = false;
    auto apply = [&](uint32_t uid, uint32_t before, uint32_t after) {
        auto it = elements_.find(uid);
        if (it == elements_.end() || before == after)
            return;
        for (const auto& p : kPseudoStates) {
            // The exclusive or leaves the changed bits: going from hover to hover plus focus sets
            // "focus" and leaves "hover" alone.
            if ((before ^ after) & p.bit) {
                it->second->set_pseudo_class(p.name, (after & p.bit) != 0);
                changed = true;
            }
        }
    };
    for (const auto& [uid, bits] : states) {
        auto old = states_.find(uid);
        apply(uid, old == states_.end() ? 0 : old->second, bits);
    }
    // Elements without any styled state are absent from the new map, so those that lost their last
    // one are found through the old map and cleared.
    for (const auto& [uid, bits] : states_) {
        if (!states.count(uid))
            apply(uid, bits, 0);
    }
    states_ = states;
    if (changed && doc_->root()) {
        litehtml::position::vector boxes;
        // The redraw boxes this fills are not used, because a full render follows.
        doc_->root()->find_styles_changes(boxes, 0, 0);
    }
}

void Layout::CollectBoxes()
{
    // Rebuilt completely each time, so elements that are no longer shown lose their entries.
    boxes_.clear();
    height_ = doc_->height();
    std::vector<litehtml::element::ptr> todo;
    if (doc_->root())
        todo.push_back(doc_->root());
    while (!todo.empty()) {
        litehtml::element::ptr e = todo.back();
        todo.pop_back();
        if (e->get_display() == litehtml::display_none)
            continue;  // not shown: no boxes below
        for (size_t i = 0; i < e->get_children_count(); ++i)
            todo.push_back(e->get_child(static_cast<int>(i)));
        const uint32_t uid = UidOf(e);
        if (!uid)
            continue;
        // The placement is the content box in page coordinates, and each outer box grows from the
        // one inside it. With x 20, width 100, padding 5 and border 1 on both sides, the padding
        // box has x 15 and width 110, the border box x 14 and width 112.
        const litehtml::position p = e->get_placement();
        ElementBoxes b;
        b.content = {p.x, p.y, p.width, p.height};
        b.padding = {p.x - e->padding_left(), p.y - e->padding_top(), p.width + e->padding_left() + e->padding_right(),
                     p.height + e->padding_top() + e->padding_bottom()};
        b.border = {b.padding.x - e->border_left(), b.padding.y - e->border_top(),
                    b.padding.width + e->border_left() + e->border_right(),
                    b.padding.height + e->border_top() + e->border_bottom()};
        b.margin = {b.border.x - e->margin_left(), b.border.y - e->margin_top(),
                    b.border.width + e->margin_left() + e->margin_right(),
                    b.border.height + e->margin_top() + e->margin_bottom()};
        boxes_[uid] = b;
    }
}

bool Layout::BoxesOf(const Node* n, ElementBoxes& out) const
{
    if (!n)
        return false;
    // An element that is not displayed has no entry. In that case out is left untouched.
    auto it = boxes_.find(n->uid());
    if (it == boxes_.end())
        return false;
    out = it->second;
    return true;
}

void Layout::Draw(uintptr_t surface, int x, int y, const Box& clip) const
{
    if (!doc_)
        return;
    // The container may have been given another page since the last Update, and litehtml calls
    // back into it while drawing.
    container_->page = page_;
    const litehtml::position pos(clip.x, clip.y, clip.width, clip.height);
    doc_->draw(surface, x, y, &pos);
}

namespace {

bool Clips(const litehtml::element::ptr& e)
{
    // Hidden overflow counts here too, not just the kinds that scroll.
    return e->get_overflow() != litehtml::overflow_visible;
}

}  // namespace

uint32_t Layout::HitTest(int x, int y) const
{
    if (!doc_ || !doc_->root())
        return 0;
    // litehtml leaves out what a clipping element hides.
    litehtml::element::ptr e = doc_->root()->get_element_by_point(x, y, x, y);
    // The hit can be a piece of text or a box litehtml made itself, neither with a uid, so the
    // nearest ancestor that has one is reported.
    for (; e; e = e->parent()) {
        if (const uint32_t uid = UidOf(e))
            return uid;
    }
    // Outside every box the page itself is under the point.
    return UidOf(doc_->root());
}

// Expects positions fresh from a render: it subtracts the whole offset, so a second run without a
// render in between would move the content twice.
void Layout::ApplyScrolls()
{
    scrolls_.clear();
    for (const auto& [uid, e] : elements_) {
        const litehtml::overflow overflow = e->get_overflow();
        if ((overflow != litehtml::overflow_auto && overflow != litehtml::overflow_scroll) ||
            e->get_display() == litehtml::display_none)
            continue;
        ScrollState s;
        const litehtml::position p = e->get_placement();
        s.view = Box{p.x, p.y, p.width, p.height};
        for (size_t i = 0; i < e->get_children_count(); ++i) {
            const litehtml::element::ptr c = e->get_child(static_cast<int>(i));
            // Child positions are relative to the element's content box, so the lowest bottom edge
            // is the content height.
            if (c->get_display() != litehtml::display_none)
                s.content = std::max(s.content, c->bottom());
        }
        // With "auto", content that fits needs no scrolling. With "scroll" the element stays in
        // the list and keeps its bar even then.
        if (overflow == litehtml::overflow_auto && s.content <= s.view.height)
            continue;
        if (s.view.height <= 0)
            continue;
        auto wanted = wantedTop_.find(uid);
        // With a view of 100 and content of 250, Most() is 150, so a wanted offset of 200 becomes
        // 150. wantedTop_ keeps the 200, and the old position returns if the content grows again.
        s.top = std::clamp(wanted == wantedTop_.end() ? 0 : wanted->second, 0, s.Most());
        for (size_t i = 0; i < e->get_children_count(); ++i)
            e->get_child(static_cast<int>(i))->get_position().y -= s.top;
        scrolls_[uid] = s;
    }
    // Views inside a scrolled element moved with it.
    for (auto& [uid, s] : scrolls_) {
        const litehtml::position p = elements_[uid]->get_placement();
        s.view.x = p.x;
        s.view.y = p.y;
    }
}

bool Layout::ScrollOf(uint32_t uid, ScrollState& out) const
{
    auto it = scrolls_.find(uid);
    if (it == scrolls_.end())
        return false;
    out = it->second;
    return true;
}

uint32_t Layout::ScrollerFor(const Node* n) const
{
    for (; n; n = n->parent()) {
        if (scrolls_.count(n->uid()))
            return n->uid();
    }
    return 0;
}

bool Layout::ScrollTo(uint32_t uid, int top)
{
    auto it = scrolls_.find(uid);
    if (it == scrolls_.end() || !doc_)
        return false;
    ScrollState& s = it->second;
    top = std::clamp(top, 0, s.Most());
    // Remembered even when nothing moves now, so that ApplyScrolls finds it after the next render.
    wantedTop_[uid] = top;
    if (top == s.top)
        return false;
    const litehtml::element::ptr& e = elements_[uid];
    for (size_t i = 0; i < e->get_children_count(); ++i)
        e->get_child(static_cast<int>(i))->get_position().y -= top - s.top;
    s.top = top;
    // Scrolling elements nested in this one moved along, so their views are read again.
    for (auto& [other, o] : scrolls_) {
        const litehtml::position p = elements_[other]->get_placement();
        o.view.x = p.x;
        o.view.y = p.y;
    }
    // Recorded boxes are in page coordinates and are out of date for all that moved.
    CollectBoxes();
    return true;
}

bool Layout::ScrollBar(uint32_t uid, Box& track, Box& thumb) const
{
    auto it = scrolls_.find(uid);
    auto el = elements_.find(uid);
    if (it == scrolls_.end() || el == elements_.end())
        return false;
    const ScrollState& s = it->second;
    const litehtml::element::ptr& e = el->second;
    // Down the right edge of the padding box.
    const int top = s.view.y - e->padding_top();
    const int height = s.view.height + e->padding_top() + e->padding_bottom();
    const int right = s.view.x + s.view.width + e->padding_right();
    // In a very narrow element the bar shrinks to the width of the padding box.
    const int width = std::min(kScrollBarWidth, s.view.width + e->padding_left() + e->padding_right());
    track = Box{right - width, top, width, height};
    thumb = track;
    // Content larger than the view also means that Most() is above 0, which the division below
    // relies on. Otherwise the thumb fills the track.
    if (s.content > 0 && s.content > s.view.height) {
        // The thumb takes the share of the track that the view takes of the content. A track and
        // view of 200 with content of 800 give 50; at top 300 of 600 the thumb starts 150 * 300 /
        // 600 = 75 below the track's top. The lower limit is 16, or the track's height if that is
        // less, so the clamp's bounds stay in order. The products are 64-bit so that long content
        // does not overflow them.
        thumb.height =
            std::clamp(static_cast<int>(int64_t(height) * s.view.height / s.content), std::min(16, height), height);
        thumb.y = top + static_cast<int>(int64_t(height - thumb.height) * s.top / s.Most());
    }
    return true;
}

uint32_t Layout::ScrollBarAt(int x, int y) const
{
    // Inner elements are drawn over outer ones: the deepest bar under the point wins.
    uint32_t found = 0;
    for (const auto& [uid, s] : scrolls_) {
        Box track, thumb;
        if (!ScrollBar(uid, track, thumb) || !track.Contains(x, y))
            continue;
        Box clip;
        const Node* n = page_ ? page_->FindByUid(uid) : nullptr;
        // A bar scrolled out of an outer element's view is not drawn there and must not take the
        // point.
        if (n && ClipOf(n, clip) && !clip.Contains(x, y))
            continue;
        // The map's order says nothing about nesting, so ancestry decides between two bars under
        // the same point.
        if (!found || (n && page_->FindByUid(found) && page_->FindByUid(found)->IsAncestorOf(n)))
            found = uid;
    }
    return found;
}

int Layout::ThumbToTop(uint32_t uid, int thumbY) const
{
    Box track, thumb;
    ScrollState s;
    // A thumb that fills its track has no room to move; returning here also keeps free above 0 for
    // the division.
    if (!ScrollOf(uid, s) || !ScrollBar(uid, track, thumb) || track.height <= thumb.height)
        return 0;
    const int free = track.height - thumb.height;
    const int at = std::clamp(thumbY - track.y, 0, free);
    // Adding half the divisor rounds to the nearest offset. With a track of 200, a thumb of 50 and
    // Most() 600, a thumb 75 below the track's top gives (75 * 600 + 75) / 150 = 300, which undoes
    // the calculation in ScrollBar.
    return static_cast<int>((int64_t(at) * s.Most() + free / 2) / free);
}

std::vector<uint32_t> Layout::Scrollers() const
{
    std::vector<uint32_t> out;
    for (const auto& [uid, s] : scrolls_)
        out.push_back(uid);
    return out;
}

bool Layout::ClipOf(const Node* n, Box& out) const
{
    bool clipped = false;
    // Starts at the parent, because an element's own overflow hides its content and not the
    // element itself.
    for (const Node* p = n ? n->parent() : nullptr; p; p = p->parent()) {
        auto it = elements_.find(p->uid());
        if (it == elements_.end() || !Clips(it->second))
            continue;
        const litehtml::position c = it->second->get_placement();
        const Box box{c.x, c.y, c.width, c.height};
        if (!clipped) {
            out = box;
            clipped = true;
            continue;
        }
        const int left = std::max(out.x, box.x), top = std::max(out.y, box.y);
        const int right = std::min(out.x + out.width, box.x + box.width);
        const int bottom = std::min(out.y + out.height, box.y + box.height);
        // Clips that do not overlap give an empty box: x ranges 0 to 100 and 150 to 250 have left
        // 150 and right 100, so the width becomes 0. The result is still true, which tells
        // "entirely hidden" from "not clipped".
        out = Box{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }
    return clipped;
}

}  // namespace hl
