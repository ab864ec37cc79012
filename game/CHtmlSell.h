// Selling items of the package back to the game, on "Sale.htm": the own pet's package by category
// on the left, the sell list with each row's sale value on the right and the total under it; a
// click moves one piece across, "sell" sends one key per piece. While a sale waits for its answer
// nothing more is sent and the lists stay as they were sent. The object lives as long as the pet
// centre and keeps the sell list and the category; its window is made and destroyed many times.
// UI thread only.
#pragma once

#include "net/CBusinessInterface.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/CpetCenterSubWnd.h"
#include "game/GameShell.h"
#include "game/TradeLists.h"
#include "net/ProtocolDispatcher.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

class CHtmlSell : public CWinHtmlT<CHtmlSell>, public CpetCenterSubWnd, public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmlSell>;

    // The package comes from the source given (null: none).
    CHtmlSell(GameShell& shell, PackageHost* packages);

    HWND CreateAsChild(HWND parent) override;

    BEGIN_MSG_MAP(CHtmlSell)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        MESSAGE_HANDLER(kHtmlRefreshMessage, OnDataChanged)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    bool OnProtocol(int replyId, int result) override;
    BOOL OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT reason);

    // The page's commands, as a click on the element of that id would give them.
    void MoveToSellList(int key);
    void MoveToPackage(int key);
    void Sell();
    void ChangeCategory(int category);

    int GetCategory() const { return category_; }
    const std::vector<PackageItemInfo>& PackageRows() const { return lists_.PackageRows(); }
    const std::vector<PackageItemInfo>& SellRows() const { return lists_.ChosenRows(); }
    int64_t Total() const { return lists_.ChosenSaleValue(); }
    // True from sending a sale until its answer.
    bool IsSalePending() const { return salePending_; }

    // Kept: the object lives as long as the pet centre.
    void OnFinalMessage(HWND window) override { Base::OnFinalMessage(window); }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnDataChanged(UINT, WPARAM wParam, LPARAM, BOOL&);

    void RenderPackageTable();
    void RenderSellTable();
    void ShowTotal();
    void Tell(const char* text);
    void OnSellReply(int result);
    void FillPopup(HELEMENT element, HELEMENT popup);
    bool Shown() const { return m_hWnd && ::IsWindow(m_hWnd); }
    HWND Page() const { return GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr; }

    GameShell& shell_;
    PackageHost* packages_;
    TradeLists lists_;
    std::string sellTemplate_;
    std::string packageTemplate_;
    int category_ = 0;
    bool salePending_ = false;
};
