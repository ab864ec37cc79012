#include "app/CmdHandleUI.h"

#include <cstdint>

#include "app/AppMessages.h"
#include "app/CommandWords.h"
#include "app/FrameworkHost.h"
#include "app/FrameworkServer.h"
#include "app/UIHelper.h"
#include "foundation/CmdObject.h"
#include "foundation/NotBuiltYet.h"
#include "foundation/WndObject.h"

namespace {

const char* const kShotWords[] = {"shot", "shot2", "shotani", "shotani2", "shotanismall", "shotanismall2"};
// Words that are answered as handled and change nothing.
const char* const kNothingWords[] = {"viewresources", "openshortcut", "travel"};

// The fight action bar closes on it.
constexpr UINT kPkEndMessage = 0x1403;

int IntParam(CmdObject* cmd, int32_t key, int fallback)
{
    int32_t value = 0;
    return cmd->GetInt(key, value) ? value : fallback;
}

}  // namespace

CmdHandleUI::CmdHandleUI()
    : shortcuts_{{"lite_grocery", 0, 1, "grocery"}, {"lite_toggery", 1, 3, "toggery"}, {"lite_hospital", 0, 6, "hospital"}}
{
}

CmdHandleUI::~CmdHandleUI()
{
    CloseAll();
}

bool CmdHandleUI::Notify(const char* name, int type)
{
    if (type != kCmdUI)
        return false;
    if (name != nullptr && ContainsWord(name, "viewstatus"))
        return FrameworkHost::Current().HasOwnAvatar();
    return true;
}

void CmdHandleUI::CloseAll()
{
    for (KeptWindow* kept : {&search_, &settings_, &shot_, &buddyList_, &litePanel_})
        kept->Close();
}

void CmdHandleUI::Reopen(KeptWindow& kept, const char* windowClass, const std::string& mode, int show)
{
    kept.Close();
    kept.Replace(FrameworkHost::Current().CreateKeptWindow(windowClass, mode.c_str(), CommandParent()), show);
}

void CmdHandleUI::OpenShortcut(const ShopShortcut& shortcut)
{
    FrameworkHost& host = FrameworkHost::Current();
    if (host.PetOwnsItem(shortcut.itemType)) {
        FrameworkServer* framework = FrameworkServer::Instance();
        if (framework != nullptr && framework->GetCmdDispatcher() != nullptr)
            framework->GetCmdDispatcher()->OnCmd(new CmdObject(shortcut.fullShop.c_str(), kCmdDialog));
        return;
    }
    // An open panel keeps its shop type.
    if (!litePanel_.IsOpen())
        litePanel_.Replace(host.CreateLitePanel(shortcut.panelShopType, CommandParent()), SW_HIDE);
    if (litePanel_.IsOpen())
        ShowWindow(litePanel_.Get(), SW_SHOWNORMAL);
}

bool CmdHandleUI::OnCmd(CmdObject* cmd)
{
    if (cmd == nullptr || cmd->GetType() != kCmdUI)
        return false;
    const std::string name = cmd->GetName();
    for (const ShopShortcut& shortcut : shortcuts_) {
        if (SameWord(name, shortcut.word.c_str())) {
            OpenShortcut(shortcut);
            return true;
        }
    }
    for (const char* word : kNothingWords)
        if (SameWord(name, word))
            return true;
    for (const char* word : kShotWords) {
        if (SameWord(name, word)) {
            Reopen(shot_, "CHtmlShot", word, SW_SHOWNORMAL);
            return false;
        }
    }
    FrameworkHost& host = FrameworkHost::Current();
    const HWND mainWindow = CommandParent();
    if (SameWord(name, "changeprofile")) {
        Reopen(settings_, "CHtmlsetting", std::string(), SW_SHOWNORMAL);
        return false;
    }
    if (SameWord(name, "search")) {
        // The search window puts the focus on its account field itself when shown.
        Reopen(search_, "CHtmlSearch", std::string(), SW_SHOW);
        return false;
    }
    if (SameWord(name, "buddylist")) {
        if (host.HasOwnAvatar() && host.IsIMLoggedIn())
            Reopen(buddyList_, "CHtmlBuddyList", std::string(), SW_SHOWNORMAL);
        return true;
    }
    if (SameWord(name, "playwithme") || SameWord(name, "doubleclickme")) {
        UIHelper::FireEvent(SameWord(name, "playwithme") ? "playwithme" : "doubleclickme");
        return true;
    }
    if (SameWord(name, "rclick")) {
        const int which = IntParam(cmd, 10, 1);
        const int x = IntParam(cmd, 11, 0);
        const int y = IntParam(cmd, 12, 0);
        if (which > 0 && mainWindow != nullptr)
            PostMessageRetry(mainWindow, GetAppMessages().rightMenu, static_cast<WPARAM>(which),
                             MAKELPARAM(x & 0xFFFF, y & 0xFFFF));
        return true;
    }
    if (SameWord(name, "systemmenu")) {
        if (mainWindow != nullptr)
            PostMessageRetry(mainWindow, GetAppMessages().systemMenu, 0, 0);
        return true;
    }
    if (SameWord(name, "exitwithoutprompt")) {
        host.PostToAllHtmlWindows(WM_CLOSE, 0);
        if (mainWindow != nullptr)
            PostMessageRetry(mainWindow, host.HasOwnAvatar() ? WM_APP_EXITREQUEST : WM_APP_EXITNOW, 0, 0);
        return true;
    }
    if (SameWord(name, "about")) {
        host.OpenWindow("CHtmlAbout", mainWindow, SW_SHOWNORMAL);
        return true;
    }
    if (SameWord(name, "clearbuffer")) {
        host.ClearAllUserData();
        return true;
    }
    if (SameWord(name, "hotkey")) {
        const bool visible = host.ArePetsVisible();
        host.SetPetsVisible(visible ? 3 : 2);
        host.EnablePlayerSound(visible ? 0 : 1);
        return true;
    }
    if (SameWord(name, "hideme")) {
        HideMe();
        return true;
    }
    if (SameWord(name, "pkend")) {
        host.PostToAllHtmlWindows(kPkEndMessage, 0);
        return true;
    }
    if (SameWord(name, "dropinleft")) {
        if (host.IsInVisitState("st_dropining,st_pking"))
            host.FireVisitEvent("dropin.leave");
        return true;
    }
    LogNotBuiltYet(("CmdHandleUI::OnCmd \"" + name + "\"").c_str());
    return false;
}

void CmdHandleUI::HideMe()
{
    FrameworkHost& host = FrameworkHost::Current();
    hiddenByUser_ = !hiddenByUser_;
    if (host.ArePetsVisible() && hiddenByUser_) {
        host.SetPetsVisible(3);
        host.PostToAllHtmlWindows(WM_SHOWWINDOW, 0);
    }
    if (!host.ArePetsVisible() && !hiddenByUser_) {
        host.SetPetsVisible(2);
        host.PostToAllHtmlWindows(WM_SHOWWINDOW, 5);
    }
}
