/*
 * Prefills the profile form, reads it into a UserProfile and hands that to the game client.
 * Selection events go to picker_, which supplies the province and city when the form is read.
 * Submit disables both buttons while a request is under way, and OnProtocol takes the reply; a
 * request refused before sending gets none, so Submit enables them again itself. The command for
 * pet selection is posted from OnFinalMessage, so it follows whichever way the window closes.
 */
#include "game/account/CHtmlDetail.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/data/ResourceMgr.h"
#include "game/kit/GameWindowSupport.h"
#include "net/ProtocolIds.h"
#include "net/UserProfile.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/OpenWindowSet.h"
#include "ui/PageHelpers.h"

namespace {

// Null without a page, a root or a match; if several elements carry the id, the first one
// collected is taken.
HELEMENT ElementById(HWND page, const char* id)
{
    std::vector<HELEMENT> found;
    HELEMENT root = nullptr;
    if (!page || HTMLayoutGetRootElement(page, &root) != HLDOM_OK || !root)
        return nullptr;
    CollectElementsById(found, root, id);
    return found.empty() ? nullptr : found[0];
}

}  // namespace

CHtmlDetail* CHtmlDetail::Open(GameShell& shell, HWND parent)
{
    return CreateOpenWindow(new CHtmlDetail(shell), parent);
}

HWND CHtmlDetail::Page() const
{
    return pageWindow_ ? pageWindow_->m_hWnd : nullptr;
}

LRESULT CHtmlDetail::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    // The base comes first because the steps below work on the page window, which Page() gives as
    // null until it exists.
    const LRESULT result = Base::OnCreate(nullptr);
    HWND page = Page();
    picker_ = std::make_unique<ProvinceCityPicker>(ReadEntryText("ui.zip", "travel.htm"));
    HELEMENT root = nullptr;
    if (page && HTMLayoutGetRootElement(page, &root) == HLDOM_OK && root)
        picker_->Attach(root);
    okButton_ = ElementById(page, "OK");
    cancelButton_ = ElementById(page, "Cancel");
    // ReadProfile looks only at GG and records '1' whenever that is not checked, which agrees with
    // MM as the starting choice.
    SetCheckedById(page, "MM", true);
    std::time_t now = std::time(nullptr);
    std::tm today{};
    if (const std::tm* local = std::localtime(&now))
        today = *local;
    char birth[32];
    // tm_year counts from 1900 and tm_mon from 0, so a tm_mon of 2 and a tm_mday of 5 end the text
    // in "-3-5", without leading zeros.
    std::snprintf(birth, sizeof birth, "%i-%i-%i", today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
    if (HELEMENT field = ElementById(page, "Birth"))
        htmlayout::dom::element(field).set_value(json::value(std::u16string(birth, birth + std::strlen(birth))));
    CenterWindow();
    ShowWindow(SW_SHOW);
    if (page)
        ::SetForegroundWindow(page);
    return result;
}

BOOL CHtmlDetail::OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT reason)
{
    // picker_ is null before OnCreate has made it and after OnFinalMessage; events are then
    // reported as not handled.
    return picker_ && picker_->OnSelectionChanged(source, target, cmd, reason) ? TRUE : FALSE;
}

LRESULT CHtmlDetail::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    if (wParam != kElementClick)
        return 0;
    const std::string id = NotifiedElementId(lParam);
    if (lstrcmpiA(id.c_str(), "OK") == 0)
        Submit();
    else if (lstrcmpiA(id.c_str(), "Cancel") == 0)
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    return 0;
}

bool CHtmlDetail::ReadProfile(UserProfile& out) const
{
    HWND page = Page();
    std::string nick;
    GetValueTextById(page, "Nick", nick);
    if (nick.empty())
        return false;
    // Filled only after the nickname check, so a refused form leaves the caller's record
    // untouched. The zeroing keeps fields that are not read below empty.
    out = UserProfile{};
    CopyFieldText(out.nick, nick);
    std::string text;
    GetValueTextById(page, "Phone", text);
    CopyFieldText(out.phone, text);
    // Cleared between reads so that one field's text can't carry over into the next.
    text.clear();
    GetValueTextById(page, "Mobile", text);
    CopyFieldText(out.mobile, text);
    text.clear();
    GetValueTextById(page, "QQ", text);
    CopyFieldText(out.qq, text);
    text.clear();
    GetValueTextById(page, "MSN", text);
    CopyFieldText(out.msn, text);
    text.clear();
    GetValueTextById(page, "Birth", text);
    CopyFieldText(out.birth, text);
    out.sex = IsCheckedById(page, "GG") ? '0' : '1';
    if (HELEMENT job = ElementById(page, "Job")) {
        const json::value value = htmlayout::dom::element(job).get_value();
        // Without an integer value the job stays empty.
        if (value.is_int())
            CopyFieldText(out.job, std::to_string(value.get(0)));
    }
    const std::pair<int, int> place = picker_ ? picker_->GetSelection() : std::pair<int, int>(0, 0);
    // The two numbers are joined by a hyphen: 3 and 12 become "3-12", and without a picker the
    // text is "0-0".
    CopyFieldText(out.area, std::to_string(place.first) + "-" + std::to_string(place.second));
    return true;
}

void CHtmlDetail::Submit()
{
    UserProfile profile{};
    if (!ReadProfile(profile))
        return;
    EnableButtons(false);
    if (shell_.GameClient().RegUserInfo(profile))
        return;
    // Refused before sending (a field that holds the body's separators): no reply will come to
    // give the buttons back, so the user hears why and may put the form right.
    shell_.ShowMessage(m_hWnd, WhyNotSent(shell_.GameClient()).c_str(), "提示", 0);
    EnableButtons(true);
}

void CHtmlDetail::EnableButtons(bool on)
{
    for (htmlayout::dom::element* button : {&okButton_, &cancelButton_}) {
        // The first argument names the state bits to set and the second those to clear, so
        // enabling sets none and clears STATE_DISABLED.
        if (button->is_valid())
            button->set_state(on ? 0u : static_cast<UINT>(STATE_DISABLED), on ? static_cast<UINT>(STATE_DISABLED) : 0u);
    }
}

bool CHtmlDetail::OnProtocol(int replyId, int result)
{
    if (replyId != kRepRegUserInfo)
        return false;
    if (result != 0) {
        shell_.ShowResultCode(m_hWnd, result);
        EnableButtons(true);
    }
    ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    return true;
}

void CHtmlDetail::OnFinalMessage(HWND window)
{
    // The picker and the element handles are let go before DeleteOnFinalMessage, after which no
    // member may be used.
    picker_.reset();
    okButton_ = htmlayout::dom::element();
    cancelButton_ = htmlayout::dom::element();
    // Pet selection follows however the form ends.
    shell_.PostProtocolCommand("selectpet");
    DeleteOnFinalMessage(window);
}
