// The challenge prompt on "pkask.htm": the visiting buddy challenged the user's pet to a fight; the
// user accepts or refuses within 120 s. The prompt sends exactly one answer to the two-pet session
// (time out, "Cancel" and the close button refuse) unless it goes otherwise, and then none. Made
// with new for one use: the object goes with its window.
#pragma once

#include <memory>
#include <string>

#include "game/kit/ActivityKinds.h"
#include "petrec/PetInfo.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

class FightHost;

class CHtmlPkRequest : public CWinHtmlT<CHtmlPkRequest>, public ActivityTimer::Owner {
public:
    using Base = CWinHtmlT<CHtmlPkRequest>;
    static constexpr uint32_t kAnswerTimeMs = 120000;

    // The answer goes to the fight host given (null: nowhere), whose clock the countdown runs on.
    CHtmlPkRequest(FightHost* fights, const PetInfo& challenger);
    ~CHtmlPkRequest() override;

    // A new prompt owned by the parent, not shown; null when it could not be made (the object is
    // gone then).
    static CHtmlPkRequest* Open(FightHost* fights, const PetInfo& challenger, HWND parent);

    BEGIN_MSG_MAP(CHtmlPkRequest)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Ticks refresh the time left; the end refuses.
    void OnTimer(int id) override;
    // "OK" accepts (the other windows hear the fight begin first), "Cancel" refuses; exact ids.
    void OnCommand(const std::string& id);
    void OnCloseButton() override;
    void OnFinalMessage(HWND window) override;

    // The challenger's name as the page shows it: the account up to its first "@".
    static std::string ChallengerName(const PetInfo& challenger);
    HWND Page() const { return pageWindow_ ? pageWindow_->m_hWnd : nullptr; }
    const ActivityTimer* Timer() const { return timer_.get(); }

private:
    void EditPage(std::string& text) override;
    void OnPageMade() override;
    LRESULT OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    void ShowTimeLeft();
    // Sends the answer unless one went already, and closes.
    void Answer(bool accept);

    FightHost* fights_;
    PetInfo challenger_;
    std::unique_ptr<ActivityTimer> timer_;
    bool answered_ = false;
};
