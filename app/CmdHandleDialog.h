// The command handler of the dialog commands (type 8): the pet centre's pages, the pet information
// window, which it keeps and reopens, and a few buddy actions.
#pragma once

#include "foundation/core/WindowTypes.h"

#include "app/KeptWindow.h"
#include "foundation/core/CmdDispatcher.h"

class CmdHandleDialog : public CmdDispatcher::CmdHandle {
public:
    ~CmdHandleDialog() override;

    bool OnCmd(CmdObject* cmd) override;
    bool Notify(const char* name, int type) override;
    void CloseAll() override;

    // The pet information window last created, null before the first.
    HWND GetPetInfoWindow() const { return petInfo_.Get(); }

private:
    // Replaces the pet information window by one for that user; nothing for user id 0.
    void ShowPetInfo(int userId);
    void Relogin();
    void AddPartnerAsBuddy();

    KeptWindow petInfo_;
};
