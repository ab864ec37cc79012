// The picker of the fight's action bar on "pkspell.htm": the pet's fight skills (page 0) or its
// fight items with ids 3000 to 3999 (page 1) or 8000 to 8999 (page 2) as a table of cells, four to
// a row, cut from the page's "<packageitem>" template. A click on a cell selects it and shows its
// name and description; "useitem" sends the selected value to the bar. The bar owns the object;
// the window may be destroyed and made again, the lists stay with the object.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/fight/FightHost.h"
#include "game/kit/GameShell.h"
#include "petrec/ItemRecords.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

class CHtmlPkBar;

class CHtmlPkSpell : public CWinHtmlT<CHtmlPkSpell> {
public:
    using Base = CWinHtmlT<CHtmlPkSpell>;
    enum PageKind { kSkills = 0, kToys = 1, kTreasures = 2 };
    static constexpr int kCellsPerRow = 4;
    // Preselected on the skills page; what the bar sends when the round's time runs out.
    static constexpr int kDefaultAction = 999001;
    static constexpr int kGiveUp = 999002;

    CHtmlPkSpell(GameShell& shell, FightHost* fights, CHtmlPkBar& bar);

    // The window owned by the owner, not shown.
    HWND Create(HWND owner) { return Base::Create(owner, 0); }

    BEGIN_MSG_MAP(CHtmlPkSpell)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Rebuilds the page's list and table; a preselection (0 for none) whose cell exists is selected.
    void ShowPage(int page, int preselect);
    // A click on "item<n>" selects that cell, "useitem" sends the selection.
    void OnCommand(const std::string& id);
    void OnCloseButton() override {}
    void OnFinalMessage(HWND window) override;

    int Page() const { return page_; }
    int Selected() const { return selected_; }
    const SpellList& Items() const { return items_; }
    const std::vector<std::pair<SkillRecord, FightSkillTexts>>& Skills() const { return skills_; }
    const std::string& CellTemplate() const { return cellTemplate_; }
    HWND PageWindow() const { return pageWindow_ ? pageWindow_->m_hWnd : nullptr; }

private:
    void EditPage(std::string& text) override;
    void OnPageMade() override;
    LRESULT OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    void BuildList();
    void FillTable();
    // Selects the cell of that number; false when the page has no such cell.
    bool Select(int number);
    void UseSelected();
    const SpellEntry* FindItem(int key) const;

    GameShell& shell_;
    FightHost* fights_;
    CHtmlPkBar& bar_;
    SpellList items_;
    std::vector<std::pair<SkillRecord, FightSkillTexts>> skills_;
    std::string cellTemplate_;
    int page_ = kSkills;
    int selected_ = 0;
};

// One cell of the picker: the template's two "%s" filled in order with the cell id and the picture
// (both go in as text); a template with fewer leaves the rest out, further ones stay as they are.
std::string FillPkCell(const std::string& cellTemplate, const std::string& id, const std::string& picture);
