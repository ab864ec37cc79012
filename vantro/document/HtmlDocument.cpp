#include "vantro/document/HtmlDocument.h"

#include <cstring>

#include "vantro/document/HtmlLayoutContext.h"
#include "vantro/document/HtmlLink.h"
#include "vantro/document/HtmlText.h"
#include "vantro/paint/HtmlDefaults.h"

namespace {
constexpr size_t kAnchorBuckets = 97;

size_t AnchorBucket(const char* name)
{
    return KeywordHash(name, static_cast<uint32_t>(std::strlen(name))) % kAnchorBuckets;
}
}  // namespace

HtmlDocument::HtmlDocument(HtmlDefaults& defaults)
    : HtmlBoxContainer(HtmlSectionKind::Document), zoom(defaults.zoom), anchors_(kAnchorBuckets), defaults_(&defaults)
{
}

HtmlDocument::~HtmlDocument()
{
    focusList_.clear();
    focused_ = nullptr;
    // Boxes go before the links they point at.
    Clear(true);
    links_.clear();
    root_.reset();
}

void HtmlDocument::Navigate(HtmlLink*) {}

void HtmlDocument::SetRoot(std::unique_ptr<HtmlContent> root)
{
    focusList_.clear();
    focused_ = nullptr;
    Clear(true);
    links_.clear();
    for (auto& bucket : anchors_)
        bucket.clear();
    root_ = std::move(root);
}

void HtmlDocument::ResetLayoutState()
{
    focusList_.clear();
    focused_ = nullptr;
    Clear(false);
    links_.clear();
    for (auto& bucket : anchors_)
        bucket.clear();
}

void HtmlDocument::Layout(const RECT& area, HtmlMeasureDC& dc)
{
    ResetLayoutState();
    contentWidth_ = 0;
    contentHeight_ = 0;
    if (root_ && area.right != area.left) {
        HtmlContent& root = *root_;
        SetAnchor("top", POINT{0, 0});
        HtmlLayoutContext context(this, dc, area.top + root.marginTop, area.left + root.marginLeft,
                                  area.right - root.marginRight - 1, root.background.background.colour, false, zoom,
                                  nullptr, nullptr);
        context.LayoutBlock(root);
        contentWidth_ = context.widestRight - area.left + root.marginRight;
        contentHeight_ = context.y - area.top + root.marginBottom;
        lineHeight_ = dc.LineHeight();
    }
    SetRect(area);
}

HtmlLink* HtmlDocument::CreateLink(const HtmlString& href, const HtmlString& title, const HtmlString& id,
                                   COLORREF colour, COLORREF hoverColour, bool hasTitle)
{
    links_.push_back(std::make_unique<HtmlLink>(this, href, title, id, colour, hoverColour, hasTitle));
    HtmlLink* link = links_.back().get();
    AddFocusItem(link);
    return link;
}

void HtmlDocument::SetAnchor(const char* name, POINT at)
{
    std::vector<Anchor>& bucket = anchors_[AnchorBucket(name)];
    for (Anchor& anchor : bucket) {
        if (anchor.name.CompareNoCase(name) == 0) {
            anchor.at = at;
            return;
        }
    }
    bucket.push_back({HtmlString(name), at});
}

bool HtmlDocument::FindAnchor(const char* name, POINT* at) const
{
    if (name[0] == '#')
        ++name;
    for (const Anchor& anchor : anchors_[AnchorBucket(name)]) {
        if (anchor.name.CompareNoCase(name) == 0) {
            *at = anchor.at;
            return true;
        }
    }
    return false;
}

void HtmlDocument::GoToAnchor(const char* name)
{
    POINT at;
    if (!FindAnchor(name, &at))
        return;
    // Scrolling to the anchor is the scrolling container's; the owner hears that the view changed.
    InvalidateSelf();
    ExtentChanged(this, 1);
}

void HtmlDocument::FollowLink(HtmlLink* link)
{
    if (link->href.Text()[0] == '#')
        GoToAnchor(link->href.Text() + 1);
    else
        Navigate(link);
}

void HtmlDocument::AddFocusItem(HtmlFocusItem* item)
{
    focusList_.push_back(item);
}

void HtmlDocument::SetFocus(HtmlFocusItem* item, bool)
{
    if (focused_)
        focused_->SetFocused(false);
    focused_ = item;
    if (focused_)
        focused_->SetFocused(true);
}

int HtmlDocument::IndexOf(HtmlFocusItem* item) const
{
    for (size_t i = 0; i < focusList_.size(); ++i) {
        if (focusList_[i] == item)
            return static_cast<int>(i);
    }
    return 0;
}

bool HtmlDocument::InGroupOf(HtmlFocusItem* entry, HtmlFocusItem* of) const
{
    return entry->IsInGroup(of->GroupName());
}

HtmlFocusItem* HtmlDocument::TabStopOfGroup(HtmlFocusItem* item) const
{
    const char* group = nullptr;
    size_t start = focusList_.size();
    for (size_t i = 0; i < focusList_.size(); ++i) {
        group = focusList_[i]->GroupName();
        if (item->IsInGroup(group)) {
            start = i;
            break;
        }
    }
    for (size_t i = start; i < focusList_.size(); ++i) {
        if (focusList_[i]->IsInGroup(group) && focusList_[i]->IsTabStop())
            return focusList_[i];
    }
    return item;
}

bool HtmlDocument::MoveInGroup(int step)
{
    if (!focused_)
        return false;
    const int n = static_cast<int>(focusList_.size());
    for (int i = IndexOf(focused_) + step; i >= 0 && i < n; i += step) {
        if (InGroupOf(focusList_[i], focused_)) {
            SetFocus(focusList_[i], true);
            return true;
        }
    }
    return false;
}

bool HtmlDocument::NextInGroup()
{
    return MoveInGroup(1);
}

bool HtmlDocument::PreviousInGroup()
{
    return MoveInGroup(-1);
}

bool HtmlDocument::MoveItem(int step)
{
    const int n = static_cast<int>(focusList_.size());
    if (n == 0)
        return false;
    if (focused_) {
        for (int i = IndexOf(focused_) + step; i >= 0 && i < n; i += step) {
            if (!InGroupOf(focusList_[i], focused_)) {
                SetFocus(TabStopOfGroup(focusList_[i]), true);
                return focused_ != nullptr;
            }
        }
    }
    SetFocus(TabStopOfGroup(focusList_[step > 0 ? 0 : n - 1]), true);
    return focused_ != nullptr;
}

bool HtmlDocument::NextItem()
{
    return MoveItem(1);
}

bool HtmlDocument::PreviousItem()
{
    return MoveItem(-1);
}

void HtmlDocument::FocusFirstOrLast(bool first)
{
    if (!focusList_.empty())
        SetFocus(first ? focusList_.front() : focusList_.back(), false);
}

void HtmlDocument::SetHasFocus(bool on)
{
    focusCues_ = on;
    if (!on) {
        if (focused_)
            focused_->Invalidate();
    } else if (!focused_ && !focusList_.empty()) {
        SetFocus(focusList_.front(), false);
    }
}

void HtmlDocument::ActivateFocused()
{
    if (focused_)
        focused_->Activate();
}

bool HtmlDocument::CanTabForward() const
{
    return focused_ && focusList_.size() > 1 && focusList_.back() != focused_;
}

bool HtmlDocument::CanTabBackward() const
{
    return focused_ && !focusList_.empty() && focusList_.front() != focused_;
}
