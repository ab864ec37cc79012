// The turning preview of the new-pet windows: a paper doll on the page skin's avatar area, made
// only when the program has a preview source. It is a child of the page window, so it stays above
// the page and moves, shows and hides with it whatever raises the skin or the page.
#pragma once

#include <windows.h>

#include <memory>

#include "game/kit/CPaperDoll.h"
#include "game/kit/PaperDollHost.h"
#include "ui/SkinPart.h"

struct PetInfo;

class NewPetPreview {
public:
    // The preview is made only with a source (null: none).
    explicit NewPetPreview(PaperDollHost* dolls) : dolls_(dolls) {}
    ~NewPetPreview() { Destroy(); }

    // Creates the preview on the avatar area: the skin's avatar offset, less where the page sits
    // on the skin.
    template <class TWindow>
    void Make(TWindow& window)
    {
        HWND page = window.GetPageWindow() ? window.GetPageWindow()->m_hWnd : nullptr;
        if (!dolls_ || !page)
            return;
        const PageSkin& skin = window.GetPageWindow()->Skin();
        modelX_ = skin.avatar.x;
        bottomMargin_ = skin.avatar.y;
        const int left = skin.avatarX - (skin.background.IsComplete() ? skin.background.x : 0);
        const int top = skin.avatarY - (skin.background.IsComplete() ? skin.background.y : 0);
        RECT area{left, top, left + skin.avatar.width, top + skin.avatar.height};
        doll_ = std::make_unique<CPaperDoll>(dolls_);
        // Hidden until it shows a pet: the page's own placeholder stands there until then.
        window_ = doll_->Create(page, area, nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        if (!window_)
            doll_.reset();
    }
    // Shows the pet; false, and the preview hidden, when there is no preview or the species has
    // none.
    bool SetPet(const PetInfo& pet, bool keepView)
    {
        const bool shown = doll_ && window_ && doll_->SetPet(pet, modelX_, bottomMargin_, keepView);
        if (window_)
            ShowWindow(window_, shown ? SW_SHOWNOACTIVATE : SW_HIDE);
        return shown;
    }
    void Destroy()
    {
        if (window_ && IsWindow(window_))
            DestroyWindow(window_);
        window_ = nullptr;
        doll_.reset();
    }
    HWND Window() const { return window_; }
    CPaperDoll* Doll() const { return doll_.get(); }

private:
    PaperDollHost* dolls_;
    std::unique_ptr<CPaperDoll> doll_;
    HWND window_ = nullptr;
    int modelX_ = 0;
    int bottomMargin_ = 0;
};
