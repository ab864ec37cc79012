/*
 * Reads a card table into an album keyed by category and draws one category at a time into the
 * page's slots. The constructor loads the table, and OnCreate tries again if the album is still
 * empty, then draws the current tab and asks the server for the collected ids. The reply marks
 * cards as owned and draws the tab again. ShowTab writes a card's id into its slot's id attribute,
 * and FillCardTip reads it back to find the card, so the two must agree on that format.
 * currentTab_ is shared by clicks, drawing and tips.
 */
#include "game/centre/CHtmlCollection.h"

#include <cstring>

#include "foundation/core/Log.h"
#include "foundation/core/TextConv.h"
#include "foundation/data/CParserCSV.h"
#include "foundation/data/CTextRes.h"
#include "game/kit/CenterOnOwner.h"
#include "game/kit/GameWindowSupport.h"
#include "net/ProtocolIds.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/PageHelpers.h"
#include "ui/WindowClassTable.h"

namespace dom = htmlayout::dom;

namespace {

// The value of htmlayout's POPUP_REQUEST | SINKING: the request on its way down, before the popup
// is shown.
constexpr UINT kPopupRequestSinking = 0x8007;

// Ties a tab button's element id to its category. Clicks and the highlighting of the buttons both
// go through this table, so a new tab needs one entry here.
struct Tab {
    const char* id;
    int32_t category;
};
constexpr Tab kTabs[] = {
    {"flower", CHtmlCollection::kFlower},
    {"guo", CHtmlCollection::kGuo},
    {"kuang", CHtmlCollection::kKuang},
    {"fish", CHtmlCollection::kFish},
};

// A whole decimal number and nothing else (an optional minus, at most nine digits).
bool WholeNumber(const std::string& text, int32_t& value)
{
    // The index of the first digit: 1 after a minus, otherwise 0. An empty text or a lone "-" has
    // no digits and fails the size test below.
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == digits || text.size() - digits > 9 ||
        text.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    // Nine digits give at most 999999999, which fits in 32 bits, so the conversion cannot
    // overflow. On failure the caller's value is left as it was.
    value = static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
    return true;
}

void SetWideText(dom::element element, const std::string& ansi)
{
    std::u16string wide;
    AnsiToWide(ansi.c_str(), wide);
    // On Windows wchar_t is 16 bits wide like char16_t, which is what the cast relies on.
    element.set_text(reinterpret_cast<const wchar_t*>(wide.c_str()), wide.size());
}

}  // namespace

bool ParseCollectionTable(const std::string& text, CollectionAlbum& album)
{
    if (text.empty())
        return false;
    CParserCSV parser;
    CParserCSV::Table rows;
    if (!parser.SetText(text.data(), static_cast<int>(text.size())))
        return false;
    // A failed parse does not stop the loop: the rows read up to then are still added, and false
    // only tells the caller that the table was not whole.
    const bool whole = parser.Parse(rows);
    // Starts at 1 to pass over the header. The log counts rows from 1 with the header included, so
    // index 1 is reported as row 2.
    for (size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string>& row = rows[i];
        if (row.size() != 5)
            continue;
        CollectionCard card;
        if (!WholeNumber(row[0], card.id) || !WholeNumber(row[2], card.category)) {
            Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault,
                "collection.txt: row %u has no whole id or category; skipped\n", static_cast<unsigned>(i + 1));
            continue;
        }
        card.name = row[1];
        card.image = row[3];
        card.text = row[4];
        // Appends, and makes the category on first use. Parsing the same text twice into one album
        // would double its cards, so OnCreate loads only into an empty one.
        album[card.category].push_back(std::move(card));
    }
    return whole;
}

CHtmlCollection::CHtmlCollection(GameShell& shell) : Base(FindWindowClass("CHtmlCollection")->page), shell_(shell)
{
    LoadTable();
}

HWND CHtmlCollection::CreateAsChild(HWND parent)
{
    return Create(parent, 0);
}

void CHtmlCollection::LoadTable()
{
    // The tables of config.zip are protected: read through the text resource, which knows how.
    std::string text;
    // A failure to open or read arrives as a thrown C string. It is turned into an empty text, so
    // it ends in the same warning as an empty table.
    try {
        CTextRes table("config.zip", "collection.txt");
        text = table.GetText();
        table.Release();
    } catch (const char*) {
        text.clear();
    }
    if (text.empty()) {
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "collection.txt could not be read\n");
        return;
    }
    if (!ParseCollectionTable(text, album_))
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "collection.txt is not whole CSV\n");
}

LRESULT CHtmlCollection::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    // An album made before the data archives were open has nothing yet: it reads the table now.
    if (album_.empty())
        LoadTable();
    const LRESULT result = Base::OnCreate(nullptr);
    CenterOnOwner(m_hWnd);
    // Needs the page made by Base::OnCreate. This first drawing uses the owned marks remembered
    // from earlier replies; the answer to GetIcons draws the tab again.
    ShowTab(currentTab_);
    shell_.GameClient().GetIcons();
    return result;
}

LRESULT CHtmlCollection::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const auto* notify = reinterpret_cast<const PageElementNotify*>(lParam);
    if (!notify || wParam != kElementClick || notify->code != kElementClick)
        return 0;
    const std::string id = NotifiedElementId(lParam);
    for (const Tab& tab : kTabs) {
        if (id == tab.id) {
            // A click on the tab already shown does no work.
            if (tab.category != currentTab_) {
                currentTab_ = tab.category;
                ShowTab(currentTab_);
            }
            return 0;
        }
    }
    return 0;
}

void CHtmlCollection::ShowTab(int32_t category)
{
    const auto list = album_.find(category);
    HWND page = Page();
    // With 19 cards, say, nothing is touched: the slots and the tab buttons go on showing what
    // they had. The missing page also ends here, which lets OnProtocol call this without a window.
    if (list == album_.end() || list->second.size() < kSlots || !page)
        return;
    const std::vector<CollectionCard>& cards = list->second;
    const dom::element root = dom::element::root_element(page);
    const std::vector<dom::element> slots = root.find_all("[name='item']");
    // Slots and cards are paired by position; cards beyond the last slot are not drawn.
    for (size_t i = 0; i < slots.size() && i < cards.size(); ++i) {
        dom::element slot = slots[i];
        const CollectionCard& card = cards[i];
        std::u16string wide;
        AnsiToWide(std::to_string(card.id).c_str(), wide);
        // Written before the picture is looked for, so a slot without one still gets a tip for the
        // right card.
        slot.set_attribute("id", reinterpret_cast<const wchar_t*>(wide.c_str()));
        dom::element picture = slot.find_first("[src]");
        if (!picture.is_valid())
            continue;
        AnsiToWide(card.owned ? card.image.c_str() : kUnknownPicture, wide);
        picture.set_attribute("src", reinterpret_cast<const wchar_t*>(wide.c_str()));
    }
    // The tab buttons show which category the slots hold.
    for (const Tab& tab : kTabs) {
        if (HELEMENT button = PageElementById(page, tab.id))
            dom::element(button).set_attribute("class", tab.category == category ? L"tab on" : L"tab");
    }
    if (HELEMENT area = PageElementById(page, "collection"))
        dom::element(area).update(true);
}

bool CHtmlCollection::OnProtocol(int replyId, int result)
{
    if (replyId != kRepGetIcons)
        return false;
    // A failed reply is claimed too, and the marks stay as they are.
    if (result != 0)
        return true;
    shell_.GameClient().GetIconList(collected_);
    // The search goes through all categories and does not stop at a match, so cards sharing an id
    // are all marked. Marks are only added: an id absent from a later reply stays owned.
    for (int32_t id : collected_) {
        for (auto& category : album_) {
            for (CollectionCard& card : category.second) {
                if (card.id == id)
                    card.owned = true;
            }
        }
    }
    ShowTab(currentTab_);
    return true;
}

BOOL CHtmlCollection::OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT)
{
    if (cmd == kPopupRequestSinking && source && target)
        FillCardTip(source, target);
    return FALSE;
}

void CHtmlCollection::FillCardTip(HELEMENT element, HELEMENT popupElement)
{
    dom::element popup(popupElement);
    if (!popup.is_valid())
        return;
    // Puts four paragraphs in place, so there are children to fill whatever the popup held before.
    // The first three take the texts and the fourth stays empty. The early returns below leave the
    // tip blank.
    SetElementHtmlAnsi(popupElement, "<p></p><p></p><p></p><p></p>");
    for (unsigned i = 0; i < popup.children_count(); ++i)
        popup.child(i).set_text(L"", 0);
    const auto list = album_.find(currentTab_);
    if (list == album_.end())
        return;
    const std::string id = ElementIdOf(element);
    if (id.empty())
        return;
    int32_t cardId = 0;
    // A slot's id such as "17" gives card 17; an id that is not a number, such as "fish" on a tab
    // button, ends here.
    if (!WholeNumber(id, cardId))
        return;
    // Only the current tab's cards are searched, because the slots show no others.
    for (const CollectionCard& card : list->second) {
        if (card.id != cardId)
            continue;
        if (popup.children_count() >= 3) {
            SetWideText(popup.child(0), card.name);
            SetWideText(popup.child(1), card.text);
            SetWideText(popup.child(2), card.owned ? "你 拥有 这个卡片!" : "你 没有 这个卡片!");
        }
        popup.update(true);
        return;
    }
}
