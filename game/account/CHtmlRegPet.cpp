/*
 * Carries the user's choice of species and name to the colour step. An item that becomes current
 * in the list passes through ChooseType to ShowType, which fills the texts, the pet record of
 * avatar 0 and the preview. The choice is kept in chosenType, chosenName and chosenColors, from
 * which OnCreate restores the form when the user returns. Next keeps them for the following
 * window, while BackToSelectPet drops the type.
 */
#include "game/account/CHtmlRegPet.h"

#include <string>

#include "foundation/core/TextConv.h"
#include "game/account/NewPetHost.h"
#include "game/kit/CenterOnOwner.h"
#include "game/kit/GameWindowSupport.h"
#include "outside/htmlayout/DomElement.h"
#include "petrec/PetInfo.h"
#include "ui/OpenWindowSet.h"
#include "ui/PageHelpers.h"
#include "ui/WindowClassTable.h"

namespace {

// The "expandable-list" tells of the item that became current with this code.
constexpr WPARAM kItemCurrentCode = 1;

}  // namespace

CHtmlRegPet::CHtmlRegPet(GameShell& shell, NewPetHost* pets, PaperDollHost* dolls, int show)
    : Base(FindWindowClass("CHtmlRegPet")->page), shell_(shell), pets_(pets), show_(show), preview_(dolls)
{
}

CHtmlRegPet* CHtmlRegPet::Open(GameShell& shell, NewPetHost* pets, PaperDollHost* dolls, HWND parent, int show)
{
    return CreateOpenWindow(new CHtmlRegPet(shell, pets, dolls, show), parent);
}

HWND CHtmlRegPet::Page() const
{
    return pageWindow_ ? pageWindow_->m_hWnd : nullptr;
}

LRESULT CHtmlRegPet::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    const LRESULT result = Base::OnCreate(nullptr);
    HWND page = Page();
    type_ = PageElementById(page, "type");
    sex_ = PageElementById(page, "sex");
    intro_ = PageElementById(page, "intro");
    petname_ = PageElementById(page, "petname");
    // Made before ShowType, which hands the pet to the preview.
    preview_.Make(*this);
    // The last choice comes back (after "prev" of the colour window), else the cat boy.
    const int type = chosenType >= 0 && chosenType < kTypes ? chosenType : 0;
    // Calls ShowType directly, because ChooseType ignores a type equal to chosenType and a
    // restored choice would then stay undrawn.
    ShowType(type, false);
    if (petname_) {
        std::u16string wide;
        AnsiToWide(chosenName.c_str(), wide);
        htmlayout::dom::element(petname_).set_value(json::value(wide));
    }
    // chosenType already holds this type, so a notification about the item becoming current ends
    // in ChooseType without a second redraw.
    if (HELEMENT item = PageElementById(page, TypeWord(type)))
        htmlayout::dom::element(item).set_state(STATE_CURRENT | STATE_EXPANDED, 0, true);
    CenterOnOwner(m_hWnd);
    ShowWindow(show_ < 0 ? SW_SHOWNORMAL : show_);
    if (page && show_ < 0)
        ::SetForegroundWindow(page);
    return result;
}

LRESULT CHtmlRegPet::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const std::string id = NotifiedElementId(lParam);
    if (wParam == kItemCurrentCode) {
        const int type = TypeOfWord(id);
        if (type >= 0)
            ChooseType(type);
    } else if (wParam == kElementClick) {
        if (id == "prev")
            BackToSelectPet();
        else if (id == "next")
            Next();
    }
    return 0;
}

void CHtmlRegPet::ChooseType(int type)
{
    if (type == chosenType || type < 0 || type >= kTypes)
        return;
    ShowType(type, true);
}

void CHtmlRegPet::ShowType(int type, bool keepView)
{
    shell_.RemoveActor(0);
    chosenType = type;
    SpeciesTexts texts;
    NewPetRow row;
    NewPetHost* host = pets_;
    // Without a host or a matching entry the labels are blanked, so they do not go on describing
    // the type shown before.
    const bool hasTexts = host && host->FindSpeciesTexts(type, texts);
    const bool hasRow = host && host->FindNewPet(type, row);
    ShowText(type_, hasTexts ? texts.species : std::string());
    ShowText(sex_, hasTexts ? texts.sexText : std::string());
    ShowText(intro_, hasRow ? row.intro : std::string());
    // The colours are taken from the pet record, not from the new pet's row; the colour window
    // starts from them.
    if (PetInfo* pet = shell_.AvatarRecord(0)) {
        pet->petType = static_cast<uint8_t>(type);
        for (int i = 0; i < kColours; ++i)
            chosenColors[i] = static_cast<uint32_t>(pet->colours[i]);
        preview_.SetPet(*pet, keepView);
    }
    // The board texts are set before the event fires, so whatever reacts to "reg1" finds the new
    // type's words.
    shell_.SetBoardText("pettype", texts.species);
    shell_.SetBoardText("petsex", texts.sexWord);
    shell_.FireEvent("reg1");
    if (HWND page = Page())
        UpdateRootElement(page);
}

void CHtmlRegPet::Next()
{
    if (chosenType < 0) {
        shell_.ShowMessage(m_hWnd, "请先选择宠物类型", "提示", 0);
        return;
    }
    HWND page = Page();
    // Tells a page without the input field apart from a name left blank, which gets its own
    // message below.
    if (!PageElementById(page, "petname")) {
        shell_.ShowMessage(m_hWnd, "界面错误", "提示", 0);
        return;
    }
    std::string name;
    GetValueTextById(page, "petname", name);
    name = FoldAsciiLower(name);
    if (name.empty()) {
        shell_.ShowMessage(m_hWnd, "请填写宠物的名称", "提示", 0);
        return;
    }
    // Stored only after the checks, so a refused entry does not replace the last good name.
    chosenName = name;
    shell_.SetBoardText("regpetname", name);
    shell_.FireEvent("reg2namepet");
    shell_.PostProtocolCommand("buypet2");
    ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

void CHtmlRegPet::BackToSelectPet()
{
    // With -1 here the next species window starts from type 0 instead of the abandoned choice.
    chosenType = -1;
    shell_.PostProtocolCommand("selectpet");
    ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

void CHtmlRegPet::OnFinalMessage(HWND window)
{
    // The preview is a member, so it has to be taken down before the call that ends this object.
    preview_.Destroy();
    DeleteOnFinalMessage(window);
}
