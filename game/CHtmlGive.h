// The gift box on "GiftBox.htm": the own pet's package by category on the left, the gift list on
// the right; a click moves one piece across, "give" sends the whole list to the buddy chosen in
// the drop-down of online buddies with pets. A given item leaves the giver's package on the
// server; the package is read again from the server before the other windows hear that it
// changed. The object lives as long as the pet centre and keeps the gift list; its window is made
// and destroyed many times. UI thread only.
#pragma once

#include "net/CBusinessInterface.h"

#include <windows.h>

#include <string>
#include <vector>

#include "game/CpetCenterSubWnd.h"
#include "game/GameShell.h"
#include "game/TradeLists.h"
#include "net/ProtocolDispatcher.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

class GiftHost;

class CHtmlGive : public CWinHtmlT<CHtmlGive>, public CpetCenterSubWnd, public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmlGive>;

    // The package and the roster come from the sources given (null: none).
    CHtmlGive(GameShell& shell, PackageHost* packages, GiftHost* gifts);

    HWND CreateAsChild(HWND parent) override;

    BEGIN_MSG_MAP(CHtmlGive)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        MESSAGE_HANDLER(kHtmlRefreshMessage, OnDataChanged)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    bool OnProtocol(int replyId, int result) override;
    BOOL OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT reason);

    // The page's commands, as a click on the element of that id would give them.
    void MoveToGift(int key);
    void MoveBack(int key);
    void Give();
    void SelectCategory(int category);

    int GetCategory() const { return category_; }
    const std::vector<PackageItemInfo>& PackageRows() const { return lists_.PackageRows(); }
    const std::vector<PackageItemInfo>& GiftRows() const { return lists_.ChosenRows(); }
    // True from a successful gift until the server's package arrived.
    bool IsRefreshPending() const { return refreshPending_; }

    // Kept: the object lives as long as the pet centre.
    void OnFinalMessage(HWND window) override { Base::OnFinalMessage(window); }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnDataChanged(UINT, WPARAM wParam, LPARAM, BOOL&);

    void FillBuddyList();
    void RenderPackage();
    void RenderGifts();
    void Tell(const char* text);
    // "赠送失败！" with the server's reason for a refused gift.
    static std::string RefusalText(int result);
    void OnGiveReply(int result);
    void FillTooltip(HELEMENT element, HELEMENT popup);
    bool Shown() const { return m_hWnd && ::IsWindow(m_hWnd); }
    HWND Page() const { return GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr; }

    GameShell& shell_;
    PackageHost* packages_;
    GiftHost* gifts_;
    TradeLists lists_;
    std::string packageTemplate_;
    std::string giftTemplate_;
    int category_ = 0;
    bool refreshPending_ = false;
};
