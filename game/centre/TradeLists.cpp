/*
 * Runs the windows in which the player moves package items, one piece per click, into a chosen
 * list and back; a TradeMode supplies the ids, texts and events that differ between them. Load
 * fills the package list for one category from the PackageHost, Choose and PutBack move pieces,
 * and the two Render methods rebuild the tables from row templates that EditPage must have cut out
 * of the page text before. Each cell's element id ends in the entry's key, and clicks and tooltips
 * find their row again through TradeKeyAfter.
 */
#include "game/centre/TradeLists.h"

#include <cstdlib>
#include <cstring>

#include "foundation/core/Log.h"
#include "game/kit/CenterOnOwner.h"
#include "game/kit/GameShell.h"
#include "game/kit/GameWindowSupport.h"
#include "game/kit/RowTemplate.h"
#include "game/kit/TableText.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/PageHelpers.h"
#include "ui/SkinPart.h"
#include "ui/WindowClassTable.h"

namespace dom = htmlayout::dom;

namespace {

// The index of "yigui" in kCategoryTabs; the two must be changed together.
constexpr int kWardrobe = 1;
constexpr UINT kPopupRequest = 7;
// kPopupRequest with HTMLayout's sinking flag: 0x8000 + 7.
constexpr UINT kPopupRequestSinking = 0x8007;
// The position is the category number handed to the host, so the order matters and not just the
// names.
constexpr const char* kCategoryTabs[kTradeCategories] = {"riyongpin", "yigui",  "pk",  "juben",
                                                         "peifang",   "wuchan", "zawu"};

int RequiredLevel(const ItemInfo& item)
{
    return item.values11to16[5];
}

// Returns the first match. The pointer leads into the vector and ends with the next insertion or
// erasure, which is why Choose and PutBack copy the row first.
PackageItemInfo* FindRow(std::vector<PackageItemInfo>& rows, int key)
{
    for (PackageItemInfo& row : rows) {
        if (row.entry.entryId == key)
            return &row;
    }
    return nullptr;
}

const PackageItemInfo* FindRow(const std::vector<PackageItemInfo>& rows, int key)
{
    for (const PackageItemInfo& row : rows) {
        if (row.entry.entryId == key)
            return &row;
    }
    return nullptr;
}

// One piece off the row of that key; the row goes at 0.
void TakeOnePiece(std::vector<PackageItemInfo>& rows, int key)
{
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (it->entry.entryId == key) {
            if (--it->entry.count <= 0)
                rows.erase(it);
            return;
        }
    }
}

// One piece onto the row of that key, or a copy of `like` with count 1.
void AddOnePiece(std::vector<PackageItemInfo>& rows, const PackageItemInfo& like)
{
    if (PackageItemInfo* row = FindRow(rows, like.entry.entryId)) {
        ++row->entry.count;
        return;
    }
    PackageItemInfo copy = like;
    copy.entry.count = 1;
    rows.push_back(std::move(copy));
}

// The order is that of the placeholders, from "%1%" for the element id to "%5%" for the sale
// value. The name is cut before it is made into page text, so the cut works on the table's own
// characters.
std::vector<std::string> RowValues(const PackageItemInfo& row, const char* prefix)
{
    return {
        prefix + std::to_string(row.entry.entryId),
        TablePageText(row.item.icon),
        TablePageText(CutTableName(row.item.name, 5)),
        std::to_string(row.entry.count),
        std::to_string(RowSaleValue(row)),
    };
}

// The popup with `count` empty paragraphs, every child's text emptied first.
dom::element EmptyTip(HELEMENT popupElement, int count)
{
    dom::element popup(popupElement);
    if (!popup.is_valid())
        return popup;
    for (unsigned i = 0; i < popup.children_count(); ++i)
        popup.child(i).set_text(L"", 0);
    // With 0 the popup keeps its own children, now without text; otherwise it gets fresh
    // paragraphs for the callers to fill by index.
    if (count == 0)
        return popup;
    std::string paragraphs;
    for (int i = 0; i < count; ++i)
        paragraphs += "<p></p>";
    SetElementHtmlAnsi(popupElement, paragraphs.c_str());
    return popup;
}

}  // namespace

// Gives -1 for any other id, which OnHtmlCommand takes as "not a tab" before it tries the item
// prefixes.
int TradeCategoryOfTab(const std::string& id)
{
    for (int category = 0; category < kTradeCategories; ++category) {
        if (id == kCategoryTabs[category])
            return category;
    }
    return -1;
}

// Writes the class of each tab, so the one that was on goes off without being remembered.
void MarkTradeTabs(HWND page, int category)
{
    for (int i = 0; i < kTradeCategories; ++i)
        SetAttributeById(page, kCategoryTabs[i], "class", i == category ? "tab on" : "tab");
}

// Takes one digit only: "%2%" becomes the second value, while "%10%" or a number without a value
// is copied as text. Inserted values are not scanned again, so a percent sign in an item's name
// stays as it is.
std::string FillNumbered(const std::string& rowTemplate, const std::vector<std::string>& values)
{
    std::string out;
    out.reserve(rowTemplate.size() + 64);
    for (size_t i = 0; i < rowTemplate.size(); ++i) {
        if (rowTemplate[i] == '%' && i + 2 < rowTemplate.size() && rowTemplate[i + 1] >= '1' &&
            rowTemplate[i + 1] <= '9' && rowTemplate[i + 2] == '%') {
            const size_t index = static_cast<size_t>(rowTemplate[i + 1] - '1');
            if (index < values.size()) {
                out += values[index];
                i += 2;
                continue;
            }
        }
        out += rowTemplate[i];
    }
    return out;
}

int ItemSaleValue(const ItemInfo& item)
{
    return item.values11to16[2];
}

// Widened before multiplying: 100,000 pieces at 50,000 make 5,000,000,000, beyond 32 bits.
int64_t RowSaleValue(const PackageItemInfo& row)
{
    return int64_t(ItemSaleValue(row.item)) * row.entry.count;
}

// "packageitem12" gives 12 and "packageitem-3" gives -3. The bare prefix, "packageitem12a" and a
// lone minus sign fail, and key is then left unchanged.
bool TradeKeyAfter(const std::string& id, const char* prefix, int& key)
{
    const size_t n = std::strlen(prefix);
    if (id.size() <= n || id.compare(0, n, prefix) != 0)
        return false;
    const char* digits = id.c_str() + n;
    // strtol alone would also accept leading spaces and a plus sign.
    if (*digits != '-' && (*digits < '0' || *digits > '9'))
        return false;
    char* end = nullptr;
    const long value = std::strtol(digits, &end, 10);
    if (*end != '\0')
        return false;
    key = static_cast<int>(value);
    return true;
}

// Asks the host and not package_, because a row whose last piece was chosen is gone from package_
// though its entry may still exist.
bool TradeLists::ListedInCategory(int key, int category) const
{
    PackageHost* host = packages_;
    if (!host || !host->HasOwnPet())
        return false;
    for (const PackageItem& entry : host->PackageEntries(category, -1)) {
        if (entry.entryId == key)
            return true;
    }
    return false;
}

// Replaces the package list alone; the chosen list may hold pieces from several categories and
// survives. Without a host or an own pet the list ends up empty.
void TradeLists::Load(GameShell& shell, int category)
{
    package_.clear();
    PackageHost* host = packages_;
    if (!host || !host->HasOwnPet())
        return;
    for (const PackageItem& entry : host->PackageEntries(category, -1)) {
        PackageItemInfo row;
        row.entry = entry;
        if (!shell.ItemRecord(entry.itemId, row.item)) {
            Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault,
                "trade: entry %d holds item %d, which the item table does not know; left out\n", entry.entryId,
                entry.itemId);
            continue;
        }
        package_.push_back(std::move(row));
    }
}

// Fails without a change when the key is unknown or the item is being worn. The last piece takes
// its row out of the package list.
bool TradeLists::Choose(int key)
{
    PackageItemInfo* row = FindRow(package_, key);
    if (!row || row->entry.equipped == 1)
        return false;
    const PackageItemInfo moved = *row;
    TakeOnePiece(package_, key);
    AddOnePiece(chosen_, moved);
    return true;
}

bool TradeLists::PutBack(int key, bool stillListed)
{
    const PackageItemInfo* row = FindRow(chosen_, key);
    if (!row)
        return false;
    const PackageItemInfo moved = *row;
    TakeOnePiece(chosen_, key);
    // The piece returns to the table only if it belongs to the category on show. One chosen under
    // category 0 and put back while category 2 is open leaves the chosen list without appearing
    // under category 2; the host's list brings it up when category 0 is loaded again.
    if (FindRow(package_, key) || stillListed)
        AddOnePiece(package_, moved);
    return true;
}

const PackageItemInfo* TradeLists::FindPackageRow(int key) const
{
    return FindRow(package_, key);
}

const PackageItemInfo* TradeLists::FindChosenRow(int key) const
{
    return FindRow(chosen_, key);
}

// Worn items stay in package_ but get no cell, so cells are counted apart from rows to keep the
// table rows full.
std::string TradeLists::PackageTable(const std::string& cellTemplate, const char* prefix) const
{
    std::string html;
    int cells = 0;
    for (const PackageItemInfo& row : package_) {
        if (row.entry.equipped == 1)
            continue;
        if (cells == 0)
            html += "<tr>";
        html += FillNumbered(cellTemplate, RowValues(row, prefix));
        if (++cells == kCellsPerRow) {
            html += "</tr>";
            cells = 0;
        }
    }
    if (cells != 0)
        html += "</tr>";
    return html;
}

std::string TradeLists::ChosenTable(const std::string& rowTemplate, const char* prefix) const
{
    std::string html;
    for (const PackageItemInfo& row : chosen_)
        html += FillNumbered(rowTemplate, RowValues(row, prefix));
    return html;
}

int64_t TradeLists::ChosenSaleValue() const
{
    int64_t total = 0;
    for (const PackageItemInfo& row : chosen_)
        total += RowSaleValue(row);
    return total;
}

// Without a row the popup is still emptied, so the text of the item shown before does not linger.
void FillItemTip(HELEMENT popupElement, const PackageItemInfo* row, int category, int paragraphs, bool secondFurther)
{
    dom::element popup = EmptyTip(popupElement, paragraphs);
    if (!popup.is_valid() || !row)
        return;
    unsigned next = 0;
    // Fills the next free paragraph, so a line left out moves the later ones up; lines beyond the
    // last paragraph are dropped.
    auto paragraph = [&](const std::string& markup) {
        if (next < popup.children_count())
            SetElementHtmlAnsi(popup.child(next++), markup.c_str());
    };
    paragraph(TablePageText(row->item.name) + " × " + std::to_string(row->entry.count));
    paragraph("需要等级：" + std::to_string(RequiredLevel(row->item)));
    std::string species = "适用宠物：";
    for (int kind : row->item.list17)
        species += ItemSpeciesWord(kind);
    paragraph(species);
    if (category == kWardrobe)
        paragraph("有效期：" + PageTextOfUtf8(row->entry.text));
    paragraph(TablePageText(row->item.texts21to25[1]));
    paragraph(row->item.texts21to25[2]);
    if (category == kWardrobe && secondFurther)
        paragraph(row->item.texts21to25[3]);
}

// Fills the first two of three paragraphs and leaves the third empty.
void FillChosenTip(HELEMENT popupElement, const PackageItemInfo* row)
{
    dom::element popup = EmptyTip(popupElement, 3);
    if (!popup.is_valid() || !row || popup.children_count() < 3)
        return;
    SetElementHtmlAnsi(popup.child(0), TablePageText(row->item.name).c_str());
    SetElementHtmlAnsi(popup.child(1), TablePageText(row->item.texts21to25[1]).c_str());
}

// The base needs the page at construction, so mode.windowClass has to name an entry of the window
// class table.
TradeWindow::TradeWindow(GameShell& shell, const TradeMode& mode, PackageHost* packages)
    : Base(FindWindowClass(mode.windowClass)->page), shell_(shell), mode_(mode), lists_(packages)
{
}

HWND TradeWindow::CreateAsChild(HWND parent)
{
    return Create(parent, 0);
}

bool TradeWindow::OwnPet() const
{
    PackageHost* packages = lists_.Packages();
    return packages && packages->HasOwnPet();
}

void TradeWindow::EditPage(std::string& text)
{
    packageTemplate_ = CutRowTemplate(text, "<packageitem>", "</packageitem>");
    // The prefix serves twice: as the tag around the row template here, and as the start of the
    // element ids in the chosen table.
    const std::string tag = mode_.chosenPrefix;
    chosenTemplate_ = CutRowTemplate(text, "<" + tag + ">", "</" + tag + ">");
}

// The package list is loaded before the tables are drawn. The chosen list is drawn as it stands,
// including pieces chosen before this page was made.
void TradeWindow::OnPageMade()
{
    CenterOnOwner(m_hWnd);
    lists_.Load(shell_, category_);
    FillPage();
    RenderPackage();
    RenderChosen();
}

// The tests run from exact ids to prefixes, and the first match takes the click; an element with
// any other id is ignored.
LRESULT TradeWindow::OnHtmlCommand(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const auto* notify = reinterpret_cast<const PageElementNotify*>(lParam);
    if (!notify || notify->code != kElementClick)
        return 0;
    const std::string id = NotifiedElementId(lParam);
    int key = 0;
    if (id == mode_.command)
        Send();
    else if (const int category = TradeCategoryOfTab(id); category >= 0)
        ShowCategory(category);
    else if (TradeKeyAfter(id, "packageitem", key))
        ChooseOne(key);
    else if (TradeKeyAfter(id, mode_.chosenPrefix, key))
        PutBackOne(key);
    return 0;
}

LRESULT TradeWindow::OnDataChanged(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    // Items used or worn elsewhere: the package list follows, the chosen list stays.
    if ((wParam == 0 || wParam == 1) && Shown()) {
        lists_.Load(shell_, category_);
        RenderPackage();
    }
    return 0;
}

// A click on the open tab does nothing, so it neither reloads nor fires the event again.
void TradeWindow::ShowCategory(int category)
{
    if (category == category_ || category < 0 || category >= kTradeCategories)
        return;
    // Set before the calls below, since the board value, the load and the marked tab are taken
    // from it.
    category_ = category;
    if (OwnPet()) {
        shell_.FireEvent(mode_.categoryEvent);
        shell_.SetBoardInt(mode_.categoryBoard, category_);
    }
    lists_.Load(shell_, category_);
    RenderPackage();
    RenderChosen();
}

void TradeWindow::RenderPackage()
{
    HWND page = Page();
    if (!page)
        return;
    if (HELEMENT table = PageElementById(page, "packagetable"))
        SetElementHtmlAnsi(table, lists_.PackageTable(packageTemplate_, "packageitem").c_str());
    MarkTradeTabs(page, category_);
    UpdateRootElement(page);
}

void TradeWindow::RenderChosen()
{
    HWND page = Page();
    if (!page)
        return;
    if (HELEMENT table = PageElementById(page, mode_.chosenTable))
        SetElementHtmlAnsi(table, lists_.ChosenTable(chosenTemplate_, mode_.chosenPrefix).c_str());
    // Modes without a totalId show no sum. Where there is one, it covers the whole chosen list,
    // whatever category is open.
    if (mode_.totalId)
        SetTextById(page, mode_.totalId, std::to_string(lists_.ChosenSaleValue()).c_str());
    UpdateRootElement(page);
}

// Clears the list even while the window is not shown; the next page then draws it empty.
void TradeWindow::ClearChosen()
{
    lists_.ClearChosen();
    if (Shown())
        RenderChosen();
}

void TradeWindow::Tell(const char* text)
{
    shell_.ShowMessage(m_hWnd, text, "提示", 0);
}

void TradeWindow::ChooseOne(int key)
{
    // The pieces sent stay as they were sent until the answer.
    if (Busy())
        return;
    const PackageItemInfo* row = lists_.FindPackageRow(key);
    if (!row)
        return;
    // Column 8 of the item table: whether the item may change hands.
    if (mode_.untradableText && !row->item.flag9) {
        Tell(mode_.untradableText);
        return;
    }
    if (!lists_.Choose(key))
        return;
    if (mode_.rebuildsOwnItems)
        shell_.RebuildOwnItems();
    RenderPackage();
    RenderChosen();
}

// The key must be in the chosen list before anything is rebuilt, so a stale click has no effect.
void TradeWindow::PutBackOne(int key)
{
    if (Busy() || !lists_.FindChosenRow(key))
        return;
    if (mode_.rebuildsOwnItems && OwnPet())
        shell_.RebuildOwnItems();
    // The host is asked after the rebuild above, and the answer decides whether a vanished package
    // row may come back.
    lists_.PutBack(key, lists_.ListedInCategory(key, category_));
    RenderPackage();
    RenderChosen();
}

BOOL TradeWindow::OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT)
{
    // The sinking request counts in each mode, the plain one only with plainPopups. The element
    // named by ownPopupId keeps its popup's own content.
    const bool request = cmd == kPopupRequestSinking || (mode_.plainPopups && cmd == kPopupRequest);
    if (request && source && target && !(mode_.ownPopupId && ElementIdOf(source) == mode_.ownPopupId))
        FillTooltip(source, target);
    // FALSE leaves the event unhandled, so the page still opens the popup that was just filled.
    return FALSE;
}

void TradeWindow::FillTooltip(HELEMENT element, HELEMENT popup)
{
    const std::string id = ElementIdOf(element);
    int key = 0;
    if (TradeKeyAfter(id, "packageitem", key)) {
        // Outside the wardrobe five of the six paragraphs get text.
        const int paragraphs = category_ == kWardrobe ? mode_.wardrobeTipParagraphs : 6;
        FillItemTip(popup, lists_.FindPackageRow(key), category_, paragraphs, mode_.secondFurther);
    } else if (TradeKeyAfter(id, mode_.chosenPrefix, key)) {
        FillChosenTip(popup, lists_.FindChosenRow(key));
    } else {
        // No row and no paragraphs: this just empties the popup of an element that stands for no
        // item.
        FillItemTip(popup, nullptr, category_, 0, mode_.secondFurther);
    }
}
