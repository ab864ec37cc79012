// The item preview "mirror" on "mirror.htm": the own pet turning in 3D (when the program has a
// preview source), six attribute values and the sixteen equipment slots as icons. Beside the
// clothes shop it is in try-on mode: clothes go onto a copy of the pet and nothing is sent.
// Beside the package it is in own mode: it shows the pet's real record, and a right click on a
// worn item takes it off with TakeAvatar. The object lives as long as its opener; its window is
// made and destroyed many times. UI thread only.
#pragma once

#include <windows.h>

#include <memory>

#include "game/kit/CPaperDoll.h"
#include "game/kit/GameShell.h"
#include "net/ProtocolDispatcher.h"
#include "petrec/PetInfo.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

class PackageHost;
class PaperDollHost;

class CHtmlMirror : public CWinHtmlT<CHtmlMirror>, public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmlMirror>;
    // The attribute elements, and the index of the record's attribute each shows.
    static constexpr const char* kAttributeIds = "strength agility fitness wisdom charm armor";
    static constexpr int kSlots = 16;

    // The own pet and its package come from the source given, the preview from the paper dolls'
    // source (null: none).
    CHtmlMirror(GameShell& shell, PackageHost* packages, PaperDollHost* dolls);

    BEGIN_MSG_MAP(CHtmlMirror)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_SHOWWINDOW, OnShowWindow)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        MESSAGE_HANDLER(kHtmlRefreshMessage, OnDataChanged)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Makes the window owned by the owner, not shown; the opener sets the mode first.
    HWND Create(HWND owner) { return Base::Create(owner, titleIndex_); }
    void SetShopPreview(bool tryOn) { shopPreview_ = tryOn; }
    bool IsShopPreview() const { return shopPreview_; }
    void SetTitleIndex(unsigned index) { titleIndex_ = index; }

    // Moves the window (size, activation and z-order kept) so that it stands left of the owner,
    // `gap` pixels apart (negative: overlapping), bottom edges level; right of it when there is no
    // room on the left.
    void PlaceBeside(HWND owner, int gap);
    // Made (owned by the owner, in try-on or own mode) when its window is not there, then placed
    // beside the owner, overlapping it a little, and shown without activation.
    void ShowBeside(HWND owner, bool tryOn);
    // Hidden when its window is there.
    void HideIfOpen();
    bool IsOpen() const { return m_hWnd && ::IsWindow(m_hWnd); }
    // Try-on mode only: the item goes into its equipment slot of the shown copy.
    void TryOnItem(int itemId);
    // Attributes, slots and the doll from the pet shown.
    void UpdateView();

    bool OnProtocol(int replyId, int result) override;
    BOOL OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT reason);
    void OnFinalMessage(HWND window) override;

    // The pet the view shows: the try-on copy, or the own pet's record.
    const PetInfo& ShownPet() const { return shown_; }
    HWND Preview() const { return preview_; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnShowWindow(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnHtmlCommand(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDataChanged(UINT, WPARAM, LPARAM, BOOL&);

    // The tooltip of slot n: the own pet's real item there.
    void ShowSlotInfo(int slot);
    // A right click on the icon of slot n: off the copy (try-on) or off the pet (own mode).
    void TakeOffSlot(int slot);
    HWND Page() const { return GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr; }

    GameShell& shell_;
    PackageHost* packages_;
    PaperDollHost* dolls_;
    std::unique_ptr<CPaperDoll> doll_;
    HWND preview_ = nullptr;
    bool shopPreview_ = false;
    unsigned titleIndex_ = 0;
    // Try-on mode: the copy clothes go onto; own mode: the record last shown.
    PetInfo shown_;
};

// The slot number (1 to 16) an element id names: the slot element "n" or its icon "_iconn";
// 0 for anything else. `icon` tells which form is accepted.
int MirrorSlotOf(const std::string& id, bool icon);
