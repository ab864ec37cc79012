// Between the pet windows and the scripts: input on a pet window becomes a command, and every
// event command (type 0) becomes the script event "gesture".
#pragma once

#include "foundation/core/WindowTypes.h"

#include "foundation/core/CmdDispatcher.h"
#include "gfx/server/GfxServer.h"

class ScriptEvtHandle : public CmdDispatcher::CmdHandle, public GfxServer::GfxCmdInspector {
public:
    bool OnCmd(CmdObject* cmd) override;
    bool Notify(const char* name, int type) override;
    // Input on the pet window of that scene row: a UI command when it carries a flag (wParam) or a
    // point (lParam: x in the low, y in the high 16 bits), else an event command; dispatched at once.
    void OnGfxCommand(HWND window, int row, const char* name, WPARAM wParam, LPARAM lParam) override;
};
