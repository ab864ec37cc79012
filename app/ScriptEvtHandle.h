// Between the pet windows and the scripts: input on a pet window becomes a command, and every
// event command (type 0) becomes the script event "gesture".
#pragma once

#include "foundation/core/WindowTypes.h"

#include "foundation/core/CmdDispatcher.h"

class ScriptEvtHandle : public CmdDispatcher::CmdHandle {
public:
    bool OnCmd(CmdObject* cmd) override;
    bool Notify(const char* name, int type) override;
    // Input on the pet window of that scene row: a UI command when it carries a flag or a point,
    // else an event command; dispatched at once.
    void OnGfxCommand(HWND window, int row, const char* name, int flag, unsigned point);
};
