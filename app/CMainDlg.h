// The program's hidden main dialog: it owns the tray icon and MainServer, receives the program's
// application messages, opens the HTML menus, draws the owner-drawn native menus and carries out
// the exit request.
#pragma once

#include <windows.h>

#include <string>

#include "app/AppMessages.h"
#include "app/CMenuHelp.h"
#include "app/CTrayIconImpl.h"
#include "app/MainServer.h"
#include "app/resource.h"
#include "outside/atlwtl/CDialogImpl.h"
#include "outside/atlwtl/CMessageLoop.h"
#include "outside/atlwtl/CUpdateUI.h"
#include "ui/CLightMenu.h"

// Messages are tried in the order of the map: the dialog's own handlers first, then the tray base,
// then the menu base. The registered numbers are known only at run time, so the map reads them
// from messages_ and imNotify_. Both template bases call back into this class without virtual
// functions, so the public members they use must keep their names and signatures.
class CMainDlg : public ATL::CDialogImpl<CMainDlg>,
                 public WTL::CUpdateUI<CMainDlg>,
                 public WTL::CMessageFilter,
                 public WTL::CIdleHandler,
                 public CTrayIconImpl<CMainDlg>,
                 public CMenuHelp<CMainDlg>,
                 public CDynamicItems::MenuInfoProvider {
public:
    // The dialog base reads this name to find the template resource.
    enum { IDD = IDD_MAINDLG };

    CMainDlg();
    ~CMainDlg() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // There is no idle work; the handler asks for no further idle calls.
    BOOL OnIdle() override { return FALSE; }

    void GetMenuItems(const std::string& menuName, CDynamicItems::ItemList& items) override;
    bool IsMenuItemEnabled(int commandId, const std::string& name) override;

    // No element is updated through this map, but the CUpdateUI base expects one to exist.
    BEGIN_UPDATE_UI_MAP(CMainDlg)
    END_UPDATE_UI_MAP()

    BEGIN_MSG_MAP(CMainDlg)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_HOTKEY, OnHotKey)
        MESSAGE_HANDLER(messages_.rightMenu, OnRightMenu)
        MESSAGE_HANDLER(messages_.systemMenu, OnSystemMenu)
        MESSAGE_HANDLER(imNotify_, OnMessageWaiting)
        MESSAGE_HANDLER(WM_TIMER, OnBlinkTimer)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        COMMAND_RANGE_HANDLER(kFirstMenuCommand, kLastMenuCommand, OnMenuCommand)
        if (uMsg == WM_COMMAND && IsDynamicCommand(LOWORD(wParam)))
            ATLWTL_COMMAND_CALL(OnMenuCommand)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
        MESSAGE_HANDLER(messages_.preClose, OnPreClose)
        MESSAGE_HANDLER(messages_.switchUser, OnSwitchUser)
        MESSAGE_HANDLER(messages_.trayIconIM, OnTrayIconIM)
        MESSAGE_HANDLER(messages_.trayIconCustom, OnTrayIconCustom)
        MESSAGE_RANGE_HANDLER(WM_APP_EXITREQUEST, WM_APP_EXITNOW, OnExitRequest)
        CHAIN_MSG_MAP(CTrayIconImpl<CMainDlg>)
        CHAIN_MSG_MAP(CMenuHelp<CMainDlg>)
    END_MSG_MAP()

    // The tray icon's normal callback, for the icon's own id and only with the framework running.
    void OnTrayIcon(UINT message, UINT id, UINT mouseMessage);
    // Shared by both tray callbacks and the system menu message, so the menu is the same whether
    // or not messages wait.
    void ShowTrayMenu();
    void ShowHtmlMenu(const char* page, HWND parent);

    // CMenuHelp fetches its four drawing colours here.
    COLORREF GetUIColor(int index) { return server_.GetUIServer().GetColor(index); }
    std::string GetTaskbarTip() const;
    // CTrayIconImpl takes this icon and GetTaskbarTip when the shell has restarted and the tray
    // icon must be added again.
    HICON GetNormalTrayIcon() const { return iconNormal_; }

    MainServer& GetServer() { return server_; }
    bool IsBlinking() const { return blinking_; }
    int GetBlinkCount() const { return blinkCount_; }

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHotKey(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnRightMenu(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSystemMenu(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMessageWaiting(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnBlinkTimer(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);
    // Reached by two routes: the fixed range of static menu ids, and the ids that IsDynamicCommand
    // accepts.
    LRESULT OnMenuCommand(WORD, WORD, HWND, BOOL&);
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPreClose(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSwitchUser(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTrayIconIM(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTrayIconCustom(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnExitRequest(UINT, WPARAM, LPARAM, BOOL&);

    bool IsDynamicCommand(int id) const;
    // Dispatches a command of type 1 at once, when the dispatcher exists.
    static void DispatchUICommand(const char* name);
    void SetTrayIcon(HICON icon, UINT callback, const std::string& tip);

    // Refers to a static object that lasts until the program ends, so the reference cannot outlive
    // it.
    const AppMessages& messages_;
    const UINT imNotify_;

    // Declared before menu_, so it is destroyed after it.
    MainServer server_;
    CLightMenu menu_;
    HICON iconNormal_ = nullptr;
    HICON iconBlink_ = nullptr;
    HICON iconCustom_ = nullptr;
    HICON iconBig_ = nullptr;
    // Remembers the last notice, so that OnMessageWaiting can tell a change from a repeat.
    bool blinking_ = false;
    // Timer steps since blinking began; whether it is odd or even picks the icon.
    int blinkCount_ = 0;
};
