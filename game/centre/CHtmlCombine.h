// The crafting window on "combine.htm": the own pet's recipes (package category 4) in a list; a click
// on a recipe asks the server for its materials and costs (reply 386) and shows how many of each
// the pet owns; "CombineCommand" crafts (reply 349), after which a box tells what was made, or
// what a failed attempt left, and the window closes. The server decides whether the materials
// suffice. The object lives as long as the pet centre; each opening rebuilds the list. UI thread
// only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/kit/CpetCenterSubWnd.h"
#include "game/kit/GameShell.h"
#include "net/ProtocolDispatcher.h"
#include "net/RoleRecord.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

class PackageHost;

class CHtmlCombine : public CWinHtmlT<CHtmlCombine>,
                     public CpetCenterSubWnd,
                     public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmlCombine>;
    // The package category of recipes.
    static constexpr int kRecipeCategory = 4;

    // The recipes' ingredients are counted in the package of the source given (null: none).
    CHtmlCombine(GameShell& shell, PackageHost* packages);

    HWND CreateAsChild(HWND parent) override;

    BEGIN_MSG_MAP(CHtmlCombine)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Kept: the object lives as long as the pet centre.
    void OnFinalMessage(HWND window) override { Base::OnFinalMessage(window); }
    bool OnProtocol(int replyId, int result) override;
    BOOL OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT reason);

    // A click on a row of the recipe list: that recipe is chosen and its materials asked for.
    void OnRecipeClick(HELEMENT row);
    // The materials of the recipe with owned and needed numbers, and the cost sentence; recipe 0
    // empties the panel.
    void ShowRecipe(int32_t recipe);

    int32_t ChosenRecipe() const { return chosen_; }
    const std::vector<PackageItem>& Recipes() const { return recipes_; }
    const std::vector<std::pair<int32_t, int32_t>>& Materials() const { return materials_; }
    const std::vector<PackageItem>& Produced() const { return produced_; }
    bool Succeeded() const { return outcome_ == 1; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    // Crafts the chosen recipe; with none of the listed recipes chosen, asks the user to pick one.
    void OnCombineCommand();
    void OnExchangeReply(int result);
    // The pieces of the item the own pet owns: the counts of a stackable item, else its entries.
    int CountOwned(int32_t itemId);
    HWND Page() const { return GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr; }

    GameShell& shell_;
    PackageHost* packages_;
    std::vector<PackageItem> recipes_;
    int32_t chosen_ = 0;
    std::vector<std::pair<int32_t, int32_t>> materials_;
    std::vector<PackageItem> produced_;
    std::vector<PackageItem> used_;
    int32_t outcome_ = 0;
    int32_t gold_ = 0, silver_ = 0, copper_ = 0;
    // Cut from the page as it loads; filled through FillFormatRow, never as a format string.
    std::string recipeRow_;
    std::string materialRow_;
};

// What "合成" says when no recipe of the list is chosen.
extern const char* const kCombinePickFirst;

// The cost sentence of a recipe: the amounts that are not 0, each with its coin, in bold.
std::string CombineCostText(int32_t gold, int32_t silver, int32_t copper);
// What the box says after crafting: success with what was made, or the failure with the waste;
// each line is the item's name (page text) and the pieces.
std::string CombineResultText(bool success, const std::vector<std::pair<std::string, int32_t>>& items);
