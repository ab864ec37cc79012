/*
 * Asks for one answer to a challenge: EditPage puts the challenger's name into the page text and
 * OnPageMade starts the countdown. "OK", "Cancel", the close button and the time-out all lead to
 * Answer, where answered_ lets only the first reach the fight host. The close is posted, and the
 * final message drops the timer before the object.
 */
#include "game/fight/CHtmlPkRequest.h"

#include "foundation/core/ProgramMessages.h"
#include "foundation/data/CTextRes.h"
#include "game/fight/FightHost.h"
#include "game/kit/CenterOnOwner.h"
#include "game/kit/GameWindowSupport.h"
#include "ui/OpenWindowSet.h"
#include "ui/PageHelpers.h"
#include "ui/WindowClassTable.h"

CHtmlPkRequest::CHtmlPkRequest(FightHost* fights, const PetInfo& challenger)
    : Base(FindWindowClass("CHtmlPkRequest")->page), fights_(fights), challenger_(challenger)
{
}

CHtmlPkRequest::~CHtmlPkRequest() = default;

CHtmlPkRequest* CHtmlPkRequest::Open(FightHost* fights, const PetInfo& challenger, HWND parent)
{
    return CreateOpenWindow(new CHtmlPkRequest(fights, challenger), parent);
}

std::string CHtmlPkRequest::ChallengerName(const PetInfo& challenger)
{
    // Without an "@" find gives npos and substr keeps the whole account: "mimi@x" gives "mimi",
    // and "mimi" stays "mimi".
    return challenger.jid.substr(0, challenger.jid.find('@'));
}

void CHtmlPkRequest::EditPage(std::string& text)
{
    // The name comes from the buddy: it goes into the page as text.
    const size_t at = text.find("$challenger;");
    // 12 is the length of "$challenger;" and must change with it. Only the first occurrence is
    // replaced.
    if (at != std::string::npos)
        text.replace(at, 12, PageTextOfUtf8(ChallengerName(challenger_)));
}

void CHtmlPkRequest::OnPageMade()
{
    timer_ = std::make_unique<ActivityTimer>(
        *this, [fights = fights_] { return fights ? fights->Now() : GetTickCount(); }, kAnswerTimeMs);
    ShowTimeLeft();
    CenterOnOwner(m_hWnd);
}

void CHtmlPkRequest::ShowTimeLeft()
{
    if (timer_)
        SetTextById(Page(), "timer", timer_->TimeLeftText().c_str());
}

void CHtmlPkRequest::OnTimer(int id)
{
    if (id == ActivityTimer::kTick) {
        ShowTimeLeft();
    } else if (id == ActivityTimer::kDone) {
        if (timer_)
            timer_->Stop();
        Answer(false);
    }
}

LRESULT CHtmlPkRequest::OnHtmlCommand(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // Left clicks only.
    const auto* notify = reinterpret_cast<const PageElementNotify*>(lParam);
    if (notify && notify->code == kElementClick)
        OnCommand(NotifiedElementId(lParam));
    return 0;
}

// The flag is tested here as well as in Answer because "OK" posts to the other windows before it
// gets there; a second click would post WM_APP_PKSTART again.
void CHtmlPkRequest::OnCommand(const std::string& id)
{
    // A click while the window closes after the answer changes nothing.
    if (answered_)
        return;
    if (id == "OK") {
        // The pet centre and the pet information window make way before the fight begins.
        PostToOtherWindows(WM_APP_PKSTART, 0, 0);
        Answer(true);
    } else if (id == "Cancel") {
        Answer(false);
    }
}

void CHtmlPkRequest::OnCloseButton()
{
    Answer(false);
}

void CHtmlPkRequest::Answer(bool accept)
{
    if (answered_)
        return;
    // Set before the host is called, so a time-out or click during that call cannot give a second
    // answer.
    answered_ = true;
    if (FightHost* host = fights_)
        host->Respond(accept);
    if (m_hWnd)
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

void CHtmlPkRequest::OnFinalMessage(HWND window)
{
    timer_.reset();
    DeleteOnFinalMessage(window);
}
