/*
 * Carries a document from text to content tree to placed boxes. Loading parses the text into the
 * tree and resets animation and focus; Layout then makes the boxes, links, anchors and focus list
 * from that tree, so pointers to them are good only until the next layout or clear. The focus list
 * holds plain pointers to items owned elsewhere and is emptied before their owners release them.
 * Keyboard movement walks that list in the order in which layout filled it.
 */
#include "vantro/document/HtmlDocument.h"

#include <atomic>
#include <cstring>

#include "vantro/document/HtmlLayoutContext.h"
#include "vantro/document/HtmlLink.h"
#include "vantro/text/HtmlText.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/paint/HtmlPicture.h"
#include "vantro/paint/HtmlTextFile.h"
#include "vantro/document/HtmlParser.h"

namespace {
constexpr size_t kAnchorBuckets = 97;

// A name is looked for in its own bucket only, and names are compared without case, so the hash
// must be equal for spellings that differ only in case.
size_t AnchorBucket(const char* name)
{
    return KeywordHash(name, static_cast<uint32_t>(std::strlen(name))) % kAnchorBuckets;
}

std::atomic<int> g_liveDocuments{0};
}  // namespace

// The system's half (HtmlDocumentWin.cpp / HtmlDocumentPosix.cpp).
void ReleaseSharedPainting();
HMODULE ProcessModule();

int LiveDocumentCount()
{
    return g_liveDocuments.load();
}

// The zoom is copied once, but the defaults are kept by pointer and read later, so the record must
// outlive the document.
HtmlDocument::HtmlDocument(HtmlDefaults& defaults)
    : HtmlScrollContainer(HtmlSectionKind::Document),
      zoom(defaults.zoom),
      anchors_(kAnchorBuckets),
      defaults_(&defaults),
      resourceModule_(ProcessModule())
{
    ++g_liveDocuments;
}

HtmlDocument::~HtmlDocument()
{
    ClearDocument();
    // Decrement and test are one atomic step, so of two documents that end together just one sees
    // zero and releases the shared objects.
    if (--g_liveDocuments == 0)
        ReleaseSharedPainting();
}

void HtmlDocument::Navigate(HtmlLink*) {}

bool HtmlDocument::GetBackgroundBrush(HDC, HBRUSH*)
{
    return false;
}

bool HtmlDocument::ExtentChanged(HtmlSection* who, int bar)
{
    HtmlScrollContainer::ExtentChanged(who, bar);
    return true;
}

void HtmlDocument::ClearDocument()
{
    StopAnimation();
    // The list and the focused item point into the boxes and links destroyed below, so they are
    // dropped first.
    focusList_.clear();
    focused_ = nullptr;
    // Boxes go before the links they point at.
    Clear(true);
    links_.clear();
    for (auto& bucket : anchors_)
        bucket.clear();
    root_.reset();
}

void HtmlDocument::StopAnimation()
{
    // An id of -1 means that no timer runs.
    if (animationTimer_ != -1)
        StopTimer(animationTimer_);
    animationTimer_ = -1;
    animationFrame_ = 0;
}

void HtmlDocument::AfterLoad()
{
    animationFrame_ = 0;
    HtmlPicture* picture = root_ ? root_->backgroundPicture : nullptr;
    // A first frame without a delay marks a still picture, which needs no timer.
    if (picture && picture->FrameCount() != 0 && picture->FrameDelay(0) != 0) {
        if (animationTimer_ != -1)
            StopTimer(animationTimer_);
        const int timer = StartTimer(this, picture->FrameDelay(0));
        // StartTimer's 0 for failure is stored as -1, so the tests for a running timer hold.
        animationTimer_ = timer ? timer : -1;
    }
    focused_ = nullptr;
    focusList_.clear();
}

void HtmlDocument::OnTimer(int id)
{
    // A transparent document does not advance its background, so even its own timer goes to the
    // base then.
    if (id == -1 || id != animationTimer_ || transparent) {
        HtmlScrollContainer::OnTimer(id);
        return;
    }
    HtmlPicture* picture = root_ ? root_->backgroundPicture : nullptr;
    const int count = picture ? static_cast<int>(picture->FrameCount()) : 0;
    // Three frames run 0, 1, 2, 0. Without a picture the count is 0 and the frame stays at 0.
    if (++animationFrame_ >= count)
        animationFrame_ = 0;
    // Each frame has its own delay, so the timer is started anew for every frame instead of
    // repeating.
    StopTimer(animationTimer_);
    const int timer = picture ? StartTimer(this, picture->FrameDelay(animationFrame_)) : 0;
    animationTimer_ = timer ? timer : -1;
    InvalidateSelf();
}

void HtmlDocument::LoadText(const char* bytes, uint32_t length, const char* baseFolder)
{
    // The bytes may be the source itself (a reload).
    const HtmlString text(bytes, length);
    source_.Assign(text);
    HtmlParser parser(source_.Text(), source_.Length(), resourceModule_, baseFolder, *defaults_);
    // The old tree is cleared only once the new one exists, so a failed parse leaves it in place.
    std::unique_ptr<HtmlContent> made(parser.Parse(nullptr));
    if (made) {
        ClearDocument();
        root_ = std::move(made);
    }
    // This runs even when the old tree stays: the focus list is then empty until the next layout.
    AfterLoad();
}

void HtmlDocument::LoadString(const char* text)
{
    LoadText(text, static_cast<uint32_t>(std::strlen(text)), nullptr);
}

void HtmlDocument::AppendString(const char* text)
{
    const auto length = static_cast<uint32_t>(std::strlen(text));
    // The builder reads the appended text alone and continues the tree.
    const HtmlString appended(text, length);
    source_.Append(appended);
    // Appended text has no base folder, whatever folder the first text was loaded with.
    HtmlParser parser(appended.Text(), appended.Length(), resourceModule_, nullptr, *defaults_);
    if (root_) {
        parser.Parse(root_.get());
        // Cells may have grown: their measures are measured anew.
        root_->ResetMeasure();
    } else {
        root_.reset(parser.Parse(nullptr));
    }
    if (root_)
        AfterLoad();
}

bool HtmlDocument::LoadFile(const char* path)
{
    HtmlString text;
    if (!path || !path[0]) {
        // No file: an empty document.
        LoadString("<HTML></HTML>");
        return true;
    }
    // A failed read returns before anything of the current document is touched.
    if (!LoadTextFile(path, text))
        return false;
    // The drive and folder of the path, where its includes and pictures are found.
    HtmlString folder(path);
    int cut = -1;
    for (uint32_t i = 0; i < folder.Length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(folder.Text()[i]);
        if (c == '\\' || c == '/' || c == ':')
            cut = static_cast<int>(i);
        else if (c >= 0x81 && c <= 0xFE && i + 1 < folder.Length())
            ++i;  // the second byte of a double-byte character is never a separator
    }
    // For "C:\docs\a.htm" the last separator is at 7, so 8 bytes are kept: "C:\docs\". Without a
    // separator the cut is -1 and the folder is empty.
    folder.AssignBytes(path, static_cast<uint32_t>(cut + 1));
    LoadText(text.Text(), text.Length(), folder.Text());
    return true;
}

// Stored measures belong to the old zoom and are dropped; the new level takes effect with the next
// Layout.
void HtmlDocument::SetZoom(int level)
{
    if (root_)
        root_->ResetMeasure();
    zoom = level;
}

void HtmlDocument::GetMargins(int* left, int* top, int* right, int* bottom) const
{
    if (root_) {
        *left = root_->marginLeft;
        *top = root_->marginTop;
        *right = root_->marginRight;
        *bottom = root_->marginBottom;
    } else {
        *left = defaults_->marginLeft;
        *top = defaults_->marginTop;
        *right = defaults_->marginRight;
        *bottom = defaults_->marginBottom;
    }
}

void HtmlDocument::SetMargins(int left, int top, int right, int bottom)
{
    // The defaults are changed along with the tree, so the margins also hold while there is no
    // tree, and for whatever else reads the same record.
    defaults_->marginLeft = left;
    defaults_->marginTop = top;
    defaults_->marginRight = right;
    defaults_->marginBottom = bottom;
    if (root_) {
        root_->marginLeft = left;
        root_->marginTop = top;
        root_->marginRight = right;
        root_->marginBottom = bottom;
    }
}

HtmlString HtmlDocument::GetTitle() const
{
    return root_ ? root_->title : HtmlString();
}

// The source text is left alone, so Source() still returns what was loaded before.
void HtmlDocument::SetRoot(std::unique_ptr<HtmlContent> root)
{
    ClearDocument();
    root_ = std::move(root);
    AfterLoad();
}

void HtmlDocument::ResetLayoutState()
{
    focusList_.clear();
    focused_ = nullptr;
    // Unlike the full clear, this lets boxes be recycled, so a control can take its window back by
    // key during the next layout.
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
    // An area without width gets no boxes, and the content size stays 0.
    if (root_ && area.right != area.left) {
        HtmlContent& root = *root_;
        // Set before the content is laid out, so an anchor named "top" in the text replaces it.
        SetAnchor("top", POINT{0, 0});
        // An area from 0 to 400 with margins of 10 gives lines from 10 to 389.
        HtmlLayoutContext context(this, dc, area.top + root.marginTop, area.left + root.marginLeft,
                                  area.right - root.marginRight - 1, root.background.background.colour, false, zoom,
                                  nullptr, nullptr);
        context.LayoutBlock(root);
        contentWidth_ = context.widestRight - area.left + root.marginRight;
        contentHeight_ = context.y - area.top + root.marginBottom;
        lineHeight_ = dc.LineHeight();
    }
    // The scroll position is read before the new size and rectangle are set and applied again
    // after them, since the range it must fit depends on both.
    const int keptY = ScrollY();
    const int keptX = ScrollX();
    SetContentSize(contentWidth_, contentHeight_);
    SetRect(area);
    ScrollToY(keptY);
    ScrollToX(keptX);
}

HtmlLink* HtmlDocument::CreateLink(const HtmlString& href, const HtmlString& title, const HtmlString& id,
                                   COLORREF colour, COLORREF hoverColour, bool hasTitle)
{
    // Links are held by pointer, so growing the vector does not move them and the focus list's
    // pointers stay good.
    links_.push_back(std::make_unique<HtmlLink>(this, href, title, id, colour, hoverColour, hasTitle));
    HtmlLink* link = links_.back().get();
    AddFocusItem(link);
    return link;
}

void HtmlDocument::SetAnchor(const char* name, POINT at)
{
    std::vector<Anchor>& bucket = anchors_[AnchorBucket(name)];
    // A repeated name moves the existing anchor, so the last one set wins.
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
    // The '#' has to go before hashing, or the wrong bucket would be searched.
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
    // Anchors are turned into scroll positions by taking off the view's corner: y 260 in a view
    // starting at 20 scrolls to 240.
    ScrollToY(at.y - rect.top);
    ScrollToX(at.x - rect.left);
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

// The old item loses the focus before the new one gets it. A null item just clears the focus.
void HtmlDocument::SetFocus(HtmlFocusItem* item, bool scrollIntoView)
{
    if (focused_)
        focused_->SetFocused(false);
    focused_ = item;
    if (focused_) {
        focused_->SetFocused(true);
        if (scrollIntoView)
            ScrollIntoView(focused_);
    }
}

void HtmlDocument::ScrollIntoView(HtmlFocusItem* item)
{
    RECT r;
    item->GetRect(&r);
    const int viewHeight = rect.bottom - rect.top;
    // The item's place in the content, measured from the view's top.
    const int top = r.top - rect.top + ScrollY();
    const int bottom = r.bottom - rect.top + ScrollY();
    // An item taller than the view is aligned at its top; otherwise the view moves just far
    // enough. With a view of 200 scrolled to 100, an item from 290 to 320 scrolls it by 20.
    if (bottom - top > viewHeight)
        ScrollToY(top);
    else if (top < ScrollY())
        ScrollBy(0, top - ScrollY());
    else if (bottom > ScrollY() + viewHeight)
        ScrollBy(0, bottom - (ScrollY() + viewHeight));
    else
        return;
    InvalidateSelf();
    ExtentChanged(this, 1);
}

// An item that is not in the list also gives 0, so the result cannot tell it from the first entry.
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

// Finds the first entry that shares a group with the item, then the first tab stop of that group
// from there on. A group without a tab stop gives the item itself.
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
    // Entries of other groups are stepped over, and there is no wrap: at the group's end the focus
    // stays and the result is false.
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
        // The rest of the focused item's group is skipped. With A, B1, B2, C and the focus on B1,
        // a step forward reaches C.
        for (int i = IndexOf(focused_) + step; i >= 0 && i < n; i += step) {
            if (!InGroupOf(focusList_[i], focused_)) {
                SetFocus(TabStopOfGroup(focusList_[i]), true);
                return focused_ != nullptr;
            }
        }
    }
    // With nothing focused, or no other group left in this direction, the move starts from the
    // opposite end of the list.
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

// Losing the keyboard focus keeps the focused item and only repaints it, so returning continues
// there; the first item is chosen only when none was focused.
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

// Only the place in the list counts here, not groups: the last entry has nothing after it,
// although NextItem would wrap.
bool HtmlDocument::CanTabForward() const
{
    return focused_ && focusList_.size() > 1 && focusList_.back() != focused_;
}

bool HtmlDocument::CanTabBackward() const
{
    return focused_ && !focusList_.empty() && focusList_.front() != focused_;
}
