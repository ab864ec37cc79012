// The two lists of the gift box and the sell window: the own pet's package entries of one
// category on the left, the pieces chosen to give or sell on the right. A click moves one piece
// across; the chosen list survives category changes and closed windows, the package list is
// reloaded from the package whenever the window shows another category. Rows join each entry with
// its row of the item table, whose texts are in the ANSI code page like the rest of the program's
// data. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

#include "game/PackageHost.h"
#include "outside/htmlayout/HtmlayoutApi.h"

class GameShell;

class TradeLists {
public:
    static constexpr int kCellsPerRow = 4;

    // The package rows come from the source given (null: none).
    explicit TradeLists(PackageHost* packages) : packages_(packages) {}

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

// The text between the first open marker and the next close marker of the page, cut out of it;
// empty (page unchanged) when a marker is missing.
std::string CutRowTemplate(std::string& page, const char* open, const char* close);

// Fills an item's tip: the popup's children are emptied, its HTML becomes `paragraphs` empty
// paragraphs, then the texts are set from the first paragraph on: the name with " × count",
// "需要等级：", "适用宠物：" with the species words, "有效期：" with the expiry for clothes
// (category 1), the description, the first further text (as HTML), and for clothes the second
// further text when `secondFurther`. Null row: the popup stays empty.
void FillItemTip(HELEMENT popup, const PackageItemInfo* row, int category, int paragraphs, bool secondFurther);
// The short tip of a chosen row: three paragraphs with the name and the description.
void FillChosenTip(HELEMENT popup, const PackageItemInfo* row);
