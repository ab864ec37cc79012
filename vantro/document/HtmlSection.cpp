/*
 * Gives every box its default behaviour: pointer events go down to the child under the point,
 * while timers, redraws and window queries go up through the parents to whoever answers them. The
 * hovered, pressed and tip-owning sections are shared by the whole process, so a dying section
 * must take itself out of that state. A tip starts with OnMouseEnter, which sets a timer; OnTimer
 * creates the tip once the pointer has rested, and StartTipTimer ends it.
 */
#include "vantro/document/HtmlSection.h"

#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlLink.h"

HtmlSectionState& TheSectionState()
{
    static HtmlSectionState state;
    return state;
}

HtmlSection::HtmlSection(HtmlSectionKind kind) : kind_(kind) {}

// Clears each shared pointer that still names this section, so none dangles. Virtual calls made
// here reach HtmlSection's own versions, as the derived part is already gone.
HtmlSection::~HtmlSection()
{
    HtmlSectionState& state = TheSectionState();
    // A tip timer outlives no section.
    if (tipTimer != -1 && parent) {
        parent->StopTimer(tipTimer);
        tipTimer = -1;
    }
    if (state.hovered == this) {
        OnMouseLeave();
        state.hovered = nullptr;
    }
    if (state.tipOwner == this) {
        HideTip();
        state.tipOwner = nullptr;
    }
    if (state.pressed == this) {
        CancelPress();
        state.pressed = nullptr;
    }
}

void HtmlSection::SetRect(const RECT& r)
{
    rect = r;
}

void HtmlSection::OnButtonDown(POINT p)
{
    // Only the section with no child under the point becomes pressed; its ancestors just pass the
    // event down.
    if (HtmlSection* child = ChildAt(p))
        child->OnButtonDown(p);
    else
        pressed = true;
}

void HtmlSection::OnPointerReserved1(POINT p)
{
    if (HtmlSection* child = ChildAt(p))
        child->OnPointerReserved1(p);
}

void HtmlSection::OnPointerReserved2(POINT p)
{
    if (HtmlSection* child = ChildAt(p))
        child->OnPointerReserved2(p);
}

void HtmlSection::CancelPress()
{
    pressed = false;
}

void HtmlSection::OnIdle() {}

bool HtmlSection::SetCursorAt(POINT p)
{
    if (HtmlSection* child = ChildAt(p)) {
        child->ApplyCursor();
        return true;
    }
    return false;
}

void HtmlSection::Detach()
{
    if (TheSectionState().tipOwner == this)
        DestroyTip();
    StartTipTimer(false);
}

void HtmlSection::StartTipTimer(bool start)
{
    // This closes the tip of whichever section owns it, as only one is shown at a time.
    if (TheSectionState().tipOwner)
        DestroyTip();
    if (tipTimer != -1) {
        StopTimer(tipTimer);
        tipTimer = -1;
    }
    // Sections without tip text never start a timer. A start that fails gives 0, kept as -1.
    if (start && !GetTipText().IsEmpty()) {
        const int id = StartTimer(this, kTipDelay);
        tipTimer = id ? id : -1;
    }
}

void HtmlSection::OnMouseEnter()
{
    hover = true;
    StartTipTimer(true);
}

void HtmlSection::OnMouseLeave()
{
    StartTipTimer(false);
    hover = false;
}

void HtmlSection::OnMouseWheel(int delta)
{
    if (parent)
        parent->OnMouseWheel(delta);
}

void HtmlSection::OnTimer(int id)
{
    if (id == -1 || id != tipTimer)
        return;
    HtmlSectionState& state = TheSectionState();
    // The tip waits while a button is held, the pointer is elsewhere or still moving, or a tip shows.
    if (state.pressed || !hover || HtmlMessageTime() - state.lastMouseMove < kTipDelay || state.tipWindow)
        return;
    // The timer ends before the tip is tried, so if Ctrl is down or the text is empty, no further
    // try follows until the timer is started again.
    StartTipTimer(false);
    const HtmlString text = GetTipText();
    if (HtmlCtrlDown() || text.IsEmpty() || !CanShowTip())
        return;
    // The owner is set only if a tip was really created; where CreateTip returns null, both stay
    // empty.
    state.tipWindow = CreateTip(text.Text(), HtmlCursorPosition());
    if (state.tipWindow)
        state.tipOwner = this;
}

bool HtmlSection::ExtentChanged(HtmlSection* who, int bar)
{
    return parent ? parent->ExtentChanged(who, bar) : false;
}

void HtmlSection::Invalidate(const RECT* r)
{
    if (parent)
        parent->Invalidate(r);
}

void HtmlSection::Update()
{
    if (parent)
        parent->Update();
}

void HtmlSection::SetTransparent(bool on)
{
    transparent = on;
}

bool HtmlSection::HitTest(POINT p)
{
    // Left and top count as inside, right and bottom do not, so boxes that touch never both claim
    // a point and an empty rectangle claims none.
    return rect.left <= p.x && p.x < rect.right && rect.top <= p.y && p.y < rect.bottom;
}

HtmlSection* HtmlSection::ChildAt(POINT)
{
    // A plain section has no children, which makes it the end of each event's way down.
    return nullptr;
}

void HtmlSection::SetTitle(const HtmlString& text)
{
    title = text;
}

bool HtmlSection::CanShowTip()
{
    return parent ? parent->CanShowTip() : true;
}

HtmlString HtmlSection::GetTipText()
{
    return title;
}

void HtmlSection::OffsetX(int dx)
{
    rect.left += dx;
    rect.right += dx;
}

void HtmlSection::OffsetY(int dy)
{
    rect.top += dy;
    rect.bottom += dy;
}

void HtmlSection::Offset(int dx, int dy)
{
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
}

void HtmlSection::HideTip()
{
    DestroyTip();
}

HWND HtmlSection::GetWindow()
{
    return parent ? parent->GetWindow() : nullptr;
}

int HtmlSection::StartTimer(HtmlSection* target, int ms)
{
    // 0 means no timer; without a parent there is nobody to run one.
    return parent ? parent->StartTimer(target, ms) : 0;
}

void HtmlSection::StopTimer(int id)
{
    if (parent)
        parent->StopTimer(id);
}

bool HtmlSection::NotifyExtentChanged(int bar, HtmlSection* who)
{
    // A null sender stands for this section itself.
    return parent ? parent->ExtentChanged(who ? who : this, bar) : false;
}

HtmlItemSection::HtmlItemSection(HtmlDocument* doc, HtmlSectionKind kind) : HtmlSection(kind), document(doc) {}

HtmlItemSection::~HtmlItemSection()
{
    // The hovered box hears its leave while it is still an item section, so its link's other
    // boxes stop lighting up too.
    HtmlSectionState& state = TheSectionState();
    // The base destructor would call only the base OnMouseLeave, which knows nothing of links.
    // Clearing hovered here also keeps it from sending a second leave.
    if (state.hovered == this) {
        OnMouseLeave();
        state.hovered = nullptr;
    }
}

void HtmlItemSection::OnButtonDown(POINT p)
{
    HtmlSection::OnButtonDown(p);
    if (link && document) {
        document->SetFocus(link, true);
        // The whole document is redrawn, since the focus change can concern boxes other than this
        // one.
        document->InvalidateSelf();
    }
}

void HtmlItemSection::OnClick(POINT)
{
    if (link && document)
        document->FollowLink(link);
}

void HtmlItemSection::OnMouseEnter()
{
    HtmlSection::OnMouseEnter();
    // All boxes of a link light up together, so a link broken over several lines reacts as one.
    if (link)
        SetBoxesHover(link, true);
}

void HtmlItemSection::OnMouseLeave()
{
    HtmlSection::OnMouseLeave();
    if (link)
        SetBoxesHover(link, false);
}

HtmlString HtmlItemSection::GetTipText()
{
    // With titles switched off the text is empty, which keeps StartTipTimer from starting a timer
    // at all.
    return TheSectionState().showLinkTitles ? title : HtmlString();
}

void HtmlItemSection::SetFocused(bool)
{
    InvalidateSelf();
}

void HtmlItemSection::Activate()
{
    if (link && document)
        document->FollowLink(link);
}

void HtmlItemSection::Invalidate()
{
    InvalidateSelf();
}

bool HtmlItemSection::HasFocus()
{
    // The focus is kept in the link, so each of its boxes gives the same answer.
    return link && link->focused;
}

void HtmlItemSection::GetRect(RECT* out)
{
    *out = rect;
}

bool HtmlItemSection::IsInGroup(const char*)
{
    return false;
}

const char* HtmlItemSection::GroupName()
{
    return nullptr;
}

bool HtmlItemSection::IsTabStop()
{
    return true;
}
