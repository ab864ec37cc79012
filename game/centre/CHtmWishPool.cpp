/*
 * Shows five pet attributes over a flash clip and sends a single reset request once the user
 * agrees. Creation builds the page, keeps the OK button, writes the numbers and starts the first
 * clip. OnConfirm disables the button before sending; it is enabled again by a refusal or by a
 * failed send. A successful reply starts the second clip and a timer, and the timer's tick posts
 * WM_CLOSE. Replies can arrive while no window exists, so OnProtocol checks for one before
 * touching the page.
 */
#include "game/centre/CHtmWishPool.h"

#include <cstdio>
#include <vector>

#include "foundation/core/Log.h"
#include "foundation/core/ProgramMessages.h"
#include "game/kit/GameWindowSupport.h"
#include "game/kit/WindowTimers.h"
#include "net/ProtocolIds.h"
#include "petrec/PetInfo.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/PageHelpers.h"
#include "ui/WindowClassTable.h"

namespace dom = htmlayout::dom;

namespace {

// The page's attribute fields and the record's attribute each shows, in the same order.
constexpr char kAttributeIds[] = "strength agility fitness wisdom charm";
// Paired with the ids by position, and not in rising order: the third field, fitness, reads
// attributes[9] and the fourth, wisdom, attributes[8]. Moving an id means moving its index too.
constexpr int kAttributeIndex[] = {6, 7, 9, 8, 10};

}  // namespace

CHtmWishPool::CHtmWishPool(GameShell& shell, WindowTimers& timers)
    : Base(FindWindowClass("CHtmWishPool")->page), shell_(shell), timers_(timers)
{
}

CHtmWishPool::~CHtmWishPool()
{
    // The clip's window is a child of the page: it goes with the window, before its object does.
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

HWND CHtmWishPool::CreateAsChild(HWND parent)
{
    return Create(parent, 0);
}

HWND CHtmWishPool::Page() const
{
    return GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr;
}

UINT CHtmWishPool::CloseDelayMs(int32_t frameCount, int32_t frameMs)
{
    // Widened to 64 bits before multiplying, so large counts cannot overflow. 40 frames of 50 ms
    // play 2000 ms and give 2000 - 150 = 1850.
    const int64_t playMs = static_cast<int64_t>(frameCount) * frameMs;
    if (frameCount <= 0 || frameMs <= 0)
        return kCloseWithoutClipMs;
    const int64_t delay = playMs - kCloseLeadMs;
    // A clip shorter than the lead would give a negative delay, which as a UINT is a huge one: 2
    // frames of 50 ms give 100 - 150 = -50, so 1 ms is used.
    return delay > 0 ? static_cast<UINT>(delay) : 1;
}

LRESULT CHtmWishPool::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    const LRESULT result = Base::OnCreate(nullptr);
    HWND page = Page();
    confirm_ = page ? dom::element(PageElementById(page, "OK")) : dom::element();
    ShowAttributes(page);
    if (page) {
        dom::element::root_element(page).update(false);
        const SkinPart& area = GetPageWindow()->Skin().avatar;
        // The skin gives a position and a size, RECT wants edges: x 10 with width 100 ends at 110.
        RECT rc{area.x, area.y, area.x + area.width, area.y + area.height};
        if (movie_.Create(page, rc, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0) &&
            !movie_.LoadMovie(kPoolClip, "ui.zip"))
            Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "wish pool: %s could not be played\n",
                kPoolClip);
    }
    return result;
}

void CHtmWishPool::ShowAttributes(HWND page)
{
    GameImHost* im = shell_.ImSession();
    if (!page || !im)
        return;
    const PetInfo& pet = *im->GetMyInfo();
    HELEMENT root = nullptr;
    HTMLayoutGetRootElement(page, &root);
    std::vector<HELEMENT> fields;
    CollectElementsById(fields, root, kAttributeIds);
    // Bounded by both lists, so neither is read past its end; a null field is skipped without
    // shifting the pairs after it.
    for (size_t i = 0; i < fields.size() && i < sizeof kAttributeIndex / sizeof kAttributeIndex[0]; ++i) {
        if (!fields[i])
            continue;
        char number[16];
        std::snprintf(number, sizeof number, "%i", static_cast<int>(pet.attributes[kAttributeIndex[i]]));
        SetElementHtmlAnsi(fields[i], number);
    }
}

LRESULT CHtmWishPool::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    if (wParam != kElementClick)
        return 0;
    const std::string id = NotifiedElementId(lParam);
    if (id == "OK")
        OnConfirm();
    else if (id == "Cancel")
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    return 0;
}

void CHtmWishPool::OnConfirm()
{
    // A disabled button waits for the answer to the request already sent.
    if (!confirm_.is_valid() || confirm_.get_state(STATE_DISABLED))
        return;
    if (shell_.ShowMessage(m_hWnd, "您确认要重置所有的属性吗？", "提示", 1) != IDOK)
        return;
    // The disabled state is the only record here that a request is out; the check at the top of
    // OnConfirm relies on it.
    EnableConfirm(false);
    if (!shell_.GameClient().ResetSkillPoint()) {
        // Nothing went out: no answer will come to enable the button again.
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "wish pool: the reset could not be sent\n");
        EnableConfirm(true);
    }
}

void CHtmWishPool::EnableConfirm(bool enabled)
{
    // set_state takes the bits to set first and the bits to clear second, so the two calls below
    // are mirror images.
    if (!confirm_.is_valid())
        return;
    if (enabled)
        confirm_.set_state(0, STATE_DISABLED, true);
    else
        confirm_.set_state(STATE_DISABLED, 0, true);
}

bool CHtmWishPool::OnProtocol(int replyId, int result)
{
    if (replyId != kRepResetSkillPoint)
        return false;
    const bool open = m_hWnd && ::IsWindow(m_hWnd);
    if (result != 0) {
        if (!open)
            return true;
        shell_.ShowResultCode(Page() ? Page() : m_hWnd, result);
        // Tested afresh instead of using the earlier result, so a window that went away during
        // ShowResultCode is not touched.
        if (m_hWnd && ::IsWindow(m_hWnd))
            EnableConfirm(true);
        return true;
    }
    // The hub shows the new balances, the pet's record takes its new attributes.
    PostToOtherWindows(kHtmlRefreshMessage, 0, 0);
    // Done before the check for a window, so a reset answered after the window closed is still
    // published.
    if (GameImHost* im = shell_.ImSession())
        im->PublishMyInfo();
    if (!open)
        return true;
    if (!movie_.LoadMovie(kResetClip, "ui.zip"))
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "wish pool: %s could not be played\n",
            kResetClip);
    // Without a player both numbers are 0, and CloseDelayMs falls back to its fixed 1000 ms.
    const bool playing = movie_.GetPlayer() != nullptr;
    timers_.Set(m_hWnd, kCloseTimer,
                CloseDelayMs(playing ? movie_.GetFrameCount() : 0, playing ? movie_.GetFrameMs() : 0));
    return true;
}

LRESULT CHtmWishPool::OnTimer(UINT, WPARAM, LPARAM, BOOL&)
{
    ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    timers_.Kill(m_hWnd, kCloseTimer);
    return 0;
}

void CHtmWishPool::OnFinalMessage(HWND window)
{
    // The window may close by Cancel before the tick, so the timer is stopped here as well.
    // Dropping the button's element makes OnConfirm and EnableConfirm return early until the next
    // OnCreate.
    timers_.Kill(window, kCloseTimer);
    confirm_ = dom::element();
    Base::OnFinalMessage(window);
}
