// The turning preview of the new-pet windows: a paper doll on the page skin's avatar area that
// rides on its window, shown and hidden with it, made only when the program has a preview source.
#pragma once

#include <windows.h>

#include <memory>

#include "game/CPaperDoll.h"
#include "game/PaperDollHost.h"
#include "ui/PetPreview.h"

struct PetInfo;

class NewPetPreview {
public:
    ~NewPetPreview() { Destroy(); }

    // Creates the preview as a popup owned by the window's page and attaches it on the avatar area.
    template <class TWindow>
    void Make(TWindow& window)
    {
        HWND page = window.GetPageWindow() ? window.GetPageWindow()->m_hWnd : nullptr;
        if (!GetPaperDollSource() || !page)
            return;
        const PageSkin& skin = window.GetPageWindow()->Skin();
        modelX_ = skin.avatar.x;
        bottomMargin_ = skin.avatar.y;
        doll_ = std::make_unique<CPaperDoll>();
        RECT area{0, 0, 1, 1};
        window_ = doll_->Create(page, area, nullptr, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        if (!AttachPetPreview(window, window_))
            Destroy();
    }
    // With the window: never takes the activation from it.
    void Show(bool show)
    {
        if (window_ && IsWindow(window_))
            ShowWindow(window_, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
    // Shows the pet; false when there is no preview or the species has none.
    bool SetPet(const PetInfo& pet, bool keepView)
    {
        return doll_ && window_ && doll_->SetPet(pet, modelX_, bottomMargin_, keepView);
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
    std::unique_ptr<CPaperDoll> doll_;
    HWND window_ = nullptr;
    int modelX_ = 0;
    int bottomMargin_ = 0;
};
