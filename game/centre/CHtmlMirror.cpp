/*
 * Shows a pet's attributes, worn items and figure from one copy, shown_. Outside shop preview,
 * UpdateView reads that copy afresh from the package host; in shop preview OnCreate loads it once,
 * and TryOnItem and TakeOffSlot change only the copy. Slot n is page element n, its picture is
 * "_icon" plus n, and its item is equippedItems[n - 1]. Taking off a real item goes through the
 * server, whose reply brings OnProtocol to refresh this and the other windows.
 */
#include "game/centre/CHtmlMirror.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "foundation/core/TextConv.h"
#include "game/kit/GameWindowSupport.h"
#include "game/kit/PackageHost.h"
#include "game/kit/PaperDollHost.h"
#include "game/kit/TableText.h"
#include "net/ProtocolIds.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/MirrorWnd.h"
#include "ui/PageHelpers.h"
#include "ui/PetPreview.h"
#include "ui/WindowClassTable.h"

namespace dom = htmlayout::dom;

namespace {

// The record's attribute each element of kAttributeIds shows, in the same order.
constexpr int kAttributeIndex[] = {6, 7, 9, 8, 10, 4};

// An attribute of the element as a number; 0 when missing or not one.
int NumberAttribute(HELEMENT element, const char* name)
{
    // Reads leading digits only, so "50px" counts as 50.
    const wchar_t* value = dom::element(element).get_attribute(name);
    if (!value)
        return 0;
    std::string text;
    WideToAnsi(reinterpret_cast<const char16_t*>(value), text);
    return std::atoi(text.c_str());
}

// Item texts are UTF-8; pages take GBK markup, in which they show as text.
}  // namespace

// Returns the slot number, or 0 for an id that names no slot. With icon set, "_icon1" gives 1
// while plain "1" gives 0.
int MirrorSlotOf(const std::string& id, bool icon)
{
    const char* digits = id.c_str();
    if (icon) {
        if (id.compare(0, 5, "_icon") != 0)
            return 0;
        digits += 5;
    }
    // strtol would accept leading spaces, signs and zeros; this test turns away ids such as "+1"
    // or "01", and the empty one.
    if (*digits < '1' || *digits > '9')
        return 0;
    char* end = nullptr;
    const long n = std::strtol(digits, &end, 10);
    // The whole rest must be digits, and the range check is what lets callers index equippedItems
    // with the slot minus 1.
    return *end == '\0' && n >= 1 && n <= CHtmlMirror::kSlots ? static_cast<int>(n) : 0;
}

CHtmlMirror::CHtmlMirror(GameShell& shell, PackageHost* packages, PaperDollHost* dolls)
    : Base(FindWindowClass("CHtmlMirror")->page), shell_(shell), packages_(packages), dolls_(dolls)
{
}

void CHtmlMirror::PlaceBeside(HWND owner, int gap)
{
    if (m_hWnd && owner)
        MirrorWnd::PlaceBeside(m_hWnd, owner, gap);
}

void CHtmlMirror::ShowBeside(HWND owner, bool tryOn)
{
    // The preview overlaps its owner by this much.
    constexpr int kOverlap = -4;
    if (!owner)
        return;
    // The mode has to be set before Create because OnCreate reads shopPreview_. A window already
    // open keeps its mode and is only placed and shown again.
    if (!IsOpen()) {
        SetShopPreview(tryOn);
        SetTitleIndex(0);
        if (!Create(owner))
            return;
    }
    PlaceBeside(owner, kOverlap);
    // Shown without activation, so the owner keeps the focus.
    ShowWindow(SW_SHOWNOACTIVATE);
}

void CHtmlMirror::HideIfOpen()
{
    if (IsOpen())
        ShowWindow(SW_HIDE);
}

LRESULT CHtmlMirror::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    const LRESULT result = Base::OnCreate(nullptr);
    HWND page = Page();
    if (dolls_ && page) {
        doll_ = std::make_unique<CPaperDoll>(dolls_);
        preview_ = doll_->CreateOverSkin(*this, page);
    }
    PackageHost* host = packages_;
    // UpdateView does not reload the pet in this mode, so the starting clothes are fetched here.
    // The reset drops what was tried on in an earlier window.
    if (shopPreview_) {
        shown_ = PetInfo();
        if (host)
            host->OwnPetRecord(shown_);
    }
    UpdateView();
    return result;
}

LRESULT CHtmlMirror::OnShowWindow(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // Leaves the message unhandled so that default processing still takes place; the figure's own
    // window is merely shown or hidden along with this one.
    handled = FALSE;
    ShowPetPreview(preview_, wParam != 0);
    return 0;
}

LRESULT CHtmlMirror::OnHtmlCommand(UINT, WPARAM, LPARAM, BOOL&)
{
    // Page commands are not the preview's: a right click on a slot reaches it as the context-menu
    // request of the page engine.
    return 0;
}

LRESULT CHtmlMirror::OnDataChanged(UINT, WPARAM, LPARAM, BOOL&)
{
    UpdateView();
    return 0;
}

void CHtmlMirror::TryOnItem(int itemId)
{
    ItemInfo item;
    if (!shopPreview_ || !shell_.ItemRecord(itemId, item))
        return;
    // subKind is the slot counted from 1: an item with subKind 3 replaces equippedItems[2]. Items
    // outside the slot range cannot be worn here.
    if (item.subKind < 1 || item.subKind > kSlots)
        return;
    shown_.equippedItems[item.subKind - 1] = itemId;
    UpdateView();
}

void CHtmlMirror::UpdateView()
{
    PackageHost* host = packages_;
    if (!shopPreview_) {
        PetInfo own;
        if (host && host->OwnPetRecord(own))
            shown_ = own;
        else
            shown_ = PetInfo();
    }
    HWND page = Page();
    if (!m_hWnd || !page)
        return;
    // The ids are separated by white space and run in step with kAttributeIndex: the first one
    // shows attributes[6]. A new id needs an entry in that array as well.
    std::istringstream ids(kAttributeIds);
    std::string id;
    for (int i = 0; ids >> id; ++i)
        SetNumberById(page, id.c_str(), shown_.attributes[kAttributeIndex[i]]);
    for (int n = 1; n <= kSlots; ++n) {
        HELEMENT slot = PageElementById(page, std::to_string(n).c_str());
        if (!slot)
            continue;
        ItemInfo item;
        const int itemId = shown_.equippedItems[n - 1];
        // An item the table does not know is drawn like an empty slot.
        if (itemId != 0 && shell_.ItemRecord(itemId, item)) {
            int width = NumberAttribute(slot, "width");
            int height = NumberAttribute(slot, "height");
            // Sizes come from the slot's own attributes with a floor of 10: a missing width gives
            // 10, a width of 48 stays 48.
            width = width > 9 ? width : 10;
            height = height > 9 ? height : 10;
            char markup[1024];
            std::snprintf(markup, sizeof markup, "<img src=\"%s\" width=\"%i\" height=\"%i\" id=\"_icon%i\">",
                          TablePageText(item.icon).c_str(), width, height, n);
            SetElementHtmlAnsi(slot, markup);
            // The page engine shows the tip "info" for a slot that names it.
            dom::element(slot).set_attribute("titleid", L"info");
        } else {
            SetElementHtmlAnsi(slot, "");
            dom::element(slot).remove_attribute("titleid");
        }
    }
    UpdateRootElement(page);
    if (doll_ && preview_) {
        const PageSkin& skin = GetPageWindow()->Skin();
        doll_->SetPet(shown_, skin.avatar.x, skin.avatar.y, true);
    }
}

BOOL CHtmlMirror::OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT)
{
    if (cmd == POPUP_REQUEST) {
        // The slot asks; its popup is "info".
        if (const int slot = MirrorSlotOf(ElementIdOf(source), false)) {
            ShowSlotInfo(slot);
            return TRUE;
        }
        return FALSE;
    }
    if (cmd == CONTEXT_MENU_REQUEST) {
        // The slot number comes from the picture's id here, so a right click on an empty slot,
        // which has no picture, is not claimed.
        if (const int slot = MirrorSlotOf(ElementIdOf(target), true)) {
            TakeOffSlot(slot);
            return TRUE;
        }
    }
    return FALSE;
}

void CHtmlMirror::ShowSlotInfo(int slot)
{
    // The tooltip tells of the pet's real item, in try-on mode too.
    HELEMENT info = PageElementById(Page(), "info");
    if (!info)
        return;
    // Emptied first: a slot the pet itself leaves empty (a try-on) shows no tip, not the last one.
    SetElementHtmlAnsi(info, "");
    PackageHost* host = packages_;
    PetInfo own;
    ItemInfo item;
    if (!host || !host->OwnPetRecord(own) || own.equippedItems[slot - 1] == 0 ||
        !shell_.ItemRecord(own.equippedItems[slot - 1], item))
        return;
    char markup[2048];
    std::snprintf(markup, sizeof markup, "<p>名称:%s</p><p>效果:%s</p><p>需要等级:%i</p>",
                  TablePageText(item.name).c_str(), TablePageText(item.texts21to25[1]).c_str(), item.values11to16[5]);
    SetElementHtmlAnsi(info, markup);
}

void CHtmlMirror::TakeOffSlot(int slot)
{
    if (shopPreview_) {
        // Only off the copy: the pet keeps its clothes.
        if (shown_.equippedItems[slot - 1] != 0) {
            shown_.equippedItems[slot - 1] = 0;
            UpdateView();
        }
        return;
    }
    PackageHost* host = packages_;
    PetInfo own;
    PackageItem entry;
    // The server is addressed by package entry, not item id, so the worn item is first looked up
    // among the owned ones.
    if (!host || !host->OwnPetRecord(own) || own.equippedItems[slot - 1] == 0 ||
        !host->FindOwnedItem(own.equippedItems[slot - 1], entry))
        return;
    const std::string icon = "_icon" + std::to_string(slot);
    // The picture stays disabled while the request is out; UpdateView replaces it with fresh
    // markup once the reply is in.
    if (HELEMENT element = PageElementById(Page(), icon.c_str()))
        dom::element(element).set_state(STATE_DISABLED, 0, true);
    // The entry id is sent negated: entry 42 goes out as -42.
    shell_.GameClient().TakeAvatar({-entry.entryId});
}

bool CHtmlMirror::OnProtocol(int replyId, int)
{
    // The result is not looked at: after a refusal the redraw is needed too, as it brings the
    // disabled picture back.
    if (replyId != kRepTakeAvatar)
        return false;
    PostToOtherWindows(kHtmlRefreshMessage, 0, 0);
    UpdateView();
    return true;
}

void CHtmlMirror::OnFinalMessage(HWND window)
{
    // The preview window goes before the doll that created it is released. It may already be gone
    // by now, hence the IsWindow test.
    if (preview_ && ::IsWindow(preview_))
        ::DestroyWindow(preview_);
    preview_ = nullptr;
    doll_.reset();
    Base::OnFinalMessage(window);
}
