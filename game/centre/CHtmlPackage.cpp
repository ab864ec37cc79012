/*
 * Shows the pet's items on an HTML page and turns double clicks into use requests to the game
 * server. Tab clicks change category_ and subType_, after which LoadItems, RenderRows and
 * ShowCount run in that order: rows_ is the shared list the table, the count, the tips and UseItem
 * work from, and ShowCount lays the page out at the end. A sent request leaves usedKey_ and
 * usePending_ behind, and OnProtocol accepts a reply only while that flag is set. The element
 * index and the class cache belong to one page, so OnPageMade rebuilds them before anything is
 * drawn.
 */
#include "game/centre/CHtmlPackage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>

#include "foundation/core/Log.h"
#include "foundation/core/TextConv.h"
#include "foundation/data/CTextRes.h"
#include "game/centre/CHtmlMirror.h"
#include "game/centre/TradeLists.h"
#include "game/kit/GameWindowSupport.h"
#include "game/kit/RowTemplate.h"
#include "game/kit/TableText.h"
#include "net/ProtocolIds.h"
#include "outside/htmlayout/DomElement.h"
#include "petrec/PetInfo.h"
#include "ui/PageHelpers.h"
#include "ui/SkinPart.h"
#include "ui/WindowClassTable.h"

namespace dom = htmlayout::dom;

namespace {

// A tab's position in the table below is its Category value, so the two orders must stay the same.
// Sub-type -1 stands for a category without sub-type tabs and is handed to PackageEntries as it
// is.
struct CategoryTab {
    const char* id;
    const char* event;  // the pet event of a click; null for none
    int subType;        // the sub-type a click sets
};

// By category.
constexpr CategoryTab kCategoryTabs[CHtmlPackage::kCategories] = {
    {"riyongpin", "usefood", 0}, {"yigui", "useador", 1}, {"pk", "usepkitem", -1}, {"juben", "usedramaitem", -1},
    {"peifang", nullptr, -1},    {"wuchan", nullptr, -1}, {"zawu", nullptr, -1},
};

// The numbers repeat between the two groups: "qingjiepin" and "tou" both carry 1. The position
// relative to kFirstClothesTab tells which group a tab belongs to, so a new daily goods tab has to
// go before "tou" and raise that constant.
struct SubTypeTab {
    const char* id;
    int subType;
};

// Daily goods by kind, clothes by equipment slot.
constexpr SubTypeTab kSubTypeTabs[] = {
    {"shipin", 0},       {"qingjiepin", 1}, {"bupin", 2},   {"yaopin", 3},   {"jinengshu", 4},
    {"teshudaoju", 5},   {"tou", 1},        {"touding", 2}, {"lian", 3},     {"zui", 4},
    {"shouwan", 5},      {"youshou", 7},    {"zuoshou", 8}, {"bei", 9},      {"xiongkou", 10},
    {"shangzhuang", 11}, {"xiazhuang", 12}, {"xiezi", 13},  {"beijing", 15},
};

// The clothes' tabs follow the daily goods'.
constexpr size_t kFirstClothesTab = 6;

// Indexed by Category. The first two are null because those categories are used, not refused; the
// scripts' text appears only while no buddy is visiting.
constexpr const char* kRefusals[CHtmlPackage::kCategories] = {
    nullptr,
    nullptr,
    "PK道具只有在PK时才能用哦！",
    "剧本道具只有在串门时才能用哦！",
    "配方要拿到道具合成店里才能使用。",
    "物产道具不能够使用哦！",
    "杂物类道具不能够使用哦！",
};

// Shared by the check made before sending and by a clothes reply with result 18, so both refusals
// read the same.
const char kLevelTooLow[] = "你的宠物等级太低了，不能使用这件道具。";
constexpr int kResultLevelTooLow = 18;
constexpr UINT kPopupRequestSinking = 0x8007;

// Column 14 of the item table: above 0 the item can be used from the package.
int UsableNumber(const ItemInfo& item)
{
    return item.values11to16[4];
}

// UseItem refuses a pet below this level; a pet exactly at it passes.
int RequiredLevel(const ItemInfo& item)
{
    return item.values11to16[5];
}

// UTF-8 text of the item table or the server as GBK page text.
// The key after a prefix ("useitem12" → 12); false for anything else.
bool KeyAfter(const std::string& id, const char* prefix, int& key)
{
    const size_t n = std::strlen(prefix);
    // The size test rejects a bare prefix, which has no key to read.
    if (id.compare(0, n, prefix) != 0 || id.size() == n)
        return false;
    const char* digits = id.c_str() + n;
    char* end = nullptr;
    const long value = std::strtol(digits, &end, 10);
    // strtol alone would accept leading blanks or a plus sign, so the first character must be a
    // digit or a minus. The whole rest must be used up: "useitem12x" stops at the x and fails, and
    // so does a lone minus, where nothing is converted. `key` is left untouched on failure.
    if (*end != '\0' || (*digits != '-' && (*digits < '0' || *digits > '9')))
        return false;
    key = static_cast<int>(value);
    return true;
}

// Callback of HTMLayoutVisitElements, where FALSE means go on with the next element. emplace keeps
// the first element when an id occurs twice.
BOOL CALLBACK IndexElement(HELEMENT element, LPVOID index)
{
    static_cast<std::map<std::string, HELEMENT>*>(index)->emplace(ElementIdOf(element), element);
    return FALSE;
}

}  // namespace

// Turns one row into the HTML of its cell. The ids written here, such as "useitem12" and "popup12"
// for entry 12, are what OnHtmlCommand and FillPopup later take apart with KeyAfter, so the
// prefixes must match theirs.
std::string FillPackageCell(const std::string& rowTemplate, const PackageItemInfo& row)
{
    const std::string values[] = {
        "useitem" + std::to_string(row.entry.entryId),
        "popup" + std::to_string(row.entry.entryId),
        TablePageText(row.item.icon),
        TablePageText(CutTableName(row.item.name, 5)),
    };
    std::string out;
    out.reserve(rowTemplate.size() + 64);
    for (size_t i = 0; i < rowTemplate.size(); ++i) {
        // The bound on i + 2 still lets a placeholder stand at the very end of the template.
        // Anything else with a percent sign, such as "%5%" or "100%", is copied through unchanged.
        if (rowTemplate[i] == '%' && i + 2 < rowTemplate.size() && rowTemplate[i + 1] >= '1' &&
            rowTemplate[i + 1] <= '4' && rowTemplate[i + 2] == '%') {
            out += values[rowTemplate[i + 1] - '1'];
            // Two here and one from the loop step over the three characters of the placeholder.
            i += 2;
        } else {
            out += rowTemplate[i];
        }
    }
    return out;
}

// The window class table must hold an entry under this name, since its page is read at once.
CHtmlPackage::CHtmlPackage(GameShell& shell, PackageHost* packages, CHtmlMirror* mirror)
    : Base(FindWindowClass("CHtmlPackage")->page), shell_(shell), packages_(packages), mirror_(mirror)
{
}

// Keeps the markup between the two markers as the template RenderRows fills for each item, so it
// must have run before the first table is drawn.
void CHtmlPackage::EditPage(std::string& text)
{
    rowTemplate_ = CutRowTemplate(text, "<packageitem>", "</packageitem>");
}

// Indexes the elements that carry an id, with their present classes, for Element and SetClass.
// Cells drawn later are not in this index; their clicks and popups are resolved from the id text
// instead.
void CHtmlPackage::OnPageMade()
{
    // The tabs, panels and tables are found once per page: looking each up walks the page.
    elements_.clear();
    HELEMENT root = nullptr;
    if (Page() && HTMLayoutGetRootElement(Page(), &root) == HLDOM_OK && root)
        HTMLayoutVisitElements(root, nullptr, "id", nullptr, &IndexElement, &elements_, 0);
    // Their classes as the page gives them: reading one back after a change would lay the page
    // out there and then.
    classes_.clear();
    for (const auto& [id, element] : elements_) {
        const wchar_t* name = dom::element(element).get_attribute("class");
        std::string text;
        if (name)
            WideToAnsi(reinterpret_cast<const char16_t*>(name), text);
        // An element without a class attribute gets an empty text, so the first SetClass with a
        // real name still goes through.
        classes_[id] = text;
    }
    shell_.FireEvent("useitem");
}

// Opens the window on a given tab from outside. Unlike Refresh it fires no event and sets no board
// value, so the pet does not react to it.
void CHtmlPackage::SelectTab(int category, int subType)
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return;
    category_ = category;
    subType_ = subType;
    // The wardrobe holds nothing of slot 0: opened from the town's shelf it shows its first slot,
    // as a click on its tab does, not an empty table.
    if (category == kWardrobe && std::none_of(std::begin(kSubTypeTabs) + kFirstClothesTab, std::end(kSubTypeTabs),
                                              [subType](const SubTypeTab& tab) { return tab.subType == subType; }))
        subType_ = kCategoryTabs[kWardrobe].subType;
    LoadItems();
    RenderRows();
    ShowCount();
}

// Tells the page's elements apart by id alone: cells on a double click, then category tabs,
// sub-type tabs and buttons on a click. An id that matches none is ignored.
LRESULT CHtmlPackage::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const auto* notify = reinterpret_cast<const PageElementNotify*>(lParam);
    if (!notify)
        return 0;
    const std::string id = NotifiedElementId(lParam);
    // The double click code may arrive in the notification or in wParam; either is enough.
    if (notify->code == kElementDoubleClick || wParam == kElementDoubleClick) {
        int key = 0;
        if (KeyAfter(id, "useitem", key))
            UseItem(key);
        return 0;
    }
    if (notify->code != kElementClick)
        return 0;
    for (int category = 0; category < kCategories; ++category) {
        if (id == kCategoryTabs[category].id) {
            OnCategoryTab(category);
            return 0;
        }
    }
    for (const SubTypeTab& tab : kSubTypeTabs) {
        if (id == tab.id) {
            OnSubTypeTab(tab.subType);
            return 0;
        }
    }
    // Each button answers to two element ids; the last column is the command posted to the dialog.
    static const struct {
        const char* a;
        const char* b;
        const char* command;
    } kButtons[] = {{"sell", "sell2", "sell"},
                    {"give", "give2", "give"},
                    {"sendtosell", "sendtosell2", "send2sell"},
                    {"buy", "buy2", "grocery"}};
    if (PackageHost* host = packages_) {
        for (const auto& button : kButtons) {
            if (id == button.a || id == button.b) {
                host->PostDialogCommand(button.command);
                return 0;
            }
        }
    }
    return 0;
}

// A click on "yigui" fires "useador", then sets category 1 and sub-type 1 before the redraw. A
// click on the tab already shown does nothing, so it neither fires an event nor reloads.
void CHtmlPackage::OnCategoryTab(int category)
{
    if (category == category_)
        return;
    if (kCategoryTabs[category].event)
        shell_.FireEvent(kCategoryTabs[category].event);
    category_ = category;
    subType_ = kCategoryTabs[category].subType;
    Refresh();
}

void CHtmlPackage::OnSubTypeTab(int subType)
{
    if (subType == subType_)
        return;
    subType_ = subType;
    Refresh();
}

// The board values are set after the event and describe the new tab, so category_ and subType_
// must be set before this is called.
void CHtmlPackage::Refresh()
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return;
    PackageHost* host = packages_;
    if (host && host->HasOwnPet()) {
        shell_.FireEvent("openpackage");
        shell_.SetBoardInt("packagetype1", category_);
        shell_.SetBoardInt("packagetype2", subType_);
    }
    LoadItems();
    RenderRows();
    ShowCount();
}

// Refills rows_ from the host. It clears first, so without a host or an own pet the list ends up
// empty; pointers from FindRow are invalid after it.
void CHtmlPackage::LoadItems()
{
    rows_.clear();
    PackageHost* host = packages_;
    if (!host || !host->HasOwnPet())
        return;
    for (const PackageItem& entry : host->PackageEntries(category_, subType_)) {
        PackageItemInfo row;
        row.entry = entry;
        // An entry whose item the table does not know cannot be shown or used.
        if (!shell_.ItemRecord(entry.itemId, row.item)) {
            Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault,
                "package: entry %d holds item %d, which the item table does not know; left out\n", entry.entryId,
                entry.itemId);
            continue;
        }
        rows_.push_back(std::move(row));
    }
}

// Writes the rows into one of two tables and sets the classes that show that table and hide the
// other. It leaves the final layout to ShowCount, which the callers run next.
void CHtmlPackage::RenderRows()
{
    HWND page = Page();
    if (!page)
        return;
    const bool big = category_ == kDailyGoods || category_ == kWardrobe;
    HELEMENT target = Element(big ? "bigpackage" : "smallpackage");
    if (target) {
        std::string html;
        int cells = 0;
        for (const PackageItemInfo& row : rows_) {
            // Worn items get no cell, but they stay in rows_, so the count includes them.
            if (row.entry.equipped == 1)
                continue;
            if (cells == 0)
                html += "<tr>";
            html += FillPackageCell(rowTemplate_, row);
            // Seven unworn items give one closed row of five and a second of two, which is closed
            // after the loop without being filled up.
            if (++cells == kCellsPerRow) {
                html += "</tr>";
                cells = 0;
            }
        }
        if (cells != 0)
            html += "</tr>";
        SetElementHtmlAnsi(target, html.c_str());
    }
    // The tabs shown mark which category and sub-type the table holds.
    for (int category = 0; category < kCategories; ++category)
        SetClass(kCategoryTabs[category].id, category == category_ ? "tab on" : "tab");
    for (size_t i = 0; i < sizeof kSubTypeTabs / sizeof kSubTypeTabs[0]; ++i) {
        // The group is checked as well as the number; otherwise sub-type 1 would light a daily
        // goods tab and a clothes tab together.
        const bool ofCategory =
            (category_ == kDailyGoods && i < kFirstClothesTab) || (category_ == kWardrobe && i >= kFirstClothesTab);
        SetClass(kSubTypeTabs[i].id, ofCategory && kSubTypeTabs[i].subType == subType_ ? "sub on" : "sub");
    }
    SetClass("comm", category_ == kDailyGoods ? "xianshi" : "yinc");
    SetClass("avatar", category_ == kWardrobe ? "xianshi" : "yinc");
    SetClass("bigtable", big ? "xianshi" : "yinc");
    SetClass("smalltable", big ? "yinc" : "xianshi");
    ShowMirror();
}

// Runs with each redraw, so the preview follows the category: hidden outside the wardrobe, and in
// own mode beside this window within it.
void CHtmlPackage::ShowMirror()
{
    if (!mirror_)
        return;
    if (category_ != kWardrobe)
        mirror_->HideIfOpen();
    else
        mirror_->ShowBeside(m_hWnd, false);
}

// Must come last in a redraw, because its update of the root element makes the earlier changes
// visible.
void CHtmlPackage::ShowCount()
{
    HWND page = Page();
    if (!page)
        return;
    if (HELEMENT num = Element("num")) {
        std::u16string text;
        AnsiToWide(std::to_string(rows_.size()).c_str(), text);
        dom::element(num).set_text(reinterpret_cast<const wchar_t*>(text.c_str()), text.size());
    }
    // The table, the tabs and the count are laid out and drawn once.
    UpdateRootElement(page);
}

// classes_ has to mirror what the page holds. A class set some other way would leave the cache
// stale, and a later call with the cached name would be skipped.
void CHtmlPackage::SetClass(const char* id, const char* name)
{
    // Each change repaints; the table's redraw lays the page out once at its end.
    HELEMENT element = Element(id);
    std::string& current = classes_[id];
    if (!element || current == name)
        return;
    current = name;
    std::u16string wide;
    AnsiToWide(name, wide);
    dom::element(element).set_attribute("class", reinterpret_cast<const wchar_t*>(wide.c_str()));
}

HELEMENT CHtmlPackage::Element(const char* id) const
{
    const auto it = elements_.find(id);
    return it != elements_.end() ? it->second : nullptr;
}

// The pointer leads into rows_ and holds only until the next LoadItems. Null when no loaded row
// has that key.
const PackageItemInfo* CHtmlPackage::FindRow(int key) const
{
    for (const PackageItemInfo& row : rows_) {
        if (row.entry.entryId == key)
            return &row;
    }
    return nullptr;
}

void CHtmlPackage::Refuse(const char* text)
{
    shell_.ShowMessage(m_hWnd, text, "提示", 0);
}

// Checks the pet's level, then acts by the category shown. usePending_ is set only where a request
// is sent, so a refusal leaves no reply to wait for.
void CHtmlPackage::UseItem(int key)
{
    const PackageItemInfo* row = FindRow(key);
    PackageHost* host = packages_;
    if (!row || !host || !host->HasOwnPet())
        return;
    if (host->OwnPetLevel() < RequiredLevel(row->item)) {
        Refuse(kLevelTooLow);
        return;
    }
    // Both values are copied out of the row now, so nothing after the requests and messages below
    // depends on a pointer into rows_.
    const int itemId = row->item.id;
    const bool usable = UsableNumber(row->item) > 0;
    usedKey_ = key;
    GameServerHost& client = shell_.GameClient();
    switch (category_) {
    case kDailyGoods:
        if (usable) {
            client.UseItem(key);
            usePending_ = true;
        }
        break;
    case kWardrobe:
        client.TakeAvatar({key});
        usePending_ = true;
        break;
    case kScripts:
        if (!host->BuddyVisiting()) {
            Refuse(kRefusals[kScripts]);
        } else if (usable) {
            client.UseItem(key);
            usePending_ = true;
        }
        break;
    default:
        if (category_ >= 0 && category_ < kCategories && kRefusals[category_])
            Refuse(kRefusals[category_]);
        break;
    }
    if (itemId == kColourItem)
        host->PostDialogCommand("chgcolor");
}

// Clothes are also taken off from the preview with the same kind of request, so a reply that
// arrives while nothing is pending here is passed on with false.
bool CHtmlPackage::OnProtocol(int replyId, int result)
{
    if ((replyId != kRepUseItem && replyId != kRepTakeAvatar) || !usePending_)
        return false;
    OnUseReply(replyId, result);
    return true;
}

// Tells the pet the outcome, then updates the package and the windows. Used goods are consumed
// locally on success; for clothes the rows are only reloaded.
void CHtmlPackage::OnUseReply(int replyId, int result)
{
    PackageHost* host = packages_;
    if (host && host->HasOwnPet()) {
        PackageItem entry;
        ItemInfo item;
        // Looked up before ConsumeEntry changes the package. Both lookups must succeed, or the
        // board gets 0 for the item and its type.
        const bool known = host->PackageEntry(usedKey_, entry) && shell_.ItemRecord(entry.itemId, item);
        shell_.FireEvent("useitem");
        shell_.SetBoardInt("item_id", known ? entry.itemId : 0);
        shell_.SetBoardInt("itemtype", known ? item.type : 0);
        shell_.SetBoardInt("result", result);
    }
    // Cleared before the early return below, so a failed use also ends the wait.
    usePending_ = false;
    const bool shown = m_hWnd && ::IsWindow(m_hWnd);
    if (replyId == kRepUseItem) {
        if (result != 0)
            return;
        if (host && host->HasOwnPet())
            host->ConsumeEntry(usedKey_);
        if (shown) {
            LoadItems();
            RenderRows();
            ShowCount();
        }
        PostToOtherWindows(kHtmlRefreshMessage, 0, 0);
        return;
    }
    if (result == 0) {
        if (shown) {
            LoadItems();
            RenderRows();
            ShowCount();
        }
        // Value 1 marks a change of clothes, while used goods are announced with 0; OnDataChanged
        // in this class reloads on 0 only.
        PostToOtherWindows(kHtmlRefreshMessage, 1, 0);
        Refuse("使用道具成功！");
    } else if (result == kResultLevelTooLow) {
        Refuse(kLevelTooLow);
    }
}

LRESULT CHtmlPackage::OnDataChanged(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    if (wParam == 0 && m_hWnd && ::IsWindow(m_hWnd)) {
        LoadItems();
        RenderRows();
        ShowCount();
    }
    return 0;
}

// The preview stays out of the way while the window is dragged and comes back beside it.
void CHtmlPackage::OnSkinDragStart()
{
    if (mirror_)
        mirror_->HideIfOpen();
}

void CHtmlPackage::OnSkinDragEnd()
{
    // IsOpen tests that the preview's window exists, not that it is visible, so it still holds
    // after OnSkinDragStart has hidden it.
    if (category_ == kWardrobe && mirror_ && mirror_->IsOpen())
        mirror_->ShowBeside(m_hWnd, false);
}

// FALSE leaves the event unconsumed, so the popup still opens after its content has been filled
// in.
BOOL CHtmlPackage::OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT)
{
    // The element asking is the item's picture; its popup the page's tip.
    if (cmd == kPopupRequestSinking && source && target)
        FillPopup(source, target);
    return FALSE;
}

// The row is null when the id is not "popup" with a number or when no loaded row has that key;
// FillItemTip is called in either case.
void CHtmlPackage::FillPopup(HELEMENT element, HELEMENT popupElement)
{
    int key = 0;
    const PackageItemInfo* row = KeyAfter(ElementIdOf(element), "popup", key) ? FindRow(key) : nullptr;
    FillItemTip(popupElement, row, category_, 7, true);
}

void CHtmlPackage::OnFinalMessage(HWND window)
{
    // The handles belong to the page that is going away, while this object lives on; Element
    // returns null until the next page is indexed.
    elements_.clear();
    if (mirror_ && mirror_->m_hWnd && ::IsWindow(mirror_->m_hWnd))
        mirror_->DestroyWindow();
    Base::OnFinalMessage(window);
}
