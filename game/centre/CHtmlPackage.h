// The package window on "StoreArk.htm": the items the own pet owns in seven categories with
// sub-type tabs. A double click uses an item by its category's rule (daily goods with UseItem,
// clothes put on with TakeAvatar, the rest refused with a short text); the buttons lead to the
// sell window, the gift box, the pet centre's sale page and the grocery. In the wardrobe the item
// preview stands beside it in own mode. The object lives as long as its opener; its window is
// made and destroyed many times. UI thread only.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "game/kit/GameShell.h"
#include "game/kit/PackageHost.h"
#include "net/ProtocolDispatcher.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

class CHtmlMirror;

class CHtmlPackage : public CWinHtmlT<CHtmlPackage>, public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmlPackage>;
    enum Category { kDailyGoods, kWardrobe, kPkItems, kScripts, kRecipes, kProduce, kMiscellaneous, kCategories };
    // Using it also opens the pet colour window.
    static constexpr int kColourItem = 111008;
    static constexpr int kCellsPerRow = 5;

    // The package comes from the source given (null: none); the mirror is the preview shown beside
    // the wardrobe (may be null).
    CHtmlPackage(GameShell& shell, PackageHost* packages, CHtmlMirror* mirror);

    BEGIN_MSG_MAP(CHtmlPackage)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        MESSAGE_HANDLER(kHtmlRefreshMessage, OnDataChanged)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    HWND Create(HWND parent) { return Base::Create(parent, 0); }
    // The preview beside the wardrobe, when its owner makes it after the package.
    void SetMirror(CHtmlMirror* mirror) { mirror_ = mirror; }
    // Only while the window exists: the category and sub-type shown, rows reloaded and redrawn.
    void SelectTab(int category, int subType);
    // A double click on the cell of that key.
    void UseItem(int key);

    bool OnProtocol(int replyId, int result) override;
    BOOL OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT reason);
    // The preview makes way while the window is dragged and comes back beside it after.
    void OnSkinDragStart();
    void OnSkinDragEnd();
    void OnFinalMessage(HWND window) override;

    int GetCategory() const { return category_; }
    int GetSubType() const { return subType_; }
    bool IsUsePending() const { return usePending_; }
    const std::vector<PackageItemInfo>& Rows() const { return rows_; }
    const std::string& RowTemplate() const { return rowTemplate_; }

    // Fills the popup of the cell "popup" + key: name and count, level, species, expiry, texts.
    void FillPopup(HELEMENT element, HELEMENT popup);

private:
    void EditPage(std::string& text) override;
    void OnPageMade() override;
    LRESULT OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnDataChanged(UINT, WPARAM wParam, LPARAM, BOOL&);

    void OnCategoryTab(int category);
    void OnSubTypeTab(int subType);
    // After a tab click: the pet hears of it, then the rows are loaded and drawn.
    void Refresh();
    void LoadItems();
    void RenderRows();
    void ShowCount();
    void ShowMirror();
    void Refuse(const char* text);
    void OnUseReply(int replyId, int result);
    const PackageItemInfo* FindRow(int key) const;
    // The page's element of that id, from the index made with the window; null without one.
    HELEMENT Element(const char* id) const;
    // The element's class, set only when it differs from the one last set.
    void SetClass(const char* id, const char* name);
    HWND Page() const { return GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr; }

    GameShell& shell_;
    PackageHost* packages_;
    CHtmlMirror* mirror_;
    std::vector<PackageItemInfo> rows_;
    int usedKey_ = -1;
    std::string rowTemplate_;
    int category_ = 0;
    int subType_ = 0;
    bool usePending_ = false;
    std::map<std::string, HELEMENT> elements_;
    std::map<std::string, std::string> classes_;
};

// The cell of one package row from the row template: %1% "useitem" + key, %2% "popup" + key,
// %3% the icon path, %4% the name cut to five characters with ".." after a longer one. Item texts
// go in as text; the template is filled in one pass, so a placeholder inside an item's text stays
// as it is.
std::string FillPackageCell(const std::string& rowTemplate, const PackageItemInfo& row);
