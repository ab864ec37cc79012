// The command handler of the window commands (type 1): shop shortcuts, the kept windows and the
// pet status panel, the pet menus and script events of the pet windows, snapshots, and the steps
// of buddy visits, fights and chat.
#pragma once

#include "foundation/core/WindowTypes.h"

#include <memory>
#include <string>
#include <vector>

#include "app/KeptWindow.h"
#include "ui/PetStatusPanel.h"
#include "foundation/core/CmdDispatcher.h"

class CmdHandleUI : public CmdDispatcher::CmdHandle {
public:
    // A quick purchase word: the daily goods' sub-type asked about (owned: the shop page opens;
    // else the panel opens), the item type the panel offers and the shop page's word.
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
    HWND GetPetStatusWindow() const { return petStatusWindow_.Get(); }

private:
    void OpenShortcut(const ShopShortcut& shortcut);
    // Reopens the kept window of that class (photo windows get the mode first).
    void Reopen(KeptWindow& kept, const char* windowClass, const std::string& mode, int show);

    void HideMe();

    // Words of the pet status panel, the snapshots, visits, fights and chat.
    struct Word;
    static const Word kWords[];
    void CopySnapshot(CmdObject* cmd, const std::string& word);
    void RunTest(CmdObject* cmd, const std::string& word);
    void OpenMouseTip(CmdObject* cmd, const std::string& word);
    void HideMouseTip(CmdObject* cmd, const std::string& word);
    void MouseLeave(CmdObject* cmd, const std::string& word);
    void ShowError(CmdObject* cmd, const std::string& word);
    void OpenPkWindow(CmdObject* cmd, const std::string& word);
    void PkRequest(CmdObject* cmd, const std::string& word);
    void PkChoose(CmdObject* cmd, const std::string& word);
    void Chat(CmdObject* cmd, const std::string& word);
    void ChatWithPartner(CmdObject* cmd, const std::string& word);
    void DropIn(CmdObject* cmd, const std::string& word);
    void OpenChat(int userId);

    std::vector<ShopShortcut> shortcuts_;
    // Set and cleared only by "hideme".
    bool hiddenByUser_ = false;
    KeptWindow search_;
    KeptWindow settings_;
    KeptWindow shot_;
    KeptWindow buddyList_;
    KeptWindow litePanel_;
    // Made on the first "mousetipopen"; the window is that of the panel.
    std::unique_ptr<PetStatusPanel> petStatus_;
    KeptWindow petStatusWindow_;
    // Where the cursor was when the panel was last opened: it is not reopened on the same spot.
    // Where the cursor was when the tip last opened.
    int tipCursorX_ = 0;
    int tipCursorY_ = 0;
};
