// The fight's action bar on "pkbar.htm", opened for every round in which the user chooses: it
// counts down 30 s and offers three pages of choices ("cmd1" skills, "cmd2" and "cmd3" the two kinds
// of fight items, in the picker docked under the bar) and a give-up button ("cmd4"). It sends
// exactly one choice to the two-pet session (the picker's, 999001 when the time runs out, 999002
// to give up), or none when the fight ends first. Made with new for one use: the object goes with
// its window, and the picker with it.
#pragma once

#include <memory>
#include <string>

#include "game/fight/CHtmlPkSpell.h"
#include "game/kit/ActivityKinds.h"
#include "game/kit/GameShell.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

class CHtmlPkBar : public CWinHtmlT<CHtmlPkBar>, public ActivityTimer::Owner {
public:
    using Base = CWinHtmlT<CHtmlPkBar>;
    static constexpr uint32_t kRoundTimeMs = 30000;
    // The picker's top sits this far above the bar's bottom edge.
    static constexpr int kPickerOverlap = 2;

    // The round's choice goes to the fight host given (null: nowhere); its picker lists from it.
    CHtmlPkBar(GameShell& shell, FightHost* fights);
    ~CHtmlPkBar() override;

    // A new bar owned by the parent, with its picker shown under it; the bar itself is not shown.
    // Null when it could not be made (the object is gone then).
    static CHtmlPkBar* Open(GameShell& shell, FightHost* fights, HWND parent);

    BEGIN_MSG_MAP(CHtmlPkBar)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        MESSAGE_HANDLER(WM_APP_PKCHOSEN, OnChosen)
        MESSAGE_HANDLER(WM_APP_PKEND, OnFightEnd)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    void OnTimer(int id) override;
    // "cmd1" to "cmd4" in any case; any other id shows the picker.
    void OnCommand(const std::string& id);
    // The bar closes only through a choice, the time-out or the end of the fight.
    void OnCloseButton() override {}
    void OnSkinDragStart();
    void OnSkinDragEnd();
    void OnFinalMessage(HWND window) override;

    CHtmlPkSpell* Picker() const { return picker_.get(); }
    HWND Page() const { return pageWindow_ ? pageWindow_->m_hWnd : nullptr; }
    const ActivityTimer* Timer() const { return timer_.get(); }
    // Under the bar, centred on it.
    void PlacePicker();

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnChosen(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnFightEnd(UINT, WPARAM, LPARAM, BOOL&);
    // Sends the choice unless one went already, and closes.
    void Choose(int value);
    void ShowPicker(int page);
    // The button of the picker's page stands out.
    void MarkPage(int page);

    GameShell& shell_;
    FightHost* fights_;
    std::unique_ptr<CHtmlPkSpell> picker_;
    std::unique_ptr<ActivityTimer> timer_;
    bool chosen_ = false;
};
