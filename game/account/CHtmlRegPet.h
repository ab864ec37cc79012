// The species window on "RegPet1.htm", the first step of adopting a pet: the user picks the pet
// type (species and sex) from a list, sees it turning in the preview and types its name. "next"
// goes on to the colour window, "prev" and the close button back to pet selection. The own pet
// takes each chosen type.
#pragma once

#include <windows.h>

#include <string>

#include "game/account/CRegdata.h"
#include "game/account/NewPetPreview.h"
#include "game/kit/GameShell.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

class NewPetHost;

class CHtmlRegPet : public CWinHtmlT<CHtmlRegPet>, public CRegdata {
public:
    using Base = CWinHtmlT<CHtmlRegPet>;

    // show: how the window shows itself; -1 shows it normally and brings it to the foreground.
    // The texts, rows and colour dialog come from the host given, the preview from the paper dolls'
    // source (null: none).
    CHtmlRegPet(GameShell& shell, NewPetHost* pets, PaperDollHost* dolls, int show);

    // A new species window under the parent, shown. Null when it could not be made.
    static CHtmlRegPet* Open(GameShell& shell, NewPetHost* pets, PaperDollHost* dolls, HWND parent, int show = -1);

    BEGIN_MSG_MAP(CHtmlRegPet)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    void OnCloseButton() override { BackToSelectPet(); }
    void OnFinalMessage(HWND window) override;

    // Chooses the pet type: its texts, the own pet and the preview; nothing when it is the
    // current one.
    void ChooseType(int type);
    // "next": checks the choice and the name, then the colour window.
    void Next();
    // "prev" and the close button: back to pet selection.
    void BackToSelectPet();
    const NewPetPreview& Preview() const { return preview_; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    void ShowType(int type, bool keepView);
    HWND Page() const;

    GameShell& shell_;
    NewPetHost* pets_;
    int show_;
    HELEMENT type_ = nullptr;
    HELEMENT sex_ = nullptr;
    HELEMENT intro_ = nullptr;
    HELEMENT petname_ = nullptr;
    NewPetPreview preview_;
};
