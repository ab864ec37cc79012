/*
 * Runs a search form for travelling: choosing a province fills the city list, and the "ok" button
 * sends the form's values to the game server as a filter. Behaviour events from the page drive
 * both paths, and the values are read from the page at the moment of sending, so the object keeps
 * no copy of them. The city options come from the page itself, which holds one list per province
 * under the province's value as id.
 */
#include "game/centre/CHtmlTravel.h"

#include <cmath>

#include "foundation/core/TextConv.h"
#include "game/kit/CenterOnOwner.h"
#include "game/kit/GameWindowSupport.h"
#include "net/ProtocolIds.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/FormHelpers.h"
#include "ui/PageHelpers.h"
#include "ui/TravelOptions.h"
#include "ui/WindowClassTable.h"

namespace dom = htmlayout::dom;

namespace {

// A null element and a missing attribute both give an empty text, so callers can compare the
// result directly.
std::string AnsiAttribute(HELEMENT element, const char* name)
{
    const wchar_t* value = element ? dom::element(element).get_attribute(name) : nullptr;
    std::string out;
    if (value)
        WideToAnsi(reinterpret_cast<const char16_t*>(value), out);
    return out;
}

}  // namespace

CHtmlTravel::CHtmlTravel(GameShell& shell) : Base(FindWindowClass("CHtmlTravel")->page), shell_(shell) {}

HWND CHtmlTravel::CreateAsChild(HWND parent)
{
    return Create(parent, 0);
}

HWND CHtmlTravel::Page() const
{
    return GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr;
}

LRESULT CHtmlTravel::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    // The base handler runs first and its result is what creation returns.
    const LRESULT result = Base::OnCreate(nullptr);
    CenterOnOwner(m_hWnd);
    SetWindowTextW(m_hWnd, reinterpret_cast<const WCHAR*>(u"旅游"));
    return result;
}

BOOL CHtmlTravel::OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT)
{
    if (cmd == BUTTON_CLICK) {
        OnButtonClick(target);
        return FALSE;
    }
    // The target is the drop-down and the source the chosen option, so the id is tested on one and
    // the value read from the other.
    if (cmd == SELECT_SELECTION_CHANGED && ElementIdOf(target) == "state") {
        FillCities(AnsiAttribute(source, "value"));
        return TRUE;
    }
    return FALSE;
}

// Buttons are recognised by their name attribute, not their id. "ok" leaves the form open;
// "cancel" closes it through WM_CLOSE.
void CHtmlTravel::OnButtonClick(HELEMENT element)
{
    const std::string name = AnsiAttribute(element, "name");
    if (name == "ok")
        SendTravel();
    else if (name == "cancel" && m_hWnd)
        ::SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

// Returns a selection as decimal text. Empty means that there is no page or no such element, while
// "0" means that the selection is not a number. A float is cut toward zero, so 12.9 gives "12".
std::string CHtmlTravel::SelectValue(const char* id) const
{
    HELEMENT select = Page() ? PageElementById(Page(), id) : nullptr;
    if (!select)
        return std::string();
    const json::value value = dom::element(select).get_value();
    if (value.is_int())
        return std::to_string(value.get(0));
    if (value.is_float())
        return std::to_string(static_cast<long long>(std::trunc(value.get(0.0))));
    return "0";
}

std::string CHtmlTravel::GetProvince() const
{
    return SelectValue("state");
}

std::string CHtmlTravel::GetCity() const
{
    return SelectValue("city");
}

// Reads the number from the first line of the field's text: "3" followed by a line break and more
// text gives 3. Without a line break the whole text is parsed, and text that is no number gives 0.
int32_t CHtmlTravel::GetPetType() const
{
    HELEMENT field = Page() ? PageElementById(Page(), "petType") : nullptr;
    if (!field)
        return 0;
    std::string text;
    WideToAnsi(dom::element(field).text().c_str(), text);
    return ParseIntOr(text.substr(0, text.find_first_of("\r\n")).c_str(), 0);
}

// Without a page the numeric fields become -1, except petType, which is 0, and the province and
// city are empty.
TravelFilter CHtmlTravel::ReadFilter() const
{
    TravelFilter filter;
    HWND page = Page();
    filter.province = GetProvince();
    filter.city = GetCity();
    filter.userSex = page ? GetRadioIndex(page, "playerGender") : -1;
    filter.userAgeMin = page ? GetValueIntById(page, "ageMin") : -1;
    filter.userAgeMax = page ? GetValueIntById(page, "ageMax") : -1;
    filter.petType = GetPetType();
    filter.petSex = page ? GetRadioIndex(page, "petGender") : -1;
    filter.petLevelMin = page ? GetValueIntById(page, "petLevelMin") : -1;
    filter.petLevelMax = page ? GetValueIntById(page, "petLevelMax") : -1;
    return filter;
}

void CHtmlTravel::SendTravel()
{
    shell_.GameClient().Travel(ReadFilter(), kMatches);
}

// The reply is claimed whatever its result.
bool CHtmlTravel::OnProtocol(int replyId, int)
{
    // The client keeps the matches; the form shows nothing of them.
    return replyId == kRepTravel;
}

// Takes the province's list as outer HTML and strips its own tag: <select
// id="5"><option>A</option></select> leaves <option>A</option>. An unknown province, or markup
// without separate opening and closing tags, gives an empty text.
std::string CHtmlTravel::GetCityOptions(const std::string& province) const
{
    HELEMENT list = Page() && !province.empty() ? PageElementById(Page(), province.c_str()) : nullptr;
    if (!list)
        return std::string();
    std::string ansi;
    const std::string utf8 = dom::element(list).get_html(true);
    Utf8ToAnsi(utf8.c_str(), ansi);
    const size_t open = ansi.find('>');
    const size_t close = ansi.rfind('<');
    if (open == std::string::npos || close == std::string::npos || close <= open)
        return std::string();
    return ansi.substr(open + 1, close - open - 1);
}

// Replaces the city options with those of the province. The old ones go first, so cities of the
// previous province do not remain when the new one has no list.
void CHtmlTravel::FillCities(const std::string& province)
{
    HWND page = Page();
    HELEMENT city = page ? PageElementById(page, "city") : nullptr;
    if (!city)
        return;
    // A drop-down of ours keeps its options in a list child; a plain select holds them itself.
    dom::element list = ResetDropdownList(city);
    // An invalid list means a plain select, which is first reduced to one blank option and then
    // filled directly.
    if (!list.is_valid()) {
        list = dom::element(city);
        SetElementHtmlAnsi(list, "<option ></option>");
    }
    list.update(true);
    SetElementHtmlAnsi(list, GetCityOptions(province).c_str());
    UpdateRootElement(page);
}
