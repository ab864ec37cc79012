/*
 * Lets the user set a pet's colours, either as the last step of an adoption or, in change-colour
 * mode, for the selected role. chosenColors is the state in the middle: "rand", the themes and the
 * colour dialog write it, then RefreshSwatches and RefreshPreview carry it to the page and to
 * avatar 0. Finish sends it, and pending_ blocks "prev" and a second "finish" until OnProtocol
 * gets the answer. Change-colour mode must be set up before the window is created, because
 * OnCreate reads the name, type and colours.
 */
#include "game/account/CHtmlRetPet2.h"

#include <mmsystem.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <strings.h>

#include "foundation/core/TextConv.h"
#include "game/account/NewPetHost.h"
#include "game/kit/CenterOnOwner.h"
#include "game/kit/GameWindowSupport.h"
#include "net/ProtocolIds.h"
#include "net/RoleRecord.h"
#include "outside/htmlayout/DomElement.h"
#include "petrec/PetInfo.h"
#include "ui/OpenWindowSet.h"
#include "ui/PageHelpers.h"
#include "ui/WindowClassTable.h"

namespace dom = htmlayout::dom;

namespace {

// Where the eight colours sit among a role's values.
constexpr int kColourValues = 32;
// Where the role's values hold the sixteen worn items.
constexpr int kItemValues = 16;

// Page ids are matched without regard to case.
bool Same(const std::string& id, const char* word)
{
    return strcasecmp(id.c_str(), word) == 0;
}

// "p0" … "p7" as a slot; -1 for any other id.
int SwatchSlot(const std::string& id)
{
    // The exact length keeps out the label ids, such as "p0t", that belong to the same swatches.
    if (id.size() == 2 && (id[0] == 'p' || id[0] == 'P') && id[1] >= '0' && id[1] < '0' + CRegdata::kColours)
        return id[1] - '0';
    return -1;
}

// A random colour: each channel below 255.
uint32_t RandomColour()
{
    const uint32_t r = static_cast<uint32_t>(std::rand() % 255);
    const uint32_t g = static_cast<uint32_t>(std::rand() % 255);
    const uint32_t b = static_cast<uint32_t>(std::rand() % 255);
    // Red sits in the low byte, as in a Windows COLORREF: r=1, g=2, b=3 gives 0x030201.
    return r | (g << 8) | (b << 16);
}

}  // namespace

CHtmlRetPet2::CHtmlRetPet2(GameShell& shell, NewPetHost* pets, PaperDollHost* dolls, int show)
    : Base(FindWindowClass("CHtmlRetPet2")->page), shell_(shell), pets_(pets), show_(show), preview_(dolls)
{
}

CHtmlRetPet2* CHtmlRetPet2::Open(GameShell& shell, NewPetHost* pets, PaperDollHost* dolls, HWND parent, int show)
{
    return CreateOpenWindow(new CHtmlRetPet2(shell, pets, dolls, show), parent);
}

CHtmlRetPet2* CHtmlRetPet2::OpenChangeColor(GameShell& shell, NewPetHost* pets, PaperDollHost* dolls, HWND parent,
                                            int show)
{
    auto* window = new CHtmlRetPet2(shell, pets, dolls, show);
    // Has to come before CreateOpenWindow, since OnCreate fills the page from what this call
    // stores.
    window->InitChangeColor();
    return CreateOpenWindow(window, parent);
}

void CHtmlRetPet2::InitChangeColor()
{
    changeColorMode_ = true;
    // The head of the page names the owner: the account's login name.
    chosenName = shell_.GameClient().LoginName();
    const RoleRecord* role = shell_.GameClient().SelectedRole();
    // Without a selected role the mode and the name are set, but type and colours stay as they
    // were.
    if (!role)
        return;
    chosenType = role->petType;
    // The colours follow one another from kColourValues on: colour 3 comes from values[35].
    for (int i = 0; i < kColours; ++i)
        chosenColors[i] = static_cast<uint32_t>(role->values[kColourValues + i]);
    // The preview shows the pet as it is now: avatar 0 holds the copy pet selection made, with the
    // clothes and the age of then.
    if (PetInfo* pet = shell_.AvatarRecord(0)) {
        pet->experience = role->experience;
        pet->level = static_cast<uint8_t>(shell_.LevelOfExp(role->experience));
        // The size of the pet's own array bounds the copy; item 2, for instance, comes from
        // values[18].
        for (size_t i = 0; i < std::size(pet->equippedItems); ++i)
            pet->equippedItems[i] = role->values[kItemValues + i];
    }
}

HWND CHtmlRetPet2::Page() const
{
    return pageWindow_ ? pageWindow_->m_hWnd : nullptr;
}

LRESULT CHtmlRetPet2::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    const LRESULT result = Base::OnCreate(nullptr);
    HWND page = Page();
    ShowText(PageElementById(page, "nickname"), chosenName);
    NewPetHost* host = pets_;
    for (int i = 0; i < kColours; ++i) {
        const std::string label = "p" + std::to_string(i) + "t";
        ShowText(PageElementById(page, label.c_str()), host ? host->ColourSlotName(i) : std::string());
    }
    NewPetRow row;
    const bool hasRow = host && host->FindNewPet(chosenType, row);
    // Page ids count from 1 and rows from 0, so "preset1" takes presets[0]. An empty entry leaves
    // the image the page came with.
    for (int i = 0; i < NewPetRow::kThemes; ++i) {
        const std::string preset = "preset" + std::to_string(i + 1);
        if (hasRow && !row.presets[i].empty())
            SetAttributeById(page, preset.c_str(), "src", row.presets[i].c_str());
    }
    for (int i = 0; i < kColours; ++i)
        swatches_[i] = PageElementById(page, ("p" + std::to_string(i)).c_str());
    prev_ = PageElementById(page, "prev");
    finish_ = PageElementById(page, "finish");
    RefreshSwatches();
    preview_.Make(*this);
    // There is no earlier view to keep at the first showing, hence false.
    if (hasRow)
        RefreshPreview(false);
    // Looked up now, before the adoption can change the list: OnProtocol later needs to know
    // whether the user had no pet when the window opened. A list that was not delivered counts as
    // empty.
    RoleList* roles = nullptr;
    shell_.GameClient().GetRoleList(roles);
    firstPet_ = !roles || roles->empty();
    CenterOnOwner(m_hWnd);
    ShowWindow(show_ < 0 ? SW_SHOWNORMAL : show_);
    if (page && show_ < 0)
        ::SetForegroundWindow(page);
    return result;
}

LRESULT CHtmlRetPet2::OnTimerMessage(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    if (wParam != kHighlightTimer) {
        handled = FALSE;
        return 0;
    }
    OnTimer();
    return 0;
}

LRESULT CHtmlRetPet2::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    if (wParam == kElementClick)
        OnCommand(NotifiedElementId(lParam));
    return 0;
}

HELEMENT CHtmlRetPet2::ColourCell(int slot) const
{
    // A slot can be picked only if its swatch holds an element with the id "color" that carries a
    // "bgcolor"; otherwise the result is null and PickColour does nothing.
    if (slot < 0 || slot >= kColours || !swatches_[slot])
        return nullptr;
    dom::element cell = dom::element(swatches_[slot]).find_by_attribute("id", L"color");
    return cell.is_valid() && cell.get_attribute("bgcolor") ? static_cast<HELEMENT>(cell) : nullptr;
}

// Branches that replace the whole set of colours run on to the refresh at the end. The others
// return, because they refresh by themselves or change no colour.
void CHtmlRetPet2::OnCommand(const std::string& id)
{
    NewPetRow row;
    NewPetHost* host = pets_;
    if (Same(id, "rand")) {
        for (uint32_t& colour : chosenColors)
            colour = RandomColour();
    } else if (const int slot = SwatchSlot(id); slot >= 0) {
        PickColour(slot);
        return;
    } else if (Same(id, "theme1") || Same(id, "theme2") || Same(id, "theme3")) {
        if (!host || !host->FindNewPet(chosenType, row))
            return;
        // The sixth character is the theme's number: "theme2" gives '2' - '1' = 1.
        const int theme = id[5] - '1';
        for (int i = 0; i < kColours; ++i)
            chosenColors[i] = row.themes[theme][i];
    } else if (Same(id, "finish")) {
        Finish();
        return;
    } else if (Same(id, "prev")) {
        // Leaving now would lose the answer to a request that is already under way.
        if (pending_)
            return;
        // Only the adoption has a species window to go back to; change-colour mode just closes.
        if (!changeColorMode_)
            shell_.PostProtocolCommand("buypet");
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        return;
    } else {
        return;
    }
    RefreshSwatches();
    RefreshPreview(true);
}

void CHtmlRetPet2::PickColour(int slot)
{
    if (!ColourCell(slot))
        return;
    NewPetHost* host = pets_;
    // The dialog gets the current colour to start from, and a cancelled choice leaves chosenColors
    // untouched.
    uint32_t colour = chosenColors[slot];
    if (!host || !host->ChooseColour(::GetActiveWindow(), colour))
        return;
    // Keeps the three colour channels and drops the top byte: 0xFF112233 becomes 0x112233.
    chosenColors[slot] = colour & 0xFFFFFF;
    RefreshSwatches();
    RefreshPreview(true);
}

void CHtmlRetPet2::RefreshSwatches()
{
    const uint32_t now = timeGetTime();
    for (int i = 0; i < kColours; ++i) {
        if (!swatches_[i])
            continue;
        dom::element cell = dom::element(swatches_[i]).find_by_attribute("id", L"color");
        if (!cell.is_valid())
            continue;
        std::u16string text;
        AnsiToWide(ColourText(chosenColors[i]).c_str(), text);
        // The cast relies on wchar_t being 16 bits wide, as it is on Windows.
        cell.set_attribute("bgcolor", reinterpret_cast<const wchar_t*>(text.c_str()));
        // The page engine paints "bgcolor" on table cells only: the cell's style says it too.
        cell.set_style_attribute("background-color", reinterpret_cast<const wchar_t*>(text.c_str()));
        cell.update();
        // Each slot lights up 50 ms after the one before and stays lit for 550 ms, so a wave runs
        // across the swatches. Slot 0 is on from 5 to 555 ms, slot 3 from 155 to 705 ms. A refresh
        // during a wave starts it again.
        highlights_[i].on = now + 5 + 50 * static_cast<uint32_t>(i);
        highlights_[i].onDone = false;
        highlights_[i].off = highlights_[i].on + 550;
        highlights_[i].offDone = false;
    }
    if (m_hWnd) {
        ::KillTimer(m_hWnd, kHighlightTimer);
        ::SetTimer(m_hWnd, kHighlightTimer, 10, nullptr);
    }
}

void CHtmlRetPet2::OnTimer()
{
    const uint32_t now = timeGetTime();
    bool allOff = true;
    for (int i = 0; i < kColours; ++i) {
        Highlight& h = highlights_[i];
        // The signed difference stays right when timeGetTime wraps to zero: with on = 0xFFFFFFF0
        // and now = 0x10 it is 32, so the moment has passed, while a plain comparison would say it
        // has not.
        if (!h.onDone && static_cast<int32_t>(now - h.on) >= 0) {
            h.onDone = true;
            if (swatches_[i])
                dom::element(swatches_[i]).set_state(STATE_HOVER, 0, true);
        }
        // Tested after the "on" step, so a late tick that has passed both moments still leaves the
        // swatch unlit.
        if (!h.offDone && static_cast<int32_t>(now - h.off) >= 0) {
            h.offDone = true;
            if (swatches_[i])
                dom::element(swatches_[i]).set_state(0, STATE_HOVER, true);
        }
        allOff = allOff && h.offDone;
    }
    // The timer runs until the last slot has gone dark; RefreshSwatches starts it anew.
    if (allOff)
        ::KillTimer(m_hWnd, kHighlightTimer);
}

void CHtmlRetPet2::RefreshPreview(bool keepView)
{
    PetInfo* pet = shell_.AvatarRecord(0);
    if (!pet)
        return;
    // A type outside the range, such as the -1 of no choice, leaves the record's own type in
    // place.
    if (chosenType >= 0 && chosenType < kTypes)
        pet->petType = static_cast<uint8_t>(chosenType);
    for (int i = 0; i < kColours; ++i)
        pet->colours[i] = static_cast<int32_t>(chosenColors[i]);
    preview_.SetPet(*pet, keepView);
    shell_.FireEvent("reg3changecolor");
}

void CHtmlRetPet2::EnableButtons(bool on)
{
    // The first argument of set_state adds states and the second removes them, so the disabled
    // flag changes sides with `on`. A button the page lacks is skipped.
    for (HELEMENT button : {prev_, finish_}) {
        if (button)
            dom::element(button).set_state(on ? 0u : static_cast<UINT>(STATE_DISABLED),
                                           on ? static_cast<UINT>(STATE_DISABLED) : 0u);
    }
}

void CHtmlRetPet2::Finish()
{
    if (pending_)
        return;
    RoleColours colours{};
    for (int i = 0; i < kColours; ++i)
        colours[i] = static_cast<int32_t>(chosenColors[i]);
    GameServerHost& client = shell_.GameClient();
    EnableButtons(false);
    // Holds whether a request really went out, so the window waits only when an answer can come.
    pending_ = changeColorMode_ ? client.ChangeColor(colours) : client.AdoptRole(chosenType, chosenName, colours);
    if (!pending_) {
        // Nothing went out (no map connection, or a name the request cannot carry): say so
        // rather than wait for an answer that never comes.
        EnableButtons(true);
        shell_.ShowMessage(m_hWnd, WhyNotSent(client).c_str(), "提示", 0);
    }
}

bool CHtmlRetPet2::OnProtocol(int replyId, int result)
{
    // A refused adoption keeps the window open with its buttons enabled again, so the user can
    // retry. A successful one clears the stored name and type, so the next adoption starts fresh.
    if (replyId == kRepAdoptRole) {
        pending_ = false;
        if (result != 0) {
            shell_.ShowResultCode(m_hWnd, result);
            EnableButtons(true);
            return true;
        }
        chosenName.clear();
        // The step that follows depends on whether the user had a pet when this window opened.
        shell_.PostProtocolCommand(firstPet_ ? "regaccount2" : "selectpet");
        chosenType = -1;
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        return true;
    }
    if (replyId == kRepChangeColor) {
        // Unlike the adoption, a colour change closes the window whatever the result; on success
        // the IM session, if there is one, publishes the new look first.
        pending_ = false;
        if (result == 0) {
            if (GameImHost* im = shell_.ImSession())
                im->PublishMyInfo();
        } else {
            shell_.ShowMessage(m_hWnd, "美容失败", "提示", 0);
        }
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        return true;
    }
    return false;
}

void CHtmlRetPet2::OnCloseButton()
{
    chosenType = -1;
    // The close button gives up the whole adoption and returns to pet selection, whereas "prev"
    // goes back a single step to the species window.
    if (!changeColorMode_)
        shell_.PostProtocolCommand("selectpet");
    ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

void CHtmlRetPet2::OnFinalMessage(HWND window)
{
    if (window)
        ::KillTimer(window, kHighlightTimer);
    // Must precede DeleteOnFinalMessage, as the preview lives inside the object that call ends.
    preview_.Destroy();
    DeleteOnFinalMessage(window);
}
