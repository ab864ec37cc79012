// Our Flash control is an in-process class registered in the running process (no registry
// entries): while a registration lives, OleCreate and CoCreateInstance of
// ShockwaveFlashObjects::CLSID_FelbixFlash make a control on the registering thread. COM must be
// initialised on that thread first.
#pragma once

#include <windows.h>

class FlashControlRegistration {
public:
    FlashControlRegistration();
    ~FlashControlRegistration();
    FlashControlRegistration(const FlashControlRegistration&) = delete;
    FlashControlRegistration& operator=(const FlashControlRegistration&) = delete;

    bool IsRegistered() const { return cookie_ != 0; }

private:
    DWORD cookie_ = 0;
};
