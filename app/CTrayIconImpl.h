// The tray-icon part of a window: one notification-area icon, its callback messages and its
// re-addition after the shell restarts. T provides OnTrayIcon(message, id, mouse message) and
// GetTaskbarTip() (the tip used when the icon is added again).
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstring>

#include "app/AppMessages.h"
#include "foundation/core/ProgramMessages.h"
#include "outside/atlwtl/CMessageMap.h"

template <class T>
class CTrayIconImpl {
public:
    CTrayIconImpl()
        : WM_TRAYICON(RegisterWindowMessageA(kTrayIconName)),
          // The shell's own, broadcast when it restarts.
          WM_TASKBARCREATED(RegisterWindowMessageA("TaskbarCreated"))
    {
        std::memset(&nid_, 0, sizeof nid_);
        // The record's size is the size of the structure this program was built with.
        nid_.cbSize = sizeof(NOTIFYICONDATAA);
    }

    // The owner's members (its servers) are gone by now; the icon goes last.
    ~CTrayIconImpl() { RemoveIcon(); }

    // Adds the icon; remembers whether it was added, so that only an added icon is removed.
    bool InstallIcon(const char* tip, HICON icon, UINT id, UINT callbackMessage)
    {
        nid_.hWnd = static_cast<T*>(this)->m_hWnd;
        nid_.uID = id;
        nid_.hIcon = icon;
        nid_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        nid_.uCallbackMessage = callbackMessage;
        SetTipText(tip);
        installed_ = Shell_NotifyIconA(NIM_ADD, &nid_) != FALSE;
        return installed_;
    }

    bool ModifyIcon(UINT flags)
    {
        if (!installed_)
            return false;
        nid_.uFlags = flags;
        return Shell_NotifyIconA(NIM_MODIFY, &nid_) != FALSE;
    }

    bool RemoveIcon()
    {
        if (!installed_)
            return false;
        nid_.uFlags = 0;
        installed_ = false;
        return Shell_NotifyIconA(NIM_DELETE, &nid_) != FALSE;
    }

    // Copies at most 127 bytes of the tip.
    void SetTipText(const char* tip) { lstrcpynA(nid_.szTip, tip ? tip : "", 128); }

    bool IsIconInstalled() const { return installed_; }
    const NOTIFYICONDATAA& GetIconData() const { return nid_; }
    NOTIFYICONDATAA& IconData() { return nid_; }

    const UINT WM_TRAYICON;
    const UINT WM_TASKBARCREATED;

    BEGIN_MSG_MAP(CTrayIconImpl<T>)
        MESSAGE_HANDLER(WM_TRAYICON, OnTrayIconMessage)
        MESSAGE_HANDLER(WM_TASKBARCREATED, OnTaskbarCreated)
    END_MSG_MAP()

    LRESULT OnTrayIconMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        static_cast<T*>(this)->OnTrayIcon(uMsg, static_cast<UINT>(wParam), static_cast<UINT>(lParam));
        return 0;
    }

    // The shell lost its icons: add ours again with the product's web address as tip.
    LRESULT OnTaskbarCreated(UINT, WPARAM, LPARAM, BOOL&)
    {
        T* self = static_cast<T*>(this);
        const bool wasInstalled = installed_;
        if (!InstallIcon(self->GetTaskbarTip().c_str(), self->GetNormalTrayIcon(), kTrayIconId, WM_TRAYICON) &&
            wasInstalled) {
            // The shell kept our icon after all: bring it up to date instead of losing track of it.
            installed_ = Shell_NotifyIconA(NIM_MODIFY, &nid_) != FALSE;
        }
        return 0;
    }

protected:
    NOTIFYICONDATAA nid_;
    bool installed_ = false;
    // The default item of the template's own menu; the program shows HTML menus instead.
    UINT defaultItem_ = 0;
};
