// The command handler of the window commands (type 1): shop shortcuts, the kept windows, the pet
// menus and script events of the pet windows.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "app/KeptWindow.h"
#include "foundation/CmdDispatcher.h"

class CmdHandleUI : public CmdDispatcher::CmdHandle {
public:
    struct ShopShortcut {
        std::string word;
        int itemType;
        int panelShopType;
        std::string fullShop;
    };

    CmdHandleUI();
    ~CmdHandleUI() override;

    bool OnCmd(CmdObject* cmd) override;
    bool Notify(const char* name, int type) override;
    void CloseAll() override;

    HWND GetSettingsWindow() const { return settings_.Get(); }
    HWND GetLitePanel() const { return litePanel_.Get(); }

private:
    void OpenShortcut(const ShopShortcut& shortcut);
    // Reopens the kept window of that class (photo windows get the mode first).
    void Reopen(KeptWindow& kept, const char* windowClass, const std::string& mode, int show);

    void HideMe();

    std::vector<ShopShortcut> shortcuts_;
    // Set and cleared only by "hideme".
    bool hiddenByUser_ = false;
    KeptWindow search_;
    KeptWindow settings_;
    KeptWindow shot_;
    KeptWindow buddyList_;
    KeptWindow litePanel_;
};
