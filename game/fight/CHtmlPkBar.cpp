/*
 * Runs one round's choice: creation makes the picker and starts the countdown, then a choice
 * posted by the picker, the give-up button or the expired timer ends in Choose, which passes one
 * number to the fight host and posts the close. These routes share chosen_ with the fight-end
 * message, so the first one decides and later ones send nothing. The picker is a window of its
 * own, placed from the bar's screen rectangle, so it is hidden during a drag and placed again
 * afterwards.
 */
#include "game/fight/CHtmlPkBar.h"

#include <cstring>

#include "foundation/core/ProgramMessages.h"
#include "game/fight/FightHost.h"
#include "game/kit/CenterOnOwner.h"
#include "game/kit/GameWindowSupport.h"
#include "ui/OpenWindowSet.h"
#include "ui/PageHelpers.h"
#include "ui/WindowClassTable.h"

CHtmlPkBar::CHtmlPkBar(GameShell& shell, FightHost* fights)
    : Base(FindWindowClass("CHtmlPkBar")->page), shell_(shell), fights_(fights)
{
}

CHtmlPkBar::~CHtmlPkBar()
{
    // The picker's window goes before the picker.
    if (picker_ && picker_->m_hWnd && ::IsWindow(picker_->m_hWnd))
        picker_->DestroyWindow();
}

CHtmlPkBar* CHtmlPkBar::Open(GameShell& shell, FightHost* fights, HWND parent)
{
    return CreateOpenWindow(new CHtmlPkBar(shell, fights), parent);
}

LRESULT CHtmlPkBar::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    const LRESULT result = Base::OnCreate(nullptr);
    picker_ = std::make_unique<CHtmlPkSpell>(shell_, fights_, *this);
    picker_->Create(m_hWnd);
    // The lambda copies the host pointer, so a host must outlive the timer. Without a host the
    // system's tick count is the clock.
    timer_ = std::make_unique<ActivityTimer>(
        *this, [fights = fights_] { return fights ? fights->Now() : GetTickCount(); }, kRoundTimeMs);
    SetTextById(Page(), "timer", timer_->TimeLeftText().c_str());
    if (GetPosition().x == kKeepPosition)
        CenterOnOwner(m_hWnd);
    // Without a picker window the bar still works; ShowPicker tries to make the window again at
    // the next click.
    if (picker_->m_hWnd) {
        picker_->ShowPage(CHtmlPkSpell::kSkills, CHtmlPkSpell::kDefaultAction);
        MarkPage(CHtmlPkSpell::kSkills);
        PlacePicker();
        picker_->ShowWindow(SW_SHOWNOACTIVATE);
    }
    return result;
}

void CHtmlPkBar::PlacePicker()
{
    if (!picker_ || !picker_->m_hWnd || !::IsWindow(picker_->m_hWnd))
        return;
    RECT bar{}, picker{};
    GetWindowRect(&bar);
    picker_->GetWindowRect(&picker);
    // Half the difference in width goes to the left: a bar from 100 to 700 and a picker 400 wide
    // give 100 + 200 / 2 = 200. A wider picker makes the difference negative and sticks out
    // equally on both sides.
    const int x = bar.left + ((bar.right - bar.left) - (picker.right - picker.left)) / 2;
    picker_->SetWindowPos(nullptr, x, bar.bottom - kPickerOverlap, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CHtmlPkBar::OnTimer(int id)
{
    if (id == ActivityTimer::kTick) {
        if (timer_)
            SetTextById(Page(), "timer", timer_->TimeLeftText().c_str());
    } else if (id == ActivityTimer::kDone) {
        if (timer_)
            timer_->Stop();
        Choose(CHtmlPkSpell::kDefaultAction);
    }
}

LRESULT CHtmlPkBar::OnHtmlCommand(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // Left clicks only.
    const auto* notify = reinterpret_cast<const PageElementNotify*>(lParam);
    if (notify && notify->code == kElementClick)
        OnCommand(NotifiedElementId(lParam));
    return 0;
}

void CHtmlPkBar::OnCommand(const std::string& id)
{
    if (lstrcmpiA(id.c_str(), "cmd4") == 0) {
        Choose(CHtmlPkSpell::kGiveUp);
        return;
    }
    static const char* const kPages[] = {"cmd1", "cmd2", "cmd3"};
    for (int page = 0; page < 3; ++page) {
        if (lstrcmpiA(id.c_str(), kPages[page]) == 0) {
            ShowPicker(page);
            return;
        }
    }
    // -1 keeps the page the picker already has.
    ShowPicker(-1);
}

void CHtmlPkBar::ShowPicker(int page)
{
    if (!picker_)
        return;
    if (!picker_->m_hWnd || !::IsWindow(picker_->m_hWnd)) {
        picker_->Create(shell_.MainWindow());
        PlacePicker();
    }
    if (!picker_->m_hWnd)
        return;
    // The page already shown is not built again, so its selection survives a second click on the
    // same button.
    if (page >= 0 && page != picker_->Page())
        picker_->ShowPage(page, 0);
    MarkPage(picker_->Page());
    picker_->ShowWindow(SW_SHOWNOACTIVATE);
}

void CHtmlPkBar::MarkPage(int page)
{
    static const char* const kPages[] = {"cmd1", "cmd2", "cmd3"};
    for (int i = 0; i < 3; ++i)
        SetAttributeById(Page(), kPages[i], "class", i == page ? "cmd on" : "cmd");
}

LRESULT CHtmlPkBar::OnChosen(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    Choose(static_cast<int>(wParam));
    return 0;
}

// The flag also drops a picker choice still waiting in the message queue and a time-out before the
// window is gone.
LRESULT CHtmlPkBar::OnFightEnd(UINT, WPARAM, LPARAM, BOOL&)
{
    // The fight ended before the choice: nothing is sent.
    chosen_ = true;
    ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    return 0;
}

void CHtmlPkBar::Choose(int value)
{
    if (chosen_)
        return;
    // Set before the host is called, so a call that comes back here meanwhile finds the choice
    // made.
    chosen_ = true;
    if (FightHost* host = fights_)
        host->ChooseSpell(value);
    // Posted, not sent: the calling handler returns before the window, and the object with it,
    // goes.
    if (m_hWnd)
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

void CHtmlPkBar::OnSkinDragStart()
{
    if (picker_ && picker_->m_hWnd && ::IsWindow(picker_->m_hWnd))
        picker_->ShowWindow(SW_HIDE);
}

void CHtmlPkBar::OnSkinDragEnd()
{
    if (!picker_ || !picker_->m_hWnd || !::IsWindow(picker_->m_hWnd))
        return;
    PlacePicker();
    picker_->ShowWindow(SW_SHOWNOACTIVATE);
}

void CHtmlPkBar::OnFinalMessage(HWND window)
{
    timer_.reset();
    if (picker_ && picker_->m_hWnd && ::IsWindow(picker_->m_hWnd))
        picker_->DestroyWindow();
    // This comes last because it gives up the object; no member may be touched after it.
    DeleteOnFinalMessage(window);
}
