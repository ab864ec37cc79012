/*
 * Turns window messages, tray mouse events and menu choices into calls on the servers and commands
 * for the dispatcher. OnInitDialog sets up the icons, the message loop hooks, the tray icon and
 * the IM session, then starts MainServer. The tray icon reports the mouse through one of two
 * numbers: WM_TRAYICON leads to OnTrayIcon, trayIconIM to OnTrayIconIM, and SetTrayIcon switches
 * between them. blinking_ and blinkCount_ tie the notice of waiting messages to the timer that
 * swaps the icon. Native menu choices end in OnMenuCommand, which looks up the item's name and
 * command word in menu_.
 */
#include "app/CMainDlg.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdio>

#include "app/CommandWords.h"
#include "app/FrameworkFunctions.h"
#include "app/FrameworkServer.h"
#include "app/UIHelper.h"
#include "app/UserMessages.h"
#include "app/UserIdFromJid.h"
#include "foundation/core/WebAddress.h"
#include "foundation/core/CmdDispatcher.h"
#include "foundation/core/CmdObject.h"
#include "foundation/core/Log.h"
#include "foundation/sys/ProcessConstants.h"
#include "im/IMFace.h"
#include "app/Neighbours.h"
#include "gfx/GfxFace.h"
#include "outside/atlwtl/CAppModule.h"
#include "outside/atlwtl/CModuleState.h"
#include "ui/UIFace.h"
#include "petrec/PetInfo.h"
#include "world/WorldFace.h"

extern WTL::CAppModule _Module;

namespace {

// The buffer starts zeroed, so an id without a string gives an empty text; at most 511 bytes are
// loaded.
std::string LoadText(UINT id)
{
    char buffer[512] = {};
    LoadStringA(ATL::CModuleState::GetResourceInstance(), id, buffer, sizeof buffer);
    return buffer;
}

// Asks for the system's small icon size explicitly, so that the image fits the tray and the
// caption without being scaled later.
HICON LoadSmallIcon(UINT id)
{
    return static_cast<HICON>(LoadImageA(ATL::CModuleState::GetResourceInstance(), MAKEINTRESOURCEA(id), IMAGE_ICON,
                                         GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                         LR_DEFAULTCOLOR));
}

}  // namespace

// The message numbers must be in place before the window exists, because the message map compares
// against them from the first message on.
CMainDlg::CMainDlg() : messages_(GetAppMessages()), imNotify_(GetProcessConstants().imNotifyMessage), menu_(this) {}

// This body runs before any member is destroyed, so messages sent during DestroyWindow still find
// server_ and menu_ alive.
CMainDlg::~CMainDlg()
{
    menu_.Destroy();
    // OnCancel and OnClose may have destroyed the window already.
    if (m_hWnd != nullptr && IsWindow())
        DestroyWindow();
    if (iconBig_ != nullptr)
        DestroyIcon(iconBig_);
}

std::string CMainDlg::GetTaskbarTip() const
{
    return LoadText(IDS_WEB_ADDRESS);
}

LRESULT CMainDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    HINSTANCE resources = ATL::CModuleState::GetResourceInstance();
    iconBig_ =
        static_cast<HICON>(LoadImageA(resources, MAKEINTRESOURCEA(IDI_TRAY_NORMAL), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    ::SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(iconBig_));
    iconNormal_ = LoadSmallIcon(IDI_TRAY_NORMAL);
    ::SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(iconNormal_));

    // Joining the loop as a filter is what makes PreTranslateMessage run; without a loop the
    // dialog still works, but gets no such calls.
    if (WTL::CMessageLoop* loop = _Module.GetMessageLoop()) {
        loop->AddMessageFilter(this);
        loop->AddIdleHandler(this);
    }

    iconBlink_ = LoadSmallIcon(IDI_TRAY_BLINK);
    iconCustom_ = LoadSmallIcon(IDI_TRAY_CUSTOM);
    // The icon goes in before the server starts. Mouse events that arrive early are dropped by
    // OnTrayIcon until the framework is initialised.
    InstallIcon(LoadText(IDS_TRAY_TIP).c_str(), iconNormal_, kTrayIconId, WM_TRAYICON);

    // The dialog only owns the icon and receives messages: it has no size.
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The session's own record comes from the selected role, its visit events reach the pet and
    // its tips come from the message file (IMHostProgram).
    Neighbours::IM().StartSession();

    // A failed start shows the error but leaves the dialog and its tray icon in place; nothing
    // here ends the program.
    if (!server_.Start(m_hWnd)) {
        ShowErrorMessage("IDS_ERROR_CANNOTSTART");
        return TRUE;
    }
    ::SetWindowTextA(server_.GetHwnd(), LoadText(IDS_WEB_ADDRESS).c_str());
    blinking_ = false;
    // TRUE lets the dialog manager set the default keyboard focus itself.
    return TRUE;
}

// TRUE tells the loop that the dialog has used the message, which is then not dispatched again.
// Releasing F4 removes NPC 100 first, and the key message still goes on to the dialog.
BOOL CMainDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYUP && pMsg->wParam == VK_F4)
        Neighbours::World().RemoveNpc(100);
    return IsDialogMessageA(m_hWnd, pMsg);
}

// Without a dispatcher the command is dropped before any object is created.
void CMainDlg::DispatchUICommand(const char* name)
{
    if (CmdDispatcher* dispatcher = CommandDispatcher())
        dispatcher->OnCmd(new CmdObject(name, kCmdUI));
}

LRESULT CMainDlg::OnHotKey(UINT, WPARAM, LPARAM, BOOL&)
{
    DispatchUICommand("hotkey");
    return 0;
}

// Any wParam other than 1 or 2 opens nothing.
LRESULT CMainDlg::OnRightMenu(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    if (wParam == 1)
        ShowHtmlMenu("petmenu.htm", m_hWnd);
    else if (wParam == 2)
        ShowHtmlMenu("petmenu2.htm", m_hWnd);
    return 0;
}

LRESULT CMainDlg::OnSystemMenu(UINT, WPARAM, LPARAM, BOOL&)
{
    ShowTrayMenu();
    return 0;
}

// Closes the mouse tip before the menu opens. The page depends on the own avatar: the full tray
// menu needs one, otherwise the about menu appears.
void CMainDlg::ShowTrayMenu()
{
    if (CmdDispatcher* dispatcher = CommandDispatcher())
        dispatcher->PostCmd(new CmdObject("mousetipclose", kCmdUI));
    ShowHtmlMenu(server_.GetFramework().HasOwnAvatar() ? "traymenu.htm" : "aboutmenu.htm", nullptr);
}

void CMainDlg::ShowHtmlMenu(const char* page, HWND parent)
{
    Neighbours::UI().ShowHtmlMenu(page, parent);
}

// Under this callback the shell passes the icon's id and the plain mouse message. A right click
// opens the menu, a double click the buddy list, and a move the tip.
void CMainDlg::OnTrayIcon(UINT, UINT id, UINT mouseMessage)
{
    if (id != kTrayIconId || !server_.GetFramework().IsInitialised())
        return;
    switch (mouseMessage) {
    case WM_RBUTTONUP: ShowTrayMenu(); break;
    case WM_LBUTTONDBLCLK:
        ::SetForegroundWindow(m_hWnd);
        // The buddy list needs an own avatar; without one the double click just brings the window
        // to the front.
        if (IsWindow() && server_.GetFramework().HasOwnAvatar())
            DispatchUICommand("buddylist");
        break;
    case WM_MOUSEMOVE:
        // A tip opened now would lie over the menu the user is choosing from.
        if (!Neighbours::UI().IsHtmlMenuOpen())
            DispatchUICommand("mousetipopen");
        break;
    default: break;
    }
}

// Takes the mouse events while the icon's callback is trayIconIM. The menu stays the same, but a
// double click delivers the queued messages instead of opening the buddy list.
LRESULT CMainDlg::OnTrayIconIM(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    if (wParam != kTrayIconId)
        return 0;
    if (lParam == WM_RBUTTONUP) {
        ShowTrayMenu();
    } else if (lParam == WM_LBUTTONDBLCLK) {
        Neighbours::IM().DispatchQueued();
    }
    return 0;
}

// Icon, tip and callback go to the shell in one call, so the picture and the handler that answers
// its clicks change together. Before the icon is installed only the record changes.
void CMainDlg::SetTrayIcon(HICON icon, UINT callback, const std::string& tip)
{
    IconData().hIcon = icon;
    IconData().uCallbackMessage = callback;
    SetTipText(tip.c_str());
    ModifyIcon(NIF_ICON | NIF_TIP | NIF_MESSAGE);
}

// A non-zero wParam means messages are waiting. Only a change of state acts, so repeated notices
// neither restart the timer nor reset the blink phase.
LRESULT CMainDlg::OnMessageWaiting(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    const bool wasBlinking = blinking_;
    blinking_ = wParam != 0;
    if (blinking_ && !wasBlinking) {
        blinkCount_ = 0;
        SetTimer(kBlinkTimer, 400);
    } else if (!blinking_ && wasBlinking) {
        KillTimer(kBlinkTimer);
        // Restoring WM_TRAYICON hands the mouse back to OnTrayIcon.
        SetTrayIcon(iconNormal_, WM_TRAYICON, "您有消息,点击查看");
    }
    return 0;
}

LRESULT CMainDlg::OnBlinkTimer(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    if (wParam != kBlinkTimer)
        return 0;
    // Even steps show the normal icon and odd ones the blink icon: step 0 is normal, step 1 blink,
    // step 2 normal. At 400 ms a step, a full cycle takes 800 ms.
    const int step = blinkCount_++;
    SetTrayIcon(step % 2 == 0 ? iconNormal_ : iconBlink_, messages_.trayIconIM, LoadText(IDS_TRAY_TIP_MESSAGES));
    return 0;
}

LRESULT CMainDlg::OnCancel(WORD code, WORD, HWND, BOOL&)
{
    DestroyWindow();
    PostQuitMessage(code);
    return 0;
}

// Destroying the window does not end the message loop; the quit message does.
LRESULT CMainDlg::OnClose(UINT, WPARAM, LPARAM, BOOL&)
{
    DestroyWindow();
    PostQuitMessage(0);
    return 0;
}

// Ends the IM session that OnInitDialog started.
LRESULT CMainDlg::OnPreClose(UINT, WPARAM, LPARAM, BOOL&)
{
    Neighbours::IM().EndSession();
    return 0;
}

// Leaves the callback number as the shell knows it, since NIF_MESSAGE is not among the flags.
LRESULT CMainDlg::OnSwitchUser(UINT, WPARAM, LPARAM, BOOL&)
{
    IconData().hIcon = UIHelper::GetTaskIcon() ? iconCustom_ : iconNormal_;
    ModifyIcon(NIF_ICON);
    SetTipText(GetTaskbarTip().c_str());
    ModifyIcon(NIF_TIP);
    return 0;
}

LRESULT CMainDlg::OnTrayIconCustom(UINT, WPARAM, LPARAM, BOOL&)
{
    SetTrayIcon(iconCustom_, messages_.trayIconIM, GetTaskbarTip());
    return 0;
}

// Serves the whole range from WM_APP_EXITREQUEST to WM_APP_EXITNOW; the message number is passed
// on so that the server can tell the cases apart.
LRESULT CMainDlg::OnExitRequest(UINT message, WPARAM wParam, LPARAM, BOOL&)
{
    server_.ExitRequest(message, wParam);
    return 0;
}

bool CMainDlg::IsDynamicCommand(int id) const
{
    return id >= CDynamicItems::kFirstCommandId && id <= CDynamicItems::kFirstCommandId + menu_.GetItemCount();
}

// The special names and words are tested first, because they act directly. What remains is a
// command word that GetCmdType turns into a type, sent to the dispatcher under the item's name.
LRESULT CMainDlg::OnMenuCommand(WORD, WORD id, HWND, BOOL&)
{
    const std::string name = menu_.GetItemName(id);
    const std::string command = menu_.GetItemCommand(id);
    if (name == "traveleft" && command == "net") {
        Neighbours::IM().FireVisitEvent("dropin.leave");
        return 0;
    }
    if (name == "webpage") {
        // ShellExecute would also start programs and open local files, so only web addresses get
        // through.
        if (IsWebAddress(command))
            ShellExecuteA(m_hWnd, "open", command.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        else
            Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault,
                "refused to open a non-web address from a menu\n");
        return 0;
    }
    if (command == "uievent") {
        UIHelper::FireEvent(name.c_str());
        return 0;
    }
    const int32_t type = GetCmdType(command.c_str());
    // A word without a command type does nothing.
    if (type == kCmdNull)
        return 0;
    if (CmdDispatcher* dispatcher = CommandDispatcher())
        dispatcher->OnCmd(new CmdObject(name.c_str(), type));
    return 0;
}

// Tests run from the general to the particular, and the first that fits decides. Without an own
// avatar every item is enabled.
bool CMainDlg::IsMenuItemEnabled(int commandId, const std::string& name)
{
    if (!server_.GetFramework().HasOwnAvatar())
        return true;
    const std::string command = menu_.GetItemCommand(commandId);
    if (name == "webpage")
        return true;
    IMFace& im = Neighbours::IM();
    if (name == "addfriend") {
        PetInfo partner;
        PetInfo buddy;
        // Offered only during a visit whose partner has a record and is not yet a buddy.
        return im.IsInVisitState("st_dropining st_pking") && im.PartnerRecord(&partner) &&
               !im.FindBuddyRecord(UserIdFromJid(partner.jid), &buddy);
    }
    if (name == "buddylist" || name == "changeprofile")
        return im.IsLoggedIn();
    if (name == "hideme")
        return Neighbours::Gfx().ArePetsVisible();
    if (command == "uievent")
        return true;
    const int32_t type = GetCmdType(command.c_str());
    if (type == kCmdNull)
        return false;
    CmdDispatcher* dispatcher = CommandDispatcher();
    // For ordinary commands the handlers themselves decide; with no dispatcher the item is
    // disabled.
    return dispatcher != nullptr && dispatcher->NotifyHandlers(name.c_str(), type);
}

// Adds one placeholder line when the list is empty; existing items and other menus are left
// untouched.
void CMainDlg::GetMenuItems(const std::string& menuName, CDynamicItems::ItemList& items)
{
    if (menuName == "dynamicjn" && items.empty())
        items.push_back({LoadText(IDS_NO_SKILLS), "null", "0"});
}
