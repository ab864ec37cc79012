// What the gift box and the sell window share: their two lists (the own pet's package entries of
// one category on the left, the pieces chosen to give or sell on the right) and the one window
// over them. A click moves one piece across; the chosen list survives category changes and closed
// windows, the package list is reloaded from the package whenever the window shows another
// category. Rows join each entry with its row of the item table, whose texts are in the ANSI code
// page like the rest of the program's data. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

#include "game/kit/CpetCenterSubWnd.h"
#include "game/kit/PackageHost.h"
#include "net/ProtocolDispatcher.h"
#include "outside/htmlayout/HtmlayoutApi.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

class GameShell;

class TradeLists {
public:
    static constexpr int kCellsPerRow = 4;

    // The package rows come from the source given (null: none).
    explicit TradeLists(PackageHost* packages) : packages_(packages) {}
    PackageHost* Packages() const { return packages_; }

    // The package rows of that category from the package source; empty without an own pet.
    // Entries whose item the table does not know are left out (they could be neither shown nor
    // described).
    void Load(GameShell& shell, int category);
    // Whether the package source lists the entry within the category.
    bool ListedInCategory(int key, int category) const;

    // One piece of the package row to the chosen list (its row there grows, or a copy with count 1
    // is appended); a package row at 0 goes. False when there is no such row or it is worn.
    bool Choose(int key);
    // One piece of the chosen row back (a row at 0 goes): the package row of that key grows, or,
    // when `stillListed` (the package still holds the entry within the category shown), a copy
    // with count 1 is appended. False when there is no such chosen row.
    bool PutBack(int key, bool stillListed);

    const PackageItemInfo* FindPackageRow(int key) const;
    const PackageItemInfo* FindChosenRow(int key) const;
    const std::vector<PackageItemInfo>& PackageRows() const { return package_; }
    const std::vector<PackageItemInfo>& ChosenRows() const { return chosen_; }
    void ClearChosen() { chosen_.clear(); }

    // The package table: "<tr>", up to four cells, "</tr>"; worn entries take no cell. A cell is
    // the template with %1% the prefix and key, %2% the icon, %3% the name cut to five characters.
    std::string PackageTable(const std::string& cellTemplate, const char* prefix) const;
    // The chosen rows, one after another: %1% to %3% as a cell, %4% the count, %5% the row's sale
    // value.
    std::string ChosenTable(const std::string& rowTemplate, const char* prefix) const;
    // The sale value of all chosen rows (per piece the item's sale value, times the count).
    int64_t ChosenSaleValue() const;

private:
    PackageHost* packages_;
    std::vector<PackageItemInfo> package_;
    std::vector<PackageItemInfo> chosen_;
};

// The category tabs of both pages, by category (the package window's numbering): 0 "riyongpin"
// to 6 "zawu".
constexpr int kTradeCategories = 7;
// The category of a tab's id; -1 for any other id.
int TradeCategoryOfTab(const std::string& id);
// Marks the tab of the category shown ("tab on"), the others "tab".
void MarkTradeTabs(HWND page, int category);

// The template with %1%, %2%, … replaced by the values in one pass: a placeholder inside a value
// stays as it is, a number without a value and any other '%' are copied.
std::string FillNumbered(const std::string& rowTemplate, const std::vector<std::string>& values);
// The sale value per piece of an item (column 12 of the item table, counted from 0).
int ItemSaleValue(const ItemInfo& item);
// The sale value of a row: per piece times its count.
int64_t RowSaleValue(const PackageItemInfo& row);
// The key after a prefix ("packageitem12" gives 12); false for anything else.
bool TradeKeyAfter(const std::string& id, const char* prefix, int& key);

// Fills an item's tip: the popup's children are emptied, its HTML becomes `paragraphs` empty
// paragraphs, then the texts are set from the first paragraph on: the name with " × count",
// "需要等级：", "适用宠物：" with the species words, "有效期：" with the expiry for clothes
// (category 1), the description, the first further text (as HTML), and for clothes the second
// further text when `secondFurther`. Null row: the popup stays empty.
void FillItemTip(HELEMENT popup, const PackageItemInfo* row, int category, int paragraphs, bool secondFurther);
// The short tip of a chosen row: three paragraphs with the name and the description.
void FillChosenTip(HELEMENT popup, const PackageItemInfo* row);

// What tells the two trade windows apart: their page, ids, events and tips.
struct TradeMode {
    // The window class of the window table, which names the page.
    const char* windowClass;
    // The chosen rows' tag in the page ("<giveitem>"), the prefix of their ids, and their table.
    const char* chosenPrefix;
    const char* chosenTable;
    // The id of the button that sends the chosen list.
    const char* command;
    // The event fired and the board value set to the category when another category shows.
    const char* categoryEvent;
    const char* categoryBoard;
    // The element showing the chosen rows' sale value; null: none.
    const char* totalId;
    // The box for an item that may not change hands; null: any item may be chosen.
    const char* untradableText;
    // Whether the own items are built again as pieces move (the pet's items show the sale).
    bool rebuildsOwnItems;
    // Whether the plain popup request fills tips too (otherwise only the sinking one), the element
    // whose popup is left as the page has it (null: none), the empty paragraphs of a clothes
    // item's tip, and whether clothes show their second further text.
    bool plainPopups;
    const char* ownPopupId;
    int wardrobeTipParagraphs;
    bool secondFurther;
};

// The two-list window of a mode. The object lives as long as the pet centre and keeps the chosen
// list and the category; its window is made and destroyed many times. What is sent, and what the
// server answers, is the concrete window's.
class TradeWindow : public CWinHtmlT<TradeWindow>, public CpetCenterSubWnd, public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<TradeWindow>;

    HWND CreateAsChild(HWND parent) override;

    BEGIN_MSG_MAP(TradeWindow)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        MESSAGE_HANDLER(kHtmlRefreshMessage, OnDataChanged)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    BOOL OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT reason);

    int GetCategory() const { return category_; }
    const std::vector<PackageItemInfo>& PackageRows() const { return lists_.PackageRows(); }

    // Kept: the object lives as long as the pet centre.
    void OnFinalMessage(HWND window) override { Base::OnFinalMessage(window); }

protected:
    // The package comes from the source given (null: none).
    TradeWindow(GameShell& shell, const TradeMode& mode, PackageHost* packages);

    // The page's commands, as a click on the element of that id would give them.
    void ChooseOne(int key);
    void PutBackOne(int key);
    void ShowCategory(int category);
    // The chosen list goes (the server took it): the chosen table and the total follow.
    void ClearChosen();

    // The chosen list sent to the server.
    virtual void Send() = 0;
    // While true the lists stay as they were sent.
    virtual bool Busy() const { return false; }
    // After the page is made, before its lists are shown.
    virtual void FillPage() {}

    void Tell(const char* text);
    bool Shown() const { return m_hWnd && ::IsWindow(m_hWnd); }
    HWND Page() const { return GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr; }
    // Whether the package source has an own pet (whose board hears the window's events).
    bool OwnPet() const;

    GameShell& shell_;
    const TradeMode& mode_;
    TradeLists lists_;
    int category_ = 0;

private:
    void EditPage(std::string& text) override;
    void OnPageMade() override;
    LRESULT OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnDataChanged(UINT, WPARAM wParam, LPARAM, BOOL&);
    void RenderPackage();
    void RenderChosen();
    void FillTooltip(HELEMENT element, HELEMENT popup);

    std::string packageTemplate_;
    std::string chosenTemplate_;
};
