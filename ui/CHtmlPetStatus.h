// The small panel beside the program's notification-area icon that shows the own pet: nickname,
// level and species, status line, the four care bars with their numbers, the experience bar and
// a mood text chosen by the pet's power ("[emotion]" of "ui.txt" in "config.zip"). Made once by
// the UI command handler, shown and hidden many times; it hides itself shortly after the pointer
// leaves it or when it loses the activation.
#pragma once

#include <windows.h>

#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"
#include "ui/PetStatusPanel.h"
#include "ui/PetStatusHost.h"
#include "ui/WindowClassTable.h"

class CHtmlPetStatus : public CWinHtmlT<CHtmlPetStatus>, public PetStatusPanel {
public:
    using Base = CWinHtmlT<CHtmlPetStatus>;
    static constexpr UINT_PTR kHideTimer = 1141;
    static constexpr UINT kHideDelayMs = 600;

    // The facts come from the source (null: everything shows as zero and empty).
    explicit CHtmlPetStatus(PetStatusHost* source) : Base(FindWindowClass("CHtmlPetStatus")->page), source_(source) {}

    BEGIN_MSG_MAP(CHtmlPetStatus)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_MOUSELEAVE, OnMouseLeave)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_ACTIVATE, OnActivate)
        MESSAGE_HANDLER(WM_SHOWWINDOW, OnShowWindow)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        MESSAGE_HANDLER(kHtmlRefreshMessage, OnRefreshPage)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // PetStatusPanel.
    HWND Create(HWND parent) override { return Base::Create(parent, 0); }
    void ShowTip(int show) override;
    void ArmHideTimer() override;

    // Fills the page from the source. The placeholders of the page ("$nickname" …) are replaced
    // only while they are there, that is once after each page load; bars, numbers and the mood
    // follow every call.
    void Refresh();

    // The page's buttons "action0" to "action5" have no action.
    BOOL OnBehaviorEvent(HELEMENT, HELEMENT, UINT, UINT) { return FALSE; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnMouseLeave(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnActivate(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnShowWindow(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnHtmlCommand(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
    LRESULT OnRefreshPage(UINT, WPARAM, LPARAM, BOOL&);

    HWND PageHandle() const { return GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr; }

    PetStatusHost* source_;
};
