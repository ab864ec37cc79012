/*
 * Runs one crafting round between page, package and server. OnCreate cuts the row templates out of
 * the page and lists the pet's recipes; a click stores chosen_ and asks for that recipe's
 * materials, and OnProtocol hands the answer to ShowRecipe. The craft command sends chosen_ to the
 * server, and OnExchangeReply reports the outcome and closes the window. The object outlives its
 * windows, so OnCreate has to clear the lists left from an earlier opening.
 */
#include "game/centre/CHtmlCombine.h"

#include <cstdlib>
#include <cstring>

#include "foundation/core/Log.h"
#include "foundation/core/TextConv.h"
#include "game/kit/CenterOnOwner.h"
#include "game/kit/GameWindowSupport.h"
#include "game/kit/PackageHost.h"
#include "game/kit/RowTemplate.h"
#include "game/kit/TableText.h"
#include "net/ProtocolIds.h"
#include "outside/htmlayout/DomElement.h"
#include "petrec/ItemRecords.h"
#include "ui/PageHelpers.h"
#include "ui/WindowClassTable.h"

namespace dom = htmlayout::dom;

namespace {

constexpr UINT kRowClickSinking = 0x8082;

// The element's outer markup as page text; empty without the element.
std::string OuterHtml(HELEMENT element)
{
    if (!element)
        return std::string();
    std::string ansi;
    Utf8ToAnsi(dom::element(element).get_html(true).c_str(), ansi);
    return ansi;
}

// An item without an icon yields no img tag at all instead of one with an empty source.
std::string Picture(const char* format, const ItemInfo& item)
{
    if (item.icon.empty())
        return std::string();
    return ReplaceAllOf(format, "$src;", TablePageText(item.icon), nullptr);
}

}  // namespace

const char* const kCombinePickFirst = "请先点选左边的一个配方，再按“合成”。";

// For example, gold 1, silver 0 and copper 50 put "1金币50铜币" inside the bold tags; with three zeros
// the tags stay empty.
std::string CombineCostText(int32_t gold, int32_t silver, int32_t copper)
{
    std::string text = "合成这件道具需要花费您<b>";
    if (gold != 0)
        text += std::to_string(gold) + "金币";
    if (silver != 0)
        text += std::to_string(silver) + "银币";
    if (copper != 0)
        text += std::to_string(copper) + "铜币";
    return text + "</b>";
}

// Names go in unchanged, so the caller must already have turned them into page text. A success
// with one item A and count 2 reads "合成成功,合成了A x 2".
std::string CombineResultText(bool success, const std::vector<std::pair<std::string, int32_t>>& items)
{
    std::string text = success ? "合成成功" : "合成失败了……不过似乎有些别的东西出现在你的储物柜里。";
    for (const auto& item : items)
        text += (success ? ",合成了" : ",废品") + item.first + " x " + std::to_string(item.second);
    return text;
}

CHtmlCombine::CHtmlCombine(GameShell& shell, PackageHost* packages)
    : Base(FindWindowClass("CHtmlCombine")->page), shell_(shell), packages_(packages)
{
}

HWND CHtmlCombine::CreateAsChild(HWND parent)
{
    return Create(parent, 0);
}

LRESULT CHtmlCombine::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    const LRESULT result = Base::OnCreate(nullptr);
    recipes_.clear();
    PackageHost* host = packages_;
    // Without a host or an own pet the list stays empty, and OnCombineCommand then refuses any
    // choice.
    if (host && host->HasOwnPet())
        recipes_ = host->PackageEntries(kRecipeCategory, -1);

    HWND page = Page();
    HELEMENT scroll = page ? PageElementById(page, "CombineScroll") : nullptr;
    HELEMENT body = page ? PageElementById(page, "CombineBody") : nullptr;
    recipeRow_ = OuterHtml(body);
    if (scroll && body) {
        std::string html =
            "<ul class=\"cuslist\"><table width=\"155\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" "
            "name=\"reportview\" ><tr>";
        for (const PackageItem& recipe : recipes_) {
            ItemInfo item;
            // The result is not checked: a recipe the item table does not know still gets a row
            // with its id and count.
            shell_.ItemRecord(recipe.itemId, item);
            html += FillFormatRow(recipeRow_, {std::to_string(recipe.itemId),
                                               Picture("<img width=\"50\" height=\"50\" src=\"$src;\">", item),
                                               TablePageText(item.name), std::to_string(recipe.count)});
        }
        html += "</table></ul>";
        SetElementHtmlAnsi(scroll, html.c_str());
    }
    HELEMENT material = page ? PageElementById(page, "MeterialBody") : nullptr;
    HELEMENT cost = page ? PageElementById(page, "CombineCost") : nullptr;
    // ShowRecipe builds its rows from materialRow_, so the template is taken before the first call
    // to it, which empties the panel.
    if (material && cost) {
        materialRow_ = OuterHtml(material);
        dom::element(cost).set_text(L"", 0);
    }
    materials_.clear();
    produced_.clear();
    used_.clear();
    ShowRecipe(0);
    CenterOnOwner(m_hWnd);
    return result;
}

BOOL CHtmlCombine::OnBehaviorEvent(HELEMENT source, HELEMENT, UINT cmd, UINT)
{
    if (cmd == kRowClickSinking && source)
        OnRecipeClick(source);
    return FALSE;
}

void CHtmlCombine::OnRecipeClick(HELEMENT rowElement)
{
    dom::element row(rowElement);
    if (!row.is_valid())
        return;
    // The event source may be the CombineBody element itself or an element around it; a click that
    // leads to neither is ignored.
    dom::element body = ElementIdOf(row) == "CombineBody" ? row : row.find_first("[id='CombineBody']");
    if (!body.is_valid())
        return;
    std::string name;
    if (const wchar_t* value = body.get_attribute("name"))
        WideToAnsi(reinterpret_cast<const char16_t*>(value), name);
    // The row's "name" attribute carries the recipe's item id in decimal. A missing or non-numeric
    // one gives 0, which ShowRecipe and OnCombineCommand both treat as no recipe.
    chosen_ = static_cast<int32_t>(std::strtol(name.c_str(), nullptr, 10));
    materials_.clear();
    produced_.clear();
    used_.clear();
    shell_.GameClient().CombineItems(chosen_);
}

// Entries with counts 5 and 3 give 8 for a stackable item but 2 for any other, where one entry is
// one piece.
int CHtmlCombine::CountOwned(int32_t itemId)
{
    PackageHost* host = packages_;
    if (!host || !host->HasOwnPet())
        return 0;
    ItemInfo item;
    // An item the table does not know counts its pieces, as a stackable one.
    const bool stackable = !shell_.ItemRecord(itemId, item) || item.stackable;
    int64_t total = 0;
    for (const PackageItem& entry : host->PackageEntries(-1, -1)) {
        if (entry.itemId == itemId)
            total += stackable ? entry.count : 1;
    }
    // The sum is kept in 64 bits and clamped here, so large counts cannot wrap when narrowed to
    // int.
    return total > INT32_MAX ? INT32_MAX : (total < INT32_MIN ? INT32_MIN : static_cast<int>(total));
}

void CHtmlCombine::ShowRecipe(int32_t recipe)
{
    HWND page = Page();
    HELEMENT panel = page ? PageElementById(page, "combineMeterial") : nullptr;
    HELEMENT cost = page ? PageElementById(page, "CombineCost") : nullptr;
    if (!panel || !cost)
        return;
    SetElementHtmlAnsi(panel, "");
    // The cost sentence is not touched on this path; OnCreate blanks it itself.
    if (recipe == 0) {
        UpdateRootElement(page);
        return;
    }
    std::string html =
        "<ul class=\"cuslist1\"> <table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" >";
    for (const auto& [itemId, needed] : materials_) {
        // The server's list can hold the recipe item too, which is no ingredient to show. With
        // recipe 900 and materials 900 x 1 and 12 x 3, only item 12 gets a row, reading "2/3" when
        // the pet owns two.
        if (itemId == recipe)
            continue;
        ItemInfo item;
        shell_.ItemRecord(itemId, item);
        html += FillFormatRow(
            materialRow_, {Picture("<img src=\"$src;\" width=\"50\" height=\"50\">", item), TablePageText(item.name),
                           std::to_string(CountOwned(itemId)) + "/" + std::to_string(needed)});
    }
    html += "</table> </ul>";
    SetElementHtmlAnsi(panel, html.c_str());
    SetElementHtmlAnsi(cost, CombineCostText(gold_, silver_, copper_).c_str());
    UpdateRootElement(page);
}

LRESULT CHtmlCombine::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const auto* notify = reinterpret_cast<const PageElementNotify*>(lParam);
    // The message also carries other notifications; only a click, marked as such in both wParam
    // and the record, is acted on.
    if (!notify || wParam != kElementClick || notify->code != kElementClick)
        return 0;
    const std::string id = NotifiedElementId(lParam);
    if (lstrcmpiA(id.c_str(), "CombineCommand") == 0)
        OnCombineCommand();
    else if (lstrcmpiA(id.c_str(), "Exit") == 0)
        PostMessage(WM_CLOSE);
    return 0;
}

void CHtmlCombine::OnCombineCommand()
{
    // Without a recipe of this list the server can only answer with its "unexpected" code, and a
    // choice kept from an earlier opening may have been used up since.
    bool listed = false;
    for (const PackageItem& recipe : recipes_)
        listed = listed || (chosen_ != 0 && recipe.itemId == chosen_);
    if (!listed) {
        shell_.ShowMessage(Page() ? Page() : m_hWnd, kCombinePickFirst, "提示", 0);
        return;
    }
    // Nothing changes on the page yet; the outcome arrives in OnProtocol as kRepExchange.
    shell_.GameClient().Exchange(chosen_);
}

bool CHtmlCombine::OnProtocol(int replyId, int result)
{
    // Replies can arrive while the object has no window; they are left unclaimed.
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return false;
    if (replyId == kRepCombineItems) {
        if (result != 0)
            return false;
        // Materials and costs must be stored first, because ShowRecipe reads them from the
        // members.
        shell_.GameClient().GetCombineResult(materials_, gold_, silver_, copper_);
        ShowRecipe(chosen_);
        return true;
    }
    if (replyId == kRepExchange) {
        OnExchangeReply(result);
        return true;
    }
    return false;
}

void CHtmlCombine::OnExchangeReply(int result)
{
    // A non-zero result means there is no outcome to read, so the code is shown and the window
    // closes. With result 0 the attempt itself may still have failed, which outcome_ tells.
    if (result != 0) {
        shell_.ShowResultCode(Page() ? Page() : m_hWnd, result);
        PostMessage(WM_CLOSE);
        return;
    }
    shell_.GameClient().GetExchangeResult(produced_, used_, outcome_);
    std::vector<std::pair<std::string, int32_t>> lines;
    for (const PackageItem& entry : produced_) {
        ItemInfo item;
        // Items without a table record have no name to show and are left out of the box.
        if (shell_.ItemRecord(entry.itemId, item))
            lines.emplace_back(TablePageText(item.name), entry.count);
    }
    PostToOtherWindows(kHtmlRefreshMessage, 0, 0);
    shell_.ShowMessage(Page() ? Page() : m_hWnd, CombineResultText(outcome_ == 1, lines).c_str(), "提示", 0);
    PostMessage(WM_CLOSE);
}
