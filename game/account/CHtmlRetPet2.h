// The colour window on "RegPet2.htm": the pet's eight colour slots as swatches (each opens the
// colour dialog), random colours and the species' three colour themes, with the turning preview;
// "finish" adopts the pet chosen in the species window on the map server. In change-colour mode
// (the package's "chgcolor") it recolours the current pet instead.
#pragma once

#include <windows.h>

#include <cstdint>

#include "game/account/CRegdata.h"
#include "game/account/NewPetPreview.h"
#include "game/kit/GameShell.h"
#include "net/ProtocolDispatcher.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

class NewPetHost;

class CHtmlRetPet2 : public CWinHtmlT<CHtmlRetPet2>, public CRegdata, public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmlRetPet2>;
    static constexpr UINT_PTR kHighlightTimer = 123;

    // show: how the window shows itself; -1 shows it normally and brings it to the foreground.
    // The texts, rows and colour dialog come from the host given, the preview from the paper dolls'
    // source (null: none).
    CHtmlRetPet2(GameShell& shell, NewPetHost* pets, PaperDollHost* dolls, int show);

    // A new colour window for the adoption under the parent, shown. Null when it could not be made.
    static CHtmlRetPet2* Open(GameShell& shell, NewPetHost* pets, PaperDollHost* dolls, HWND parent, int show = -1);
    // The same in change-colour mode, for the selected pet.
    static CHtmlRetPet2* OpenChangeColor(GameShell& shell, NewPetHost* pets, PaperDollHost* dolls, HWND parent,
                                         int show = -1);

    BEGIN_MSG_MAP(CHtmlRetPet2)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_TIMER, OnTimerMessage)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Change-colour mode: the selected pet's type, name and colours become the choice.
    void InitChangeColor();
    bool OnProtocol(int replyId, int result) override;
    void OnCloseButton() override;
    void OnFinalMessage(HWND window) override;

    // The commands of the page, by element id (without case).
    void OnCommand(const std::string& id);
    void OnTimer();

    bool ChangeColorMode() const { return changeColorMode_; }
    bool FirstPet() const { return firstPet_; }
    bool Pending() const { return pending_; }
    const NewPetPreview& Preview() const { return preview_; }

private:
    struct Highlight {
        uint32_t on = 0;
        bool onDone = true;
        uint32_t off = 0;
        bool offDone = true;
    };

    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTimerMessage(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&);

    // The swatches show chosenColors and light up one after the other.
    void RefreshSwatches();
    // The own pet takes chosenColors and the preview shows it.
    void RefreshPreview(bool keepView);
    void PickColour(int slot);
    void Finish();
    void EnableButtons(bool on);
    HELEMENT ColourCell(int slot) const;
    HWND Page() const;

    GameShell& shell_;
    NewPetHost* pets_;
    int show_;
    NewPetPreview preview_;
    HELEMENT swatches_[kColours] = {};
    Highlight highlights_[kColours];
    HELEMENT prev_ = nullptr;
    HELEMENT finish_ = nullptr;
    bool firstPet_ = false;
    bool changeColorMode_ = false;
    // A request is on its way: "finish" sends nothing more until its answer.
    bool pending_ = false;
};
