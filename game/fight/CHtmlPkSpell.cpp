/*
 * Shows one page of choices as a table of cells and hands the chosen number to the bar. ShowPage
 * copies the host's skills or items into a list, FillTable renders it with the cell template cut
 * from the page, Select marks a cell and shows its texts, and UseSelected posts the number. That
 * number is a skill id on the skills page and an entry id on the item pages, so page_ must be set
 * before a list is built, drawn or searched. The lists belong to the object, not to its window.
 */
#include "game/fight/CHtmlPkSpell.h"

#include <cstdlib>

#include "foundation/core/ProgramMessages.h"
#include "foundation/core/TextConv.h"
#include "game/fight/CHtmlPkBar.h"
#include "game/kit/GameWindowSupport.h"
#include "game/kit/RowTemplate.h"
#include "game/kit/TableText.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/PageHelpers.h"
#include "ui/SkinPart.h"
#include "ui/WindowClassTable.h"

namespace dom = htmlayout::dom;

namespace {

constexpr char kLevelTooLow[] = "你的宠物等级太低了。";

// By the array's name, index 5 is column 16 of the item's row. BuildList and UseSelected compare
// it with the own pet's level.
int RequiredLevel(const ItemInfo& item)
{
    return item.values11to16[5];
}

// Both ends of a range count: 3999 is still a toy, while 4000 is on neither page. The skills page
// takes no items.
bool OnPage(int page, int itemId)
{
    return (page == CHtmlPkSpell::kToys && itemId >= 3000 && itemId <= 3999) ||
           (page == CHtmlPkSpell::kTreasures && itemId >= 8000 && itemId <= 8999);
}

// The game tables' texts are in the ANSI code page; they go in as text.
void SetTableText(HWND page, const char* id, const std::string& ansi)
{
    HELEMENT element = PageElementById(page, id);
    if (!element)
        return;
    std::u16string wide;
    AnsiToWide(ansi.c_str(), wide);
    // The cast relies on wchar_t having 16 bits, as it does on Windows.
    dom::element(element).set_text(reinterpret_cast<const wchar_t*>(wide.c_str()), wide.size());
}

void SetClassById(HWND page, const std::string& id, const char* name)
{
    SetAttributeById(page, id.c_str(), "class", name);
}

}  // namespace

// Puts the id in place of the first "%s" and the picture in place of the second, in one pass:
// "id=%s src=%s" with "item12" and "a.gif" gives "id=item12 src=a.gif". A "%s" inside a value, a
// third one in the template and a lone "%" as in "50%" are copied unchanged, which a printf call
// would not do.
std::string FillPkCell(const std::string& cellTemplate, const std::string& id, const std::string& picture)
{
    const std::string* values[] = {&id, &picture};
    std::string out;
    out.reserve(cellTemplate.size() + id.size() + picture.size());
    size_t used = 0;
    for (size_t i = 0; i < cellTemplate.size(); ++i) {
        if (used < 2 && cellTemplate[i] == '%' && i + 1 < cellTemplate.size() && cellTemplate[i + 1] == 's') {
            out += *values[used++];
            ++i;
        } else {
            out += cellTemplate[i];
        }
    }
    return out;
}

// The bar can be held by reference because it owns this object through its picker_ and so outlives
// it.
CHtmlPkSpell::CHtmlPkSpell(GameShell& shell, FightHost* fights, CHtmlPkBar& bar)
    : Base(FindWindowClass("CHtmlPkSpell")->page), shell_(shell), fights_(fights), bar_(bar)
{
}

void CHtmlPkSpell::EditPage(std::string& text)
{
    // A page without the cell template keeps the one cut before.
    if (std::string cell = CutRowTemplate(text, "<packageitem>", "</packageitem>"); !cell.empty())
        cellTemplate_ = cell;
}

void CHtmlPkSpell::OnPageMade()
{
    // A window made again shows the lists the object kept.
    if (!skills_.empty() || !items_.empty()) {
        const int selected = selected_;
        FillTable();
        // Cleared first so that Select treats the new page as one without a marked cell.
        selected_ = 0;
        if (selected != 0)
            Select(selected);
        else
            SetStateById(PageWindow(), "useitem", STATE_DISABLED, 0);
    }
}

void CHtmlPkSpell::ShowPage(int page, int preselect)
{
    page_ = page;
    BuildList();
    FillTable();
    // The old number belongs to the table just replaced and could match an unrelated cell of the
    // new one.
    selected_ = 0;
    // The cell itself is looked for, so a preselected skill that BuildList left out selects
    // nothing and the button stays disabled.
    if (preselect != 0 && PageElementById(PageWindow(), ("item" + std::to_string(preselect)).c_str())) {
        Select(preselect);
    } else {
        SetStateById(PageWindow(), "useitem", STATE_DISABLED, 0);
        SetTextById(PageWindow(), "itemname", "");
        SetTextById(PageWindow(), "itemdisp", "");
    }
    UpdateRootElement(PageWindow());
}

// Refills only the list of the current page, and clears it before asking for the host, so without
// a host the page is empty rather than stale.
void CHtmlPkSpell::BuildList()
{
    FightHost* host = fights_;
    if (page_ == kSkills) {
        skills_.clear();
        if (!host)
            return;
        for (const SkillRecord& skill : host->OwnSkills()) {
            FightSkillTexts texts;
            // Giving up has its own button; a skill the table does not know cannot be shown.
            if (skill.skillId == kGiveUp || !host->FindSkill(skill.skillId, skill.skillStrength, texts))
                continue;
            skills_.emplace_back(skill, texts);
        }
        return;
    }
    items_.clear();
    if (!host)
        return;
    const int level = host->OwnPetLevel();
    for (const SpellEntry& entry : host->SpellEntries()) {
        // The test for info comes first because RequiredLevel reads through it. FillTable, Select
        // and UseSelected use the pointer without a test and depend on this filter; the copied
        // entry keeps the pointer, so the item's row must outlive the list.
        if (entry.info && OnPage(page_, entry.item.itemId) && RequiredLevel(*entry.info) <= level)
            items_.push_back(entry);
    }
}

void CHtmlPkSpell::FillTable()
{
    HELEMENT table = PageElementById(PageWindow(), "packagetable");
    if (!table)
        return;
    std::vector<std::string> cells;
    if (page_ == kSkills) {
        for (const auto& [skill, texts] : skills_)
            cells.push_back(
                FillPkCell(cellTemplate_, "item" + std::to_string(skill.skillId), TablePageText(texts.picture)));
    } else {
        for (const SpellEntry& entry : items_) {
            // A hidden entry takes no place in the rows.
            if (entry.item.equipped == 1)
                continue;
            cells.push_back(FillPkCell(cellTemplate_, "item" + std::to_string(entry.item.entryId),
                                       TablePageText(entry.info->icon)));
        }
    }
    std::string html;
    // Cells are collected before the rows are cut, so skipped entries leave no gaps. With four
    // cells to a row, six cells would close the first row at index 3 and the second at index 5 as
    // the last cell. No cells give empty HTML, which clears the table.
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i % kCellsPerRow == 0)
            html += "<tr>";
        html += cells[i];
        if (i % kCellsPerRow == kCellsPerRow - 1 || i + 1 == cells.size())
            html += "</tr>";
    }
    SetElementHtmlAnsi(table, html.c_str());
}

LRESULT CHtmlPkSpell::OnHtmlCommand(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // Left clicks only.
    const auto* notify = reinterpret_cast<const PageElementNotify*>(lParam);
    if (notify && notify->code == kElementClick)
        OnCommand(NotifiedElementId(lParam));
    return 0;
}

void CHtmlPkSpell::OnCommand(const std::string& id)
{
    if (id == "useitem") {
        UseSelected();
    } else if (id.compare(0, 4, "item") == 0) {
        Select(std::atoi(id.c_str() + 4));
        UpdateRootElement(PageWindow());
    }
}

// Moves the mark from the old cell to the new one, then looks the number up in the current page's
// list. False means the list does not hold it; the name and description shown are then left alone.
bool CHtmlPkSpell::Select(int number)
{
    HWND page = PageWindow();
    if (selected_ != 0)
        SetClassById(page, "item" + std::to_string(selected_), "cell");
    selected_ = number;
    SetClassById(page, "item" + std::to_string(number), "cell on");
    bool found = false;
    if (page_ == kSkills) {
        for (const auto& [skill, texts] : skills_) {
            if (skill.skillId == number) {
                SetTableText(page, "itemname", texts.name);
                SetTableText(page, "itemdisp", texts.description);
                found = true;
                break;
            }
        }
    } else if (const SpellEntry* entry = FindItem(number)) {
        SetTableText(page, "itemname", entry->info->name);
        SetTableText(page, "itemdisp", entry->info->text3);
        found = true;
    }
    // The first state argument is set and the second cleared, so this enables the button.
    SetStateById(page, "useitem", 0, STATE_DISABLED);
    return found;
}

// The key is the package entry's id, not the item's, so two entries of the same item stay apart.
// The pointer is good only until BuildList fills the list again.
const SpellEntry* CHtmlPkSpell::FindItem(int key) const
{
    for (const SpellEntry& entry : items_) {
        if (entry.item.entryId == key)
            return &entry;
    }
    return nullptr;
}

void CHtmlPkSpell::UseSelected()
{
    // Nothing chosen yet: the button is disabled.
    if (selected_ == 0)
        return;
    if (page_ != kSkills) {
        const SpellEntry* entry = FindItem(selected_);
        if (!entry)
            return;
        FightHost* host = fights_;
        // BuildList compared the levels when the list was made; this asks for the pet's level as
        // it is now. When it is too low the user gets a message and the bar hears nothing, so the
        // round stays open.
        if (host && host->OwnPetLevel() < RequiredLevel(*entry->info)) {
            shell_.ShowMessage(GetActiveWindow(), kLevelTooLow, "提示", 0);
            return;
        }
    }
    // Posted so that this click handler has returned before the bar closes and takes the picker
    // with it.
    if (bar_.m_hWnd)
        ::PostMessageA(bar_.m_hWnd, WM_APP_PKCHOSEN, static_cast<WPARAM>(selected_), 0);
}

// Unlike the bar, the picker does not delete itself here: the bar's unique_ptr owns it, and a
// second delete would follow.
void CHtmlPkSpell::OnFinalMessage(HWND window)
{
    // The lists stay: the bar may make the window again for the same round.
    Base::OnFinalMessage(window);
}
